// Controls: WindowProc spies, notifications passed on (CN_), framework messages (CM_),
// controls found from window handles, exceptions kept inside window procedures.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "MessageRecorder.h"
#include "Platform.h"
#include "StdCtrls.h"

namespace {

// A shown form with a panel (windowed), a label and a speed button (windowless), two edits
// and a button. The form is made once: under Wine a window that was activated takes 2 s to
// hide (docs/wine-notes.md).
struct ControlsTest : testing::Test {
  // Runs once before the suite's first test. The one form is borderless, placed at (100,100) with
  // size 300×200 and shown, so every test's controls sit in a visible window.
  static void SetUpTestSuite() {
    sharedForm = new TForm(nullptr);
    sharedForm->SetBorderStyle(bsNone);
    sharedForm->SetBounds(100, 100, 300, 200);
    sharedForm->Show();
  }
  // Runs after the suite's last test. The pointer is cleared as well as the form deleted, so the
  // static member does not keep pointing at freed memory.
  static void TearDownTestSuite() {
    delete sharedForm;
    sharedForm = nullptr;
  }
  // Builds fresh controls on the shared form for each test. Each is created with the form as its
  // owner, which TearDown's DestroyComponents relies on. The label and speed button have the panel
  // as parent, so their bounds are panel-relative: the label covers panel points 5..55 by 5..25.
  // The '&' in each caption marks the letter that the dialog-char tests press. The final
  // ProcessMessages lets creation and paint messages settle before any spy starts recording.
  void SetUp() override {
    form = sharedForm;
    panel = new TPanel(form);
    panel->SetName("Panel");
    panel->SetBounds(10, 10, 200, 100);
    panel->SetParent(form);
    label = new TLabel(form);
    label->SetName("Label");
    label->SetAutoSize(false);
    label->SetBounds(5, 5, 50, 20);
    label->SetCaption("&Label");
    label->SetParent(panel);
    speed = new TSpeedButton(form);
    speed->SetBounds(60, 5, 30, 30);
    speed->SetParent(panel);
    edit1 = new TEdit(form);
    edit1->SetBounds(10, 120, 100, 21);
    edit1->SetParent(form);
    edit2 = new TEdit(form);
    edit2->SetBounds(120, 120, 100, 21);
    edit2->SetParent(form);
    button = new TButton(form);
    button->SetBounds(230, 120, 60, 25);
    button->SetCaption("&Go");
    button->SetParent(form);
    Application->ProcessMessages();
  }
  // Undoes each test's changes to the shared form: destroys the test's components, takes down any
  // menu, drops an OnException handler, then pumps so queued work is handled before the next test.
  void TearDown() override {
    form->DestroyComponents();
    form->SetMenu(nullptr);
    Application->OnException = nullptr;
    Application->ProcessMessages();
  }
  void Pump() { Application->ProcessMessages(); }

  // Lives for the whole suite; form is the per-test alias the tests use.
  static inline TForm* sharedForm = nullptr;
  TForm* form = nullptr;
  TPanel* panel = nullptr;
  TLabel* label = nullptr;
  TSpeedButton* speed = nullptr;
  TEdit* edit1 = nullptr;
  TEdit* edit2 = nullptr;
  TButton* button = nullptr;
  // The log that every spy in a test writes to; each TWindowProcSpy is handed it when built.
  TMessageRecorder rec;
};

}  // namespace

