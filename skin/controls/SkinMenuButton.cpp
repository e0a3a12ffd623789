// TSkinMenuButton: push buttons with a drop-down arrow at the right.
#include <windows.h>

#include "SkinButtons.h"
#include "SkinDraw.h"

VODED_CLASS(TSkinMenuButton)

namespace {
constexpr int ArrowBand = 17;  // room kept at the right for the arrow
}

// Pressed wins over hot, and focus counts as hot just like the mouse being over the button. A
// disabled button always gets the disabled frame, so a pressed but disabled button shows
// ButtonFrameDisabled.
int MenuButtonFrame(const TSkinControlStates& State, bool Focused, bool Enabled) {
  int frame = ButtonFrameNormal;
  if (State.Contains(scDown))
    frame = ButtonFramePressed;
  else if (Focused || State.Contains(scMouseIn))
    frame = ButtonFrameHot;
  return Enabled ? frame : ButtonFrameDisabled;
}

void TSkinMenuButton::DrawControl(HDC DC, const RECT& Rect) {
  TDataSkinButton* buttons = ButtonImage();
  if (!buttons || !FHandle) return;
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w < 1 || h < 1) return;
  const int frame = ComposeFace(buttons, w, h, &MenuButtonFrame);
  TCanvas* canvas = FBuffer->Canvas();
  HDC dc = canvas->Handle();
  // This rewrites FCaption itself: each "||" becomes a line break, so DT_WORDBREAK draws a caption
  // of several lines.
  FCaption = StringReplaceW(FCaption, L"||", L"\r\n");

  SetTextColour(canvas, frame, FEnabled);
  const TColor ink = FEnabled ? clWindowText : clBtnShadow;
  canvas->Brush()->SetColor(ink);
  canvas->Pen()->SetColor(ink);
  const int cy = h / 2 + 2;
  // A downward triangle with its tip at (w-12, cy) and a 6-pixel base 3 pixels above it. With h =
  // 24, cy is 14, so the base runs from w-15 to w-9 at y = 11.
  const POINT arrow[3] = {{w - 12, cy}, {w - 15, cy - 3}, {w - 9, cy - 3}};
  canvas->Polygon(arrow);

  canvas->TextExtent(String());  // the canvas puts its font and colour into the DC now
  if (!FCaption.empty()) {
    RECT box{2, 2, w - ArrowBand - 2, h - 2};
    // DT_CALCRECT only measures here. The box stops ArrowBand short of the right edge, so wrapped
    // text never reaches the arrow.
    Tnt_DrawTextW(dc, FCaption, box, DT_CALCRECT | DT_WORDBREAK);
    const int tw = box.right - box.left, th = box.bottom - box.top;
    // The text is centred in the width left of the arrow band. With w = 100 and tw = 40, x = (83 -
    // 40) / 2 + 2 = 23.
    const int x = (w - ArrowBand - tw) / 2 + 2, y = (h - th + 1) / 2;
    RECT text{x, y, x + tw, y + th};
    SetBkMode(dc, TRANSPARENT);
    Tnt_DrawTextW(dc, FCaption, text, CheckBiDi(DT_WORDBREAK));
    SetBkMode(dc, OPAQUE);
    if (FFocused && FSkinData && !FSkinData->Options.Contains(xoNoFocusRect)) {
      InflateRect(&text, 2, 2);
      DrawFocusRect(dc, &text);
    }
  }
  BitBlt(DC, Rect.left, Rect.top, w, h, dc, 0, 0, SRCCOPY);
}
