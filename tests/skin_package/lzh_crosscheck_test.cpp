// The codec against the plain baseline coder (bench/lzh_codec), a second
// implementation written step by step from the algorithm: both must give the
// same bits for packing and the same bytes for unpacking, also of damaged code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Lzh.h"
#include "LzhBaseline.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Uniform(std::size_t n, std::uint32_t seed, int alphabet) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng() % static_cast<unsigned>(alphabet));
  return b;
}

// Byte values with geometric frequencies: a lopsided code tree, long codes.
Bytes Skewed(std::size_t n, std::uint32_t seed, double p) {
  std::mt19937 rng(seed);
  std::geometric_distribution<int> g(p);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(std::min(g(rng), 255));
  return b;
}

// Text with repeats at every distance up to the ring's size and beyond.
Bytes Phrases(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  const char* words[] = {"Button", "Caption", "Frame", "=",         "\r\n",    "[",      "]",
                         "0",      "255",     " ",     "TopHeight", "Stretch", "Colour", "Trans"};
  Bytes b;
  while (b.size() < n) {
    const std::string w = words[rng() % std::size(words)];
    b.insert(b.end(), w.begin(), w.end());
    // Now and then a copy of something far back, up to 5000 bytes.
    if (b.size() > 100 && rng() % 8 == 0) {
      const std::size_t back = 1 + rng() % std::min<std::size_t>(b.size() - 1, 5000);
      const std::size_t len = 1 + rng() % 80;
      for (std::size_t k = 0; k < len; ++k) b.push_back(b[b.size() - back]);
    }
  }
  b.resize(n);
  return b;
}

// Runs of every length from 1 to 200 of changing values, and spaces.
Bytes Runs() {
  Bytes b;
  for (int len = 1; len <= 200; ++len)
    b.insert(b.end(), static_cast<std::size_t>(len),
             static_cast<std::uint8_t>(len % 3 == 0 ? ' ' : len * 37));
  return b;
}

// Random bytes with long copies from distances at both ends of the ring's
// reach, so that long matches meet strings that have just left the ring or
// have been replaced by a later equal one.
Bytes FarRepeats(std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b = Uniform(4200, seed, 256);
  for (int k = 0; k < 60; ++k) {
    const std::size_t distances[] = {1, 3, 60, 61, 4000, 4094, 4095, 4096, 4097};
    const std::size_t back = distances[rng() % std::size(distances)];
    const std::size_t len = 20 + rng() % 300;
    for (std::size_t n = 0; n < len; ++n) b.push_back(b[b.size() - back]);
    for (std::size_t n = rng() % 40; n > 0; --n) b.push_back(static_cast<std::uint8_t>(rng()));
  }
  return b;
}

// 24-bit rows with gradients, edges and dots, the stuff of skin pictures.
Bytes Picture(int w, int h) {
  Bytes b;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      b.push_back(static_cast<std::uint8_t>(edge ? 10 : 128 + x / 9));
      b.push_back(static_cast<std::uint8_t>((x * 7 + y * 3) % 53 == 0 ? 0 : 200 - y % 40));
      b.push_back(static_cast<std::uint8_t>(edge ? 90 : 240));
    }
  return b;
}

struct Case {
  const char* name;
  Bytes input;
};

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"runs", Runs()},
      {"spaces then text",
       [] {
         Bytes b(700, ' ');
         const std::string t = "  after the spaces";
         b.insert(b.end(), t.begin(), t.end());
         return b;
       }()},
      {"random bytes", Uniform(90000, 1, 256)},
      {"four letters", Uniform(60000, 2, 4)},
      {"two letters", Uniform(40000, 3, 2)},
      {"skewed, long codes", Skewed(120000, 4, 0.35)},
      {"skewed, very long codes", Skewed(80000, 5, 0.7)},
      {"phrases", Phrases(150000, 6)},
      {"picture", Picture(300, 90)},
      {"far repeats", FarRepeats(9)},
      {"zeros", Bytes(70000, 0)},
  };
  // Every length near the ends of the first look-ahead and the ring.
  for (std::size_t n : {2u, 3u, 59u, 60u, 61u, 4095u, 4096u, 4097u}) {
    Bytes b = Phrases(n, static_cast<std::uint32_t>(n));
    cases.push_back({"short phrases", std::move(b)});
  }
  return cases;
}

}  // namespace

TEST(LzhCrossCheck, PackGivesTheBaselineBitsAndUnpacksBack) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.input.size()) + " bytes");
    const Bytes expected = lzh_baseline::Pack(c.input);
    const Bytes code = TLZH::PackBytes(c.input);
    ASSERT_EQ(code.size(), expected.size());
    const auto diff = std::mismatch(code.begin(), code.end(), expected.begin());
    ASSERT_TRUE(diff.first == code.end())
        << "first difference at code byte " << (diff.first - code.begin());
    EXPECT_EQ(TLZH::UnpackBytes(code, static_cast<std::uint32_t>(c.input.size())), c.input);
  }
}

// Damaged, cut and over-long code: no right answer but the baseline's.
TEST(LzhCrossCheck, UnpackOfAnyCodeMatchesTheBaseline) {
  const Bytes good = lzh_baseline::Pack(Phrases(30000, 7));
  struct Garbage {
    const char* name;
    Bytes code;
    std::uint32_t length;
  };
  std::vector<Garbage> inputs = {
      {"random code", Uniform(5000, 8, 256), 40000},
      {"zero bits only", {}, 5000},
      {"all ones", Bytes(3000, 0xFF), 20000},
      {"cut in half", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
       30000},
      {"longer than the code", good, 45000},
      {"shorter than the code", good, 12345},
  };
  Bytes flipped = good;
  for (std::size_t k = 0; k < flipped.size(); k += 997) flipped[k] ^= 0x10;
  inputs.push_back({"bits flipped", flipped, 30000});
  for (const Garbage& g : inputs) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(TLZH::UnpackBytes(g.code, g.length), lzh_baseline::Unpack(g.code, g.length));
  }
}

#ifdef VODED_FUZZ_FOLDER
// Every input the fuzzers keep, as data to pack and as code to unpack.
TEST(LzhCrossCheck, EveryFuzzCorpusInput) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& target : fs::directory_iterator(VODED_FUZZ_FOLDER)) {
    const fs::path corpus = target.path() / "corpus";
    if (!fs::is_directory(corpus)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      SCOPED_TRACE(entry.path().string());
      ++files;
      const Bytes code = TLZH::PackBytes(data);
      ASSERT_EQ(code, lzh_baseline::Pack(data));
      ASSERT_EQ(TLZH::UnpackBytes(code, static_cast<std::uint32_t>(data.size())), data);
      // As a packed stream: its length word, capped, and the rest as code.
      if (data.size() >= 4) {
        std::uint32_t length = 0;
        std::memcpy(&length, data.data(), 4);
        length %= 1u << 16;
        const std::span<const std::uint8_t> rest(data.data() + 4, data.size() - 4);
        ASSERT_EQ(TLZH::UnpackBytes(rest, length), lzh_baseline::Unpack(rest, length));
      }
    }
  }
  EXPECT_GT(files, 0) << "no corpus found under " VODED_FUZZ_FOLDER;
}
#endif
