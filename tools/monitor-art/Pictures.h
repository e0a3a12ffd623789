// The monitor window's pictures: the connector pictures, the four status pictures, the set-up
// button's glyph and the program icon. Transparent pixels have alpha 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Raster.h"

namespace monitor_art {

constexpr Bgra kOrangeStatus = Rgb(245, 150, 30);

// 60 x 24: an orange circuit board with a connector plugged in.
BmpCodec::Image ConnectorPlugged();
// 60 x 24: the board in grey, the connector pulled out and crossed out in red.
BmpCodec::Image ConnectorUnplugged();
// 64 x 24: Word in black on a rounded panel of Colour.
BmpCodec::Image StatusPicture(std::string_view Word, Bgra Colour);
// 22 x 18: a spanner on magenta (the glyph's transparent colour, its lower-left pixel).
BmpCodec::Image SetupGlyph();
// The icon's images: 32 x 32 (24 bits) and 16 x 16 (256 colours).
std::vector<BmpCodec::Image> IconImages();

struct OutputFile {
  std::string Name;
  std::vector<std::uint8_t> Bytes;
};

// Everything the generator writes, by file name: the pictures as BMP files (transparent
// pixels magenta), the icon, and as hex text for the form description the bytes of the image
// lists' "Bitmap", the glyph's "Glyph.Data" and the form's "Icon.Data".
std::vector<OutputFile> Files();

}  // namespace monitor_art
