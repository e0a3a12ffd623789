// TWinControl: window creation, the window procedure, children, alignment, painting of
// windowless children, keyboard and focus.
#include <windowsx.h>

#include <algorithm>

#include "Controls.h"
#include "Forms.h"
#include "GdiHandles.h"
#include "Menus.h"

namespace {

thread_local TWinControl* gCreationControl = nullptr;

bool IsWinControl(TControl* c) {
  return dynamic_cast<TWinControl*>(c) != nullptr;
}

}  // namespace

// The procedure every framework window runs: the control's WindowProc, with exceptions kept
// inside.
LRESULT CALLBACK ControlWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWinControl* control = FindControl(Wnd);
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
  control->FHandle = Wnd;
  SetPropA(Wnd, MAKEINTATOM(ControlAtom()), control);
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
  Params.WndParent = Parent() ? Parent()->Handle() : FParentWindow;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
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
    system.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
    params.WindowClass = system;
  }
  FDefWndProc = params.WindowClass.lpfnWndProc;
  WNDCLASSA existing{};
  if (!GetClassInfoA(instance, params.WinClassName.c_str(), &existing)) {
    WNDCLASSA wc = params.WindowClass;
    wc.lpfnWndProc = InitWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = params.WinClassName.c_str();
    wc.lpszMenuName = nullptr;
    if (!RegisterClassA(&wc)) throw EOSError("Cannot register window class " + params.WinClassName);
  }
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
  if (FHandle) Perform(CM_RECREATEWND);
}

void TWinControl::CMRecreateWnd(TMessage&) {
  if (!FHandle || FRecreating) return;
  FRecreating = true;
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

// ---------------------------------------------------------------------------------------------
// Tab order

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (Value < 0 || Value > static_cast<int>(list.size())) Value = static_cast<int>(list.size());
  list.insert(list.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  if (FHandle) {
    LONG_PTR style = GetWindowLongPtrA(FHandle, GWL_STYLE);
    SetWindowLongPtrA(FHandle, GWL_STYLE, Value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* c : FTabList) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  auto it = std::find(list.begin(), list.end(), CurControl);
  int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
  int i = start;
  for (int step = 0; step < n; ++step) {
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c == CurControl) break;
    if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this) && c->CanFocus())
      return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, false))
    next->SetFocus();
}

// ---------------------------------------------------------------------------------------------
// Focus

bool TWinControl::Focused() {
  return FHandle && GetFocus() == FHandle;
}

bool TWinControl::CanFocus() {
  for (TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  TCustomForm* form = GetParentForm(this);
  return !form || form->Visible();
}

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this); form && form != this)
    form->FocusControl(this);
  else
    ::SetFocus(Handle());
}

void TWinControl::WMSetFocus(TMessage& Message) {
  DefaultHandler(Message);
  if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& Message) {
  DefaultHandler(Message);
}

void TWinControl::CMFocusChanged(TMessage& Message) {
  Broadcast(Message);
}

