// Windows BMP files to and from 32-bit pixel images, without any Windows header.
//
// Decoding accepts the DIB header versions in common use (core, info, V2 to V5), 1, 4, 8, 16,
// 24 and 32 bits per pixel, uncompressed, RLE4/RLE8 and bit-field layouts, rows stored bottom-up
// or top-down. Malformed input raises EInvalidGraphic; no allocation is made before the file has
// been shown to hold the data it claims, and Limits caps what a small file may expand into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "SysUtils.h"

// Raised for image data that cannot be read or written.
VODED_EXCEPTION(EInvalidGraphic, Exception)

namespace BmpCodec {

// One pixel in the memory order of 32-bit DIBs.
struct Bgra {
  std::uint8_t B = 0, G = 0, R = 0, A = 0;

  friend bool operator==(const Bgra&, const Bgra&) = default;
};

constexpr Bgra Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return {b, g, r, 255};
}

struct Image {
  int Width = 0;
  int Height = 0;
  // Bits per pixel of the file the image was read from (1, 4, 8, 16, 24 or 32).
  int BitCount = 32;
  // Colour table of an indexed (1, 4 or 8-bit) file, as stored.
  std::vector<Bgra> Palette;
  // For indexed files: the colour-table index of every pixel, top row first. Indices past the
  // end of the table are kept as read (they decode to black).
  std::vector<std::uint8_t> Indices;
  // Top row first. Alpha is the stored fourth byte for 32-bit files and 255 otherwise.
  std::vector<Bgra> Pixels;

  Image() = default;
  Image(int width, int height, Bgra fill = Rgb(0, 0, 0));

  bool Empty() const { return Width <= 0 || Height <= 0; }
  Bgra& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
  const Bgra& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

struct Limits {
  int MaxDimension = 32767;
  std::int64_t MaxPixels = std::int64_t{1} << 24;
};

// A whole BMP file ("BM" file header, DIB header, colour table, pixels).
Image Decode(std::span<const std::uint8_t> file, const Limits& limits = {});

// A packed DIB: DIB header, colour table and pixels with no file header, as in RT_BITMAP
// resources and the clipboard.
Image DecodeDib(std::span<const std::uint8_t> dib, const Limits& limits = {});

// Writes a BMP file with a 40-byte header, rows bottom-up. bitCount 24 and 32 store the pixels
// (32 keeps alpha); 1, 4 and 8 store a colour table: the image's palette first, then every
// further colour the pixels use, in order of first use; more colours than fit raise
// EInvalidGraphic. Empty images raise too.
std::vector<std::uint8_t> Encode(const Image& image, int bitCount);

// One image of an .ico file as its directory describes it.
struct IconEntry {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;
  std::size_t Offset = 0;
  std::size_t Size = 0;
  bool Png = false;  // a PNG-compressed image, not a DIB
};

// The directory of an .ico file; raises EInvalidGraphic unless every image lies in the file.
std::vector<IconEntry> ReadIconDirectory(std::span<const std::uint8_t> file);

// The DIB images of an .ico file in file order (PNG images are skipped). Pixels the AND mask
// marks transparent get alpha 0; 32-bit images with alpha keep it.
std::vector<Image> DecodeIcon(std::span<const std::uint8_t> file, const Limits& limits = {});

// Writes an .ico file with one entry per image, each at the image's BitCount (1, 4 or 8 with a
// colour table, 24, or 32 with alpha). Pixels of alpha 0 are transparent: black in the colour
// part and set in the AND mask. Images are at most 256 x 256.
std::vector<std::uint8_t> EncodeIcon(std::span<const Image> images);

// Bytes in one stored row of a DIB: width * bitCount bits rounded up to 32 bits.
constexpr std::int64_t RowStride(std::int64_t width, int bitCount) {
  return (width * bitCount + 31) / 32 * 4;
}

}  // namespace BmpCodec
