#include "ContactSheet.h"

#include <algorithm>
#include <string>

#include "Canvas.h"

namespace art {

namespace {

// 3 x 5 digits, one row of bits per line, the high bit on the left.
constexpr unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

void Number(Canvas& c, int x, int y, int n, int scale, Color ink) {
  const std::string text = std::to_string(n);
  for (char ch : text) {
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kDigits[ch - '0'][row] & (4 >> col))
          c.Fill({x + col * scale, y + row * scale, scale, scale}, ink);
    x += 4 * scale;
  }
}

}  // namespace

BmpCodec::Image ContactSheet(const std::vector<BmpCodec::Image>& pictures, int scale) {
  // Rows of pictures, wrapped at a fixed width; each cell has its number above.
  constexpr int kMaxWidth = 1400;
  const int gap = 12, label = 5 * 2 + 6;
  std::vector<Rect> cells;
  int x = gap, y = gap, rowHeight = 0, sheetWidth = 0;
  for (const auto& p : pictures) {
    const int w = p.Width * scale, h = p.Height * scale + label;
    if (x + w + gap > kMaxWidth && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    cells.push_back({x, y, w, h});
    x += w + gap;
    rowHeight = std::max(rowHeight, h);
    sheetWidth = std::max(sheetWidth, x);
  }
  Canvas sheet(sheetWidth, y + rowHeight + gap, {96, 104, 118});
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Rect& cell = cells[i];
    Number(sheet, cell.X, cell.Y, static_cast<int>(i), 2, {255, 255, 255});
    const auto& p = pictures[i];
    for (int py = 0; py < p.Height; ++py)
      for (int px = 0; px < p.Width; ++px) {
        const auto& c = p.At(px, py);
        sheet.Fill({cell.X + px * scale, cell.Y + label + py * scale, scale, scale},
                   {c.R, c.G, c.B});
      }
  }
  return sheet.Image();
}

}  // namespace art
