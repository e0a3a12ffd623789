// TControl, TMargins and the window-handle lookup.
#include <windowsx.h>

#include <algorithm>

#include "Controls.h"
#include "Forms.h"

namespace {
// The control the mouse is over. Only SetMouseControl sets it, and ForgetControl clears it when
// that control is destroyed.
TControl* gMouseControl = nullptr;
// Set only while a windowless control has the mouse captured through its parent's window. The
// system capture then names the parent, so this field keeps which child actually holds it.
TControl* gCaptureControl = nullptr;
}  // namespace

// Moves the "mouse is over" mark, telling the old and the new control.
void SetMouseControl(TControl* Control) {
  // Marking the same control again sends neither CM_MOUSELEAVE nor CM_MOUSEENTER.
  if (gMouseControl == Control) return;
  TControl* old = gMouseControl;
  gMouseControl = Control;
  // The mark moves before the old control hears CM_MOUSELEAVE, so a leave handler already sees the
  // new control as MouseControl. That handler may also move the mark somewhere else.
  if (old) old->Perform(CM_MOUSELEAVE);
  // The mark is checked again because a leave handler that moved it elsewhere means the new
  // control must not get CM_MOUSEENTER.
  if (Control && gMouseControl == Control) Control->Perform(CM_MOUSEENTER);
}

TControl* MouseControl() {
  return gMouseControl;
}

TControl* GetCaptureControl() {
  // A stored windowless capture wins over the system's answer, which would only name the parent
  // window.
  if (gCaptureControl) return gCaptureControl;
  // When nothing is captured, GetCapture returns 0 and FindControl gives nullptr; it does the same
  // for windows that are not this module's controls.
  return FindControl(GetCapture());
}

void SetCaptureControl(TControl* Control) {
  // Cleared first so an earlier windowless capture is forgotten, whichever branch runs next.
  gCaptureControl = nullptr;
  if (!Control) {
    ReleaseCapture();
    return;
  }
  // A windowed control captures with its own window; Handle() creates that window if it does not
  // exist yet.
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    SetCapture(w->Handle());
    return;
  }
  // A windowless control borrows its parent's window for the capture. Without a parent nothing is
  // captured and gCaptureControl stays nullptr.
  if (Control->Parent()) {
    SetCapture(Control->Parent()->Handle());
    gCaptureControl = Control;
  }
}

namespace {
// Called from ~TControl so neither global keeps pointing at a destroyed control. It sends no
// CM_MOUSELEAVE.
void ForgetControl(TControl* Control) {
  if (gMouseControl == Control) gMouseControl = nullptr;
  if (gCaptureControl == Control) gCaptureControl = nullptr;
}
}  // namespace

// Reads the MK_* flags that mouse messages carry in WParam. Alt is not among those flags, so it is
// read from the keyboard state, where a negative value means the key is down.
TShiftState KeysToShiftState(WORD Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// Used for key messages. Shift and Ctrl come from the keyboard state; Alt comes from bit 29 of the
// message's key data.
TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (KeyData & 0x20000000) s.Include(ssAlt);  // context code: Alt held
  return s;
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TMargins)
    .Property("Left", &TMargins::Left, &TMargins::SetLeft)
    .Property("Top", &TMargins::Top, &TMargins::SetTop)
    .Property("Right", &TMargins::Right, &TMargins::SetRight)
    .Property("Bottom", &TMargins::Bottom, &TMargins::SetBottom) VODED_END_CLASS

    void TMargins::Set(int& Field, int Value) {
  // An unchanged value asks for no realignment.
  if (Field == Value) return;
  Field = Value;
  // Margins matter only while the control aligns with margins, and RequestAlign goes further only
  // for a control with a parent and an Align other than alNone.
  if (FControl && FControl->AlignWithMargins()) FControl->RequestAlign();
}

// Stores all four sides and asks for one realignment, rather than one per side as the single
// setters would.
void TMargins::SetMargins(int ALeft, int ATop, int ARight, int ABottom) {
  FLeft = ALeft;
  FTop = ATop;
  FRight = ARight;
  FBottom = ABottom;
  if (FControl && FControl->AlignWithMargins()) FControl->RequestAlign();
}

