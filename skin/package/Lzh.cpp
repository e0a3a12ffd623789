// The LZH codec's set-up, the rebuild of its tree, and the stream and
// whole-buffer forms. Packing is in LzhPack.cpp, unpacking in LzhUnpack.cpp.
#include <algorithm>
#include <cstring>
#include <new>

#include "LzhState.h"

VODED_CLASS(ElzhException)
VODED_CLASS(TLZH)

TLZH::TLZH() = default;
TLZH::~TLZH() = default;

// Each call replaces any earlier State with a fresh one, so a TLZH can pack again; the allocation
// failure is reported as ElzhException, not std::bad_alloc.
void TLZH::InitLZH() {
  // Value-initialised: every byte of the ring that is read before it is
  // written is then zero, so packing is deterministic.
  FState.reset(new (std::nothrow) State());
  if (!FState) throw ElzhException("LZH : Cannot get memory for dictionary tables");
}

// ---- Adaptive Huffman tree ----

void TLZH::reconst() {
  // Called from EncodeChar once the root's frequency reaches MAX_FREQ; the halving keeps
  // frequencies inside 16 bits.
  State& s = *FState;
  // Leaves to the front, frequencies halved (rounding up).
  int j = 0;
  for (int i = 0; i < T; ++i) {
    // A son of T or more marks a leaf. Example: frequencies 5 and 4 become 3 and 2, so no leaf
    // drops to zero.
    if (s.son[i] >= T) {
      s.freq[j] = static_cast<std::uint16_t>((s.freq[i] + 1) / 2);
      s.son[j] = s.son[i];
      ++j;
    }
  }
  // Pair nodes bottom-up, keeping the frequencies sorted.
  for (int i = 0, jj = N_CHAR; jj < T; i += 2, ++jj) {
    const unsigned f = static_cast<unsigned>(s.freq[i]) + s.freq[i + 1];
    s.freq[jj] = static_cast<std::uint16_t>(f);
    // After the last node of a frequency up to f; those below jj are sorted.
    const int k = static_cast<int>(std::upper_bound(s.freq, s.freq + jj, f) - s.freq);
    const std::size_t moved = static_cast<std::size_t>(jj - k);
    std::memmove(&s.freq[k + 1], &s.freq[k], moved * sizeof s.freq[0]);
    s.freq[k] = static_cast<std::uint16_t>(f);
    std::memmove(&s.son[k + 1], &s.son[k], moved * sizeof s.son[0]);
    s.son[k] = static_cast<std::int16_t>(i);
  }
  // An internal node's children sit at k and k+1, so both get parent i; a leaf entry (k >= T) has
  // only the one.
  for (int i = 0; i < T; ++i) {
    const int k = s.son[i];
    s.prnt[k] = static_cast<std::int16_t>(i);
    if (k < T) s.prnt[k + 1] = static_cast<std::int16_t>(i);
  }
  ++s.topGen;
  // Every path changed, so while packing the codes are rebuilt from the root, whose code is empty
  // (length 0 in the low byte).
  if (s.coding) {
    s.code[R] = 0;
    CodeBelow(R);
  }
}

// ---- Stream block procedures ----

void TLZH::GetBlockStream(std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual) {
  // A negative result from Read counts as zero bytes, which ends the input.
  actual = static_cast<std::uint16_t>(std::max<std::int32_t>(0, InputStream->Read(buffer, count)));
}

void TLZH::PutBlockStream(const std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual) {
  // A negative result from Write counts as zero bytes, so FlushOutput sees a short write and
  // throws.
  actual =
      static_cast<std::uint16_t>(std::max<std::int32_t>(0, OutputStream->Write(buffer, count)));
}

// ---- Whole-buffer forms ----

