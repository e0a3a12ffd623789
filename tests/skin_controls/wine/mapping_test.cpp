// The control discovery tables, row by row: which framework class or class name gets which
// rule, the Skin3rd look-up, and the push-button styles of bare windows.
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>

#include "ControlMapping.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "Controls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Tabs.h"

// Stand-ins for classes the framework lacks: only their names and ancestry matter here.
#define FAKE_CLASS(Name, Parent)                          \
  class Name : public Parent {                            \
    VODED_DECLARE_CLASS(Name, Parent)                     \
   public:                                                \
    explicit Name(TComponent* AOwner) : Parent(AOwner) {} \
  };                                                      \
  VODED_CLASS(Name)

FAKE_CLASS(TTabSetPlus, TWinControl)
FAKE_CLASS(TRzCheckBox, TWinControl)
FAKE_CLASS(TCustomFrame, TWinControl)
FAKE_CLASS(TFrame1, TCustomFrame)
FAKE_CLASS(TPlainWindowed, TWinControl)
FAKE_CLASS(TDcEdit, TWinControl)

namespace {

// Every one of the seventeen skin-control types is switched on here, and each rule case switches
// off only its own Off members, so a case changes one gate at a time.
constexpr TSkinControlTypes All{xcPopupMenu,   xcToolbar,   xcCombo, xcCheckBox, xcRadioButton,
                                xcProgress,    xcScrollbar, xcEdit,  xcButton,   xcBitBtn,
                                xcSpeedButton, xcSpin,      xcPanel, xcGroupBox, xcStatusBar,
                                xcTab,         xcTrackBar};

// One row of the rule table: how to build the control, the gates and context flags to match it
// under, and the rule Number the match must return.
struct RuleCase {
  const char* Name;
  std::function<TControl*(TComponent*)> Make;
  TSkinControlTypes Off;  // members taken out of All
  // Copied into context.HasTabs: a TPageControl reaches rule 1 only with it set, and gets no rule
  // without it.
  bool Tabs;
  // Copied into context.ScrollControl: TPlainWindowed reaches rule 36 only with it set; without
  // it, no row matches.
  bool ScrollControl;
  int Rule;  // 0: no rule
};

// Returns a factory rather than a control, so each test builds its control when it runs, owned by
// that test's own owner.
template <class C>
std::function<TControl*(TComponent*)> Make() {
  // The lambda captures nothing, so gtest can copy the std::function freely with the parameter
  // values.
  return [](TComponent* Owner) { return new C(Owner); };
}

class ControlRuleTest : public ::testing::TestWithParam<RuleCase> {};

// The matcher walks the rules in order and the first matching row decides, even when that row's
// gate is off.
TEST_P(ControlRuleTest, FirstMatchingRuleWins) {
  const RuleCase& c = GetParam();
  TComponent owner(nullptr);
  TControl* control = c.Make(&owner);
  TMappingContext context;
  // Example: HeaderWithoutPanel removes xcPanel, so THeaderControl, which otherwise takes rule 8,
  // finds no rule.
  context.SkinControls = All - c.Off;
  context.HasTabs = c.Tabs;
  context.ScrollControl = c.ScrollControl;
  // The class name is passed upper-cased alongside the control itself; by-name rows such as
  // TTabSet and TUpDown match only on this name.
  const TControlRule* rule = MatchControlRule(control, UpperCase(control->ClassName()), context);
  // A missing rule is compared as 0. Rule numbers start at 1, as NumberedOneToFortyOneInOrder
  // checks, so 0 never stands for a real row.
  EXPECT_EQ(rule ? rule->Number : 0, c.Rule);
}

// The fall-through rows show the order. TRadioGroup without xcRadioButton drops to the group-box
// rule 18, and with xcPanel also off it gets nothing. TMemo without xcScrollbar is taken by the
// edit rule 38. TBitBtn without xcBitBtn still stops at its own rule 29 instead of falling
// further. Each case's Name becomes its test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlRuleTest,
    ::testing::Values(
        RuleCase{"PageControl", Make<TPageControl>(), {}, true, false, 1},
        RuleCase{"PageControlWithoutTabsObject", Make<TPageControl>(), {}, false, false, 0},
        RuleCase{"TabSetByName", Make<TTabSet>(), {}, true, false, 4},
        RuleCase{"LongerNameIsNotTabSet", Make<TTabSetPlus>(), {}, true, false, 0},
        RuleCase{"HeaderNeedsPanel", Make<THeaderControl>(), {}, false, false, 8},
        RuleCase{"HeaderWithoutPanel", Make<THeaderControl>(), {xcPanel}, false, false, 0},
        RuleCase{"CheckBox", Make<TCheckBox>(), {}, false, false, 9},
        RuleCase{"CheckBoxGateOff", Make<TCheckBox>(), {xcCheckBox}, false, false, 0},
        RuleCase{"UpDownByName", Make<TUpDown>(), {}, false, false, 11},
        RuleCase{"RadioGroup", Make<TRadioGroup>(), {}, false, false, 13},
        RuleCase{"RadioGroupWithoutRadioFallsToGroupBox",
                 Make<TRadioGroup>(),
                 {xcRadioButton},
                 false,
                 false,
                 18},
        RuleCase{"RadioGroupWithoutRadioOrPanel",
                 Make<TRadioGroup>(),
                 {xcRadioButton, xcPanel},
                 false,
                 false,
                 0},
        RuleCase{"RzCheckBoxByName", Make<TRzCheckBox>(), {}, false, false, 15},
        RuleCase{"GroupBox", Make<TGroupBox>(), {}, false, false, 18},
        RuleCase{"ScrollBar", Make<TScrollBar>(), {}, false, false, 23},
        RuleCase{"DateTimePicker", Make<TDateTimePicker>(), {}, false, false, 26},
        RuleCase{"BitBtn", Make<TBitBtn>(), {}, false, false, 29},
        RuleCase{
            "BitBtnWithoutBitBtnStillStopsAtItsRow", Make<TBitBtn>(), {xcBitBtn}, false, false, 29},
        RuleCase{"SpeedButton", Make<TSpeedButton>(), {}, false, false, 30},
        RuleCase{"SpeedButtonGateOff", Make<TSpeedButton>(), {xcSpeedButton}, false, false, 0},
        RuleCase{"Panel", Make<TPanel>(), {}, false, false, 31},
        RuleCase{"Memo", Make<TMemo>(), {}, false, false, 34},
        RuleCase{"MemoWithoutScrollbarIsAnEdit", Make<TMemo>(), {xcScrollbar}, false, false, 38},
        RuleCase{"AnyScrollingWindow", Make<TPlainWindowed>(), {}, false, true, 36},
        RuleCase{"PlainWindowNoRule", Make<TPlainWindowed>(), {}, false, false, 0},
        RuleCase{"Button", Make<TButton>(), {}, false, false, 37},
        RuleCase{"Edit", Make<TEdit>(), {}, false, false, 38},
        RuleCase{"EditGateOff", Make<TEdit>(), {xcEdit}, false, false, 0},
        RuleCase{"DcEditByName", Make<TDcEdit>(), {}, false, false, 39},
        RuleCase{"Frame", Make<TFrame1>(), {}, false, false, 40},
        RuleCase{"EmbeddedForm", Make<TForm>(), {}, false, false, 41},
        RuleCase{"LabelNoRule", Make<TLabel>(), {}, false, false, 0}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.Name); });

