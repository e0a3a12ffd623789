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

// Levels of the code tree that decoding takes at once: most codes of
// unlike data end within eight bits. No code is longer than 21 bits: a tree
// with the sibling property and a leaf at depth d weighs at least
// Fib(d + 2), and the root weighs at most MAX_FREQ.
constexpr int kTopBits = 8;
// Entries of a walk in the table: the positions, the root and kAboveRoot.
constexpr int kTopWalk = kTopBits + 2;

// The root's parent in walks up the tree. Its count is 0 and the one after
// it too, so that the swap test stops every walk there.
constexpr int kAboveRoot = TLZH::T + 1;

// Strings inside a match at least this long are inserted with a walk that
// branches on each direction (see InsertNode).
constexpr int kLongMatch = 20;

// Input is read in blocks of this size (the block procedures' count is 16-bit).
constexpr std::uint16_t kBlock = 32768;
// Output leaves in blocks of this size. While unpacking, the 4096 bytes
// before the block are the ring's history, so that matches copy straight
// from the output.
constexpr int kSpan = 32768;
constexpr int kHistory = TLZH::N;
// Slack after a buffer for wide loads and stores that run past its end (a
// match of up to 60 bytes is copied in pieces of up to 32).
constexpr int kSlack = 128;

// Patterns of a repeat of d < 8 bytes in a little-endian 64-bit word: the
// period's bytes (mask) times spread put them at every multiple of d, and
// step is the largest such multiple within 8 bytes.
struct ShortRepeat {
  std::uint64_t mask;
  std::uint64_t spread;
  int step;
};

constexpr std::array<ShortRepeat, 8> MakeShortRepeats() {
  std::array<ShortRepeat, 8> t{};
  for (int d = 1; d < 8; ++d) {
    t[d].mask = (std::uint64_t{1} << (8 * d)) - 1;
    for (int at = 0; at < 8; at += d) t[d].spread |= std::uint64_t{1} << (8 * at);
    t[d].step = 8 - 8 % d;
  }
  return t;
}

constexpr std::array<ShortRepeat, 8> kShortRepeat = MakeShortRepeats();

// Compilers turn both into one load or store and a byte swap.
inline std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) {
    v = (v & 0x00000000FFFFFFFFull) << 32 | (v & 0xFFFFFFFF00000000ull) >> 32;
    v = (v & 0x0000FFFF0000FFFFull) << 16 | (v & 0xFFFF0000FFFF0000ull) >> 16;
    v = (v & 0x00FF00FF00FF00FFull) << 8 | (v & 0xFF00FF00FF00FF00ull) >> 8;
  }
  return v;
}

inline void StoreBigEndian32(std::uint8_t* p, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}

// How many of the entries from p on are below k. The frequencies end with
// the 0xFFFF sentinel and padding of the same, so the scan always stops.
inline int CountBelow(const std::uint16_t* p, unsigned k) {
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi16(static_cast<short>(k - 1));
  const __m128i zero = _mm_setzero_si128();
  for (int n = 0;; n += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n + 8));
    // Unsigned a <= k - 1: the saturating difference is zero.
    const __m128i below = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_subs_epu16(a, limit), zero),
                                          _mm_cmpeq_epi16(_mm_subs_epu16(b, limit), zero));
    const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(below));
    if (mask != 0xFFFF) return n + std::countr_one(mask);
  }
#else
  int n = 0;
  while (p[n] < k) ++n;
  return n;
#endif
}

}  // namespace

