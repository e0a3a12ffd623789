// Small pictures written as rows of letters, one a pixel (kLegend gives each colour's letter):
// bitmaps painted from them, and pixels read back as them.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "Graphics.h"

namespace letterpic {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

using TLegend = std::vector<std::pair<COLORREF, char>>;
inline const TLegend kLegend = {{kMagenta, 'm'}, {kGreen, 'g'}, {kRed, 'r'},
                                {kBlue, 'b'},    {kWhite, 'w'}, {kBlack, 'k'}};

// A bitmap drawn pixel by pixel through its canvas from rows of kLegend's letters.
inline void Paint(TBitmap& Bitmap, const std::vector<std::string>& Rows) {
  Bitmap.SetSize(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()));
  for (int y = 0; y < static_cast<int>(Rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(Rows[y].size()); ++x)
      for (const auto& [colour, letter] : kLegend)
        if (Rows[y][x] == letter) Bitmap.Canvas()->SetPixel(x, y, static_cast<TColor>(colour));
}

// The Width x Height pixels At(x, y) gives, as rows of Legend's letters ('?' for others).
template <class F>
std::vector<std::string> Letters(int Width, int Height, const TLegend& Legend, F At) {
  std::vector<std::string> rows;
  for (int y = 0; y < Height; ++y) {
    std::string row;
    for (int x = 0; x < Width; ++x) {
      const COLORREF c = At(x, y);
      char letter = '?';
      for (const auto& [colour, l] : Legend)
        if (c == colour) letter = l;
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace letterpic
