// BMP decoding per bit depth and layout, encoding, and rejection of malformed files.
#include "BmpCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using BmpCodec::Bgra;
using BmpCodec::Image;
using BmpCodec::Rgb;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Writes the low 16 bits least significant byte first, the byte order of every BMP and icon field,
// so 0x1234 becomes 0x34, 0x12.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// Low half first, so 0x11223344 is written as 44 33 22 11.
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Assembles a BMP file field by field, independently of the encoder under test.
struct BmpBuilder {
  // Selects the layout: 12 gives the core header, with 16-bit width and height and 3-byte palette
  // entries; any other value gives the 40-byte layout, zero-filled up to this size.
  std::uint32_t headerSize = 40;
  std::int32_t width = 1;
  // A negative height stores the top row first, as TwentyFourBitBothRowOrders checks; a positive
  // one stores the bottom row first.
  std::int32_t height = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t clrUsed = 0;
  std::vector<std::uint32_t> masks;    // inside the header (V2+) or after a 40-byte one
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  Bytes pixels;                        // rows exactly as stored
  // False leaves out the 14-byte file header and produces a packed DIB, the input DecodeDib takes.
  bool fileHeader = true;
  // -1 computes the pixel offset from the header and palette sizes; any value of 0 or more is
  // written as is, so tests can give a zero, short or overlapping offset.
  std::int64_t offBitsOverride = -1;

  // Lays out the info header, optional masks, palette and pixels in file order, then either
  // returns that DIB or puts a file header in front of it.
  Bytes Build() const {
    Bytes dib;
    Put32(dib, headerSize);
    if (headerSize == 12) {
      Put16(dib, static_cast<std::uint32_t>(width));
      Put16(dib, static_cast<std::uint32_t>(height));
      Put16(dib, 1);
      Put16(dib, bitCount);
    } else {
      Put32(dib, static_cast<std::uint32_t>(width));
      Put32(dib, static_cast<std::uint32_t>(height));
      Put16(dib, 1);
      Put16(dib, bitCount);
      Put32(dib, compression);
      // The image-size field is always the byte count of the stored pixels, even for RLE data.
      Put32(dib, static_cast<std::uint32_t>(pixels.size()));
      // Horizontal then vertical resolution, in pixels per metre.
      Put32(dib, 2835);
      Put32(dib, 2835);
      Put32(dib, clrUsed);
      Put32(dib, 0);
      std::size_t maskBytes = 0;
      // Masks go straight after the 40 fixed bytes. With a 40-byte header they follow it, as
      // bit-field masks do. With a larger header they fill its own mask slots.
      for (std::uint32_t m : masks) Put32(dib, m), maskBytes += 4;
      // Zero-fills the rest of an extended header, e.g. 124 - 40 - 16 = 68 bytes for a V5 header
      // with four masks.
      if (headerSize > 40) dib.resize(dib.size() + (headerSize - 40 - maskBytes), 0);
    }
    // Entries are stored blue, green, red, plus a reserved zero byte except in the core layout.
    for (std::uint32_t c : palette) {
      dib.push_back(c & 0xFF);
      dib.push_back((c >> 8) & 0xFF);
      dib.push_back((c >> 16) & 0xFF);
      if (headerSize != 12) dib.push_back(0);
    }
    if (!fileHeader) {
      dib.insert(dib.end(), pixels.begin(), pixels.end());
      return dib;
    }
    Bytes file{'B', 'M'};
    // By default the pixels follow the palette directly, e.g. 14 + 40 + 2 * 4 = 62 for a two-entry
    // table.
    const std::uint32_t offBits = offBitsOverride >= 0
                                      ? static_cast<std::uint32_t>(offBitsOverride)
                                      : 14 + static_cast<std::uint32_t>(dib.size());
    // The file-size field covers the file header, DIB and pixels; the two reserved 16-bit fields
    // that follow are zero.
    Put32(file, static_cast<std::uint32_t>(14 + dib.size() + pixels.size()));
    Put32(file, 0);
    Put32(file, offBits);
    file.insert(file.end(), dib.begin(), dib.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
  }
};

// Rgb takes red, green, blue, while Bgra is filled in blue, green, red, alpha order, as the 32-bit
// tests show.
constexpr Bgra kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0), kBlue = Rgb(0, 0, 255),
               kWhite = Rgb(255, 255, 255), kBlack = Rgb(0, 0, 0);

