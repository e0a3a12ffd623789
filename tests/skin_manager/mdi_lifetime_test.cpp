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

}  // namespace
}  // namespace managertest
