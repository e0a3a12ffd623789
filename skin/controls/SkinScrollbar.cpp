// TSkinScrollbar and TSkinScControl: overlays kept over a control's scroll bars.
#include "SkinScrollbar.h"

#include "GdiHandles.h"
#include "Messages.h"
#include "SkinMessages.h"
#include "TypInfo.h"

namespace {

// The whole window's DC (GetWindowDC), released when it goes.
class TFrameDC {
 public:
  // Counts the DC only when GetWindowDC returned one, so that the count and the release in the
  // destructor stay paired with a real handle.
  explicit TFrameDC(HWND Window) noexcept : FWindow(Window), FDC(GetWindowDC(Window)) {
    if (FDC) GdiCount::Created(TGdiKind::DC);
  }
  ~TFrameDC() {
    if (FDC) {
      ReleaseDC(FWindow, FDC);
      GdiCount::Destroyed(TGdiKind::DC);
    }
  }
  // Copying is deleted so that one window DC is never released twice.
  TFrameDC(const TFrameDC&) = delete;
  TFrameDC& operator=(const TFrameDC&) = delete;
  HDC Get() const noexcept { return FDC; }

 private:
  HWND FWindow;
  HDC FDC;
};

// Outlines Rect one pixel wide in Colour with a brush made for this call.
void FrameColour(HDC DC, const RECT& Rect, TColor Colour) {
  TOwnedBrush brush(CreateSolidBrush(ColorToRGB(Colour)));
  FrameRect(DC, &Rect, brush.Get());
}

// Where the client area starts inside the window.
POINT ClientOffset(HWND Window) {
  // Example: a window whose top-left corner is at screen (100, 50) and whose client origin maps to
  // (102, 52) gives (2, 2). Adding this offset turns client-relative rectangles into window-DC
  // coordinates.
  RECT window{};
  POINT origin{0, 0};
  GetWindowRect(Window, &window);
  ClientToScreen(Window, &origin);
  return POINT{origin.x - window.left, origin.y - window.top};
}

// After a paint of the target: a shown overlay repaints, a hidden one looks again whether its
// bar has appeared since.
void RefreshBars(HWND Window, TWScrollbar* Vert, TWScrollbar* Horz) {
  // A hidden overlay is placed again only once the target's style carries the matching WS_VSCROLL
  // or WS_HSCROLL bit. SetPosition then decides whether it actually shows.
  const auto refresh = [Window](TWScrollbar* Bar, LONG_PTR Style) {
    if (!Bar) return;
    if (Bar->FShown)
      Bar->InvalidateBar();
    else if (GetWindowLongPtrA(Window, GWL_STYLE) & Style)
      Bar->SetPosition(Window);
  };
  refresh(Vert, WS_VSCROLL);
  refresh(Horz, WS_HSCROLL);
}

// The corner between two shown bars in the face colour, on DC or on the window's own DC.
void FillBarCorner(HWND Window, HDC DC, const TWScrollbar* Vert, const TWScrollbar* Horz,
                   const TSkinData* Skin) {
  // A single bar has no corner, so nothing is filled unless both overlays are shown.
  if (!Vert || !Horz || !Vert->FShown || !Horz->FShown || !Skin) return;
  const POINT o = ClientOffset(Window);
  const RECT v = Vert->FBarRect, h = Horz->FBarRect;
  // The corner takes its columns from the vertical bar and its rows from the horizontal one.
  // FBarRect is client-relative, so the offset moves it onto the window DC. Example: v.left/right
  // 180..197, h.top/bottom 130..147 and offset (2, 2) give {182, 132, 199, 149}.
  const RECT corner{v.left + o.x, h.top + o.y, v.right + o.x, h.bottom + o.y};
  // A DC passed in is used as it is. Otherwise the window DC is taken and released within this
  // branch.
  if (DC) {
    FillColor(DC, corner, Skin->Colors[csButtonFace]);
  } else {
    TFrameDC dc(Window);
    if (dc.Get()) FillColor(dc.Get(), corner, Skin->Colors[csButtonFace]);
  }
}

// What follows each paint of the target: the overlays, then the corner between them.
void RepaintBars(HWND Window, HDC DC, TWScrollbar* Vert, TWScrollbar* Horz, const TSkinData* Skin) {
  RefreshBars(Window, Vert, Horz);
  FillBarCorner(Window, DC, Vert, Horz, Skin);
}

// The target's own scroll notification: the overlay shows the part being worked.
void NoteZone(TWScrollbar* Bar, WPARAM WParam) {
  // The request code in the low word is stored as the zone. The Zone constants share those
  // numbers, so the arrow or page being worked draws in its pressed or hot frame.
  if (!Bar) return;
  Bar->FZone = LOWORD(WParam);
  Bar->InvalidateBar();
}

// Each overlay asks the target for its bar again, and SetPosition shows or hides it.
void PlaceBars(HWND Window, TWScrollbar* Horz, TWScrollbar* Vert) {
  if (Horz) Horz->SetPosition(Window);
  if (Vert) Vert->SetPosition(Window);
}

}  // namespace