struct TLZH::State {
  // The ring, its 59-byte mirror, and slack so that matching may load 16
  // bytes at a time past the mirror (the slack never changes a result).
  std::uint8_t text[N + F - 1 + 16];
  // Search trees: the left and right child of node n at 2n and 2n + 1, so
  // that one load fetches both and the walk picks one without a branch.
  // Nodes N + 1 + c are the roots (only their right child is used).
  std::uint16_t sons[2 * (N + 257)];
  std::uint16_t dad[N + 1];
  // freq[T] is the sentinel; the padding after it keeps wide scans inside
  // and holds the counts of kAboveRoot.
  std::uint16_t freq[T + 1 + 16];
  std::int16_t prnt[T + N_CHAR];
  std::int16_t son[T];
  // The nodes of the last decoded symbol's code for update, leaf first,
  // then up to the root and kAboveRoot (a code is at most 21 bits: see
  // kTopBits).
  std::uint16_t path[64];
  // The top kTopBits levels of the tree, walked once for many decoded
  // symbols and made good below the two positions of a swap there. Valid
  // while topBuilt equals topGen; every rebuild of the tree bumps topGen.
  std::uint32_t topGen;
  std::uint32_t topBuilt;
  // topGen for the positions above depth kTopBits (root at depth 0), and
  // their codes (bits << 8 | depth).
  std::uint32_t topStamp[T];
  std::uint32_t topCode[T];
  // For every kTopBits-bit prefix of a code, the positions it walks from
  // the root, deepest first at the lowest address, ending R and kAboveRoot
  // at the top, and how many positions below the root that is.
  std::uint16_t topWalk[1 << kTopBits][kTopWalk];
  std::uint8_t topUsed[1 << kTopBits];
  // While packing, the code of every position (bits << 8 | length), kept
  // up to date: a swap moves the sons of two positions, so only the codes
  // below them change, and a leaf's symbol takes the code of its position
  // without a walk up the tree (a code fits: see kTopBits).
  bool coding;
  std::uint32_t code[T];
  std::uint64_t putbuf;  // the last putlen bits are pending, right-aligned
  int putlen;
  std::uint32_t textsize;
  std::uint32_t codesize;
  std::int16_t match_position;
  std::int16_t match_length;
  // The node the last insertion replaced, NIL when it added one.
  std::size_t replaced;

  std::uint8_t inbuf[kBlock + 8];
  int inpos;
  int inlen;
  bool inEnded;
  std::uint8_t outbuf[kHistory + kSpan + kSlack];
  int outlen;
};

// Code bits not yet used, left-aligned: the next bit is the top bit of buf.
struct TLZH::BitInput {
  std::uint64_t buf = 0;
  int len = 0;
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
  (*FWrite)(s.outbuf, static_cast<std::uint16_t>(s.outlen), done);
  if (done != s.outlen) throw ElzhException("LZH : Cannot write output");
  s.outlen = 0;
}

// Writes the unpacked bytes after the history and keeps the last 4096 of
// them as the new history.
void TLZH::FlushWindow(std::uint8_t*& out) {
  State& s = *FState;
  std::uint8_t* const from = s.outbuf + kHistory;
  const auto count = static_cast<std::uint16_t>(out - from);
  if (count == 0) return;
  std::uint16_t done = 0;
  (*FWrite)(from, count, done);
  if (done != count) throw ElzhException("LZH : Cannot write output");
  std::memmove(s.outbuf, out - kHistory, kHistory);
  out = from;
}

// ---- Bit input and output ----

// Inline, and the byte-wise rest by value: the bit buffer of the decoding
// loop stays in registers.
inline void TLZH::FillBits(BitInput& in) {
  State& s = *FState;
  if (s.inpos + 8 <= s.inlen) {
    // Whole bytes that fit; the partial byte below them is loaded again
    // next time at the same place, so OR-ing it in early changes nothing.
    in.buf |= LoadBigEndian64(s.inbuf + s.inpos) >> in.len;
    const int bytes = (63 - in.len) >> 3;
    s.inpos += bytes;
    in.len += bytes * 8;
    return;
  }
  in = FillBytes(in);
}

// Near the end of the input block: a byte at a time, 0 past the end.
TLZH::BitInput TLZH::FillBytes(BitInput in) {
  while (in.len <= 56) {
    int i = ReadByte();
    if (i < 0) i = 0;
    in.buf |= static_cast<std::uint64_t>(i) << (56 - in.len);
    in.len += 8;
  }
  return in;
}

int TLZH::GetBit(BitInput& in) {
  if (in.len < 1) FillBits(in);
  const int bit = static_cast<int>(in.buf >> 63);
  in.buf <<= 1;
  in.len--;
  return bit;
}

int TLZH::GetByte(BitInput& in) {
  if (in.len < 8) FillBits(in);
  const int byte = static_cast<int>(in.buf >> 56);
  in.buf <<= 8;
  in.len -= 8;
  return byte;
}

// l bits of c, right-aligned, l at most 32.
inline void TLZH::PutBits(int l, std::uint32_t c) {
  State& s = *FState;
  s.putbuf = (s.putbuf << l) | c;
  s.putlen += l;
  if (s.putlen >= 32) {
    s.putlen -= 32;
    StoreBigEndian32(s.outbuf + s.outlen, static_cast<std::uint32_t>(s.putbuf >> s.putlen));
    s.outlen += 4;
    s.codesize += 4;
    if (s.outlen >= kSpan) FlushOutput();
  }
}

