/*
 * Reads BMP files, packed DIBs and the DIB images of .ico files into top-row-first BGRA images,
 * and writes images back as BMP or .ico files. Decoding goes through ReadLayout, which checks the
 * header and works out every offset before any pixel buffer is sized; ReadPalette then reads the
 * colour table, ReadRows or ReadRle fill Indices or Pixels, and indexed results are finally mapped
 * through the palette. Encoding checks the depth, builds a colour table for 1, 4 and 8 bits with
 * BuildTable, then appends header, table and padded rows. Icon code reuses the same pieces with
 * the height halved and a 1-bit AND mask after the colour rows.
 */
#include "BmpCodec.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

VODED_CLASS(EInvalidGraphic)

namespace BmpCodec {

namespace {

// The biCompression codes of the DIB header: BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS and
// BI_ALPHABITFIELDS.
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitFields = 3,
                        kBiAlphaBitFields = 6;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

[[noreturn]] void Fail(const std::string& what) {
  throw EInvalidGraphic("Invalid BMP: " + what);
}

// Little-endian reads; span indexing is unchecked, so callers must already have shown that the
// bytes exist.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(U32(b, at));
}

// One channel of a bit-field layout: where it sits and how to widen it to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  // The mask shifted down must be a run of ones (2^k - 1), which is the case exactly when field &
  // (field + 1) is zero. Example: 0x7C00 gives shift 10 and field 31, and 31 & 32 is 0; 0x0500
  // gives field 5, and 5 & 6 is 4, so it fails. A full 0xFFFFFFFF passes because field + 1 wraps
  // to 0.
  explicit Channel(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    const std::uint32_t field = m >> shift;
    if ((field & (field + 1)) != 0) Fail("bit-field mask is not contiguous");
    max = field;
  }

  // Scales the field to 0..255 with rounding; the 64-bit product keeps a 32-bit field times 255
  // from overflowing. Example with max 31: value 16 gives (4080 + 15) / 31 = 132.
  std::uint8_t Extract(std::uint32_t v) const {
    if (mask == 0) return 0;
    const std::uint64_t value = (v & mask) >> shift;
    return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
  }
};

// What the DIB header says, checked for consistency, before any pixel is touched.
struct Layout {
  int width = 0;
  int height = 0;  // always positive
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t masks[4] = {};  // red, green, blue, alpha
  bool hasMasks = false;
  std::size_t paletteAt = 0;
  std::size_t paletteCount = 0;
  std::size_t entrySize = 4;
  std::size_t pixelsAt = 0;
};

