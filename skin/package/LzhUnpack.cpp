// Unpacking: bit input, the decoder's table of the code tree's top levels,
// and the update after each symbol. Decoding and the update sit in the
// unpacking loop, so they stay in this file with it.
#include <algorithm>
#include <cstring>

#include "LzhState.h"

using namespace lzh_detail;

namespace {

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

}  // namespace

// ---- Output ----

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

// ---- Bit input ----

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

// ---- Top levels of the code tree ----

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

// ---- Decoding ----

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

// ---- Unpacking ----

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