void TLZH::Putcode(int l, std::uint16_t c) {
  PutBits(l, static_cast<std::uint32_t>(c >> (16 - l)));
}

// The pending bits, the last byte padded with zero bits.
void TLZH::EncodeEnd() {
  State& s = *FState;
  for (; s.putlen > 0; s.putlen -= 8) {
    const std::uint64_t aligned =
        s.putlen >= 8 ? s.putbuf >> (s.putlen - 8) : s.putbuf << (8 - s.putlen);
    s.outbuf[s.outlen++] = static_cast<std::uint8_t>(aligned);
    s.codesize += 1;
  }
  s.putlen = 0;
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
  std::fill(std::begin(s.freq) + T, std::end(s.freq), 0xFFFF);
  s.freq[kAboveRoot] = s.freq[kAboveRoot + 1] = 0;
  s.prnt[R] = kAboveRoot;
  s.topGen = s.topBuilt + 1;
  if (s.coding) {
    s.code[R] = 0;
    CodeBelow(R);
  }
}

// The codes of the positions below x, from the code of x.
void TLZH::CodeBelow(std::size_t x) {
  State& s = *FState;
  const auto* const son = reinterpret_cast<const std::uint16_t*>(s.son);
  // Each position pushed has both sons pushed in its place: at most one
  // pending brother per level.
  std::size_t stack[64];
  int n = 0;
  for (;;) {
    const std::size_t c = son[x];
    if (c < T) {
      // One more bit, 0 for the first son.
      const std::uint32_t code = (s.code[x] & ~0xFFu) << 1 | ((s.code[x] & 0xFF) + 1);
      s.code[c] = code;
      s.code[c + 1] = code | 1u << 8;
      stack[n++] = c + 1;
      x = c;
      continue;
    }
    if (n == 0) return;
    x = stack[--n];
  }
}

// Walks the top levels of the tree from the root, stamping each position
// there, and fills the prefix table.
void TLZH::BuildTop() {
  State& s = *FState;
  s.topBuilt = s.topGen;
  std::uint16_t down[kTopWalk] = {};
  down[kTopBits + 1] = kAboveRoot;
  WalkTop(R, 0, 0, down);
}

// Walks the top levels below position `from` (at `depth`, with `code`),
// stamping each position there with its code and filling the prefix table.
// `down` holds the positions from the root to `from` as the table holds
// them: down[kTopBits - d] at depth d, kAboveRoot above the root.
void TLZH::WalkTop(int from, int depth, unsigned code, std::uint16_t* down) {
  State& s = *FState;
  const std::uint32_t gen = s.topGen;
  struct Visit {
    int pos;
    int depth;
    unsigned code;
  };
  Visit stack[2 * kTopBits];
  int top = 0;
  stack[top++] = {from, depth, code};
  // The prefixes from `code` (of length `depth`) on walk the trail and stop.
  const auto fill = [&](unsigned code, int depth) {
    const int first = static_cast<int>(code) << (kTopBits - depth);
    for (int e = first; e < first + (1 << (kTopBits - depth)); ++e) {
      std::memcpy(s.topWalk[e], down, sizeof s.topWalk[e]);
      s.topUsed[e] = static_cast<std::uint8_t>(depth);
    }
  };
  while (top > 0) {
    const Visit v = stack[--top];
    down[kTopBits - v.depth] = static_cast<std::uint16_t>(v.pos);
    s.topStamp[v.pos] = gen;
    s.topCode[v.pos] = v.code << 8 | static_cast<unsigned>(v.depth);
    const int child = s.son[v.pos];
    if (child >= T) {
      fill(v.code, v.depth);
    } else if (v.depth == kTopBits - 1) {
      for (int b = 0; b < 2; ++b) {
        down[0] = static_cast<std::uint16_t>(child + b);
        fill(v.code << 1 | static_cast<unsigned>(b), kTopBits);
        Unstamp(child + b);
      }
    } else {
      stack[top++] = {child + 1, v.depth + 1, v.code << 1 | 1};
      stack[top++] = {child, v.depth + 1, v.code << 1};
    }
  }
}