TEST_F(ControlsTest, SpyInFrontOfWindowedAndWindowlessControlsSeesTheirMessagesAndRestores) {
  // The current methods are kept so the test can check later that the spies put exactly these
  // back.
  TWndMethod panelOriginal = panel->WindowProc;
  TWndMethod labelOriginal = label->WindowProc;
  {
    TWindowProcSpy panelSpy(panel, rec, "panel");
    TWindowProcSpy labelSpy(label, rec, "label");
    // Installing a spy replaces the control's WindowProc with the spy's own method.
    EXPECT_FALSE(panel->WindowProc == panelOriginal);
    // A message sent to the window, one performed on each control, and the label's paint,
    // which reaches it only through the panel.
    SendMessageA(panel->Handle(), WM_USER + 7, 3, 0);
    // Perform calls the control's WindowProc directly, which is how the windowless label gets a
    // message without a window of its own.
    label->Perform(WM_USER + 8, 4);
    // RDW_UPDATENOW paints at once instead of queueing WM_PAINT, so both paints are already
    // recorded when Matches runs.
    RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(rec.Matches({Msg("panel", WM_USER + 7, 3), Msg("label", WM_USER + 8, 4),
                             Msg("panel", WM_PAINT), Msg("label", WM_PAINT)}));
    // Restore puts back the method the spy replaced, which Saved returns and which must equal the
    // original.
    EXPECT_TRUE(labelSpy.Restore());
    EXPECT_TRUE(labelSpy.Saved() == labelOriginal);
  }
  // Both controls are back to their originals once the scope ends; panelSpy is restored there by
  // its destructor.
  EXPECT_TRUE(panel->WindowProc == panelOriginal);
  EXPECT_TRUE(label->WindowProc == labelOriginal);
  rec.Clear();
  SendMessageA(panel->Handle(), WM_USER + 7, 3, 0);
  label->Perform(WM_USER + 8, 4);
  // With no spy in place, the same two messages leave no entry.
  EXPECT_TRUE(rec.Entries.empty());
}

// The chain built here runs top spy → Swallow → outer spy → original method, so a message Swallow
// handles never reaches the outer spy.
TEST_F(ControlsTest, SpyCanSwallowMessagesAndSpiesStack) {
  struct Swallow {
    TWndMethod saved;
    void Proc(TMessage& m) {
      // WM_USER + 1 is answered with 42 and not passed on; every other message continues down the
      // chain through saved.
      if (m.Msg == WM_USER + 1) {
        m.Result = 42;
        return;
      }
      saved(m);
    }
  } swallow;
  TWindowProcSpy outer(panel, rec, "outer");
  swallow.saved = panel->WindowProc;
  panel->WindowProc = MakeMethod<&Swallow::Proc>(&swallow);
  TWindowProcSpy top(panel, rec, "top");
  // SendMessage returns the m.Result set in the chain.
  EXPECT_EQ(SendMessageA(panel->Handle(), WM_USER + 1, 0, 0), 42);
  EXPECT_EQ(SendMessageA(panel->Handle(), WM_USER + 2, 0, 0), 0);
  // The top spy saw both messages; the outer one saw only the message Swallow let through.
  EXPECT_TRUE(
      rec.Matches({Msg("top", WM_USER + 1), Msg("top", WM_USER + 2), Msg("outer", WM_USER + 2)}));
  // Layers are removed in reverse order of installation: the top spy first, then Swallow by hand,
  // leaving the outer spy's method for its destructor.
  EXPECT_TRUE(top.Restore());
  panel->WindowProc = swallow.saved;
}