// Each rule's Number equals its position plus one, so the numbers in the table above are also the
// order in which rules are tried; there are exactly 41.
TEST(ControlRules, NumberedOneToFortyOneInOrder) {
  const auto& rules = ControlRules();
  ASSERT_EQ(rules.size(), 41u);
  for (std::size_t i = 0; i < rules.size(); ++i) EXPECT_EQ(rules[i].Number, int(i) + 1);
}

// --- Skin3rd -----------------------------------------------------------------------------------

struct ThirdCase {
  const char* Name;
  // The text of the Skin3rd list, one entry per line, added in this order.
  std::vector<const char*> Lines;
  const char* ClassName;
  // Expected return of FindSkin3rdKind; Kind is compared only when this is true.
  bool Found;
  const char* Kind;
};

class Skin3rdLookupTest : public ::testing::TestWithParam<ThirdCase> {};

// The rows pin down the match. The class name matches regardless of case and must be the whole
// text before '=' at the very start of the line. The first matching line wins. The kind is
// everything after the first '=', lower-cased and cut to fifty characters.
TEST_P(Skin3rdLookupTest, LineMustStartWithTheClassNameAndEquals) {
  const ThirdCase& c = GetParam();
  TStringList lines;
  for (const char* line : c.Lines) lines.Add(line);
  // Starts empty; its value after a miss is not examined.
  String kind;
  EXPECT_EQ(FindSkin3rdKind(&lines, c.ClassName, kind), c.Found);
  if (c.Found) {
    EXPECT_EQ(kind, c.Kind);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Skin3rdLookupTest,
    ::testing::Values(
        ThirdCase{"AnyCase", {"TcxGroupbox=groupbox"}, "TCXGROUPBOX", true, "groupbox"},
        ThirdCase{"KindLowered", {"TFooPanel=Panel"}, "TFooPanel", true, "panel"},
        ThirdCase{"LongerClassDoesNotMatch", {"TcxGroupbox=groupbox"}, "TcxGroupboxEx", false, ""},
        ThirdCase{"ShorterClassDoesNotMatch", {"TcxGroupbox=groupbox"}, "TcxGroup", false, ""},
        ThirdCase{"MustStartTheLine", {" TcxGroupbox=groupbox"}, "TcxGroupbox", false, ""},
        ThirdCase{"FirstLineWins", {"TFoo=nil", "TFoo=panel"}, "TFoo", true, "nil"},
        ThirdCase{"TextAfterFirstEquals", {"TFoo=a=b"}, "TFoo", true, "a=b"},
        ThirdCase{"KindCutAtFifty",
                  {"TFoo=kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"},
                  "TFoo",
                  true,
                  "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"}),
    [](const ::testing::TestParamInfo<ThirdCase>& info) { return std::string(info.param.Name); });

TEST(Skin3rdKinds, EveryKindOfTheListIsKnownOnce) {
  const char* expected[] = {"nil",
                            "combobox",
                            "edit",
                            "radiobutton",
                            "panel",
                            "trackbar",
                            "button",
                            "datetimepicker",
                            "mediaplayer",
                            "bitbtn",
                            "pngbitbtn",
                            "menubtn",
                            "speedbutton",
                            "tab",
                            "progress",
                            "scrollbar",
                            "singlescrollbar",
                            "embedscrollbar",
                            "container",
                            "groupbox",
                            "advpagecontrol",
                            "radiogroup",
                            "checkgroup",
                            "checkbox"};
  // The order is checked as well as the count: the twenty-four kinds must appear in exactly this
  // sequence, each once, with "nil" first.
  const auto& kinds = ThirdPartyKinds();
  ASSERT_EQ(kinds.size(), std::size(expected));
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_STREQ(kinds[i].Kind, expected[i]);
}

// --- Bare windows ------------------------------------------------------------------------------

struct ButtonCase {
  // A BS_ button style; the test adds WS_CHILD and WS_VISIBLE itself.
  LONG Style;
  bool Skinned;
  // Expected kind, checked only when Skinned; unskinned rows fill it with Button only to complete
  // the row.
  TControlSkinKind Kind;
};

class ButtonStyleTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonStyleTest, StyleDecidesTheSkin) {
  const ButtonCase& c = GetParam();
  // Both outputs start zeroed; the required control type written to needs is not checked here.
  TControlSkinKind kind{};
  TSkinControlType needs{};
  // The style is printed in hex on failure, so a failing row can be identified.
  ASSERT_EQ(ButtonStyleKind(c.Style | WS_CHILD | WS_VISIBLE, kind, needs), c.Skinned)
      << std::hex << c.Style;
  if (c.Skinned) {
    EXPECT_EQ(kind, c.Kind) << std::hex << c.Style;
  }
}

