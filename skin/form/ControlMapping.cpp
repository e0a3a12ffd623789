// ControlMapping: the tables of control discovery.
#include "ControlMapping.h"

#include <cctype>

#include "SysUtils.h"

namespace {

using K = TControlSkinKind;
using A = TMappingAction;
using M = TMatchBy;
using G = TMappingGate;
using S = TSkinAttach;

// Fields are positional, so setting a later default such as Variant means passing every argument
// before it; unset ones default to Box, Init, false, 0 and -1.
constexpr TControlRule Rule(int Number, M Match, const char* Names, TSkinControlTypes Needs, G Gate,
                            A Action, K Kind = K::Box, S Attach = S::Init, bool ChangeColor = false,
                            int Variant = 0, int Mode = -1) {
  return TControlRule{Number, Match,  Names,       Needs,   Gate, Action,
                      Kind,   Attach, ChangeColor, Variant, Mode};
}

}  // namespace

// MatchControlRule takes the first entry that matches and passes its checks, so a specific entry
// must come before a general one it overlaps: a class named TTntComboBox hits rule 24 before the
// ancestor rule 25. Names are upper case because MatchControlRule passes upper-cased class names.
// The local static is built once, on first call.
const std::vector<TControlRule>& ControlRules() {
  static const std::vector<TControlRule> rules{
      Rule(1, M::Ancestor, "TCUSTOMTABCONTROL", {xcTab}, G::Tabs, A::TabControl, K::Tab),
      Rule(2, M::Ancestor, "TTOOLBUTTON", {}, G::SkinFrame, A::ToolButtonMenu),
      Rule(3, M::Ancestor, "TCOOLBAR", {xcToolbar}, G::None, A::CoolBarBands),
      Rule(4, M::ClassName, "TTABSET", {xcTab}, G::Tabs, A::Attach, K::Tab31),
      Rule(5, M::Ancestor, "TTABSHEET", {xcTab}, G::Tabs, A::Attach, K::TabSheet),
      Rule(6, M::ClassName, "TTABBEDNOTEBOOK", {xcTab}, G::Tabs, A::Attach, K::Tab),
      Rule(7, M::ClassName, "TMVCPANEL", {}, G::None, A::Children),
      Rule(8, M::Ancestor, "THEADERCONTROL", {xcPanel}, G::None, A::Attach, K::Header),
      Rule(9, M::Ancestor, "TCUSTOMCHECKBOX", {xcCheckBox}, G::None, A::Attach, K::CheckBox),
      Rule(10, M::Ancestor, "TTRACKBAR", {xcTrackBar}, G::None, A::Attach, K::TrackBar),
      Rule(11, M::ClassName, "TUPDOWN|TSPINBUTTON", {xcSpin}, G::None, A::Attach, K::UpDown),
      Rule(12, M::ClassName, "TMEDIAPLAYER", {xcButton}, G::None, A::Attach, K::MP),
      Rule(13, M::Ancestor, "TCUSTOMRADIOGROUP", {xcRadioButton}, G::None, A::RadioGroup,
           K::GroupBox, S::Init, true),
      Rule(14, M::ClassName, "TDBNAVIGATOR", {xcPanel}, G::None, A::AttachThenChildren, K::Box,
           S::Init, true),
      Rule(15, M::ClassName, "TRZDBCHECKBOX|TRZCHECKBOX", {xcCheckBox}, G::None, A::Attach,
           K::ObjImage, S::Init, true, 1),
      Rule(16, M::ClassName, "TRZRADIOBUTTON|TRZDBRADIOBUTTON", {xcRadioButton}, G::None, A::Attach,
           K::ObjImage, S::Init, true, 2),
      Rule(17, M::ClassName, "TCXDBCHECKBOX|TCXCHECKBOX", {xcCheckBox}, G::None, A::Attach,
           K::ObjImage, S::Init, true, 3),
      Rule(18, M::Ancestor, "TCUSTOMGROUPBOX", {xcPanel}, G::None, A::ChildrenThenAttach,
           K::GroupBox),
      Rule(19, M::Ancestor, "TRADIOBUTTON", {xcRadioButton}, G::None, A::Attach, K::RadioButton),
      Rule(20, M::Ancestor, "TTOOLBAR", {xcToolbar}, G::None, A::ToolBar, K::Box),
      Rule(21, M::Ancestor, "TCUSTOMSTATUSBAR", {xcStatusBar}, G::None, A::Attach, K::StatusBar),
      Rule(22, M::Ancestor, "TPROGRESSBAR", {xcProgress}, G::None, A::Attach, K::Progress),
      Rule(23, M::Ancestor, "TSCROLLBAR", {xcScrollbar}, G::None, A::Attach, K::ScControl,
           S::InitScrollbar),
      Rule(24, M::ClassName, "TTNTCOMBOBOX", {xcCombo}, G::None, A::Attach, K::ComBox),
      Rule(25, M::Ancestor, "TCUSTOMCOMBOBOX", {xcCombo}, G::None, A::Attach, K::ComBox),
      Rule(26, M::Ancestor, "TDATETIMEPICKER", {xcEdit}, G::None, A::DateTimePicker, K::DateTime),
      Rule(27, M::ClassName, "TRICHEDIT", {xcScrollbar}, G::None, A::Attach, K::Scrollbar,
           S::InitScrollbar),
      Rule(28, M::ClassName, "TWWDBRICHEDIT|TDXDBMEMO", {xcScrollbar}, G::None, A::Attach,
           K::Scrollbar, S::InitScrollbar),
      Rule(29, M::Ancestor, "TBITBTN", {}, G::None, A::BitBtn, K::BitButton),
      Rule(30, M::Ancestor, "TSPEEDBUTTON", {xcSpeedButton}, G::None, A::Attach, K::SpeedButton,
           S::InitGraphicControl),
      Rule(31, M::Ancestor, "TCUSTOMPANEL", {xcPanel}, G::None, A::ChildrenThenAttach, K::Box,
           S::Init, true),
      Rule(32, M::ClassName, "TDXTREELIST|TDXDBTREELIST|TDXDBGRID", {xcScrollbar}, G::None,
           A::Attach, K::Scrollbar, S::InitScrollbar),
      Rule(33, M::Ancestor, "TCUSTOMLISTVIEW", {xcScrollbar}, G::None, A::Attach, K::ListView,
           S::InitScrollbar),
      Rule(34, M::Ancestor, "TCUSTOMMEMO", {xcScrollbar}, G::None, A::Attach, K::Scrollbar,
           S::InitScrollbar),
      Rule(35, M::Ancestor, "TCUSTOMGRID", {xcScrollbar}, G::None, A::Attach, K::Scrollbar,
           S::InitScrollbar),
      Rule(36, M::ScrollControl, "", {xcScrollbar}, G::None, A::Attach, K::Scrollbar,
           S::InitScrollbar),
      Rule(37, M::Ancestor, "TBUTTON", {xcButton}, G::None, A::Attach, K::Button),
      Rule(38, M::Ancestor, "TCUSTOMEDIT", {xcEdit}, G::None, A::Attach, K::Edit),
      Rule(39, M::ClassName, "TDCEDIT|TDCDBEDIT", {}, G::None, A::NumButtonsEdit, K::Edit),
      Rule(40, M::Ancestor, "TCUSTOMFRAME", {}, G::None, A::Frame),
      Rule(41, M::Ancestor, "TCUSTOMFORM", {}, G::None, A::EmbeddedForm, K::Box, S::Init, true),
  };
  return rules;
}

