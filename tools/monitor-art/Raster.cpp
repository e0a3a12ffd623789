/*
 * Draws into an image pixel by pixel; every Raster method ends in Set, which ignores coordinates
 * outside the image, so shapes may overhang the edges. Shape tests each pixel centre (x + 0.5, y +
 * 0.5), and RoundBox, Stroke and Disc build on it, while Fill, Frame and VGradient paint
 * rectangles. Text and TextWidth share the built-in font's glyph widths, so callers can centre
 * text.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace monitor_art {

namespace {

// A bold capital font, 11 rows high, strokes two pixels wide; '#' is ink.
struct Glyph {
  char Letter;
  // Every row of a glyph must be as long as its first, which GlyphWidth reads: 7 for most letters,
  // 6 for I.
  const char* Rows[11];
};

constexpr Glyph kFont[] = {
    {'A',
     {"..###..", ".#####.", "##...##", "##...##", "##...##", "#######", "#######", "##...##",
      "##...##", "##...##", "##...##"}},
    {'B',
     {"######.", "#######", "##...##", "##...##", "######.", "######.", "##...##", "##...##",
      "##...##", "#######", "######."}},
    {'D',
     {"#####..", "######.", "##..###", "##...##", "##...##", "##...##", "##...##", "##...##",
      "##..###", "######.", "#####.."}},
    {'E',
     {"#######", "#######", "##.....", "##.....", "######.", "######.", "##.....", "##.....",
      "##.....", "#######", "#######"}},
    {'G',
     {".######", "#######", "##.....", "##.....", "##.....", "##..###", "##..###", "##...##",
      "##...##", "#######", ".#####."}},
    {'I',
     {"######", "######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..",
      "######", "######"}},
    {'L',
     {"##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....",
      "##.....", "#######", "#######"}},
    {'M',
     {"##...##", "###.###", "#######", "##.#.##", "##.#.##", "##...##", "##...##", "##...##",
      "##...##", "##...##", "##...##"}},
    {'O',
     {".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##",
      "##...##", "#######", ".#####."}},
    {'R',
     {"######.", "#######", "##...##", "##...##", "##..###", "######.", "#####..", "##.###.",
      "##..###", "##...##", "##...##"}},
    {'S',
     {".######", "#######", "##.....", "##.....", "######.", ".######", ".....##", ".....##",
      ".....##", "#######", "######."}},
    {'U',
     {"##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##",
      "##...##", "#######", ".#####."}},
    {'Y',
     {"##...##", "##...##", "###.###", ".#####.", "..###..", "..###..", "..###..", "..###..",
      "..###..", "..###..", "..###.."}},
};

const Glyph& Find(char Letter) {
  for (const Glyph& g : kFont)
    if (g.Letter == Letter) return g;
  // Any character not in kFont, a space or lowercase letter too, throws, so Text and TextWidth
  // throw for it.
  throw std::invalid_argument(std::string("no glyph for ") + Letter);
}

int GlyphWidth(const Glyph& g) {
  return static_cast<int>(std::string_view(g.Rows[0]).size());
}

}  // namespace

Bgra Mix(Bgra a, Bgra b, double t) {
  auto channel = [t](int x, int y) {
    // t is clamped to 0..1 and alpha comes from a; Mix(Rgb(200, 0, 0), black, 0.45) gives red 200
    // - 90 = 110.
    return static_cast<std::uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0)));
  };
  return Bgra{channel(a.B, b.B), channel(a.G, b.G), channel(a.R, b.R), a.A};
}

Raster::Raster(int Width, int Height, Bgra Fill) : FImage(Width, Height, Fill) {}

Bgra Raster::Get(int X, int Y) const {
  // Reads beyond the image give kClear, so neighbour tests at the border see kClear there.
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return kClear;
  return FImage.At(X, Y);
}

void Raster::Set(int X, int Y, Bgra C) {
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return;
  FImage.At(X, Y) = C;
}

void Raster::Fill(int X, int Y, int W, int H, Bgra C) {
  for (int y = Y; y < Y + H; ++y)
    for (int x = X; x < X + W; ++x) Set(x, y, C);
}

void Raster::VGradient(int X, int Y, int W, int H, Bgra Top, Bgra Bottom) {
  // Row y gets t = y / (H - 1), so the first row is Top and the last Bottom; a height of 1 uses
  // Top and avoids dividing by zero.
  for (int y = 0; y < H; ++y) Fill(X, Y + y, W, 1, Mix(Top, Bottom, H > 1 ? y / (H - 1.0) : 0));
}

void Raster::Frame(int X, int Y, int W, int H, Bgra C) {
  Fill(X, Y, W, 1, C);
  Fill(X, Y + H - 1, W, 1, C);
  Fill(X, Y, 1, H, C);
  Fill(X + W - 1, Y, 1, H, C);
}

void Raster::Shape(const std::function<bool(double, double)>& Inside,
                   const std::function<Bgra(int, int)>& Paint) {
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x)
      if (Inside(x + 0.5, y + 0.5)) Set(x, y, Paint(x, y));
}

void Raster::RoundBox(int X, int Y, int W, int H, int Radius, Bgra Border, Bgra Top, Bgra Bottom) {
  // Inside when the centre lies in the rectangle with its corners rounded off.
  auto inside = [=](double px, double py) {
    const double r = Radius;
    // Clamping into the rectangle shrunk by r gives the nearest inner point, and a centre within r
    // of it is inside. For RoundBox(0, 0, 64, 24, 4), pixel (0, 0) has centre (0.5, 0.5), nearest
    // point (4, 4), distance squared 24.5 > 16, so the corner is cut. std::clamp needs W and H of
    // at least 2 * Radius.
    const double cx = std::clamp(px, X + r, X + W - r);
    const double cy = std::clamp(py, Y + r, Y + H - r);
    return px >= X && px <= X + W && py >= Y && py <= Y + H &&
           (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
  };
  Shape(inside, [&](int, int y) { return Mix(Top, Bottom, H > 1 ? (y - Y) / (H - 1.0) : 0); });
  // The outline: inside pixels with a 4-neighbour outside.
  for (int y = Y; y < Y + H; ++y)
    for (int x = X; x < X + W; ++x) {
      if (!inside(x + 0.5, y + 0.5)) continue;
      // Neighbours are tested against the shape, not the image, so a pixel on the shape's edge is
      // outlined even where that neighbour lies off the image.
      if (!inside(x - 0.5, y + 0.5) || !inside(x + 1.5, y + 0.5) || !inside(x + 0.5, y - 0.5) ||
          !inside(x + 0.5, y + 1.5))
        Set(x, y, Border);
    }
}

void Raster::Stroke(double X1, double Y1, double X2, double Y2, double Width, Bgra C) {
  const double dx = X2 - X1, dy = Y2 - Y1, length2 = dx * dx + dy * dy;
  Shape(
      [=](double px, double py) {
        // t projects the centre onto the segment, clamped to its ends, which gives round caps; a
        // zero-length segment becomes a disc at (X1, Y1).
        const double t =
            length2 > 0 ? std::clamp(((px - X1) * dx + (py - Y1) * dy) / length2, 0.0, 1.0) : 0.0;
        const double qx = X1 + t * dx - px, qy = Y1 + t * dy - py;
        return qx * qx + qy * qy <= Width * Width / 4;
      },
      [C](int, int) { return C; });
}

void Raster::Disc(double CX, double CY, double R, Bgra C) {
  Shape(
      [=](double px, double py) { return (px - CX) * (px - CX) + (py - CY) * (py - CY) <= R * R; },
      [C](int, int) { return C; });
}

void Raster::Outline(Bgra C, Bgra OutlineColour) {
  // Edge pixels are gathered before any is painted, so new outline pixels do not change the tests
  // for their neighbours; only pixels of exactly C with an alpha-0 neighbour count.
  std::vector<std::pair<int, int>> edge;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) {
      if (Get(x, y) != C) continue;
      const Bgra n[] = {Get(x - 1, y), Get(x + 1, y), Get(x, y - 1), Get(x, y + 1)};
      for (const Bgra& b : n)
        if (b.A == 0) {
          edge.emplace_back(x, y);
          break;
        }
    }
  for (auto [x, y] : edge) Set(x, y, OutlineColour);
}

void Raster::Text(int X, int Y, std::string_view S, int Gap, Bgra Ink) {
  for (char letter : S) {
    const Glyph& g = Find(letter);
    for (int row = 0; row < 11; ++row)
      for (int col = 0; col < GlyphWidth(g); ++col)
        if (g.Rows[row][col] == '#') Set(X + col, Y + row, Ink);
    X += GlyphWidth(g) + Gap;
  }
}

int TextWidth(std::string_view S, int Gap) {
  int width = 0;
  for (char letter : S) width += GlyphWidth(Find(letter)) + Gap;
  // The last letter has no gap after it: "IDLE" with Gap 2 is 6 + 7 + 7 + 7 + 3 * 2 = 33.
  return S.empty() ? 0 : width - Gap;
}

int TextHeight() {
  return 11;
}

}  // namespace monitor_art
