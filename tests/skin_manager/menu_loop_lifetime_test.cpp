// Form skins with a menu bar freed by the manager: by its timer while the bar's drop-down is
// open (the menu loop runs timers, so an uninstall request can free the form skin under
// TrackPopupMenu; the loop and the code after it must not touch the freed object, and freed
// memory is poisoned and held for the test, freed_memory.h, so such a touch cannot pass by
// luck), or with the manager itself while the form lives on: either way the window gets its
// menu back.
#include <windows.h>

#include <gtest/gtest.h>

#include "Menus.h"
#include "freed_memory.h"
#include "hang_bound.h"
#include "manager_fixture.h"

namespace managertest {
namespace {

// Steps of the drop-down's life, one per timer tick of the menu loop.
struct UninstallWhileOpen {
  static inline TSkinData* Data = nullptr;
  static inline int Stage = 0;  // 0 waiting for the drop-down, 1 uninstall asked, 2 ended
  static inline bool FreedWhileOpen = false;
  static inline int Ticks = 0;
  static HWND OpenMenu() {
    HWND menu = FindWindowA("#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (++Ticks > static_cast<int>(voded::test::kHangBoundMs / 20)) {  // a loop that runs away
      EndMenu();
      return;
    }
    HWND menu = OpenMenu();
    switch (Stage) {
      case 0:
        if (!menu) return;
        SkinManager->SetPendingSkinData(Data);
        SkinManager->SetAction(2, 10);
        Stage = 1;
        return;
      case 1:
        if (!SkinManager->Lists->Forms.empty()) return;
        FreedWhileOpen = menu != nullptr;
        // The loop goes on after the form skin went: keys and the mouse reach its hook.
        if (menu) {
          PostMessageA(menu, WM_KEYDOWN, VK_RIGHT, 0);
          PostMessageA(menu, WM_KEYDOWN, VK_LEFT, 0);
          PostMessageA(menu, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        }
        Stage = 2;
        return;
      default:
        EndMenu();
    }
  }
};

// A shown form with the entries File and Edit, each with one item, skinned with a menu bar.
std::unique_ptr<TForm> SkinnedMenuForm(TMainMenu*& Menu) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 320, 240);
  form->SetCaption("Skinned");
  auto* menu = new TMainMenu(form.get());
  for (const char* caption : {"&File", "&Edit"}) {
    auto* entry = new TMenuItem(form.get());
    entry->SetCaption(caption);
    menu->Items()->Add(entry);
    auto* item = new TMenuItem(form.get());
    item->SetCaption("&Open");
    entry->Add(item);
  }
  form->SetMenu(menu);
  form->Show();
  HWND window = form->Handle();
  SetForegroundWindow(window);
  EXPECT_TRUE(PumpUntil([&] {
    TVuvAdidForm* skin = SkinManager->FindSkinForm(window);
    return skin && skin->FState == fsSkinned && skin->FMenuBar;
  }));
  Menu = menu;
  return form;
}

TEST_F(ManagerTest, UninstallWhileADropDownIsOpenLeavesTheLoopSafe) {
  TSkinData* data = StartSkinData(Holder.get(), sfMainform, true,
                                  [](TSkinData* D) { D->SkinControls.Include(xcMainMenu); });
  TMainMenu* menu = nullptr;
  std::unique_ptr<TForm> form = SkinnedMenuForm(menu);
  HWND window = form->Handle();
  TVuvAdidForm* skin = SkinManager->FindSkinForm(window);
  ASSERT_TRUE(skin && skin->FMenuBar);
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  const RECT entry = skin->FMenuBar->Button(0)->FRect;
  ASSERT_FALSE(IsRectEmpty(&entry));
  RECT wr{};
  GetWindowRect(window, &wr);
  const LPARAM at =
      MAKELPARAM(wr.left + (entry.left + entry.right) / 2, wr.top + (entry.top + entry.bottom) / 2);

  UninstallWhileOpen::Data = data;
  UninstallWhileOpen::Stage = 0;
  UninstallWhileOpen::Ticks = 0;
  UninstallWhileOpen::FreedWhileOpen = false;
  {
    voded::test::PoisonFreedMemory poison;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, &UninstallWhileOpen::Tick);
    SendMessageA(window, WM_NCLBUTTONDOWN, HTMENU, at);
    KillTimer(nullptr, timer);
    Pump();
  }
  EXPECT_TRUE(UninstallWhileOpen::FreedWhileOpen);
  EXPECT_EQ(UninstallWhileOpen::Stage, 2);
  EXPECT_EQ(UninstallWhileOpen::OpenMenu(), nullptr);
  EXPECT_TRUE(SkinManager->Lists->Forms.empty());
  EXPECT_EQ(GetMenu(window), menu->Handle()) << "the menu is back on the window";
}

TEST_F(ManagerTest, AFormThatOutlivesTheManagerGetsItsMenuBack) {
  TSkinData* data = StartSkinData(Holder.get(), sfMainform, true,
                                  [](TSkinData* D) { D->SkinControls.Include(xcMainMenu); });
  TMainMenu* menu = nullptr;
  std::unique_ptr<TForm> form = SkinnedMenuForm(menu);
  HWND window = form->Handle();
  ASSERT_EQ(GetMenu(window), nullptr);
  RECT client{};
  GetClientRect(window, &client);
  delete data;  // the component goes, and the manager with it
  Pump();
  EXPECT_EQ(SkinManager, nullptr);
  EXPECT_EQ(GetMenu(window), menu->Handle());
  RECT after{};
  GetClientRect(window, &after);
  EXPECT_EQ(after.right, client.right);
  EXPECT_EQ(after.bottom, client.bottom);
}

}  // namespace
}  // namespace managertest