VODED_CLASS(TSkinScrollbar)

TSkinScrollbar::TSkinScrollbar(TComponent* AOwner) : TSkinControl(AOwner) {}

// Frees both overlays. Unsubclass may already have reset them, and resetting an empty pointer does
// nothing.
TSkinScrollbar::~TSkinScrollbar() {
  FreeBars();
}

void TSkinScrollbar::InitScrollbar(TControl* Control, TSkinData* SkinData, TCanvas* Canvas,
                                   TSkinFormLink* SkinForm) {
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  // Only windowed controls have window scroll bars. A second call after initialisation changes
  // nothing.
  if (FInitialized || !windowed) return;
  AttachControl(Control, SkinData, Canvas, SkinForm);
  // FHasBorder later decides whether WM_NCPAINT and CN_SkinPaintNC draw the two-line skinned
  // frame.
  FHasBorder = LowerCase(GetEnumProperty(Control, "BorderStyle")) != "bsnone" &&
               Control->ClassName() != "TImageScrollBox" && FMode != 1;
  // A control with an integer FixedColor property gets the skin's face colour. The old value goes
  // to FSavedColor, and FChangeColor tells Unsubclass to put it back.
  if (PropType(Control, "FixedColor") == tkInteger && FSkinData) {
    FSavedColor = static_cast<TColor>(GetIntProperty(Control, "FixedColor"));
    FChangeColor = true;
    SetProperty(Control, "FixedColor", std::to_string(FSkinData->Colors[csButtonFace]));
  }
  // Both overlays are created whether or not the control shows a bar now. SetPosition, run by
  // Attach, hides one whose bar is absent.
  FHorzBar = std::make_unique<TWScrollbar>(nullptr);
  FHorzBar->Attach(this, windowed, BarKindHorz);
  FVertBar = std::make_unique<TWScrollbar>(nullptr);
  FVertBar->Attach(this, windowed, BarKindVert);
  // The overlays start in the control's enabled state, and hidden if the control is invisible.
  BarsEnabled(Control->Enabled());
  if (!Control->Visible()) {
    FHorzBar->HideScrollbar();
    FVertBar->HideScrollbar();
  }
  FInitialized = true;
  FStatus = SkinControlAttached;
  // SWP_FRAMECHANGED makes the system recompute and repaint the non-client area, so the border is
  // drawn without waiting for another WM_NCPAINT.
  if (FHasBorder && ScrollSkinUsable(FSkinData))
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TSkinScrollbar::BarsEnabled(bool Value) {
  if (FHorzBar) FHorzBar->SetEnabled(Value);
  if (FVertBar) FVertBar->SetEnabled(Value);
}

void TSkinScrollbar::FreeBars() {
  FHorzBar.reset();
  FVertBar.reset();
}

void TSkinScrollbar::SetScrollbarPos() {
  PlaceBars(FHandle, FHorzBar.get(), FVertBar.get());
}

void TSkinScrollbar::DrawBorder(HDC DC) {
  RECT r{};
  if (!FSkinData || !GetWindowRect(FHandle, &r)) return;
  // The window DC covers the whole window, so the rectangle is moved to the origin. Example:
  // screen {100, 50, 300, 200} becomes {0, 0, 200, 150}. The outer line is drawn in the shadow
  // colour and the inner one in the face colour.
  r = RECT{0, 0, r.right - r.left, r.bottom - r.top};
  FrameColour(DC, r, FSkinData->Colors[csButtonShadow]);
  InflateRect(&r, -1, -1);
  FrameColour(DC, r, FSkinData->Colors[csButtonFace]);
}

bool TSkinScrollbar::BeforeProc(TMessage& Message) {
  // The system's own frame and bars are painted first through Default, then the border is drawn
  // over them. Returning false marks the message as handled here.
  if (Message.Msg == WM_NCPAINT && FHasBorder && ScrollSkinUsable(FSkinData)) {
    Default(Message);
    TFrameDC dc(FHandle);
    if (dc.Get()) DrawBorder(dc.Get());
    return false;
  }
  return TSkinControl::BeforeProc(Message);
}

void TSkinScrollbar::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    // Moving or sizing the control moves its bars, so the overlays are placed again.
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      SetScrollbarPos();
      break;
    case WM_HSCROLL:
      NoteZone(FHorzBar.get(), Message.WParam);
      break;
    case WM_VSCROLL:
      NoteZone(FVertBar.get(), Message.WParam);
      break;
    // A wheel scroll moves the thumbs, so both overlays repaint.
    case WM_MOUSEWHEEL:
      if (FHorzBar) FHorzBar->InvalidateBar();
      if (FVertBar) FVertBar->InvalidateBar();
      break;
    case CM_VISIBLECHANGED:
      // A nonzero WParam means the control became visible. Placing the overlays again shows any
      // whose bar exists.
      if (Message.WParam) {
        SetScrollbarPos();
      } else {
        if (FHorzBar) FHorzBar->HideScrollbar();
        if (FVertBar) FVertBar->HideScrollbar();
      }
      break;
    case CM_ENABLEDCHANGED:
      // The overlays take the control's new enabled state before the base class reacts.
      if (FControl) BarsEnabled(FControl->Enabled());
      TSkinControl::AfterProc(Message);
      break;
    case CM_RECREATEWND:
      // The form skin gives the new window a new control skin.
      if (FControl && FSkinForm && FSkinForm->FormHandle())
        PostMessageA(FSkinForm->FormHandle(), CN_SkinRecreate, reinterpret_cast<WPARAM>(FHandle),
                     0);
      break;
    case CN_SkinPaintNC:
      // Only a request carrying SkinSignature in LParam is answered. The border goes into the DC
      // in WParam, and echoing the signature in Result tells the sender the request was taken.
      // Other messages with this number are left alone.
      if (Message.LParam == SkinSignature) {
        if (Message.WParam && FHasBorder && ScrollSkinUsable(FSkinData))
          DrawBorder(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = SkinSignature;
      }
      break;
    default:
      TSkinControl::AfterProc(Message);
      break;
  }
}

