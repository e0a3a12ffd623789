// The skin data component stored in the monitor's form: reading the form loads the default
// skin from "SkinStream" and applies the stored settings; the window's own code never calls it.
#include <windows.h>

#include <gtest/gtest.h>

#include "settings.h"
#include "window_fixture.h"

namespace voded::test {
namespace {

TEST(MonitorFormSkinData, ReadingTheFormLoadsTheStoredSkin) {
  DeleteFileA(SettingsFilePath());
  ScriptedLink link;
  std::unique_ptr<TFormMonitor> form(new TFormMonitor(Application, link));
  form->Timer1->SetEnabled(false);
  TSkinData* skin = form->SkinData1;
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->Owner(), form.get());

  EXPECT_EQ(skin->Empty, 0);
  EXPECT_TRUE(skin->Active());
  EXPECT_GT(skin->SkinStream->Size(), 16);
  EXPECT_FALSE(skin->SkinName.empty());
  EXPECT_EQ(skin->SysButtons.size(), 8u);
  EXPECT_TRUE(skin->Scrollbar);
  EXPECT_EQ(skin->Colors[csButtonFace], 0xFDEEE3);

  // The program's small icon, for icon caption buttons.
  EXPECT_EQ(skin->AppIcon->Width(), GetSystemMetrics(SM_CXSMICON));

  EXPECT_EQ(skin->DisableTag, 99);
  EXPECT_EQ(skin->SkinFormtype, sfMainform);
  EXPECT_TRUE(skin->MenuUpdate);
  EXPECT_FALSE(skin->MenuMerge);
  EXPECT_EQ(skin->Options, (TSkinOptions{xoPreview, xoToolbarBK}));
  EXPECT_EQ(skin->Version(), "4.42.12.06");
  EXPECT_EQ(skin->Skin3rd()->Count(), 124);
  // Stored without xcMainMenu and with xcSystemMenu: start-up drops the system menu.
  const TSkinControlTypes stored{
      xcPopupMenu, xcToolbar,   xcControlbar, xcCombo,    xcCheckBox,    xcRadioButton, xcProgress,
      xcScrollbar, xcEdit,      xcButton,     xcBitBtn,   xcSpeedButton, xcSpin,        xcPanel,
      xcGroupBox,  xcStatusBar, xcTab,        xcTrackBar, xcSystemMenu};
  EXPECT_EQ(skin->SkinControls, stored - TSkinControlTypes{xcSystemMenu});
  form.reset();
  DeleteFileA(SettingsFilePath());
}

}  // namespace
}  // namespace voded::test
