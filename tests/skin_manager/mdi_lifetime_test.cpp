// A skinned MDI program whose windows go while the engine works on them, unskinned at run
// time, and fed bad input. Freed memory is poisoned and held (freed_memory.h), so a form skin
// touched after the manager freed it cannot pass by luck.
#include <gtest/gtest.h>

#include <string>

#include "freed_memory.h"
#include "gdi_counter.h"
#include "hang_bound.h"
#include "mdi_support.h"

namespace managertest {
namespace {

using voded::test::IsPoisoned;
using voded::test::PoisonFreedMemory;

// Presses and releases the caption button with Action of Window's form skin.
bool ClickCaptionButton(TVuvAdidForm* Skin, int Action) {
  RedrawWindow(Skin->FHandle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  for (auto& b : Skin->FSysButtons)
    if (b->FData->Action == Action && b->FVisible) {
      RECT wr{};
      GetWindowRect(Skin->FHandle, &wr);
      const LPARAM at = MAKELPARAM(wr.left + (b->FRect.left + b->FRect.right) / 2,
                                   wr.top + (b->FRect.top + b->FRect.bottom) / 2);
      HWND window = Skin->FHandle;
      SendMessageA(window, WM_NCMOUSEMOVE, HTCAPTION, at);
      SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, at);
      SendMessageA(window, WM_NCLBUTTONUP, HTCAPTION, at);
      return true;
    }
  return false;
}

// Every entry of the manager stands for a living window.
void ExpectNoEntryOfAGoneWindow() {
  for (TVuvAdidForm* form : SkinManager->Lists->Forms)
    EXPECT_TRUE(IsWindow(form->FHandle)) << "an entry of a destroyed window is kept";
}

class MdiLifetime : public MdiTest {
 public:
  // The program opens another window of its own right after destroying the frame: the
  // manager purges destroyed entries when that window is activated, while the engine's code
  // that ran the program's code is still on the stack.
  static void OpenOtherWindow() {
    sOther = CreateWindowExA(0, PlainClass(), "Other", WS_OVERLAPPEDWINDOW, 400, 300, 200, 120,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(sOther, SW_SHOW);
    SetActiveWindow(sOther);
  }
  void TearDown() override {
    if (sOther) DestroyWindow(sOther);
    sOther = nullptr;
    MdiTest::TearDown();
  }
  static inline HWND sOther = nullptr;
};

TEST_F(MdiLifetime, TheRecordedFrameGoesWithItsWindow) {
  StartMdi();
  NewChild("One");
  EXPECT_EQ(SkinManager->MDIClient(), Client);
  DestroyWindow(Frame);
  Frame = nullptr;
  Pump();
  EXPECT_EQ(SkinManager->MDIClient(), nullptr) << "the manager keeps a destroyed MDI client";
  EXPECT_EQ(SkinManager->MDIForm(), nullptr);
}

TEST_F(MdiLifetime, TheFrameDestroyedWhileAChildIsBeingMaximised) {
  StartMdi();
  std::vector<HWND> children = {NewChild("One", 10, 10), NewChild("Two", 60, 60),
                                NewChild("Three", 110, 110)};
  HWND target = children[1];
  SendMessageA(Client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(target), 0);
  Pump();
  // The first other child whose frame changes for the maximised layout takes the frame down.
  static HWND sTarget, sFrame;
  sTarget = target;
  sFrame = Frame;
  gChildSpy = [](HWND Window, UINT Msg, WPARAM, LPARAM) {
    if (Msg == WM_WINDOWPOSCHANGED && Window != sTarget && sFrame) {
      HWND frame = sFrame;
      sFrame = nullptr;
      DestroyWindow(frame);
      OpenOtherWindow();
    }
  };
  TVuvAdidForm* skin = SkinOf(target);
  {
    PoisonFreedMemory poison;
    ASSERT_TRUE(ClickCaptionButton(skin, 1)) << "the skin shows no maximise button";
    EXPECT_FALSE(IsWindow(Frame)) << "the frame was not destroyed during the maximise";
    ASSERT_EQ(SkinOf(target), nullptr) << "the child's form skin was not freed on the way";
    EXPECT_TRUE(IsPoisoned(skin, sizeof(TVuvAdidForm)))
        << "the child's form skin was written after it was freed";
    Pump();
  }
  Frame = nullptr;
  gChildSpy = nullptr;
  ExpectNoEntryOfAGoneWindow();
  EXPECT_EQ(SkinManager->MDIClient(), nullptr);
}

// Destroys the frame once a menu window is open, then lets the menu loop go on.
struct DestroyWhileOpen {
  static inline HWND Target = nullptr;
  static inline bool DestroyedWhileOpen = false;
  static inline int Ticks = 0;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (++Ticks > static_cast<int>(voded::test::kHangBoundMs / 20)) {
      EndMenu();
      return;
    }
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    if (Target) {
      HWND frame = Target;
      Target = nullptr;
      DestroyWindow(frame);
      MdiLifetime::OpenOtherWindow();
      DestroyedWhileOpen = true;
      PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
      return;
    }
    EndMenu();
  }
};

TEST_F(MdiLifetime, TheFrameDestroyedWhileAChildsMenuIsOpen) {
  StartMdi([](TSkinData* D) { D->SkinControls.Include(xcSystemMenu); });
  NewChild("One");
  HWND child = NewChild("Two");
  TVuvAdidForm* skin = SkinOf(child);
  DestroyWhileOpen::Target = Frame;
  DestroyWhileOpen::DestroyedWhileOpen = false;
  DestroyWhileOpen::Ticks = 0;
  {
    PoisonFreedMemory poison;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, &DestroyWhileOpen::Tick);
    // Alt+Space in the child opens its skinned system menu.
    SendMessageA(child, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    KillTimer(nullptr, timer);
    EXPECT_TRUE(DestroyWhileOpen::DestroyedWhileOpen) << "no menu opened";
    EXPECT_EQ(SkinOf(child), nullptr) << "the child's form skin was not freed";
    EXPECT_TRUE(IsPoisoned(skin, sizeof(TVuvAdidForm)))
        << "the child's form skin was written after it was freed";
    Pump();
  }
  Frame = nullptr;
  ExpectNoEntryOfAGoneWindow();
  EXPECT_EQ(SkinManager->MDIClient(), nullptr);
}

class MdiUnskin : public MdiTest {
 public:
  // Leaves the test with no frame, no component and no manager, for the next case.
  void EndCase() {
    if (Frame) DestroyWindow(Frame);
    Frame = nullptr;
    Pump();
    Holder = std::make_unique<TComponent>(nullptr);
    DestroySkinManager();
    Pump();
  }
  static WNDPROC ClassProc(HWND Window) {
    return reinterpret_cast<WNDPROC>(GetClassLongPtrA(Window, GCLP_WNDPROC));
  }
  static WNDPROC Proc(HWND Window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Window, GWLP_WNDPROC));
  }
};