// Splits Names at '|' and compares each piece exactly, with case significant, to Name.
// "TUPDOWN|TSPINBUTTON" gives the pieces "TUPDOWN" and "TSPINBUTTON". Because the loop runs while
// start <= size, an empty Names, or a trailing '|', yields one empty piece, which matches only an
// empty Name.
bool NameIn(const String& Name, const char* Names) {
  const std::string_view all(Names);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find('|', start);
    if (end == std::string_view::npos) end = all.size();
    if (all.substr(start, end - start) == Name) return true;
    start = end + 1;
  }
  return false;
}

// Walks from the object's own class up through each Parent, upper-casing every class name, so the
// class itself counts as well as its ancestors; a null object matches nothing.
bool ClassIs(const TObject* Object, const char* UpperName) {
  if (!Object) return false;
  for (TClass c = Object->ClassType(); c; c = c->Parent)
    if (NameIn(UpperCase(c->Name), UpperName)) return true;
  return false;
}

// Ancestor rules test the class chain, ClassName rules test only UpperClassName, and the
// ScrollControl rule matches whatever the context flags. A rule that matches by name but fails a
// check below does not end the search; later rules are still tried, and nullptr means none
// applied.
const TControlRule* MatchControlRule(const TObject* Control, const String& UpperClassName,
                                     const TMappingContext& Context) {
  for (const TControlRule& rule : ControlRules()) {
    bool matches = false;
    switch (rule.Match) {
      case M::Ancestor:
        matches = ClassIs(Control, rule.Names);
        break;
      case M::ClassName:
        matches = NameIn(UpperClassName, rule.Names);
        break;
      case M::ScrollControl:
        matches = Context.ScrollControl;
        break;
    }
    if (!matches) continue;
    // The intersection must equal Needs, so every control type in Needs must be enabled in
    // SkinControls; an empty Needs always passes.
    if (!((rule.Needs * Context.SkinControls) == rule.Needs)) continue;
    if (rule.Gate == G::Tabs && !Context.HasTabs) continue;
    if (rule.Gate == G::SkinFrame && !Context.SkinFrame) continue;
    return &rule;
  }
  return nullptr;
}

