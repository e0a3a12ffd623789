// The check section: check boxes unchecked, checked, grayed, focused and disabled (both
// ways); radio buttons in pairs, enabled and disabled; a radio group of two columns.
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "gallery_sections.h"

namespace {

TCheckBox* CheckBox(TWinControl* Parent, const char* Caption, TCheckBoxState State, int Left,
                    int Top) {
  auto* box = new TCheckBox(Parent);
  box->SetParent(Parent);
  box->SetBounds(Left, Top, 80, 20);
  box->SetCaption(Caption);
  box->SetAllowGrayed(true);
  box->SetState(State);
  return box;
}

TRadioButton* RadioButton(TWinControl* Parent, const char* Caption, int Left, int Top) {
  auto* radio = new TRadioButton(Parent);
  radio->SetParent(Parent);
  radio->SetBounds(Left, Top, 80, 20);
  radio->SetCaption(Caption);
  return radio;
}

TPanel* Holder(TWinControl* Parent, int Left, int Top) {
  auto* panel = new TPanel(Parent);
  panel->SetParent(Parent);
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(Left, Top, 168, 20);
  return panel;
}

}  // namespace

int AddCheckSection(TWinControl* Parent, int Left, int Top) {
  CheckBox(Parent, "Off", cbUnchecked, Left, Top);
  CheckBox(Parent, "On", cbChecked, Left + 86, Top);
  CheckBox(Parent, "Grayed", cbGrayed, Left + 172, Top);
  CheckBox(Parent, "Focused", cbChecked, Left + 258, Top)->SetTabOrder(0);
  CheckBox(Parent, "Disabled", cbUnchecked, Left, Top + 24)->SetEnabled(false);
  CheckBox(Parent, "Disabled", cbChecked, Left + 86, Top + 24)->SetEnabled(false);
  CheckBox(Parent, "Disabled", cbGrayed, Left + 172, Top + 24)->SetEnabled(false);

  // Each pair of radio buttons sits on a panel of its own, so that both pairs show one checked.
  TPanel* pair = Holder(Parent, Left, Top + 48);
  RadioButton(pair, "One", 0, 0);
  RadioButton(pair, "Two", 86, 0)->SetChecked(true);
  TPanel* off = Holder(Parent, Left + 172, Top + 48);
  RadioButton(off, "Disabled", 0, 0)->SetEnabled(false);
  TRadioButton* on = RadioButton(off, "Disabled", 86, 0);
  on->SetChecked(true);
  on->SetEnabled(false);

  auto* group = new TRadioGroup(Parent);
  group->SetParent(Parent);
  group->SetBounds(Left, Top + 72, 340, 62);
  group->SetCaption("Radio group");
  group->SetColumns(2);
  for (const char* item : {"First", "Second", "Third", "Fourth"}) group->Items()->Add(item);
  group->SetItemIndex(2);
  return 136;
}
