#include "Forms.h"

#include <cstddef>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "GdiHandles.h"
#include "ImgList.h"
#include "MPlayer.h"
#include "Menus.h"
#include "StdCtrls.h"

namespace {
void ApplicationExceptionSink(TObject* Sender) {
  if (Application) Application->HandleException(Sender);
}
}  // namespace

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
// The two global objects live as long as the program; they are made before main runs.
struct GlobalObjects {
  GlobalObjects() {
    Application = new TApplication(nullptr);
    Screen = new TScreen(nullptr);
  }
} gGlobalObjects;
}  // namespace

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TCustomForm)
    .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
    .Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
    .Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition)
    .Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle)
    .Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState)
    .Property("Icon", &TCustomForm::Icon, &TCustomForm::SetIcon)
    .Property("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
    .Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
    .Property("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled)
    .Property("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
    .Property("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
    .Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
    .Property("OnActivate", &TCustomForm::OnActivate)
    .Property("OnDeactivate", &TCustomForm::OnDeactivate)
    .Property("OnShow", &TCustomForm::OnShow)
    .Property("OnHide", &TCustomForm::OnHide)
    .Property("OnPaint", &TCustomForm::OnPaint)
    .Property("OnClose", &TCustomForm::OnClose)
    .Property("OnCloseQuery", &TCustomForm::OnCloseQuery) VODED_END_CLASS

    VODED_CLASS(TForm)

        TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner),
FIcon(std::make_unique<TIcon>()), FCanvas(std::make_unique<TControlCanvas>(this)) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FControlState.Include(csCustomPaint);
  SetVisibleFlag(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  SetBounds(0, 0, 320, 240);
  FIcon->SetOnChange(MakeMethod<&TCustomForm::IconChanged>(this));
  if (Screen) Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
  Destroying();
  if (Screen) {
    auto& forms = Screen->FForms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  }
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
  FIcon->SetOnChange(nullptr);
  // The window goes while this object is still a form: its last messages may need that.
  DestroyHandle();
}

void TCustomForm::ReadFormResource(const String& ResName) {
  String name = ResName.empty() ? UpperCase(ClassName()) : ResName;
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC res = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL data = res ? LoadResource(module, res) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) throw EResNotFound("Resource " + name + " not found");
  ReadFormText(String(static_cast<const char*>(bytes), SizeofResource(module, res)));
}

void TCustomForm::ReadFormText(const String& Text) {
  RegisterFrameworkClasses();
  ReadComponentText(Text, this);
}

// ---------------------------------------------------------------------------------------------
// Window

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style = WS_CLIPCHILDREN;
  Params.ExStyle = 0;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  HWND owner = ParentWindow();
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  if (!owner && main && main != this) owner = main->Handle();
  Params.WndParent = owner;
  switch (FBorderStyle) {
    case bsNone:
      Params.Style |= WS_POPUP;
      break;
    case bsSingle:
    case bsToolWindow:
      Params.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
    case bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin)
    Params.ExStyle |= WS_EX_TOOLWINDOW;
  if (FBorderStyle != bsNone) {
    if (FBorderIcons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin) {
      if (FBorderIcons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
      if (FBorderIcons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    }
    if (FBorderIcons.Contains(biHelp) && !(Params.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
      Params.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  if (FPosition == poDefault || FPosition == poDefaultPosOnly) {
    Params.X = CW_USEDEFAULT;
    Params.Y = CW_USEDEFAULT;
  }
  if (FPosition == poDefault || FPosition == poDefaultSizeOnly) {
    Params.Width = CW_USEDEFAULT;
    Params.Height = CW_USEDEFAULT;
  }
  Params.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::CreateWindowDone() {
  if (FMenu) ::SetMenu(FHandle, FMenu->Handle());
  UpdateIcon();
}

SIZE TCustomForm::FrameSize() {
  if (FHandle) {
    RECT w, c;
    GetWindowRect(FHandle, &w);
    GetClientRect(FHandle, &c);
    return SIZE{(w.right - w.left) - c.right, (w.bottom - w.top) - c.bottom};
  }
  TCreateParams p;
  CreateParams(p);
  RECT r{0, 0, 0, 0};
  AdjustWindowRectEx(&r, p.Style, FMenu != nullptr, p.ExStyle);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

RECT TCustomForm::ClientRect() {
  if (FHandle) return TWinControl::ClientRect();
  SIZE frame = FrameSize();
  return RECT{0, 0, FWidth - frame.cx, FHeight - frame.cy};
}

void TCustomForm::SetClientWidth(int Value) {
  if (ComponentState().Contains(csReading)) {
    FClientWidth = Value;
    return;
  }
  SetWidth(Value + FrameSize().cx);
}

void TCustomForm::SetClientHeight(int Value) {
  if (ComponentState().Contains(csReading)) {
    FClientHeight = Value;
    return;
  }
  SetHeight(Value + FrameSize().cy);
}

POINT TCustomForm::ClientOrigin() {
  POINT p{0, 0};
  ::ClientToScreen(Handle(), &p);
  return p;
}

bool TCustomForm::Showing() {
  return FHandle && IsWindowVisible(FHandle);
}

void TCustomForm::Loaded() {
  // Scale a form designed at another pixel density, before the children read their parent's
  // font in their own Loaded.
  int screen = Screen ? Screen->PixelsPerInch() : 96;
  if (FScaled && FPixelsPerInch > 0 && FPixelsPerInch != screen) {
    int M = screen, D = FPixelsPerInch;
    DisableAlign();
    std::vector<TControl*> children;
    for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
    for (TControl* c : children) c->ChangeScale(M, D);
    Font()->SetHeight(MulDiv(Font()->Height(), M, D));
    if (FClientWidth) FClientWidth = MulDiv(FClientWidth, M, D);
    if (FClientHeight) FClientHeight = MulDiv(FClientHeight, M, D);
    FPixelsPerInch = M;
    --FAlignLevel;
  }
  TWinControl::Loaded();
  ApplyClientSize();
}

void TCustomForm::ApplyClientSize() {
  SIZE frame = FrameSize();
  int w = FClientWidth ? FClientWidth + frame.cx : FWidth;
  int h = FClientHeight ? FClientHeight + frame.cy : FHeight;
  FClientWidth = FClientHeight = 0;
  SetBounds(FLeft, FTop, w, h);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  if (!ComponentState().Contains(csLoading)) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  if (!ComponentState().Contains(csLoading)) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  if (Value == fsMDIChild || Value == fsMDIForm)
    throw EInvalidOperation("MDI forms are not supported");
  FFormStyle = Value;
  if (FHandle)
    SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TWindowState TCustomForm::WindowState() {
  if (FHandle && IsWindowVisible(FHandle)) {
    if (IsIconic(FHandle)) return wsMinimized;
    if (IsZoomed(FHandle)) return wsMaximized;
    return wsNormal;
  }
  return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState Value) {
  FWindowState = Value;
  if (FHandle && IsWindowVisible(FHandle))
    ShowWindow(FHandle, Value == wsMinimized   ? SW_MINIMIZE
                        : Value == wsMaximized ? SW_MAXIMIZE
                                               : SW_RESTORE);
}

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (FMenu == Value) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = Value;
  if (FMenu) FMenu->FreeNotification(this);
  if (FHandle) {
    ::SetMenu(FHandle, FMenu ? FMenu->Handle() : nullptr);
    Perform(CM_MENUCHANGED);
  }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FMenu) {
    FMenu = nullptr;
    if (FHandle && !ComponentState().Contains(csDestroying)) ::SetMenu(FHandle, nullptr);
  }
}

void TCustomForm::IconChanged(TObject*) {
  if (FHandle) UpdateIcon();
}

void TCustomForm::UpdateIcon() {
  TIcon* icon = FIcon->Empty() && Application ? Application->Icon() : FIcon.get();
  const bool has = icon && !icon->Empty();
  HICON big = has ? icon->Handle() : nullptr;
  // The caption shows the file's own small image, not the large one shrunk.
  HICON little = has ? icon->SmallHandle() : nullptr;
  SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageA(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little));
}

// ---------------------------------------------------------------------------------------------
// Showing, closing

void TCustomForm::ApplyPosition() {
  RECT area{0, 0, Screen->Width(), Screen->Height()};
  switch (FPosition) {
    case poScreenCenter:
      break;
    case poDesktopCenter:
      area = Screen->WorkAreaRect();
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* main = Application->MainForm();
      if (main && main != this && main->HandleAllocated()) GetWindowRect(main->Handle(), &area);
      break;
    }
    default:
      return;
  }
  int x = area.left + (area.right - area.left - FWidth) / 2;
  int y = area.top + (area.bottom - area.top - FHeight) / 2;
  SetBounds(x, y, FWidth, FHeight);
}

void TCustomForm::CMVisibleChanged(TMessage&) {
  if (Visible()) {
    DoShow();
    HandleNeeded();
    if (!FShownOnce) {
      FShownOnce = true;
      ApplyPosition();
    }
    int cmd = FWindowState == wsMaximized   ? SW_SHOWMAXIMIZED
              : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                            : SW_SHOWNORMAL;
    ShowWindow(FHandle, cmd);
    if (!FActiveControl) {
      if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FActiveControl = first;
    }
  } else {
    if (FHandle) ShowWindow(FHandle, SW_HIDE);
    DoHide();
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::Close() {
  if (FModal) {
    FModalResult = IDCANCEL;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    if (action == caFree) Release();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
}

void TCustomForm::Release() {
  PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

int TCustomForm::ShowModal() {
  if (Visible() || !Enabled()) throw EInvalidOperation("Cannot make a visible window modal");
  // Every other enabled top-level window of this thread waits for the form.
  std::vector<HWND> disabled;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) -> BOOL {
        if (IsWindowVisible(w) && IsWindowEnabled(w)) {
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  for (HWND w : disabled) EnableWindow(w, FALSE);
  FModal = true;
  FModalResult = 0;
  try {
    Show();
    while (FModalResult == 0 && !Application->Terminated()) {
      Application->HandleMessage();
      if (FModalResult != 0 && !CloseQuery()) FModalResult = 0;
    }
  } catch (...) {
    FModal = false;
    for (HWND w : disabled) EnableWindow(w, TRUE);
    throw;
  }
  FModal = false;
  for (HWND w : disabled) EnableWindow(w, TRUE);
  TCloseAction action = caHide;
  DoClose(action);
  Hide();
  return FModalResult;
}

// ---------------------------------------------------------------------------------------------
// Focus

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  if (Control && !ContainsControl(Control))
    throw EInvalidOperation("Cannot focus a control of another form");
  FActiveControl = Control;
  if (Control && FHandle && IsWindowVisible(FHandle) && !ComponentState().Contains(csLoading) &&
      Control->CanFocus())
    ::SetFocus(Control->Handle());
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (!Control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  if (FHandle && IsWindowVisible(FHandle)) ::SetFocus(Control->Handle());
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (FFocusedControl == Control) return true;
  TWinControl* old = FFocusedControl;
  FFocusedControl = Control;
  if (Control != this) FActiveControl = Control;
  if (old && old != this) old->Perform(CM_EXIT);
  if (Control && Control != this && FFocusedControl == Control) Control->Perform(CM_ENTER);
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
  return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  (void)Removing;
  if (!Control) return;
  if (FFocusedControl && Control->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
  if (FActiveControl && Control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
}

void TCustomForm::CMDialogKey(TMessage& Message) {
  switch (Message.WParam) {
    case VK_TAB:
      if (GetKeyState(VK_CONTROL) >= 0) {
        SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
        Message.Result = 1;
        return;
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (FActiveControl && FActiveControl->Parent()) {
        FActiveControl->Parent()->SelectNext(
            FActiveControl, Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
        Message.Result = 1;
        return;
      }
      break;
  }
  TWinControl::CMDialogKey(Message);
}

// ---------------------------------------------------------------------------------------------

void TCustomForm::DestroyWnd() {
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}

void TCustomForm::PaintWindow(HDC DC) {
  TCanvasPaintScope scope(FCanvas.get(), DC);
  Paint();
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE:
      Close();
      return;
    case CM_RELEASE:
      delete this;
      return;  // nothing may touch the form after this
    case WM_ACTIVATE: {
      DefaultHandler(Message);
      bool active = LOWORD(Message.WParam) != WA_INACTIVE;
      FActive = active;
      if (active) {
        if (FActiveControl && FActiveControl->CanFocus()) ::SetFocus(FActiveControl->Handle());
        if (OnActivate) OnActivate(this);
      } else if (OnDeactivate) {
        OnDeactivate(this);
      }
      return;
    }
    case WM_SETFOCUS:
      if (FActiveControl && FActiveControl != this && FActiveControl->CanFocus()) {
        ::SetFocus(FActiveControl->Handle());
        return;
      }
      break;
    case WM_COMMAND:
      if (Message.LParam == 0 && HIWORD(Message.WParam) == 0 && FMenu &&
          FMenu->DispatchCommand(LOWORD(Message.WParam))) {
        Message.Result = 0;
        return;
      }
      break;
    case WM_INITMENUPOPUP:
      if (FMenu && FMenu->DispatchPopup(reinterpret_cast<HMENU>(Message.WParam))) return;
      break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      if (FMenu && FMenu->DispatchItemMessage(Message)) return;
      break;
  }
  TWinControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TScreen)

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

TCustomForm* TScreen::ActiveForm() const {
  HWND active = GetActiveWindow();
  for (TCustomForm* f : FForms)
    if (f->HandleAllocated() && f->Handle() == active) return f;
  return nullptr;
}

RECT TScreen::WorkAreaRect() const {
  RECT r{0, 0, Width(), Height()};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

int TScreen::PixelsPerInch() const {
  if (FPixelsPerInch > 0) return FPixelsPerInch;
  TWindowDC dc(nullptr);
  int ppi = dc.Get() ? GetDeviceCaps(dc.Get(), LOGPIXELSY) : 96;
  return ppi > 0 ? ppi : 96;
}

TFont* TScreen::MenuFont() {
  if (!FMenuFont) {
    FMenuFont = std::make_unique<TFont>();
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof ncm;
    bool ok = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    if (!ok) {
      // Systems before Vista know the record without its last field.
      ncm.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
      ok = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    }
    if (ok) FMenuFont->SetLogFont(ncm.lfMenuFont);
  }
  return FMenuFont.get();
}

TFont* TScreen::IconFont() {
  if (!FIconFont) {
    FIconFont = std::make_unique<TFont>();
    LOGFONTA lf{};
    if (SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0))
      FIconFont->SetLogFont(lf);
  }
  return FIconFont.get();
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TApplication)

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FIcon(std::make_unique<TIcon>()) {
  SetExceptionSink(&ApplicationExceptionSink);
  String exe = ExeName();
  size_t slash = exe.find_last_of("\\/");
  String base = slash == String::npos ? exe : exe.substr(slash + 1);
  size_t dot = base.rfind('.');
  FTitle = dot == String::npos ? base : base.substr(0, dot);
  // The program's own icon, as the classic framework takes it.
  HMODULE module = GetModuleHandleA(nullptr);
  if (FindResourceA(module, "MAINICON", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */)) {
    try {
      FIcon->LoadFromResourceName(module, "MAINICON");
    } catch (const Exception&) {
      // A broken icon resource leaves the application without an icon.
    }
  }
  FIcon->SetOnChange(MakeMethod<&TApplication::IconChanged>(this));
}

void TApplication::IconChanged(TObject*) {
  if (FHandle) UpdateIcon();
  // Forms without an icon of their own show the application's.
  if (Screen)
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (TCustomForm* f = Screen->Forms(i); f->Icon()->Empty() && f->HandleAllocated())
        f->UpdateIcon();
}

void TApplication::UpdateIcon() {
  HICON big = FIcon->Empty() ? nullptr : FIcon->Handle();
  HICON little = FIcon->Empty() ? nullptr : FIcon->SmallHandle();
  SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageA(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little));
}

TApplication::~TApplication() {
  Destroying();
  FIcon->SetOnChange(nullptr);
  DestroyComponents();
  if (FHandle) DeallocateHWnd(FHandle);
  SetExceptionSink(nullptr);
}

String TApplication::ExeName() const {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return String(path, n);
}

HWND TApplication::Handle() {
  if (!FHandle) {
    FHandle = AllocateHWnd(MakeMethod<&TApplication::WndProc>(this));
    SetWindowTextA(FHandle, FTitle.c_str());
    UpdateIcon();
  }
  return FHandle;
}

void TApplication::SetTitle(const String& Value) {
  FTitle = Value;
  if (FHandle) SetWindowTextA(FHandle, Value.c_str());
}

void TApplication::WndProc(TMessage& Message) {
  Message.Result = DefWindowProcA(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::Run() {
  if (FMainForm && !FMainForm->Visible()) FMainForm->Show();
  while (!FTerminated) {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
}

bool TApplication::IsKeyMsg(MSG& Msg) {
  if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
  HWND wnd = Msg.hwnd;
  while (wnd && !FindControl(wnd)) wnd = GetParent(wnd);
  if (!wnd) return false;
  return SendMessageA(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool handled = false;
  if (OnMessage) OnMessage(Msg, handled);
  if (!handled && !IsKeyMsg(Msg)) {
    TranslateMessage(&Msg);
    DispatchMessageA(&Msg);
  }
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) Idle();
}

void TApplication::Idle() {
  if (OnIdle) OnIdle(this);
  WaitMessage();
}

void TApplication::Terminate() {
  PostQuitMessage(0);
}

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr current = std::current_exception();
  if (!current || FHandlingException) return;
  FHandlingException = true;
  try {
    try {
      std::rethrow_exception(current);
    } catch (EAbort&) {
    } catch (Exception& e) {
      if (OnException)
        OnException(Sender, &e);
      else
        ShowException(&e);
    } catch (std::exception& e) {
      Exception wrapped(e.what());
      if (OnException)
        OnException(Sender, &wrapped);
      else
        ShowException(&wrapped);
    } catch (...) {
      Exception wrapped("Unknown exception");
      if (OnException)
        OnException(Sender, &wrapped);
      else
        ShowException(&wrapped);
    }
  } catch (...) {
    // The handler itself failed; there is nobody left to tell.
  }
  FHandlingException = false;
}

void TApplication::ShowException(Exception* E) {
  String text = E->Message();
  if (!text.empty() && text.back() > '.') text += '.';
  HWND owner = GetActiveWindow();
  if (!owner && FMainForm && FMainForm->HandleAllocated()) owner = FMainForm->Handle();
  MessageBoxA(owner, text.c_str(), FTitle.c_str(), MB_OK | MB_ICONSTOP);
}

// ---------------------------------------------------------------------------------------------

void RegisterFrameworkClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  // One class a line, so units added side by side merge cleanly (RegisterClass itself is a
  // <windows.h> macro).
  const auto add = [](TClass Class) { RegisterClasses({Class}); };
  add(TForm::StaticClass());
  add(TLabel::StaticClass());
  add(TPaintBox::StaticClass());
  add(TPanel::StaticClass());
  add(TSpeedButton::StaticClass());
  add(TEdit::StaticClass());
  add(TButton::StaticClass());
  add(TTimer::StaticClass());
  add(TMainMenu::StaticClass());
  add(TPopupMenu::StaticClass());
  add(TMenuItem::StaticClass());
  add(TImageList::StaticClass());
  add(TGroupBox::StaticClass());
  add(TBitBtn::StaticClass());
  add(TStatusBar::StaticClass());
  add(TToolBar::StaticClass());
  add(TToolButton::StaticClass());
  add(TMemo::StaticClass());
  add(TListBox::StaticClass());
  add(TScrollBar::StaticClass());
  add(TCheckBox::StaticClass());
  add(TRadioButton::StaticClass());
  add(TProgressBar::StaticClass());
  add(TTrackBar::StaticClass());
  add(TUpDown::StaticClass());
  add(TRadioGroup::StaticClass());
  add(TComboBox::StaticClass());
  add(TDateTimePicker::StaticClass());
  add(TMediaPlayer::StaticClass());
  add(THeaderControl::StaticClass());
  add(TListView::StaticClass());
}