void TSkinScrollbar::DrawControl(HDC DC, const RECT&) {
  // Vertical first, as RepaintBars takes them. Rect is not used, because each overlay paints its
  // whole bar itself.
  RepaintBars(FHandle, DC, FVertBar.get(), FHorzBar.get(), FSkinData);
}

void TSkinScrollbar::SkinChange() {
  // The fixed colour follows the new face colour. FSavedColor still holds the value from before
  // skinning, so Unsubclass restores that one.
  if (FControl && FSkinData && PropType(FControl, "FixedColor") == tkInteger)
    SetProperty(FControl, "FixedColor", std::to_string(FSkinData->Colors[csButtonFace]));
  SetScrollbarPos();
  if (FHorzBar) FHorzBar->InvalidateBar();
  if (FVertBar) FVertBar->InvalidateBar();
}

void TSkinScrollbar::Unsubclass() {
  // The saved colour goes back only while the control is not being destroyed.
  if (FChangeColor && FControl && !FControl->ComponentState().Contains(csDestroying)) {
    SetProperty(FControl, "FixedColor", std::to_string(FSavedColor));
    FChangeColor = false;
  }
  TSkinControl::Unsubclass();
  // Once the window is destroyed, the overlays are left for the destructor to free, and the frame
  // is not reset.
  if (FStatus == SkinControlDestroyed) return;
  FreeBars();
  // The system's own frame and bars come back.
  if (FHandle && IsWindow(FHandle))
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TSkinScControl)

TSkinScControl::TSkinScControl(TComponent* AOwner) : TSkinControl(AOwner) {}

TSkinScControl::~TSkinScControl() = default;

void TSkinScControl::InitScrollbar(TControl* Control, TSkinData* SkinData, TCanvas* Canvas,
                                   TSkinFormLink* SkinForm) {
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  if (FInitialized || !windowed) return;
  AttachControl(Control, SkinData, Canvas, SkinForm);
  FBar = std::make_unique<TWScrollbar>(nullptr);
  // The overlay covers the whole control and takes its mouse, so it carries the control's hint.
  FBar->SetHint(Control->Hint());
  FBar->Attach(this, windowed, BarKindControl);
  if (!Control->Visible()) FBar->HideScrollbar();
  FInitialized = true;
  FStatus = SkinControlAttached;
}