// Copies row y of the row-major Pixels, where y = 0 is the top row whatever the stored order.
std::vector<Bgra> Row(const Image& image, int y) {
  return {image.Pixels.begin() + y * image.Width, image.Pixels.begin() + (y + 1) * image.Width};
}

}  // namespace

// Ten 1-bit pixels need 2 bytes per row, which padding to a multiple of 4 turns into 4.
TEST(BmpDecode, OneBitBottomUpWithPadding) {
  BmpBuilder b;
  b.width = 10, b.height = 2, b.bitCount = 1;
  b.palette = {0x000000, 0xFFFFFF};
  // Stored bottom row first; each row is 2 bytes of bits padded to 4.
  b.pixels = {0b10000000, 0b01000000, 0, 0,   // bottom: x=0 and x=9 set
              0b01010101, 0b01000000, 0, 0};  // top: odd x set, and x=9
  const Image image = BmpCodec::Decode(b.Build());
  ASSERT_EQ(image.Width, 10);
  ASSERT_EQ(image.Height, 2);
  EXPECT_EQ(image.BitCount, 1);
  EXPECT_EQ(image.Palette.size(), 2u);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(image.At(x, 0), (x % 2 == 1) ? kWhite : kBlack) << "top x=" << x;
    EXPECT_EQ(image.At(x, 1), (x == 0 || x == 9) ? kWhite : kBlack) << "bottom x=" << x;
  }
  // Indices are row-major from the top, so 9 is x = 9 of the top row and 10 is x = 0 of the bottom
  // row, both palette entry 1.
  EXPECT_EQ(image.Indices[9], 1);
  EXPECT_EQ(image.Indices[10], 1);
}

// Negative height means top-down. clrUsed 3 limits the table to three entries. Each byte holds two
// pixels with the high nibble first, so 0x01, 0x20 gives 0, 1, 2, and the last nibble is padding.
TEST(BmpDecode, FourBitTopDownShortPalette) {
  BmpBuilder b;
  b.width = 3, b.height = -2, b.bitCount = 4, b.clrUsed = 3;
  b.palette = {0xFF0000, 0x00FF00, 0x0000FF};
  b.pixels = {0x01, 0x20, 0, 0,   // top row: 0 1 2
              0x22, 0x10, 0, 0};  // second row: 2 2 1
  const Image image = BmpCodec::Decode(b.Build());
  EXPECT_EQ(image.Palette.size(), 3u);
  EXPECT_EQ(Row(image, 0), (std::vector<Bgra>{kRed, kGreen, kBlue}));
  EXPECT_EQ(Row(image, 1), (std::vector<Bgra>{kBlue, kBlue, kGreen}));
}

TEST(BmpDecode, EightBitFullPaletteAndIndexPastTable) {
  BmpBuilder b;
  b.width = 2, b.height = 1, b.bitCount = 8;
  // Entry i is red i, blue 255 - i, so index 7 gives Rgb(7, 0, 248) and index 200 gives Rgb(200,
  // 0, 55).
  for (std::uint32_t i = 0; i < 256; ++i) b.palette.push_back(i << 16 | (255 - i));
  b.pixels = {7, 200, 0, 0};
  Image image = BmpCodec::Decode(b.Build());
  EXPECT_EQ(image.Palette.size(), 256u);
  EXPECT_EQ(image.At(0, 0), Rgb(7, 0, 248));
  EXPECT_EQ(image.At(1, 0), Rgb(200, 0, 55));
  EXPECT_EQ(image.Indices, (std::vector<std::uint8_t>{7, 200}));

  // A table of two entries: index 200 decodes to black but is kept.
  b.palette.resize(2);
  b.clrUsed = 2;
  image = BmpCodec::Decode(b.Build());
  EXPECT_EQ(image.At(1, 0), kBlack);
  EXPECT_EQ(image.Indices[1], 200);
}