TEST_F(MdiUnskin, AtRunTimeEveryWindowGetsItsSystemLookProceduresAndSizesBack) {
  struct Case {
    const char* Name;
    bool Maximise;  // else the children are tiled
  };
  for (const Case& c : {Case{"one child maximised", true}, Case{"three children tiled", false}}) {
    SCOPED_TRACE(c.Name);
    voded::test::GdiLeakScope gdi;
    StartMdi();
    std::vector<HWND> children = {NewChild("One", 10, 10), NewChild("Two", 60, 60),
                                  NewChild("Three", 110, 110)};
    if (c.Maximise)
      SendMessageA(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(children[1]), 0);
    else
      SendMessageA(Client, WM_MDITILE, MDITILE_VERTICAL, 0);
    Pump();
    ASSERT_EQ(IsZoomed(children[1]) != FALSE, c.Maximise);
    std::vector<RECT> clientsBefore;
    for (HWND child : children) {
      RECT r{};
      GetClientRect(child, &r);
      clientsBefore.push_back(r);
    }
    RECT frameClient{};
    GetClientRect(Frame, &frameClient);
    const int frameClientHeight = frameClient.bottom;

    SkinManager->SetPendingSkinData(Data);
    SkinManager->SetAction(2, 10);
    ASSERT_TRUE(PumpUntil([] { return SkinManager->Lists->Forms.empty(); }));
    Pump();

    // Procedures.
    EXPECT_EQ(Proc(Frame), ClassProc(Frame));
    EXPECT_EQ(Proc(Client), ClassProc(Client));
    for (HWND child : children) EXPECT_EQ(Proc(child), ClassProc(child)) << child;
    // The system's look: no regions, the system menu and caption styles, the frame's menu.
    for (HWND window : {Frame, children[0], children[1], children[2]}) {
      EXPECT_FALSE(HasRegion(window)) << window;
      const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
      EXPECT_EQ(style & WS_SYSMENU, WS_SYSMENU) << window;
      EXPECT_EQ(style & WS_CAPTION, WS_CAPTION) << window;
    }
    EXPECT_NE(GetMenu(Frame), nullptr) << "the frame's menu is not back";
    // Sizes: the system's frames around the same client areas.
    RECT client{};
    GetClientRect(Client, &client);
    for (size_t i = 0; i < children.size(); ++i) {
      HWND child = children[i];
      SCOPED_TRACE(i);
      RECT r{};
      GetClientRect(child, &r);
      if (IsZoomed(child)) {
        EXPECT_EQ(r.right, client.right);
        EXPECT_EQ(r.bottom, client.bottom);
        continue;
      }
      const SIZE extra = FrameExtra(child), standard = StandardExtra(child);
      EXPECT_EQ(extra.cx, standard.cx);
      EXPECT_EQ(extra.cy, standard.cy);
      EXPECT_EQ(r.right, clientsBefore[i].right);
      EXPECT_EQ(r.bottom, clientsBefore[i].bottom);
    }
    RECT standardFrame{0, 0, 100, 100};
    AdjustWindowRectEx(&standardFrame, static_cast<DWORD>(GetWindowLongPtrA(Frame, GWL_STYLE)),
                       TRUE, static_cast<DWORD>(GetWindowLongPtrA(Frame, GWL_EXSTYLE)));
    EXPECT_EQ(FrameExtra(Frame).cx, standardFrame.right - standardFrame.left - 100);
    GetClientRect(Frame, &frameClient);
    EXPECT_EQ(frameClient.bottom, frameClientHeight) << "the frame's client height changed";
    // Every GDI object of the skinning is gone once the component went as well.
    Holder = std::make_unique<TComponent>(nullptr);
    DestroySkinManager();
    Pump();
    EXPECT_TRUE(gdi.NothingGrew());
    EndCase();
  }
}