void TWinControl::CMEnter(TMessage&) {
  DoEnter();
}
void TWinControl::CMExit(TMessage&) {
  DoExit();
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// ---------------------------------------------------------------------------------------------
// Keyboard

bool TWinControl::DoKeyDown(TMessage& Message) {
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  WORD key = static_cast<WORD>(Message.WParam);
  KeyDown(key, KeyDataToShiftState(Message.LParam));
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  WORD key = static_cast<WORD>(Message.WParam);
  KeyUp(key, KeyDataToShiftState(Message.LParam));
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  char key = static_cast<char>(Message.WParam);
  KeyPress(key);
  Message.WParam = static_cast<unsigned char>(key);
  return key == 0;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

// Sent by the message loop before a key message is dispatched: dialog keys go to the form.
void TWinControl::CNKeyDown(TMessage& Message) {
  Message.Result = 1;
  WPARAM key = Message.WParam;
  // Menu shortcuts of the form's main menu come before the control sees the key.
  if (TCustomForm* form = GetParentForm(this); form && form->Menu()) {
    int shortcut = static_cast<int>(key & 0xFF);
    if (GetKeyState(VK_SHIFT) < 0) shortcut |= scShift;
    if (GetKeyState(VK_CONTROL) < 0) shortcut |= scCtrl;
    if (GetKeyState(VK_MENU) < 0) shortcut |= scAlt;
    if ((shortcut & (scCtrl | scAlt)) || (key >= VK_F1 && key <= VK_F24) || key == VK_DELETE ||
        key == VK_INSERT)
      if (form->Menu()->DispatchShortCut(shortcut)) return;
  }
  UINT mask = 0;
  switch (key) {
    case VK_TAB:
      mask = DLGC_WANTTAB;
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      mask = DLGC_WANTARROWS;
      break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
      mask = DLGC_WANTALLKEYS;
      break;
  }
  if (mask && !(Perform(WM_GETDLGCODE) & mask)) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0) return;
  }
  Message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& Message) {
  Message.Result = 0;
}

void TWinControl::CNChar(TMessage& Message) {
  Message.Result = 1;
  if (!(Perform(WM_GETDLGCODE) & DLGC_WANTCHARS)) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) return;
  }
  Message.Result = 0;
}

void TWinControl::CMDialogKey(TMessage& Message) {
  Broadcast(Message);
}
void TWinControl::CMDialogChar(TMessage& Message) {
  Broadcast(Message);
}

// ---------------------------------------------------------------------------------------------
// Message handling

bool TWinControl::DoControlMsg(HWND ControlHandle, TMessage& Message) {
  TWinControl* control = FindControl(ControlHandle);
  if (!control || control == this) return false;
  Message.Result = control->Perform(Message.Msg + CN_BASE, Message.WParam, Message.LParam);
  return true;
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  TControl* target = nullptr;
  TControl* capture = GetCaptureControl();
  POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  if (capture && capture->Parent() == this && !IsWinControl(capture))
    target = capture;
  else if (!capture || capture == this)
    target = ControlAtPos(p, false);
  if (!target) return false;
  if (Message.Msg == WM_MOUSEMOVE) SetMouseControl(target);
  Message.Result = target->Perform(Message.Msg, Message.WParam,
                                   MAKELPARAM(p.x - target->Left(), p.y - target->Top()));
  return true;
}

void TWinControl::WndProc(TMessage& Message) {
  UINT msg = Message.Msg;
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL &&
      msg != WM_MOUSEHWHEEL) {
    if (IsControlMouseMsg(Message)) return;
    if (msg == WM_MOUSEMOVE && FHandle) {
      SetMouseControl(this);
      if (!FTrackingMouse) {
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, FHandle, 0};
        FTrackingMouse = TrackMouseEvent(&tme) != FALSE;
      }
    }
  } else if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) {
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
      if (DoKeyDown(Message)) return;
    } else if (msg == WM_KEYUP || msg == WM_SYSKEYUP) {
      if (DoKeyUp(Message)) return;
    } else if (msg == WM_CHAR) {
      if (DoKeyPress(Message)) return;
    }
  }
  TControl::WndProc(Message);
}

