// The edits section: edits enabled, disabled and read-only; combo boxes editable, a drop-down
// list and disabled; date pickers enabled and disabled; a simple combo box whose list scrolls.
#include "ComCtrls.h"
#include "StdCtrls.h"
#include "gallery_sections.h"

namespace {

TEdit* Edit(TWinControl* Parent, const char* Text, int Left, int Top) {
  auto* edit = new TEdit(Parent);
  edit->SetParent(Parent);
  edit->SetBounds(Left, Top, 108, 22);
  edit->SetText(Text);
  return edit;
}

TComboBox* Combo(TWinControl* Parent, TComboBoxStyle Style, int Left, int Top) {
  auto* combo = new TComboBox(Parent);
  combo->SetStyle(Style);
  combo->SetParent(Parent);
  combo->SetBounds(Left, Top, 108, 22);
  combo->Items()->Add(Style == csDropDownList ? "List" : "Editable");
  combo->Items()->Add("Second");
  combo->SetItemIndex(0);
  return combo;
}

TDateTimePicker* Picker(TWinControl* Parent, int Left, int Top) {
  auto* picker = new TDateTimePicker(Parent);
  picker->SetParent(Parent);
  picker->SetBounds(Left, Top, 164, 22);
  picker->SetDateTime(45000);  // 15 March 2023, so every picture is the same
  return picker;
}

}  // namespace

int AddEditSection(TWinControl* Parent, int Left, int Top) {
  Edit(Parent, "Enabled", Left, Top);
  Edit(Parent, "Disabled", Left + 114, Top)->SetEnabled(false);
  Edit(Parent, "Read-only", Left + 228, Top)->SetReadOnly(true);

  Combo(Parent, csDropDown, Left, Top + 30);
  Combo(Parent, csDropDownList, Left + 114, Top + 30);
  Combo(Parent, csDropDownList, Left + 228, Top + 30)->SetEnabled(false);

  Picker(Parent, Left, Top + 60);
  Picker(Parent, Left + 170, Top + 60)->SetEnabled(false);

  // More items than its list shows, so that the list has its scroll bar.
  TComboBox* simple = Combo(Parent, csSimple, Left, Top + 90);
  simple->SetBounds(Left, Top + 90, 164, 80);
  simple->Items()->BeginUpdate();
  for (const char* item : {"Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth"})
    simple->Items()->Add(item);
  simple->Items()->EndUpdate();
  return 174;
}