// Positions from x down that a swap moved below the top levels lose their
// stamps (they were stamped where they stood before).
void TLZH::Unstamp(int x) {
  State& s = *FState;
  int stack[4 * kTopBits];
  int top = 0;
  stack[top++] = x;
  while (top > 0) {
    const int p = stack[--top];
    if (s.topStamp[p] != s.topGen) continue;
    s.topStamp[p] = 0;
    const int child = s.son[p];
    if (child < T) {
      stack[top++] = child;
      stack[top++] = child + 1;
    }
  }
}

// After a swap of c and l of which one at least stood in the top levels
// and had a subtree: the table and stamps below both made good.
void TLZH::RetopSwap(int c, int l) {
  State& s = *FState;
  for (const int x : {c, l}) {
    if (s.topStamp[x] == s.topGen) {
      const std::uint32_t at = s.topCode[x];
      const int depth = static_cast<int>(at & 0xFF);
      const unsigned code = at >> 8;
      // Any prefix below x walks the positions from the root to x.
      std::uint16_t down[kTopWalk];
      std::memcpy(down, s.topWalk[code << (kTopBits - depth)], sizeof down);
      WalkTop(x, depth, code, down);
    } else if (const int child = s.son[x]; child < T) {
      Unstamp(child);
      Unstamp(child + 1);
    }
  }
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
    // After the last node of a frequency up to f; those below jj are sorted.
    const int k = static_cast<int>(std::upper_bound(s.freq, s.freq + jj, f) - s.freq);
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
  ++s.topGen;
  if (s.coding) {
    s.code[R] = 0;
    CodeBelow(R);
  }
}

// The swap that keeps the sibling order when c has overtaken the nodes after
// it: with the last node l of a lower frequency. Returns l.
inline int TLZH::Promote(int c, unsigned k) {
  State& s = *FState;
  std::uint16_t* const freq = s.freq;
  std::int16_t* const son = s.son;
  std::int16_t* const prnt = s.prnt;
  const int l = c + 1 + CountBelow(freq + c + 2, k);
  // Sons move: the decoder's top levels change below either position that
  // is among them, unless both are leaves (its table holds positions, and
  // their sons are read as it is used); the encoder's codes change below
  // both. Both are made good after the swap.
  const bool retop = !s.coding && s.topBuilt == s.topGen &&
                     ((s.topStamp[c] == s.topGen) | (s.topStamp[l] == s.topGen)) &&
                     ((son[c] < T) | (son[l] < T));
  freq[c] = freq[l];
  freq[l] = static_cast<std::uint16_t>(k);
  // A leaf's son is at least T: its "brother" entry is its own again.
  const int i = son[c];
  prnt[i] = static_cast<std::int16_t>(l);
  prnt[i + (i < T)] = static_cast<std::int16_t>(l);
  const int j = son[l];
  son[l] = static_cast<std::int16_t>(i);
  prnt[j] = static_cast<std::int16_t>(c);
  prnt[j + (j < T)] = static_cast<std::int16_t>(c);
  son[c] = static_cast<std::int16_t>(j);
  if (retop) RetopSwap(c, l);
  // Leaves have no codes below them: most swaps of unlike data are two.
  if (s.coding) {
    if (j < T) CodeBelow(static_cast<std::size_t>(c));
    if (i < T) CodeBelow(static_cast<std::size_t>(l));
  }
  return l;
}

// `path` holds the symbol's leaf, and after it each node up to the root and
// then kAboveRoot, as the coding step just walked them: until the first swap
// the walk up needs no parent links.
inline void TLZH::update(int symbol, const std::uint16_t* path) {
  std::uint16_t* const freq = FState->freq;
  if (freq[R] == MAX_FREQ) {
    UpdateRebuilt(symbol);
    return;
  }
  std::size_t c;
  unsigned k;
  // Usually nothing to swap, and the branch lets the walk run ahead.
  for (const std::uint16_t* walked = path;; ++walked) {
    c = *walked;
    k = ++freq[c];
    if (k > freq[c + 1]) break;
  }
  if (c == kAboveRoot)
    freq[c] = 0;
  else
    UpdateSwapped(c, k);
}

// The rest of an update once c has overtaken the nodes after it, and one
// after a rebuild: out of line, so that the common case of an update stays
// small enough to sit in the decoding loop.
void TLZH::UpdateSwapped(std::size_t c, unsigned k) {
  UpdateFrom(static_cast<std::uint16_t>(FState->prnt[Promote(static_cast<int>(c), k)]));
}