// Core-header palettes have 3 bytes per entry. 0x40 sets bit 6, the second pixel, so x = 0 takes
// entry 0 and x = 1 takes entry 1.
TEST(BmpDecode, CoreHeaderWithThreeBytePalette) {
  BmpBuilder b;
  b.headerSize = 12, b.width = 2, b.height = 1, b.bitCount = 1;
  b.palette = {0x123456, 0xABCDEF};
  b.pixels = {0x40, 0, 0, 0};
  const Image image = BmpCodec::Decode(b.Build());
  EXPECT_EQ(Row(image, 0), (std::vector<Bgra>{Rgb(0x12, 0x34, 0x56), Rgb(0xAB, 0xCD, 0xEF)}));
}

// With no compression, 16-bit pixels use 5 bits per channel: 0x7C00 is red 31 and 0x03FF is green
// 31 plus blue 31, each scaled up to 255.
TEST(BmpDecode, SixteenBitDefaultAndBitFields) {
  BmpBuilder b;
  b.width = 2, b.height = 1, b.bitCount = 16;
  b.pixels = {0x00, 0x7C, 0xFF, 0x03};  // 555: pure red, then green 31 + blue 31
  Image image = BmpCodec::Decode(b.Build());
  EXPECT_EQ(image.At(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(image.At(1, 0), Rgb(0, 255, 255));

  // Compression 3 reads the three masks after the header. 0x8410 gives red 16, green 32, blue 16,
  // scaled to 132, 130, 132 as 16 of 31 and 32 of 63 of 255.
  b.compression = 3;
  b.masks = {0xF800, 0x07E0, 0x001F};   // 565
  b.pixels = {0xE0, 0x07, 0x10, 0x84};  // green 63; red 16, green 32, blue 16
  image = BmpCodec::Decode(b.Build());
  EXPECT_EQ(image.At(0, 0), Rgb(0, 255, 0));
  EXPECT_EQ(image.At(1, 0), Rgb(132, 130, 132));
}

// With positive height the first stored row becomes image row 1 (the bottom); with negative height
// it becomes row 0.
TEST(BmpDecode, TwentyFourBitBothRowOrders) {
  for (int sign : {1, -1}) {
    BmpBuilder b;
    b.width = 2, b.height = 2 * sign, b.bitCount = 24;
    // First stored row: red, green; second: blue, white. Rows are 6 bytes padded to 8.
    b.pixels = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    const Image image = BmpCodec::Decode(b.Build());
    const std::vector<Bgra> first{kRed, kGreen}, second{kBlue, kWhite};
    EXPECT_EQ(Row(image, sign > 0 ? 1 : 0), first) << "sign " << sign;
    EXPECT_EQ(Row(image, sign > 0 ? 0 : 1), second) << "sign " << sign;
  }
}

// Without masks, 32-bit pixels are read as blue, green, red, alpha, and the alpha byte is kept.
TEST(BmpDecode, ThirtyTwoBitKeepsAlphaAndReadsV5Masks) {
  BmpBuilder b;
  b.width = 1, b.height = 1, b.bitCount = 32;
  b.pixels = {10, 20, 30, 40};
  EXPECT_EQ(BmpCodec::Decode(b.Build()).At(0, 0), (Bgra{10, 20, 30, 40}));

  // The V5 masks put red in the lowest byte, so the stored bytes 10, 20, 30 become red 10, green
  // 20, blue 30.
  b.headerSize = 124, b.compression = 3;
  b.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};  // RGBA byte order
  EXPECT_EQ(BmpCodec::Decode(b.Build()).At(0, 0), (Bgra{30, 20, 10, 40}));
}

// A 24-bit file may still carry a table; clrUsed says it has two entries.
TEST(BmpDecode, TwentyFourBitWithOptionalTableSkipped) {
  BmpBuilder b;
  b.width = 1, b.height = 1, b.clrUsed = 2;
  b.palette = {0x111111, 0x222222};
  b.pixels = {1, 2, 3, 0};
  for (bool withOffset : {true, false}) {
    // Offset 0 leaves the decoder to locate the pixels past the table; both ways the bytes 1, 2, 3
    // read as blue 1, green 2, red 3.
    b.offBitsOverride = withOffset ? -1 : 0;
    EXPECT_EQ(BmpCodec::Decode(b.Build()).At(0, 0), Rgb(3, 2, 1)) << withOffset;
  }
}

// The first row is 3 bytes padded to 4, but the stored data stops after the second row's 3 bytes;
// that second stored row is the top, Rgb(6, 5, 4).
TEST(BmpDecode, LastRowWithoutPaddingAccepted) {
  BmpBuilder b;
  b.width = 1, b.height = 2;
  b.pixels = {1, 2, 3, 0, 4, 5, 6};  // second row lacks its padding byte
  const Image image = BmpCodec::Decode(b.Build());
  EXPECT_EQ(image.At(0, 0), Rgb(6, 5, 4));
}

// The pixels follow the two-entry table directly, and DecodeDib reads them without any offset
// field.
TEST(BmpDecode, PackedDib) {
  BmpBuilder b;
  b.fileHeader = false;
  b.width = 1, b.height = 1, b.bitCount = 8, b.clrUsed = 2;
  b.palette = {0x000000, 0x00FF00};
  b.pixels = {1, 0, 0, 0};
  EXPECT_EQ(BmpCodec::DecodeDib(b.Build()).At(0, 0), kGreen);
}

// RLE8 codes are byte pairs: count and index for a run; 0,0 ends a line; 0,1 ends the bitmap; 0,2
// is followed by a dx, dy delta; 0,n for n >= 3 starts a literal padded to an even length. Pixels
// never written stay index 0, black here.
TEST(BmpDecode, Rle8RunsLiteralsDeltaAndLineEnds) {
  BmpBuilder b;
  b.width = 4, b.height = 3, b.bitCount = 8, b.compression = 1, b.clrUsed = 3;
  b.palette = {0x000000, 0xFF0000, 0x0000FF};
  b.pixels = {3, 1, 0, 0,        // bottom row: red red red, end of line
              0, 3, 2, 1, 2, 0,  // middle row: literal blue red blue, padded
              0, 0, 0, 2, 2, 0,  // end of line, then a delta to x=2
              1, 2, 0, 1};       // top row x=2: blue; end of bitmap
  const Image image = BmpCodec::Decode(b.Build());
  EXPECT_EQ(Row(image, 2), (std::vector<Bgra>{kRed, kRed, kRed, kBlack}));
  EXPECT_EQ(Row(image, 1), (std::vector<Bgra>{kBlue, kRed, kBlue, kBlack}));
  EXPECT_EQ(Row(image, 0), (std::vector<Bgra>{kBlack, kBlack, kBlue, kBlack}));
}

// In RLE4 a run alternates the two nibbles of its byte, so 3, 0x12 gives 1, 2, 1.
TEST(BmpDecode, Rle4AlternatesNibbles) {
  BmpBuilder b;
  b.width = 5, b.height = 1, b.bitCount = 4, b.compression = 2, b.clrUsed = 3;
  b.palette = {0x000000, 0xFF0000, 0x00FF00};
  // A run of 1 2 1, then a literal of three (2 1 2) whose last pixel falls off the row.
  b.pixels = {3, 0x12, 0, 3, 0x21, 0x20, 0, 1};
  const Image image = BmpCodec::Decode(b.Build());
  EXPECT_EQ(image.Indices, (std::vector<std::uint8_t>{1, 2, 1, 2, 1}));
}

TEST(BmpEncode, TwentyFourBitLayoutAndRoundTrip) {
  Image image(3, 2, kWhite);
  image.At(0, 0) = kRed;
  image.At(2, 1) = kBlue;
  const Bytes file = BmpCodec::Encode(image, 24);
  // A 3-pixel 24-bit row is 9 bytes padded to 12, and the pixels start after the 14 + 40 header
  // bytes.
  ASSERT_EQ(file.size(), 54u + 2 * 12);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[10], 54);  // pixels right after the header
  // Byte 28 is the bit-count field: 14 file-header bytes plus 14 into the info header.
  EXPECT_EQ(file[28], 24);
  // Bottom row first: its last pixel is blue.
  EXPECT_EQ(file[54 + 6], 255);
  EXPECT_EQ(file[54 + 8], 0);
  const Image back = BmpCodec::Decode(file);
  EXPECT_EQ(back.Pixels, image.Pixels);
  EXPECT_EQ(back.BitCount, 24);
}