class MdiBadInput : public MdiTest {};

// The painted title and menu strip of every skinned window lie inside the window.
void ExpectNothingDrawnOutside() {
  for (TVuvAdidForm* form : SkinManager->Lists->Forms) {
    RECT wr{};
    GetWindowRect(form->FHandle, &wr);
    const int w = wr.right - wr.left;
    EXPECT_LE(form->FCaptionRect.right, w) << form->FHandle;
    EXPECT_GE(form->FCaptionRect.left, 0) << form->FHandle;
    for (auto& b : form->FSysButtons) {
      if (b->FVisible) {
        EXPECT_LE(b->FRect.right, w) << form->FHandle;
      }
    }
  }
}

TEST_F(MdiBadInput, TwoHundredChildrenMaximisedTiledAndAllClosedWhileOneIsMaximised) {
  StartMdi();
  std::vector<HWND> children;
  for (int i = 0; i < 200; ++i)
    children.push_back(CreateMDIWindowA(MdiChildClass(), ("Child " + std::to_string(i)).c_str(),
                                        WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 200, 150, Client,
                                        GetModuleHandleA(nullptr), 0));
  ASSERT_TRUE(PumpUntil([&] { return SkinManager->GetMDIChildNum() == 200; }));
  Pump();
  SendMessageA(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(children[150]), 0);
  Pump();
  EXPECT_TRUE(SkinManager->MDIMaximized());
  SendMessageA(Client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  Pump();
  EXPECT_FALSE(SkinManager->MDIMaximized()) << "tiling leaves the maximised layout";
  SendMessageA(Client, WM_MDICASCADE, 0, 0);
  Pump();
  RedrawWindow(Frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  ExpectNothingDrawnOutside();

  // Every child closed while one is maximised.
  SendMessageA(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(children[7]), 0);
  Pump();
  ASSERT_TRUE(IsZoomed(children[7]));
  for (HWND child : children)
    if (IsWindow(child)) SendMessageA(Client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
  Pump();
  EXPECT_EQ(ActiveChild(), nullptr);
  EXPECT_FALSE(SkinManager->MDIMaximized());
  ASSERT_TRUE(PumpUntil([] { return SkinManager->GetMDIChildNum() == 0; }));
  // The frame's own menu stands in the strip again, without the children's buttons.
  TVuvAdidForm* frame = FrameSkin();
  ASSERT_NE(frame->FMenuBar, nullptr);
  EXPECT_EQ(frame->FMenuBar->FButtons.size(), 2u);
  EXPECT_FALSE(frame->MDIChildMax());
  EXPECT_EQ(Data->MenuUpdate, frame->FMenuUpdate != 0);
}

TEST_F(MdiBadInput, AThousandCharacterCaptionStaysInsideItsWindows) {
  StartMdi();
  const std::string caption(1000, 'W');
  HWND child = NewChild(caption.c_str(), 10, 10, 240, 160);
  RedrawWindow(child, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  ExpectNothingDrawnOutside();
  SendMessageA(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
  Pump();
  RedrawWindow(Frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  ExpectNothingDrawnOutside();
  SetWindowTextA(child, (caption + "X").c_str());
  Pump();
  ExpectNothingDrawnOutside();
}

TEST_F(MdiBadInput, AFrameWithoutAWindowMenu) {
  StartMdi({}, false);
  HWND one = NewChild("One");
  HWND two = NewChild("Two");
  SendMessageA(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(two), 0);
  Pump();
  EXPECT_TRUE(FrameSkin()->MDIChildMax());
  SendMessageA(Client, WM_MDINEXT, 0, 0);
  Pump();
  EXPECT_EQ(ActiveChild(), one);
  SendMessageA(Client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(one), 0);
  Pump();
  EXPECT_FALSE(SkinManager->MDIMaximized());
  EXPECT_EQ(FrameSkin()->FMenuBar->FButtons.size(), 1u);
  ExpectNothingDrawnOutside();
}

}  // namespace
}  // namespace managertest
