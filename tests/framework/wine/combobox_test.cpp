// TComboBox: the system combo box's styles, items, selection and drop-down notices, and
// reading one from a form description.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FormText.h"
#include "Forms.h"
#include "MessageRecorder.h"
#include "StdCtrls.h"
#include "form_test_support.h"

namespace {

using voded::test::HostForm;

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

// What the user sees and picked, read back from the window.
struct TComboState {
  std::vector<std::string> Entries;
  int Selected = -1;
  std::string Text;
};

TComboState WindowState(HWND Combo) {
  TComboState state;
  const int n = static_cast<int>(SendMessageA(Combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) state.Entries.push_back(ItemText(Combo, i));
  state.Selected = static_cast<int>(SendMessageA(Combo, CB_GETCURSEL, 0, 0));
  char text[64] = {};
  SendMessageA(Combo, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  state.Text = text;
  return state;
}

std::vector<std::string> ItemsOf(TCustomComboBox* Combo) {
  std::vector<std::string> items;
  for (int i = 0; i < Combo->Items()->Count(); ++i) items.push_back(Combo->Items()->Get(i));
  return items;
}

// The user picks an entry: the list's selection moves and the parent is told, as a click in
// the dropped list does.
void UserSelects(TWinControl* Combo, int Index) {
  const HWND w = Combo->Handle();
  SendMessageA(w, CB_SETCURSEL, static_cast<WPARAM>(Index), 0);
  SendMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(w));
}

// The user types into a drop-down combo box's edit.
void UserTypes(TWinControl* Combo, const char* Text) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(Combo->Handle(), &info));
  ASSERT_NE(info.hwndItem, nullptr);
  for (const char* c = Text; *c; ++c) SendMessageA(info.hwndItem, WM_CHAR, *c, 1);
}

// Changing Items one entry at a time leaves the user's pick (and, in the edit styles, the
// text shown) on the same entry.
TEST(ComboBoxItems, ChangesKeepTheUsersSelectionAndText) {
  const TComboBoxStyle styles[] = {csDropDown, csSimple, csDropDownList};
  auto form = HostForm();
  for (TComboBoxStyle style : styles) {
    SCOPED_TRACE(static_cast<int>(style));
    auto* combo = new TComboBox(form.get());
    combo->SetStyle(style);
    combo->SetParent(form.get());
    for (const char* s : {"alpha", "beta", "gamma", "delta"}) combo->Items()->Add(s);
    UserSelects(combo, 1);
    ASSERT_EQ(WindowState(combo->Handle()).Text, "beta");

    combo->Items()->Add("epsilon");
    combo->Items()->Insert(0, "zero");
    combo->Items()->Delete(4);          // delta
    combo->Items()->Move(3, 0);         // gamma to the top
    combo->Items()->Put(4, "EPSILON");  // an entry the user did not pick
    const TComboState state = WindowState(combo->Handle());
    EXPECT_EQ(state.Entries,
              (std::vector<std::string>{"gamma", "zero", "alpha", "beta", "EPSILON"}));
    EXPECT_EQ(state.Selected, 3);
    EXPECT_EQ(state.Text, "beta");
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(ItemsOf(combo), state.Entries);

    combo->Items()->Put(3, "BETA");  // renaming the picked entry keeps it picked
    EXPECT_EQ(WindowState(combo->Handle()).Selected, 3);
    EXPECT_EQ(combo->Items()->Get(combo->ItemIndex()), "BETA");
    delete combo;
  }
}

TEST(ComboBoxItems, AddingKeepsTheTypedText) {
  auto form = HostForm();
  auto* combo = new TComboBox(form.get());
  combo->SetParent(form.get());
  combo->Items()->Add("alpha");
  UserTypes(combo, "typed");
  ASSERT_EQ(WindowState(combo->Handle()).Text, "typed");
  for (const char* s : {"beta", "gamma"}) combo->Items()->Add(s);
  combo->Items()->Insert(0, "zero");
  EXPECT_EQ(WindowState(combo->Handle()).Text, "typed");
  EXPECT_EQ(combo->Text(), "typed");
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetSorted(true);  // and a new window
  EXPECT_EQ(WindowState(combo->Handle()).Text, "typed");
}

