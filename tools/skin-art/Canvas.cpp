/*
 * Drawing primitives over a BmpCodec image, with integer Rect coordinates and Color channels
 * blended by Mix. Every write goes through Set, which drops pixels outside the image, so shapes
 * may overhang the edges; Get clamps instead. Frame and StackedFrame cut the image into equal
 * cells for strips of control states. RoundBox and Disc decide each pixel by its distance from a
 * circle centre, using fixed thresholds and no blending.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Linear step rounded half away from zero by lround, then clamped, so a t outside 0 to 1 still
// gives a byte. For example, a 200, b 100 and t 0.25 give 175.
int Channel(int a, int b, double t) {
  return std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255);
}

}  // namespace

Color Mix(Color a, Color b, double t) {
  return {Channel(a.R, b.R, t), Channel(a.G, b.G, t), Channel(a.B, b.B, t)};
}

Canvas::Canvas(int width, int height, Color fill) : FImage(width, height) {
  Fill({0, 0, width, height}, fill);
}

// Cell k counts from 1, and cells sit side by side. With width 100 and n 5, w is 20, so k 3 starts
// at x 40. If the width does not divide by n, the rightmost columns lie in no cell.
Rect Canvas::Frame(int k, int n) const {
  const int w = Width() / n;
  return {(k - 1) * w, 0, w, Height()};
}

Rect Canvas::StackedFrame(int k, int n) const {
  const int h = Height() / n;
  return {0, (k - 1) * h, Width(), h};
}

// Coordinates outside the image are ignored, so callers may draw shapes that overhang an edge.
void Canvas::Set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  FImage.At(x, y) = BmpCodec::Rgb(static_cast<std::uint8_t>(c.R), static_cast<std::uint8_t>(c.G),
                                  static_cast<std::uint8_t>(c.B));
}

Color Canvas::Get(int x, int y) const {
  // Clamping means a read outside the image returns the nearest edge pixel.
  const auto& p = FImage.At(std::clamp(x, 0, Width() - 1), std::clamp(y, 0, Height() - 1));
  return {p.R, p.G, p.B};
}

void Canvas::Fill(Rect r, Color c) {
  for (int y = r.Y; y < r.Bottom(); ++y)
    for (int x = r.X; x < r.Right(); ++x) Set(x, y, c);
}

void Canvas::VGradient(Rect r, Color top, Color bottom) {
  for (int y = 0; y < r.H; ++y)
    HLine(r.X, r.Y + y, r.W, Mix(top, bottom, r.H > 1 ? y / double(r.H - 1) : 0));
}

void Canvas::HGradient(Rect r, Color left, Color right) {
  for (int x = 0; x < r.W; ++x)
    VLine(r.X + x, r.Y, r.H, Mix(left, right, r.W > 1 ? x / double(r.W - 1) : 0));
}

void Canvas::Outline(Rect r, Color c) {
  HLine(r.X, r.Y, r.W, c);
  HLine(r.X, r.Bottom() - 1, r.W, c);
  VLine(r.X, r.Y, r.H, c);
  VLine(r.Right() - 1, r.Y, r.H, c);
}

void Canvas::HLine(int x, int y, int w, Color c) {
  for (int i = 0; i < w; ++i) Set(x + i, y, c);
}

void Canvas::VLine(int x, int y, int h, Color c) {
  for (int i = 0; i < h; ++i) Set(x, y + i, c);
}

void Canvas::RoundBox(Rect r, int radius, Color border, Color top, Color bottom, Color outside,
                      Corners corners, bool across) {
  const bool cutTop = corners == Corners::All || corners == Corners::Top;
  const bool cutBottom = corners == Corners::All || corners == Corners::Bottom;
  for (int y = 0; y < r.H; ++y) {
    for (int x = 0; x < r.W; ++x) {
      const int at = across ? x : y, span = across ? r.W : r.H;
      const Color body = Mix(top, bottom, span > 1 ? at / double(span - 1) : 0);
      // Distance from the centre of the nearest corner circle, when the pixel
      // lies in a cut corner square.
      const int cx = x < radius ? radius : (x >= r.W - radius ? r.W - 1 - radius : x);
      const int cy = y < radius ? radius : (y >= r.H - radius ? r.H - 1 - radius : y);
      // A corner of a kind not named in corners is not cut; it falls to the square edge test
      // instead.
      const bool inCorner =
          cx != x && cy != y && ((y < radius && cutTop) || (y >= r.H - radius && cutBottom));
      Color c = body;
      if (inCorner) {
        const double d = std::hypot(x - cx, y - cy);
        // For radius 3, pixel (0, 0) has d = hypot(3, 3) = 4.24 and takes outside. Pixel (2, 0)
        // has d = 3.16 and takes border. Pixel (2, 2) has d = 1.41 and keeps the body colour.
        if (d > radius + 0.3)
          c = outside;
        else if (d > radius - 0.7)
          c = border;
      } else if (x == 0 || y == 0 || x == r.W - 1 || y == r.H - 1) {
        c = border;
      }
      Set(r.X + x, r.Y + y, c);
    }
  }
}

void Canvas::Disc(Rect r, Color border, Color top, Color bottom, Color outside) {
  const double cx = r.X + (r.W - 1) / 2.0, cy = r.Y + (r.H - 1) / 2.0;
  // For a 13 by 13 rect, the centre is 6 and the radius 6.3, so the border ring is 5.2 < d <= 6.3.
  // Pixel (0, 6), at d 6, gets border; pixel (0, 0), at 8.49, gets outside.
  const double radius = std::min(r.W, r.H) / 2.0 - 0.2;
  for (int y = r.Y; y < r.Bottom(); ++y)
    for (int x = r.X; x < r.Right(); ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d > radius)
        Set(x, y, outside);
      else if (d > radius - 1.1)
        Set(x, y, border);
      else
        Set(x, y, Mix(top, bottom, (y - r.Y) / double(std::max(1, r.H - 1))));
    }
}

void Canvas::Glyph(Rect r, std::initializer_list<std::string_view> rows, Color ink) {
  const int h = static_cast<int>(rows.size());
  int w = 0;
  for (auto row : rows) w = std::max(w, static_cast<int>(row.size()));
  // Centring uses integer division, so a 7-wide glyph in a 20-wide rect starts at r.X + 6. Odd
  // leftovers put the extra pixel on the right or bottom.
  const int x0 = r.X + (r.W - w) / 2, y0 = r.Y + (r.H - h) / 2;
  int y = y0;
  for (auto row : rows) {
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      if (row[i] == '#') Set(x0 + i, y, ink);
      // '+' blends 45 percent of the ink into the pixel already there; any character other than
      // '#' or '+' leaves the pixel unchanged.
      if (row[i] == '+') Set(x0 + i, y, Mix(Get(x0 + i, y), ink, 0.45));
    }
    ++y;
  }
}

}  // namespace art
