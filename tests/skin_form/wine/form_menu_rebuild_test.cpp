// The menu loop of the skinned menu bar while the application changes its menu: an entry's
// click handler that changes a main-menu item (enabling sub-items as its drop-down opens)
// makes the framework rebuild the menu and the bar its buttons; the loop must go on with the
// new buttons and menus, never with the freed ones. Freed memory is poisoned and held for
// the test (freed_memory.h), so a read of a freed button cannot pass by luck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "freed_memory.h"
#include "hang_bound.h"
#include "form_skin_fixture.h"
#include "menu_test_support.h"

using namespace formtest;
using namespace menutest;

namespace {

// What each drop-down the loop opened showed: where it hung and its menu.
struct Shown {
  POINT At{};
  HMENU Menu = nullptr;
  bool Live = false;          // the menu still existed when shown
  bool FirstEnabled = false;  // its first item was enabled
};

struct Watch {
  static inline std::vector<Shown> Seen;
  static inline std::vector<WPARAM> Keys;
  static inline size_t Step = 0;
  static inline int Ticks = 0;
  // Notes each new drop-down, then presses the next key; ends the loop after the last.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (++Ticks > static_cast<int>(voded::test::kHangBoundMs / 20)) {  // a loop that runs away
      EndMenu();
      return;
    }
    HWND window = DropDownScript::OpenMenu();
    if (!window) return;
    RECT r{};
    GetWindowRect(window, &r);
    auto* menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
    if (!Seen.empty() && Seen.back().At.x == r.left && Seen.back().Menu == menu) return;
    Shown s;
    s.At = {r.left, r.top};
    s.Menu = menu;
    s.Live = IsMenu(menu) != FALSE;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    s.FirstEnabled = s.Live && GetMenuItemInfoA(menu, 0, TRUE, &info) &&
                     !(info.fState & (MFS_DISABLED | MFS_GRAYED));
    Seen.push_back(s);
    if (Step < Keys.size())
      PostMessageA(window, WM_KEYDOWN, Keys[Step++], 0);
    else
      EndMenu();
  }
};

class FormMenuRebuild : public TMenuFormTest {
 protected:
  void SetUp() override {
    TMenuFormTest::SetUp();
    if (HasFatalFailure()) return;
    // File's Open is enabled, with a new caption, each time File opens: every opening changes
    // the main menu.
    Open->SetEnabled(false);
    File->OnClick = MakeMethod<&FormMenuRebuild::OnFileOpens>(this);
    PutTestBar(Data.get());
    Skin();
    ASSERT_NE(SkinForm->FMenuBar, nullptr);
  }
  void OnFileOpens(TObject*) {
    ++Opened;
    Open->SetEnabled(true);
    Open->SetCaption(("&Open " + std::to_string(Opened)).c_str());
  }
  POINT DropDownAt(int Index) {
    const RECT wr = WindowRect();
    return POINT{wr.left + Button(Index)->FRect.left, wr.top + Button(Index)->FRect.bottom};
  }

  int Opened = 0;
};

TEST(PoisonFreedMemory, FreedObjectsReadAsPoisonWhileTheScopeLasts) {
  // The check the tests below rely on: a freed object's bytes are the poison.
  struct Object {
    void* Pointer;
    int Value;
  };
  voded::test::PoisonFreedMemory poison;
  auto* object = new Object{&poison, 42};
  const auto address = reinterpret_cast<uintptr_t>(object);
  const size_t before = voded::test::PoisonFreedMemory::Held();
  delete object;
  EXPECT_EQ(voded::test::PoisonFreedMemory::Held(), before + 1);
  const void* held = voded::test::PoisonFreedMemory::LastHeld();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(held), address);
  EXPECT_TRUE(voded::test::IsPoisoned(held, sizeof(Object)));
}

TEST_F(FormMenuRebuild, LoopGoesOnWithTheButtonsTheHandlerRebuilt) {
  TMenuBtn* first = Button(0);
  voded::test::PoisonFreedMemory poison;
  // File opens (its handler rebuilds the bar), Right moves to Edit, Left back to File (rebuilt
  // again), then the loop ends.
  Watch::Seen.clear();
  Watch::Keys = {VK_RIGHT, VK_LEFT};
  Watch::Step = 0;
  Watch::Ticks = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 20, &Watch::Tick);
  SendMessageA(Handle(), WM_NCLBUTTONDOWN, HTMENU, ScreenPoint(first));
  KillTimer(nullptr, timer);
  Pump();

  EXPECT_NE(Button(0), first) << "the handler did not rebuild the bar";
  EXPECT_EQ(Opened, 2);
  ASSERT_EQ(Watch::Seen.size(), 3u);
  const int order[] = {0, 1, 0};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Shown& s = Watch::Seen[i];
    EXPECT_EQ(s.At.x, DropDownAt(order[i]).x);
    EXPECT_EQ(s.At.y, DropDownAt(order[i]).y);
    EXPECT_TRUE(s.Live);
    // File's drop-down is the menu the handler left: its first item enabled.
    if (order[i] == 0) {
      EXPECT_TRUE(s.FirstEnabled);
    }
  }
  EXPECT_EQ(Watch::Seen[2].Menu, File->Handle());
  EXPECT_EQ(SkinForm->FMenuLoop, 0);
  EXPECT_EQ(DropDownScript::OpenMenu(), nullptr);
}

}  // namespace