// A sorted combo box's Items are the window's entries in the window's order, so the entry
// at ItemIndex is the one the user sees picked, whether entries came before the window or
// after it.
TEST(ComboBoxItems, SortedItemsAreInTheWindowsOrder) {
  auto form = HostForm();
  auto* combo = new TComboBox(form.get());
  combo->SetStyle(csDropDownList);
  combo->SetSorted(true);
  for (const char* s : {"charlie", "alpha", "echo"}) combo->Items()->Add(s);
  combo->SetItemIndex(0);  // charlie, picked before there is a window
  combo->SetParent(form.get());
  const HWND w = combo->Handle();
  EXPECT_EQ(WindowState(w).Text, "charlie");
  EXPECT_EQ(combo->Items()->Get(combo->ItemIndex()), "charlie");

  for (const char* s : {"delta", "bravo"}) combo->Items()->Add(s);
  combo->Items()->Insert(0, "foxtrot");
  const std::vector<std::string> sorted{"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
  EXPECT_EQ(WindowState(w).Entries, sorted);
  EXPECT_EQ(ItemsOf(combo), sorted);
  EXPECT_EQ(WindowState(w).Text, "charlie");

  UserSelects(combo, 4);
  EXPECT_EQ(combo->Items()->Get(combo->ItemIndex()), "echo");
  EXPECT_EQ(combo->Items()->IndexOf("delta"), 3);

  combo->SetSorted(false);  // a new window: the entries and the pick come along
  EXPECT_NE(combo->Handle(), w);
  EXPECT_EQ(WindowState(combo->Handle()).Entries, sorted);
  EXPECT_EQ(WindowState(combo->Handle()).Text, "echo");
  combo->SetSorted(true);
  EXPECT_EQ(WindowState(combo->Handle()).Text, "echo");
}

// Objects belong to their entries, through the window's sorting and a new window.
TEST(ComboBoxItems, ObjectsFollowTheirEntries) {
  auto form = HostForm();
  auto* combo = new TComboBox(form.get());
  combo->SetStyle(csDropDownList);
  combo->SetSorted(true);
  combo->SetParent(form.get());
  combo->HandleNeeded();
  TObject one, two, three;
  combo->Items()->AddObject("charlie", &three);
  combo->Items()->AddObject("alpha", &one);
  combo->Items()->AddObject("bravo", &two);
  EXPECT_EQ(combo->Items()->Objects(0), &one);
  EXPECT_EQ(combo->Items()->Objects(2), &three);
  UserSelects(combo, 1);
  EXPECT_EQ(combo->Items()->Objects(combo->ItemIndex()), &two);
  combo->SetStyle(csDropDown);  // a new window
  EXPECT_EQ(combo->Items()->Objects(1), &two);
  EXPECT_EQ(combo->Items()->IndexOfObject(&three), 2);
}

// Each change of Items reaches the window as the one entry it adds, removes or replaces: the
// list is never emptied and refilled.
TEST(ComboBoxItems, EachChangeSendsOnlyItsEntry) {
  auto form = HostForm();
  auto* combo = new TComboBox(form.get());
  combo->SetParent(form.get());
  combo->HandleNeeded();
  TMessageRecorder recorder;
  TWindowProcSpy spy(combo, recorder, "combo");
  auto count = [&](UINT Msg) {
    return std::count_if(recorder.Entries.begin(), recorder.Entries.end(),
                         [Msg](const TMsgEntry& e) { return e.Msg == Msg; });
  };
  constexpr int kAdds = 40;
  for (int i = 0; i < kAdds; ++i) combo->Items()->Add("entry " + std::to_string(i));
  EXPECT_EQ(count(CB_RESETCONTENT), 0);
  EXPECT_EQ(count(CB_ADDSTRING) + count(CB_INSERTSTRING), kAdds);
  recorder.Clear();
  combo->Items()->Delete(7);
  combo->Items()->Move(0, 10);
  EXPECT_EQ(count(CB_RESETCONTENT), 0);
  EXPECT_EQ(count(CB_DELETESTRING), 2);
  EXPECT_EQ(count(CB_ADDSTRING) + count(CB_INSERTSTRING), 1);
  EXPECT_EQ(combo->Items()->Count(), kAdds - 1);
}

}  // namespace