void TWinControl::WMMouseLeave(TMessage& Message) {
  FTrackingMouse = false;
  TControl* mouse = MouseControl();
  if (mouse == this || (mouse && mouse->Parent() == this && !IsWinControl(mouse)))
    SetMouseControl(nullptr);
  DefaultHandler(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_COMMAND:
      if (Message.LParam && DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) return;
      break;
    case WM_NOTIFY:
      if (auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
          hdr && DoControlMsg(hdr->hwndFrom, Message))
        return;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Message.LParam && DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) return;
      break;
    case WM_DRAWITEM:
      if (auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
          d && d->CtlType != ODT_MENU && DoControlMsg(d->hwndItem, Message))
        return;
      break;
    case WM_MEASUREITEM:
      if (auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
          m && m->CtlType != ODT_MENU && FHandle &&
          DoControlMsg(GetDlgItem(FHandle, static_cast<int>(m->CtlID)), Message))
        return;
      break;
    case WM_DELETEITEM:
      if (auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
          d && DoControlMsg(d->hwndItem, Message))
        return;
      break;
    case WM_COMPAREITEM:
      if (auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(Message.LParam);
          c && DoControlMsg(c->hwndItem, Message))
        return;
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      WMCtlColor(Message);
      return;
    case WM_PAINT:
      WMPaint(Message);
      return;
    case WM_PRINTCLIENT:
      WMPrintClient(Message);
      return;
    case WM_ERASEBKGND:
      WMEraseBkgnd(Message);
      return;
    case WM_SETFOCUS:
      WMSetFocus(Message);
      return;
    case WM_KILLFOCUS:
      WMKillFocus(Message);
      return;
    case WM_WINDOWPOSCHANGED:
      WMWindowPosChanged(Message);
      return;
    case WM_SIZE:
      DefaultHandler(Message);
      Realign();
      return;
    case WM_NCDESTROY:
      WMNCDestroy(Message);
      return;
    case WM_MOUSELEAVE:
      WMMouseLeave(Message);
      return;
    case WM_CAPTURECHANGED:
      if (GetCaptureControl() && GetCaptureControl()->Parent() == this &&
          reinterpret_cast<HWND>(Message.LParam) != FHandle)
        SetCaptureControl(nullptr);
      break;
    case CM_RECREATEWND:
      CMRecreateWnd(Message);
      return;
    case CM_DIALOGKEY:
      CMDialogKey(Message);
      return;
    case CM_DIALOGCHAR:
      CMDialogChar(Message);
      return;
    case CM_FOCUSCHANGED:
      CMFocusChanged(Message);
      return;
    case CM_ENTER:
      CMEnter(Message);
      return;
    case CM_EXIT:
      CMExit(Message);
      return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
      CNKeyDown(Message);
      return;
    case CN_KEYUP:
      CNKeyUp(Message);
      return;
    case CN_CHAR:
      CNChar(Message);
      return;
    case CN_SYSCHAR: {
      TCustomForm* form = GetParentForm(this);
      Message.Result = form ? form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) : 0;
      return;
    }
  }
  TControl::Dispatch(Message);
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (Message.Msg >= CN_CTLCOLORMSGBOX && Message.Msg <= CN_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, ColorToRGB(Font()->Color()));
    SetBkColor(dc, ColorToRGB(FBrush->Color()));
    Message.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
    return;
  }
  if (!FHandle) {
    Message.Result = 0;
    return;
  }
  Message.Result = CallWindowProcA(FDefWndProc ? FDefWndProc : DefWindowProcA, FHandle, Message.Msg,
                                   Message.WParam, Message.LParam);
}

void TWinControl::WMCtlColor(TMessage& Message) {
  if (DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) return;
  DefaultHandler(Message);
}

void TWinControl::WMNCDestroy(TMessage& Message) {
  DefaultHandler(Message);
  if (FHandle) RemovePropA(FHandle, MAKEINTATOM(ControlAtom()));
  FHandle = nullptr;
  FTrackingMouse = false;
}

void TWinControl::WMWindowPosChanged(TMessage& Message) {
  DefaultHandler(Message);
  int oldW = FWidth, oldH = FHeight;
  UpdateBounds();
  if (oldW != FWidth || oldH != FHeight) Resize();
}

void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  RECT r;
  GetWindowRect(FHandle, &r);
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
  if (M == D) return;
  DisableAlign();
  std::vector<TControl*> copy = FControls;
  for (TControl* c : copy) c->ChangeScale(M, D);
  TControl::ChangeScale(M, D);
  EnableAlign();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  Realign();
}