// Alpha survives a 32-bit round trip, including a fully transparent pixel.
TEST(BmpEncode, ThirtyTwoBitKeepsAlpha) {
  Image image(2, 1);
  image.At(0, 0) = Bgra{1, 2, 3, 4};
  image.At(1, 0) = Bgra{5, 6, 7, 0};
  EXPECT_EQ(BmpCodec::Decode(BmpCodec::Encode(image, 32)).Pixels, image.Pixels);
}

// The encoder keeps the image's own palette entries first and appends each other colour it finds.
// White comes before green here because white appears first in either row order.
TEST(BmpEncode, IndexedKeepsPaletteOrderThenAddsColours) {
  Image image(5, 3, kWhite);
  image.Palette = {kBlack, kRed};
  image.At(4, 2) = kGreen;
  image.At(1, 0) = kRed;
  for (int bits : {4, 8}) {
    const Image back = BmpCodec::Decode(BmpCodec::Encode(image, bits));
    EXPECT_EQ(back.BitCount, bits);
    EXPECT_EQ(back.Pixels, image.Pixels) << bits;
    // Only the four colours used are written, for both depths.
    ASSERT_EQ(back.Palette.size(), 4u);
    EXPECT_EQ(back.Palette[0], kBlack);
    EXPECT_EQ(back.Palette[1], kRed);
    EXPECT_EQ(back.Palette[2], kWhite);
    EXPECT_EQ(back.Palette[3], kGreen);
  }
  // With no preset palette the image has four colours, more than the two a 1-bit table holds.
  image.Palette.clear();
  image.At(0, 1) = kBlue;  // white, red, green, blue: too many for 1 bit
  EXPECT_THROW(BmpCodec::Encode(image, 1), EInvalidGraphic);
}