// Notices sent to the form about the button reach the button as other message numbers, recorded by
// the button's spy; the WM_COMMAND and scroll wParams pass through unchanged.
TEST_F(ControlsTest, ParentPassesNotificationsOnAsControlNotifications) {
  TWindowProcSpy spy(button, rec, "button");
  HWND parent = form->Handle(), child = button->Handle();
  WPARAM command = MAKEWPARAM(GetDlgCtrlID(child), BN_SETFOCUS);
  SendMessageA(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(child));
  // hwndFrom names the control the notice is about; that is what lets the form find the button.
  NMHDR hdr{child, 0, static_cast<UINT>(NM_CLICK)};
  SendMessageA(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
  SendMessageA(parent, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(child));
  SendMessageA(parent, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(child));
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.hwndItem = child;
  // hwndItem names the button, so this item drawing goes to it.
  SendMessageA(parent, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  // A menu's WM_DRAWITEM and a WM_COMMAND without a control stay with the parent.
  dis.CtlType = ODT_MENU;
  SendMessageA(parent, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  SendMessageA(parent, WM_COMMAND, 5, 0);
  // Five entries in send order; the menu draw and the control-less command add nothing.
  EXPECT_TRUE(rec.Matches({Msg("button", 0xBD11, command), Msg("button", 0xBC4E),
                           Msg("button", 0xBD14, SB_LINEDOWN), Msg("button", 0xBD15, SB_LINEUP),
                           Msg("button", 0xBC2B)}));
}

TEST_F(ControlsTest, ClickOnARealButtonArrivesAsCnCommandAndRunsOnClick) {
  struct Counter {
    int clicks = 0;
    void Click(TObject*) { ++clicks; }
  } counter;
  button->OnClick = MakeMethod<&Counter::Click>(&counter);
  TWindowProcSpy spy(button, rec, "button");
  // BM_CLICK makes the system button report BN_CLICKED to its parent; the spy shows it coming back
  // to the button as CN_COMMAND with the same wParam, and OnClick runs once.
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_TRUE(rec.Matches(
      {Msg("button", CN_COMMAND, MAKEWPARAM(GetDlgCtrlID(button->Handle()), BN_CLICKED))}));
}

TEST_F(ControlsTest, VisibleAndEnabledChangesAreAnnounced) {
  TWindowProcSpy s1(edit1, rec, "edit");
  TWindowProcSpy s2(label, rec, "label");
  edit1->SetVisible(false);
  // Setting the same value a second time must not announce a second change.
  edit1->SetVisible(false);  // no change, no message
  label->SetEnabled(false);
  edit1->SetEnabled(false);
  EXPECT_TRUE(rec.Matches({Msg("edit", CM_VISIBLECHANGED, 0), Msg("label", CM_ENABLEDCHANGED),
                           Msg("edit", CM_ENABLEDCHANGED)}));
  // Beyond the messages, the edit's window itself ends up hidden and disabled.
  EXPECT_FALSE(IsWindowVisible(edit1->Handle()));
  EXPECT_FALSE(IsWindowEnabled(edit1->Handle()));
}

TEST_F(ControlsTest, WindowlessControlsGetMouseMessagesAndEnterLeaveFromTheirParent) {
  TWindowProcSpy s1(label, rec, "label");
  TWindowProcSpy s2(speed, rec, "speed");
  TWindowProcSpy s3(panel, rec, "panel");
  HWND wnd = panel->Handle();
  // Point (10,10) on the panel lies inside the label (5..55, 5..25); (12,11) is still inside, so
  // no second enter; (70,10) is inside the speed button (60..90, 5..35); (150,80) is over neither.
  SendMessageA(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));   // over the label
  SendMessageA(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(12, 11));   // still over it
  SendMessageA(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(70, 10));   // over the speed button
  SendMessageA(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(150, 80));  // over the panel itself
  SendMessageA(wnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(rec.Matches({Msg("label", CM_MOUSEENTER), Msg("label", CM_MOUSELEAVE),
                           Msg("speed", CM_MOUSEENTER), Msg("speed", CM_MOUSELEAVE),
                           Msg("panel", CM_MOUSEENTER), Msg("panel", CM_MOUSELEAVE)}));
  // Coordinates reach the windowless control in its own client space.
  rec.Clear();
  struct Where {
    int x = -1, y = -1;
    void Move(TObject*, TShiftState, int X, int Y) { x = X, y = Y; }
  } where;
  label->OnMouseMove = MakeMethod<&Where::Move>(&where);
  SendMessageA(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  // The panel point (10,10) minus the label's origin (5,5) gives (5,5).
  EXPECT_EQ(where.x, 5);
  EXPECT_EQ(where.y, 5);
  // MouseControl follows the control under the pointer and is cleared when the mouse leaves the
  // panel.
  EXPECT_EQ(MouseControl(), label);
  SendMessageA(wnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(MouseControl(), nullptr);
}

TEST_F(ControlsTest, FocusChangesSendExitEnterAndFocusChangedToEveryControl) {
  edit1->SetFocus();
  Pump();
  // The starting focus is settled before the spies attach, so only the change to edit2 is
  // recorded.
  ASSERT_EQ(GetFocus(), edit1->Handle());
  TWindowProcSpy s1(edit1, rec, "edit1");
  TWindowProcSpy s2(edit2, rec, "edit2");
  TWindowProcSpy s3(label, rec, "label");
  TWindowProcSpy s4(form, rec, "form");
  edit2->SetFocus();
  Pump();
  EXPECT_EQ(GetFocus(), edit2->Handle());
  EXPECT_EQ(form->ActiveControl(), edit2);
  // The old control exits before the new one enters; CM_FOCUSCHANGED then goes to the form first
  // and on to every control, the windowless label included.
  EXPECT_TRUE(rec.Matches({Msg("edit1", CM_EXIT), Msg("edit2", CM_ENTER),
                           Msg("form", CM_FOCUSCHANGED), Msg("label", CM_FOCUSCHANGED),
                           Msg("edit1", CM_FOCUSCHANGED), Msg("edit2", CM_FOCUSCHANGED)}));
}

TEST_F(ControlsTest, DialogKeysAndCharsGoThroughTheForm) {
  edit1->SetFocus();
  Pump();
  struct Counter {
    int clicks = 0;
    void Click(TObject*) { ++clicks; }
  } counter;
  button->OnClick = MakeMethod<&Counter::Click>(&counter);
  TWindowProcSpy s1(form, rec, "form");
  TWindowProcSpy s2(button, rec, "button");
  // Tab in an edit: the form moves the focus to the next control in tab order.
  PostMessageA(edit1->Handle(), WM_KEYDOWN, VK_TAB, 1);
  Pump();
  EXPECT_EQ(GetFocus(), edit2->Handle());
  // Alt+G: the button whose caption has &G clicks.
  PostMessageA(edit2->Handle(), WM_SYSCHAR, 'g', 1 | 0x20000000);
  Pump();
  EXPECT_EQ(counter.clicks, 1);
  // The char reaches the form first and then the button whose caption holds the matching
  // accelerator letter.
  EXPECT_TRUE(rec.Matches({Msg("form", CM_DIALOGKEY, VK_TAB), Msg("form", CM_DIALOGCHAR, 'g'),
                           Msg("button", CM_DIALOGCHAR, 'g')}));
}

TEST_F(ControlsTest, EnterAndEscapeClickTheDefaultAndCancelButtons) {
  struct Counter {
    int clicks = 0;
    void Click(TObject*) { ++clicks; }
  } counter;
  button->OnClick = MakeMethod<&Counter::Click>(&counter);
  button->SetModalResult(IDOK);
  // Perform returns 1 only when a button took the key; a button that is not Default ignores Enter.
  EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_RETURN, 0), 0);  // not the default yet
  button->SetDefault(true);
  EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_RETURN, 0), 1);
  EXPECT_EQ(counter.clicks, 1);
  // Clicking a button with a ModalResult hands that result to its form.
  EXPECT_EQ(form->ModalResult(), IDOK);
  // Reset because the form is shared; Escape must produce the second click by itself.
  form->SetModalResult(0);
  button->SetCancel(true);
  EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_ESCAPE, 0), 1);
  EXPECT_EQ(counter.clicks, 2);
  // Cleared again so the next test does not start with a modal result on the shared form.
  form->SetModalResult(0);
}

