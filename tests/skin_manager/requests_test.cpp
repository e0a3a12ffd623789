// Requests on the manager's timer, standard dialogs skinned through the hook, and lifetime:
// windows destroyed at any point of skinning, install/uninstall cycles, popup menu objects
// and other threads' windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "Buttons.h"
#include "ExtCtrls.h"
#include "GdiHandles.h"
#include "Menus.h"
#include "SkinPopMenu.h"
#include "StdCtrls.h"
#include "dialog_template.h"
#include "gdi_counter.h"
#include "hang_bound.h"
#include "manager_fixture.h"

namespace managertest {
namespace {

// Counts OnSkinChanged calls, hooked up through MakeMethod, so a test can wait for exactly one
// finished request and then check that no second one follows.
struct ChangeCounter {
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

// True only when a manager exists, has a form skin for the window, and that skin has reached
// fsSkinned; a listed skin in any other state counts as not yet skinned, which is why tests poll
// this through PumpUntil.
bool SkinnedAndActive(HWND Window) {
  TVuvAdidForm* skin = SkinManager ? SkinManager->FindSkinForm(Window) : nullptr;
  return skin && skin->FState == fsSkinned;
}

// --- Requests

TEST_F(ManagerTest, InstallBeforeAnyActivationOnlyEnables) {
  TSkinData* data = StartSkinData(Holder.get(), sfMainform, false);
  ASSERT_NE(SkinManager, nullptr);
  // The starting point for Install: run state 0 and a disabled manager. Afterwards the manager is
  // enabled, but its timer stays off and no form is listed, so skinning waits for a window to be
  // activated.
  EXPECT_EQ(SkinManager->RunState(), 0);
  EXPECT_FALSE(SkinManager->Enabled());
  data->Install();
  EXPECT_TRUE(SkinManager->Enabled());
  EXPECT_FALSE(SkinManager->Timer->Enabled());
  EXPECT_TRUE(SkinManager->Lists->Forms.empty());

  // The first activated window is then skinned by the hook.
  std::unique_ptr<TForm> form = ShowForm();
  EXPECT_TRUE(PumpUntil([&] { return SkinnedAndActive(form->Handle()); }));
  // The hook skinning the first activated form moves the run state from 0 to 1.
  EXPECT_EQ(SkinManager->RunState(), 1);
}

TEST_F(ManagerTest, OfTwoRequestsWithin250MsOnlyTheSecondRuns) {
  TSkinData* data = StartSkinData(Holder.get());
  ChangeCounter changes;
  data->OnSkinChanged = MakeMethod<&ChangeCounter::Changed>(&changes);
  std::unique_ptr<TForm> form = ShowForm();
  ASSERT_TRUE(PumpUntil([&] { return SkinnedAndActive(form->Handle()); }));
  TVuvAdidForm* skin = SkinManager->FindSkinForm(form->Handle());

  // Uninstall then install: the install alone runs, so the same form skin stays. Install then
  // uninstall: the uninstall alone runs.
  const struct {
    int First, Second;
    bool SameSkin;
  } orders[] = {{2, 1, true}, {1, 2, false}};
  for (const auto& order : orders) {
    const int before = changes.Count;
    // The pending component is set again before each pair of requests, because a request without
    // one runs nothing (see RequestWithoutPendingComponentRunsNothing).
    SkinManager->SetPendingSkinData(data);
    SkinManager->SetAction(order.First, 250);
    SkinManager->SetAction(order.Second, 250);
    ASSERT_TRUE(PumpUntil([&] { return changes.Count == before + 1; }));
    // 400 ms is longer than the 250 ms delay, so a second run of the first request would have
    // raised the count by then.
    PumpFor(400);
    EXPECT_EQ(changes.Count, before + 1) << order.First << " then " << order.Second;
    EXPECT_EQ(SkinManager->FindSkinForm(form->Handle()), order.SameSkin ? skin : nullptr);
    // Once the surviving request has run, the timer is off again.
    EXPECT_FALSE(SkinManager->Timer->Enabled());
  }
}

TEST_F(ManagerTest, RequestWithoutPendingComponentRunsNothing) {
  StartSkinData(Holder.get());
  // With run state 1 and a null pending component, only the missing component keeps the uninstall
  // request from running; the manager staying enabled shows that nothing was undone.
  SkinManager->SetRunState(1);
  SkinManager->SetPendingSkinData(nullptr);
  SkinManager->SetAction(2, 10);
  PumpFor(100);
  EXPECT_FALSE(SkinManager->Timer->Enabled());
  EXPECT_TRUE(SkinManager->Enabled());
}

// A form with one control of every kind the framework has.
std::unique_ptr<TForm> FormWithEveryControl() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(80, 80, 400, 300);
  form->SetCaption("Every control");
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(0, 220, 400, 40);
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 120, 22);
  auto* button = new TButton(form.get());
  button->SetParent(form.get());
  button->SetBounds(140, 10, 80, 25);
  auto* speed = new TSpeedButton(form.get());
  speed->SetParent(panel);
  speed->SetBounds(4, 4, 30, 30);
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  label->SetBounds(10, 50, 100, 16);
  label->SetCaption("Label");
  auto* paint = new TPaintBox(form.get());
  paint->SetParent(form.get());
  paint->SetBounds(10, 80, 60, 60);
  auto* timer = new TTimer(form.get());
  timer->SetEnabled(false);
  // The main menu is attached with SetMenu so that the uninstall test can check, through GetMenu,
  // that it is back on the window.
  auto* menu = new TMainMenu(form.get());
  auto* item = new TMenuItem(menu);
  item->SetCaption("&File");
  menu->Items()->Add(item);
  form->SetMenu(menu);
  auto* popup = new TPopupMenu(form.get());
  auto* popupItem = new TMenuItem(popup);
  popupItem->SetCaption("Copy");
  popup->Items()->Add(popupItem);
  return form;
}

// The window procedure of every window of the form.
std::vector<LONG_PTR> Procedures(HWND Window) {
  // The top window's procedure comes first, then every descendant in EnumChildWindows order, since
  // that call walks grandchildren too. Comparing two vectors therefore checks the count, the order
  // and each procedure.
  std::vector<LONG_PTR> procs{GetWindowLongPtrA(Window, GWLP_WNDPROC)};
  EnumChildWindows(
      Window,
      [](HWND Child, LPARAM Out) -> BOOL {
        reinterpret_cast<std::vector<LONG_PTR>*>(Out)->push_back(
            GetWindowLongPtrA(Child, GWLP_WNDPROC));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&procs));
  return procs;
}

// Outer size, client size and whether a window region is set.
struct FrameShape {
  SIZE Window{}, Client{};
  // Holds GetWindowRgn's result: ERROR when the window has no region, otherwise the region's
  // complexity code.
  int Region = 0;
  bool operator==(const FrameShape& O) const {
    return Window.cx == O.Window.cx && Window.cy == O.Window.cy && Client.cx == O.Client.cx &&
           Client.cy == O.Client.cy && Region == O.Region;
  }
};

// Lets gtest print a FrameShape when an EXPECT_EQ on two shapes fails.
void PrintTo(const FrameShape& S, std::ostream* Out) {
  *Out << "window " << S.Window.cx << "x" << S.Window.cy << ", client " << S.Client.cx << "x"
       << S.Client.cy << ", region " << S.Region;
}

FrameShape ShapeOf(HWND Window) {
  FrameShape shape;
  RECT r{};
  GetWindowRect(Window, &r);
  shape.Window = {r.right - r.left, r.bottom - r.top};
  GetClientRect(Window, &r);
  // GetClientRect always reports left and top as 0, so right and bottom are the client's width and
  // height.
  shape.Client = {r.right, r.bottom};
  // GetWindowRgn copies into an existing region, so an empty one is created only to receive the
  // copy.
  TOwnedRegion region(CreateRectRgn(0, 0, 0, 0));
  shape.Region = GetWindowRgn(Window, region.Get());
  return shape;
}

// Request 1 installs the pending component after 10 ms on the manager's timer; the pending data
// must be set first.
void Install(TSkinData* Data) {
  SkinManager->SetPendingSkinData(Data);
  SkinManager->SetAction(1, 10);
}

// Request 2 uninstalls the pending component after 10 ms.
void Uninstall(TSkinData* Data) {
  SkinManager->SetPendingSkinData(Data);
  SkinManager->SetAction(2, 10);
}

TEST_F(ManagerTest, UninstallRestoresEveryProcedureAndTheSystemFrame) {
  // With xcMainMenu the frame is skinned as well.
  TSkinData* data = StartSkinData(Holder.get(), sfMainform, true,
                                  [](TSkinData* D) { D->SkinControls.Include(xcMainMenu); });
  std::unique_ptr<TForm> form = FormWithEveryControl();
  HWND window = form->Handle();
  // Procedures and shape are captured before Show, while nothing has been skinned yet; the
  // uninstall must bring back exactly these.
  const std::vector<LONG_PTR> before = Procedures(window);
  const FrameShape shape = ShapeOf(window);
  form->Show();
  SetForegroundWindow(window);
  ASSERT_TRUE(PumpUntil([&] { return SkinnedAndActive(window); }));
  EXPECT_NE(Procedures(window), before);
  EXPECT_FALSE(ShapeOf(window) == shape);  // the skinned frame has its own sizes and region

  Uninstall(data);
  ASSERT_TRUE(PumpUntil([&] { return SkinManager->Lists->Forms.empty(); }));
  // The empty form list marks the uninstall as done; one more Pump lets messages still queued run
  // before the window is inspected.
  Pump();
  EXPECT_EQ(Procedures(window), before);
  EXPECT_EQ(ShapeOf(window), shape);         // the system's frame around the same client
  EXPECT_EQ(ShapeOf(window).Region, ERROR);  // no window region
  EXPECT_TRUE(GetMenu(window) != nullptr);   // the main menu is back on the window
}

// --- Standard dialogs

TEST_F(ManagerTest, DialogsGetAFormSkinUnlessSetForeground) {
  StartSkinData(Holder.get());
  struct Case {
    DWORD Style;
    bool Skinned;
  } cases[] = {{0, true}, {DS_SETFOREGROUND, false}};
  for (const Case& c : cases) {
    HWND dialog = CreateDialogFromTemplate(WS_VISIBLE | c.Style, nullptr);
    ASSERT_TRUE(dialog);
    SetForegroundWindow(dialog);
    if (c.Skinned) {
      EXPECT_TRUE(PumpUntil([&] { return SkinnedAndActive(dialog); }));
      // The skin's face brush paints a bare window's statics.
      HWND text = GetDlgItem(dialog, 100);
      HDC dc = GetDC(text);
      // Sending WM_CTLCOLORSTATIC directly asks the skinned dialog which brush it would paint the
      // static with, without waiting for a repaint.
      auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
          dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text)));
      ReleaseDC(text, dc);
      EXPECT_EQ(brush, SkinManager->MainSkinData->FaceBrush.Get());
    } else {
      // 100 ms gives the hook time to have acted, so finding no skin afterwards means the dialog
      // was passed over.
      PumpFor(100);
      EXPECT_EQ(SkinManager->FindSkinForm(dialog), nullptr);
    }
    DestroyWindow(dialog);
    Pump();
    // Each case must leave the list empty, so the next dialog starts from the same state.
    EXPECT_TRUE(SkinManager->Lists->Forms.empty());
  }
}