// Nine 1-bit pixels spill into a second byte per row, so padding and the last bit of each row are
// exercised.
TEST(BmpEncode, OneBitRowsAndTooManyColours) {
  Image image(9, 2, kBlack);
  image.At(8, 1) = kWhite;
  image.At(3, 0) = kWhite;
  EXPECT_EQ(BmpCodec::Decode(BmpCodec::Encode(image, 1)).Pixels, image.Pixels);

  Image many(257, 1);
  // x = 0..255 give red x, and x = 256 gives green 1, so all 257 colours differ and one more than
  // an 8-bit table can hold.
  for (int x = 0; x < 257; ++x) many.At(x, 0) = Rgb(static_cast<std::uint8_t>(x), x / 256, 0);
  EXPECT_THROW(BmpCodec::Encode(many, 8), EInvalidGraphic);
  EXPECT_NO_THROW(BmpCodec::Encode(many, 24));
}

TEST(BmpEncode, RefusesEmptyImagesAndOddDepths) {
  EXPECT_THROW(BmpCodec::Encode(Image(), 24), EInvalidGraphic);
  // Depth 16 is rejected by the encoder. The broken image has one pixel fewer than Width * Height.
  EXPECT_THROW(BmpCodec::Encode(Image(1, 1), 16), EInvalidGraphic);
  Image broken(2, 2);
  broken.Pixels.pop_back();
  EXPECT_THROW(BmpCodec::Encode(broken, 24), EInvalidGraphic);
}