TEST_F(ControlsTest, KeyDownHandlerCanConsumeTheKey) {
  struct Handler {
    int seen = 0;
    void KeyDown(TObject*, WORD& Key, TShiftState) {
      if (Key == VK_RETURN) {
        ++seen;
        // Setting Key to 0 consumes Return; the 'A' key is not counted, so seen stays at 1.
        Key = 0;
      }
    }
  } handler;
  edit1->OnKeyDown = MakeMethod<&Handler::KeyDown>(&handler);
  edit1->SetFocus();
  Pump();
  PostMessageA(edit1->Handle(), WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(edit1->Handle(), WM_KEYDOWN, 'A', 1);
  Pump();
  EXPECT_EQ(handler.seen, 1);
}

TEST_F(ControlsTest, RecreateReleaseAndMenuMessages) {
  TWindowProcSpy s1(edit1, rec, "edit");
  edit1->SetText("keep me");
  HWND before = edit1->Handle();
  // RecreateWnd destroys the old window and makes a new one; the text and the handle-to-control
  // link carry over.
  edit1->RecreateWnd();
  EXPECT_NE(edit1->Handle(), before);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_EQ(FindControl(edit1->Handle()), edit1);
  EXPECT_EQ(edit1->Text(), "keep me");

  auto* menu = new TMainMenu(form);
  auto* item = new TMenuItem(form);
  item->SetCaption("&File");
  menu->Items()->Add(item);
  TWindowProcSpy s2(form, rec, "form");
  // Setting the menu, then changing an item's caption, each announce CM_MENUCHANGED to the form,
  // giving the two entries expected below.
  form->SetMenu(menu);
  EXPECT_EQ(GetMenu(form->Handle()), menu->Handle());
  item->SetCaption("&Edit");  // a change rebuilds the menu bar
  EXPECT_EQ(GetMenu(form->Handle()), menu->Handle());
  EXPECT_TRUE(rec.Matches(
      {Msg("edit", CM_RECREATEWND), Msg("form", CM_MENUCHANGED), Msg("form", CM_MENUCHANGED)}));
  // Menu commands reach the item.
  struct Counter {
    int clicks = 0;
    void Click(TObject*) { ++clicks; }
  } counter;
  item->OnClick = MakeMethod<&Counter::Click>(&counter);
  // A WM_COMMAND with the item's command id and no control in lParam is routed to that menu item.
  SendMessageA(form->Handle(), WM_COMMAND, item->Command(), 0);
  EXPECT_EQ(counter.clicks, 1);

  // A released form goes once the queue is handled.
  auto* other = new TForm(nullptr);
  TComponent watcher(nullptr);
  // A component that records when it is told of a removal.
  struct Watch : TComponent {
    using TComponent::TComponent;
    bool gone = false;
    void Notification(TComponent* c, TOperation op) override {
      TComponent::Notification(c, op);
      if (op == opRemove) gone = true;
    }
  } watch(nullptr);
  // Asks the other form to notify watch when it is freed.
  other->FreeNotification(&watch);
  TWindowProcSpy s3(other, rec, "other");
  other->Release();
  // Release only queues the freeing, so nothing has happened yet.
  EXPECT_FALSE(watch.gone);
  s3.Restore();  // the spy must not outlive the form's WindowProc
  other->WindowProc = s3.Saved();
  // Handling the queue frees the form, which sends opRemove to watch.
  Pump();
  EXPECT_TRUE(watch.gone);
}

TEST_F(ControlsTest, ControlsAreFoundFromTheirWindowHandles) {
  EXPECT_EQ(FindControl(form->Handle()), form);
  EXPECT_EQ(FindControl(panel->Handle()), panel);
  EXPECT_EQ(FindControl(edit1->Handle()), edit1);
  // Null and windows the framework did not create both give nullptr.
  EXPECT_EQ(FindControl(nullptr), nullptr);
  HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, form->Handle(), nullptr,
                               nullptr, nullptr);
  EXPECT_EQ(FindControl(plain), nullptr);
  DestroyWindow(plain);
  // The property is reachable under the atom and under its name, as other modules look it up.
  char name[64];
  ASSERT_GT(GlobalGetAtomNameA(ControlAtom(), name, sizeof name), 0u);
  EXPECT_EQ(std::string(name), ControlAtomString());
  // The name must start with "ControlOfs" (rfind at position 0 tests a prefix) and end with the
  // thread id as eight uppercase hex digits: id 0x1A2B gives "00001A2B".
  EXPECT_EQ(ControlAtomString().rfind("ControlOfs", 0), 0u);
  char thread[16];
  std::snprintf(thread, sizeof thread, "%.8lX", GetCurrentThreadId());
  EXPECT_EQ(ControlAtomString().substr(ControlAtomString().size() - 8), thread);
  // Looking the property up by its string name yields the same control as the atom.
  EXPECT_EQ(GetPropA(edit1->Handle(), name), edit1);
  // Window classes carry the framework class names.
  char cls[64];
  GetClassNameA(edit1->Handle(), cls, sizeof cls);
  EXPECT_STREQ(cls, "TEdit");
  GetClassNameA(panel->Handle(), cls, sizeof cls);
  EXPECT_STREQ(cls, "TPanel");
  // A destroyed window no longer leads to its control.
  HWND old = edit2->Handle();
  delete edit2;
  edit2 = nullptr;
  EXPECT_EQ(FindControl(old), nullptr);
}