// declaredPixelsAt is the file header's pixel offset, or 0 for packed DIBs and icon images, where
// pixels follow the colour table directly. On return, the palette, masks and pixel start all lie
// inside data.
Layout ReadLayout(std::span<const std::uint8_t> data, std::size_t headerAt,
                  std::size_t declaredPixelsAt, const Limits& limits) {
  if (data.size() < headerAt + 4) Fail("truncated header");
  const std::uint32_t headerSize = U32(data, headerAt);
  if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 &&
      headerSize != 108 && headerSize != 124)
    Fail("unsupported header size " + std::to_string(headerSize));
  // The check at headerAt + 4 above keeps this subtraction from wrapping.
  if (data.size() - headerAt < headerSize) Fail("truncated header");

  Layout l;
  // 64-bit so that negating the most negative 32-bit height and the width * height product cannot
  // overflow.
  std::int64_t width, height;
  std::size_t clrUsed = 0;
  // The 12-byte core header has 16-bit sizes, no compression or colour-count field, and 3-byte
  // table entries.
  if (headerSize == 12) {
    width = U16(data, headerAt + 4);
    height = U16(data, headerAt + 6);
    l.bitCount = U16(data, headerAt + 10);
    l.entrySize = 3;
  } else {
    width = I32(data, headerAt + 4);
    height = I32(data, headerAt + 8);
    l.bitCount = U16(data, headerAt + 14);
    l.compression = U32(data, headerAt + 16);
    clrUsed = U32(data, headerAt + 32);
  }

  if (height < 0) {
    l.topDown = true;
    height = -height;
  }
  if (width <= 0 || height <= 0) Fail("empty or negative size");
  if (width > limits.MaxDimension || height > limits.MaxDimension ||
      width * height > limits.MaxPixels)
    Fail("image too large");
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height);

  switch (l.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      Fail("unsupported bit count " + std::to_string(l.bitCount));
  }
  switch (l.compression) {
    case kBiRgb:
      break;
    case kBiRle8:
      // RLE data is only accepted bottom-up, matching ReadRle's row order.
      if (l.bitCount != 8 || l.topDown) Fail("bad RLE8 layout");
      break;
    case kBiRle4:
      if (l.bitCount != 4 || l.topDown) Fail("bad RLE4 layout");
      break;
    case kBiBitFields:
    case kBiAlphaBitFields:
      if (l.bitCount != 16 && l.bitCount != 32) Fail("bit fields need 16 or 32 bits");
      l.hasMasks = true;
      break;
    default:
      Fail("unsupported compression " + std::to_string(l.compression));
  }

  std::size_t afterHeader = headerAt + headerSize;
  if (l.hasMasks) {
    // A 40-byte header is followed by the masks; later versions carry them inside.
    std::size_t count = l.compression == kBiAlphaBitFields ? 4 : 3;
    std::size_t at = headerAt + 40;
    if (headerSize == kInfoHeaderSize) {
      if (data.size() - afterHeader < 4 * count) Fail("truncated bit-field masks");
      afterHeader += 4 * count;
    } else {
      // Headers of 52 bytes or more already hold the masks at offset 40: three in a 52-byte
      // header, four (with alpha) from 56 bytes on.
      count = headerSize >= 56 ? 4 : 3;
    }
    for (std::size_t i = 0; i < count; ++i) l.masks[i] = U32(data, at + 4 * i);
  } else if (l.bitCount == 16) {
    // Without masks, 16-bit pixels are 5-5-5 with the top bit unused and no alpha.
    l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
  }

  // Indexed depths take biClrUsed entries, or 2^bitCount when it is 0, capped at 2^bitCount;
  // deeper images may still carry a table of biClrUsed entries, which is skipped but never used.
  const std::size_t tableMax = l.bitCount <= 8 ? std::size_t{1} << l.bitCount : 0;
  l.paletteAt = afterHeader;
  std::size_t tableCount = l.bitCount <= 8 ? (clrUsed == 0 ? tableMax : clrUsed) : clrUsed;
  if (l.bitCount <= 8) tableCount = std::min(tableCount, tableMax);

  // Example: an 8-bit file with biClrUsed 0 and offset 14 + 40 + 256 keeps min(256, 256 / 4) = 64
  // entries. An offset of 0 falls through to the packed-DIB case.
  if (declaredPixelsAt != 0) {
    if (declaredPixelsAt < afterHeader || declaredPixelsAt > data.size())
      Fail("pixel data offset out of range");
    l.pixelsAt = declaredPixelsAt;
    // Writers disagree on the table size; the offset says how much of it is really there.
    tableCount = std::min(tableCount, (declaredPixelsAt - afterHeader) / l.entrySize);
  } else {
    // With no declared offset the table must fit in the remaining bytes, and the pixels start
    // right after it.
    if (tableCount > (data.size() - afterHeader) / l.entrySize) Fail("truncated colour table");
    l.pixelsAt = afterHeader + tableCount * l.entrySize;
  }
  l.paletteCount = l.bitCount <= 8 ? tableCount : 0;
  if (l.bitCount <= 8 && l.paletteCount == 0) Fail("missing colour table");
  return l;
}

std::vector<Bgra> ReadPalette(std::span<const std::uint8_t> data, const Layout& l) {
  std::vector<Bgra> palette(l.paletteCount);
  for (std::size_t i = 0; i < l.paletteCount; ++i) {
    const std::size_t at = l.paletteAt + i * l.entrySize;
    palette[i] = Bgra{data[at], data[at + 1], data[at + 2], 255};
  }
  return palette;
}