namespace {

// A 2 x 2 24-bit file of 70 bytes: two 8-byte rows after 54 header bytes. The cases below patch
// its fields at their standard offsets: 10 pixel offset, 14 header size, 18 width, 22 height, 28
// bit count, 30 compression.
Bytes Valid24() {
  BmpBuilder b;
  b.width = 2, b.height = 2;
  b.pixels.assign(16, 0x55);
  return b.Build();
}

// Overwrites a little-endian 32-bit field in place; the caller keeps at + 4 within the file.
void Set32(Bytes& f, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = (v >> (8 * i)) & 0xFF;
}

// A named case whose maker builds the bytes; the name is printed when the expectation fails.
struct Malformed {
  const char* name;
  std::function<Bytes()> make;
};

}  // namespace

TEST(BmpDecode, RejectsMalformedFiles) {
  const Malformed cases[] = {
      {"empty", [] { return Bytes{}; }},
      {"wrong magic",
       [] {
         auto f = Valid24();
         f[0] = 'X';
         return f;
       }},
      {"file header only",
       [] {
         auto f = Valid24();
         f.resize(14);
         return f;
       }},
      {"truncated info header",
       [] {
         auto f = Valid24();
         f.resize(30);
         return f;
       }},
      {"unknown header size",
       [] {
         auto f = Valid24();
         // 20 is not the size of any header layout.
         Set32(f, 14, 20);
         return f;
       }},
      {"header size past the end",
       [] {
         auto f = Valid24();
         // A 124-byte header would run from 14 to 138, past the 70-byte file.
         Set32(f, 14, 124);
         return f;
       }},
      {"zero width",
       [] {
         auto f = Valid24();
         Set32(f, 18, 0);
         return f;
       }},
      {"negative width",
       [] {
         auto f = Valid24();
         // 0xFFFFFFFE is -2 as a signed width.
         Set32(f, 18, 0xFFFFFFFE);
         return f;
       }},
      {"zero height",
       [] {
         auto f = Valid24();
         Set32(f, 22, 0);
         return f;
       }},
      {"height INT_MIN",
       [] {
         auto f = Valid24();
         // INT_MIN has no positive counterpart, so it cannot be read as a top-down height.
         Set32(f, 22, 0x80000000);
         return f;
       }},
      {"huge dimensions",
       [] {
         auto f = Valid24();
         // 30000 x 30000 is 900 million pixels.
         Set32(f, 18, 30000);
         Set32(f, 22, 30000);
         return f;
       }},
      {"width past the limit",
       [] {
         auto f = Valid24();
         Set32(f, 18, 40000);
         Set32(f, 22, 1);
         return f;
       }},
      {"rows claimed past the data",
       [] {
         auto f = Valid24();
         // Three rows need 24 bytes of pixels; only 16 are present.
         Set32(f, 22, 3);
         return f;
       }},
      {"truncated pixels",
       [] {
         auto f = Valid24();
         f.resize(f.size() - 3);
         return f;
       }},
      {"pixel offset past the end",
       [] {
         auto f = Valid24();
         // Offset 1000 lies far past the 70-byte file.
         Set32(f, 10, 1000);
         return f;
       }},
      {"pixel offset inside the header",
       [] {
         auto f = Valid24();
         // Offset 20 lands inside the 54 bytes of headers.
         Set32(f, 10, 20);
         return f;
       }},
      {"bit count 7",
       [] {
         auto f = Valid24();
         f[28] = 7;
         return f;
       }},
      {"bit count 0",
       [] {
         auto f = Valid24();
         f[28] = 0;
         return f;
       }},
      {"JPEG compression",
       [] {
         auto f = Valid24();
         Set32(f, 30, 4);
         return f;
       }},
      {"RLE8 on 24 bits",
       [] {
         auto f = Valid24();
         // Compression 1 is RLE8, which needs 8-bit pixels.
         Set32(f, 30, 1);
         return f;
       }},
      {"bit fields on 24 bits",
       [] {
         auto f = Valid24();
         Set32(f, 30, 3);
         return f;
       }},
      {"bit fields without masks",
       [] {
         BmpBuilder b;
         b.bitCount = 16, b.compression = 3;
         auto f = b.Build();
         // Only 4 bytes follow the 40-byte header, not the 12 that three masks need; offset 0
         // leaves the decoder to look for them there.
         f.resize(14 + 40 + 4);
         Set32(f, 10, 0);
         return f;
       }},
      {"non-contiguous mask",
       [] {
         BmpBuilder b;
         // 0xF00F has a gap between its set bits.
         b.bitCount = 16, b.compression = 3, b.masks = {0xF00F, 0x00F0, 0x0F00};
         b.pixels = {0, 0, 0, 0};
         return b.Build();
       }},
      {"indexed without a colour table",
       [] {
         BmpBuilder b;
         b.bitCount = 8, b.clrUsed = 1, b.palette = {0};
         b.pixels = {0, 0, 0, 0};
         // Offset 54 puts the pixels where the one-entry table should be.
         b.offBitsOverride = 54;
         return b.Build();
       }},
      {"colour table past the end",
       [] {
         BmpBuilder b;
         b.bitCount = 8, b.palette = {0, 0};
         // clrUsed 0 on an 8-bit image calls for a full 256-entry table, but only 8 bytes follow
         // the header.
         b.offBitsOverride = 0;
         return b.Build();
       }},
      {"RLE8 top-down",
       [] {
         BmpBuilder b;
         b.bitCount = 8, b.compression = 1, b.height = -1, b.clrUsed = 1, b.palette = {0};
         // Negative height with RLE8 compression.
         b.pixels = {0, 1};
         return b.Build();
       }},
      {"RLE8 without end marker",
       [] {
         BmpBuilder b;
         b.bitCount = 8, b.compression = 1, b.height = 2, b.clrUsed = 1, b.palette = {0};
         // A run and an end-of-line, then the data stops without the 0,1 end-of-bitmap code.
         b.pixels = {1, 0, 0, 0};
         return b.Build();
       }},
      {"RLE8 truncated literal",
       [] {
         BmpBuilder b;
         b.bitCount = 8, b.compression = 1, b.width = 8, b.clrUsed = 1, b.palette = {0};
         // A literal of six with only two bytes after it.
         b.pixels = {0, 6, 0, 0};
         return b.Build();
       }},
      {"RLE8 truncated delta",
       [] {
         BmpBuilder b;
         b.bitCount = 8, b.compression = 1, b.clrUsed = 1, b.palette = {0};
         // A delta needs two bytes after 0,2; only one is there.
         b.pixels = {0, 2, 1};
         return b.Build();
       }},
  };
  for (const Malformed& c : cases) {
    const Bytes file = c.make();
    EXPECT_THROW(BmpCodec::Decode(file), EInvalidGraphic) << c.name;
  }
}