void TMargins::Assign(TPersistent* Source) {
  // Only another TMargins is copied here; any other source goes to the inherited Assign.
  if (auto* m = dynamic_cast<TMargins*>(Source)) {
    SetMargins(m->FLeft, m->FTop, m->FRight, m->FBottom);
    return;
  }
  TPersistent::Assign(Source);
}

// The margins report the control they belong to as their owner.
TPersistent* TMargins::GetOwner() {
  return FControl;
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TControl)
    .Property("Left", &TControl::Left, &TControl::SetLeft)
    .Property("Top", &TControl::Top, &TControl::SetTop)
    .Property("Width", &TControl::Width, &TControl::SetWidth)
    .Property("Height", &TControl::Height, &TControl::SetHeight)
    .Property("Align", &TControl::Align, &TControl::SetAlign)
    .Property("AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins)
    .Property("Margins", &TControl::Margins, &TControl::SetMargins)
    .Property("Visible", &TControl::Visible, &TControl::SetVisible)
    .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled)
    .Property("Color", &TControl::Color, &TControl::SetColor, ColorTypeInfo())
    .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
    .Property("Font", &TControl::Font, &TControl::SetFont)
    .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
    .Property("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode)
    .Property("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode)
    .Property("Caption", &TControl::Caption, &TControl::SetCaption)
    .Property("Hint", &TControl::Hint, &TControl::SetHint)
    .Property("OnClick", &TControl::OnClick)
    .Property("OnDblClick", &TControl::OnDblClick)
    .Property("OnMouseDown", &TControl::OnMouseDown)
    .Property("OnMouseUp", &TControl::OnMouseUp)
    .Property("OnMouseMove", &TControl::OnMouseMove)
    .Property("OnMouseEnter", &TControl::OnMouseEnter)
    .Property("OnMouseLeave", &TControl::OnMouseLeave)
    .Property("OnResize", &TControl::OnResize) VODED_END_CLASS

    TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
WindowProc(MakeMethod<&TControl::WndProc>(this)), FMargins(std::make_unique<TMargins>(this)),
FFont(std::make_unique<TFont>()) {
  // Every change to the font goes to FontChanged, which clears ParentFont and sends
  // CM_FONTCHANGED.
  FFont->SetOnChange(MakeMethod<&TControl::FontChanged>(this));
  // By default a control captures the mouse on a left press, fires Click, keeps a caption and
  // reports double clicks.
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

TControl::~TControl() {
  Destroying();
  // After this line and RemoveControl, neither the globals nor the parent's list still point here.
  ForgetControl(this);
  if (FParent) FParent->RemoveControl(this);
  // Unhooked so the font cannot call FontChanged on this object while its members are being
  // destroyed.
  FFont->SetOnChange(nullptr);
}

// Goes through the replaceable WindowProc, not WndProc, so any handler installed in front also
// sees messages sent with Perform.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WindowProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  // Capture bookkeeping for mouse button messages (wheel messages excluded) happens before
  // Dispatch, so the handlers already see the new capture.
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
      Message.Msg != WM_MOUSEHWHEEL) {
    if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
      // Capturing on a left press or double click makes the matching WM_LBUTTONUP come to this
      // control even when the pointer has left it.
      if (FControlStyle.Contains(csCaptureMouse)) SetCaptureControl(this);
    } else if (Message.Msg == WM_LBUTTONUP) {
      // The capture is released only when this control holds it, so another control's capture is
      // left alone.
      if (FControlStyle.Contains(csCaptureMouse) && GetCaptureControl() == this)
        SetCaptureControl(nullptr);
    }
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  // Computed for every message, but it only means something for mouse messages, whose WParam
  // carries MK_* flags.
  TShiftState shift = KeysToShiftState(static_cast<WORD>(Message.WParam));
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      DoMouseDown(Message, mbLeft, {});
      return;
    case WM_RBUTTONDOWN:
      DoMouseDown(Message, mbRight, {});
      return;
    case WM_MBUTTONDOWN:
      DoMouseDown(Message, mbMiddle, {});
      return;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      TMouseButton b = Message.Msg == WM_LBUTTONDBLCLK   ? mbLeft
                       : Message.Msg == WM_RBUTTONDBLCLK ? mbRight
                                                         : mbMiddle;
      // With csDoubleClicks, a double click calls DblClick (left button only) and MouseDown with
      // ssDouble. csClicked is not set, so the release that follows does not fire Click.
      if (FControlStyle.Contains(csDoubleClicks)) {
        DefaultHandler(Message);
        if (b == mbLeft) DblClick();
        MouseDown(b, shift + TShiftState{ssDouble}, GET_X_LPARAM(Message.LParam),
                  GET_Y_LPARAM(Message.LParam));
      } else {
        // Without csClicks for double clicks, the second press counts as a plain press: it sets
        // csClicked, and its release can fire Click.
        DoMouseDown(Message, b, {});
      }
      return;
    }
    case WM_LBUTTONUP:
      DoMouseUp(Message, mbLeft);
      return;
    case WM_RBUTTONUP:
      DoMouseUp(Message, mbRight);
      return;
    case WM_MBUTTONUP:
      DoMouseUp(Message, mbMiddle);
      return;
    case WM_MOUSEMOVE:
      // The default handling runs first, then the MouseMove handler.
      DefaultHandler(Message);
      MouseMove(shift, GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
      return;
    case CM_ENABLEDCHANGED:
      CMEnabledChanged(Message);
      return;
    case CM_VISIBLECHANGED:
      CMVisibleChanged(Message);
      return;
    case CM_COLORCHANGED:
      CMColorChanged(Message);
      return;
    case CM_FONTCHANGED:
      CMFontChanged(Message);
      return;
    case CM_PARENTCOLORCHANGED:
      CMParentColorChanged(Message);
      return;
    case CM_PARENTFONTCHANGED:
      CMParentFontChanged(Message);
      return;
    case CM_PARENTBIDIMODECHANGED:
      CMParentBiDiModeChanged(Message);
      return;
    case CM_TEXTCHANGED:
      CMTextChanged(Message);
      return;
    case CM_MOUSEENTER:
      CMMouseEnter(Message);
      return;
    case CM_MOUSELEAVE:
      CMMouseLeave(Message);
      return;
    default:
      // Any message without a handler here goes to DefaultHandler.
      DefaultHandler(Message);
  }
}