// MessageBoxA runs its own modal loop and returns only when the box closes, so this timer callback
// inspects the box from inside that loop. The state is static because a TIMERPROC gets no context
// pointer.
struct MessageBoxWatch {
  static inline HWND Box = nullptr;
  static inline bool Skinned = false;
  static inline DWORD Started = 0;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowA("#32770", "Manager test box");
    if (!box) return;
    Box = box;
    if (SkinnedAndActive(box)) Skinned = true;
    // The box is closed as soon as it is skinned, or once the hang bound has passed, so
    // MessageBoxA always returns. The unsigned subtraction stays correct when GetTickCount wraps.
    if (Skinned || GetTickCount() - Started > voded::test::kHangBoundMs)
      PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
};

TEST_F(ManagerTest, MessageBoxGetsAFormSkin) {
  StartSkinData(Holder.get());
  MessageBoxWatch::Started = GetTickCount();
  // A timer with no window calls Tick through the modal loop's DispatchMessage every 20 ms.
  UINT_PTR timer = SetTimer(nullptr, 0, 20, &MessageBoxWatch::Tick);
  MessageBoxA(nullptr, "Skinned?", "Manager test box", MB_OK);
  KillTimer(nullptr, timer);
  EXPECT_TRUE(MessageBoxWatch::Box);
  EXPECT_TRUE(MessageBoxWatch::Skinned);
  Pump();
  EXPECT_TRUE(SkinManager->Lists->Forms.empty());
}

