// Small pixel-exact drawing helpers over a BmpCodec image, for the monitor's pictures.
// Shapes are decided per pixel centre, so the output is the same on every machine.
#pragma once

#include <functional>
#include <string_view>

#include "BmpCodec.h"

namespace monitor_art {

using BmpCodec::Bgra;
using BmpCodec::Rgb;

// Alpha 0: a transparent pixel (masked out in image lists, clear in the icon).
constexpr Bgra kClear{0, 0, 0, 0};

// a + (b - a) * t, t from 0 to 1, rounded; alpha from a.
Bgra Mix(Bgra a, Bgra b, double t);

class Raster {
 public:
  Raster(int Width, int Height, Bgra Fill = kClear);

  int Width() const { return FImage.Width; }
  int Height() const { return FImage.Height; }
  const BmpCodec::Image& Image() const { return FImage; }

  Bgra Get(int X, int Y) const;
  void Set(int X, int Y, Bgra C);  // ignores pixels outside
  void Fill(int X, int Y, int W, int H, Bgra C);
  // Top to bottom from Top to Bottom.
  void VGradient(int X, int Y, int W, int H, Bgra Top, Bgra Bottom);
  void Frame(int X, int Y, int W, int H, Bgra C);
  // Every pixel whose centre lies inside the shape gets Paint(x, y).
  void Shape(const std::function<bool(double, double)>& Inside,
             const std::function<Bgra(int, int)>& Paint);
  // A rectangle with corners cut to Radius, filled top to bottom and outlined.
  void RoundBox(int X, int Y, int W, int H, int Radius, Bgra Border, Bgra Top, Bgra Bottom);
  // A straight stroke of the given width with round ends.
  void Stroke(double X1, double Y1, double X2, double Y2, double Width, Bgra C);
  void Disc(double CX, double CY, double R, Bgra C);
  // Pixels of colour C next to (4-neighbours) a transparent pixel or the edge become Outline.
  void Outline(Bgra C, Bgra Outline);
  // Text in the built-in bold font; X, Y are the top-left of the first letter.
  void Text(int X, int Y, std::string_view S, int Gap, Bgra Ink);

 private:
  BmpCodec::Image FImage;
};

// Width of S in the built-in font with Gap pixels between letters; its height.
int TextWidth(std::string_view S, int Gap);
int TextHeight();

}  // namespace monitor_art
