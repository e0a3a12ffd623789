// The monitor's pictures and the media player's glyphs: sizes, depths, what each shows, and
// that resources/monitor and resources/media hold exactly what the generators make.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "MediaGlyphs.h"
#include "Pictures.h"

using BmpCodec::Bgra;
using BmpCodec::Image;
using namespace monitor_art;

namespace {

// Each bool adds 0 or 1, so the result is the number of pixels that pass Test.
int Count(const Image& image, bool (*Test)(Bgra)) {
  int n = 0;
  for (const Bgra& p : image.Pixels) n += Test(p);
  return n;
}

bool IsRed(Bgra p) {
  return p.A && p.R > 200 && p.G < 60 && p.B < 60;
}
// The green range 100 to 190 cannot overlap IsRed's limit of below 60, so a pixel is never both
// red and orange.
bool IsOrange(Bgra p) {
  return p.A && p.R > 200 && p.G > 100 && p.G < 190 && p.B < 80;
}
bool IsBlack(Bgra p) {
  return p.A && p.R == 0 && p.G == 0 && p.B == 0;
}
bool IsClear(Bgra p) {
  return p.A == 0;
}

// Only hex digits are kept, so spaces and line breaks are skipped. Digits are then read in pairs:
// "42 4D\n" gives {0x42, 0x4D}. A trailing odd digit is dropped.
std::vector<std::uint8_t> FromHex(const std::vector<std::uint8_t>& Text) {
  std::vector<std::uint8_t> bytes;
  std::string digits;
  for (char c : Text)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

const OutputFile& FileNamed(const std::vector<OutputFile>& Files, const std::string& Name) {
  for (const auto& f : Files)
    if (f.Name == Name) return f;
  // The exception fails the calling test rather than returning a reference to nothing.
  throw std::runtime_error("no file " + Name);
}

}  // namespace

TEST(MonitorArt, ConnectorPictures) {
  const Image plugged = ConnectorPlugged(), unplugged = ConnectorUnplugged();
  EXPECT_EQ(plugged.Width, 60);
  EXPECT_EQ(plugged.Height, 24);
  EXPECT_EQ(unplugged.Width, 60);
  EXPECT_EQ(unplugged.Height, 24);
  // Orange board and no red cross when plugged in; grey board crossed out in red when not.
  EXPECT_GT(Count(plugged, IsOrange), 300);
  EXPECT_EQ(Count(plugged, IsRed), 0);
  EXPECT_EQ(Count(unplugged, IsOrange), 0);
  EXPECT_GT(Count(unplugged, IsRed), 40);
}

TEST(MonitorArt, StatusPicturesAreBlackWordsOnTheirColour) {
  struct {
    const char* Word;
    Bgra Colour;
  } const cases[] = {{"IDLE", BmpCodec::Rgb(70, 200, 70)},
                     {"ERROR", BmpCodec::Rgb(230, 45, 40)},
                     {"BUSY", kOrangeStatus},
                     {"MESSAGE", BmpCodec::Rgb(250, 225, 40)}};
  for (const auto& c : cases) {
    const Image image = StatusPicture(c.Word, c.Colour);
    EXPECT_EQ(image.Width, 64);
    EXPECT_EQ(image.Height, 24);
    EXPECT_GT(Count(image, IsBlack), 60) << c.Word;
    EXPECT_TRUE(IsClear(image.At(0, 0))) << c.Word;  // rounded corners
    // Left of the word, half-way down: the panel's colour, a little darkened.
    const Bgra p = image.At(2, 20);
    EXPECT_NEAR(p.R, c.Colour.R, 40) << c.Word;
    EXPECT_NEAR(p.G, c.Colour.G, 40) << c.Word;
    EXPECT_NEAR(p.B, c.Colour.B, 40) << c.Word;
  }
  // A word holding '?' is rejected with invalid_argument.
  EXPECT_THROW(StatusPicture("IDLE?", kOrangeStatus), std::invalid_argument);
}

TEST(MonitorArt, GlyphAndIcon) {
  const Image glyph = SetupGlyph();
  EXPECT_EQ(glyph.Width, 22);
  EXPECT_EQ(glyph.Height, 18);
  EXPECT_EQ(glyph.At(0, 17), BmpCodec::Rgb(255, 0, 255));  // the transparent colour

  const auto files = Files();
  const auto stored = BmpCodec::Decode(FileNamed(files, "setup-glyph.bmp").Bytes);
  // The stored file is 8-bit, yet it decodes to exactly the generated pixels, so writing it loses
  // no colour.
  EXPECT_EQ(stored.BitCount, 8);
  EXPECT_EQ(stored.Pixels, glyph.Pixels);

  // The icon's entries must come in this order: 32 pixels at 24 bits, then 16 pixels at 8 bits.
  const auto entries = BmpCodec::ReadIconDirectory(FileNamed(files, "VoDEDMonitor.ico").Bytes);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Width, 32);
  EXPECT_EQ(entries[0].BitCount, 24);
  EXPECT_EQ(entries[1].Width, 16);
  EXPECT_EQ(entries[1].BitCount, 8);
}