// --- Lifetime

// Destroys itself when told to, from inside its own handler.
LRESULT CALLBACK SelfDestroying(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The distinct result 7 shows that the call reached this procedure and that its return value
  // came back through the skin's procedure, even though the window is destroyed during the call.
  if (Msg == WM_USER + 5) {
    DestroyWindow(Window);
    return 7;
  }
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

HWND ShownPlainWindow(WNDPROC Procedure = nullptr) {
  // The window is created without WS_VISIBLE, and Procedure replaces the class procedure only
  // after creation, so creation messages go to the class procedure.
  HWND window = CreateWindowExA(0, PlainClass(), "Plain", WS_OVERLAPPEDWINDOW, 40, 40, 260, 180,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (Procedure) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure));
  return window;
}

TEST_F(ManagerTest, WindowDestroyedInsideItsOwnHandlerLeavesNoEntry) {
  StartSkinData(Holder.get());
  HWND window = ShownPlainWindow(&SelfDestroying);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  ASSERT_TRUE(PumpUntil([&] { return SkinnedAndActive(window); }));
  EXPECT_EQ(SendMessageA(window, WM_USER + 5, 0, 0), 7);
  EXPECT_FALSE(IsWindow(window));
  // Marked, not freed inside its procedure; freed once the destruction has returned.
  EXPECT_TRUE(PumpUntil([&] { return SkinManager->Lists->Forms.empty(); }));
}