void TLZH::UpdateRebuilt(int symbol) {
  reconst();
  UpdateFrom(static_cast<std::uint16_t>(FState->prnt[symbol + T]));
}

// The walk of an update by the parent links, from node c up.
inline void TLZH::UpdateFrom(std::size_t c) {
  State& s = *FState;
  std::uint16_t* const freq = s.freq;
  // Node numbers are never negative: unsigned, they index without widening.
  const auto* const prnt = reinterpret_cast<const std::uint16_t*>(s.prnt);
  for (;; c = prnt[c]) {
    const unsigned k = ++freq[c];
    if (k > freq[c + 1]) {
      if (c == kAboveRoot) {
        freq[c] = 0;
        return;
      }
      c = static_cast<std::size_t>(Promote(static_cast<int>(c), k));
    }
  }
}

void TLZH::EncodeChar(unsigned c) {
  State& s = *FState;
  const auto leaf = static_cast<std::uint16_t>(s.prnt[c + T]);
  const std::uint32_t code = s.code[leaf];
  PutBits(static_cast<int>(code & 0xFF), code >> 8);
  if (s.freq[R] == MAX_FREQ) {
    reconst();
    UpdateFrom(static_cast<std::uint16_t>(s.prnt[c + T]));
  } else {
    UpdateFrom(leaf);
  }
}

void TLZH::EncodePosition(unsigned c) {
  const unsigned i = c >> 6;
  const int l = kPos.p_len[i];
  PutBits(l + 6, (static_cast<std::uint32_t>(kPos.p_code[i]) >> (8 - l)) << 6 | (c & 0x3F));
}

// Inline in the unpack loop, so that the bit buffer stays in registers.
inline int TLZH::DecodeChar(BitInput& in) {
  State& s = *FState;
  if (s.topBuilt != s.topGen) BuildTop();
  // Node numbers are never negative: unsigned, they index without widening.
  const auto* const son = reinterpret_cast<const std::uint16_t*>(s.son);
  // Enough for the longest code (21 bits).
  if (in.len < 32) FillBits(in);
  std::uint64_t bits = in.buf;
  // The top levels at once, then a bit a step. The nodes walked go down
  // from the top of the path (kAboveRoot, R, ...), so that the leaf ends
  // first.
  std::uint16_t* const top = s.path + std::size(s.path) - kTopWalk;
  const unsigned prefix = static_cast<unsigned>(bits >> (64 - kTopBits));
  std::memcpy(top, s.topWalk[prefix], sizeof s.topWalk[prefix]);
  const int used = s.topUsed[prefix];
  std::uint16_t* path = top + kTopBits - used;
  bits <<= used;
  // The walk goes on from the table's last position, read from the table:
  // a load from the copy just stored would wait for it.
  std::size_t c = son[s.topWalk[prefix][kTopBits - used]];
  while (c < T) {
    const std::size_t node = c + (bits >> 63);
    *--path = static_cast<std::uint16_t>(node);
    c = son[node];
    bits <<= 1;
  }
  in.buf = bits;
  in.len -= static_cast<int>(top + kTopBits - path);
  const int symbol = static_cast<int>(c) - T;
  update(symbol, path);
  return symbol;
}

inline int TLZH::DecodePosition(BitInput& in) {
  if (in.len < 14) FillBits(in);
  // The upper 6 bits' code is a prefix of the next byte; the lower 6 bits follow it.
  const unsigned b = static_cast<unsigned>(in.buf >> 56);
  const int l = kPos.d_len[b];
  const auto low = static_cast<unsigned>(in.buf >> (64 - l - 6)) & 0x3F;
  in.buf <<= l + 6;
  in.len -= l + 6;
  return static_cast<int>(kPos.d_code[b] << 6 | low);
}

// ---- Search trees ----

void TLZH::InitTree() {
  State& s = *FState;
  for (int i = N + 1; i <= N + 256; ++i) s.sons[2 * i + 1] = NIL;
  for (int i = 0; i < N; ++i) s.dad[i] = NIL;
}

namespace {

#if defined(__SSE2__)
// A bit for each of the 16 bytes from a and b, set where they are equal.
inline std::uint32_t EqualMask16(const std::uint8_t* a, const std::uint8_t* b) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
}
#endif

