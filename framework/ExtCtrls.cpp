/*
 * Draws bevelled frames and implements three components. A paint box hands its painting to
 * OnPaint. A panel paints its outer bevel, border and inner bevel from the outside in, and shrinks
 * its client area by the same widths. A timer runs on a hidden window that receives WM_TIMER. The
 * panel's width setters realign children and repaint, while a border style change rebuilds the
 * window. The timer restarts its system timer through UpdateTimer on each change and waits while
 * the component is loading.
 */
#include "ExtCtrls.h"

#include <array>

#include "GdiHandles.h"

void Frame3D(TCanvas* Canvas, RECT& Rect, TColor TopColor, TColor BottomColor, int Width) {
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetStyle(psSolid);
  // Bottom and right are pulled in because they are exclusive edges. With Rect (0, 0, 10, 10) and
  // Width 1, the top line runs (0, 9), (0, 0), (9, 0) and the bottom line runs (9, 0), (9, 9),
  // (-1, 9). The last point is one further out because Polyline leaves it out. Rect ends as (1, 1,
  // 9, 9).
  --Rect.bottom;
  --Rect.right;
  while (Width-- > 0) {
    std::array<POINT, 3> top{POINT{Rect.left, Rect.bottom}, POINT{Rect.left, Rect.top},
                             POINT{Rect.right, Rect.top}};
    Canvas->Pen()->SetColor(TopColor);
    Canvas->Polyline(top);
    std::array<POINT, 3> bottom{POINT{Rect.right, Rect.top}, POINT{Rect.right, Rect.bottom},
                                POINT{Rect.left - 1, Rect.bottom}};
    Canvas->Pen()->SetColor(BottomColor);
    Canvas->Polyline(bottom);
    InflateRect(&Rect, -1, -1);
  }
  ++Rect.bottom;
  ++Rect.right;
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TPaintBox).Property("OnPaint", &TPaintBox::OnPaint) VODED_END_CLASS

    TPaintBox::TPaintBox(TComponent* AOwner)
    : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
  // The canvas gets the control's font and color before the handler runs, so OnPaint starts from
  // them.
  Canvas()->SetFont(Font());
  Canvas()->Brush()->SetColor(Color());
  if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TCustomPanel)
    .Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter)
    .Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner)
    .Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth)
    .Property("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth)
    .Property("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle)
    .Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment) VODED_END_CLASS

    VODED_CLASS(TPanel)

        TCustomPanel::TCustomPanel(TComponent* AOwner)
    : TCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                   csOpaque,          csDoubleClicks, csReplicatable};
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
  SetParentColor(false);
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  // Without CS_HREDRAW and CS_VREDRAW, a resize does not invalidate the whole window.
  Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

// The frame widths decide the client area, so children are realigned before the repaint.
void TCustomPanel::BevelsChanged() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  BevelsChanged();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  BevelsChanged();
}

void TCustomPanel::SetBevelWidth(int Value) {
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  BevelsChanged();
}

void TCustomPanel::SetBorderWidth(int Value) {
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  BevelsChanged();
}

void TCustomPanel::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border is a window creation style, so the window is rebuilt.
  RecreateWnd();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

// Shrinks the client area by exactly what Paint draws. With BorderWidth 2, both bevels on and
// BevelWidth 1, each side loses 2 + 1 + 1 = 4 pixels.
void TCustomPanel::AdjustClientRect(RECT& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  InflateRect(&Rect, -FBorderWidth, -FBorderWidth);
  int bevel = 0;
  if (FBevelOuter != bvNone) bevel += FBevelWidth;
  if (FBevelInner != bvNone) bevel += FBevelWidth;
  InflateRect(&Rect, -bevel, -bevel);
}

void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  RECT r = ClientRect();
  auto colors = [](TBevelCut bevel, TColor& top, TColor& bottom) {
    top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
  };
  TColor top, bottom;
  if (FBevelOuter != bvNone) {
    colors(FBevelOuter, top, bottom);
    Frame3D(canvas, r, top, bottom, FBevelWidth);
  }
  // Each Frame3D leaves r just inside what it drew, so the layers go outer bevel, then border in
  // the panel color, then inner bevel, and the rest is filled.
  Frame3D(canvas, r, Color(), Color(), FBorderWidth);
  if (FBevelInner != bvNone) {
    colors(FBevelInner, top, bottom);
    Frame3D(canvas, r, top, bottom, FBevelWidth);
  }
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(r);
  String caption = Caption();
  if (caption.empty()) return;
  // The table is indexed by FAlignment, so its entries must follow the order of TAlignment's
  // values.
  static const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  HDC dc = canvas->Handle();
  TSelectObject font(dc, Font()->Handle());
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, ColorToRGB(Font()->Color()));
  DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | alignments[FAlignment]);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

void TCustomPanel::Dispatch(TMessage& Message) {
  // A caption change repaints, because Paint draws the caption.
  if (Message.Msg == CM_TEXTCHANGED) Invalidate();
  TCustomControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TTimer)
    .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled)
    .Property("Interval", &TTimer::Interval, &TTimer::SetInterval)
    .Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer) VODED_END_CLASS

    TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner) {
  FWindow = AllocateHWnd(MakeMethod<&TTimer::WndProc>(this));
}

TTimer::~TTimer() {
  // With FEnabled cleared, UpdateTimer only kills the timer, and it does so before the window the
  // timer runs on is freed.
  FEnabled = false;
  UpdateTimer();
  DeallocateHWnd(FWindow);
}

void TTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(UINT Value) {
  if (FInterval == Value) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = Value;
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // The old timer is always killed first, so a new interval or handler starts a fresh period.
  // While loading, nothing starts; Loaded calls this again. A timer runs only when Enabled is set,
  // Interval is nonzero and a handler is assigned.
  KillTimer(FWindow, 1);
  if (ComponentState().Contains(csLoading)) return;
  if (FEnabled && FInterval != 0 && FOnTimer) {
    if (!SetTimer(FWindow, 1, FInterval, nullptr))
      throw EOutOfResources("Not enough timers available");
  }
}

void TTimer::Timer() {
  if (FOnTimer) FOnTimer(this);
}

void TTimer::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER) {
    // Exceptions never leave the window procedure; HandleCallbackException receives them.
    try {
      Timer();
    } catch (...) {
      HandleCallbackException(this);
    }
    return;
  }
  Message.Result = DefWindowProcA(FWindow, Message.Msg, Message.WParam, Message.LParam);
}
