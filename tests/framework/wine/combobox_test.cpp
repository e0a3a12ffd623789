// TComboBox: the system combo box's styles, items, selection and drop-down notices, and
// reading one from a form description.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "FormText.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

std::unique_ptr<TForm> HostForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 200);
  form->HandleNeeded();
  return form;
}

std::string ItemText(HWND Combo, int Index) {
  char text[64] = {};
  SendMessageA(Combo, CB_GETLBTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(text));
  return text;
}

TEST(ComboBox, StyleItemsAndSelectionReachTheWindow) {
  struct TCase {
    TComboBoxStyle Style;
    DWORD SystemStyle;
  };
  const TCase cases[] = {
      {csDropDown, CBS_DROPDOWN}, {csSimple, CBS_SIMPLE}, {csDropDownList, CBS_DROPDOWNLIST}};
  auto form = HostForm();
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    auto* combo = new TComboBox(form.get());
    combo->SetStyle(c.Style);
    combo->Items()->Add("alpha");
    combo->Items()->Add("beta");
    combo->SetItemIndex(1);  // before the window exists
    combo->SetParent(form.get());
    const HWND w = combo->Handle();
    char name[32] = {};
    GetClassNameA(w, name, sizeof name);
    EXPECT_STREQ(name, "TComboBox");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(w, GWL_STYLE)) & 3, c.SystemStyle);
    ASSERT_EQ(SendMessageA(w, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(ItemText(w, 0), "alpha");
    EXPECT_EQ(ItemText(w, 1), "beta");
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->Items()->Add("gamma");  // later changes reach the window too
    EXPECT_EQ(SendMessageA(w, CB_GETCOUNT, 0, 0), 3);
    combo->SetItemIndex(2);
    EXPECT_EQ(SendMessageA(w, CB_GETCURSEL, 0, 0), 2);
    delete combo;
  }
}

TEST(ComboBox, DropDownAndSelectionFireTheirEvents) {
  auto form = HostForm();
  auto* combo = new TComboBox(form.get());
  combo->SetStyle(csDropDownList);
  combo->Items()->Add("alpha");
  combo->Items()->Add("beta");
  combo->SetParent(form.get());
  struct TLog {
    std::string Text;
    void Drop(TObject*) { Text += "drop "; }
    void Close(TObject*) { Text += "close "; }
    void Change(TObject*) { Text += "change "; }
  } log;
  combo->OnDropDown = MakeMethod<&TLog::Drop>(&log);
  combo->OnCloseUp = MakeMethod<&TLog::Close>(&log);
  combo->OnChange = MakeMethod<&TLog::Change>(&log);
  combo->SetDroppedDown(true);
  EXPECT_TRUE(combo->DroppedDown());
  combo->SetDroppedDown(false);
  EXPECT_FALSE(combo->DroppedDown());
  // A key press in the closed list selects the next item and says so.
  SendMessageA(combo->Handle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(log.Text, "drop close change ");
}

TEST(ComboBox, ReadFromAFormDescription) {
  RegisterFrameworkClasses();
  TComponent root(nullptr);
  ReadComponentText(R"(object Holder: TComponent
  object Combo: TComboBox
    Style = csDropDownList
    DropDownCount = 5
    Sorted = True
    Items.Strings = (
      'one'
      'two')
    ItemIndex = 1
  end
end
)",
                    &root);
  auto* combo = dynamic_cast<TComboBox*>(root.FindComponent("Combo"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Style(), csDropDownList);
  EXPECT_EQ(combo->DropDownCount(), 5);
  EXPECT_TRUE(combo->Sorted());
  EXPECT_EQ(combo->Items()->Text(), "one\r\ntwo\r\n");
  EXPECT_EQ(combo->ItemIndex(), 1);
}

}  // namespace