TEST(MonitorArt, ImageListDataHoldsPicturesAndMasks) {
  const auto files = Files();
  struct {
    const char* Name;
    int Width;
    int Count;
  } const lists[] = {{"ImageListVoDEDStatus.hex", 60, 2}, {"ImageListStatus.hex", 64, 4}};
  for (const auto& list : lists) {
    const auto bytes = FromHex(FileNamed(files, list.Name).Bytes);
    const Image strip = BmpCodec::Decode(bytes);
    // The pictures sit side by side in one strip: 60 × 2 = 120 and 64 × 4 = 256 pixels wide.
    EXPECT_EQ(strip.Width, list.Width * list.Count) << list.Name;
    EXPECT_EQ(strip.Height, 24);
    // Bytes 2 to 5 of a BMP file header hold the file size in little-endian order. The mask bitmap
    // follows straight after the picture bitmap, so that size is its offset.
    const std::size_t first = bytes[2] | bytes[3] << 8 | bytes[4] << 16 | bytes[5] << 24;
    const Image mask = BmpCodec::Decode(std::span(bytes).subspan(first));
    EXPECT_EQ(mask.BitCount, 1);
    EXPECT_EQ(mask.Width, strip.Width);
  }
  // The status list in list order: IDLE (green) first, BUSY (orange) third.
  const auto status = BmpCodec::Decode(FromHex(FileNamed(files, "ImageListStatus.hex").Bytes));
  EXPECT_GT(status.At(2, 20).G, 150);
  // 128 + 2 is column 2 of the third 64-pixel picture, because 2 × 64 = 128.
  EXPECT_TRUE(IsOrange(status.At(128 + 2, 20)));
}

TEST(MonitorArt, CommittedFilesMatchTheGenerator) {
  for (const auto& file : Files()) {
    // Each generated file is compared byte for byte with the file of the same name in the
    // resources folder.
    std::ifstream in(std::string(VODED_RESOURCES_DIR) + "/" + file.Name, std::ios::binary);
    ASSERT_TRUE(in) << file.Name << " missing: run tools/monitor-art/generate";
    const std::vector<std::uint8_t> committed((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(committed, file.Bytes) << file.Name << " is stale: run tools/monitor-art/generate";
  }
}

// Each media player glyph is olive (the transparent colour) round its edge with the button's
// picture inside: black when enabled, grey with a white shadow when disabled, coloured
// otherwise.
TEST(MediaGlyphs, KindsDifferByInk) {
  const Bgra olive = kOlive;
  for (int b = 0; b < static_cast<int>(MediaButtonNames().size()); ++b) {
    SCOPED_TRACE(MediaButtonNames()[b]);
    int counts[3][4] = {};  // by kind: olive, black, grey or white, other
    for (int k = 0; k < 3; ++k) {
      const Image g = MediaGlyph(b, k);
      ASSERT_EQ(g.Width, kMediaGlyphWidth);
      ASSERT_EQ(g.Height, kMediaGlyphHeight);
      for (int x = 0; x < g.Width; ++x) EXPECT_EQ(g.At(x, 0), olive) << "top row, kind " << k;
      for (const Bgra& p : g.Pixels) {
        const bool grey = p.R == p.G && p.G == p.B;
        // Black is tested before grey because black also has R == G == B. It would otherwise count
        // as grey and break the enabled kind's zero check.
        ++counts[k][p == olive ? 0 : IsBlack(p) ? 1 : grey ? 2 : 3];
      }
    }
    EXPECT_GT(counts[0][1], 10);
    EXPECT_EQ(counts[0][2] + counts[0][3], 0);
    EXPECT_GT(counts[1][2], 10);
    EXPECT_EQ(counts[1][1] + counts[1][3], 0);
    // The third kind only needs more than 10 coloured pixels, so black or grey ink is not ruled
    // out there.
    EXPECT_GT(counts[2][3], 10);
  }
}

TEST(MediaGlyphs, CommittedFilesMatchTheGenerator) {
  for (const auto& file : MediaGlyphFiles()) {
    std::ifstream in(std::string(VODED_MEDIA_DIR) + "/" + file.Name, std::ios::binary);
    ASSERT_TRUE(in) << file.Name << " missing: run tools/monitor-art/generate";
    const std::vector<std::uint8_t> committed((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(committed, file.Bytes) << file.Name << " is stale: run tools/monitor-art/generate";
  }
}