// Uncompressed rows. The last row may lack its padding, which some writers drop.
void ReadRows(std::span<const std::uint8_t> data, const Layout& l, Image& image) {
  // Every row but the last must have its padding. Example: width 3 at 24 bits gives stride 12 and
  // a last row of 9 bytes, so a two-row image needs 21 bytes.
  const std::int64_t stride = RowStride(l.width, l.bitCount);
  const std::int64_t lastRow = (std::int64_t{l.width} * l.bitCount + 7) / 8;
  const std::int64_t needed = stride * (l.height - 1) + lastRow;
  if (static_cast<std::int64_t>(data.size() - l.pixelsAt) < needed) Fail("truncated pixel data");

  const bool indexed = l.bitCount <= 8;
  if (indexed) image.Indices.resize(static_cast<std::size_t>(l.width) * l.height);
  const Channel r(l.masks[0]), g(l.masks[1]), b(l.masks[2]), a(l.masks[3]);

  for (int row = 0; row < l.height; ++row) {
    // Bottom-up files store the last image row first.
    const int y = l.topDown ? row : l.height - 1 - row;
    const std::size_t at = l.pixelsAt + static_cast<std::size_t>(stride) * row;
    Bgra* out = &image.At(0, y);
    switch (l.bitCount) {
      case 1:
      case 4:
      case 8: {
        std::uint8_t* idx = &image.Indices[static_cast<std::size_t>(y) * l.width];
        // Pixels are packed from the most significant bit. At 4 bits, x = 0 gives shift 4 (high
        // nibble) and x = 1 gives shift 0; at 1 bit, x = 0 uses bit 7. Only Indices are written
        // here; DecodeAt fills Pixels from the palette.
        const int perByte = 8 / l.bitCount;
        const unsigned valueMask = (1u << l.bitCount) - 1;
        for (int x = 0; x < l.width; ++x) {
          const std::uint8_t byte = data[at + x / perByte];
          const int shift = 8 - l.bitCount * (x % perByte + 1);
          idx[x] = static_cast<std::uint8_t>((byte >> shift) & valueMask);
        }
        break;
      }
      case 16:
        for (int x = 0; x < l.width; ++x) {
          const std::uint32_t v = U16(data, at + 2 * x);
          // Alpha comes from the fourth mask only when one was given; otherwise the pixel is
          // opaque.
          out[x] = Bgra{b.Extract(v), g.Extract(v), r.Extract(v),
                        l.masks[3] ? a.Extract(v) : std::uint8_t{255}};
        }
        break;
      case 24:
        for (int x = 0; x < l.width; ++x) {
          const std::size_t p = at + 3 * x;
          out[x] = Bgra{data[p], data[p + 1], data[p + 2], 255};
        }
        break;
      case 32:
        // Without masks the fourth stored byte becomes alpha as it is, even when a file leaves it
        // zero.
        if (l.hasMasks) {
          for (int x = 0; x < l.width; ++x) {
            const std::uint32_t v = U32(data, at + 4 * x);
            out[x] = Bgra{b.Extract(v), g.Extract(v), r.Extract(v),
                          l.masks[3] ? a.Extract(v) : std::uint8_t{255}};
          }
        } else {
          for (int x = 0; x < l.width; ++x) {
            const std::size_t p = at + 4 * x;
            out[x] = Bgra{data[p], data[p + 1], data[p + 2], data[p + 3]};
          }
        }
        break;
    }
  }
}

