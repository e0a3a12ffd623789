// ControlSkins: the registry of control skin classes by kind.
#include "ControlSkins.h"

#include <array>

#include "SkinBoxes.h"
#include "SkinButtons.h"
#include "SkinScrollbar.h"
#include "SkinEdits.h"
#include "SkinChecks.h"
#include "SkinRanges.h"
#include "SkinLists.h"
#include "SkinMP.h"
#include "SkinTabs.h"

namespace {

// Counts the kinds up to TransObj, so TransObj must stay the last enumerator. A kind placed after
// it falls outside both tables, gets the base skin and is named "TSkinControl".
constexpr std::size_t KindCount = static_cast<std::size_t>(TControlSkinKind::TransObj) + 1;

// The shared creator for kinds that take no setting: Kind and Variant are ignored.
template <class TSkin>
TSkinControl* Make(TControlSkinKind, TComponent* Owner, int) {
  return new TSkin(Owner);
}

// Variant 1: the picture sits in the "PngImage" property.
TSkinControl* MakeBitButton(TControlSkinKind, TComponent* Owner, int Variant) {
  auto* skin = new TSkinBitButton(Owner);
  // Any other Variant leaves the picture property as the constructor set it, so the glyph and
  // image-list path paints the button.
  if (Variant == 1) skin->FPictureProperty = "PngImage";
  return skin;
}

// The image mode rides in Variant.
TSkinControl* MakeObjImage(TControlSkinKind, TComponent* Owner, int Variant) {
  auto* skin = new TSkinObjImage(Owner);
  // The mode is stored as given, without a range check.
  skin->FImageMode = Variant;
  return skin;
}

// The page style rides in Variant.
TSkinControl* MakeAdvPage(TControlSkinKind, TComponent* Owner, int Variant) {
  auto* skin = new TSkinAdvPage(Owner);
  skin->FPageStyle = Variant;
  return skin;
}

// The kinds this folder paints; the rest start out served by the base.
std::array<TControlSkinCreator, KindCount> BuiltIn() {
  // Value-initialised, so a slot not assigned below stays null, and CreateControlSkin answers it
  // with the base TSkinControl.
  std::array<TControlSkinCreator, KindCount> creators{};
  creators[static_cast<std::size_t>(TControlSkinKind::Button)] = &Make<TSkinButton>;
  creators[static_cast<std::size_t>(TControlSkinKind::SpeedButton)] = &Make<TSkinSpeedButton>;
  creators[static_cast<std::size_t>(TControlSkinKind::BitButton)] = &MakeBitButton;
  creators[static_cast<std::size_t>(TControlSkinKind::MenuButton)] = &Make<TSkinMenuButton>;
  creators[static_cast<std::size_t>(TControlSkinKind::Box)] = &Make<TSkinBox>;
  creators[static_cast<std::size_t>(TControlSkinKind::BoxH)] = &Make<TSkinBoxH>;
  creators[static_cast<std::size_t>(TControlSkinKind::GroupBox)] = &Make<TSkinGroupBox>;
  creators[static_cast<std::size_t>(TControlSkinKind::StatusBar)] = &Make<TSkinStatusBar>;
  creators[static_cast<std::size_t>(TControlSkinKind::Sizer)] = &Make<TSkinSizer>;
  creators[static_cast<std::size_t>(TControlSkinKind::Scrollbar)] = &Make<TSkinScrollbar>;
  creators[static_cast<std::size_t>(TControlSkinKind::ScControl)] = &Make<TSkinScControl>;
  creators[static_cast<std::size_t>(TControlSkinKind::Edit)] = &Make<TSkinEdit>;
  creators[static_cast<std::size_t>(TControlSkinKind::ComBox)] = &Make<TSkinComBox>;
  creators[static_cast<std::size_t>(TControlSkinKind::DateTime)] = &Make<TSkinDateTime>;
  creators[static_cast<std::size_t>(TControlSkinKind::CheckBox)] = &Make<TSkinCheckBox>;
  creators[static_cast<std::size_t>(TControlSkinKind::RadioButton)] = &Make<TSkinRadioButton>;
  creators[static_cast<std::size_t>(TControlSkinKind::ObjImage)] = &MakeObjImage;
  creators[static_cast<std::size_t>(TControlSkinKind::Progress)] = &Make<TSkinProgress>;
  creators[static_cast<std::size_t>(TControlSkinKind::TrackBar)] = &Make<TSkinTrackBar>;
  creators[static_cast<std::size_t>(TControlSkinKind::UpDown)] = &Make<TSkinUpDown>;
  creators[static_cast<std::size_t>(TControlSkinKind::Toolbar)] = &Make<TSkinToolbar>;
  creators[static_cast<std::size_t>(TControlSkinKind::TransObj)] = &Make<TSkinTransObj>;
  creators[static_cast<std::size_t>(TControlSkinKind::Header)] = &Make<TSkinHeader>;
  creators[static_cast<std::size_t>(TControlSkinKind::ListView)] = &Make<TSkinListView>;
  creators[static_cast<std::size_t>(TControlSkinKind::Tab)] = &Make<TSkinTab>;
  creators[static_cast<std::size_t>(TControlSkinKind::TabBtn)] = &Make<TSkinTabBtn>;
  creators[static_cast<std::size_t>(TControlSkinKind::Tab31)] = &Make<TSkinTab31>;
  creators[static_cast<std::size_t>(TControlSkinKind::TabSheet)] = &Make<TSkinTabSheet>;
  creators[static_cast<std::size_t>(TControlSkinKind::AdvPage)] = &MakeAdvPage;
  creators[static_cast<std::size_t>(TControlSkinKind::MP)] = &Make<TSkinMP>;
  return creators;
}

std::array<TControlSkinCreator, KindCount>& Creators() {
  // A function-local static, so the table exists before any registration, whatever order static
  // initialisation runs in. Changes made by RegisterControlSkin last for the rest of the process.
  static std::array<TControlSkinCreator, KindCount> creators = BuiltIn();
  return creators;
}

}  // namespace

