#include "Lzh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int F = TLZH::F;

// Prefix code of the upper 6 bits of a match position.
struct PositionTables {
  std::array<std::uint8_t, 64> p_len{};
  std::array<std::uint8_t, 64> p_code{};
  std::array<std::uint8_t, 256> d_code{};
  std::array<std::uint8_t, 256> d_len{};
};

constexpr PositionTables MakePositionTables() {
  PositionTables t;
  constexpr int counts[] = {1, 3, 8, 12, 24, 16};
  int entry = 0;
  for (int k = 0; k < 6; ++k)
    for (int n = 0; n < counts[k]; ++n) t.p_len[entry++] = static_cast<std::uint8_t>(3 + k);
  int code = 0;
  for (int i = 0; i < 64; ++i) {
    t.p_code[i] = static_cast<std::uint8_t>(code);
    const int span = 1 << (8 - t.p_len[i]);
    for (int b = code; b < code + span; ++b) {
      t.d_code[b] = static_cast<std::uint8_t>(i);
      t.d_len[b] = t.p_len[i];
    }
    code += span;
  }
  return t;
}

constexpr PositionTables kPos = MakePositionTables();
static_assert(kPos.p_code[1] == 0x20 && kPos.p_code[5] == 0x58 && kPos.p_code[62] == 0xFE &&
              kPos.p_code[63] == 0xFF);

// Chunk size of the block procedures (a 16-bit count).
constexpr std::uint16_t kBlock = 8192;

}  // namespace

struct TLZH::State {
  // The ring, its 59-byte mirror, and slack so that matching may load 16
  // bytes at a time past the mirror (the slack never changes a result).
  std::uint8_t text[N + F - 1 + 16];
  std::int16_t lson[N + 1];
  std::int16_t dad[N + 1];
  std::int16_t rson[N + 257];
  std::uint16_t freq[T + 1];
  std::int16_t prnt[T + N_CHAR];
  std::int16_t son[T];
  std::uint16_t getbuf;
  std::uint8_t getlen;
  std::uint16_t putbuf;
  std::uint8_t putlen;
  std::uint32_t textsize;
  std::uint32_t codesize;
  std::int16_t match_position;
  std::int16_t match_length;

  std::uint8_t inbuf[kBlock];
  std::uint16_t inpos;
  std::uint16_t inlen;
  bool inEnded;
  std::uint8_t outbuf[kBlock];
  std::uint16_t outlen;
};

VODED_CLASS(ElzhException)
VODED_CLASS(TLZH)

TLZH::TLZH() = default;
TLZH::~TLZH() = default;

void TLZH::InitLZH() {
  // Value-initialised: every byte of the ring that is read before it is
  // written is then zero, so packing is deterministic.
  FState.reset(new (std::nothrow) State());
  if (!FState) throw ElzhException("LZH : Cannot get memory for dictionary tables");
}

void TLZH::EndLZH() noexcept {
  FState.reset();
  FRead = nullptr;
  FWrite = nullptr;
}

// ---- Block input and output ----

int TLZH::ReadByte() {
  State& s = *FState;
  if (s.inpos == s.inlen) {
    if (s.inEnded) return -1;
    std::uint16_t got = 0;
    (*FRead)(s.inbuf, kBlock, got);
    got = std::min(got, kBlock);
    s.inpos = 0;
    s.inlen = got;
    if (got == 0) {
      s.inEnded = true;
      return -1;
    }
  }
  return s.inbuf[s.inpos++];
}

void TLZH::FlushOutput() {
  State& s = *FState;
  if (s.outlen == 0) return;
  std::uint16_t done = 0;
  (*FWrite)(s.outbuf, s.outlen, done);
  if (done != s.outlen) throw ElzhException("LZH : Cannot write output");
  s.outlen = 0;
}

inline void TLZH::WriteByte(std::uint8_t b) {
  State& s = *FState;
  if (s.outlen == kBlock) FlushOutput();
  s.outbuf[s.outlen++] = b;
}

// ---- Bit input and output ----

void TLZH::FillBits() {
  State& s = *FState;
  while (s.getlen <= 8) {
    int i = ReadByte();
    if (i < 0) i = 0;
    s.getbuf = static_cast<std::uint16_t>(s.getbuf | (i << (8 - s.getlen)));
    s.getlen += 8;
  }
}