// --- Skin3rd -----------------------------------------------------------------------------------

const std::vector<TThirdPartyKind>& ThirdPartyKinds() {
  using T = TThirdAction;
  // One entry per kind name, all in lower case to match the lowered text that FindSkin3rdKind
  // returns; "nil" carries the Nothing action.
  static const std::vector<TThirdPartyKind> kinds{
      {"nil", {}, G::None, T::Nothing, K::Box, S::Init, false, 0, -1},
      {"combobox", {xcCombo}, G::None, T::Attach, K::ComBox, S::Init, false, 0, -1},
      {"edit", {xcEdit}, G::None, T::Edit, K::Edit, S::Init, false, 0, -1},
      {"radiobutton", {xcRadioButton}, G::None, T::Attach, K::RadioButton, S::Init, false, 0, -1},
      {"panel", {xcPanel}, G::None, T::TransparentAttach, K::Box, S::Init, true, 0, -1},
      {"trackbar", {xcButton}, G::None, T::TransparentAttach, K::TrackBar, S::Init, false, 0, -1},
      {"button", {xcButton}, G::None, T::Attach, K::Button, S::Init, false, 0, -1},
      {"datetimepicker", {xcCombo}, G::None, T::Attach, K::DateTime, S::Init, false, 0, -1},
      {"mediaplayer", {xcButton}, G::None, T::Attach, K::MP, S::Init, false, 0, -1},
      {"bitbtn", {xcButton}, G::None, T::BitBtn, K::BitButton, S::Init, false, 0, -1},
      {"pngbitbtn", {xcButton}, G::None, T::Attach, K::BitButton, S::Init, false, 1, -1},
      {"menubtn", {xcButton}, G::None, T::Attach, K::MenuButton, S::Init, false, 0, -1},
      {"speedbutton",
       {xcSpeedButton},
       G::None,
       T::Attach,
       K::SpeedButton,
       S::InitGraphicControl,
       false,
       0,
       -1},
      {"tab", {xcTab}, G::Tabs, T::Attach, K::Tab, S::Init, false, 0, -1},
      {"progress", {xcProgress}, G::None, T::Attach, K::Progress, S::Init, false, 0, -1},
      {"scrollbar",
       {xcScrollbar},
       G::None,
       T::AttachThenChildren,
       K::Scrollbar,
       S::InitScrollbar,
       false,
       0,
       -1},
      {"singlescrollbar",
       {xcScrollbar},
       G::None,
       T::Attach,
       K::Scrollbar,
       S::InitScrollbar,
       false,
       0,
       1},
      {"embedscrollbar",
       {xcScrollbar},
       G::None,
       T::EmbedScrollbar,
       K::Scrollbar,
       S::InitScrollbar,
       false,
       0,
       -1},
      {"container", {}, G::None, T::Container, K::Box, S::Init, false, 0, -1},
      {"groupbox", {xcGroupBox}, G::None, T::Attach, K::GroupBox, S::Init, true, 0, -1},
      {"advpagecontrol", {xcTab}, G::None, T::Attach, K::AdvPage, S::Init, true, 4, -1},
      {"radiogroup", {xcGroupBox}, G::None, T::RadioGroup, K::GroupBox, S::Init, true, 0, -1},
      {"checkgroup", {xcPanel}, G::None, T::CheckGroup, K::GroupBox, S::Init, true, 0, -1},
      {"checkbox", {xcCheckBox}, G::None, T::Attach, K::CheckBox, S::Init, false, 0, -1},
  };
  return kinds;
}

