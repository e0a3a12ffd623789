// TWinControl: window creation, the window procedure, children, bounds and state. Tab order,
// focus and keys, message routing, painting and alignment are in ControlsWinControl*.cpp
// beside it.
#include <algorithm>

#include "ControlsWinControlShared.h"
#include "Forms.h"

using wincontrol_detail::IsWinControl;

namespace {

// The control whose window CreateWnd is creating on this thread. InitWndProc takes it at the new
// window's first message and clears it. CreateWnd clears it again after creation, whether
// CreateWindowHandle returns or throws, so a later unrelated window never binds to a stale
// control.
thread_local TWinControl* gCreationControl = nullptr;

}  // namespace

// The procedure every framework window runs: the control's WindowProc, with exceptions kept
// inside.
LRESULT CALLBACK ControlWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWinControl* control = FindControl(Wnd);
  // A window for which no control is found gets default handling.
  if (!control) return DefWindowProcA(Wnd, Msg, WParam, LParam);
  TMessage m{Msg, WParam, LParam, 0};
  try {
    control->WindowProc(m);
  } catch (...) {
    HandleCallbackException(control);
  }
  return m.Result;
}

// The class procedure of framework windows: binds the window to the control being created
// at its first message, then hands over to ControlWndProc for good.
LRESULT CALLBACK TWinControl::InitWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWinControl* control = gCreationControl;
  if (!control) return DefWindowProcA(Wnd, Msg, WParam, LParam);
  gCreationControl = nullptr;
  // FHandle is set here, inside CreateWindowExA, so handlers of the creation messages already see
  // the handle; CreateWindowHandle therefore only fills it when it is still null.
  control->FHandle = Wnd;
  SetPropA(Wnd, MAKEINTATOM(ControlAtom()), control);
  // From here on the window runs ControlWndProc directly, so this first message is the only one
  // that passes through InitWndProc.
  SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlWndProc));
  return ControlWndProc(Wnd, Msg, WParam, LParam);
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TWinControl)
    .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
    .Property("OnKeyDown", &TWinControl::OnKeyDown)
    .Property("OnKeyUp", &TWinControl::OnKeyUp)
    .Property("OnKeyPress", &TWinControl::OnKeyPress)
    .Property("OnEnter", &TWinControl::OnEnter)
    .Property("OnExit", &TWinControl::OnExit) VODED_END_CLASS

    TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner),
FBrush(std::make_unique<TBrush>()) {
  FBrush->SetColor(Color());
}

TWinControl::~TWinControl() {
  Destroying();
  if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, true);
  // Children go first, as in the classic framework: they are windows inside this one.
  while (!FControls.empty()) {
    TControl* c = FControls.back();
    RemoveControl(c);
    delete c;
  }
  DestroyHandle();
  if (Parent()) Parent()->RemoveControl(this);
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  // The parent's window must exist first, because CreateParams reads Parent()->Handle() as the
  // owner of the new child window.
  if (Parent()) Parent()->HandleNeeded();
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  // Children's windows come with the parent's, in creation (z) order.
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && !w->FHandle) w->CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = FText.empty() ? String() : FText;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (Visible()) Params.Style |= WS_VISIBLE;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  // A control without Parent uses FParentWindow; if that is null too and the style keeps WS_CHILD,
  // CreateWnd throws.
  Params.WndParent = Parent() ? Parent()->Handle() : FParentWindow;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // The system default procedure ends up as FDefWndProc unless SubClassOf replaces the class; the
  // class registered under WinClassName always starts at InitWndProc.
  Params.WindowClass.lpfnWndProc = DefWindowProcA;
  Params.WindowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  Params.WindowClass.hbrBackground = nullptr;
  Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if ((params.Style & WS_CHILD) && !params.WndParent)
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!params.SubClassOf.empty()) {
    // A system control under our own class name: its procedure answers what we leave.
    WNDCLASSA system{};
    if (!GetClassInfoA(nullptr, params.SubClassOf.c_str(), &system))
      throw EOSError("Window class " + params.SubClassOf + " not found");
    // The copied class is registered under this module and WinClassName, so the global-class flag
    // of the system class is dropped.
    system.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
    params.WindowClass = system;
  }
  FDefWndProc = params.WindowClass.lpfnWndProc;
  WNDCLASSA existing{};
  // A class name is registered once per module. Later controls with the same ClassName reuse the
  // first registration, and WindowClass changes made for them in CreateParams do not reach the
  // system class.
  if (!GetClassInfoA(instance, params.WinClassName.c_str(), &existing)) {
    WNDCLASSA wc = params.WindowClass;
    wc.lpfnWndProc = InitWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = params.WinClassName.c_str();
    wc.lpszMenuName = nullptr;
    if (!RegisterClassA(&wc)) throw EOSError("Cannot register window class " + params.WinClassName);
  }
  // csCreating marks the span of CreateWindowHandle; it and gCreationControl are reset on both the
  // normal path and the exception path.
  FControlState.Include(csCreating);
  gCreationControl = this;
  try {
    CreateWindowHandle(params);
  } catch (...) {
    gCreationControl = nullptr;
    FControlState.Exclude(csCreating);
    throw;
  }
  gCreationControl = nullptr;
  FControlState.Exclude(csCreating);
  // FHandle stays null when neither InitWndProc nor CreateWindowHandle stored a window.
  if (!FHandle) throw EOSError("Error creating window for " + ClassName() + " '" + Name() + "'");
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  UpdateBounds();
  CreateWindowDone();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  HWND wnd = CreateWindowExA(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(),
                             Params.Style, Params.X, Params.Y, Params.Width, Params.Height,
                             Params.WndParent, nullptr, GetModuleHandleA(nullptr), Params.Param);
  if (wnd && !FHandle) FHandle = wnd;
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // DCs the windowless children took from this window go back first: the system reclaims
  // them with the window, and their ReleaseDC afterwards would fail.
  for (TControl* c : FControls)
    if (auto* g = dynamic_cast<TGraphicControl*>(c))
      static_cast<TControlCanvas*>(g->Canvas())->FreeHandle();
  // The caption is saved into FText before the window goes, so a recreated window gets it back
  // through CreateParams.
  FText = GetText();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  FControlState.Include(csDestroyingHandle);
  if (FHandle) DestroyWindow(FHandle);
  FControlState.Exclude(csDestroyingHandle);
  FHandle = nullptr;
}

