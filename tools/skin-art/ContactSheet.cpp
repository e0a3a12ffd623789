/*
 * Builds two scaled-up debug pictures out of member images. The contact sheet lays the pictures
 * out in rows that wrap at a fixed width, enlarges each pixel to a scale-by-scale square and draws
 * the picture's index above it in a 3 by 5 digit font. The window preview first builds a small
 * canvas. On it, two windows are assembled from frame pieces and caption buttons through
 * three-slice copies. The whole canvas is then enlarged with the same nearest-pixel Blit, and Blit
 * skips magenta, so later copies layer over earlier ones.
 */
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

// Draws n in decimal by reading each digit's five rows of bits: column 0 tests the bit worth 4,
// column 2 the bit worth 1, and each set bit becomes a scale by scale square.
void Number(Canvas& c, int x, int y, int n, int scale, Color ink) {
  const std::string text = std::to_string(n);
  for (char ch : text) {
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kDigits[ch - '0'][row] & (4 >> col))
          c.Fill({x + col * scale, y + row * scale, scale, scale}, ink);
    // Each digit takes three columns plus one blank one, so with scale 2 the digits start 8 pixels
    // apart.
    x += 4 * scale;
  }
}

}  // namespace

BmpCodec::Image ContactSheet(const std::vector<BmpCodec::Image>& pictures, int scale) {
  // Rows of pictures, wrapped at a fixed width; each cell has its number above.
  constexpr int kMaxWidth = 1400;
  // The label band is the digit height at the scale 2 that Number is called with (5 * 2 = 10
  // pixels) plus 6 pixels of space above the picture.
  const int gap = 12, label = 5 * 2 + 6;
  std::vector<Rect> cells;
  int x = gap, y = gap, rowHeight = 0, sheetWidth = 0;
  for (const auto& p : pictures) {
    const int w = p.Width * scale, h = p.Height * scale + label;
    // A cell wraps to a new row only if it would pass kMaxWidth and is not already first in its
    // row, so a picture wider than the limit gets a row to itself. With scale 4 and 300-pixel
    // pictures, the first cell ends at 12 + 1200 + 12 = 1224, which fits; the second would reach
    // 2436 and wraps.
    if (x + w + gap > kMaxWidth && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    cells.push_back({x, y, w, h});
    x += w + gap;
    rowHeight = std::max(rowHeight, h);
    // x has already moved past the cell's trailing gap, so the sheet width keeps a right margin.
    // With no pictures the width stays 0.
    sheetWidth = std::max(sheetWidth, x);
  }
  // Height is the last row's top plus its tallest cell plus the bottom gap.
  Canvas sheet(sheetWidth, y + rowHeight + gap, {96, 104, 118});
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Rect& cell = cells[i];
    Number(sheet, cell.X, cell.Y, static_cast<int>(i), 2, {255, 255, 255});
    const auto& p = pictures[i];
    for (int py = 0; py < p.Height; ++py)
      for (int px = 0; px < p.Width; ++px) {
        const auto& c = p.At(px, py);
        // Each source pixel becomes a scale by scale square below the label band, with its colour
        // copied as is.
        sheet.Fill({cell.X + px * scale, cell.Y + label + py * scale, scale, scale},
                   {c.R, c.G, c.B});
      }
  }
  return sheet.Image();
}

