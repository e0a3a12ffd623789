// LZH codec: frozen bit streams, round trips, and damaged or short input.
#include "Lzh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// A fixed seed gives the same bytes on every run, each below alphabet.
Bytes Random(std::size_t n, std::uint32_t seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng() % alphabet);
  return b;
}

// Rows of a 24-bit picture: gradients, a frame and a few dots, the kind of
// data a skin is made of.
Bytes PictureRows(int w, int h) {
  Bytes b;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      // A dot falls where (x*7 + y*3) is a multiple of 41, e.g. x=5, y=2 gives 35+6 = 41.
      const bool dot = (x * 7 + y * 3) % 41 == 0;
      b.push_back(static_cast<std::uint8_t>(edge ? 64 : 200 + y % 30));
      b.push_back(static_cast<std::uint8_t>(edge ? 131 : dot ? 0 : 220 - y));
      b.push_back(static_cast<std::uint8_t>(edge ? 185 : 240));
    }
  return b;
}

// Each byte becomes two upper-case hex digits and a space, e.g. {0xE6, 0x80} gives "E6 80 ", so a
// failed comparison prints the bytes; buf holds three characters and the terminator.
std::string Hex(const Bytes& b) {
  std::string s;
  char buf[4];
  for (auto x : b) {
    std::snprintf(buf, sizeof buf, "%02X ", x);
    s += buf;
  }
  return s;
}

// Procedures that count their calls and move at most `chunk` bytes a call.
struct CountingIo {
  // input is held by reference, so the Bytes given must outlive this object and its procedures.
  CountingIo(const Bytes& in, std::size_t maxChunk) : input(in), chunk(maxChunk) {}

  const Bytes& input;
  std::size_t chunk;
  std::size_t at = 0;
  int reads = 0;
  int readsAfterEnd = 0;
  int writes = 0;
  Bytes output;

  TLZH::TReadProc Reader() {
    // Each read moves the least of count, chunk and what is left, e.g. 100 bytes left, chunk 60,
    // count 4096 gives 60; a call made with nothing left returns 0 and is counted in
    // readsAfterEnd.
    return [this](std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual) {
      ++reads;
      if (at == input.size()) ++readsAfterEnd;
      actual = static_cast<std::uint16_t>(std::min({std::size_t{count}, chunk, input.size() - at}));
      if (actual) std::memcpy(buffer, input.data() + at, actual);
      at += actual;
    };
  }
  // Every byte offered is taken, so the codec never sees a short write here.
  TLZH::TWriteProc Writer() {
    return [this](const std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual) {
      ++writes;
      output.insert(output.end(), buffer, buffer + count);
      actual = count;
    };
  }
};

}  // namespace

// Bit streams worked out by tests/skin_package/lzh_reference.py, a separate
// plain coder. Run100 is one literal and matches of 60 and 39 bytes; Spaces
// starts with a match into the space-filled ring; in NearerMatch "abcZ"
// matches "abcX" and "abcY" equally, and the nearer one is coded.
TEST(LzhGolden, PacksToTheFrozenBits) {
  struct Vector {
    const char* name;
    std::string input;
    Bytes code;
  };
  const Vector vectors[] = {
      {"Empty", "", {}},
      {"OneLetter", "A", {0xE6, 0x80}},
      {"Hello",
       "Hello, world!",
       {0xEA, 0x7C, 0x7F, 0x18, 0x7F, 0xBD, 0xC6, 0xB0, 0x0F, 0x0B, 0xFD, 0x7B, 0xE1, 0xAD}},
      {"Spaces",
       "     leading spaces",
       {0x8E, 0x00, 0x7E, 0x3E, 0x3E, 0xDF, 0x87, 0xD7, 0xF5, 0xF3, 0xD6, 0x7F, 0xFF, 0x98, 0x5E,
        0xFC, 0x3B, 0xC0}},
      {"Run100", std::string(100, 'x'), {0x04, 0x04, 0x00, 0x58, 0x00, 0x00}},
      {"NearerMatch",
       "abcXabcYabcZabc",
       {0xF6, 0xFB, 0xBD, 0xFE, 0x48, 0xC0, 0x1F, 0x97, 0x04, 0x07, 0xE6, 0xBE, 0x0B}},
      {"IniLine",
       "[Buttons]\r\nTopHeight=4\r\nBottomHeight=4\r\n",
       {0xF3, 0xF3, 0x80, 0x40, 0x30, 0xBF, 0x7F, 0xAF, 0xFF, 0xA7, 0x33, 0x96,
        0xF0, 0x60, 0xFF, 0x3A, 0x9F, 0x1F, 0xAF, 0xCF, 0xE9, 0x6B, 0x93, 0xC0,
        0xBD, 0xBC, 0xC4, 0xB1, 0x18, 0x16, 0xFC, 0xC9, 0x83, 0xC0}},
  };
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.name);
    const Bytes input = ToBytes(v.input);
    const Bytes code = TLZH::PackBytes(input);
    // Comparing hex strings shows both streams in full when they differ.
    EXPECT_EQ(Hex(code), Hex(v.code));
    // Unpacking the frozen code, not the freshly packed one, checks the decoder on its own.
    EXPECT_EQ(TLZH::UnpackBytes(v.code, static_cast<std::uint32_t>(input.size())), input);
  }
}

