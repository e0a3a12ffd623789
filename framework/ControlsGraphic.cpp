// TControlCanvas, TGraphicControl and TCustomControl.
#include "Controls.h"
#include "GdiHandles.h"

// Lets controls draw through a canvas: TControlCanvas borrows a cached DC from the control's own
// window, or from its parent's window with the origin moved to the control and drawing clipped to
// its size, and holds it until FreeHandle. TGraphicControl and TCustomControl each own one canvas.
// Before Paint they release any borrowed DC and bind the canvas to the paint DC through
// TCanvasPaintScope. Borrowed DCs are released before the window they came from is destroyed.
VODED_CLASS(TControlCanvas)

TControlCanvas::~TControlCanvas() {
  FreeHandle();
}

void TControlCanvas::CreateHandle() {
  // Drawing outside a paint message: take a DC of the window (or of the parent's window,
  // moved and clipped to the control) until FreeHandle.
  HWND wnd = nullptr;
  POINT origin{0, 0};
  if (auto* w = dynamic_cast<TWinControl*>(FControl)) {
    wnd = w->Handle();
  } else if (FControl->Parent()) {
    wnd = FControl->Parent()->Handle();
    origin = POINT{FControl->Left(), FControl->Top()};
  }
  if (!wnd) throw EInvalidOperation("Control '" + FControl->Name() + "' has no parent window");
  HDC dc = GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!dc) throw EOutOfResources("Out of system resources");
  GdiCount::Created(TGdiKind::DC);
  // For a windowless control at Left 10, Top 5, drawing at (0, 0) lands at (10, 5) in the parent
  // window, and nothing beyond Width by Height is drawn.
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  IntersectClipRect(dc, 0, 0, FControl->Width(), FControl->Height());
  FOwnDC = dc;
  FOwnWnd = wnd;
  SetHandle(dc);
}

void TControlCanvas::FreeHandle() {
  if (!FOwnDC) return;
  SetHandle(nullptr);
  ReleaseDC(FOwnWnd, FOwnDC);
  GdiCount::Destroyed(TGdiKind::DC);
  FOwnDC = nullptr;
  FOwnWnd = nullptr;
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TGraphicControl)

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() {
  Destroying();
  FCanvas->FreeHandle();
}

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    // Without a DC in WParam there is nothing to bind the canvas to, so the message is dropped.
    if (!Message.WParam) return;
    FCanvas->FreeHandle();
    TCanvasPaintScope scope(FCanvas.get(), reinterpret_cast<HDC>(Message.WParam));
    Paint();
    return;
  }
  TControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TCustomControl)

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  FControlState.Include(csCustomPaint);
}

TCustomControl::~TCustomControl() {
  Destroying();
  FCanvas->FreeHandle();
  DestroyHandle();
}

void TCustomControl::DestroyWnd() {
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}

void TCustomControl::PaintWindow(HDC DC) {
  FCanvas->FreeHandle();
  TCanvasPaintScope scope(FCanvas.get(), DC);
  Paint();
}