// RLE4/RLE8: runs and literal groups of indices; rows bottom-up; skipped pixels stay index 0.
void ReadRle(std::span<const std::uint8_t> data, const Layout& l, Image& image) {
  image.Indices.assign(static_cast<std::size_t>(l.width) * l.height, 0);
  const bool four = l.compression == kBiRle4;
  std::size_t at = l.pixelsAt;
  std::int64_t x = 0, row = 0;
  // Pixels beyond the image are dropped but still move x, so a long run cannot write past its row.
  // Row counts from the bottom, hence the flipped index.
  auto put = [&](std::uint8_t index) {
    if (x < l.width && row < l.height)
      image.Indices[static_cast<std::size_t>(l.height - 1 - row) * l.width + x] = index;
    ++x;
  };
  auto need = [&](std::size_t n) {
    if (data.size() - at < n) Fail("truncated RLE data");
  };

  while (true) {
    need(2);
    const std::uint8_t count = data[at], value = data[at + 1];
    at += 2;
    // An encoded run repeats value count times; RLE4 alternates its two nibbles, so count 5 with
    // 0x12 gives 1, 2, 1, 2, 1.
    if (count > 0) {
      for (int i = 0; i < count; ++i)
        put(four ? static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 15) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta
      need(2);
      x += data[at];
      row += data[at + 1];
      at += 2;
    } else {  // literal group, padded to a 16-bit boundary
      // An absolute group of value pixels occupies value bytes (RLE8) or half of that rounded up
      // (RLE4), then a pad byte if that is odd. Example: 5 RLE4 pixels use 3 bytes plus 1 pad.
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      need(bytes + (bytes & 1));
      for (int i = 0; i < value; ++i) {
        const std::uint8_t byte = data[at + (four ? i / 2 : i)];
        put(four ? static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 15) : byte);
      }
      at += bytes + (bytes & 1);
    }
    // Decoding also stops once every row is passed, even without an end-of-bitmap marker. Each
    // pass consumes at least 2 bytes and need() fails at the end of data, so the loop always
    // finishes.
    if (row >= l.height) break;
  }
}

Image DecodeAt(std::span<const std::uint8_t> data, std::size_t headerAt,
               std::size_t declaredPixelsAt, const Limits& limits) {
  const Layout l = ReadLayout(data, headerAt, declaredPixelsAt, limits);
  Image image;
  image.Width = l.width;
  image.Height = l.height;
  image.BitCount = l.bitCount;
  image.Palette = ReadPalette(data, l);
  // Allocated only after ReadLayout has applied the size limits.
  image.Pixels.resize(static_cast<std::size_t>(l.width) * l.height);

  if (l.compression == kBiRle4 || l.compression == kBiRle8)
    ReadRle(data, l, image);
  else
    ReadRows(data, l, image);

  // Indexed images leave Pixels unset until here; indices past the table become opaque black.
  if (!image.Indices.empty()) {
    const Bgra black = Rgb(0, 0, 0);
    for (std::size_t i = 0; i < image.Indices.size(); ++i) {
      const std::uint8_t index = image.Indices[i];
      image.Pixels[i] = index < image.Palette.size() ? image.Palette[index] : black;
    }
  }
  return image;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Only blue, green and red form the key, so colours that differ only in alpha share one table
// entry.
std::uint32_t Key(const Bgra& c) {
  return static_cast<std::uint32_t>(c.B) | c.G << 8 | c.R << 16;
}

// Colour table and per-pixel indices for an indexed file.
void BuildTable(const Image& image, int bitCount, std::vector<Bgra>& table,
                std::vector<std::uint8_t>& indices) {
  // The image's palette fills the first slots, then each new pixel colour is appended in order of
  // first use. Example at 1 bit with no palette: black and white take slots 0 and 1, and a third
  // colour throws.
  const std::size_t tableMax = std::size_t{1} << bitCount;
  std::unordered_map<std::uint32_t, std::uint8_t> lookup;
  auto add = [&](const Bgra& c) -> std::uint8_t {
    auto [it, added] = lookup.try_emplace(Key(c), static_cast<std::uint8_t>(table.size()));
    if (added) {
      if (table.size() == tableMax)
        throw EInvalidGraphic("Image has more colours than a " + std::to_string(bitCount) +
                              "-bit BMP can hold");
      table.push_back(Bgra{c.B, c.G, c.R, 0});
    }
    return it->second;
  };
  if (image.Palette.size() > tableMax)
    throw EInvalidGraphic("Palette too large for a " + std::to_string(bitCount) + "-bit BMP");
  // Every palette entry gets a slot, even a repeated one, so indices stay as stored; the lookup
  // keeps the first slot of each colour.
  for (const Bgra& c : image.Palette) {
    if (!lookup.contains(Key(c))) lookup.emplace(Key(c), static_cast<std::uint8_t>(table.size()));
    table.push_back(Bgra{c.B, c.G, c.R, 0});
  }
  indices.reserve(image.Pixels.size());
  for (const Bgra& c : image.Pixels) indices.push_back(add(c));
}

}  // namespace