// 2048 * 2048 = 4,194,304 pixels exceeds MaxPixels 1 << 20, and 2048 exceeds MaxDimension 2047;
// each limit alone rejects the file, while the default options accept it.
TEST(BmpDecode, LimitsApplyBeforeAllocation) {
  // A 1-bit file of 2048 x 2048 pixels needs 512 KB but expands to 16 MB.
  BmpBuilder b;
  b.width = 2048, b.height = 2048, b.bitCount = 1, b.palette = {0, 0xFFFFFF};
  // RowStride(2048, 1) is 256 bytes, so the pixels take 524,288 bytes.
  b.pixels.assign(static_cast<std::size_t>(BmpCodec::RowStride(2048, 1)) * 2048, 0);
  const Bytes file = b.Build();
  EXPECT_THROW(BmpCodec::Decode(file, {.MaxDimension = 32767, .MaxPixels = 1 << 20}),
               EInvalidGraphic);
  EXPECT_THROW(BmpCodec::Decode(file, {.MaxDimension = 2047, .MaxPixels = 1 << 30}),
               EInvalidGraphic);
  EXPECT_EQ(BmpCodec::Decode(file).Width, 2048);
}

// Each image's BitCount picks its encoded depth, and alpha 0 survives the round trip. At 8 bits
// the decoded icon reports a full 256-entry palette.
TEST(IconCodec, RoundTripKeepsSizesDepthsAndTransparency) {
  Image large(32, 32, kRed);
  large.BitCount = 24;
  large.At(0, 0).A = 0;  // transparent corner
  Image small(16, 16, kBlue);
  small.BitCount = 8;
  small.At(15, 15) = kGreen;
  small.At(3, 4).A = 0;
  const Image images[] = {large, small};
  const Bytes file = BmpCodec::EncodeIcon(images);

  const auto entries = BmpCodec::ReadIconDirectory(file);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Width, 32);
  EXPECT_EQ(entries[0].BitCount, 24);
  EXPECT_EQ(entries[1].Height, 16);
  EXPECT_EQ(entries[1].BitCount, 8);

  const auto back = BmpCodec::DecodeIcon(file);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].At(0, 0).A, 0);
  EXPECT_EQ(back[0].At(1, 0), kRed);
  EXPECT_EQ(back[1].BitCount, 8);
  EXPECT_EQ(back[1].Palette.size(), 256u);
  EXPECT_EQ(back[1].At(15, 15), kGreen);
  EXPECT_EQ(back[1].At(0, 15), kBlue);
  EXPECT_EQ(back[1].At(3, 4).A, 0);
}