// Push, check, three-state and radio styles are skinned. Group boxes, owner-drawn buttons, and a
// push button carrying BS_BITMAP are not.
INSTANTIATE_TEST_SUITE_P(
    Styles, ButtonStyleTest,
    ::testing::Values(ButtonCase{BS_PUSHBUTTON, true, TControlSkinKind::Button},
                      ButtonCase{BS_DEFPUSHBUTTON, true, TControlSkinKind::Button},
                      ButtonCase{BS_CHECKBOX, true, TControlSkinKind::CheckBox},
                      ButtonCase{BS_AUTOCHECKBOX, true, TControlSkinKind::CheckBox},
                      ButtonCase{BS_3STATE, true, TControlSkinKind::CheckBox},
                      ButtonCase{BS_AUTO3STATE, true, TControlSkinKind::CheckBox},
                      ButtonCase{BS_RADIOBUTTON, true, TControlSkinKind::RadioButton},
                      ButtonCase{BS_AUTORADIOBUTTON, true, TControlSkinKind::RadioButton},
                      ButtonCase{BS_GROUPBOX, false, TControlSkinKind::Button},
                      ButtonCase{BS_OWNERDRAW, false, TControlSkinKind::Button},
                      ButtonCase{BS_PUSHBUTTON | BS_BITMAP, false, TControlSkinKind::Button}));

struct HwndCase {
  // Window class names are given in lower case; whether the lookup ignores case is not tested
  // here.
  const char* ClassName;
  // Whether FindHwndRule must find a row; Action is compared only when one is found.
  bool Row;
  THwndAction Action;
};

class HwndRuleTest : public ::testing::TestWithParam<HwndCase> {};

TEST_P(HwndRuleTest, ClassNameFindsItsRow) {
  const HwndCase& c = GetParam();
  const THwndRule* rule = FindHwndRule(c.ClassName);
  ASSERT_EQ(rule != nullptr, c.Row) << c.ClassName;
  if (rule) {
    EXPECT_EQ(rule->Action, c.Action) << c.ClassName;
  }
}

// "#32770" is the system dialog class. "static" and "listbox" have no row, so for them
// FindHwndRule must return null.
INSTANTIATE_TEST_SUITE_P(Classes, HwndRuleTest,
                         ::testing::Values(HwndCase{"button", true, THwndAction::Button},
                                           HwndCase{"edit", true, THwndAction::Attach},
                                           HwndCase{"#32770", true, THwndAction::Dialog},
                                           HwndCase{"tpanel", true, THwndAction::PanelWindow},
                                           HwndCase{"ttntpanel.unicodeclass", true,
                                                    THwndAction::PanelWindow},
                                           HwndCase{"systreeview32", true, THwndAction::Nothing},
                                           HwndCase{"comboboxex32", true, THwndAction::ComboBoxEx},
                                           HwndCase{"static", false, THwndAction::Nothing},
                                           HwndCase{"listbox", false, THwndAction::Nothing}));

}  // namespace