// First index in 1..F-1 where the strings at a and b differ, F when none.
// Reads up to 64 bytes from each; the ring's slack makes that safe.
inline int FirstDifference(const std::uint8_t* a, const std::uint8_t* b) {
#if defined(__SSE2__)
  const auto equalMask = [&](int at) { return EqualMask16(a + at, b + at); };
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

// Whether the F bytes at a and b are the same. Reads 64 bytes from each.
inline bool SameString(const std::uint8_t* a, const std::uint8_t* b) {
#if defined(__SSE2__)
  const auto equalMask = [&](int at) { return EqualMask16(a + at, b + at); };
  const std::uint64_t equal = equalMask(0) | (static_cast<std::uint64_t>(equalMask(16)) << 16) |
                              (static_cast<std::uint64_t>(equalMask(32)) << 32) |
                              (static_cast<std::uint64_t>(equalMask(48)) << 48);
  return (~equal & ((std::uint64_t{1} << F) - 1)) == 0;
#else
  return std::memcmp(a, b, F) == 0;
#endif
}

}  // namespace

// Only the insertion just before a string is coded needs the longest match:
// the others only keep the tree.
template <bool kMatch, bool kRepeat>
void TLZH::InsertNode(int r) {
  State& s = *FState;
  const std::uint8_t* const text = s.text;
  const std::uint8_t* const key = text + r;
  auto* const sons = s.sons;
  std::uint16_t* const dad = s.dad;
  sons[2 * r] = sons[2 * r + 1] = NIL;
  // The best match as one number, length above nearness (4096 less the
  // distance back): a longer match, or as long and nearer, is larger. It
  // starts above every match of THRESHOLD bytes or fewer.
  constexpr unsigned kNone = THRESHOLD << 12 | (N - 1);
  unsigned best = kNone;
  const auto consider = [&](unsigned i, std::size_t q) {
    // Most strings of unlike data differ within THRESHOLD bytes: skipped.
    if (i <= THRESHOLD) return;
    const unsigned score = i << 12 | (N - ((static_cast<unsigned>(r) - q) & (N - 1)));
    best = score > best ? score : best;
  };
  const auto finish = [&] {
    if constexpr (kMatch) {
      s.match_length = static_cast<std::int16_t>(best == kNone ? 0 : best >> 12);
      if (best != kNone) s.match_position = static_cast<std::int16_t>((N - 1) - (best & (N - 1)));
    }
  };
  // Bytes 1 to 8 as one big-endian number: comparing two of them compares
  // the strings there.
  const std::uint64_t head = LoadBigEndian64(key + 1);
  // r as the child in `slot` of `parent`: the walk's end.
  const auto attach = [&](std::uint16_t* slot, std::size_t parent) {
    *slot = static_cast<std::uint16_t>(r);
    dad[r] = static_cast<std::uint16_t>(parent);
    finish();
  };
  // Differing within 8 bytes: never a full match. The low bit keeps the
  // count defined without changing it.
  const auto considerHead = [&](std::uint64_t other, std::size_t q) {
    if constexpr (kMatch) consider(1 + std::countl_zero((head ^ other) | 1) / 8, q);
  };
  // Node numbers are never negative: unsigned, they index without widening.
  std::size_t p = N + 1 + key[0];
  if constexpr (!kRepeat) {
    // The walk loads both children of the node being compared (their
    // strings and their own children) before the comparison picks one: the
    // next level's loads then wait only for the pair, not for the comparison. The
    // choice is arithmetic, so that an unforeseeable direction costs no
    // mispredicted branch. A missing child (NIL) loads harmless padding.
    std::size_t q = sons[2 * p + 1];
    if (q == NIL) {
      attach(sons + 2 * p + 1, p);
      return;
    }
    const auto pairOf = [&](std::size_t n) {
      std::uint32_t pair;
      std::memcpy(&pair, sons + 2 * n, sizeof pair);
      return pair;
    };
    std::uint32_t pair = pairOf(q);
    std::uint64_t other = LoadBigEndian64(text + q + 1);
    for (;;) {
      p = q;
      const std::size_t left = pair & 0xFFFF;
      const std::size_t rightChild = pair >> 16;
      const std::uint32_t pairLeft = pairOf(left);
      const std::uint32_t pairRight = pairOf(rightChild);
      const std::uint64_t otherLeft = LoadBigEndian64(text + left + 1);
      const std::uint64_t otherRight = LoadBigEndian64(text + rightChild + 1);
      std::size_t right;
      if (head != other) {
        considerHead(other, p);
        // Right unless the new string is smaller.
        right = head > other;
      } else {
        const int i = FirstDifference(key, text + p);
        consider(static_cast<unsigned>(i), p);
        if (i >= F) break;
        right = key[i] >= text[p + i];
      }
      const std::size_t mask = 0 - right;
      q = left ^ ((left ^ rightChild) & mask);
      if (q == NIL) {
        attach(sons + 2 * p + right, p);
        return;
      }
      pair = pairLeft ^ ((pairLeft ^ pairRight) & static_cast<std::uint32_t>(mask));
      other = otherLeft ^ ((otherLeft ^ otherRight) & mask);
    }
  } else {
    // Inside a long repeat the walk follows the one made for the first
    // copy: a branch on the direction is guessed right, and the next load
    // need not wait for the compare.
    std::uint16_t* const lsonU = sons;
    std::uint16_t* const rsonU = sons + 1;
    std::uint16_t* child = rsonU + 2 * p;
    for (;;) {
      const std::size_t q = *child;
      if (q == NIL) {
        attach(child, p);
        return;
      }
      p = q;
      const std::uint64_t other = LoadBigEndian64(text + q + 1);
      if (head != other) {
        considerHead(other, q);
        child = (head > other ? rsonU : lsonU) + 2 * q;
        continue;
      }
      const int i = FirstDifference(key, text + p);
      consider(static_cast<unsigned>(i), q);
      if (i >= F) break;
      child = (key[i] >= text[p + i] ? rsonU : lsonU) + 2 * q;
    }
  }
  finish();
  ReplaceNode(p, r);
}

