// Control discovery on real forms: which controls get which control skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ControlSkins.h"
#include "ExtCtrls.h"
#include "GdiHandles.h"
#include "gdi_counter.h"
#include "Forms.h"
#include "SkinMessages.h"
#include "StdCtrls.h"
#include "Vuvadidform.h"

namespace {

// Every control skin made while a test runs, with the kind it was made for.
class TProbeSkin : public TSkinControl {
 public:
  // Records the kind and variant discovery asked for, so a test can read what would have been made
  // without any real skinning.
  TProbeSkin(TComponent* AOwner, TControlSkinKind AKind, int AVariant)
      : TSkinControl(AOwner), Kind(AKind), Variant(AVariant) {}
  TControlSkinKind Kind;
  int Variant;
};

// Counts the kinds from 0 up to MP, so each kind up to and including MP gets a probe registered.
constexpr int KindCount = static_cast<int>(TControlSkinKind::MP) + 1;

class DiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // RegisterControlSkin hands back the creator it replaces; the saved creators are put back in
    // TearDown so later tests see the real factories.
    for (int k = 0; k < KindCount; ++k)
      saved[k] = RegisterControlSkin(static_cast<TControlSkinKind>(k), &Probe);
    data = std::make_unique<TSkinData>(nullptr);
    // Every gate starts on; the gate tests take some off.
    data->SkinControls = TSkinControlTypes{
        xcPopupMenu, xcToolbar,  xcCombo,     xcCheckBox, xcRadioButton, xcProgress,
        xcScrollbar, xcEdit,     xcButton,    xcBitBtn,   xcSpeedButton, xcSpin,
        xcPanel,     xcGroupBox, xcStatusBar, xcTab,      xcTrackBar};
    host = std::make_unique<TForm>(nullptr);
    host->SetBounds(0, 0, 320, 200);
    host->HandleNeeded();
    skin = std::make_unique<TVuvAdidForm>(host.get());
    skin->FSkinData = data.get();
    skin->FForm = host.get();
    skin->FHandle = host->Handle();
  }
  void TearDown() override {
    // The form skin goes first, so its control skins detach while the host form and its controls
    // still exist.
    skin.reset();
    host.reset();
    for (int k = 0; k < KindCount; ++k)
      RegisterControlSkin(static_cast<TControlSkinKind>(k), saved[k]);
  }

  static TSkinControl* Probe(TControlSkinKind Kind, TComponent* Owner, int Variant) {
    return new TProbeSkin(Owner, Kind, Variant);
  }

  // The control is owned by the host form but parented to Parent, which may be a panel; Tag feeds
  // the tag gate.
  template <class C>
  C* Add(TWinControl* Parent, intptr_t Tag = 0) {
    auto* c = new C(host.get());
    c->SetParent(Parent);
    c->SetTag(Tag);
    return c;
  }

  // The control skins the form skin lists, by the control (or window) they skin.
  std::map<const void*, TControlSkinKind> Skinned() const {
    std::map<const void*, TControlSkinKind> result;
    for (int i = 0; i < skin->FControls->Count(); ++i) {
      auto* probe = dynamic_cast<TProbeSkin*>(static_cast<TSkinControl*>(skin->FControls->Get(i)));
      if (!probe) continue;
      // Keyed by the control object if there is one, else the graphic control, else the bare
      // window. Non-probe skins are skipped, and a second skin for the same key overwrites the
      // first, so the map's size counts distinct skinned targets.
      const void* key = probe->FControl          ? static_cast<const void*>(probe->FControl)
                        : probe->FGraphicControl ? static_cast<const void*>(probe->FGraphicControl)
                                                 : static_cast<const void*>(probe->FHandle);
      result[key] = probe->Kind;
    }
    return result;
  }

  TControlSkinCreator saved[KindCount]{};
  std::unique_ptr<TSkinData> data;
  std::unique_ptr<TForm> host;
  std::unique_ptr<TVuvAdidForm> skin;
};

TEST_F(DiscoveryTest, PanelSpeedButtonAndEditEachGetTheirOwnSkin) {
  // The monitor's arrangement: a panel holding a speed button, a label and an edit, with
  // labels and paint boxes on the form.
  Add<TLabel>(host.get());
  Add<TPaintBox>(host.get());
  auto* panel = Add<TPanel>(host.get());
  auto* button = Add<TSpeedButton>(panel);
  Add<TLabel>(panel);
  auto* edit = Add<TEdit>(panel);

  skin->InitControls(host.get());
  const auto skinned = Skinned();
  // Three entries show that neither labels nor paint boxes get a skin; TPanel maps to the Box
  // kind.
  ASSERT_EQ(skinned.size(), 3u);
  EXPECT_EQ(skinned.at(panel), TControlSkinKind::Box);
  EXPECT_EQ(skinned.at(button), TControlSkinKind::SpeedButton);
  EXPECT_EQ(skinned.at(edit), TControlSkinKind::Edit);
}

