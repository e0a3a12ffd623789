/*
 * Loads a skin package. The whole input is LZH-unpacked into memory, then Index checks it and
 * splits it into a list of member names, one 32-bit size per member, and the members' bytes back
 * to back. A failed load goes through Refuse, which empties the reader, keeps the reason in
 * FLastError and passes a notice to the hook set by SetSkinNoticeHook. Once loaded, readfile and
 * readIni copy one member by name into a stream, positioned at its start.
 */
#include <sys/stat.h>

#include <cstring>

#include "Lzh.h"
#include "Skinread.h"

VODED_CLASS(TSkinReader)

namespace {

// A plain stat, not std::filesystem: on Windows a path from a narrow string goes through the
// library's locale machinery, which alone adds half a megabyte of code to every program.
bool IsRegularFile(const String& FileName) {
#ifdef _WIN32
  struct _stat64 status;
  return _stat64(FileName.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
#else
  struct stat status;
  return stat(FileName.c_str(), &status) == 0 && S_ISREG(status.st_mode);
#endif
}

TSkinNoticeHook& NoticeHook() {
  // A function-local static exists on first use, whatever the order of static initialisation.
  // SetSkinNoticeHook swaps it and hands back the previous hook, which a caller may set again.
  static TSkinNoticeHook hook;
  return hook;
}

std::int32_t ReadInt32(const std::uint8_t* p) {
  // The value is little-endian. The top byte is widened to unsigned before the shift, so a byte of
  // 0x80 or more does not shift into the sign bit of an int.
  return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

// Splits at CR LF, CR or LF; a final line break adds no empty line.
std::vector<String> SplitLines(const String& Text) {
  std::vector<String> lines;
  std::size_t i = 0;
  // For example, "a\r\nb\n" gives "a" and "b", "a\n\nb" gives "a", "" and "b", and empty text
  // gives no lines.
  while (i < Text.size()) {
    const std::size_t start = i;
    while (i < Text.size() && Text[i] != '\r' && Text[i] != '\n') ++i;
    lines.push_back(Text.substr(start, i - start));
    if (i < Text.size() && Text[i] == '\r') {
      ++i;
      if (i < Text.size() && Text[i] == '\n') ++i;
    } else if (i < Text.size()) {
      ++i;
    }
  }
  return lines;
}

}  // namespace

TSkinNoticeHook SetSkinNoticeHook(TSkinNoticeHook Hook) {
  TSkinNoticeHook previous = std::move(NoticeHook());
  NoticeHook() = std::move(Hook);
  return previous;
}

void ShowSkinNotice(const String& Text) {
  if (NoticeHook()) NoticeHook()(Text);
}

std::int32_t TSkinReader::NamesOffset(std::int32_t Version) {
  switch (Version) {
    case 20000:
      return 16;
    case 30000:
      return 272;
    case 40000:
      return 96;
    case 50000:
      return 16 + 48;
    case 60000:
      return 16 + 117;
    case 70000:
      return 16 + 69;
    // Index refuses any package whose version gives -1.
    default:
      return -1;
  }
}

TSkinReader::TSkinReader()
    : FNames(std::make_unique<TStringList>()), FData(std::make_unique<TMemoryStream>()) {}

TSkinReader::~TSkinReader() = default;

void TSkinReader::Reset() {
  FNames->Clear();
  FStoredNames.clear();
  FCount = 0;
  FSizes.clear();
  FOffsets.clear();
  FData->Clear();
  std::memset(FHeader, 0, sizeof FHeader);
  FVersion = 0;
}

bool TSkinReader::Refuse(const String& Why) {
  // Each refusal also shows the generic invalid-skin notice; the file failures in loadfromfile set
  // FLastError without it.
  Reset();
  FLastError = Why;
  ShowSkinNotice(InvalidSkinText);
  return false;
}

void TSkinReader::Decompress(TStream* Source, TStream* Dest) {
  LzhDecompressStream(Source, Dest);
}

bool TSkinReader::Loadfromstream(TMemoryStream* Stream) {
  return Load(Stream, false);
}

bool TSkinReader::loadfromfile(const String& FileName) {
  if (!IsRegularFile(FileName)) {
    Reset();
    FLastError = "no such file: " + FileName;
    return false;
  }
  TMemoryStream file;
  try {
    file.LoadFromFile(FileName);
  } catch (const EStreamError& e) {
    Reset();
    FLastError = e.Message();
    return false;
  }
  return Load(&file, true);
}

bool TSkinReader::Load(TMemoryStream* Stream, bool FileVersionsOnly) {
  // Clearing first means a failure at any later step leaves nothing of an earlier package.
  // Exceptions other than ElzhException pass to the caller.
  Reset();
  FLastError.clear();
  if (!Stream) return Refuse("no package stream");
  TMemoryStream package;
  try {
    Decompress(Stream, &package);
  } catch (const ElzhException& e) {
    return Refuse(e.Message());
  }
  return Index(static_cast<const std::uint8_t*>(package.Memory()),
               static_cast<std::size_t>(package.Size()), FileVersionsOnly);
}

// Every count and size is checked against what is there before it is used.
bool TSkinReader::Index(const std::uint8_t* Package, std::size_t Size, bool FileVersionsOnly) {
  if (Size < sizeof FHeader) return Refuse("the package is shorter than its header");
  std::memcpy(FHeader, Package, sizeof FHeader);
  const std::int32_t version = ReadInt32(Package);
  const std::int32_t offset = NamesOffset(version);
  if (offset < 0) return Refuse("unknown package version " + IntToStr(version));
  if (FileVersionsOnly && (version == 50000 || version == 60000))
    return Refuse("package files of version " + IntToStr(version) + " are not read");

  // The length is read into 64 bits, so offset + nameLength cannot overflow.
  const std::int64_t nameLength = ReadInt32(Package + 4);
  if (nameLength < 0 || offset + nameLength > static_cast<std::int64_t>(Size))
    return Refuse("the member names run past the end of the package");
  std::vector<String> stored = SplitLines(String(reinterpret_cast<const char*>(Package + offset),
                                                 static_cast<std::size_t>(nameLength)));
  std::vector<String> names;
  for (const String& name : stored) names.push_back(LowerCase(name));

  const std::int64_t sizesAt = offset + nameLength;
  // For example, version 20000 puts the names at 16. With 10 bytes of names holding two lines, the
  // sizes start at 26 and the data at 34.
  const std::int64_t dataAt = sizesAt + 4 * static_cast<std::int64_t>(names.size());
  if (dataAt > static_cast<std::int64_t>(Size))
    return Refuse("the member sizes run past the end of the package");
  std::vector<std::int32_t> sizes(names.size());
  std::vector<std::int64_t> offsets(names.size());
  std::int64_t total = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    sizes[i] = ReadInt32(Package + sizesAt + 4 * static_cast<std::int64_t>(i));
    if (sizes[i] < 0) return Refuse("member \"" + names[i] + "\" has a negative size");
    // Each offset is the sum of the sizes before it, counted from the start of the data. The sum
    // is 64-bit, so many large sizes cannot wrap it.
    offsets[i] = total;
    total += sizes[i];
  }
  const std::int64_t dataSize = static_cast<std::int64_t>(Size) - dataAt;
  if (total > dataSize) return Refuse("the members run past the end of the package");

  // Nothing is kept until every check has passed. Any bytes after the last member are kept in
  // FData too.
  FVersion = version;
  for (const String& name : names) FNames->Add(name);
  FStoredNames = std::move(stored);
  FCount = static_cast<int>(names.size());
  FSizes = std::move(sizes);
  FOffsets = std::move(offsets);
  if (dataSize > 0) FData->WriteBuffer(Package + dataAt, static_cast<std::int32_t>(dataSize));
  FData->SetPosition(0);
  return true;
}

void TSkinReader::CopyMember(int Index, TMemoryStream* Dest) const {
  const auto i = static_cast<std::size_t>(Index);
  // Index must be below FCount. A zero size writes nothing, but the position is still reset.
  if (FSizes[i] > 0)
    Dest->WriteBuffer(static_cast<const std::uint8_t*>(FData->Memory()) + FOffsets[i], FSizes[i]);
  Dest->SetPosition(0);
}

void TSkinReader::readfile(const String& Name, TMemoryStream* Dest) {
  if (!Dest) return;
  Dest->Clear();
  // Names were lowercased in Index, so the match ignores case. With duplicates the first wins, and
  // with no match Dest stays empty.
  const String wanted = LowerCase(Name);
  for (int i = 0; i < FCount; ++i)
    if (FNames->Get(i) == wanted) return CopyMember(i, Dest);
}

void TSkinReader::readIni(const String& Text, TMemoryStream* Dest, String& Name) {
  if (!Dest) return;
  Dest->Clear();
  for (int i = 0; i < FCount; ++i)
    if (FNames->Get(i).find(Text) != String::npos) {
      Name = FNames->Get(i);
      return CopyMember(i, Dest);
    }
}