TEST_F(ControlsTest, ExceptionsNeverLeaveAWindowProcedure) {
  struct Thrower {
    void Click(TObject*) { throw EConvertError("bad click"); }
    void Std(TObject*) { throw std::runtime_error("plain failure"); }
  } thrower;
  struct Catcher {
    std::string last;
    TObject* sender = nullptr;
    void Handle(TObject* Sender, Exception* E) {
      last = E->Message();
      sender = Sender;
    }
  } catcher;
  // TearDown clears this handler again, since Application outlives the test.
  Application->OnException = MakeMethod<&Catcher::Handle>(&catcher);
  button->OnClick = MakeMethod<&Thrower::Click>(&thrower);
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  // The framework exception's message reaches OnException rather than escaping SendMessage.
  EXPECT_EQ(catcher.last, "bad click");
  // The click ran inside the form's procedure (the parent passed the notification on).
  EXPECT_EQ(catcher.sender, form);
  button->OnClick = MakeMethod<&Thrower::Std>(&thrower);
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  // A std::exception is also caught, and its what() text arrives as the Exception's message.
  EXPECT_EQ(catcher.last, "plain failure");
  // EAbort is silent.
  catcher.last.clear();
  struct Aborter {
    void Click(TObject*) { throw EAbort("quiet"); }
  } aborter;
  button->OnClick = MakeMethod<&Aborter::Click>(&aborter);
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  // An EAbort reaches no handler, so the last message stays empty.
  EXPECT_EQ(catcher.last, "");
}