TEST_F(ManagerTest, WindowDestroyedBeforeItsSkinIsActiveLeavesNoEntry) {
  StartSkinData(Holder.get());
  HWND window = ShownPlainWindow();
  // AddForm is called directly instead of waiting for activation, so the window can be destroyed
  // while its skin is still on the way.
  ASSERT_TRUE(SkinManager->AddForm(window));
  DestroyWindow(window);  // CN_SkinActive is still in the queue
  EXPECT_TRUE(PumpUntil([&] { return SkinManager->Lists->Forms.empty(); }));
}

// An OnFormSkin handler that destroys the window while the manager is deciding, yet still answers
// DoSkin = true; AddForm must notice the window is gone and return false.
struct DestroyingDecision {
  HWND Window = nullptr;
  void Decide(TObject*, const String&, bool& DoSkin) {
    DestroyWindow(Window);
    DoSkin = true;
  }
};

TEST_F(ManagerTest, WindowDestroyedDuringAdmissionLeavesNoEntry) {
  TSkinData* data = StartSkinData(Holder.get());
  DestroyingDecision decision;
  data->OnFormSkin = MakeMethod<&DestroyingDecision::Decide>(&decision);
  decision.Window = ShownPlainWindow();
  EXPECT_FALSE(SkinManager->AddForm(decision.Window));
  Pump();
  EXPECT_TRUE(SkinManager->Lists->Forms.empty());
}

int Cycles() {
  const char* soak = std::getenv("VODED_MANAGER_CYCLES");
  // VODED_MANAGER_CYCLES sets the count for soak runs; a value that is not a number or is below 1
  // gives 1 (atoi("x") is 0, so the result is max(1, 0) = 1). Without it, 4 cycles run.
  return soak ? std::max(1, std::atoi(soak)) : 4;
}