void TControl::DefaultHandler(TMessage& Message) {
  // A windowless control has no window procedure behind it, so an unhandled message just returns
  // 0.
  Message.Result = 0;
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
  DefaultHandler(Message);
  // Every caller passes an empty Shift, so the state comes from WParam. Only a left press arms
  // csClicked, which lets the release fire Click.
  if (FControlStyle.Contains(csClickEvents) && Button == mbLeft) FControlState.Include(csClicked);
  MouseDown(Button, Shift + KeysToShiftState(static_cast<WORD>(Message.WParam)),
            GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
  DefaultHandler(Message);
  int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
  // Click fires only when this control saw the left press and the release falls inside ClientRect,
  // where right and bottom are exclusive. With ClientRect {0,0,80,20}, a release at x=80 fires
  // nothing. Under capture the coordinates can be negative, because GET_X_LPARAM is signed.
  if (Button == mbLeft && FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    RECT r = ClientRect();
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) Click();
  }
  // MouseUp runs after Click.
  MouseUp(Button, KeysToShiftState(static_cast<WORD>(Message.WParam)), x, y);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// ---------------------------------------------------------------------------------------------

TComponent* TControl::GetParentComponent() const {
  return FParent;
}

void TControl::SetParentComponent(TComponent* Value) {
  // A parent component that is not windowed is ignored.
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // This method never assigns FParent; the parent's RemoveControl and InsertControl are what move
  // the control between lists.
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Unchanged bounds cause no repaint, no realignment and no Resize.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool resized = AWidth != FWidth || AHeight != FHeight;
  // The old place needs repainting too.
  Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // Repaints the new place after the old one.
  Invalidate();
  RequestAlign();
  // A pure move does not call Resize.
  if (resized) Resize();
}

RECT TControl::ClientRect() {
  return RECT{0, 0, FWidth, FHeight};
}

// Keeps whatever part of the width is not client area. For example, Width 100 with a client 96
// wide and Value 200 gives Width 204. For a plain TControl the client equals the bounds, so Width
// becomes Value.
void TControl::SetClientWidth(int Value) {
  RECT r = ClientRect();
  SetWidth(FWidth - (r.right - r.left) + Value);
}

void TControl::SetClientHeight(int Value) {
  RECT r = ClientRect();
  SetHeight(FHeight - (r.bottom - r.top) + Value);
}

POINT TControl::ClientOrigin() {
  // A windowless control's origin is its parent's origin plus its Left and Top. The call recurses
  // until a windowed parent answers, and it throws when there is no parent.
  if (!FParent) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  POINT p = FParent->ClientOrigin();
  return POINT{p.x + FLeft, p.y + FTop};
}

POINT TControl::ClientToScreen(POINT P) {
  POINT o = ClientOrigin();
  return POINT{P.x + o.x, P.y + o.y};
}

POINT TControl::ScreenToClient(POINT P) {
  POINT o = ClientOrigin();
  return POINT{P.x - o.x, P.y - o.y};
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  RequestAlign();
}

void TControl::SetAlignWithMargins(bool Value) {
  if (FAlignWithMargins == Value) return;
  FAlignWithMargins = Value;
  RequestAlign();
}

void TControl::RequestAlign() {
  // Only a control that is aligned and has a parent triggers a realignment.
  if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // VisibleChanging runs while the old value still holds. CM_VISIBLECHANGED then carries the new
  // value in WParam as 1 or 0.
  VisibleChanging();
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
  RequestAlign();
}

bool TControl::Showing() {
  // True only when this control is visible and each parent up the chain reports Showing.
  return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor Value) {
  // Setting the color it already has still clears ParentColor, so an explicit assignment stops
  // inheritance, though nothing is repainted.
  if (FColor == Value) {
    FParentColor = false;
    return;
  }
  FColor = Value;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  // Turning ParentColor on takes the parent's color right away, except while reading, when Loaded
  // does it later. Turning it off keeps the current color.
  if (FParent && Value && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (FParent && Value && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  if (FBiDiMode == Value) {
    FParentBiDiMode = false;
    return;
  }
  FBiDiMode = Value;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED);
  Invalidate();
}

void TControl::SetParentBiDiMode(bool Value) {
  if (FParentBiDiMode == Value) return;
  FParentBiDiMode = Value;
  if (FParent && Value && !ComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED);
}

void TControl::FontChanged(TObject*) {
  // Every font change clears ParentFont, including one copied from the parent; the parent-change
  // handlers set the flag back afterwards.
  FParentFont = false;
  Perform(CM_FONTCHANGED);
}

String TControl::GetText() {
  return FText;
}

void TControl::SetTextValue(const String& Value) {
  FText = Value;
}

void TControl::SetText(const String& Value) {
  // The comparison goes through GetText, so windowed controls compare against their window's text.
  // An equal string sends no CM_TEXTCHANGED.
  if (GetText() == Value) return;
  SetTextValue(Value);
  Perform(CM_TEXTCHANGED);
}

void TControl::Invalidate() {
  // A windowless control lives in its parent's window, so its bounds are invalidated there.
  // Nothing happens before that window exists. The background is erased unless the control is
  // csOpaque.
  if (!FParent || !FParent->HandleAllocated()) return;
  RECT r = BoundsRect();
  InvalidateRect(FParent->Handle(), &r, !FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
  // Painting happens in the parent's window, so updating the parent paints this control.
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::SetZOrder(bool TopMost) {
  if (!FParent) return;
  // The parent's list is its painting order: windowless controls first, then windowed ones.
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Windowless controls stay in front of none of the windowed ones: keep them in their part.
  auto firstWin = std::find_if(list.begin(), list.end(),
                               [](TControl* c) { return dynamic_cast<TWinControl*>(c); });
  // To the front means just before the first windowed control; to the back means the start of the
  // list. For example, [a, b, W] with a brought to front becomes [b, a, W].
  list.insert(TopMost ? firstWin : list.begin(), this);
  Invalidate();
}

void TControl::BringToFront() {
  SetZOrder(true);
}
void TControl::SendToBack() {
  SetZOrder(false);
}

void TControl::ChangeScale(int M, int D) {
  if (M == D) return;
  // Scales the edges rather than the size, so edges that met before still meet. For example, Left
  // 10 and Width 15 with M 3 and D 2 gives Left 15, right edge MulDiv(25,3,2)=38, so Width 23.
  SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D),
            MulDiv(FLeft + FWidth, M, D) - MulDiv(FLeft, M, D),
            MulDiv(FTop + FHeight, M, D) - MulDiv(FTop, M, D));
  // Only a font of the control's own is scaled; an inherited font comes from the parent.
  // FontChanged clears FParentFont during SetHeight, so the saved value is put back.
  if (!FParentFont) {
    bool parentFont = FParentFont;
    FFont->SetHeight(MulDiv(FFont->Height(), M, D));
    FParentFont = parentFont;
  }
}

void TControl::Loaded() {
  TComponent::Loaded();
  // The setters skip inheriting while csReading, so after loading the inherited color, font and
  // BiDi mode are pulled here.
  if (FParent) {
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED);
    if (FParentBiDiMode) Perform(CM_PARENTBIDIMODECHANGED);
  }
}

void TControl::Changed() {
  // Goes through this control's own WindowProc with the control in LParam.
  Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this));
}