int TLZH::GetBit() {
  FillBits();
  State& s = *FState;
  const int bit = s.getbuf >> 15;
  s.getbuf = static_cast<std::uint16_t>(s.getbuf << 1);
  s.getlen--;
  return bit;
}

int TLZH::GetByte() {
  FillBits();
  State& s = *FState;
  const int byte = s.getbuf >> 8;
  s.getbuf = static_cast<std::uint16_t>(s.getbuf << 8);
  s.getlen -= 8;
  return byte;
}

// l bits of c, left-aligned in 16 bits.
void TLZH::Putcode(int l, std::uint16_t c) {
  State& s = *FState;
  s.putbuf = static_cast<std::uint16_t>(s.putbuf | (c >> s.putlen));
  s.putlen = static_cast<std::uint8_t>(s.putlen + l);
  if (s.putlen >= 8) {
    WriteByte(static_cast<std::uint8_t>(s.putbuf >> 8));
    s.putlen -= 8;
    if (s.putlen >= 8) {
      WriteByte(static_cast<std::uint8_t>(s.putbuf));
      s.codesize += 2;
      s.putlen -= 8;
      s.putbuf = static_cast<std::uint16_t>(c << (l - s.putlen));
    } else {
      s.putbuf = static_cast<std::uint16_t>(s.putbuf << 8);
      s.codesize += 1;
    }
  }
}

void TLZH::EncodeEnd() {
  State& s = *FState;
  if (s.putlen) {
    WriteByte(static_cast<std::uint8_t>(s.putbuf >> 8));
    s.codesize += 1;
  }
}

// ---- Adaptive Huffman tree ----

void TLZH::StartHuff() {
  State& s = *FState;
  for (int i = 0; i < N_CHAR; ++i) {
    s.freq[i] = 1;
    s.son[i] = static_cast<std::int16_t>(i + T);
    s.prnt[i + T] = static_cast<std::int16_t>(i);
  }
  for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
    s.freq[j] = static_cast<std::uint16_t>(s.freq[i] + s.freq[i + 1]);
    s.son[j] = static_cast<std::int16_t>(i);
    s.prnt[i] = s.prnt[i + 1] = static_cast<std::int16_t>(j);
  }
  s.freq[T] = 0xFFFF;
  s.prnt[R] = 0;
}

void TLZH::reconst() {
  State& s = *FState;
  // Leaves to the front, frequencies halved (rounding up).
  int j = 0;
  for (int i = 0; i < T; ++i) {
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
    int k = jj - 1;
    while (f < s.freq[k]) --k;
    ++k;
    const std::size_t moved = static_cast<std::size_t>(jj - k);
    std::memmove(&s.freq[k + 1], &s.freq[k], moved * sizeof s.freq[0]);
    s.freq[k] = static_cast<std::uint16_t>(f);
    std::memmove(&s.son[k + 1], &s.son[k], moved * sizeof s.son[0]);
    s.son[k] = static_cast<std::int16_t>(i);
  }
  for (int i = 0; i < T; ++i) {
    const int k = s.son[i];
    s.prnt[k] = static_cast<std::int16_t>(i);
    if (k < T) s.prnt[k + 1] = static_cast<std::int16_t>(i);
  }
}

void TLZH::update(int c) {
  State& s = *FState;
  if (s.freq[R] == MAX_FREQ) reconst();
  c = s.prnt[c + T];
  do {
    const unsigned k = ++s.freq[c];
    // Keep the sibling order: swap with the last node of a lower frequency.
    if (k > s.freq[c + 1]) {
      int l = c + 1;
      while (k > s.freq[l + 1]) ++l;
      s.freq[c] = s.freq[l];
      s.freq[l] = static_cast<std::uint16_t>(k);

      const int i = s.son[c];
      s.prnt[i] = static_cast<std::int16_t>(l);
      if (i < T) s.prnt[i + 1] = static_cast<std::int16_t>(l);

      const int j = s.son[l];
      s.son[l] = static_cast<std::int16_t>(i);
      s.prnt[j] = static_cast<std::int16_t>(c);
      if (j < T) s.prnt[j + 1] = static_cast<std::int16_t>(c);
      s.son[c] = static_cast<std::int16_t>(j);

      c = l;
    }
    c = s.prnt[c];
  } while (c != 0);
}

