// TStream and its memory, string and file descendants.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "Classes.h"

#ifndef _WIN32
#include <unistd.h>
#else
#include <io.h>
#endif

VODED_CLASS(TStream)

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
  // A negative Count always throws; zero returns without calling Read; a short read throws
  // EReadError, so callers get all Count bytes or an exception.
  if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count))
    throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
  // Same contract as ReadBuffer: Write must accept every byte or EWriteError is raised.
  if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count))
    throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
  // A Count of 0 means the whole source: Source is rewound and Size() bytes are copied. Any other
  // count copies from Source's current position, and a negative Count copies nothing and is
  // returned as given.
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  // Copies go through a fixed stack buffer of 61440 bytes, so 100000 bytes move as 61440 and then
  // 38560.
  constexpr int32_t kChunk = 0xF000;
  char buffer[kChunk];
  int64_t left = Count;
  while (left > 0) {
    int32_t n = static_cast<int32_t>(std::min<int64_t>(left, kChunk));
    Source->ReadBuffer(buffer, n);
    WriteBuffer(buffer, n);
    left -= n;
  }
  return Count;
}

int64_t TStream::Size() {
  // Seeks to the end to learn the size and then back to the saved position, so callers see no
  // position change.
  int64_t pos = Seek(0, soCurrent);
  int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

// The base stream cannot resize; the request is ignored.
void TStream::SetSize(int64_t NewSize) {
  (void)NewSize;
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TCustomMemoryStream)

void TCustomMemoryStream::SetPointer(void* Ptr, int64_t Size) {
  // Only records the block and its logical size; the position is untouched and the block is not
  // freed here.
  FMemory = Ptr;
  FSize = Size;
}

int32_t TCustomMemoryStream::Read(void* Buffer, int32_t Count) {
  // Reads at or past the end return 0 rather than failing, and fewer bytes come back when fewer
  // remain, e.g. Size 10, Position 8, Count 5 reads 2.
  if (Count <= 0 || FPosition >= FSize) return 0;
  int64_t n = std::min<int64_t>(Count, FSize - FPosition);
  std::memcpy(Buffer, static_cast<char*>(FMemory) + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return static_cast<int32_t>(n);
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning:
      FPosition = Offset;
      break;
    case soCurrent:
      FPosition += Offset;
      break;
    case soEnd:
      FPosition = FSize + Offset;
      break;
  }
  // Seeking past the end is kept as is; only negative results are clamped to 0, and the new
  // position is returned.
  if (FPosition < 0) FPosition = 0;
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  // WriteBuffer takes an int32 count, so blocks above 2^31-1 bytes raise EWriteError instead of
  // being truncated.
  if (FSize > std::numeric_limits<int32_t>::max()) throw EWriteError("Stream write error");
  if (FSize) Stream->WriteBuffer(FMemory, static_cast<int32_t>(FSize));
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TMemoryStream)

TMemoryStream::~TMemoryStream() {
  // Memory() is the realloc'd block owned by this stream; free(nullptr) does nothing for an empty
  // stream.
  std::free(Memory());
}

void TMemoryStream::SetCapacity(int64_t NewCapacity) {
  // Capacity is the allocated byte count, distinct from the logical size; an unchanged request
  // does nothing.
  if (NewCapacity == FCapacity) return;
  void* p = nullptr;
  if (NewCapacity > 0) {
    // Requests above half the address space are refused up front; realloc keeps the old contents
    // up to the new length.
    if (static_cast<uint64_t>(NewCapacity) > std::numeric_limits<size_t>::max() / 2)
      throw EOutOfMemory("Out of memory while expanding memory stream");
    p = std::realloc(Memory(), static_cast<size_t>(NewCapacity));
    if (!p) throw EOutOfMemory("Out of memory while expanding memory stream");
  } else {
    // A capacity of zero or below releases the block and leaves a null pointer.
    std::free(Memory());
  }
  FCapacity = NewCapacity;
  // The logical size is cut to the new capacity so it does not exceed the allocation.
  SetPointer(p, std::min(Size(), NewCapacity));
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  int64_t pos = Position();
  // Growing reallocates only when the capacity is too small; shrinking keeps the block unless the
  // size drops to 0, which frees it.
  if (NewSize > FCapacity || NewSize == 0) SetCapacity(NewSize);
  SetPointer(Memory(), NewSize);
  // If the old position lay beyond the new end, it moves to the new end.
  if (pos > NewSize) Seek(0, soEnd);
}

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  int64_t pos = Position();
  int64_t end = pos + Count;
  // Growth is at least half the current capacity plus 64: capacity 1000 writing up to 1010 grows
  // to 1564, so repeated small writes do not reallocate each time.
  if (end > FCapacity) SetCapacity(std::max(end, FCapacity + FCapacity / 2 + 64));
  if (end > Size()) {
    // Bytes between the old end and a position seeked beyond it read as zero.
    if (pos > Size())
      std::memset(static_cast<char*>(Memory()) + Size(), 0, static_cast<size_t>(pos - Size()));
    SetPointer(Memory(), end);
  }
  std::memcpy(static_cast<char*>(Memory()) + pos, Buffer, static_cast<size_t>(Count));
  // The position ends just after the written bytes.
  Seek(end, soBeginning);
  return Count;
}