void TControl::CMEnabledChanged(TMessage&) {
  Invalidate();
}

void TControl::CMVisibleChanged(TMessage&) {
  // Shown or hidden, the old area is repainted with its background erased, even for opaque
  // controls.
  if (!FParent || !FParent->HandleAllocated()) return;
  RECT r = BoundsRect();
  InvalidateRect(FParent->Handle(), &r, TRUE);
}

void TControl::CMColorChanged(TMessage&) {
  Invalidate();
}
void TControl::CMFontChanged(TMessage&) {
  Invalidate();
}
void TControl::CMTextChanged(TMessage&) {
  Invalidate();
}

void TControl::CMParentColorChanged(TMessage& Message) {
  if (!FParentColor) return;
  // A nonzero WParam means LParam carries the color; otherwise it is taken from the parent.
  // SetColor clears ParentColor, so the flag is set again afterwards.
  if (Message.WParam)
    SetColor(static_cast<TColor>(Message.LParam));
  else if (FParent)
    SetColor(FParent->Color());
  FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& Message) {
  if (!FParentFont) return;
  // With a nonzero WParam, LParam is a TFont* to copy.
  if (Message.WParam)
    FFont->Assign(reinterpret_cast<TFont*>(Message.LParam));
  else if (FParent)
    FFont->Assign(FParent->Font());
  FParentFont = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  // SetBiDiMode clears ParentBiDiMode, so it is set back after the mode is copied.
  if (!FParentBiDiMode || !FParent) return;
  SetBiDiMode(FParent->BiDiMode());
  FParentBiDiMode = true;
}

