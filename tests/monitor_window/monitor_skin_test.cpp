// The monitor starts skinned: its first activation gives the window a form skin, its client
// background takes the skin's face colour, its frame stays the system's (the stored settings
// lack the frame), and closing it leaves no skinned object and no manager behind.
#include <windows.h>

#include <gtest/gtest.h>

#include "SkinManager.h"
#include "message_pump.h"
#include "settings.h"
#include "window_fixture.h"

namespace voded::test {
namespace {

// The default skin's face colour, as its definition gives it ("ButtonFace=227 238 253").
constexpr std::uint32_t kSkinFace = 0xE3EEFD;

// A point of the client area that no control covers.
POINT UncoveredPoint(TCustomForm* form) {
  for (int y = 2; y < form->ClientHeight(); y += 3)
    for (int x = 2; x < form->ClientWidth(); x += 3) {
      bool covered = false;
      for (int i = 0; i < form->ComponentCount() && !covered; ++i)
        if (auto* control = dynamic_cast<TControl*>(form->Components(i))) {
          RECT r = FormRect(control);
          InflateRect(&r, 2, 2);
          covered = control->Visible() && PtInRect(&r, POINT{x, y});
        }
      if (!covered) return POINT{x, y};
    }
  return POINT{-1, -1};
}

TEST(MonitorSkinned, StartsSkinnedAndLeavesNothingWhenClosed) {
  DeleteFileA(SettingsFilePath());
  ScriptedLink link;
  auto* form = new TFormMonitor(Application, link);
  form->Timer1->SetEnabled(false);
  ASSERT_NE(SkinManager, nullptr);  // the form's SkinData1 made it while the form was read
  const LONG_PTR ownProcedure = GetWindowLongPtrA(form->Handle(), GWLP_WNDPROC);
  RECT standard{};
  GetWindowRect(form->Handle(), &standard);

  form->Show();
  SetForegroundWindow(form->Handle());
  ASSERT_TRUE(PumpMessagesUntil([&] {
    TVuvAdidForm* skin = SkinManager->FindSkinForm(form->Handle());
    return skin && skin->FState == fsSkinned;
  }));
  EXPECT_NE(GetWindowLongPtrA(form->Handle(), GWLP_WNDPROC), ownProcedure);

  // The background where no control covers it is the skin's face colour.
  const POINT bare = UncoveredPoint(form);
  ASSERT_GE(bare.x, 0);
  auto picture = PrintClient(form);
  EXPECT_EQ(picture->At(bare.x, bare.y), kSkinFace) << "at " << bare.x << "," << bare.y;

  // The frame is the system's: same outer size, no window region.
  RECT now{};
  GetWindowRect(form->Handle(), &now);
  EXPECT_EQ(now.right - now.left, standard.right - standard.left);
  EXPECT_EQ(now.bottom - now.top, standard.bottom - standard.top);
  TOwnedRegion region(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetWindowRgn(form->Handle(), region.Get()), ERROR);

  // Closing frees the form and its SkinData1, which takes the manager with it.
  SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
  PumpMessages();
  EXPECT_EQ(SkinManager, nullptr);
  DeleteFileA(SettingsFilePath());
}

}  // namespace
}  // namespace voded::test