void TWinControl::RecreateWnd() {
  // Recreation runs through CM_RECREATEWND, so it reaches CMRecreateWnd via WindowProc; without a
  // window there is nothing to recreate.
  if (FHandle) Perform(CM_RECREATEWND);
}

void TWinControl::CMRecreateWnd(TMessage&) {
  // FRecreating guards against reentry while the old window is destroyed and the new one is
  // created.
  if (!FHandle || FRecreating) return;
  FRecreating = true;
  // Focus is read before DestroyHandle because it is lost with the window; it is restored only if
  // the control can still take it.
  bool hadFocus = Focused();
  DestroyHandle();
  try {
    HandleNeeded();
  } catch (...) {
    FRecreating = false;
    throw;
  }
  FRecreating = false;
  if (hadFocus && CanFocus()) SetFocus();
}

void TWinControl::SetParentWindow(HWND Value) {
  if (FParentWindow == Value) return;
  // Only a control without Parent places its window under FParentWindow itself: a new value
  // reparents the window, and a null value destroys it.
  if (FHandle && !Parent()) {
    if (Value)
      ::SetParent(FHandle, Value);
    else
      DestroyHandle();
  }
  FParentWindow = Value;
}

// ---------------------------------------------------------------------------------------------

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FControls[Index];
}

bool TWinControl::ContainsControl(TControl* Control) const {
  // Walks up the Parent chain starting from Control itself, so a control counts as containing
  // itself.
  for (TControl* c = Control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

void TWinControl::InsertControl(TControl* AControl) {
  AControl->FParent = this;
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    FControls.push_back(w);
    FTabList.push_back(w);
  } else {
    // Windowless controls go before the first windowed one, so all windowless children precede the
    // windowed ones; e.g. inserting g2 into [g1, w1, w2] gives [g1, g2, w1, w2]. Windowed controls
    // go to the end and into FTabList.
    auto firstWin = std::find_if(FControls.begin(), FControls.end(), IsWinControl);
    FControls.insert(firstWin, AControl);
  }
  bool reading = AControl->ComponentState().Contains(csReading);
  if (!reading) {
    if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED);
    if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED);
    if (AControl->FParentBiDiMode) AControl->Perform(CM_PARENTBIDIMODECHANGED);
  }
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // An existing child window is moved under this window, or destroyed if this control has no
    // window yet. A child without a window gets one only when this control has a window and the
    // child is neither being read nor destroyed.
    if (w->FHandle) {
      if (FHandle)
        ::SetParent(w->FHandle, FHandle);
      else
        w->DestroyHandle();
    } else if (FHandle && !reading && !w->ComponentState().Contains(csDestroying)) {
      w->CreateHandle();
    }
  } else {
    AControl->Invalidate();
  }
  // WParam carries the control, and LParam is 1 for an insert; RemoveControl sends 0.
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
  if (AControl->Align() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(FControls.begin(), FControls.end(), AControl);
  if (it == FControls.end()) return;
  if (!ComponentState().Contains(csDestroying))
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(w, true);
    auto t = std::find(FTabList.begin(), FTabList.end(), w);
    if (t != FTabList.end()) FTabList.erase(t);
    // Its window cannot outlive this parent window: take it down now.
    if (w->FHandle && !w->ComponentState().Contains(csDestroying)) w->DestroyHandle();
  } else {
    AControl->Invalidate();
  }
  FControls.erase(std::find(FControls.begin(), FControls.end(), AControl));
  AControl->FParent = nullptr;
  // A removed aligned control frees its space, so the rest are realigned unless this control is
  // being destroyed.
  if (AControl->Align() != alNone && !ComponentState().Contains(csDestroying)) Realign();
}

