// The monitor's bottom panel shows the skin's face colour while the window is skinned and keeps
// its own colour once the skin is switched off.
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

// A point of Panel (form coordinates) inside its bevel that none of its children covers.
POINT BarePanelPoint(TFormMonitor* form) {
  const RECT panel = FormRect(form->Panel1);
  for (int y = panel.top + 2; y < panel.bottom - 2; ++y)
    for (int x = panel.left + 2; x < panel.right - 2; ++x) {
      bool covered = false;
      for (int i = 0; i < form->Panel1->ControlCount() && !covered; ++i) {
        RECT r = FormRect(form->Panel1->Controls(i));
        InflateRect(&r, 1, 1);
        covered = PtInRect(&r, POINT{x, y}) != FALSE;
      }
      if (!covered) return POINT{x, y};
    }
  return POINT{-1, -1};
}

TEST(MonitorBottomPanel, TakesTheSkinsFaceAndGivesItBack) {
  DeleteFileA(SettingsFilePath());
  ScriptedLink link;
  auto* form = new TFormMonitor(Application, link);
  form->Timer1->SetEnabled(false);
  const TColor own = form->Panel1->Color();
  form->Show();
  SetForegroundWindow(form->Handle());
  ASSERT_TRUE(PumpMessagesUntil([&] {
    TVuvAdidForm* skin = SkinManager ? SkinManager->FindSkinForm(form->Handle()) : nullptr;
    return skin && skin->FState == fsSkinned;
  }));

  const POINT bare = BarePanelPoint(form);
  ASSERT_GE(bare.x, 0);
  EXPECT_EQ(PrintClient(form)->At(bare.x, bare.y), kSkinFace) << "at " << bare.x << "," << bare.y;

  form->SkinData1->SetActive(false);
  PumpMessagesUntil([&] { return !SkinManager || !SkinManager->FindSkinForm(form->Handle()); });
  EXPECT_EQ(form->Panel1->Color(), own);

  SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
  PumpMessages();
  DeleteFileA(SettingsFilePath());
}

}  // namespace
}  // namespace voded::test