// ---------------------------------------------------------------------------------------------
// Painting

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
  if (!hasWindowless && !FControlState.Contains(csCustomPaint)) {
    DefaultHandler(Message);
    return;
  }
  PaintHandler(Message);
}

// Painting into a given DC (WM_PRINT and tests): own windows paint as for WM_PAINT; system
// controls answer it themselves.
void TWinControl::WMPrintClient(TMessage& Message) {
  bool own = FDefWndProc == DefWindowProcA || FDefWndProc == nullptr;
  if (!own && !FControlState.Contains(csCustomPaint)) {
    DefaultHandler(Message);
    return;
  }
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (Message.LParam & PRF_ERASEBKGND) Perform(WM_ERASEBKGND, Message.WParam, 0);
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
    SetViewportOrgEx(DC, origin.x + c->Left(), origin.y + c->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Alignment

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0 && --FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
  if (FAlignLevel > 0 || ComponentState().Contains(csLoading) ||
      ComponentState().Contains(csDestroying)) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  FControlState.Exclude(csAlignmentNeeded);
  RECT r = ClientRect();
  AdjustClientRect(r);
  DisableAlign();
  AlignControls(nullptr, r);
  --FAlignLevel;  // no second pass for the requests the moves made
  FControlState.Exclude(csAlignmentNeeded);
}

void TWinControl::AdjustClientRect(RECT&) {}

void TWinControl::AlignControls(TControl* AControl, RECT& Rect) {
  static const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign align : order) {
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->Align() == align && c->Visible()) list.push_back(c);
    // Nearest to the edge being filled goes first.
    auto key = [align](TControl* c) {
      switch (align) {
        case alTop:
          return c->Top();
        case alBottom:
          return -(c->Top() + c->Height());
        case alLeft:
          return c->Left();
        case alRight:
          return -(c->Left() + c->Width());
        default:
          return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
      int ka = key(a), kb = key(b);
      if (ka != kb) return ka < kb;
      return a == AControl && b != AControl;
    });
    for (TControl* c : list) AlignSibling(c, Rect);
  }
}

void TWinControl::AlignSibling(TControl* Control, RECT& Rect) {
  int ml = 0, mt = 0, mr = 0, mb = 0;
  if (Control->AlignWithMargins()) {
    ml = Control->Margins()->Left();
    mt = Control->Margins()->Top();
    mr = Control->Margins()->Right();
    mb = Control->Margins()->Bottom();
  }
  int w = Control->Width(), h = Control->Height();
  int rw = Rect.right - Rect.left, rh = Rect.bottom - Rect.top;
  int x = Control->Left(), y = Control->Top();
  switch (Control->Align()) {
    case alTop:
      x = Rect.left + ml;
      y = Rect.top + mt;
      w = rw - ml - mr;
      Rect.top += h + mt + mb;
      break;
    case alBottom:
      x = Rect.left + ml;
      y = Rect.bottom - h - mb;
      w = rw - ml - mr;
      Rect.bottom -= h + mt + mb;
      break;
    case alLeft:
      x = Rect.left + ml;
      y = Rect.top + mt;
      h = rh - mt - mb;
      Rect.left += w + ml + mr;
      break;
    case alRight:
      x = Rect.right - w - mr;
      y = Rect.top + mt;
      h = rh - mt - mb;
      Rect.right -= w + ml + mr;
      break;
    case alClient:
      x = Rect.left + ml;
      y = Rect.top + mt;
      w = rw - ml - mr;
      h = rh - mt - mb;
      break;
    default:
      return;
  }
  Control->SetBounds(x, y, std::max(w, 0), std::max(h, 0));
}

// ---------------------------------------------------------------------------------------------

TCustomForm* GetParentForm(TControl* Control) {
  TControl* c = Control;
  while (c && c->Parent()) c = c->Parent();
  return dynamic_cast<TCustomForm*>(c);
}