TControl* TWinControl::ControlAtPos(POINT P, bool AllowDisabled, bool AllowWinControls) {
  // Topmost first: the end of the list is painted last.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (!AllowWinControls && IsWinControl(c)) continue;
    if (!c->Visible() || (!AllowDisabled && !c->Enabled())) continue;
    RECT r = c->BoundsRect();
    if (PtInRect(&r, P)) return c;
  }
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  // Iterates over a copy because handlers may add or remove children; the first control that sets
  // a nonzero Result stops the broadcast.
  std::vector<TControl*> copy = FControls;
  for (TControl* c : copy) {
    c->WindowProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage m{Msg, 0, 0, 0};
  std::vector<TControl*> copy = FControls;
  for (TControl* c : copy) c->WindowProc(m);
}

void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  RECT r;
  GetWindowRect(FHandle, &r);
  // A child window's screen rectangle is mapped into its parent's client coordinates, the same
  // frame as FLeft and FTop; e.g. screen left 310, with the parent's client area starting at 300,
  // gives FLeft 10.
  if (GetWindowLongPtrA(FHandle, GWL_STYLE) & WS_CHILD) {
    HWND parent = GetParent(FHandle);
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  bool moved =
      r.left != FLeft || r.top != FTop || r.right - r.left != FWidth || r.bottom - r.top != FHeight;
  FLeft = r.left;
  FTop = r.top;
  FWidth = r.right - r.left;
  FHeight = r.bottom - r.top;
  if (moved) RequestAlign();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // With a live, non-minimized window, the system applies the move and the fields are updated from
  // its notification; otherwise the fields are set here directly.
  if (FHandle && !IsIconic(FHandle)) {
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    return;  // WM_WINDOWPOSCHANGED brings the new bounds in
  }
  bool resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  RequestAlign();
  // Only a change of size alters the client area the children align in, so a pure move skips
  // Realign and Resize.
  if (resized) {
    Realign();
    Resize();
  }
}

RECT TWinControl::ClientRect() {
  RECT r{0, 0, FWidth, FHeight};
  if (FHandle) GetClientRect(FHandle, &r);
  return r;
}

POINT TWinControl::ClientOrigin() {
  POINT p{0, 0};
  ::ClientToScreen(Handle(), &p);
  return p;
}

bool TWinControl::Showing() {
  return FHandle && IsWindowVisible(FHandle);
}

void TWinControl::UpdateShowing() {
  if (!FHandle) return;
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                   (Visible() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage&) {
  if (!Visible()) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
  }
  UpdateShowing();
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
  if (!Enabled()) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
  }
  if (FHandle) EnableWindow(FHandle, Enabled());
  TControl::CMEnabledChanged(Message);
}

void TWinControl::CMColorChanged(TMessage& Message) {
  FBrush->SetColor(Color());
  NotifyControls(CM_PARENTCOLORCHANGED);
  TControl::CMColorChanged(Message);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  if (FHandle) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
  TControl::CMFontChanged(Message);
}

String TWinControl::GetText() {
  if (!FHandle) return TControl::GetText();
  int n = GetWindowTextLengthA(FHandle);
  // The buffer has room for the terminator; the string is then cut to the count copied, or to
  // empty when the call returns 0 or less.
  String s(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(FHandle, s.data(), n + 1);
  s.resize(static_cast<size_t>(n > 0 ? n : 0));
  return s;
}

void TWinControl::SetTextValue(const String& Value) {
  TControl::SetTextValue(Value);
  if (FHandle) SetWindowTextA(FHandle, Value.c_str());
}

void TWinControl::Invalidate() {
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::SetZOrder(bool TopMost) {
  TControl::SetZOrder(TopMost);
  if (FHandle)
    SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::ChangeScale(int M, int D) {
  // Equal factors mean no change. Alignment is held off while each child and this control scale,
  // and EnableAlign then realigns once if any change asked for it.
  if (M == D) return;
  DisableAlign();
  std::vector<TControl*> copy = FControls;
  for (TControl* c : copy) c->ChangeScale(M, D);
  TControl::ChangeScale(M, D);
  EnableAlign();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Realign only records csAlignmentNeeded while csLoading is set, so alignment is run again here.
  Realign();
}

// ---------------------------------------------------------------------------------------------

TCustomForm* GetParentForm(TControl* Control) {
  TControl* c = Control;
  while (c && c->Parent()) c = c->Parent();
  return dynamic_cast<TCustomForm*>(c);
}