void TLZH::EncodeChar(unsigned c) {
  State& s = *FState;
  // Bits are collected leaf first; the one nearest the root goes out first.
  // A 32-bit collector keeps codes longer than 16 bits whole.
  std::uint32_t code = 0;
  int length = 0;
  int k = s.prnt[c + T];
  do {
    code >>= 1;
    if (k & 1) code |= 0x80000000u;
    ++length;
    k = s.prnt[k];
  } while (k != R);
  if (length > 16) {
    Putcode(16, static_cast<std::uint16_t>(code >> 16));
    Putcode(length - 16, static_cast<std::uint16_t>(code));
  } else {
    Putcode(length, static_cast<std::uint16_t>(code >> 16));
  }
  update(static_cast<int>(c));
}

void TLZH::EncodePosition(unsigned c) {
  const unsigned i = c >> 6;
  Putcode(kPos.p_len[i], static_cast<std::uint16_t>(kPos.p_code[i] << 8));
  Putcode(6, static_cast<std::uint16_t>((c & 0x3F) << 10));
}

int TLZH::DecodeChar() {
  State& s = *FState;
  int c = s.son[R];
  while (c < T) c = s.son[c + GetBit()];
  c -= T;
  update(c);
  return c;
}

int TLZH::DecodePosition() {
  int i = GetByte();
  const int high = kPos.d_code[i] << 6;
  for (int j = kPos.d_len[i] - 2; j > 0; --j) i = (i << 1) + GetBit();
  return high | (i & 0x3F);
}

// ---- Search trees ----

void TLZH::InitTree() {
  State& s = *FState;
  for (int i = N + 1; i <= N + 256; ++i) s.rson[i] = NIL;
  for (int i = 0; i < N; ++i) s.dad[i] = NIL;
}

namespace {

// First index in 1..F-1 where the strings at a and b differ, F when none.
// Reads up to 64 bytes from each; the ring's slack makes that safe.
inline int FirstDifference(const std::uint8_t* a, const std::uint8_t* b) {
#if defined(__SSE2__)
  const auto equalMask = [&](int at) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
  };
  // Most strings differ early: test 16 bytes before the other 48.
  if (const std::uint32_t d = ~equalMask(1) & 0xFFFFu) return 1 + std::countr_zero(d);
  const std::uint64_t equal = equalMask(17) | (static_cast<std::uint64_t>(equalMask(33)) << 16) |
                              (static_cast<std::uint64_t>(equalMask(49)) << 32);
  const std::uint64_t d = ~equal & 0xFFFFFFFFFFFFull;
  return d ? std::min(17 + std::countr_zero(d), F) : F;
#else
  int i = 1;
  while (i < F && a[i] == b[i]) ++i;
  return i;
#endif
}

}  // namespace

void TLZH::InsertNode(int r) {
  State& s = *FState;
  const std::uint8_t* key = &s.text[r];
  int p = N + 1 + key[0];
  bool right = true;
  s.rson[r] = s.lson[r] = NIL;
  s.match_length = 0;
  for (;;) {
    std::int16_t& child = right ? s.rson[p] : s.lson[p];
    if (child == NIL) {
      child = static_cast<std::int16_t>(r);
      s.dad[r] = static_cast<std::int16_t>(p);
      return;
    }
    p = child;
    const int i = FirstDifference(key, &s.text[p]);
    if (i < F) right = key[i] >= s.text[p + i];
    if (i > THRESHOLD) {
      const int candidate = ((r - p) & (N - 1)) - 1;
      if (i > s.match_length) {
        s.match_position = static_cast<std::int16_t>(candidate);
        s.match_length = static_cast<std::int16_t>(i);
        if (i >= F) break;
      } else if (i == s.match_length && candidate < s.match_position) {
        // The nearer of two equally long matches wins.
        s.match_position = static_cast<std::int16_t>(candidate);
      }
    }
  }
  // A full-length match: r takes p's place and p leaves the tree.
  s.dad[r] = s.dad[p];
  s.lson[r] = s.lson[p];
  s.rson[r] = s.rson[p];
  s.dad[s.lson[p]] = static_cast<std::int16_t>(r);
  s.dad[s.rson[p]] = static_cast<std::int16_t>(r);
  if (s.rson[s.dad[p]] == p)
    s.rson[s.dad[p]] = static_cast<std::int16_t>(r);
  else
    s.lson[s.dad[p]] = static_cast<std::int16_t>(r);
  s.dad[p] = NIL;
}

