// TSkinProgress: the progress bar composed lying down in a buffer from [Progress] (or its
// chunk), turned for a vertical bar and copied out in one blit.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <memory>

#include "Imgutil.h"
#include "SkinDraw.h"
#include "SkinRanges.h"

VODED_CLASS(TSkinProgress)

int ProgressFill(int Width, int Position, int Min, int Max) {
  if (Width < 1 || Max <= Min || Position <= Min) return 0;
  const std::int64_t span = static_cast<std::int64_t>(Max) - Min;
  const std::int64_t done = static_cast<std::int64_t>(Position) - Min;
  if (done >= span) return Width;
  return static_cast<int>(static_cast<std::int64_t>(Width) * done / span);
}

namespace {

bool Usable(const TDataSkinObject* Object) {
  return Object && Object->Bitmap && !Object->Bitmap->Empty();
}

// The bar's rectangle composed lying down: a vertical bar swaps width and height.
struct TBarBuffer {
  TBarBuffer(const RECT& R, bool Vertical, TColor Face)
      : Vertical(Vertical),
        Width(Vertical ? R.bottom - R.top : R.right - R.left),
        Height(Vertical ? R.right - R.left : R.bottom - R.top),
        Bitmap(std::make_unique<TBitmap>(Width, Height, pf24bit)) {
    FillColor(Dc(), Area(), Face);
  }
  HDC Dc() const { return Bitmap->Canvas()->Handle(); }
  RECT Area() const { return RECT{0, 0, Width, Height}; }
  // Turned upright (the filled part grows from the bottom) and copied to DC at R's corner.
  void CopyTo(HDC DC, const RECT& R) {
    if (Vertical) Drehen270Grad(Bitmap.get());
    BitBlt(DC, R.left, R.top, R.right - R.left, R.bottom - R.top, Dc(), 0, 0, SRCCOPY);
  }

  bool Vertical;
  int Width, Height;
  std::unique_ptr<TBitmap> Bitmap;
};

// Frame of Object's picture nine-sliced into Target, drawn magenta-transparent onto DC (a
// kept face: composed once per frame and size).
void DrawPiece(HDC DC, const RECT& Target, TDataSkinObject* Object, int Frame, int FrameCount,
               bool Tile) {
  DrawRect2(DC, Target, Object->Bitmap.get(), Object->Margins, Frame, FrameCount, true, Tile,
            false);
}

}  // namespace

TSkinProgress::TSkinProgress(TComponent* AOwner) : TSkinControl(AOwner) {}
TSkinProgress::~TSkinProgress() = default;

// A chunk-mode skin without its chunk picture leaves the bar to paint itself.
bool TSkinProgress::HasImage() const {
  if (!FSkinData || !Usable(FSkinData->Progress.get())) return false;
  return FSkinData->Progress->Style != 1 || Usable(FSkinData->ProgressChunk.get());
}

bool TSkinProgress::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      if (!HasImage()) break;
      WMPaint(Message);
      Message.Result = 0;
      return false;
    case WM_ERASEBKGND:
      Message.Result = 1;
      return false;
    default:
      break;
  }
  return TSkinControl::BeforeProc(Message);
}

namespace {

struct TBarRange {
  int Position, Min, Max;
};

TBarRange ReadRange(HWND Window) {
  return TBarRange{static_cast<int>(SendMessageA(Window, PBM_GETPOS, 0, 0)),
                   static_cast<int>(SendMessageA(Window, PBM_GETRANGE, TRUE, 0)),
                   static_cast<int>(SendMessageA(Window, PBM_GETRANGE, FALSE, 0))};
}

}  // namespace

void TSkinProgress::DrawControl(HDC DC, const RECT& Rect) {
  if (!HasImage() || !FHandle) return;
  TDataSkinBorder* progress = FSkinData->Progress.get();
  if (progress->Style == 1) {
    DrawControl1(DC, Rect);
    return;
  }
  if (Rect.right - Rect.left < 1 || Rect.bottom - Rect.top < 1) return;
  const bool vertical = (GetWindowLongEx(FHandle, GWL_STYLE) & PBS_VERTICAL) != 0;
  TBarBuffer bar(Rect, vertical, FSkinData->Colors[csButtonFace]);
  const bool tile = progress->Tile != 0;
  // Two frames side by side, empty and filled, whatever the skin's frame count says.
  DrawPiece(bar.Dc(), bar.Area(), progress, 1, 2, tile);
  const TBarRange range = ReadRange(FHandle);
  const int w = ProgressFill(bar.Width, range.Position, range.Min, range.Max);
  if (w > 0) DrawPiece(bar.Dc(), RECT{0, 0, w, bar.Height}, progress, 2, 2, tile);
  bar.CopyTo(DC, Rect);
}

void TSkinProgress::DrawControl1(HDC DC, const RECT& Rect) {
  TDataSkinObject* chunk = FSkinData->ProgressChunk.get();
  if (!Usable(chunk)) return;
  if (Rect.right - Rect.left < 1 || Rect.bottom - Rect.top < 1) return;
  const bool vertical = (GetWindowLongEx(FHandle, GWL_STYLE) & PBS_VERTICAL) != 0;
  TBarBuffer bar(Rect, vertical, FSkinData->Colors[csButtonFace]);
  DrawPiece(bar.Dc(), bar.Area(), FSkinData->Progress.get(), 1, 1, false);

  const TBarRange range = ReadRange(FHandle);
  const int w = ProgressFill(bar.Width, range.Position, range.Min, range.Max);
  TBitmap* picture = chunk->Bitmap.get();
  const int cw = picture->Width(), ch = picture->Height();
  if (w > 0 && chunk->Tile == 1) {
    // Unscaled chunks side by side over the filled width; the last one is cut.
    TBitmap strip(w, ch, pf24bit);
    FillColor(strip.Canvas()->Handle(), RECT{0, 0, w, ch}, SkinKeyColor);
    for (int x = 0; x < w; x += cw)
      BitBlt(strip.Canvas()->Handle(), x, 0, cw, ch, picture->Canvas()->Handle(), 0, 0, SRCCOPY);
    const int left = chunk->Margins.left + 2, top = (bar.Height - ch) / 2;
    DrawTranmap(bar.Dc(), RECT{left, top, left + w, top + ch}, &strip, SkinKeyColor);
  } else if (w > 0 && bar.Height > 4) {
    // One stretched three-slice strip, two pixels in from the top, left and bottom.
    TBitmap strip(w, bar.Height - 4, pf24bit);
    DrawRectH(strip.Canvas()->Handle(), RECT{0, 0, w, bar.Height}, picture, chunk->Margins, 1, 1,
              false);
    DrawTranmap(bar.Dc(), RECT{2, 2, 2 + w, bar.Height - 2}, &strip, SkinKeyColor);
  }
  bar.CopyTo(DC, Rect);
}
