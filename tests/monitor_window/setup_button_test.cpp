// The monitor's set-up speed button drawn from the default skin, toggled by real clicks.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "SkinDraw.h"
#include "Vuvadidform.h"
#include "settings.h"
#include "window_fixture.h"

namespace voded::test {
namespace {

// The top row of the button against the same row of the skin's own frame, sliced to the
// button's size; the skin's transparent pixels are skipped (the parent shows there).
int TopRowDifferences(const MemoryDib& Dib, TSkinData* Data, int Frame, int W, int H) {
  TDataSkinButton* b = Data->Buttons.get();
  std::unique_ptr<TBitmap> expected = GetHMap(RECT{0, 0, W, H}, b->Bitmap.get(), b->Margins, Frame,
                                              b->FrameCount, b->Tile != 0, false);
  int differences = 0;
  for (int x = 0; x < W; ++x) {
    const COLORREF want = GetPixel(expected->Canvas()->Handle(), x, 0);
    if (want == RGB(255, 0, 255)) continue;
    differences += Dib.At(x, 0) != want;
  }
  return differences;
}

TEST(MonitorSetupButton, ARealClickTogglesItAndItShowsTheSkinsFrames) {
  DeleteFileA(SettingsFilePath());
  ScriptedLink link;
  std::unique_ptr<TFormMonitor> form(new TFormMonitor(Application, link));
  form->Timer1->SetEnabled(false);
  TSkinData* data = form->SkinData1;
  ASSERT_TRUE(data->Buttons->Bitmap && !data->Buttons->Bitmap->Empty());
  {
    TVuvAdidForm skin(nullptr);
    skin.FSkinData = data;
    skin.FForm = form.get();
    skin.FHandle = form->Handle();
    skin.InitControls(form.get());

    TSpeedButton* button = form->SpeedButtonSetup;
    const int w = button->Width(), h = button->Height();
    const HWND parent = button->Parent()->Handle();
    const LPARAM at = MAKELPARAM(button->Left() + w / 2, button->Top() + h / 2);
    auto paint = [&] {
      auto dib = std::make_unique<MemoryDib>(w, h);
      dib->Fill(RGB(0, 0, 0));
      button->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dib->Dc()), 0);
      return dib;
    };

    ASSERT_FALSE(button->Down());
    EXPECT_EQ(TopRowDifferences(*paint(), data, 1, w, h), 0) << "up";
    // The two frames differ along that row, so a wrong frame shows.
    ASSERT_GT(TopRowDifferences(*paint(), data, 2, w, h), 0);

    SendMessageA(parent, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(parent, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(button->Down());
    EXPECT_TRUE(form->EditRemoteComputerName->Enabled());
    EXPECT_EQ(TopRowDifferences(*paint(), data, 2, w, h), 0) << "down";

    SendMessageA(parent, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(parent, WM_LBUTTONUP, 0, at);
    EXPECT_FALSE(button->Down());
    EXPECT_FALSE(form->EditRemoteComputerName->Enabled());
    button->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(TopRowDifferences(*paint(), data, 1, w, h), 0) << "up again";
  }
  form.reset();
}

}  // namespace
}  // namespace voded::test