namespace {

// Copies the source rectangle stretched into the target rectangle; magenta
// source pixels leave the target as it is.
void Blit(Canvas& to, Rect target, const BmpCodec::Image& from, Rect source) {
  // Nearest-pixel sampling by integer division: a 10-pixel source drawn 25 wide maps target x 24
  // to 24 * 10 / 25 = 9.
  for (int y = 0; y < target.H; ++y)
    for (int x = 0; x < target.W; ++x) {
      const int sx = source.X + x * source.W / std::max(target.W, 1);
      const int sy = source.Y + y * source.H / std::max(target.H, 1);
      const auto& p = from.At(sx, sy);
      const Color c{p.R, p.G, p.B};
      // Magenta counts as transparent.
      if (!(c == kMagenta)) to.Set(target.X + x, target.Y + y, c);
    }
}

// Three slices along one axis: the ends unscaled, the middle stretched.
void ThreeSlice(Canvas& to, Rect target, const BmpCodec::Image& from, Rect source, int first,
                int last, bool vertical) {
  // first and last are the lengths of the end pieces, equal in source and target, so they copy 1:1
  // and only the middle stretches to fill the rest.
  if (vertical) {
    Blit(to, {target.X, target.Y, target.W, first}, from, {source.X, source.Y, source.W, first});
    Blit(to, {target.X, target.Y + first, target.W, target.H - first - last}, from,
         {source.X, source.Y + first, source.W, source.H - first - last});
    Blit(to, {target.X, target.Bottom() - last, target.W, last}, from,
         {source.X, source.Bottom() - last, source.W, last});
  } else {
    Blit(to, {target.X, target.Y, first, target.H}, from, {source.X, source.Y, first, source.H});
    Blit(to, {target.X + first, target.Y, target.W - first - last, target.H}, from,
         {source.X + first, source.Y, source.W - first - last, source.H});
    Blit(to, {target.Right() - last, target.Y, last, target.H}, from,
         {source.Right() - last, source.Y, last, source.H});
  }
}

}  // namespace

BmpCodec::Image WindowPreview(const BmpCodec::Image& left, const BmpCodec::Image& top,
                              const BmpCodec::Image& right, const BmpCodec::Image& bottom,
                              const std::vector<const BmpCodec::Image*>& buttons, int scale) {
  constexpr int W = 300, H = 120, gap = 10;
  // Each frame piece holds two states: side pieces as two halves side by side, top and bottom
  // pieces as two halves stacked. k 0 takes the first half and is drawn as the upper window.
  const int side = left.Width / 2, title = top.Height / 2, foot = bottom.Height / 2;
  // Room for two 300 by 120 windows stacked with 10-pixel gaps: 320 by 270.
  Canvas small(W + 2 * gap, 2 * H + 3 * gap, {96, 104, 118});
  // Distance from the window's right edge to the left edge of buttons 0, 1 and 2.
  const int xcoords[] = {25, 49, 73};
  for (int k = 0; k < 2; ++k) {
    const Rect win{gap, gap + k * (H + gap), W, H};
    // The client area is filled first, so the frame pieces drawn next cover its edges.
    small.Fill({win.X + side, win.Y + title, W - 2 * side, H - title - foot}, {227, 238, 253});
    // Side pieces keep 28 rows at the top and 5 at the bottom; the middle stretches to 120 - 28 -
    // 5 = 87 rows.
    ThreeSlice(small, {win.X, win.Y, side, H}, left, {k * side, 0, side, left.Height}, 28, 5, true);
    ThreeSlice(small, {win.Right() - side, win.Y, side, H}, right,
               {k * side, 0, side, right.Height}, 28, 5, true);
    // Top and bottom pieces span between the two sides, with 8 pixels at each end left unscaled.
    ThreeSlice(small, {win.X + side, win.Y, W - 2 * side, title}, top,
               {0, k * title, top.Width, title}, 8, 8, false);
    ThreeSlice(small, {win.X + side, win.Bottom() - foot, W - 2 * side, foot}, bottom,
               {0, k * foot, bottom.Width, foot}, 8, 8, false);
    // Buttons beyond the third are ignored.
    for (std::size_t b = 0; b < buttons.size() && b < 3; ++b) {
      const BmpCodec::Image& img = *buttons[b];
      // A button image is read as six equal frames side by side; the upper window uses frame 0 and
      // the lower window frame 3, each at its own size.
      const int fw = img.Width / 6;
      Blit(small, {win.Right() - xcoords[b], win.Y + 5, fw, img.Height}, img,
           {(k == 0 ? 0 : 3) * fw, 0, fw, img.Height});
    }
  }
  Canvas big(small.Width() * scale, small.Height() * scale);
  // Blitting the whole canvas onto one scale times as large makes each pixel a block: with scale
  // 2, target x 5 reads 5 * 320 / 640 = 2.
  Blit(big, {0, 0, big.Width(), big.Height()}, small.Image(),
       {0, 0, small.Width(), small.Height()});
  return big.Image();
}

}  // namespace art
