/*
 * Compresses bytes with LZ77 over a 4096-byte ring buffer and codes the output symbols with an
 * adaptive Huffman tree, and Unpack reverses this. Pack finds the longest earlier match for each
 * position using binary search trees of buffer positions, one tree per first byte. It then sends
 * either a literal or a length symbol, followed by a position code. Encoder and decoder call
 * update after every symbol in the same order, so their trees stay identical. Bits leave through a
 * 16-bit put buffer and arrive through a 16-bit get buffer; each Coder serves a single call.
 */
#include "LzhBaseline.h"

#include <memory>

namespace lzh_baseline {
namespace {

constexpr int N = 4096;
constexpr int F = 60;
constexpr int THRESHOLD = 2;
constexpr int NIL = N;
// Symbols are 256 literals plus match lengths THRESHOLD+1..F: 256-2+60 = 314, where symbol 256
// means length 3 and symbol 313 means length 60.
constexpr int N_CHAR = 256 - THRESHOLD + F;
constexpr int T = N_CHAR * 2 - 1;
constexpr int R = T - 1;
// When the root count reaches this, update first calls reconst to halve all counts.
constexpr unsigned MAX_FREQ = 0x8000;

struct PositionTables {
  std::uint8_t p_len[64];
  std::uint8_t p_code[64];
  std::uint8_t d_code[256];
  std::uint8_t d_len[256];

  // Builds a prefix code for the upper 6 bits of a match distance. p_code holds each code
  // left-aligned in 8 bits, and d_code/d_len decode any 8 peeked bits. Entry 0 has 3 bits, so it
  // fills d_code[0..31]; entry 1 starts at p_code 32. The slots sum to 32+48+64+48+48+16 = 256,
  // exactly filling the table.
  PositionTables() {
    // 1 entry of 3 bits, 3 of 4, 8 of 5, 12 of 6, 24 of 7, 16 of 8.
    const int counts[6] = {1, 3, 8, 12, 24, 16};
    int i = 0;
    for (int k = 0; k < 6; k++)
      for (int n = 0; n < counts[k]; n++) p_len[i++] = static_cast<std::uint8_t>(3 + k);
    int code = 0;
    for (i = 0; i < 64; i++) {
      p_code[i] = static_cast<std::uint8_t>(code);
      for (int b = 0; b < (1 << (8 - p_len[i])); b++) {
        d_code[code + b] = static_cast<std::uint8_t>(i);
        d_len[code + b] = p_len[i];
      }
      code += 1 << (8 - p_len[i]);
    }
  }
};

const PositionTables& Tables() {
  // A function-local static, built once on first use and shared by every Coder.
  static const PositionTables tables;
  return tables;
}

class Coder {
 public:
  Coder(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) : in_(in), out_(out) {}

  void Pack();
  void Unpack(std::uint32_t length);

 private:
  // The block procedures, one byte a call.
  int ReadByte() { return at_ < in_.size() ? in_[at_++] : -1; }
  void WriteByte(std::uint8_t b) { out_.push_back(b); }

  void InitTree();
  void InsertNode(int r);
  void DeleteNode(int p);
  void StartHuff();
  void reconst();
  void update(int c);
  void EncodeChar(unsigned c);
  void EncodePosition(unsigned c);
  void EncodeEnd();
  int DecodeChar();
  int DecodePosition();
  void Putcode(int l, std::uint16_t c);
  void FillGetbuf();
  int GetBit();
  int GetByte();

  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
  std::vector<std::uint8_t>& out_;