Image::Image(int w, int h, Bgra fill)
    : Width(w),
      Height(h),
      Pixels(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0), fill) {}

Image Decode(std::span<const std::uint8_t> file, const Limits& limits) {
  // offBits is bfOffBits at byte 10 of the 14-byte file header.
  if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') Fail("not a BMP file");
  const std::uint32_t offBits = U32(file, 10);
  return DecodeAt(file, kFileHeaderSize, offBits, limits);
}

Image DecodeDib(std::span<const std::uint8_t> dib, const Limits& limits) {
  return DecodeAt(dib, 0, 0, limits);
}

namespace {

void CheckEncodable(const Image& image, int bitCount, const char* what) {
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
    throw EInvalidGraphic("Cannot write a " + std::to_string(bitCount) + "-bit " + what);
  // Pixels must match Width * Height so that At and PutRows stay inside the vector. 16 bits cannot
  // be written.
  if (image.Empty() || image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height)
    throw EInvalidGraphic(std::string("Cannot write an empty ") + what);
}

void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bitCount,
                   std::size_t tableSize, std::int64_t imageSize) {
  // Writes the 40-byte info header: positive height means bottom-up, one plane, BI_RGB, zero
  // resolution, and tableSize as biClrUsed (0 means a full 2^bitCount table).
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bitCount));
  Put32(out, kBiRgb);
  Put32(out, static_cast<std::uint32_t>(imageSize));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(tableSize));
  Put32(out, 0);
}

void PutTable(std::vector<std::uint8_t>& out, const std::vector<Bgra>& table) {
  for (const Bgra& c : table) {
    out.push_back(c.B);
    out.push_back(c.G);
    out.push_back(c.R);
    out.push_back(0);
  }
}

// Rows bottom-up, each padded to 32 bits; indexed depths take their values from indices.
void PutRows(std::vector<std::uint8_t>& out, const Image& image, int bitCount,
             const std::vector<std::uint8_t>& indices) {
  const std::int64_t stride = RowStride(image.Width, bitCount);
  for (int y = image.Height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    const Bgra* in = &image.At(0, y);
    switch (bitCount) {
      case 24:
        for (int x = 0; x < image.Width; ++x) {
          out.push_back(in[x].B);
          out.push_back(in[x].G);
          out.push_back(in[x].R);
        }
        break;
      case 32:
        for (int x = 0; x < image.Width; ++x) {
          out.push_back(in[x].B);
          out.push_back(in[x].G);
          out.push_back(in[x].R);
          out.push_back(in[x].A);
        }
        break;
      default: {
        const std::uint8_t* idx = &indices[static_cast<std::size_t>(y) * image.Width];
        const int perByte = 8 / bitCount;
        std::uint8_t byte = 0;
        for (int x = 0; x < image.Width; ++x) {
          byte = static_cast<std::uint8_t>(byte | idx[x] << (8 - bitCount * (x % perByte + 1)));
          // A byte is flushed when full or at the last pixel. Example: 4-bit indices 1, 2, 3 give
          // 0x12 and 0x30, then the resize below pads to the stride of 4 bytes.
          if (x % perByte == perByte - 1 || x == image.Width - 1) {
            out.push_back(byte);
            byte = 0;
          }
        }
      }
    }
    // Zero-fills the row up to the 32-bit stride.
    out.resize(rowStart + static_cast<std::size_t>(stride), 0);
  }
}

}  // namespace