// A full-length match: r takes p's place and p leaves the tree.
void TLZH::ReplaceNode(std::size_t p, int r) {
  State& s = *FState;
  auto* const sons = s.sons;
  std::uint16_t* const dad = s.dad;
  const std::size_t up = dad[p];
  dad[r] = static_cast<std::uint16_t>(up);
  sons[2 * r] = sons[2 * p];
  sons[2 * r + 1] = sons[2 * p + 1];
  dad[sons[2 * p]] = static_cast<std::uint16_t>(r);
  dad[sons[2 * p + 1]] = static_cast<std::uint16_t>(r);
  sons[2 * up + (sons[2 * up + 1] == p)] = static_cast<std::uint16_t>(r);
  dad[p] = NIL;
  s.replaced = p;
}

// The string at r into its tree; `coded` when its match is coded next,
// `repeat` while it lies inside a long match.
void TLZH::InsertString(int r, bool coded, bool repeat, int distance) {
  State& s = *FState;
  // In repeated data the string at r is often the whole F bytes of one in
  // the tree: of the one after the node the last string replaced, or of
  // the one the current match copies. The keys of a tree are distinct (an
  // equal string replaces the one it meets), so the walk would end at that
  // node and r would take its place, and its match is the longest there
  // is: all of it without a walk.
  const auto take = [&](std::size_t m) {
    if (s.dad[m] == NIL || !SameString(s.text + r, s.text + m)) return false;
    ReplaceNode(m, r);
    if (coded) {
      s.match_length = F;
      s.match_position =
          static_cast<std::int16_t>(((static_cast<std::size_t>(r) - m) & (N - 1)) - 1);
    }
    return true;
  };
  if (s.replaced != NIL && take((s.replaced + 1) & (N - 1))) return;
  if (repeat && take(static_cast<std::size_t>((r - distance) & (N - 1)))) return;
  s.replaced = NIL;
  if (coded)
    repeat ? InsertNode<true, true>(r) : InsertNode<true, false>(r);
  else
    repeat ? InsertNode<false, true>(r) : InsertNode<false, false>(r);
}