void TSkinScControl::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
      // The overlay covers the whole control, so it follows every move.
      if (FBar) FBar->SetPosition(FHandle);
      break;
    case WM_NCPAINT:
      // The handle is read again on each non-client paint, so a recreated window's new handle is
      // picked up before the overlay is placed.
      if (auto* windowed = dynamic_cast<TWinControl*>(FControl)) FHandle = windowed->Handle();
      if (FBar) FBar->SetPosition(FHandle);
      break;
    case SBM_SETSCROLLINFO:
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case CN_HSCROLL:
    case CN_VSCROLL:
      // A change to range, position or scroll information redraws the overlay, whose Paint reads
      // the thumb from GetScrollInfo.
      if (FBar) FBar->InvalidateBar();
      break;
    case CM_VISIBLECHANGED:
      if (!FBar) break;
      if (Message.WParam)
        FBar->SetPosition(FHandle);
      else
        FBar->HideScrollbar();
      break;
    case CM_ENABLEDCHANGED:
      if (FBar) FBar->InvalidateBar();
      TSkinControl::AfterProc(Message);
      break;
    default:
      TSkinControl::AfterProc(Message);
      break;
  }
}

void TSkinScControl::DrawControl(HDC, const RECT&) {
  // The overlay is a window of its own, so a paint of the control only invalidates it.
  if (FBar) FBar->InvalidateBar();
}

void TSkinScControl::Unsubclass() {
  TSkinControl::Unsubclass();
  // As in TSkinScrollbar, the overlay is kept when the window is already destroyed.
  if (FStatus != SkinControlDestroyed) FBar.reset();
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TSkinScrollbarH)

TSkinScrollbarH::TSkinScrollbarH(TComponent* AOwner) : TSkinControl(AOwner) {}

TSkinScrollbarH::~TSkinScrollbarH() = default;

void TSkinScrollbarH::Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                               TSkinFormLink* SkinForm) {
  // A null handle, or a second call after initialisation, is ignored.
  if (FInitialized || !Window) return;
  FHorzBar = std::make_unique<TWScrollbar>(nullptr);
  FVertBar = std::make_unique<TWScrollbar>(nullptr);
  // The overlays read the skin through their owner skin: it must be known before they attach.
  FSkinData = SkinData;
  FHorzBar->AttachHwnd(this, Window, BarKindHorz);
  FVertBar->AttachHwnd(this, Window, BarKindVert);
  // The base initialisation runs last, once both overlays exist.
  TSkinControl::Inithwnd(Window, SkinData, Canvas, SkinForm);
}

void TSkinScrollbarH::SetScrollbarPos() {
  PlaceBars(FHandle, FHorzBar.get(), FVertBar.get());
}

void TSkinScrollbarH::AfterProc(TMessage& Message) {
  // Checked on every message: once the target's window is no longer visible, its vertical overlay
  // is hidden.
  if (FVertBar && !(GetWindowLongPtrA(FHandle, GWL_STYLE) & WS_VISIBLE)) FVertBar->HideScrollbar();
  switch (Message.Msg) {
    case WM_SIZE:
    case WM_NCPAINT:
      // The system has just drawn its own bars under the overlays: they paint again. Not the
      // window itself, whose update would run inside its own paint.
      SetScrollbarPos();
      // Only invalidated here, so the overlays repaint later from the message queue.
      if (FHorzBar) FHorzBar->InvalidateBar();
      if (FVertBar) FVertBar->InvalidateBar();
      break;
    case WM_HSCROLL:
      NoteZone(FHorzBar.get(), Message.WParam);
      break;
    case WM_VSCROLL:
      NoteZone(FVertBar.get(), Message.WParam);
      break;
    default:
      TSkinControl::AfterProc(Message);
      break;
  }
}

void TSkinScrollbarH::DrawControl(HDC DC, const RECT&) {
  // Vertical first, as RepaintBars takes them, then the face-coloured corner.
  RepaintBars(FHandle, DC, FVertBar.get(), FHorzBar.get(), FSkinData);
}

void TSkinScrollbarH::Unsubclass() {
  // As in TSkinScrollbar, the overlays outlive a window that is already destroyed.
  TSkinControl::Unsubclass();
  if (FStatus == SkinControlDestroyed) return;
  FHorzBar.reset();
  FVertBar.reset();
}
