// The LZH codec's working state and what its packing and unpacking share,
// private to the codec's files: Lzh.cpp (set-up, the tree's rebuild, the
// stream and whole-buffer forms), LzhPack.cpp and LzhUnpack.cpp. The input,
// the tree's start and the update walk are inline here because both loops
// take them in.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Lzh.h"

namespace lzh_detail {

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

}  // namespace lzh_detail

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
  std::uint16_t topWalk[1 << lzh_detail::kTopBits][lzh_detail::kTopWalk];
  std::uint8_t topUsed[1 << lzh_detail::kTopBits];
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

  std::uint8_t inbuf[lzh_detail::kBlock + 8];
  int inpos;
  int inlen;
  bool inEnded;
  std::uint8_t outbuf[lzh_detail::kHistory + lzh_detail::kSpan + lzh_detail::kSlack];
  int outlen;
};

// Code bits not yet used, left-aligned: the next bit is the top bit of buf.
struct TLZH::BitInput {
  std::uint64_t buf = 0;
  int len = 0;
};

// ---- Set-up and block input ----

inline void TLZH::EndLZH() noexcept {
  FState.reset();
  FRead = nullptr;
  FWrite = nullptr;
}

inline int TLZH::ReadByte() {
  State& s = *FState;
  if (s.inpos == s.inlen) {
    if (s.inEnded) return -1;
    std::uint16_t got = 0;
    (*FRead)(s.inbuf, lzh_detail::kBlock, got);
    got = std::min(got, lzh_detail::kBlock);
    s.inpos = 0;
    s.inlen = got;
    if (got == 0) {
      s.inEnded = true;
      return -1;
    }
  }
  return s.inbuf[s.inpos++];
}

// ---- Adaptive Huffman tree ----

inline void TLZH::StartHuff() {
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
  s.freq[lzh_detail::kAboveRoot] = s.freq[lzh_detail::kAboveRoot + 1] = 0;
  s.prnt[R] = lzh_detail::kAboveRoot;
  s.topGen = s.topBuilt + 1;
  if (s.coding) {
    s.code[R] = 0;
    CodeBelow(R);
  }
}

// The codes of the positions below x, from the code of x.
inline void TLZH::CodeBelow(std::size_t x) {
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

// The swap that keeps the sibling order when c has overtaken the nodes after
// it: with the last node l of a lower frequency. Returns l.
inline int TLZH::Promote(int c, unsigned k) {
  State& s = *FState;
  std::uint16_t* const freq = s.freq;
  std::int16_t* const son = s.son;
  std::int16_t* const prnt = s.prnt;
  const int l = c + 1 + lzh_detail::CountBelow(freq + c + 2, k);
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

// The walk of an update by the parent links, from node c up.
inline void TLZH::UpdateFrom(std::size_t c) {
  State& s = *FState;
  std::uint16_t* const freq = s.freq;
  // Node numbers are never negative: unsigned, they index without widening.
  const auto* const prnt = reinterpret_cast<const std::uint16_t*>(s.prnt);
  for (;; c = prnt[c]) {
    const unsigned k = ++freq[c];
    if (k > freq[c + 1]) {
      if (c == lzh_detail::kAboveRoot) {
        freq[c] = 0;
        return;
      }
      c = static_cast<std::size_t>(Promote(static_cast<int>(c), k));
    }
  }
}