void TLZH::DeleteNode(int p) {
  State& s = *FState;
  auto* const sons = s.sons;
  std::uint16_t* const dad = s.dad;
  if (dad[p] == NIL) return;
  std::size_t q;
  if (sons[2 * p + 1] == NIL) {
    q = sons[2 * p];
  } else if (sons[2 * p] == NIL) {
    q = sons[2 * p + 1];
  } else {
    q = sons[2 * p];
    if (sons[2 * q + 1] != NIL) {
      do q = sons[2 * q + 1];
      while (sons[2 * q + 1] != NIL);
      sons[2 * dad[q] + 1] = sons[2 * q];
      dad[sons[2 * q]] = dad[q];
      sons[2 * q] = sons[2 * p];
      dad[sons[2 * p]] = static_cast<std::uint16_t>(q);
    }
    sons[2 * q + 1] = sons[2 * p + 1];
    dad[sons[2 * p + 1]] = static_cast<std::uint16_t>(q);
  }
  const std::size_t up = dad[p];
  dad[q] = static_cast<std::uint16_t>(up);
  sons[2 * up + (sons[2 * up + 1] == p)] = static_cast<std::uint16_t>(q);
  dad[p] = NIL;
}

// ---- Pack and unpack ----

void TLZH::LZHPack(std::uint32_t& bytesPacked, const TReadProc& read, const TWriteProc& write) {
  InitLZH();
  FRead = &read;
  FWrite = &write;
  try {
    State& s = *FState;
    s.textsize = 0;
    s.coding = true;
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
      for (int i = 1; i <= F; ++i) InsertNode<false, false>(r - i);
      InsertNode<true, false>(r);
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
        const bool repeat = last >= kLongMatch;
        const int distance = s.match_position + 1;
        int i = 0;
        for (int c; i < last && (c = ReadByte()) >= 0; ++i) {
          DeleteNode(sp);
          s.text[sp] = static_cast<std::uint8_t>(c);
          if (sp < F - 1) s.text[sp + N] = static_cast<std::uint8_t>(c);
          sp = (sp + 1) & (N - 1);
          r = (r + 1) & (N - 1);
          InsertString(r, i + 1 == last, repeat, distance);
        }
        s.textsize += static_cast<std::uint32_t>(i);
        for (; i < last; ++i) {
          DeleteNode(sp);
          sp = (sp + 1) & (N - 1);
          r = (r + 1) & (N - 1);
          if (--len == 0) break;
          InsertString(r, i + 1 == last, repeat, distance);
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
    // The history as the ring holds it before the first byte, oldest first:
    // the 60 bytes at and after position 4036 (never written), then the
    // 4036 spaces.
    std::uint8_t* const window = s.outbuf;
    std::memset(window + F, ' ', N - F);
    std::uint8_t* out = window + kHistory;
    std::uint8_t* const end = out + kSpan;
    BitInput in;
    std::uint32_t left = length;
    while (left > 0) {
      if (out >= end) FlushWindow(out);
      const int c = DecodeChar(in);
      if (c < 256) {
        *out++ = static_cast<std::uint8_t>(c);
        --left;
        continue;
      }
      const int distance = DecodePosition(in) + 1;
      // Damaged code may name a match running past the length: stop there.
      const int j =
          static_cast<int>(std::min<std::uint32_t>(static_cast<std::uint32_t>(c - 253), left));
      const std::uint8_t* from = out - distance;
      if (distance >= 16) {
        // Each 16-byte piece reads only bytes written before it; the last
        // may store past the match into the slack, which later output
        // overwrites.
        for (int k = 0; k < j; k += 16) std::memcpy(out + k, from + k, 16);
      } else if (distance >= 8) {
        // A short repeat: 16 bytes of the pattern, stored a period apart
        // (reading back fresh output would stall). The second copy of the
        // period's first bytes completes the first 16.
        std::uint8_t pattern[32];
        std::memcpy(pattern, from, 16);
        std::memcpy(pattern + distance, from, 16);
        for (int k = 0; k < j; k += distance) std::memcpy(out + k, pattern, 16);
      } else if constexpr (std::endian::native == std::endian::little) {
        // A repeat of fewer than 8 bytes: 8 bytes of the pattern at once,
        // stored a whole number of periods apart.
        std::uint64_t bytes;
        std::memcpy(&bytes, from, 8);
        const ShortRepeat& rep = kShortRepeat[distance];
        const std::uint64_t pattern = (bytes & rep.mask) * rep.spread;
        for (int k = 0; k < j; k += rep.step) std::memcpy(out + k, &pattern, 8);
      } else {
        for (int k = 0; k < j; ++k) out[k] = from[k];
      }
      out += j;
      left -= static_cast<std::uint32_t>(j);
    }
    FlushWindow(out);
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