void TMemoryStream::Clear() {
  // Frees the block, then resets size and position.
  SetCapacity(0);
  SetPointer(nullptr, 0);
  Seek(0, soBeginning);
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  // The whole source is loaded regardless of its position, and this stream's position ends at 0.
  Stream->SetPosition(0);
  int64_t size = Stream->Size();
  // Limited to int32 because ReadBuffer takes an int32 count.
  if (size > std::numeric_limits<int32_t>::max()) throw EReadError("Stream read error");
  SetSize(size);
  if (size) Stream->ReadBuffer(Memory(), static_cast<int32_t>(size));
  Seek(0, soBeginning);
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  // The file is held open only while loading.
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TStringStream)

TStringStream::TStringStream(const String& Data) {
  // The text is copied in and the position rewound so reading starts at its first byte.
  if (!Data.empty()) {
    WriteBuffer(Data.data(), static_cast<int32_t>(Data.size()));
    Seek(0, soBeginning);
  }
}

String TStringStream::DataString() const {
  // Size() is not const, hence the cast; it leaves the position unchanged.
  auto* self = const_cast<TStringStream*>(this);
  return String(static_cast<const char*>(Memory()), static_cast<size_t>(self->Size()));
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TFileStream)

namespace {
int SeekFile(std::FILE* f, int64_t offset, int origin) {
#ifdef _WIN32
  return _fseeki64(f, offset, origin);
#else
  return fseeko(f, static_cast<off_t>(offset), origin);
#endif
}
int64_t TellFile(std::FILE* f) {
#ifdef _WIN32
  return _ftelli64(f);
#else
  return static_cast<int64_t>(ftello(f));
#endif
}
}  // namespace

TFileStream::TFileStream(const String& FileName, uint16_t Mode) : FFileName(FileName) {
  // Either an exact fmCreate mode or one whose high byte equals fmCreate creates the file; "w+b"
  // truncates an existing file and also allows reading.
  if (Mode == fmCreate || (Mode & 0xFF00) == fmCreate) {
    FFile = std::fopen(FileName.c_str(), "w+b");
    if (!FFile) throw EFCreateError("Cannot create file \"" + FileName + "\"");
    return;
  }
  // Otherwise only the two low bits matter, selecting read-only or read/write, and the file must
  // already exist.
  const char* mode = (Mode & 3) == fmOpenRead ? "rb" : "r+b";
  FFile = std::fopen(FileName.c_str(), mode);
  if (!FFile) throw EFOpenError("Cannot open file \"" + FileName + "\"");
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

int32_t TFileStream::Read(void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  // C streams need a positioning call between a write and a read.
  if (FLastWasWrite) SeekFile(FFile, 0, SEEK_CUR);
  FLastWasWrite = false;
  return static_cast<int32_t>(std::fread(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int32_t TFileStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  // The C library also needs a positioning call between a read and a following write; seeking by 0
  // satisfies it without moving.
  if (!FLastWasWrite) SeekFile(FFile, 0, SEEK_CUR);
  FLastWasWrite = true;
  return static_cast<int32_t>(std::fwrite(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int origin = Origin == soBeginning ? SEEK_SET : (Origin == soCurrent ? SEEK_CUR : SEEK_END);
  // A failed seek returns -1 and leaves the write flag as it was; otherwise the new absolute
  // position is returned.
  if (SeekFile(FFile, Offset, origin) != 0) return -1;
  FLastWasWrite = false;
  return TellFile(FFile);
}

void TFileStream::SetSize(int64_t NewSize) {
  // Buffered writes are flushed first so the truncation sees them and they are not written past
  // the new end afterwards.
  std::fflush(FFile);
  int64_t pos = Position();
#ifdef _WIN32
  bool ok = _chsize_s(_fileno(FFile), NewSize) == 0;
#else
  bool ok = ftruncate(fileno(FFile), static_cast<off_t>(NewSize)) == 0;
#endif
  if (!ok) throw EStreamError("Cannot set the size of \"" + FFileName + "\"");
  // The position is kept unless it lay past the new end, in which case it moves to the end.
  Seek(std::min(pos, NewSize), soBeginning);
}
