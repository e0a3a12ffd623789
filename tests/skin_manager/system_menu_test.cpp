// The skinned system menu of a form the manager skinned: its menu window is skinned exactly
// when the component's SkinControls has the system-menu member.
#include <gtest/gtest.h>
#include <windows.h>

#include "SkinMessages.h"
#include "SkinPopMenu.h"
#include "manager_fixture.h"

using namespace managertest;

namespace {

// Timer callback run while the menu is open: it counts a visible window of the standard popup-menu
// class "#32768" as shown, and as skinned too when a menu in SkinManager->Lists->Menus has that
// window as its MenuWnd.
struct TSystemMenuProbe {
  static inline int Shown = 0;
  static inline int Skinned = 0;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu)) {
      ++Shown;
      for (TVuvAdidPopMenu* object : SkinManager->Lists->Menus)
        if (object->MenuWnd == menu) ++Skinned;
    }
    // EndMenu closes the open menu so the SendMessageA that opened it can return and the test goes
    // on.
    EndMenu();
  }
};

class SystemMenuTest : public ManagerTest {};

TEST_F(SystemMenuTest, SkinnedOnlyWithTheSystemMenuMember) {
  struct TCase {
    const char* Name;
    TSkinControlTypes Controls;
    bool Skinned;
  };
  for (const TCase& c :
       {TCase{"with the member", TSkinControlTypes{xcMainMenu, xcSystemMenu}, true},
        TCase{"without it", TSkinControlTypes{xcMainMenu}, false}}) {
    SCOPED_TRACE(c.Name);
    // Each case gets a new holder so StartSkinData applies that case's own SkinControls set.
    Holder = std::make_unique<TComponent>(nullptr);
    StartSkinData(Holder.get(), sfMainform, true,
                  [&](TSkinData* D) { D->SkinControls = c.Controls; });
    std::unique_ptr<TForm> form = ShowForm();
    HWND window = form->Handle();
    // The form answers CN_SkinFormQuery with SkinSignature only once the manager has skinned its
    // frame, so the right click below reaches a skinned form.
    ASSERT_TRUE(PumpUntil([&] {
      return SendMessageA(window, CN_SkinFormQuery, 0, SkinSignature) == SkinSignature;
    })) << "the form's frame was not skinned";
    PumpFor(100);
    TSystemMenuProbe::Shown = TSystemMenuProbe::Skinned = 0;
    RECT wr{};
    GetWindowRect(window, &wr);
    // With no window the timer is thread-wide, so its callback still runs from the menu's own
    // message loop inside SendMessageA.
    UINT_PTR timer = SetTimer(nullptr, 0, 150, &TSystemMenuProbe::Tick);
    // A right button press on the caption, at its middle and 8 pixels below the window's top edge,
    // opens the system menu.
    SendMessageA(window, WM_NCRBUTTONDOWN, HTCAPTION,
                 MAKELPARAM((wr.left + wr.right) / 2, wr.top + 8));
    KillTimer(nullptr, timer);
    Pump();
    // One sighting only: the first tick closes the menu, so later ticks find none.
    EXPECT_EQ(TSystemMenuProbe::Shown, 1);
    EXPECT_EQ(TSystemMenuProbe::Skinned, c.Skinned ? 1 : 0);
    // The form is destroyed before its holder, and Pump handles what their teardown posts before
    // the next case starts.
    form.reset();
    Holder.reset();
    Pump();
  }
  Holder = std::make_unique<TComponent>(nullptr);
}

}  // namespace