void TLZH::DeleteNode(int p) {
  State& s = *FState;
  if (s.dad[p] == NIL) return;
  int q;
  if (s.rson[p] == NIL) {
    q = s.lson[p];
  } else if (s.lson[p] == NIL) {
    q = s.rson[p];
  } else {
    q = s.lson[p];
    if (s.rson[q] != NIL) {
      do q = s.rson[q];
      while (s.rson[q] != NIL);
      s.rson[s.dad[q]] = s.lson[q];
      s.dad[s.lson[q]] = s.dad[q];
      s.lson[q] = s.lson[p];
      s.dad[s.lson[p]] = static_cast<std::int16_t>(q);
    }
    s.rson[q] = s.rson[p];
    s.dad[s.rson[p]] = static_cast<std::int16_t>(q);
  }
  s.dad[q] = s.dad[p];
  if (s.rson[s.dad[p]] == p)
    s.rson[s.dad[p]] = static_cast<std::int16_t>(q);
  else
    s.lson[s.dad[p]] = static_cast<std::int16_t>(q);
  s.dad[p] = NIL;
}

// ---- Pack and unpack ----

void TLZH::LZHPack(std::uint32_t& bytesPacked, const TReadProc& read, const TWriteProc& write) {
  InitLZH();
  FRead = &read;
  FWrite = &write;
  try {
    State& s = *FState;
    s.textsize = 0;
    StartHuff();
    InitTree();
    int sp = 0;
    int r = N - F;
    std::memset(s.text, ' ', N - F);
    int len = 0;
    for (int c; len < F && (c = ReadByte()) >= 0; ++len)
      s.text[r + len] = static_cast<std::uint8_t>(c);
    s.textsize = static_cast<std::uint32_t>(len);
    if (len > 0) {
      for (int i = 1; i <= F; ++i) InsertNode(r - i);
      InsertNode(r);
      while (len > 0) {
        if (s.match_length > len) s.match_length = static_cast<std::int16_t>(len);
        if (s.match_length <= THRESHOLD) {
          s.match_length = 1;
          EncodeChar(s.text[r]);
        } else {
          EncodeChar(static_cast<unsigned>(255 - THRESHOLD + s.match_length));
          EncodePosition(static_cast<unsigned>(s.match_position));
        }
        const int last = s.match_length;
        int i = 0;
        for (int c; i < last && (c = ReadByte()) >= 0; ++i) {
          DeleteNode(sp);
          s.text[sp] = static_cast<std::uint8_t>(c);
          if (sp < F - 1) s.text[sp + N] = static_cast<std::uint8_t>(c);
          sp = (sp + 1) & (N - 1);
          r = (r + 1) & (N - 1);
          InsertNode(r);
        }
        s.textsize += static_cast<std::uint32_t>(i);
        for (; i < last; ++i) {
          DeleteNode(sp);
          sp = (sp + 1) & (N - 1);
          r = (r + 1) & (N - 1);
          if (--len) InsertNode(r);
        }
      }
    }
    EncodeEnd();
    FlushOutput();
    bytesPacked = s.textsize;
  } catch (...) {
    EndLZH();
    throw;
  }
  EndLZH();
}

