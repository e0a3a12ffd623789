// TWinControl: painting the window and the windowless children on it.
#include <algorithm>

#include "ControlsWinControlShared.h"
#include "GdiHandles.h"

using wincontrol_detail::IsWinControl;

// Fills the whole client area with the control's brush. Result 1 tells the system the background
// is erased.
void TWinControl::WMEraseBkgnd(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  RECT r;
  if (FHandle)
    GetClientRect(FHandle, &r);
  else
    r = ClientRect();
  FillRect(dc, &r, FBrush->Handle());
  Message.Result = 1;
}

void TWinControl::WMPaint(TMessage& Message) {
  bool hasWindowless =
      std::any_of(FControls.begin(), FControls.end(), [](TControl* c) { return !IsWinControl(c); });
  // With no windowless children and no csCustomPaint, the default procedure paints alone.
  if (!hasWindowless && !FControlState.Contains(csCustomPaint)) {
    DefaultHandler(Message);
    return;
  }
  PaintHandler(Message);
}

// Painting into a given DC (WM_PRINT and tests): own windows paint as for WM_PAINT; system
// controls answer it themselves.
void TWinControl::WMPrintClient(TMessage& Message) {
  // own means the window runs DefWindowProcA or no default procedure at all. Other windows answer
  // for themselves unless csCustomPaint is set.
  bool own = FDefWndProc == DefWindowProcA || FDefWndProc == nullptr;
  if (!own && !FControlState.Contains(csCustomPaint)) {
    DefaultHandler(Message);
    return;
  }
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (Message.LParam & PRF_ERASEBKGND) Perform(WM_ERASEBKGND, Message.WParam, 0);
  // A WM_PAINT that carries the given DC makes PaintHandler draw into it without calling
  // BeginPaint.
  TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  PaintHandler(paint);
  Message.Result = 0;
}

void TWinControl::PaintHandler(TMessage& Message) {
  // BeginPaint when the message brings no DC; EndPaint whatever happens while painting.
  struct Paint {
    HWND wnd;
    PAINTSTRUCT ps{};
    HDC dc;
    Paint(HWND w, HDC given) : wnd(given ? nullptr : w), dc(given ? given : BeginPaint(w, &ps)) {}
    ~Paint() {
      if (wnd) EndPaint(wnd, &ps);
    }
  } paint(FHandle, reinterpret_cast<HDC>(Message.WParam));
  HDC dc = paint.dc;
  {
    // The saved state is restored after PaintWindow, so the excluded child areas limit only that
    // call.
    TSaveDC saved(dc);
    // Windowed children paint themselves; keep their areas out of this paint.
    for (TControl* c : FControls)
      if (auto* w = dynamic_cast<TWinControl*>(c); w && w->Visible() && w->FHandle)
        ExcludeClipRect(dc, w->Left(), w->Top(), w->Left() + w->Width(), w->Top() + w->Height());
    PaintWindow(dc);
  }
  PaintControls(dc, nullptr);
  Message.Result = 0;
}

void TWinControl::PaintWindow(HDC DC) {
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  // A First that is not in FControls leaves it at end, so nothing is painted.
  auto it = First ? std::find(FControls.begin(), FControls.end(), First) : FControls.begin();
  RECT clip;
  int clipKind = GetClipBox(DC, &clip);
  for (; it != FControls.end(); ++it) {
    TControl* c = *it;
    if (IsWinControl(c) || !c->Visible()) continue;
    RECT bounds = c->BoundsRect(), overlap;
    if (clipKind != NULLREGION && clipKind != ERROR && !IntersectRect(&overlap, &bounds, &clip))
      continue;
    TSaveDC saved(DC);
    POINT origin;
    GetViewportOrgEx(DC, &origin);
    // The child draws from its own (0, 0). A child at Left 40 and Top 20, sized 100 by 30, gets
    // the origin shifted by (40, 20) and a clip of 0..100 by 0..30.
    SetViewportOrgEx(DC, origin.x + c->Left(), origin.y + c->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
}