const char* ControlSkinClassName(TControlSkinKind Kind) {
  // Ordered as the enum is declared, not as BuiltIn assigns its slots, because the kind's value is
  // the index. For example, MenuButton has value 3 and gives "TSkinMenuButton".
  static constexpr std::array<const char*, KindCount> names{
      "TSkinButton",      "TSkinBitButton", "TSkinSpeedButton", "TSkinMenuButton", "TSkinCheckBox",
      "TSkinRadioButton", "TSkinObjImage",  "TSkinScrollbar",   "TSkinScControl",  "TSkinEdit",
      "TSkinComBox",      "TSkinDateTime",  "TSkinTab",         "TSkinTab31",      "TSkinTabSheet",
      "TSkinTabBtn",      "TSkinAdvPage",   "TSkinBox",         "TSkinBoxH",       "TSkinGroupBox",
      "TSkinStatusBar",   "TSkinSizer",     "TSkinProgress",    "TSkinTrackBar",   "TSkinUpDown",
      "TSkinHeader",      "TSkinListView",  "TSkinMP",          "TSkinToolbar",    "TSkinTransObj"};
  const auto index = static_cast<std::size_t>(Kind);
  // A value cast in from outside the enum's range gets the base class name instead of reading past
  // the array.
  return index < KindCount ? names[index] : "TSkinControl";
}

TControlSkinCreator RegisterControlSkin(TControlSkinKind Kind, TControlSkinCreator Creator) {
  const auto index = static_cast<std::size_t>(Kind);
  // An out-of-range kind changes nothing and returns nullptr, the same result as a slot that held
  // no creator.
  if (index >= KindCount) return nullptr;
  TControlSkinCreator before = Creators()[index];
  // A null Creator rebuilds the built-in table and takes that kind's entry from it, so the default
  // comes back even after several replacements.
  Creators()[index] = Creator ? Creator : BuiltIn()[index];
  // Returning the previous creator lets a caller chain to it or put it back later.
  return before;
}

TSkinControl* CreateControlSkin(TControlSkinKind Kind, TComponent* Owner, int Variant) {
  const auto index = static_cast<std::size_t>(Kind);
  // Variant reaches only the registered creator. The base skin made for a null slot or an
  // out-of-range kind ignores it.
  if (index < KindCount && Creators()[index]) return Creators()[index](Kind, Owner, Variant);
  return new TSkinControl(Owner);
}