void TLZH::LZHUnpack(std::uint32_t length, const TReadProc& read, const TWriteProc& write) {
  InitLZH();
  FRead = &read;
  FWrite = &write;
  try {
    State& s = *FState;
    StartHuff();
    std::memset(s.text, ' ', N - F);
    int r = N - F;
    std::uint32_t count = 0;
    while (count < length) {
      const int c = DecodeChar();
      if (c < 256) {
        WriteByte(static_cast<std::uint8_t>(c));
        s.text[r] = static_cast<std::uint8_t>(c);
        r = (r + 1) & (N - 1);
        ++count;
      } else {
        const int i = (r - DecodePosition() - 1) & (N - 1);
        // Damaged code may name a match running past the length: stop there.
        const std::uint32_t j =
            std::min<std::uint32_t>(static_cast<std::uint32_t>(c - 253), length - count);
        for (std::uint32_t k = 0; k < j; ++k) {
          const std::uint8_t b = s.text[(i + static_cast<int>(k)) & (N - 1)];
          WriteByte(b);
          s.text[r] = b;
          r = (r + 1) & (N - 1);
        }
        count += j;
      }
    }
    FlushOutput();
  } catch (...) {
    EndLZH();
    throw;
  }
  EndLZH();
}

// ---- Stream block procedures ----

void TLZH::GetBlockStream(std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual) {
  actual = static_cast<std::uint16_t>(std::max<std::int32_t>(0, InputStream->Read(buffer, count)));
}

void TLZH::PutBlockStream(const std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual) {
  actual =
      static_cast<std::uint16_t>(std::max<std::int32_t>(0, OutputStream->Write(buffer, count)));
}

// ---- Whole-buffer forms ----

std::vector<std::uint8_t> TLZH::PackBytes(std::span<const std::uint8_t> input) {
  std::vector<std::uint8_t> code;
  code.reserve(input.size() / 4 + 64);
  std::size_t at = 0;
  const TReadProc read = [&](std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual) {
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
  std::uint32_t packed = 0;
  lzh.LZHPack(packed, read, write);
  return code;
}

std::vector<std::uint8_t> TLZH::UnpackBytes(std::span<const std::uint8_t> code,
                                            std::uint32_t length) {
  std::vector<std::uint8_t> out(length);
  std::size_t at = 0;
  std::size_t written = 0;
  const TReadProc read = [&](std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual) {
    actual = static_cast<std::uint16_t>(std::min<std::size_t>(count, code.size() - at));
    if (actual) std::memcpy(buffer, code.data() + at, actual);
    at += actual;
  };
  const TWriteProc write = [&](const std::uint8_t* buffer, std::uint16_t count,
                               std::uint16_t& actual) {
    actual = static_cast<std::uint16_t>(std::min<std::size_t>(count, out.size() - written));
    if (actual) std::memcpy(out.data() + written, buffer, actual);
    written += actual;
  };
  TLZH lzh;
  lzh.LZHUnpack(length, read, write);
  return out;
}

std::vector<std::uint8_t> LzhCompress(std::span<const std::uint8_t> input) {
  const std::vector<std::uint8_t> code = TLZH::PackBytes(input);
  const auto size = static_cast<std::uint32_t>(input.size());
  std::vector<std::uint8_t> out(4 + code.size());
  for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(size >> (8 * k));
  std::copy(code.begin(), code.end(), out.begin() + 4);
  return out;
}

std::vector<std::uint8_t> LzhDecompress(std::span<const std::uint8_t> packed, std::uint32_t limit) {
  if (packed.size() < 4) throw ElzhException("LZH : packed data has no length");
  const std::uint32_t length = packed[0] | (packed[1] << 8) | (packed[2] << 16) |
                               (static_cast<std::uint32_t>(packed[3]) << 24);
  if (length > limit) throw ElzhException("LZH : unpacked length is too large");
  return TLZH::UnpackBytes(packed.subspan(4), length);
}

void LzhCompressStream(TStream* Source, TStream* Dest) {
  TLZH lzh;
  lzh.InputStream = Source;
  lzh.OutputStream = Dest;
  Source->SetPosition(0);
  Dest->SetPosition(0);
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
  if (Source->Read(word, 4) != 4) return;
  const std::uint32_t length =
      word[0] | (word[1] << 8) | (word[2] << 16) | (static_cast<std::uint32_t>(word[3]) << 24);
  if (length > limit) throw ElzhException("LZH : unpacked length is too large");
  TLZH lzh;
  lzh.InputStream = Source;
  lzh.OutputStream = Dest;
  lzh.LZHUnpack(length, lzh.StreamReader(), lzh.StreamWriter());
}