TEST_F(DiscoveryTest, RunningDiscoveryAgainSkinsOnlyNewcomers) {
  auto* first = Add<TEdit>(host.get());
  skin->InitControls(host.get());
  ASSERT_EQ(skin->FControls->Count(), 1);
  // A second run over the same form must not add a second skin for the edit.
  skin->InitControls(host.get());
  EXPECT_EQ(skin->FControls->Count(), 1);

  auto* later = Add<TButton>(host.get());  // created after activation
  skin->InitControls(host.get());
  const auto skinned = Skinned();
  ASSERT_EQ(skinned.size(), 2u);
  EXPECT_EQ(skinned.at(first), TControlSkinKind::Edit);
  EXPECT_EQ(skinned.at(later), TControlSkinKind::Button);
}

TEST_F(DiscoveryTest, ControlOfAnotherOwnerIsFoundInTabOrder) {
  TComponent stranger(nullptr);
  // Owned by another component but parented to the host form, the edit is still reached through
  // the form's children.
  auto* edit = new TEdit(&stranger);
  edit->SetParent(host.get());
  skin->InitControls(host.get());
  EXPECT_EQ(Skinned().count(edit), 1u);
  delete edit;  // takes its control skin off the list
  EXPECT_EQ(skin->FControls->Count(), 0);
}

// Off lists the gates taken away; Skin3rd holds rows added to the skin's table; EditTag is the
// edit's tag; the two flags give the expected outcome.
struct GateCase {
  const char* Name;
  TSkinControlTypes Off;
  std::vector<const char*> Skin3rd;
  intptr_t EditTag;
  bool EditSkinned;
  bool ButtonSkinned;
};

class DiscoveryGateTest : public DiscoveryTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(DiscoveryGateTest, GatesTagsAndSkin3rdDecide) {
  const GateCase& c = GetParam();
  data->SkinControls = data->SkinControls - c.Off;
  for (const char* line : c.Skin3rd) data->Skin3rd()->Add(line);
  auto* edit = Add<TEdit>(host.get(), c.EditTag);
  auto* button = Add<TButton>(host.get());
  skin->InitControls(host.get());
  const auto skinned = Skinned();
  EXPECT_EQ(skinned.count(edit), c.EditSkinned ? 1u : 0u);
  EXPECT_EQ(skinned.count(button), c.ButtonSkinned ? 1u : 0u);
}

// Tag 99 skips the edit while 98 does not. A "nil" row or an unknown kind keeps a class unskinned.
// "TButton=panel" maps the button to the panel kind, so with the panel gate off the button stays
// unskinned even though its own gate is on.
INSTANTIATE_TEST_SUITE_P(
    Table, DiscoveryGateTest,
    ::testing::Values(GateCase{"AllOn", {}, {}, 0, true, true},
                      GateCase{"EditGateOff", {xcEdit}, {}, 0, false, true},
                      GateCase{"ButtonGateOff", {xcButton}, {}, 0, true, false},
                      GateCase{"DisableTagSkips", {}, {}, 99, false, true},
                      GateCase{"OtherTagSkinned", {}, {}, 98, true, true},
                      GateCase{"Skin3rdNilLeavesAlone", {}, {"TButton=nil"}, 0, true, false},
                      GateCase{
                          "Skin3rdUnknownKindLeavesAlone", {}, {"TEdit=gizmo"}, 0, false, true},
                      GateCase{"Skin3rdKindGateOff", {xcPanel}, {"TButton=panel"}, 0, true, false}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.Name); });

// A control class the tables do not know.
class TForeignBox : public TWinControl {
  VODED_DECLARE_CLASS(TForeignBox, TWinControl)
 public:
  using TWinControl::TWinControl;
};
VODED_CLASS(TForeignBox)

TEST_F(DiscoveryTest, Skin3rdRowMapsAForeignClass) {
  auto* foreign = Add<TForeignBox>(host.get());
  skin->InitControls(host.get());
  EXPECT_EQ(Skinned().count(foreign), 0u);  // no rule for it

  // The row names the class in lower case and the kind as "Panel", yet it matches TForeignBox and
  // maps it to the Box kind.
  data->Skin3rd()->Add("tforeignbox=Panel");
  skin->InitControls(host.get());
  const auto skinned = Skinned();
  ASSERT_EQ(skinned.count(foreign), 1u);
  EXPECT_EQ(skinned.at(foreign), TControlSkinKind::Box);
}