std::vector<std::uint8_t> Encode(const Image& image, int bitCount) {
  CheckEncodable(image, bitCount, "BMP");
  std::vector<Bgra> table;
  std::vector<std::uint8_t> indices;
  if (bitCount <= 8) BuildTable(image, bitCount, table, indices);

  // Example: a 2 x 2 image at 24 bits has stride 8, 16 bytes of pixels and offset 54, giving a
  // 70-byte file.
  const std::int64_t imageSize = RowStride(image.Width, bitCount) * image.Height;
  const std::size_t offBits = kFileHeaderSize + kInfoHeaderSize + 4 * table.size();
  // The file size field is 32 bits wide.
  if (offBits + imageSize > 0xFFFFFFFFu) throw EInvalidGraphic("Image too large for a BMP file");

  std::vector<std::uint8_t> out;
  out.reserve(offBits + static_cast<std::size_t>(imageSize));
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(offBits + imageSize));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(offBits));
  PutInfoHeader(out, image.Width, image.Height, bitCount, table.size(), imageSize);
  PutTable(out, table);
  PutRows(out, image, bitCount, indices);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Icons

std::vector<IconEntry> ReadIconDirectory(std::span<const std::uint8_t> file) {
  // An icon directory starts with reserved 0, type 1 and the image count, followed by 16-byte
  // entries.
  if (file.size() < 6 || U16(file, 0) != 0 || U16(file, 2) != 1) Fail("not an icon file");
  const std::size_t count = U16(file, 4);
  if (count == 0) Fail("icon without images");
  if (file.size() < 6 + 16 * count) Fail("truncated icon directory");
  std::vector<IconEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = 6 + 16 * i;
    IconEntry e;
    // A stored width or height of 0 means 256.
    e.Width = file[at] == 0 ? 256 : file[at];
    e.Height = file[at + 1] == 0 ? 256 : file[at + 1];
    e.BitCount = U16(file, at + 6);
    e.Size = U32(file, at + 8);
    e.Offset = U32(file, at + 12);
    // Compares without adding Offset and Size, so nothing can wrap; Size of at least 8 makes the
    // four PNG signature bytes below readable.
    if (e.Offset > file.size() || e.Size > file.size() - e.Offset || e.Size < 8)
      Fail("icon image outside the file");
    e.Png = file[e.Offset] == 0x89 && file[e.Offset + 1] == 'P' && file[e.Offset + 2] == 'N' &&
            file[e.Offset + 3] == 'G';
    entries.push_back(e);
  }
  return entries;
}

std::vector<Image> DecodeIcon(std::span<const std::uint8_t> file, const Limits& limits) {
  std::vector<Image> images;
  for (const IconEntry& e : ReadIconDirectory(file)) {
    if (e.Png) continue;
    const auto dib = file.subspan(e.Offset, e.Size);
    // The DIB header counts the colour rows and the AND mask rows together.
    Layout l = ReadLayout(dib, 0, 0, limits);
    // The colour part must be bottom-up and uncompressed. Example: a 32 x 32 icon declares height
    // 64, which is halved here so ReadRows reads only the colour rows; the limits were applied to
    // the doubled height.
    if (l.topDown || l.compression != kBiRgb || l.height < 2) Fail("bad icon image layout");
    l.height /= 2;
    Image image;
    image.Width = l.width;
    image.Height = l.height;
    image.BitCount = l.bitCount;
    image.Palette = ReadPalette(dib, l);
    image.Pixels.resize(static_cast<std::size_t>(l.width) * l.height);
    ReadRows(dib, l, image);
    for (std::size_t i = 0; i < image.Indices.size(); ++i) {
      const std::uint8_t index = image.Indices[i];
      image.Pixels[i] = index < image.Palette.size() ? image.Palette[index] : Rgb(0, 0, 0);
    }

    // The AND mask follows the colour rows at 1 bit per pixel, rows padded to 32 bits; widths 16
    // and 32 both give 4-byte mask rows.
    const std::size_t maskAt = l.pixelsAt + RowStride(l.width, l.bitCount) * l.height;
    const std::size_t maskStride = RowStride(l.width, 1);
    if (maskAt > dib.size() || dib.size() - maskAt < maskStride * l.height)
      Fail("truncated icon mask");
    // 32-bit images carry alpha; older ones leave it zero and rely on the mask alone.
    bool hasAlpha = false;
    // Any non-zero alpha in a 32-bit image means the mask is ignored; it is still bounds-checked
    // above.
    if (l.bitCount == 32)
      for (const Bgra& p : image.Pixels) hasAlpha = hasAlpha || p.A != 0;
    for (int y = 0; y < l.height; ++y) {
      const std::size_t row = maskAt + maskStride * (l.height - 1 - y);
      for (int x = 0; x < l.width; ++x) {
        // A set bit, read from the most significant bit, marks a transparent pixel.
        const bool transparent = (dib[row + x / 8] >> (7 - x % 8)) & 1;
        Bgra& p = image.At(x, y);
        if (!hasAlpha) p.A = transparent ? 0 : 255;
      }
    }
    images.push_back(std::move(image));
  }
  return images;
}

