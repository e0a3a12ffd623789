// Time per call of the skin drawing primitives a form frame repaint uses, on memory DIBs.
// A plain program: prints one line per case, microseconds per call (median of 5 rounds).
#include <windows.h>

#include <memory>

#include "Imgutil.h"
#include "SkinDraw.h"
#include "wine_timing.h"

namespace {

using voded::bench::Run;

// Frames of 40 x 30 in a strip of 4, slices in their own colours, a key-coloured centre hole.
std::unique_ptr<TBitmap> FrameStrip() {
  // 160 x 30 holds four 40 x 30 frames; slices start 13 px apart but are 14 wide, so neighbours
  // overlap by one pixel; for example k = 1, i = 4 covers x 53 to 67, y 10 to 20.
  auto b = std::make_unique<TBitmap>(160, 30);
  HDC dc = b->Canvas()->Handle();
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 9; ++i) {
      const RECT r{k * 40 + (i % 3) * 13, (i / 3) * 10, k * 40 + (i % 3) * 13 + 14,
                   (i / 3) * 10 + 10};
      SetBkColor(dc, RGB(k * 60, i * 28, 90));
      // ETO_OPAQUE with no text only fills the rectangle with the background colour.
      ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    }
    // A 10 x 6 pure-magenta hole in the middle slice of each frame.
    const RECT hole{k * 40 + 15, 12, k * 40 + 25, 18};
    SetBkColor(dc, RGB(255, 0, 255));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &hole, nullptr, 0, nullptr);
  }
  return b;
}

}  // namespace

int main() {
  auto strip = FrameStrip();
  TBitmap target(300, 200, pf32bit);
  const HDC dc = target.Canvas()->Handle();
  const RECT frame{20, 30, 220, 130};  // 200 x 100
  // Match the slice size of 13 x 10 used to draw the strip.
  const RECT margins{13, 10, 13, 10};

  Run("GetHMap + DrawTranmap, 200x100 nine-slice, stretched", 2000, [&] {
    auto map = GetHMap(frame, strip.get(), margins, 2, 4, false, false);
    DrawTranmap(dc, frame, map.get(), SkinKeyColor);
  });
  Run("GetHMap + DrawTranmap, 200x100 nine-slice, tiled", 2000, [&] {
    auto map = GetHMap(frame, strip.get(), margins, 2, 4, true, false);
    DrawTranmap(dc, frame, map.get(), SkinKeyColor);
  });
  // Built once, so the next case times the drawing without the map building, and the BitBlt case
  // copies the same map plainly for comparison.
  auto prebuilt = GetHMap(frame, strip.get(), margins, 2, 4, false, false);
  Run("DrawTranmap alone, 200x100", 2000,
      [&] { DrawTranmap(dc, frame, prebuilt.get(), SkinKeyColor); });
  Run("BitBlt alone, 200x100 (reference)", 2000, [&] {
    BitBlt(dc, frame.left, frame.top, 200, 100, prebuilt->Canvas()->Handle(), 0, 0, SRCCOPY);
  });
  Run("GetHMap alone, 200x100", 2000,
      [&] { auto map = GetHMap(frame, strip.get(), margins, 2, 4, false, false); });
  Run("DrawRect2 keyed, 200x100 (the kept face)", 2000,
      [&] { DrawRect2(dc, frame, strip.get(), margins, 2, 4, true, false, false); });
  Run("DrawRect2 opaque, 200x100", 2000,
      [&] { DrawRect2(dc, frame, strip.get(), margins, 2, 4, false, false, false); });
  Run("DrawBorder, 200x100", 2000,
      [&] { DrawBorder(dc, frame, strip.get(), margins, 2, 4, false); });
  Run("DrawRect3 keyed, 40x30 frame", 5000, [&] { DrawRect3(dc, frame, strip.get(), 3, 4, true); });
  Run("GradFill vertical, 200x100 (cached)", 2000,
      [&] { GradFill(dc, frame, RGB(240, 240, 250), RGB(90, 110, 160), gdVertical); });
  // Fewer calls than the other cases, each building a fresh map and region.
  Run("BitmapToRegion, 200x100 nine-slice map", 500, [&] {
    auto map = GetHMap(frame, strip.get(), margins, 2, 4, false, false);
    TOwnedRegion region = BitmapToRegion(map.get(), 0, 0, SkinKeyColor, 0, 0, 0);
  });
  return 0;
}