TEST_F(ManagerTest, InstallUninstallCyclesLeaveNothingBehind) {
  // The counter starts counting on first use: before the buffers it must see go.
  ASSERT_TRUE(voded::test::GdiCountingActive());
  TSkinData* data = StartSkinData(Holder.get(), sfMainform, true,
                                  [](TSkinData* D) { D->SkinControls.Include(xcMainMenu); });
  std::unique_ptr<TForm> form = FormWithEveryControl();
  HWND window = form->Handle();
  form->Show();
  SetForegroundWindow(window);
  ASSERT_TRUE(PumpUntil([&] { return SkinnedAndActive(window); }));
  // One cycle: uninstall and wait for the empty list, then install and wait until the same window
  // is skinned again.
  auto cycle = [&] {
    Uninstall(data);
    EXPECT_TRUE(PumpUntil([&] { return SkinManager->Lists->Forms.empty(); }));
    Install(data);
    EXPECT_TRUE(PumpUntil([&] { return SkinnedAndActive(window); }));
  };
  cycle();  // first use of shared buffers
  // The baseline is taken after one full cycle, so buffers created on first use are not counted as
  // growth.
  const int gdi = LiveGdiObjects();
  const voded::test::GdiLeakScope everyObject;  // direct calls too, DCs included
  const std::vector<LONG_PTR> procs = Procedures(window);
  const int cycles = Cycles();
  for (int i = 0; i < cycles; ++i) cycle();
  EXPECT_EQ(LiveGdiObjects(), gdi) << "after " << cycles << " cycles";
  EXPECT_TRUE(everyObject.NothingGrew()) << "after " << cycles << " cycles";
  // Only the number of procedures is compared across the cycles, not the values.
  EXPECT_EQ(Procedures(window).size(), procs.size());
  Uninstall(data);
  ASSERT_TRUE(PumpUntil([&] { return SkinManager->Lists->Forms.empty(); }));
  if (std::getenv("VODED_MANAGER_CYCLES"))
    std::printf("soak: %d cycles, live GDI objects %d before and %d after\n", cycles, gdi,
                LiveGdiObjects());
}

// --- Popup menu objects

std::vector<UINT>& OwnMessages() {
  // A static list, because a window procedure gets no context pointer; the test clears it before
  // use.
  static std::vector<UINT> messages;
  return messages;
}

LRESULT CALLBACK RecordingMenuProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Only the two destruction messages are kept, to show that both still reach the window's own
  // procedure with the menu object in the chain.
  if (Msg == WM_DESTROY || Msg == WM_NCDESTROY) OwnMessages().push_back(Msg);
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

WNDPROC& LaterSubclassNext() {
  // Holds the procedure that LaterSubclass replaced, which is the one it forwards every message
  // to.
  static WNDPROC next = nullptr;
  return next;
}

LRESULT CALLBACK LaterSubclass(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return CallWindowProcA(LaterSubclassNext(), Window, Msg, WParam, LParam);
}

TEST_F(ManagerTest, MenuObjectOutlivesTheDestructionOfItsWindow) {
  StartSkinData(Holder.get());
  OwnMessages().clear();
  HWND menu = CreateWindowExA(WS_EX_TOOLWINDOW, PlainClass(), "", WS_POPUP, 10, 10, 120, 90,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(menu, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingMenuProc));
  SkinManager->SetMenuKind(0);
  SkinManager->AddMenu(menu);
  ASSERT_TRUE(SkinManager->FindSkinMenu(menu));
  // CN_SkinQuery answering 1 shows that the window's messages now pass through the menu object.
  EXPECT_EQ(SendMessageA(menu, CN_SkinQuery, 0, 0), 1);
  // Someone subclasses after the menu object: the chain runs through its procedure.
  LaterSubclassNext() = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(menu, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclass)));
  SkinManager->SetMenuKind(1);

  DestroyWindow(menu);
  EXPECT_FALSE(SkinManager->FindSkinMenu(menu));
  EXPECT_EQ(SkinManager->MenuKind(), 0);  // the last menu closed
  EXPECT_EQ(OwnMessages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  // The menu object is off the list at once, but freeing it waits: one free stays pending until
  // the next Pump, after the destruction has returned.
  EXPECT_EQ(SkinManager->PendingMenuFrees(), 1u);
  Pump();
  EXPECT_EQ(SkinManager->PendingMenuFrees(), 0u);
}