std::vector<std::uint8_t> EncodeIcon(std::span<const Image> images) {
  // The image count must fit the 16-bit field of the directory.
  if (images.empty() || images.size() > 0xFFFF) throw EInvalidGraphic("Cannot write an empty icon");
  std::vector<std::vector<std::uint8_t>> bodies;
  for (const Image& source : images) {
    const int bitCount = source.BitCount;
    CheckEncodable(source, bitCount, "icon");
    if (source.Width > 256 || source.Height > 256) throw EInvalidGraphic("Icon image too large");
    // Transparent pixels are black in the colour part and set in the AND mask.
    Image image = source;
    // Blackened pixels get alpha 255 from Rgb, which is why the mask below reads source rather
    // than image.
    if (bitCount != 32)
      for (Bgra& p : image.Pixels)
        if (p.A == 0) p = Rgb(0, 0, 0);
    std::vector<Bgra> table;
    std::vector<std::uint8_t> indices;
    if (bitCount <= 8) {
      BuildTable(image, bitCount, table, indices);
      // Padded to 2^bitCount entries because the header is written with biClrUsed 0, which means a
      // full table.
      table.resize(std::size_t{1} << bitCount, Bgra{});
    }
    const std::int64_t colourSize = RowStride(image.Width, bitCount) * image.Height;
    const std::int64_t maskStride = RowStride(image.Width, 1);
    std::vector<std::uint8_t> body;
    PutInfoHeader(body, image.Width, image.Height * 2, bitCount, 0,
                  colourSize + maskStride * image.Height);
    PutTable(body, table);
    PutRows(body, image, bitCount, indices);
    // Mask rows go bottom-up like the colour rows, with the most significant bit for the leftmost
    // pixel.
    for (int y = image.Height - 1; y >= 0; --y) {
      std::vector<std::uint8_t> row(static_cast<std::size_t>(maskStride), 0);
      for (int x = 0; x < image.Width; ++x)
        if (source.At(x, y).A == 0) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      body.insert(body.end(), row.begin(), row.end());
    }
    bodies.push_back(std::move(body));
  }

  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(images.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per image; two images start at
  // 38.
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Image& image = images[i];
    out.push_back(static_cast<std::uint8_t>(image.Width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(image.Height & 0xFF));
    // The colour-count byte holds 2 or 16 for 1 and 4 bits; 256 colours do not fit in it, so 8
    // bits and above write 0.
    out.push_back(static_cast<std::uint8_t>(image.BitCount <= 4 ? 1 << image.BitCount : 0));
    out.push_back(0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(image.BitCount));
    Put32(out, static_cast<std::uint32_t>(bodies[i].size()));
    Put32(out, static_cast<std::uint32_t>(offset));
    offset += bodies[i].size();
  }
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace BmpCodec
