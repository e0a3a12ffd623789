// TCustomRadioGroup: a group box whose radio buttons follow its Items.
#include "ExtCtrls.h"

VODED_BEGIN_CLASS(TCustomRadioGroup)
    .Property("Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems)
    .Property("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex)
    .Property("Columns", &TCustomRadioGroup::Columns,
              &TCustomRadioGroup::SetColumns) VODED_END_CLASS

    VODED_CLASS(TRadioGroup)

        TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner),
FItems(std::make_unique<TStringList>()) {
  FControlStyle.Exclude(csAcceptsControls);
  SetBounds(0, 0, 185, 105);
  // Every change to Items rebuilds the buttons through ItemsChanged.
  FItems->OnChange = MakeMethod<&TCustomRadioGroup::ItemsChanged>(this);
}

TCustomRadioGroup::~TCustomRadioGroup() {
  // Unhooked so the list, which is destroyed after this body, does not call into the group.
  FItems->OnChange = TNotifyEvent();
}

void TCustomRadioGroup::ItemsChanged(TObject*) {
  if (ComponentState().Contains(csLoading)) return;
  // An index past the new end moves to the last item: 3 items with index 4 give 2, and an emptied
  // list gives -1.
  if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
  UpdateButtons();
}

void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  // An index read while loading is checked only now that Items are known, and an invalid one
  // becomes -1.
  if (FItemIndex < -1 || FItemIndex >= FItems->Count()) FItemIndex = -1;
  UpdateButtons();
}

void TCustomRadioGroup::Resize() {
  TCustomGroupBox::Resize();
  ArrangeButtons();
}

void TCustomRadioGroup::UpdateButtons() {
  const int count = FItems->Count();
  // Existing buttons are reused, so only the difference is deleted from the end or created.
  while (static_cast<int>(FButtons.size()) > count) {
    delete FButtons.back();
    FButtons.pop_back();
  }
  while (static_cast<int>(FButtons.size()) < count) {
    auto* button = new TRadioButton(this);
    button->OnClick = MakeMethod<&TCustomRadioGroup::ButtonClicked>(this);
    button->SetParent(this);
    FButtons.push_back(button);
  }
  // FUpdating keeps ButtonClicked from reacting to the checks set here.
  FUpdating = true;
  for (int i = 0; i < count; ++i) {
    FButtons[static_cast<size_t>(i)]->SetCaption(FItems->Get(i));
    FButtons[static_cast<size_t>(i)]->SetChecked(i == FItemIndex);
  }
  FUpdating = false;
  ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
  if (FButtons.empty()) return;
  const RECT client = ClientRect();
  RECT area = client;
  AdjustClientRect(area);
  const int columns = FColumns < 1 ? 1 : FColumns;
  // Buttons fill each column from top to bottom. With 5 buttons in 2 columns there are 3 rows:
  // buttons 0 to 2 go in column 0, and 3 and 4 in column 1. Each button is at most 17 pixels high
  // and sits 8 pixels in from the area's left edge.
  const int rows = (static_cast<int>(FButtons.size()) + columns - 1) / columns;
  const int width = (area.right - area.left - 8) / columns;
  const int height = (area.bottom - area.top) / rows;
  for (size_t i = 0; i < FButtons.size(); ++i) {
    const int column = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
    FButtons[i]->SetBounds(area.left + 8 + column * width, area.top + row * height, width,
                           height < 17 ? height : 17);
  }
}

void TCustomRadioGroup::SetItemIndex(int Value) {
  if (ComponentState().Contains(csLoading)) {
    FItemIndex = Value;  // the items may come later in the description
    return;
  }
  // Outside loading, an out-of-range index means no button is checked (-1).
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  if (FItemIndex == Value) return;
  FItemIndex = Value;
  FUpdating = true;
  for (size_t i = 0; i < FButtons.size(); ++i)
    FButtons[i]->SetChecked(static_cast<int>(i) == Value);
  FUpdating = false;
}

void TCustomRadioGroup::SetColumns(int Value) {
  if (Value < 1) Value = 1;
  if (FColumns == Value) return;
  FColumns = Value;
  ArrangeButtons();
}

void TCustomRadioGroup::ButtonClicked(TObject* Sender) {
  if (FUpdating) return;
  for (size_t i = 0; i < FButtons.size(); ++i) {
    // Only the sender, once it is checked, sets ItemIndex and fires the group's Click.
    if (FButtons[i] != Sender || !FButtons[i]->Checked()) continue;
    FItemIndex = static_cast<int>(i);
    Click();
  }
}
