// TSkinGroupBox: group boxes as a rounded frame with the caption on the face colour.
#include <windows.h>

#include "GdiHandles.h"
#include "SkinBoxes.h"
#include "SkinDraw.h"

VODED_CLASS(TSkinGroupBox)

void TSkinGroupBox::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                         bool ChangeColor) {
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  // Mode 1 is a group box with a framework control, mode 0 a bare window.
  FMode = FControl ? 1 : 0;
}

bool TSkinGroupBox::BeforeProc(TMessage& Message) {
  if (!TSkinControl::BeforeProc(Message)) return false;
  // In mode 1 the whole paint is done here and the default paint is skipped.
  if (FMode == 1 && Message.Msg == WM_PAINT) {
    WMPaint(Message);
    return false;
  }
  return true;
}

void TSkinGroupBox::DrawControl(HDC DC, const RECT& Rect) {
  DefaultDraw(DC, Rect);
}

void TSkinGroupBox::DefaultDraw(HDC DC, const RECT& Rect) {
  if (!FSkinData || !FHandle) return;
  const TColor face = FSkinData->Colors[csButtonFace];
  FCaption = ReadWindowText(FHandle);
  // The window text comes first; the Caption property is used only when that text is empty.
  if (FCaption.empty() && FControl) FCaption = GetStringProp(FControl, "Caption");
  if (FControl) FillColor(DC, Rect, face);

  HFONT font = reinterpret_cast<HFONT>(SendMessageA(FHandle, WM_GETFONT, 0, 0));
  TColor ink = clBtnText;
  if (FControl) {
    // A framework control's font and colour replace the window's font and button text.
    font = FControl->Font()->Handle();
    ink = FControl->Font()->Color();
  }
  TSaveDC saved(DC);
  if (font) SelectObject(DC, font);
  // h is half the text height less 1, so the frame's top line runs through the caption's middle.
  // For example, a text 13 high gives 5.
  const int h = TextHeight(DC, "0") / 2 - 1;

  if (FMode == 0) {
    // The native frame lines go under the face colour first.
    RECT outer{Rect.left, h, Rect.right, Rect.bottom};
    FrameRect(DC, &outer, FSkinData->FaceBrush.Get());
    InflateRect(&outer, -1, -1);
    FrameRect(DC, &outer, FSkinData->FaceBrush.Get());
  }
  {
    TOwnedPen pen(CreatePen(PS_SOLID, 1, ColorToRGB(FSkinData->Colors[csButtonShadow])));
    TSelectObject usePen(DC, pen.Get());
    TSelectObject noFill(DC, GetStockObject(NULL_BRUSH));
    // The frame is drawn with rounded 5x5 corners and an empty interior, so the face fill stays
    // visible.
    RoundRect(DC, 1, h, Rect.right - 1, Rect.bottom - 1, 5, 5);
  }
  // An opaque caption interrupts the line behind it.
  SetBkMode(DC, OPAQUE);
  SetBkColor(DC, ColorToRGB(face));
  SetTextColor(DC, ColorToRGB(ink));
  if (!FCaption.empty()) {
    const LONG_PTR exStyle = GetWindowLongEx(FHandle, GWL_EXSTYLE);
    if (exStyle & WS_EX_RIGHT) {
      // With WS_EX_RIGHT the caption ends 8 pixels from the right edge; otherwise it starts 8
      // pixels from the left.
      RECT r{Rect.left, Rect.top, Rect.right - 8, Rect.bottom};
      Tnt_DrawTextW(DC, FCaption, r, CheckBiDi(DT_RIGHT | DT_EXPANDTABS));
    } else {
      RECT r{Rect.left + 8, Rect.top, Rect.right, Rect.bottom};
      Tnt_DrawTextW(DC, FCaption, r, DT_EXPANDTABS);
    }
  }
  if (FMode == 1)
    if (auto* windowed = dynamic_cast<TWinControl*>(FControl)) windowed->PaintControls(DC, nullptr);
}
