// The media player's button glyphs: for each of its nine buttons a black picture (enabled), a
// grey embossed one (disabled) and a coloured one, 16 x 12 on olive, the glyphs' transparent
// colour. Resource names are "EN_MPPLAY", "DI_MPPLAY", "CL_MPPLAY" and so on.
#pragma once

#include <string>
#include <vector>

#include "Pictures.h"

namespace monitor_art {

constexpr int kMediaGlyphWidth = 16;
constexpr int kMediaGlyphHeight = 12;
constexpr Bgra kOlive = Rgb(128, 128, 0);

// Button names in the player's order: MPPLAY, MPPAUSE, ... MPEJECT.
const std::vector<std::string>& MediaButtonNames();
// Kind 0 enabled, 1 disabled, 2 coloured; olive where the button face shows through.
BmpCodec::Image MediaGlyph(int Button, int Kind);
// "EN_MPPLAY.bmp" and the rest (24-bit BMP files), and "media.rc" that names them.
std::vector<OutputFile> MediaGlyphFiles();

}  // namespace monitor_art