TEST(Platform, VersionChecksGoThroughOneOverridableFunction) {
  TPlatformVersion real = PlatformVersion();
  EXPECT_GE(real.Major, 5u);
  TPlatformVersion xp{5, 1, 2600, true};
  // From here PlatformVersion returns the given 5.1 value, and CheckWin32Version compares against
  // it.
  OverridePlatformVersion(&xp);
  EXPECT_EQ(PlatformVersion().Major, 5u);
  EXPECT_TRUE(CheckWin32Version(5, 1));
  EXPECT_FALSE(CheckWin32Version(6, 0));
  // Passing nullptr brings back the real version.
  OverridePlatformVersion(nullptr);
  EXPECT_EQ(PlatformVersion().Major, real.Major);
}

TEST(WinClasses, ObjectInstancesRouteAWindowProcedureToAMethod) {
  struct Target {
    HWND wnd = nullptr;
    WNDPROC old = nullptr;
    int seen = 0;
    void Proc(TMessage& m) {
      if (m.Msg == WM_USER + 3) {
        ++seen;
        m.Result = 7;
        return;
      }
      // Every message other than WM_USER + 3 goes on to the window's own procedure.
      m.Result = CallWindowProcA(old, wnd, m.Msg, m.WParam, m.LParam);
    }
  } target;
  target.wnd =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
  // The instance is a plain WNDPROC that calls Target::Proc; installing it subclasses the window,
  // and the old procedure is kept for forwarding.
  WNDPROC thunk = MakeObjectInstance(MakeMethod<&Target::Proc>(&target));
  target.old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(target.wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(thunk)));
  EXPECT_EQ(SendMessageA(target.wnd, WM_USER + 3, 0, 0), 7);
  EXPECT_EQ(target.seen, 1);
  // The old procedure goes back before the window is destroyed, so destruction messages reach it
  // and not the thunk, which is freed last.
  SetWindowLongPtrA(target.wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(target.old));
  DestroyWindow(target.wnd);
  FreeObjectInstance(thunk);
}