// Looks for a line of the form "classname=kind", comparing without regard to case; the '=' in the
// key stops "tedit" from matching a line for "tedit2". The first matching line wins. On no match,
// Kind is left unchanged.
bool FindSkin3rdKind(TStrings* Lines, const String& ClassName, String& Kind) {
  if (!Lines) return false;
  const String key = LowerCase(ClassName) + "=";
  for (int i = 0; i < Lines->Count(); ++i) {
    const String line = LowerCase(Lines->Get(i));
    if (line.compare(0, key.size(), key) != 0) continue;
    // Takes at most 50 characters after the '=', lower-cased and untrimmed: the line
    // "TMyEdit=Edit" gives "edit".
    Kind = line.substr(key.size(), 50);
    return true;
  }
  return false;
}

// --- Bare windows ------------------------------------------------------------------------------

const std::vector<THwndRule>& HwndRules() {
  using H = THwndAction;
  // Names are lower case and '|' separates alternatives within one entry; FindHwndRule returns the
  // first entry that lists the name.
  static const std::vector<THwndRule> rules{
      {"button", {}, H::Button, K::Button},
      {"combobox", {xcCombo}, H::ComboBox, K::ComBox},
      {"comboboxex32", {xcCombo}, H::ComboBoxEx, K::ComBox},
      {"scrollbar", {}, H::Sizer, K::Sizer},
      {"systreeview32", {}, H::Nothing, K::Box},
      {"#32770", {}, H::Dialog, K::BoxH},
      {"tpanel|ttntpanel.unicodeclass|ttntsilentpaintpanel.unicodeclass",
       {},
       H::PanelWindow,
       K::Box},
      {"tcheckbox", {xcCheckBox}, H::Attach, K::CheckBox},
      {"tcombobox", {xcCombo}, H::Attach, K::ComBox},
      {"tbutton", {xcButton}, H::Attach, K::Button},
      {"tprogressbar", {}, H::Attach, K::Progress},
      {"tsilentpaintpanel", {}, H::SilentPanel, K::Box},
      {"systabcontrol32", {xcTab}, H::TabControl, K::Tab},
      {"toolbarwindow32", {}, H::Attach, K::BoxH},
      {"edit", {xcEdit}, H::Attach, K::Edit},
      // Lists of dialogs the program did not make, as their framework counterparts are; the
      // open-file dialog keeps its file list inside the shell's view window.
      {"shelldll_defview", {}, H::PanelWindow, K::Box},
      {"sysheader32", {xcPanel}, H::Attach, K::Header},
      {"syslistview32", {xcScrollbar}, H::Attach, K::ListView},
  };
  return rules;
}

// The caller must lower-case the name, because NameIn compares exactly.
const THwndRule* FindHwndRule(const String& LowerClassName) {
  for (const THwndRule& rule : HwndRules())
    if (NameIn(LowerClassName, rule.ClassNames)) return &rule;
  return nullptr;
}

// Returns false, leaving Kind and Needs unchanged, for styles that are not skinned. Otherwise it
// picks a kind and its control type. The is() test needs every bit of its argument set, and the
// patterns overlap.
bool ButtonStyleKind(LONG Style, TControlSkinKind& Kind, TSkinControlType& Needs) {
  auto is = [Style](LONG Bits) { return (Style & Bits) == Bits; };
  // Must come first: style 0xB has all the bits of 3 and of 9, so it would otherwise be taken as a
  // check box.
  if (is(0xB) || is(7) || is(0x80)) return false;  // owner-drawn, group box, bitmap
  // Tested before the radio-button patterns, so a style such as 6, which has the bits of both 2
  // and 4, becomes a check box.
  if (is(3) || is(2) || is(5)) {
    Kind = K::CheckBox;
    Needs = xcCheckBox;
  } else if (is(9) || is(4)) {
    Kind = K::RadioButton;
    Needs = xcRadioButton;
  } else {
    Kind = K::Button;
    Needs = xcButton;
  }
  return true;
}