// An icon file starts with a 6-byte directory header: reserved, type at 2, count at 4. Then come
// 16-byte entries whose byte size is at entry offset 8 and image offset at 12.
TEST(IconCodec, RejectsMalformedDirectories) {
  Image image(16, 16, kRed);
  image.BitCount = 24;
  const Image images[] = {image};
  const Bytes valid = BmpCodec::EncodeIcon(images);
  const Malformed cases[] = {
      {"empty", [] { return Bytes{}; }},
      {"cursor type",
       [&] {
         auto f = valid;
         f[2] = 2;
         return f;
       }},
      {"no images",
       [&] {
         auto f = valid;
         f[4] = 0;
         return f;
       }},
      {"directory past the end",
       [&] {
         // A count of 9 needs 6 + 9 * 16 bytes of entries alone.
         auto f = valid;
         f[4] = 9;
         return f;
       }},
      {"image past the end",
       [&] {
         auto f = valid;
         Set32(f, 6 + 8, 100000);
         return f;
       }},
      {"offset past the end",
       [&] {
         auto f = valid;
         Set32(f, 6 + 12, 100000);
         return f;
       }},
      {"truncated mask",
       [&] {
         auto f = valid;
         // For 16 x 16 at 24 bits, 40 + 16 * 48 covers the header and colour rows but not the AND
         // mask of 16 rows of 4 bytes. The file is cut to match, so the mask is missing.
         Set32(f, 6 + 8, 40 + 16 * 48);
         f.resize(6 + 16 + 40 + 16 * 48);
         return f;
       }},
  };
  for (const Malformed& c : cases) {
    const Bytes file = c.make();
    EXPECT_THROW(BmpCodec::DecodeIcon(file), EInvalidGraphic) << c.name;
  }
  // A width of 300 cannot be described by the one-byte width in a directory entry.
  Image tooBig(300, 1);
  tooBig.BitCount = 24;
  const Image big[] = {tooBig};
  EXPECT_THROW(BmpCodec::EncodeIcon(big), EInvalidGraphic);
}
