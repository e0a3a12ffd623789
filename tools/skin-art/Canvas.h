// A few pixel-exact drawing operations over a BmpCodec image, enough to draw
// skin artwork: fills, gradients, outlines, rounded boxes and small glyphs.
#pragma once

#include <string_view>

#include "BmpCodec.h"

namespace art {

struct Color {
  int R = 0, G = 0, B = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

constexpr Color kMagenta{255, 0, 255};

// a + (b - a) * t, t from 0 to 1, rounded.
Color Mix(Color a, Color b, double t);

struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
  int Right() const { return X + W; }
  int Bottom() const { return Y + H; }
  Rect Inflate(int d) const { return {X - d, Y - d, W + 2 * d, H + 2 * d}; }
};

// Where a rounded box's corners are cut off.
enum class Corners { All, Top, Bottom, None };

class Canvas {
 public:
  Canvas(int width, int height, Color fill = kMagenta);

  int Width() const { return FImage.Width; }
  int Height() const { return FImage.Height; }
  const BmpCodec::Image& Image() const { return FImage; }

  // Frame k (from 1) of n equal frames side by side, or stacked.
  Rect Frame(int k, int n) const;
  Rect StackedFrame(int k, int n) const;

  void Set(int x, int y, Color c);
  Color Get(int x, int y) const;
  void Fill(Rect r, Color c);
  void VGradient(Rect r, Color top, Color bottom);
  void HGradient(Rect r, Color left, Color right);
  void Outline(Rect r, Color c);
  void HLine(int x, int y, int w, Color c);
  void VLine(int x, int y, int h, Color c);
  // A box of radius `radius`: outline `border`, body a vertical gradient,
  // and `outside` (usually magenta) in the cut corners.
  // With `across` the body runs from `top` at the left to `bottom` at the right.
  void RoundBox(Rect r, int radius, Color border, Color top, Color bottom, Color outside,
                Corners corners = Corners::All, bool across = false);
  // A filled disc with an outline, centred in r; `outside` around it.
  void Disc(Rect r, Color border, Color top, Color bottom, Color outside);
  // A glyph from rows of text: '#' is `ink`, '+' is `ink` half mixed with
  // what is under it, anything else leaves the pixel. Centred in r.
  void Glyph(Rect r, std::initializer_list<std::string_view> rows, Color ink);

 private:
  BmpCodec::Image FImage;
};

}  // namespace art