std::vector<std::uint8_t> TLZH::PackBytes(std::span<const std::uint8_t> input) {
  std::vector<std::uint8_t> code;
  // Only a first guess at the code's size; the vector still grows as the code is written.
  code.reserve(input.size() / 4 + 64);
  std::size_t at = 0;
  const TReadProc read = [&](std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual) {
    // Hands out the bytes that remain and then 0, which ends the input.
    actual = static_cast<std::uint16_t>(std::min<std::size_t>(count, input.size() - at));
    if (actual) std::memcpy(buffer, input.data() + at, actual);
    at += actual;
  };
  const TWriteProc write = [&](const std::uint8_t* buffer, std::uint16_t count,
                               std::uint16_t& actual) {
    code.insert(code.end(), buffer, buffer + count);
    actual = count;
  };
  TLZH lzh;
  // The input size is already known here, so the count is discarded.
  std::uint32_t packed = 0;
  lzh.LZHPack(packed, read, write);
  return code;
}

std::vector<std::uint8_t> TLZH::UnpackBytes(std::span<const std::uint8_t> code,
                                            std::uint32_t length) {
  // Reserved, not sized: the output is written once, not zeroed first.
  std::vector<std::uint8_t> out;
  out.reserve(length);
  std::size_t at = 0;
  const TReadProc read = [&](std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual) {
    actual = static_cast<std::uint16_t>(std::min<std::size_t>(count, code.size() - at));
    if (actual) std::memcpy(buffer, code.data() + at, actual);
    at += actual;
  };
  const TWriteProc write = [&](const std::uint8_t* buffer, std::uint16_t count,
                               std::uint16_t& actual) {
    // Bytes past the stated length are dropped, and actual reports only those kept.
    actual = static_cast<std::uint16_t>(std::min<std::size_t>(count, length - out.size()));
    out.insert(out.end(), buffer, buffer + actual);
  };
  TLZH lzh;
  lzh.LZHUnpack(length, read, write);
  return out;
}

std::vector<std::uint8_t> LzhCompress(std::span<const std::uint8_t> input) {
  const std::vector<std::uint8_t> code = TLZH::PackBytes(input);
  const auto size = static_cast<std::uint32_t>(input.size());
  std::vector<std::uint8_t> out(4 + code.size());
  // The length is stored little-endian. Example: 0x12345 is stored as 45 23 01 00.
  for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(size >> (8 * k));
  std::copy(code.begin(), code.end(), out.begin() + 4);
  return out;
}

std::vector<std::uint8_t> LzhDecompress(std::span<const std::uint8_t> packed, std::uint32_t limit) {
  if (packed.size() < 4) throw ElzhException("LZH : packed data has no length");
  const std::uint32_t length = packed[0] | (packed[1] << 8) | (packed[2] << 16) |
                               (static_cast<std::uint32_t>(packed[3]) << 24);
  // The check comes before UnpackBytes reserves `length` bytes, so the stated length never sizes a
  // buffer above `limit`.
  if (length > limit) throw ElzhException("LZH : unpacked length is too large");
  return TLZH::UnpackBytes(packed.subspan(4), length);
}

void LzhCompressStream(TStream* Source, TStream* Dest) {
  TLZH lzh;
  lzh.InputStream = Source;
  lzh.OutputStream = Dest;
  Source->SetPosition(0);
  Dest->SetPosition(0);
  // The length word is written before any code, so Dest holds the same layout as LzhCompress
  // produces.
  const auto size = static_cast<std::uint32_t>(Source->Size());
  const std::uint8_t word[4] = {
      static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
      static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
  Dest->WriteBuffer(word, 4);
  std::uint32_t packed = 0;
  lzh.LZHPack(packed, lzh.StreamReader(), lzh.StreamWriter());
}

void LzhDecompressStream(TStream* Source, TStream* Dest, std::uint32_t limit) {
  Source->SetPosition(0);
  Dest->SetPosition(0);
  std::uint8_t word[4];
  // The early return comes after Dest has been rewound, but nothing is written to Dest.
  if (Source->Read(word, 4) != 4) return;
  const std::uint32_t length =
      word[0] | (word[1] << 8) | (word[2] << 16) | (static_cast<std::uint32_t>(word[3]) << 24);
  if (length > limit) throw ElzhException("LZH : unpacked length is too large");
  TLZH lzh;
  lzh.InputStream = Source;
  lzh.OutputStream = Dest;
  lzh.LZHUnpack(length, lzh.StreamReader(), lzh.StreamWriter());
}
