// The monitor's computer-name edit drawn from the default skin, enabled and disabled.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SkinEdits.h"
#include "Vuvadidform.h"
#include "memory_dib.h"
#include "settings.h"
#include "window_fixture.h"

namespace voded::test {
namespace {

// The default skin's shadow colour, as its definition gives it ("ButtonShadow=168 204 234").
constexpr COLORREF kSkinShadow = RGB(168, 204, 234);
// The two inner rings of the edit's border are expected to be white.
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(MonitorNameEdit, BorderComesFromTheDefaultSkinEnabledAndDisabled) {
  DeleteFileA(SettingsFilePath());
  ScriptedLink link;
  std::unique_ptr<TFormMonitor> form(new TFormMonitor(Application, link));
  form->Timer1->SetEnabled(false);
  {
    // A skin form built by hand and pointed at the form's SkinData1, form and handle, so
    // InitControls wraps the form's controls without the form being shown. It is destroyed at the
    // closing brace, before the form is freed.
    TVuvAdidForm skin(nullptr);
    skin.FSkinData = form->SkinData1;
    skin.FForm = form.get();
    skin.FHandle = form->Handle();
    skin.InitControls(form.get());
    TEdit* edit = form->EditRemoteComputerName;
    int edits = 0;
    // Counts the TSkinEdit wrappers among the skinned controls. Only the name edit should get one.
    for (int i = 0; i < skin.FControls->Count(); ++i)
      edits +=
          dynamic_cast<TSkinEdit*>(static_cast<TSkinControl*>(skin.FControls->Get(i))) != nullptr;
    EXPECT_EQ(edits, 1);

    const HWND parent = form->SpeedButtonSetup->Parent()->Handle();
    TSpeedButton* button = form->SpeedButtonSetup;
    // The button's centre in its parent's client coordinates. The mouse messages go to the
    // parent's window.
    const LPARAM at =
        MAKELPARAM(button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
    // Disabled comes first because the edit starts disabled, and only the click in the second
    // round enables it.
    for (bool enabled : {false, true}) {
      SCOPED_TRACE(enabled ? "enabled" : "disabled");
      if (enabled) {  // the set-up button, clicked for real, lets the name be edited
        SendMessageA(parent, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(parent, WM_LBUTTONUP, 0, at);
      }
      ASSERT_EQ(edit->Enabled(), enabled);
      const int w = edit->Width(), h = edit->Height();
      MemoryDib dib(w, h);
      // Grey fill, so any pixel the edit does not paint shows up as grey rather than a border
      // colour.
      dib.Fill(RGB(90, 90, 90));
      // The DIB's DC goes in wParam, so the edit's painting lands in the DIB.
      SendMessageA(edit->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
      const COLORREF rings[3] = {kSkinShadow, kWhite, kWhite};
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("ring " + std::to_string(i));
        // Ring i is checked i pixels in from the middle of each side. For w=100 and h=20, ring 1
        // is read at (1,10), (98,10), (50,1) and (50,18).
        EXPECT_EQ(dib.At(i, h / 2), rings[i]);
        EXPECT_EQ(dib.At(w - 1 - i, h / 2), rings[i]);
        EXPECT_EQ(dib.At(w / 2, i), rings[i]);
        EXPECT_EQ(dib.At(w / 2, h - 1 - i), rings[i]);
      }
    }
  }
  form.reset();
}

}  // namespace
}  // namespace voded::test
