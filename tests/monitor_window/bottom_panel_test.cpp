// The monitor's bottom panel takes the skin's face colour once the window's controls are
// skinned (its lowered bevel stays the system's) and gets its own colour back when the skin is
// switched off.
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

// The panel painted by itself into a DIB of its size.
std::unique_ptr<MemoryPicture> PaintPanel(TPanel* Panel) {
  auto picture = std::make_unique<MemoryPicture>(Panel->Width(), Panel->Height());
  picture->Fill(RGB(255, 0, 255));
  SendMessageA(Panel->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(picture->Dc()), 0);
  SendMessageA(Panel->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(picture->Dc()), 0);
  return picture;
}

// A point of the panel (its own coordinates) inside its bevel that none of its children covers.
POINT BarePanelPoint(TPanel* Panel) {
  for (int y = 2; y < Panel->Height() - 2; ++y)
    for (int x = 2; x < Panel->Width() - 2; ++x) {
      bool covered = false;
      for (int i = 0; i < Panel->ControlCount() && !covered; ++i) {
        RECT r = Panel->Controls(i)->BoundsRect();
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
  TPanel* panel = form->Panel1;
  const TColor own = panel->Color();
  const POINT bare = BarePanelPoint(panel);
  ASSERT_GE(bare.x, 0);
  form->Show();
  SetForegroundWindow(form->Handle());
  // The form skin attaches the control skins after it has taken the frame.
  ASSERT_TRUE(PumpMessagesUntil([&] { return Rgb32(ColorToRGB(panel->Color())) == kSkinFace; }));
  {
    auto picture = PaintPanel(panel);
    EXPECT_EQ(picture->At(bare.x, bare.y), kSkinFace) << "at " << bare.x << "," << bare.y;
    EXPECT_EQ(picture->At(0, 0), Rgb32(GetSysColor(COLOR_BTNSHADOW)));
  }

  form->SkinData1->SetActive(false);
  EXPECT_TRUE(PumpMessagesUntil([&] { return panel->Color() == own; }));
  EXPECT_EQ(PaintPanel(panel)->At(bare.x, bare.y), Rgb32(ColorToRGB(own)));

  SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
  PumpMessages();
  DeleteFileA(SettingsFilePath());
}

}  // namespace
}  // namespace voded::test