void TControl::CMMouseEnter(TMessage&) {
  FMouseInClient = true;
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage&) {
  FMouseInClient = false;
  if (OnMouseLeave) OnMouseLeave(this);
}

// ---------------------------------------------------------------------------------------------

const String& ControlAtomString() {
  // Built once, on the first call. It combines the module that contains this function with the
  // calling thread's id, each in upper-case hex of at least eight digits.
  static const String name = [] {
    HMODULE module = nullptr;
    // No reference to the module is taken, so there is none to release.
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&ControlAtomString), &module);
    return Format("ControlOfs%.8llX%.8lX",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(module)),
                  static_cast<unsigned long>(GetCurrentThreadId()));
  }();
  return name;
}

ATOM ControlAtom() {
  // Added to the global atom table once and reused for every later lookup.
  static const ATOM atom = GlobalAddAtomA(ControlAtomString().c_str());
  return atom;
}

TWinControl* FindControl(HWND Handle) {
  // A null handle gives nullptr without any system call.
  if (!Handle) return nullptr;
  // Only windows of this process can carry a pointer that means anything here.
  DWORD pid = 0;
  GetWindowThreadProcessId(Handle, &pid);
  // Windows of another process give nullptr. A window of this process without the property also
  // gives nullptr from GetPropA.
  if (pid != GetCurrentProcessId()) return nullptr;
  return static_cast<TWinControl*>(GetPropA(Handle, MAKEINTATOM(ControlAtom())));
}
