// Check boxes and radio buttons: the state the control keeps against the system button's,
// clicks through real messages, and form descriptions.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

// The form's window exists before any control is added, so each added control is created under a
// live parent window.
struct CheckControlsTest : testing::Test {
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->HandleNeeded();
  }
  template <class C>
  C* Add(int Top) {
    // Owned by the form and so destroyed with it, unless a test deletes the control earlier.
    auto* control = new C(form.get());
    control->SetParent(form.get());
    control->SetBounds(10, Top, 120, 20);
    // Every added control reports clicks to the fixture, so a test can count OnClick calls against
    // real mouse input.
    control->OnClick = MakeMethod<&CheckControlsTest::Clicked>(this);
    return control;
  }
  void Clicked(TObject*) { ++clicks; }
  static void Click(TWinControl* Control) {
    // A button-down then button-up at (5, 5), inside the 120 by 20 bounds, so the system sees a
    // complete click on the control.
    SendMessageA(Control->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(Control->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  static LRESULT WindowCheck(TWinControl* Control) {
    return SendMessageA(Control->Handle(), BM_GETCHECK, 0, 0);
  }

  std::unique_ptr<TForm> form;
  int clicks = 0;
};

// Without AllowGrayed the box alternates between checked and unchecked. With it the box cycles
// unchecked, grayed, checked and round again. Each click fires OnClick once.
TEST_F(CheckControlsTest, ClicksStepTheCheckBoxThroughItsStates) {
  struct TCase {
    bool AllowGrayed;
    std::vector<TCheckBoxState> After;  // the state after each click
  };
  const TCase cases[] = {
      {false, {cbChecked, cbUnchecked, cbChecked}},
      {true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.AllowGrayed ? "grayed allowed" : "two states");
    auto* box = Add<TCheckBox>(10);
    box->SetAllowGrayed(c.AllowGrayed);
    clicks = 0;
    int n = 0;
    for (TCheckBoxState expected : c.After) {
      Click(box);
      ++n;
      EXPECT_EQ(box->State(), expected) << "click " << n;
      EXPECT_EQ(box->Checked(), expected == cbChecked);
      EXPECT_EQ(WindowCheck(box), static_cast<LRESULT>(expected));  // BST_ values
      EXPECT_EQ(clicks, n);
    }
    // Deleting the box lets the next case start from a new, unchecked control at the same
    // position.
    delete box;
  }
}

// The state is set in code before the test reads either window, and each window must still show
// that state.
TEST_F(CheckControlsTest, StateSetBeforeTheWindowReachesIt) {
  auto* box = Add<TCheckBox>(10);
  box->SetState(cbGrayed);
  auto* radio = Add<TRadioButton>(40);
  radio->SetChecked(true);
  EXPECT_EQ(WindowCheck(box), BST_INDETERMINATE);
  EXPECT_EQ(WindowCheck(radio), BST_CHECKED);
  // The control handles the click itself: the window never toggles on its own.
  EXPECT_EQ(GetWindowLongPtrA(box->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_3STATE);
  EXPECT_EQ(GetWindowLongPtrA(radio->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_RADIOBUTTON);
}

TEST_F(CheckControlsTest, RadioButtonsUnderOneParentCheckOneAtATime) {
  std::vector<TRadioButton*> radios;
  for (int i = 0; i < 3; ++i) radios.push_back(Add<TRadioButton>(10 + i * 25));
  // A radio button on a different form must keep its check when the buttons on the fixture's form
  // are clicked.
  auto* other = new TForm(nullptr);  // a radio button elsewhere is not a sibling
  other->HandleNeeded();
  auto* stranger = new TRadioButton(other);
  stranger->SetParent(other);
  stranger->SetChecked(true);

  // Radio 2 is clicked twice in a row: clicking a checked radio button leaves it checked and the
  // others unchecked.
  const int order[] = {0, 2, 2, 1};
  for (int pick : order) {
    SCOPED_TRACE("click radio " + std::to_string(pick));
    Click(radios[pick]);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(radios[i]->Checked(), i == pick) << "radio " << i;
      EXPECT_EQ(WindowCheck(radios[i]), i == pick ? BST_CHECKED : BST_UNCHECKED) << "radio " << i;
      // Only the checked button of the group is a tab stop.
      EXPECT_EQ(radios[i]->TabStop(), i == pick);
    }
  }
  EXPECT_TRUE(stranger->Checked());
  delete other;
}

TEST_F(CheckControlsTest, AlignmentPutsTheTextOnTheLeft) {
  auto* box = Add<TCheckBox>(10);
  auto* radio = Add<TRadioButton>(40);
  EXPECT_EQ(GetWindowLongPtrA(box->Handle(), GWL_STYLE) & BS_LEFTTEXT, 0);
  box->SetAlignment(taLeftJustify);
  radio->SetAlignment(taLeftJustify);
  // The state is set after the alignment change, so the check must reach the window created for
  // the new style.
  box->SetState(cbChecked);
  EXPECT_NE(GetWindowLongPtrA(box->Handle(), GWL_STYLE) & BS_LEFTTEXT, 0);
  EXPECT_NE(GetWindowLongPtrA(radio->Handle(), GWL_STYLE) & BS_LEFTTEXT, 0);
  EXPECT_EQ(WindowCheck(box), BST_CHECKED);  // kept across the new window
}

constexpr char kDescription[] = R"(object CheckForm: TForm
  Caption = 'Checks'
  object Check1: TCheckBox
    Left = 8
    Top = 8
    Caption = 'Grey'
    AllowGrayed = True
    State = cbGrayed
    Alignment = taLeftJustify
  end
  object Radio1: TRadioButton
    Left = 8
    Top = 30
    Caption = 'One'
    Checked = True
  end
  object Radio2: TRadioButton
    Left = 8
    Top = 50
    Caption = 'Two'
  end
end
)";

TEST_F(CheckControlsTest, FormDescriptionSetsTheirProperties) {
  // Registers the framework classes so the class names in the description can be resolved.
  RegisterFrameworkClasses();
  TForm described(nullptr);
  described.ReadFormText(kDescription);
  auto* check = dynamic_cast<TCheckBox*>(described.FindComponent("Check1"));
  auto* one = dynamic_cast<TRadioButton*>(described.FindComponent("Radio1"));
  auto* two = dynamic_cast<TRadioButton*>(described.FindComponent("Radio2"));
  ASSERT_NE(check, nullptr);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(check->State(), cbGrayed);
  EXPECT_TRUE(check->AllowGrayed());
  EXPECT_EQ(check->Alignment(), taLeftJustify);
  EXPECT_EQ(check->Caption(), "Grey");
  EXPECT_TRUE(one->Checked());
  EXPECT_FALSE(two->Checked());
  EXPECT_EQ(WindowCheck(check), BST_INDETERMINATE);
  EXPECT_EQ(WindowCheck(one), BST_CHECKED);
}

constexpr char kGroupDescription[] = R"(object GroupForm: TForm
  object Group1: TRadioGroup
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    Caption = 'Speed'
    Columns = 2
    ItemIndex = 1
    Items.Strings = (
      'Slow'
      'Medium'
      'Fast'
      'Rapid')
  end
end
)";

TEST_F(CheckControlsTest, RadioGroupMakesAButtonPerItemAndFollowsClicks) {
  RegisterFrameworkClasses();
  TForm described(nullptr);
  described.ReadFormText(kGroupDescription);
  auto* group = dynamic_cast<TRadioGroup*>(described.FindComponent("Group1"));
  ASSERT_NE(group, nullptr);
  group->OnClick = MakeMethod<&CheckControlsTest::Clicked>(this);
  // One button per line of Items.Strings, created when the description is read.
  ASSERT_EQ(group->ButtonCount(), 4);
  const char* captions[] = {"Slow", "Medium", "Fast", "Rapid"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(group->Buttons(i)->Caption(), captions[i]);
    EXPECT_EQ(group->Buttons(i)->Parent(), group);
    EXPECT_EQ(group->Buttons(i)->Checked(), i == 1) << "button " << i;
  }
  // Two columns of two: the third item starts the second column.
  EXPECT_EQ(group->Buttons(2)->Top(), group->Buttons(0)->Top());
  EXPECT_GT(group->Buttons(2)->Left(), group->Buttons(0)->Left() + 50);
  EXPECT_GT(group->Buttons(1)->Top(), group->Buttons(0)->Top());

  // A click on one of the group's buttons updates the group's ItemIndex and fires the group's own
  // OnClick once.
  Click(group->Buttons(3));
  EXPECT_EQ(group->ItemIndex(), 3);
  EXPECT_EQ(clicks, 1);
  // BM_GETCHECK returns 1 for a checked button, which is compared with the bool, so only button 3
  // may report 1.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(WindowCheck(group->Buttons(i)), i == 3) << "button " << i;

  group->SetItemIndex(0);
  EXPECT_TRUE(group->Buttons(0)->Checked());
  EXPECT_FALSE(group->Buttons(3)->Checked());
  // Deleting an item removes its button as well.
  group->Items()->Delete(3);
  EXPECT_EQ(group->ButtonCount(), 3);
  group->SetItemIndex(7);  // beyond the items: none
  EXPECT_EQ(group->ItemIndex(), -1);
}

}  // namespace