TEST_F(DiscoveryTest, OnSkinControlSuppliesItsOwnSkin) {
  auto* edit = Add<TEdit>(host.get());
  struct THandler {
    TSkinControl* Made = nullptr;
    void Skin(TComponent*, TSkinData*, TControl*, TControl* Control, const String& ClassName,
              TComponent*& Skinned) {
      // The class name arrives in upper case. Setting Skinned hands discovery a ready skin, which
      // it then attaches and lists in place of its own edit skin.
      if (ClassName == "TEDIT") Skinned = Made = new TProbeSkin(Control, TControlSkinKind::MP, 7);
    }
  } handler;
  data->OnSkinControl = MakeMethod<&THandler::Skin>(&handler);
  skin->InitControls(host.get());
  ASSERT_NE(handler.Made, nullptr);
  EXPECT_EQ(handler.Made->FControl, edit);
  EXPECT_EQ(handler.Made->FStatus, SkinControlAttached);
  EXPECT_EQ(skin->FControls->Count(), 1);
}

TEST_F(DiscoveryTest, DestroyedWindowsSkinIsPurgedOnTheNextRun) {
  auto* edit = Add<TEdit>(host.get());
  skin->InitControls(host.get());
  ASSERT_EQ(skin->FControls->Count(), 1);
  // The TEdit object survives but its window does not, leaving its skin pointing at a destroyed
  // window.
  DestroyWindow(edit->Handle());  // the control stays, its window is gone
  skin->InitControls(host.get());
  // The marked skin is freed; the control, with a new window, gets a fresh one.
  ASSERT_EQ(skin->FControls->Count(), 1);
  auto* fresh = static_cast<TSkinControl*>(skin->FControls->Get(0));
  EXPECT_EQ(fresh->FStatus, SkinControlAttached);
  // Handle() on the edit gives its new window, which the fresh skin is attached to.
  EXPECT_EQ(fresh->FHandle, edit->Handle());
}

TEST_F(DiscoveryTest, UnskinningDetachesEveryControlSkin) {
  auto* edit = Add<TEdit>(host.get());
  auto* panel = Add<TPanel>(host.get());
  const TColor panelColor = static_cast<TColor>(RGB(10, 20, 30));
  // The panel skin swaps this colour for the skin's csButtonFace and must put it back on
  // unskinning.
  panel->SetColor(panelColor);
  data->Colors[csButtonFace] = static_cast<TColor>(RGB(227, 238, 253));
  const TWndMethod editProc = edit->WindowProc;
  skin->InitControls(host.get());
  ASSERT_EQ(skin->FControls->Count(), 2);
  EXPECT_EQ(panel->Color(), static_cast<TColor>(RGB(227, 238, 253)));
  EXPECT_EQ(SendMessageA(edit->Handle(), CN_SkinQuery, 0, 0), 1);
  skin->DeleteControls();
  EXPECT_EQ(skin->FControls->Count(), 0);
  EXPECT_EQ(panel->Color(), panelColor);
  EXPECT_TRUE(edit->WindowProc == editProc);
  EXPECT_EQ(SendMessageA(edit->Handle(), CN_SkinQuery, 0, 0), 0);
}

// Attaching and detaching the control skins of a form with every control kind the framework
// has, many times: GDI objects and window procedures come back to where they were. The count
// can be raised for a soak run (VODED_SOAK_CYCLES).
TEST_F(DiscoveryTest, AttachDetachCyclesLeaveNothingBehind) {
  // Clears the probe creators registered in SetUp; TearDown still restores the saved ones.
  for (int k = 0; k < KindCount; ++k)
    RegisterControlSkin(static_cast<TControlSkinKind>(k), nullptr);
  auto* panel = Add<TPanel>(host.get());
  auto* edit = Add<TEdit>(panel);
  auto* button = Add<TButton>(panel);
  auto* speed = Add<TSpeedButton>(panel);
  Add<TLabel>(host.get());
  Add<TPaintBox>(host.get());
  data->Colors[csButtonFace] = static_cast<TColor>(RGB(227, 238, 253));
  const TColor panelColor = panel->Color();
  const TWndMethod editProc = edit->WindowProc, buttonProc = button->WindowProc,
                   speedProc = speed->WindowProc, panelProc = panel->WindowProc;
  const LONG_PTR editWindowProc = GetWindowLongPtrA(edit->Handle(), GWLP_WNDPROC);
  // The environment value can only raise the count: a smaller or non-numeric value (atoi gives 0)
  // leaves 40.
  int cycles = 40;
  if (const char* soak = std::getenv("VODED_SOAK_CYCLES"))
    cycles = std::max(cycles, std::atoi(soak));

  // One cycle first, so that objects made once per process (fonts, brushes) exist.
  skin->InitControls(host.get());
  skin->DeleteControls();
  // GDI growth is checked two ways: by the framework's live-object count and by a scope that also
  // sees direct system calls.
  const int gdi = LiveGdiObjects();
  const voded::test::GdiLeakScope everything;  // direct system calls as well
  // Control skins are components, so this sum shows whether any survive a detach.
  const int owned = host->ComponentCount() + panel->ComponentCount();
  for (int i = 0; i < cycles; ++i) {
    skin->InitControls(host.get());
    // Four skins each cycle: panel, edit, button and speed button; label and paint box get none.
    ASSERT_EQ(skin->FControls->Count(), 4) << "cycle " << i;
    // Makes the skins paint every cycle, so objects created at paint time are counted too.
    panel->Repaint();
    skin->DeleteControls();
  }
  EXPECT_EQ(LiveGdiObjects(), gdi);
  EXPECT_TRUE(everything.NothingGrew());
  EXPECT_EQ(host->ComponentCount() + panel->ComponentCount(), owned);
  EXPECT_EQ(panel->Color(), panelColor);
  EXPECT_TRUE(edit->WindowProc == editProc);
  EXPECT_TRUE(button->WindowProc == buttonProc);
  EXPECT_TRUE(speed->WindowProc == speedProc);
  EXPECT_TRUE(panel->WindowProc == panelProc);
  EXPECT_EQ(GetWindowLongPtrA(edit->Handle(), GWLP_WNDPROC), editWindowProc);
}

