// SkinDraw: colour-keyed and palette-aware blits.
#include <cstdint>
#include <memory>

#include "SkinDraw.h"
#include "SkinFaces.h"

namespace {

// The composition tag of a copied picture part.
constexpr std::uint32_t kPartRecipe = 0x50415254;  // 'PART'

}  // namespace

void DrawTransparentPart(HDC DC, int X, int Y, int W, int H, TBitmap* Source, int SX, int SY,
                         TColor Key) {
  if (!Source || Source->Empty()) return;
  // Only the part inside the image is drawn.
  if (SX < 0) {
    X -= SX;
    W += SX;
    SX = 0;
  }
  if (SY < 0) {
    Y -= SY;
    H += SY;
    SY = 0;
  }
  W = Min(W, Source->Width() - SX);
  H = Min(H, Source->Height() - SY);
  if (W <= 0 || H <= 0) return;

  // The part's mask is kept with a copy of it, found again by the part's pixels; a picture of
  // another format is copied and masked for this draw alone.
  TFaceKey key;
  key.Source = PixelFingerprint(Source, RECT{SX, SY, SX + W, SY + H});
  key.Recipe = kPartRecipe;
  key.Width = W;
  key.Height = H;
  key.Key = ColorToRGB(Key);
  DrawFace(DC, X, Y, key, [&] {
    auto copy = std::make_unique<TBitmap>(W, H, pf24bit);
    BitBlt(copy->Canvas()->Handle(), 0, 0, W, H, Source->Canvas()->Handle(), SX, SY, SRCCOPY);
    return copy;
  });
}

void DrawTranmap(HDC DC, const RECT& Target, TBitmap* Image, TColor Key) {
  if (Target.right < Target.left || Target.bottom < Target.top) return;
  // An image smaller than the target covers only its own area.
  DrawTransparentPart(DC, Target.left, Target.top, Target.right - Target.left,
                      Target.bottom - Target.top, Image, 0, 0, Key);
}

void Bitmapdraw(HDC DC, const RECT& Target, TBitmap* Image) {
  if (!Image || Image->Empty()) return;
  const HPALETTE palette = Image->Palette();
  HPALETTE old = nullptr;
  if (palette) {
    old = SelectPalette(DC, palette, TRUE);
    RealizePalette(DC);
  }
  BitBlt(DC, Target.left, Target.top, Target.right - Target.left, Target.bottom - Target.top,
         Image->Canvas()->Handle(), 0, 0, SRCCOPY);
  if (palette) SelectPalette(DC, old, TRUE);
}