  // The F-1 extra bytes mirror the buffer's start (written in Pack), so InsertNode can compare F
  // bytes from any position without wrapping.
  std::uint8_t text_buf[N + F - 1] = {};
  // Index N is NIL. rson[N+1..N+256] are the tree roots for each first byte, and dad[p]==NIL means
  // p is in no tree.
  std::int16_t lson[N + 1] = {};
  std::int16_t dad[N + 1] = {};
  std::int16_t rson[N + 257] = {};
  // freq stays ascending by index. freq[T] is a sentinel that stops update's scan, prnt[T+s] is
  // the leaf of symbol s, and a leaf's son holds s+T.
  std::uint16_t freq[T + 1] = {};
  std::int16_t prnt[T + N_CHAR] = {};
  std::int16_t son[T] = {};
  std::uint16_t getbuf = 0;
  std::uint8_t getlen = 0;
  std::uint16_t putbuf = 0;
  std::uint8_t putlen = 0;
  std::uint32_t textsize = 0;
  std::uint32_t codesize = 0;
  // Distance minus one, counted back from the current position.
  std::int16_t match_position = 0;
  std::int16_t match_length = 0;
};

void Coder::InitTree() {
  for (int i = N + 1; i <= N + 256; i++) rson[i] = NIL;
  for (int i = 0; i < N; i++) dad[i] = NIL;
}

// Walks r's tree, comparing up to F bytes, and keeps the longest match; on equal length the nearer
// position wins. A full F-byte match makes r take over the old node's place, because the old
// position can never give a longer match.
void Coder::InsertNode(int r) {
  int cmp = 1;
  const std::uint8_t* key = &text_buf[r];
  int p = N + 1 + key[0];
  rson[r] = lson[r] = NIL;
  match_length = 0;
  for (;;) {
    if (cmp >= 0) {
      if (rson[p] != NIL) {
        p = rson[p];
      } else {
        rson[p] = static_cast<std::int16_t>(r);
        dad[r] = static_cast<std::int16_t>(p);
        return;
      }
    } else {
      if (lson[p] != NIL) {
        p = lson[p];
      } else {
        lson[p] = static_cast<std::int16_t>(r);
        dad[r] = static_cast<std::int16_t>(p);
        return;
      }
    }
    int i;
    for (i = 1; i < F; i++)
      if ((cmp = key[i] - text_buf[p + i]) != 0) break;
    if (i > THRESHOLD) {
      // Example: r=100, p=90 gives c=9.
      const int c = ((r - p) & (N - 1)) - 1;
      if (i > match_length) {
        match_position = static_cast<std::int16_t>(c);
        if ((match_length = static_cast<std::int16_t>(i)) >= F) break;
      } else if (i == match_length) {
        if (c < match_position) match_position = static_cast<std::int16_t>(c);
      }
    }
  }
  dad[r] = dad[p];
  lson[r] = lson[p];
  rson[r] = rson[p];
  dad[lson[p]] = static_cast<std::int16_t>(r);
  dad[rson[p]] = static_cast<std::int16_t>(r);
  if (rson[dad[p]] == p)
    rson[dad[p]] = static_cast<std::int16_t>(r);
  else
    lson[dad[p]] = static_cast<std::int16_t>(r);
  dad[p] = NIL;
}

// Standard delete. A node with two children is replaced by its in-order predecessor, the rightmost
// node of its left subtree.
void Coder::DeleteNode(int p) {
  int q;
  if (dad[p] == NIL) return;
  if (rson[p] == NIL) {
    q = lson[p];
  } else if (lson[p] == NIL) {
    q = rson[p];
  } else {
    q = lson[p];
    if (rson[q] != NIL) {
      do {
        q = rson[q];
      } while (rson[q] != NIL);
      // Unhooks the predecessor before it moves into p's place.
      rson[dad[q]] = lson[q];
      dad[lson[q]] = dad[q];
      lson[q] = lson[p];
      dad[lson[p]] = static_cast<std::int16_t>(q);
    }
    rson[q] = rson[p];
    dad[rson[p]] = static_cast<std::int16_t>(q);
  }
  dad[q] = dad[p];
  if (rson[dad[p]] == p)
    rson[dad[p]] = static_cast<std::int16_t>(q);
  else
    lson[dad[p]] = static_cast<std::int16_t>(q);
  dad[p] = NIL;
}

void Coder::FillGetbuf() {
  // Keeps at least 9 bits ready; past the end it feeds zero bits, so short code still decodes.
  while (getlen <= 8) {
    int i = ReadByte();
    if (i < 0) i = 0;
    // Puts the byte directly below the bits already held; with getlen=3 the byte shifts left by 5.
    getbuf = static_cast<std::uint16_t>(getbuf | (i << (8 - getlen)));
    getlen = static_cast<std::uint8_t>(getlen + 8);
  }
}

int Coder::GetBit() {
  FillGetbuf();
  const int i = getbuf;
  getbuf = static_cast<std::uint16_t>(getbuf << 1);
  getlen--;
  return (i & 0x8000) ? 1 : 0;
}

int Coder::GetByte() {
  FillGetbuf();
  const int i = getbuf;
  getbuf = static_cast<std::uint16_t>(getbuf << 8);
  getlen = static_cast<std::uint8_t>(getlen - 8);
  return i >> 8;
}

// c holds l bits left-aligned, with l at most 16, and they are appended after putlen bits.
// Example: putlen=10, l=14 writes two bytes, leaving putlen 8 and putbuf = c<<6 with c's last 8
// bits.
void Coder::Putcode(int l, std::uint16_t c) {
  putbuf = static_cast<std::uint16_t>(putbuf | (c >> putlen));
  putlen = static_cast<std::uint8_t>(putlen + l);
  if (putlen >= 8) {
    WriteByte(static_cast<std::uint8_t>(putbuf >> 8));
    putlen = static_cast<std::uint8_t>(putlen - 8);
    if (putlen >= 8) {
      WriteByte(static_cast<std::uint8_t>(putbuf));
      codesize += 2;
      putlen = static_cast<std::uint8_t>(putlen - 8);
      putbuf = static_cast<std::uint16_t>(c << (l - putlen));
    } else {
      putbuf = static_cast<std::uint16_t>(putbuf << 8);
      codesize++;
    }
  }
}

// Every leaf starts at count 1. Internal node j takes adjacent nodes son[j] and son[j]+1 as
// children, so counts stay sorted.
void Coder::StartHuff() {
  int i, j;
  for (i = 0; i < N_CHAR; i++) {
    freq[i] = 1;
    son[i] = static_cast<std::int16_t>(i + T);
    prnt[i + T] = static_cast<std::int16_t>(i);
  }
  i = 0;
  j = N_CHAR;
  while (j <= R) {
    freq[j] = static_cast<std::uint16_t>(freq[i] + freq[i + 1]);
    son[j] = static_cast<std::int16_t>(i);
    prnt[i] = prnt[i + 1] = static_cast<std::int16_t>(j);
    i += 2;
    j++;
  }
  freq[T] = 0xFFFF;
  // The root's parent is 0, which ends update's climb.
  prnt[R] = 0;
}

// Halves the leaf counts, rounding up, and rebuilds the internal nodes by insertion into the
// sorted order. It then recomputes every prnt from son.
void Coder::reconst() {
  int i, j, k;
  unsigned f;
  j = 0;
  for (i = 0; i < T; i++) {
    if (son[i] >= T) {
      freq[j] = static_cast<std::uint16_t>((freq[i] + 1) / 2);
      son[j] = son[i];
      j++;
    }
  }
  for (i = 0, j = N_CHAR; j < T; i += 2, j++) {
    k = i + 1;
    f = freq[j] = static_cast<std::uint16_t>(freq[i] + freq[k]);
    for (k = j - 1; f < freq[k]; k--) {
    }
    k++;
    for (int m = j; m > k; m--) {
      freq[m] = freq[m - 1];
      son[m] = son[m - 1];
    }
    freq[k] = static_cast<std::uint16_t>(f);
    son[k] = static_cast<std::int16_t>(i);
  }
  for (i = 0; i < T; i++) {
    if ((k = son[i]) >= T) {
      prnt[k] = static_cast<std::int16_t>(i);
    } else {
      prnt[k] = prnt[k + 1] = static_cast<std::int16_t>(i);
    }
  }
}

void Coder::update(int c) {
  int i, j, l;
  unsigned k;
  if (freq[R] == MAX_FREQ) reconst();
  c = prnt[c + T];
  do {
    k = ++freq[c];
    // A node whose count now exceeds its right neighbour's swaps with the last node of the lower
    // count, keeping counts sorted; both subtrees' parent links are rewired.
    if (k > freq[l = c + 1]) {
      while (k > freq[++l]) {
      }
      l--;
      freq[c] = freq[l];
      freq[l] = static_cast<std::uint16_t>(k);

      i = son[c];
      prnt[i] = static_cast<std::int16_t>(l);
      if (i < T) prnt[i + 1] = static_cast<std::int16_t>(l);

      j = son[l];
      son[l] = static_cast<std::int16_t>(i);

      prnt[j] = static_cast<std::int16_t>(c);
      if (j < T) prnt[j + 1] = static_cast<std::int16_t>(c);
      son[c] = static_cast<std::int16_t>(j);

      c = l;
    }
  } while ((c = prnt[c]) != 0);
}

void Coder::EncodeChar(unsigned c) {
  // Collected in 32 bits and sent in two pieces when longer than 16: a
  // deep tree must not lose the bits nearest the root.
  std::uint32_t code = 0;
  int len = 0;
  int k = prnt[c + T];
  // The low bit of each node index is the branch taken, matching DecodeChar, which adds the bit to
  // son[c]. Shifting right puts the root's bit highest.
  do {
    code >>= 1;
    if (k & 1) code += 0x80000000u;
    len++;
  } while ((k = prnt[k]) != R);
  if (len > 16) {
    Putcode(16, static_cast<std::uint16_t>(code >> 16));
    Putcode(len - 16, static_cast<std::uint16_t>(code));
  } else {
    Putcode(len, static_cast<std::uint16_t>(code >> 16));
  }
  update(static_cast<int>(c));
}

// Sends the upper 6 bits through the table code and the lower 6 raw. Example: c=100 sends 0010
// (entry 1), then 36 in 6 bits.
void Coder::EncodePosition(unsigned c) {
  const unsigned i = c >> 6;
  Putcode(Tables().p_len[i], static_cast<std::uint16_t>(Tables().p_code[i] << 8));
  Putcode(6, static_cast<std::uint16_t>((c & 0x3f) << 10));
}

void Coder::EncodeEnd() {
  // Putcode leaves fewer than 8 bits pending, so one byte flushes them.
  if (putlen) {
    WriteByte(static_cast<std::uint8_t>(putbuf >> 8));
    codesize++;
  }
}

int Coder::DecodeChar() {
  unsigned c = static_cast<unsigned>(son[R]);
  // Descends from the root one bit at a time until an index of T or more names a leaf.
  while (c < T) {
    c += static_cast<unsigned>(GetBit());
    c = static_cast<unsigned>(son[c]);
  }
  c -= T;
  update(static_cast<int>(c));
  return static_cast<int>(c);
}

int Coder::DecodePosition() {
  unsigned i = static_cast<unsigned>(GetByte());
  const unsigned c = static_cast<unsigned>(Tables().d_code[i]) << 6;
  int j = Tables().d_len[i];
  // The 8 peeked bits hold the prefix and some low bits, and d_len-2 more bits complete 6 low
  // bits. A 3-bit prefix reads 1 more bit: 9 = 3+6.
  j -= 2;
  while (j--) i = (i << 1) + static_cast<unsigned>(GetBit());
  return static_cast<int>(c | (i & 0x3f));
}

void Coder::Pack() {
  int i, c, len, r, s, last_match_length;
  textsize = 0;
  StartHuff();
  InitTree();
  s = 0;
  // The window before r holds spaces, as in Unpack, so early matches against them decode the same.
  r = N - F;
  for (i = s; i < r; i++) text_buf[i] = ' ';
  for (len = 0; len < F && (c = ReadByte()) >= 0; len++)
    text_buf[r + len] = static_cast<std::uint8_t>(c);
  textsize = static_cast<std::uint32_t>(len);
  if (len == 0) {
    EncodeEnd();
    return;
  }
  // Inserting the F preceding space positions lets the first bytes match them.
  for (i = 1; i <= F; i++) InsertNode(r - i);
  InsertNode(r);
  do {
    // Near the end, a match may reach past the bytes still held.
    if (match_length > len) match_length = static_cast<std::int16_t>(len);
    if (match_length <= THRESHOLD) {
      match_length = 1;
      EncodeChar(text_buf[r]);
    } else {
      // Example: length 3 sends 255-2+3 = 256.
      EncodeChar(static_cast<unsigned>(255 - THRESHOLD + match_length));
      EncodePosition(static_cast<unsigned>(match_position));
    }
    last_match_length = match_length;
    // Slides the window by the coded length: the oldest position s leaves the tree and each new
    // byte's position enters.
    for (i = 0; i < last_match_length && (c = ReadByte()) >= 0; i++) {
      DeleteNode(s);
      text_buf[s] = static_cast<std::uint8_t>(c);
      if (s < F - 1) text_buf[s + N] = static_cast<std::uint8_t>(c);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      InsertNode(r);
    }
    textsize += static_cast<std::uint32_t>(i);
    // After input ends the window keeps sliding while len shrinks; when len reaches 0 nothing is
    // inserted.
    while (i++ < last_match_length) {
      DeleteNode(s);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      if (--len) InsertNode(r);
    }
  } while (len > 0);
  EncodeEnd();
}

void Coder::Unpack(std::uint32_t length) {
  StartHuff();
  for (int i = 0; i < N - F; i++) text_buf[i] = ' ';
  int r = N - F;
  std::uint32_t count = 0;
  while (count < length) {
    const int c = DecodeChar();
    if (c < 256) {
      WriteByte(static_cast<std::uint8_t>(c));
      text_buf[r++] = static_cast<std::uint8_t>(c);
      r &= (N - 1);
      count++;
    } else {
      // Example: r=100 and decoded 9 give start 90.
      const int i = (r - DecodePosition() - 1) & (N - 1);
      const int j = c - 255 + THRESHOLD;
      // Damaged code may name a match that runs past the length.
      for (int k = 0; k < j && count < length; k++) {
        // Copying byte by byte lets a match overlap the bytes it is writing.
        const std::uint8_t b = text_buf[(i + k) & (N - 1)];
        WriteByte(b);
        text_buf[r++] = b;
        r &= (N - 1);
        count++;
      }
    }
  }
}

}  // namespace

std::vector<std::uint8_t> Pack(std::span<const std::uint8_t> input) {
  std::vector<std::uint8_t> out;
  // The Coder's arrays take tens of kilobytes, so it lives on the heap.
  auto coder = std::make_unique<Coder>(input, out);
  coder->Pack();
  return out;
}

std::vector<std::uint8_t> Unpack(std::span<const std::uint8_t> code, std::uint32_t length) {
  std::vector<std::uint8_t> out;
  auto coder = std::make_unique<Coder>(code, out);
  coder->Unpack(length);
  return out;
}

}  // namespace lzh_baseline