TEST_F(DiscoveryTest, RecreatedControlGetsAScrollBarSkinInPlaceOfTheOld) {
  auto* edit = Add<TEdit>(host.get());
  skin->InitControls(host.get());
  ASSERT_EQ(skin->FControls->Count(), 1);
  ASSERT_EQ(Skinned().at(edit), TControlSkinKind::Edit);
  // CN_SkinRecreate with the edit's window in wParam makes the form skin replace the edit's skin
  // with one of the Scrollbar kind, keeping the list at one entry.
  TMessage recreate{CN_SkinRecreate, reinterpret_cast<WPARAM>(edit->Handle()), 0, 0};
  skin->WMReCreateWnd(recreate);
  const auto skinned = Skinned();
  ASSERT_EQ(skin->FControls->Count(), 1);
  EXPECT_EQ(skinned.at(edit), TControlSkinKind::Scrollbar);
  // A window no control skin knows changes nothing.
  TMessage stranger{CN_SkinRecreate, reinterpret_cast<WPARAM>(host->Handle()), 0, 0};
  skin->WMReCreateWnd(stranger);
  EXPECT_EQ(skin->FControls->Count(), 1);
}

// --- Bare windows ------------------------------------------------------------------------------

TEST_F(DiscoveryTest, DialogChildrenAreSkinnedByWindowClass) {
  // "#32770" is the system dialog class; the popup is never shown.
  HWND dialog = CreateWindowExA(0, "#32770", "dialog", WS_POPUP, 0, 0, 200, 120, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(dialog, nullptr);
  auto child = [&](const char* cls, LONG style) {
    return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, dialog, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  };
  HWND ok = child("button", BS_DEFPUSHBUTTON | WS_TABSTOP);
  HWND group = child("button", BS_GROUPBOX);
  HWND check = child("button", BS_AUTOCHECKBOX);
  HWND edit = child("edit", WS_BORDER);
  HWND text = child("static", 0);
  // A form skin with no owner, walking the dialog's child windows instead of a form's controls;
  // the probes it makes must be owned by it.
  TVuvAdidForm dialogSkin(nullptr);
  dialogSkin.FSkinData = data.get();
  dialogSkin.FHandle = dialog;
  dialogSkin.InitHwndControls(dialog);
  std::map<HWND, TControlSkinKind> kinds;
  for (int i = 0; i < dialogSkin.FControls->Count(); ++i) {
    auto* probe =
        static_cast<TProbeSkin*>(static_cast<TSkinControl*>(dialogSkin.FControls->Get(i)));
    kinds[probe->FHandle] = probe->Kind;
    EXPECT_EQ(probe->Owner(), &dialogSkin);
  }
  // Only the default push button, the check box and the edit are skinned; the group box and the
  // static text are left alone.
  ASSERT_EQ(kinds.size(), 3u);
  EXPECT_EQ(kinds.at(ok), TControlSkinKind::Button);
  EXPECT_EQ(kinds.at(check), TControlSkinKind::CheckBox);
  EXPECT_EQ(kinds.at(edit), TControlSkinKind::Edit);
  EXPECT_EQ(kinds.count(group), 0u);
  EXPECT_EQ(kinds.count(text), 0u);
  // A second walk adds nothing.
  dialogSkin.InitHwndControls(dialog);
  EXPECT_EQ(dialogSkin.FControls->Count(), 3);
  // Control skins detach while their windows still exist, before the dialog is destroyed.
  dialogSkin.DeleteControls();
  DestroyWindow(dialog);
}

}  // namespace
