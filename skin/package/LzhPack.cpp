// Packing: the search trees of the ring's strings, the encoder's codes and
// its bit output. The tree walk and the coding step sit in the packing loop,
// so they stay in this file with it.
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "LzhState.h"

using namespace lzh_detail;

namespace {

constexpr int F = TLZH::F;

// Strings inside a match at least this long are inserted with a walk that
// branches on each direction (see InsertNode).
constexpr int kLongMatch = 20;

inline void StoreBigEndian32(std::uint8_t* p, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}

}  // namespace

// ---- Block output ----

void TLZH::FlushOutput() {
  State& s = *FState;
  if (s.outlen == 0) return;
  std::uint16_t done = 0;
  (*FWrite)(s.outbuf, static_cast<std::uint16_t>(s.outlen), done);
  if (done != s.outlen) throw ElzhException("LZH : Cannot write output");
  s.outlen = 0;
}

// ---- Bit output ----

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

// ---- Codes ----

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

// ---- Packing ----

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
