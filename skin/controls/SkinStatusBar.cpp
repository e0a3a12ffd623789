// TSkinStatusBar: status bars drawn wholly from the skin, composed in the shared back buffer.
#include <windows.h>

#include <commctrl.h>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "SkinBoxes.h"
#include "SkinDraw.h"

VODED_CLASS(TSkinStatusBar)

namespace {

// Right and centre map to their DrawText flags. Any other alignment maps to DT_LEFT.
UINT AlignmentFlag(TAlignment Alignment) {
  switch (Alignment) {
    case taRightJustify:
      return DT_RIGHT;
    case taCenter:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

// pbLowered and any value other than pbRaised or pbNone map to the lowered frame.
int BevelFrame(TStatusPanelBevel Bevel) {
  switch (Bevel) {
    case pbRaised:
      return StatusFrameRaised;
    case pbNone:
      return StatusFrameNone;
    default:
      return StatusFrameLowered;
  }
}

}  // namespace

bool TSkinStatusBar::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      WMPaint(Message);
      return false;
    case WM_ERASEBKGND:
      // DrawControl fills the whole area in its buffer, so erasing is reported done without
      // touching the window.
      Message.Result = 1;
      return false;
    default:
      return TSkinControl::BeforeProc(Message);
  }
}

// Called only from PanelBackground, after it has checked edges and their bitmap. An inverted
// rectangle is skipped. The bar is built from the skin with its margins, at the given frame of 3,
// and copied at the map's own size.
void TSkinStatusBar::drawitem(HDC DC, const RECT& Rect, int Frame) {
  TDataSkinObject* edges = FSkinData->StatusBarEdges.get();
  if (Rect.right < Rect.left || Rect.bottom < Rect.top) return;
  std::unique_ptr<TBitmap> map =
      GetHMap(Rect, edges->Bitmap.get(), edges->Margins, Frame, 3, edges->Tile != 0, false);
  if (map)
    BitBlt(DC, Rect.left, Rect.top, map->Width(), map->Height(), map->Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

// Fallback without a skin bitmap: a 1-pixel 3D frame, with shadow at top-left for lowered and
// highlight there for raised. StatusFrameNone draws nothing.
void TSkinStatusBar::Defaultpaint(TCanvas* Canvas, const RECT& Rect, int Frame) {
  if (Frame == StatusFrameNone) return;
  RECT r = Rect;
  const bool lowered = Frame == StatusFrameLowered;
  Canvas->Brush()->SetStyle(bsSolid);
  Frame3D(Canvas, r, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow,
          1);
}

void TSkinStatusBar::PanelBackground(TCanvas* Canvas, const RECT& Rect, int Frame) {
  TDataSkinObject* edges = FSkinData->StatusBarEdges.get();
  if (edges && edges->Bitmap && !edges->Bitmap->Empty())
    drawitem(Canvas->Handle(), Rect, Frame);
  else
    Defaultpaint(Canvas, Rect, Frame);
}

// Composes the whole bar at 0,0 in the shared BG() buffer and copies it to DC at Rect in one step.
void TSkinStatusBar::DrawControl(HDC DC, const RECT& Rect) {
  if (!FSkinData || !FHandle) return;
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w < 1 || h < 1) return;
  TBitmap* buffer = BG();
  buffer->SetSize(w, h);
  TCanvas* canvas = buffer->Canvas();
  const RECT area{0, 0, w, h};
  FillBG(canvas->Handle(), area);
  if (FControl) canvas->Font()->Assign(FControl->Font());
  canvas->Font()->SetStyle({});
  if (FSkinData->StatusBarEdges) canvas->Font()->SetColor(FSkinData->StatusBarEdges->NormalColour2);
  // Text is inset 2 pixels from each side. An empty string is drawn as a single space.
  auto text = [&](const RECT& Box, const String& Text, UINT Flags) {
    RECT r{Box.left + 2, Box.top, Box.right - 2, Box.bottom};
    DrawCaption(canvas, r, StrToWideStr(Text.empty() ? String(" ") : Text), true, false, Flags);
  };

  auto* bar = dynamic_cast<TCustomStatusBar*>(FControl);
  // A VCL status bar gives its panel count directly. A bare common-control window is asked for its
  // number of parts.
  const int panels =
      bar ? bar->Panels()->Count() : static_cast<int>(SendMessageA(FHandle, SB_GETPARTS, 0, 0));
  // Simple mode, or a bar with no parts, is drawn as one lowered panel across the whole area. Its
  // text is SimpleText, which is empty for a bare window, right-aligned when right-to-left.
  const bool simple = SendMessageA(FHandle, SB_ISSIMPLE, 0, 0) != 0 || panels == 0;
  const bool rtl = FControl && FControl->BiDiMode() == bdRightToLeft;
  if (simple) {
    PanelBackground(canvas, area, StatusFrameLowered);
    text(area, bar ? bar->SimpleText() : String(), rtl ? DT_RIGHT : DT_LEFT);
  } else {
    for (int i = 0; i < panels; ++i) {
      RECT r{};
      if (!SendMessageA(FHandle, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
        continue;
      // Each part is widened by 2 pixels, and the last is stretched to the bar's right edge. For
      // example, a last part ending at 300 in a 320-wide bar ends at 320.
      r.right += 2;
      if (i + 1 == panels) r.right = area.right;
      const TStatusPanel* panel = bar ? bar->Panels()->Items(i) : nullptr;
      TAlignment alignment = panel ? panel->Alignment() : taLeftJustify;
      // A right-to-left panel swaps left and right justification; centred text is unchanged.
      if (panel && panel->BiDiMode() == bdRightToLeft && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
      PanelBackground(canvas, r, panel ? BevelFrame(panel->Bevel()) : StatusFrameLowered);
      // Only text-style panels, or parts of a bare window, get text here. Other panels are left to
      // the panel-drawing handler below.
      if (!panel || panel->Style() == psText)
        text(r, panel ? panel->Text() : String(), AlignmentFlag(alignment));
    }
  }
  TDataSkinObject* extra = FSkinData->ExtraImages.get();
  if ((GetWindowLongEx(FHandle, GWL_STYLE) & SBARS_SIZEGRIP) && extra && extra->Bitmap &&
      !extra->Bitmap->Empty()) {
    // The grip is one cell of the extra images, drawn at frame 5. For example, a 60-pixel-wide
    // bitmap with FrameCount 6 gives a 10-pixel cell, drawn from right-11 to right-1 along the
    // bottom.
    const int count = Max(1, extra->FrameCount);
    const int gw = extra->Bitmap->Width() / count, gh = extra->Bitmap->Height();
    const RECT grip{area.right - 1 - gw, area.bottom - 1 - gh, area.right - 1, area.bottom - 1};
    DrawSkinMap1(canvas->Handle(), grip, extra->Bitmap.get(), 5, count);
  }
  DrawBuf(DC, Rect);
  // Graphic child controls are painted straight onto DC after the buffer, so they appear over the
  // bar.
  if (auto* windowed = dynamic_cast<TWinControl*>(FControl)) windowed->PaintControls(DC, nullptr);
  // The panel-drawing handler over the composed bar: the bar's own painting, which would ask
  // for it, never runs. Not in simple mode, where the panels are not shown.
  if (bar && bar->PanelsDrawn() && !simple) {
    for (int i = 0; i < panels; ++i) {
      RECT r{};
      if (!SendMessageA(FHandle, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
        continue;
      // Each owner-drawn panel gets its part rectangle shrunk by 2 pixels on every side.
      InflateRect(&r, -2, -2);
      bar->DrawPanelOn(DC, bar->Panels()->Items(i), r);
    }
  }
}
