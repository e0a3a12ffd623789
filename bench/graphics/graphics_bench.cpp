// Time per call of the framework's bitmap, canvas and image-list operations that painting
// uses, on memory DIBs. A plain program: one line per case, microseconds per call (median of
// 5 rounds).
#include <windows.h>

#include <cstdio>

#include "Graphics.h"
#include "ImgList.h"
#include "wine_timing.h"

namespace {

using voded::bench::Run;

// A 200 x 100 picture with a magenta border two pixels wide (its transparent colour).
void Sprite(TBitmap& B) {
  B.SetSize(200, 100);
  B.Canvas()->Brush()->SetColor(clFuchsia);
  B.Canvas()->FillRect(RECT{0, 0, 200, 100});
  B.Canvas()->Brush()->SetColor(clNavy);
  B.Canvas()->FillRect(RECT{2, 2, 198, 98});
  B.SetTransparent(true);
}

}  // namespace

int main() {
  TBitmap target(400, 200, pf32bit);
  TCanvas* canvas = target.Canvas();

  Run("TBitmap 200x100 created and freed", 2000, [] { TBitmap b(200, 100); });
  Run("TBitmap 200x100 created, filled through its canvas", 2000, [] {
    TBitmap b(200, 100);
    b.Canvas()->FillRect(RECT{0, 0, 200, 100});
  });

  TBitmap sprite;
  Sprite(sprite);
  sprite.SetTransparent(false);
  Run("Draw 200x100 opaque", 5000, [&] { canvas->Draw(0, 0, &sprite); });
  sprite.SetTransparent(true);
  Run("Draw 200x100 transparent (mask cached)", 5000, [&] { canvas->Draw(0, 0, &sprite); });
  Run("StretchDraw 200x100 to 400x200 transparent", 2000, [&] {
    canvas->StretchDraw(RECT{0, 0, 400, 200}, &sprite);
  });
  Run("Draw 200x100 transparent after a change (new mask)", 2000, [&] {
    sprite.Canvas()->SetPixel(100, 50, clNavy);
    canvas->Draw(0, 0, &sprite);
  });

  TBitmap frame(632, 56);
  TMemoryStream file;
  frame.SaveToStream(&file);
  Run("LoadFromStream 632x56 24-bit BMP", 1000, [&] {
    file.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(&file);
  });

  TImageList list(nullptr);
  list.SetWidth(64);
  list.SetHeight(24);
  TBitmap picture(64, 24);
  picture.Canvas()->Brush()->SetColor(clYellow);
  picture.Canvas()->FillRect(RECT{2, 2, 62, 22});
  list.AddMasked(&picture, clWhite);
  Run("TImageList Draw 64x24 enabled", 5000, [&] { list.Draw(canvas, 0, 0, 0); });
  Run("TImageList Draw 64x24 greyed", 2000, [&] { list.Draw(canvas, 0, 0, 0, false); });

  std::printf("live GDI objects at the end: %d\n", LiveGdiObjects());
  return 0;
}
