// Control discovery on the monitor's own form: exactly the panel, the set-up button and the
// computer-name edit get a control skin, each of its kind, with the form's stored settings.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>

#include "ControlSkins.h"
#include "Vuvadidform.h"
#include "settings.h"
#include "window_fixture.h"

namespace voded::test {
namespace {

// Each probe keeps the kind it was made for, so the test can read back which kind control
// discovery chose for each control.
class TKindProbe : public TSkinControl {
 public:
  TKindProbe(TComponent* AOwner, TControlSkinKind AKind) : TSkinControl(AOwner), Kind(AKind) {}
  TControlSkinKind Kind;
};

// Registered as the creator of every kind; the third argument is ignored.
TSkinControl* MakeProbe(TControlSkinKind Kind, TComponent* Owner, int) {
  return new TKindProbe(Owner, Kind);
}

TEST(MonitorFormControls, PanelSetupButtonAndEditGetTheirSkins) {
  // The kinds run from 0 through MP, so every one of them gets the probe creator.
  constexpr int kinds = static_cast<int>(TControlSkinKind::MP) + 1;
  // The creators the probes replace, put back after the form is gone so that later tests get the
  // real control skins.
  TControlSkinCreator saved[kinds]{};
  for (int k = 0; k < kinds; ++k)
    saved[k] = RegisterControlSkin(static_cast<TControlSkinKind>(k), &MakeProbe);

  DeleteFileA(SettingsFilePath());
  ScriptedLink link;
  std::unique_ptr<TFormMonitor> form(new TFormMonitor(Application, link));
  form->Timer1->SetEnabled(false);
  {
    // The form skin is wired up by hand and InitControls is called directly, so discovery runs on
    // this form alone.
    TVuvAdidForm skin(nullptr);
    skin.FSkinData = form->SkinData1;
    skin.FForm = form.get();
    skin.FHandle = form->Handle();
    skin.InitControls(form.get());

    std::map<const void*, TControlSkinKind> skinned;
    // Every entry is a probe, since each kind's creator was swapped. Entries are keyed by the
    // windowed control or else the graphic control, so a control found twice collapses into one
    // key and the size of 3 means exactly three distinct controls.
    for (int i = 0; i < skin.FControls->Count(); ++i) {
      auto* probe = static_cast<TKindProbe*>(static_cast<TSkinControl*>(skin.FControls->Get(i)));
      skinned[probe->FControl ? static_cast<const void*>(probe->FControl)
                              : static_cast<const void*>(probe->FGraphicControl)] = probe->Kind;
    }
    EXPECT_EQ(skinned.size(), 3u);
    ASSERT_EQ(skinned.count(form->Panel1), 1u);
    EXPECT_EQ(skinned[form->Panel1], TControlSkinKind::Box);
    ASSERT_EQ(skinned.count(form->SpeedButtonSetup), 1u);
    EXPECT_EQ(skinned[form->SpeedButtonSetup], TControlSkinKind::SpeedButton);
    ASSERT_EQ(skinned.count(form->EditRemoteComputerName), 1u);
    EXPECT_EQ(skinned[form->EditRemoteComputerName], TControlSkinKind::Edit);
  }
  // The form is destroyed before the creators are restored.
  form.reset();
  for (int k = 0; k < kinds; ++k) RegisterControlSkin(static_cast<TControlSkinKind>(k), saved[k]);
}

}  // namespace
}  // namespace voded::test