// Long inputs whose adaptive tree is rebuilt twice: the code's length and
// FNV-1a digest, from the same reference coder.
TEST(LzhGolden, CodeAfterTreeRebuildsIsFrozen) {
  // A 31-bit linear congruential generator; the byte is bits 16 and up, modulo alphabet. codeSize
  // and digest below hold only for exactly these inputs.
  const auto lcg = [](std::size_t n, std::uint32_t x, unsigned alphabet) {
    Bytes b(n);
    for (auto& v : b) {
      x = (x * 1103515245u + 12345u) & 0x7FFFFFFFu;
      v = static_cast<std::uint8_t>((x >> 16) % alphabet);
    }
    return b;
  };
  // 32-bit FNV-1a: start from the offset basis, then for each byte xor it in and multiply by the
  // prime.
  const auto fnv = [](const Bytes& b) {
    std::uint32_t h = 0x811C9DC5u;
    for (auto v : b) h = (h ^ v) * 0x01000193u;
    return h;
  };
  struct Long {
    std::size_t size;
    std::uint32_t seed;
    unsigned alphabet;
    std::size_t codeSize;
    std::uint32_t digest;
  };
  for (const Long& l :
       {Long{50000, 1, 200, 48404, 0x556A287Fu}, Long{120000, 7, 16, 69236, 0x0A6ADDD6u}}) {
    SCOPED_TRACE(l.size);
    const Bytes input = lcg(l.size, l.seed, l.alphabet);
    const Bytes code = TLZH::PackBytes(input);
    EXPECT_EQ(code.size(), l.codeSize);
    EXPECT_EQ(fnv(code), l.digest);
    EXPECT_EQ(TLZH::UnpackBytes(code, static_cast<std::uint32_t>(input.size())), input);
  }
}

TEST(LzhGolden, EmptyInputIsTheLengthWordAlone) {
  // Empty input packs to the four-byte length word 0 with no code after it.
  EXPECT_EQ(LzhCompress({}), (Bytes{0, 0, 0, 0}));
  EXPECT_TRUE(LzhDecompress(Bytes{0, 0, 0, 0}).empty());
}

TEST(LzhGolden, LengthWordIsLittleEndian) {
  // 0x010203 is 66051 bytes, so the little-endian length word reads 03 02 01 00.
  const Bytes packed = LzhCompress(Bytes(0x010203, 'a'));
  ASSERT_GE(packed.size(), 4u);
  EXPECT_EQ(packed[0], 0x03);
  EXPECT_EQ(packed[1], 0x02);
  EXPECT_EQ(packed[2], 0x01);
  EXPECT_EQ(packed[3], 0x00);
}

TEST(LzhRoundTrip, EverySizeUpToAFewKilobytes) {
  const Bytes text = PictureRows(97, 40);
  const Bytes noise = Random(3000, 11);
  // Sizes 0 to 300 one by one, then steps of 7: 307, 314, up to 2995.
  for (std::size_t n = 0; n <= 3000; n += (n < 300 ? 1 : 7)) {
    for (const Bytes* source : {&text, &noise}) {
      // A prefix of n bytes; text is 97*40*3 = 11640 bytes and noise 3000, so both have enough.
      const Bytes input(source->begin(), source->begin() + static_cast<std::ptrdiff_t>(n));
      const Bytes back =
          TLZH::UnpackBytes(TLZH::PackBytes(input), static_cast<std::uint32_t>(input.size()));
      ASSERT_EQ(back, input) << "size " << n;
    }
  }
}

