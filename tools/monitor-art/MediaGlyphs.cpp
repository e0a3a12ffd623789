#include "MediaGlyphs.h"

#include <cmath>
#include <functional>

namespace monitor_art {

namespace {

using Inside = std::function<bool(double, double)>;

// Pixel centres inside the triangle (ax, ay), (bx, by), (cx, cy).
Inside Triangle(double ax, double ay, double bx, double by, double cx, double cy) {
  return [=](double x, double y) {
    const auto side = [&](double px, double py, double qx, double qy) {
      return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
  };
}

Inside Box(double x0, double y0, double x1, double y1) {
  return [=](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

Inside Any(std::vector<Inside> Parts) {
  return [Parts](double x, double y) {
    for (const Inside& p : Parts)
      if (p(x, y)) return true;
    return false;
  };
}

// The shape of each button, on the 16 x 12 grid (pixel centres at n + 0.5).
Inside ButtonShape(int Button) {
  switch (Button) {
    case 0:  // play: a triangle to the right
      return Triangle(5, 1.5, 5, 10.5, 11.5, 6);
    case 1:  // pause: two bars
      return Any({Box(4.5, 2, 6.5, 10), Box(9.5, 2, 11.5, 10)});
    case 2:  // stop: a square
      return Box(4, 2, 12, 10);
    case 3:  // next: a triangle against a bar on the right
      return Any({Triangle(3.5, 1.5, 3.5, 10.5, 10, 6), Box(10, 1.5, 12, 10.5)});
    case 4:  // previous: a bar on the left and a triangle against it
      return Any({Box(4, 1.5, 6, 10.5), Triangle(12.5, 1.5, 12.5, 10.5, 6, 6)});
    case 5:  // step forward: two small triangles
      return Any({Triangle(2, 2.5, 2, 9.5, 7.5, 6), Triangle(8, 2.5, 8, 9.5, 13.5, 6)});
    case 6:  // step back
      return Any({Triangle(8, 2.5, 8, 9.5, 2.5, 6), Triangle(14, 2.5, 14, 9.5, 8.5, 6)});
    case 7:  // record: a disc
      return [](double x, double y) { return std::hypot(x - 8, y - 6) <= 4.2; };
    default:  // eject: a triangle up over a bar
      return Any({Triangle(8, 1.5, 2.5, 7, 13.5, 7), Box(2.5, 8.5, 13.5, 10.5)});
  }
}

// What the coloured glyphs are filled with, by button.
constexpr Bgra kColours[] = {Rgb(0, 150, 40),  Rgb(230, 180, 0), Rgb(200, 30, 30),
                             Rgb(30, 90, 210), Rgb(30, 90, 210), Rgb(0, 140, 160),
                             Rgb(0, 140, 160), Rgb(220, 20, 20), Rgb(90, 70, 160)};

}  // namespace

const std::vector<std::string>& MediaButtonNames() {
  static const std::vector<std::string> names{"MPPLAY", "MPPAUSE", "MPSTOP",   "MPNEXT", "MPPREV",
                                              "MPSTEP", "MPBACK",  "MPRECORD", "MPEJECT"};
  return names;
}

BmpCodec::Image MediaGlyph(int Button, int Kind) {
  const Inside shape = ButtonShape(Button);
  Raster r(kMediaGlyphWidth, kMediaGlyphHeight);
  if (Kind == 1) {
    // Disabled: grey, with a white copy one pixel down and right, as if pressed into the face.
    r.Shape([&](double x, double y) { return shape(x - 1, y - 1); },
            [](int, int) { return Rgb(255, 255, 255); });
    r.Shape(shape, [](int, int) { return Rgb(128, 128, 128); });
  } else if (Kind == 2) {
    const Bgra fill = kColours[Button];
    r.Shape(shape, [&](int, int) { return fill; });
    r.Outline(fill, Mix(fill, Rgb(0, 0, 0), 0.55));
  } else {
    r.Shape(shape, [](int, int) { return Rgb(0, 0, 0); });
  }
  BmpCodec::Image image = r.Image();
  for (Bgra& p : image.Pixels)
    if (p.A == 0) p = kOlive;
  return image;
}

std::vector<OutputFile> MediaGlyphFiles() {
  static const char* const kPrefixes[] = {"EN", "DI", "CL"};
  std::vector<OutputFile> files;
  std::string rc = "// The media player's button glyphs, made by tools/monitor-art (media-art).\n";
  for (int b = 0; b < static_cast<int>(MediaButtonNames().size()); ++b)
    for (int k = 0; k < 3; ++k) {
      const std::string name = std::string(kPrefixes[k]) + "_" + MediaButtonNames()[b];
      files.push_back({name + ".bmp", BmpCodec::Encode(MediaGlyph(b, k), 24)});
      rc += name + " BITMAP \"" + name + ".bmp\"\n";
    }
  files.push_back({"media.rc", std::vector<std::uint8_t>(rc.begin(), rc.end())});
  return files;
}

}  // namespace monitor_art
