// The application and the screen, the two objects every program has, and the registry of
// the framework's classes. TCustomForm is in FormsWindow.cpp and FormsShowing.cpp.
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
#include "Tabs.h"

namespace {
// Exceptions reported through the exception sink reach the application, if it still exists.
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

VODED_CLASS(TScreen)

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

// Compares the system's active window only with forms that already have a window. Returns null
// when none matches.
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
  // A set FPixelsPerInch wins. Otherwise the DC's LOGPIXELSY value is used, falling back to 96
  // when there is no DC or the value is not positive.
  if (FPixelsPerInch > 0) return FPixelsPerInch;
  TWindowDC dc(nullptr);
  int ppi = dc.Get() ? GetDeviceCaps(dc.Get(), LOGPIXELSY) : 96;
  return ppi > 0 ? ppi : 96;
}

TFont* TScreen::MenuFont() {
  // Built on first use. If both queries fail, the font keeps its defaults.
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
  // The title is the program file name without its folder and extension: dir\Demo.exe gives Demo,
  // and a name with no dot is used whole.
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
  // Hooked after loading, so the initial load does not call IconChanged.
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
  // An empty icon sends null handles, which clears the window's icons.
  HICON big = FIcon->Empty() ? nullptr : FIcon->Handle();
  HICON little = FIcon->Empty() ? nullptr : FIcon->SmallHandle();
  SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageA(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little));
}

TApplication::~TApplication() {
  // The icon callback is removed before the components go, and the exception sink is cleared last,
  // so exceptions raised during teardown still reach HandleException.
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
  // The window is made on first request and takes the stored title and icon then.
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
  // Forgets a main form that is being removed, so Run and ShowException do not use it afterwards.
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::Run() {
  // Each message's exception is handled inside the loop, which keeps running until a WM_QUIT sets
  // FTerminated.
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
  // Climbs to the nearest window of a framework control and sends it the key as a CN_ message. A
  // nonzero answer, such as CNKeyDown gives, means the key was used.
  HWND wnd = Msg.hwnd;
  while (wnd && !FindControl(wnd)) wnd = GetParent(wnd);
  if (!wnd) return false;
  return SendMessageA(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

// Ctrl+F4, Ctrl+F6 and Ctrl+Tab of an MDI frame's window act on its children.
bool TApplication::IsMDIMsg(MSG& Msg) {
  if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN) return false;
  HWND root = Msg.hwnd ? GetAncestor(Msg.hwnd, GA_ROOT) : nullptr;
  auto* frame = root ? dynamic_cast<TCustomForm*>(FindControl(root)) : nullptr;
  if (!frame || frame->FormStyle() != fsMDIForm || !frame->ClientHandle()) return false;
  return TranslateMDISysAccel(frame->ClientHandle(), &Msg) != FALSE;
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool handled = false;
  if (OnMessage) OnMessage(Msg, handled);
  // OnMessage may claim a message first, then MDI keys, then control keys. Only what is left is
  // translated and dispatched.
  if (!handled && !IsMDIMsg(Msg) && !IsKeyMsg(Msg)) {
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
  // Idle runs only when the queue was empty, and its WaitMessage blocks until a new message
  // arrives.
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
  // Outside a catch block there is no current exception, so nothing happens. FHandlingException
  // stops a second report while one is being handled.
  if (!current || FHandlingException) return;
  FHandlingException = true;
  try {
    try {
      // EAbort is dropped silently. Standard and unknown exceptions are wrapped in Exception
      // before going to OnException or ShowException.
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
  // A period follows a last character above '.', such as a letter or digit: "File not found"
  // becomes "File not found.", while text ending in '.' or '!' stays as it is.
  if (!text.empty() && text.back() > '.') text += '.';
  HWND owner = GetActiveWindow();
  // Without an active window, the message box belongs to the main form, if that form has a window.
  if (!owner && FMainForm && FMainForm->HandleAllocated()) owner = FMainForm->Handle();
  MessageBoxA(owner, text.c_str(), FTitle.c_str(), MB_OK | MB_ICONSTOP);
}

// ---------------------------------------------------------------------------------------------

void RegisterFrameworkClasses() {
  // Later calls return at once, so the classes are registered once.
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
  add(TTabControl::StaticClass());
  add(TPageControl::StaticClass());
  add(TTabSheet::StaticClass());
  add(TTabSet::StaticClass());
  add(THeaderControl::StaticClass());
  add(TListView::StaticClass());
}