// TrackPopupMenu runs a modal loop, so this timer callback finds the open popup menu window (class
// "#32768") and records whether the manager keeps a skin menu for it. EndMenu is called on every
// tick, so the menu always closes and TrackPopupMenu returns.
struct MenuWatch {
  static inline bool Seen = false;
  static inline bool Skinned = false;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu)) {
      Seen = true;
      Skinned = SkinManager && SkinManager->FindSkinMenu(menu);
    }
    EndMenu();
  }
};

TEST_F(ManagerTest, ContextMenuWindowIsKeptWhileOpen) {
  StartSkinData(Holder.get());
  std::unique_ptr<TForm> form = ShowForm();
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 1, "One");
  AppendMenuA(menu, MF_STRING, 2, "Two");
  UINT_PTR timer = SetTimer(nullptr, 0, 100, &MenuWatch::Tick);
  // TPM_RETURNCMD returns the chosen command instead of posting WM_COMMAND, so closing through
  // EndMenu sends nothing to the form.
  TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, form->Handle(), nullptr);
  KillTimer(nullptr, timer);
  DestroyMenu(menu);
  Pump();
  EXPECT_TRUE(MenuWatch::Seen);
  EXPECT_TRUE(MenuWatch::Skinned);
  // After the menu closes and messages are pumped, no menu entry and no pending free may remain.
  EXPECT_TRUE(SkinManager->Lists->Menus.empty());
  EXPECT_EQ(SkinManager->PendingMenuFrees(), 0u);
}

// --- Other threads

TEST_F(ManagerTest, OtherThreadsWindowsAreHandledOnTheGuiThread) {
  StartSkinData(Holder.get());
  // Atomics carry the handshake between the threads: the thread publishes its id, the GUI thread
  // installs for it and sets hooked, and only then does the thread create its window.
  std::atomic<HWND> window{nullptr};
  std::atomic<HWND> grip{nullptr};
  std::atomic<bool> hooked{false}, finish{false}, done{false};
  std::atomic<DWORD> threadId{0};
  std::thread other([&] {
    threadId = GetCurrentThreadId();
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // a queue of its own
    while (!hooked) Sleep(1);
    HWND w = CreateWindowExA(0, PlainClass(), "Other thread", WS_OVERLAPPEDWINDOW, 30, 30, 240, 160,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(w, SW_SHOW);
    SetForegroundWindow(w);
    window = w;
    // The window belongs to this thread, so this thread must keep dispatching its messages until
    // it is told to finish.
    while (!finish) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      Sleep(2);
    }
    // A size grip whose parent is skinned is created, never refused.
    grip = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, 200, 120, 16,
                           16, w, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Pumping after DestroyWindow lets the destruction messages run on this thread before done is
    // set.
    DestroyWindow(w);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    done = true;
  });
  while (!threadId) Sleep(1);
  SkinManager->InstallThread(threadId);
  // A second InstallThread for the same id adds no second entry to Threads.
  SkinManager->InstallThread(threadId);  // watched once
  EXPECT_EQ(SkinManager->Lists->Threads.size(), 1u);
  hooked = true;
  EXPECT_TRUE(PumpUntil([&] { return window && SkinManager->FindSkinForm(window); }));
  finish = true;
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  other.join();
  EXPECT_TRUE(grip.load() != nullptr);
  // The form entry is removed after the other thread destroyed its window, once the GUI thread has
  // pumped.
  EXPECT_TRUE(PumpUntil([&] { return SkinManager->Lists->Forms.empty(); }));
  // Called after the thread has ended; it leaves Threads empty.
  SkinManager->UnInstallThread(threadId);
  EXPECT_TRUE(SkinManager->Lists->Threads.empty());
}

}  // namespace
}  // namespace managertest