TEST(LzhRoundTrip, TableOfInputs) {
  std::string prose;
  for (int i = 0; i < 400; ++i)
    prose += "[Button" + std::to_string(i % 7) + "]\r\nAction=" + std::to_string(i) +
             "\r\nXCoord=25 ; not a comment\r\n";
  struct Case {
    const char* name;
    Bytes input;
  };
  const Case cases[] = {
      {"random", Random(70000, 1)},
      {"small alphabet", Random(50000, 2, 3)},
      {"text", ToBytes(prose)},
      {"picture", PictureRows(632, 56)},
      {"zeros", Bytes(20000, 0)},
      {"spaces", Bytes(9000, ' ')},
      {"0xFF", Bytes(9000, 0xFF)},
      // Far more than MAX_FREQ symbols: the tree is rebuilt several times.
      {"rebuilds", Random(150000, 3, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes packed = LzhCompress(c.input);
    EXPECT_EQ(LzhDecompress(packed), c.input);
  }
}

TEST(LzhRoundTrip, BlockSizeDoesNotChangeTheCode) {
  const Bytes input = PictureRows(120, 30);
  const Bytes whole = TLZH::PackBytes(input);
  // Chunks of 1, 3, 60 and 4097 bytes a read; the packed code must equal the one-call PackBytes
  // result each time.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{60}, std::size_t{4097}}) {
    CountingIo io{input, chunk};
    TLZH lzh;
    std::uint32_t packed = 0;
    lzh.LZHPack(packed, io.Reader(), io.Writer());
    // packed comes back as the number of input bytes read.
    EXPECT_EQ(packed, input.size());
    EXPECT_EQ(io.output, whole) << "chunk " << chunk;
    // The packer has to stop reading at the first read that returns nothing.
    EXPECT_EQ(io.readsAfterEnd, 1) << "the first empty read ends the input";
  }
}

TEST(LzhUnpack, LengthZeroReadsAndWritesNothing) {
  const Bytes code = {0xE6, 0x80};
  CountingIo io{code, 4096};
  TLZH lzh;
  // Even with code on hand, a length of 0 calls neither procedure.
  lzh.LZHUnpack(0, io.Reader(), io.Writer());
  EXPECT_EQ(io.reads, 0);
  EXPECT_EQ(io.writes, 0);
}

TEST(LzhUnpack, LengthBeyondTheCodeKeepsDecodingZeroBits) {
  const Bytes input = ToBytes("Hello, world!");
  const Bytes code = TLZH::PackBytes(input);
  // 500 bytes asked of a 13-byte text: the first 13 are the text, and the rest come from decoding
  // past the end of the code.
  const Bytes longer = TLZH::UnpackBytes(code, 500);
  ASSERT_EQ(longer.size(), 500u);
  EXPECT_TRUE(std::equal(input.begin(), input.end(), longer.begin()));
  // Zero bits are a deterministic stream: the tail is the same every time.
  EXPECT_EQ(TLZH::UnpackBytes(code, 500), longer);
}

TEST(LzhUnpack, DamagedCodeGivesExactlyTheRequestedLength) {
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    // Garbage of 1 + 13*seed bytes, asked for seed*997 % 20000 bytes, e.g. seed 25 asks 4925; seed
    // 0 asks 0.
    const Bytes garbage = Random(1 + seed * 13, seed);
    const std::uint32_t length = seed * 997 % 20000;
    CountingIo io{garbage, 4096};
    TLZH lzh;
    lzh.LZHUnpack(length, io.Reader(), io.Writer());
    ASSERT_EQ(io.output.size(), length) << "seed " << seed;
    EXPECT_LE(io.readsAfterEnd, 1);
  }
}

TEST(LzhUnpack, TruncatedCodeStillGivesTheWholeLength) {
  const Bytes input = PictureRows(200, 20);
  const Bytes code = TLZH::PackBytes(input);
  // Kept lengths 0, 1, half and all but the last byte; each must still decode to the full length.
  for (std::size_t keep : {std::size_t{0}, std::size_t{1}, code.size() / 2, code.size() - 1}) {
    const Bytes cut(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(keep));
    EXPECT_EQ(TLZH::UnpackBytes(cut, static_cast<std::uint32_t>(input.size())).size(),
              input.size());
  }
}

TEST(LzhUnpack, ShortWriteIsAnError) {
  const Bytes code = TLZH::PackBytes(Random(100, 5));
  // Every read hands out the code from its start; the writer reports 0 bytes written, and
  // LZHUnpack must throw ElzhException.
  const TLZH::TReadProc read = [&](std::uint8_t* buffer, std::uint16_t count,
                                   std::uint16_t& actual) {
    actual = static_cast<std::uint16_t>(std::min<std::size_t>(count, code.size()));
    std::memcpy(buffer, code.data(), actual);
  };
  const TLZH::TWriteProc full = [](const std::uint8_t*, std::uint16_t, std::uint16_t& actual) {
    actual = 0;
  };
  TLZH lzh;
  EXPECT_THROW(lzh.LZHUnpack(100, read, full), ElzhException);
}

TEST(LzhDecompress, RefusesAShortStreamAndAnOversizedLength) {
  // Three bytes cannot hold the four-byte length word.
  EXPECT_THROW(LzhDecompress(Bytes{1, 0, 0}), ElzhException);
  // 64 MiB + 1 stated, a few bytes of code: refused before any output exists.
  EXPECT_THROW(LzhDecompress(Bytes{0x01, 0x00, 0x00, 0x04, 0xE6, 0x80}), ElzhException);
  // A stated length of 0xFFFFFFFF is refused as well.
  EXPECT_THROW(LzhDecompress(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xE6}), ElzhException);
  // Length 1 with the code E6 80 gives "A", the same code as the OneLetter vector.
  EXPECT_EQ(LzhDecompress(Bytes{0x01, 0x00, 0x00, 0x00, 0xE6, 0x80}), ToBytes("A"));
  // A stated length of 2, with 1 as the second argument, also throws.
  EXPECT_THROW(LzhDecompress(Bytes{0x02, 0x00, 0x00, 0x00}, 1), ElzhException);
}
