// SkinDraw: colour-keyed and palette-aware blits.
#include "SkinDraw.h"

namespace {

// Where the mask is white (key colour) the destination stays; elsewhere the source is copied.
constexpr DWORD KeepKeyCopyRest = 0xCCAA0029;  // MAKEROP4(0x00AA0029, SRCCOPY)

}  // namespace

void DrawTransparentPart(HDC DC, int X, int Y, int W, int H, HDC Source, int SX, int SY,
                         TColor Key) {
  if (W <= 0 || H <= 0) return;
  // Monochrome mask of the part: key colour white, every other colour black.
  TMemoryDC maskDC = TMemoryDC::CompatibleWith(Source);
  TOwnedBitmap mask(CreateBitmap(W, H, 1, 1, nullptr));
  if (!maskDC || !mask) return;
  {
    TSelectObject selected(maskDC.Get(), mask.Get());
    const COLORREF oldBk = SetBkColor(Source, ColorToRGB(Key));
    BitBlt(maskDC.Get(), 0, 0, W, H, Source, SX, SY, SRCCOPY);
    SetBkColor(Source, oldBk);
  }
  MaskBlt(DC, X, Y, W, H, Source, SX, SY, mask.Get(), 0, 0, KeepKeyCopyRest);
}

void DrawTranmap(HDC DC, const RECT& Target, TBitmap* Image, TColor Key) {
  if (Target.right < Target.left || Target.bottom < Target.top) return;
  if (!Image || Image->Empty()) return;
  // An image smaller than the target covers only its own area.
  const int w = Min(Target.right - Target.left, Image->Width());
  const int h = Min(Target.bottom - Target.top, Image->Height());
  DrawTransparentPart(DC, Target.left, Target.top, w, h, Image->Canvas()->Handle(), 0, 0, Key);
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
