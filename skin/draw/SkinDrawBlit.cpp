// SkinDraw: colour-keyed and palette-aware blits.
#include <cstdint>
#include <vector>

#include "Platform.h"
#include "SkinDraw.h"

namespace {

// Where the mask is white (key colour) the destination stays; elsewhere the source is copied.
constexpr DWORD KeepKeyCopyRest = 0xCCAA0029;  // MAKEROP4(0x00AA0029, SRCCOPY)

// A monochrome mask of the part (SX, SY, W, H) of Image: key colour white, the rest black.
// True-colour pixels are compared by red, green and blue alone, read from the scan lines: a
// colour-to-monochrome blit would also compare the fourth byte of 32-bit pixels under Wine,
// and is much slower there.
TOwnedBitmap KeyMask(TBitmap* Image, int SX, int SY, int W, int H, COLORREF Key) {
  const TPixelFormat format = Image->PixelFormat();
  if (format != pf24bit && format != pf32bit) {
    TOwnedBitmap mask(CreateBitmap(W, H, 1, 1, nullptr));
    TMemoryDC dc = TMemoryDC::CompatibleWith(nullptr);
    if (!mask || !dc) return {};
    TSelectObject selected(dc.Get(), mask.Get());
    const HDC source = Image->Canvas()->Handle();
    const COLORREF oldBk = SetBkColor(source, Key);
    BitBlt(dc.Get(), 0, 0, W, H, source, SX, SY, SRCCOPY);
    SetBkColor(source, oldBk);
    return mask;
  }
  const int bytes = format == pf32bit ? 4 : 3;
  const std::uint8_t r = GetRValue(Key), g = GetGValue(Key), b = GetBValue(Key);
  const int stride = (W + 15) / 16 * 2;  // device bitmap rows are whole 16-bit words
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * H);
  for (int y = 0; y < H; ++y) {
    const auto* p = static_cast<const std::uint8_t*>(Image->ScanLine(SY + y)) + SX * bytes;
    std::uint8_t* row = &bits[static_cast<std::size_t>(y) * stride];
    for (int x = 0; x < W; ++x, p += bytes) {
      if (p[0] == b && p[1] == g && p[2] == r)
        row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    }
  }
  return TOwnedBitmap(CreateBitmap(W, H, 1, 1, bits.data()));
}

// Puts a DC's background and text colours back when it goes.
class TSaveColors {
 public:
  TSaveColors(HDC DC, COLORREF Bk, COLORREF Text)
      : FDC(DC), FBk(SetBkColor(DC, Bk)), FText(SetTextColor(DC, Text)) {}
  ~TSaveColors() {
    SetBkColor(FDC, FBk);
    SetTextColor(FDC, FText);
  }
  TSaveColors(const TSaveColors&) = delete;
  TSaveColors& operator=(const TSaveColors&) = delete;

 private:
  HDC FDC;
  COLORREF FBk;
  COLORREF FText;
};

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

  const TOwnedBitmap mask = KeyMask(Source, SX, SY, W, H, ColorToRGB(Key));
  if (!mask) return;
  const HDC src = Source->Canvas()->Handle();
  if (PlatformVersion().NT) {
    MaskBlt(DC, X, Y, W, H, src, SX, SY, mask.Get(), 0, 0, KeepKeyCopyRest);
    return;
  }
  // Without MaskBlt: x ^= image, x &= mask, x ^= image keeps the key pixels and copies the rest.
  TMemoryDC maskDC = TMemoryDC::CompatibleWith(DC);
  if (!maskDC) return;
  TSelectObject selected(maskDC.Get(), mask.Get());
  TSaveColors colors(DC, RGB(255, 255, 255), RGB(0, 0, 0));
  BitBlt(DC, X, Y, W, H, src, SX, SY, SRCINVERT);
  BitBlt(DC, X, Y, W, H, maskDC.Get(), 0, 0, SRCAND);
  BitBlt(DC, X, Y, W, H, src, SX, SY, SRCINVERT);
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
