// Memos, list boxes and scroll bars: built from a description, their contents kept across a
// window's re-creation, scroll requests turned into positions.
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "StdCtrls.h"
#include "TypInfo.h"

namespace {

// ScrollBar1's numbers set the positions the scroll test expects: with Max 50 and PageSize 5 the
// last reachable position is 50 - 5 + 1 = 46. ItemIndex 1 picks 'beta', and the memo asks for a
// vertical bar only.
const char kListsForm[] = R"(object ListsForm: TListsForm
  Left = 0
  Top = 0
  ClientHeight = 200
  ClientWidth = 300
  object Memo1: TMemo
    Left = 4
    Top = 4
    Width = 120
    Height = 80
    Lines.Strings = (
      'first'
      'second')
    ScrollBars = ssVertical
    WordWrap = False
  end
  object ListBox1: TListBox
    Left = 130
    Top = 4
    Width = 100
    Height = 80
    Items.Strings = (
      'alpha'
      'beta'
      'gamma')
    ItemIndex = 1
  end
  object ScrollBar1: TScrollBar
    Left = 240
    Top = 4
    Width = 17
    Height = 120
    Kind = sbVertical
    Max = 50
    Position = 10
    PageSize = 5
    LargeChange = 5
  end
end
)";

// Each field starts null and is filled only by reading kListsForm in the constructor, so the first
// test's null checks show that reading found every object.
class TListsForm : public TForm {
  VODED_DECLARE_CLASS(TListsForm, TForm)
 public:
  explicit TListsForm(TComponent* AOwner) : TForm(AOwner) { ReadFormText(kListsForm); }
  TMemo* Memo1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TScrollBar* ScrollBar1 = nullptr;
};

}  // namespace

// Each field name here must match an object name in kListsForm, or that pointer stays null after
// the form is read.
VODED_BEGIN_CLASS(TListsForm)
    .Field("Memo1", &TListsForm::Memo1)
    .Field("ListBox1", &TListsForm::ListBox1)
    .Field("ScrollBar1", &TListsForm::ScrollBar1) VODED_END_CLASS

    namespace {
  // Copies the entries in index order through Get; an empty list gives an empty vector.
  std::vector<String> Lines(TStrings * Strings) {
    std::vector<String> lines;
    for (int i = 0; i < Strings->Count(); ++i) lines.push_back(Strings->Get(i));
    return lines;
  }

  // Reads at most 255 characters into a zeroed buffer; a memo's lines come back joined by CR LF.
  String WindowText(HWND Window) {
    char text[256] = {};
    GetWindowTextA(Window, text, sizeof text);
    return text;
  }

}  // namespace

TEST(ListControlsTest, DescriptionBuildsTheControlsWithTheirProperties) {
  TListsForm form(nullptr);
  ASSERT_NE(form.Memo1, nullptr);
  ASSERT_NE(form.ListBox1, nullptr);
  ASSERT_NE(form.ScrollBar1, nullptr);
  // Creates the form's windows, and with them the controls', before any check that reads a window
  // handle.
  form.HandleNeeded();
  EXPECT_EQ(Lines(form.Memo1->Lines()), (std::vector<String>{"first", "second"}));
  EXPECT_EQ(WindowText(form.Memo1->Handle()), "first\r\nsecond");
  EXPECT_TRUE(GetWindowLongPtrA(form.Memo1->Handle(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_FALSE(GetWindowLongPtrA(form.Memo1->Handle(), GWL_STYLE) & WS_HSCROLL);
  EXPECT_EQ(Lines(form.ListBox1->Items()), (std::vector<String>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(SendMessageA(form.ListBox1->Handle(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(form.ListBox1->ItemIndex(), 1);
  EXPECT_EQ(GetEnumProp(form.ScrollBar1, "Kind"), "sbVertical");
  // cbSize and SIF_ALL make GetScrollInfo fill in the range, page and position together.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(form.ScrollBar1->Handle(), SB_CTL, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 50);
  EXPECT_EQ(info.nPos, 10);
  EXPECT_EQ(info.nPage, 5u);
  EXPECT_TRUE(GetWindowLongPtrA(form.ScrollBar1->Handle(), GWL_STYLE) & SBS_VERT);
}

// Style changes re-create the window; what it held comes back.
TEST(ListControlsTest, ContentsSurviveARecreatedWindow) {
  TListsForm form(nullptr);
  form.HandleNeeded();
  const HWND memoBefore = form.Memo1->Handle();
  form.Memo1->Lines()->Add("third");
  // Changing the scroll bars re-creates the memo's window, so the line added just before it must
  // come back in the new window.
  form.Memo1->SetScrollBars(ssBoth);
  EXPECT_NE(form.Memo1->Handle(), memoBefore);
  EXPECT_EQ(Lines(form.Memo1->Lines()), (std::vector<String>{"first", "second", "third"}));
  EXPECT_TRUE(GetWindowLongPtrA(form.Memo1->Handle(), GWL_STYLE) & WS_HSCROLL);

  const HWND listBefore = form.ListBox1->Handle();
  // After the delete the entries are beta and gamma, so index 1 picks gamma; the entries are
  // already in order, so sorting leaves gamma at index 1.
  form.ListBox1->Items()->Delete(0);
  form.ListBox1->SetItemIndex(1);
  form.ListBox1->SetSorted(true);
  EXPECT_NE(form.ListBox1->Handle(), listBefore);
  EXPECT_EQ(Lines(form.ListBox1->Items()), (std::vector<String>{"beta", "gamma"}));
  EXPECT_EQ(form.ListBox1->ItemIndex(), 1);
}

// Requests the system sends while the user works the bar, each moving Position as the
// control's settings say (range 0..50, page 5: the last position is 46).
TEST(ListControlsTest, ScrollRequestsMoveThePosition) {
  struct TCase {
    const char* Name;
    int From, Code, Expected;
  };
  // Page moves go by LargeChange 5, so 10 becomes 15, while 3 - 5 stops at the minimum, 0. Bottom
  // and a line down from 46 both end on 46.
  const TCase cases[] = {
      {"line down", 10, SB_LINEDOWN, 11},
      {"line up", 10, SB_LINEUP, 9},
      {"page down", 10, SB_PAGEDOWN, 15},
      {"page up", 3, SB_PAGEUP, 0},
      {"top", 10, SB_TOP, 0},
      {"bottom", 10, SB_BOTTOM, 46},
      {"line down at the end", 46, SB_LINEDOWN, 46},
  };
  TListsForm form(nullptr);
  form.HandleNeeded();
  TScrollBar* bar = form.ScrollBar1;
  // Counts OnChange calls and records each scroll code OnScroll is given.
  struct TSpy {
    int Changes = 0;
    std::vector<int> Codes;
    void Change(TObject*) { ++Changes; }
    void Scroll(TObject*, TScrollCode Code, int&) { Codes.push_back(static_cast<int>(Code)); }
  } spy;
  bar->OnChange = MakeMethod<&TSpy::Change>(&spy);
  bar->OnScroll = MakeMethod<&TSpy::Scroll>(&spy);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The position is set before the spy is reset, so the change this call makes is not counted
    // for the request.
    bar->SetPosition(c.From);
    spy.Changes = 0;
    spy.Codes.clear();
    // The request goes to the form as the system would send it, with the bar's window in lParam
    // saying which control is scrolled.
    SendMessageA(form.Handle(), WM_VSCROLL, MAKEWPARAM(c.Code, 0),
                 reinterpret_cast<LPARAM>(bar->Handle()));
    EXPECT_EQ(bar->Position(), c.Expected);
    // OnChange fires only when the position really moves: the case at the end, 46 to 46, expects
    // none.
    EXPECT_EQ(spy.Changes, c.Expected != c.From ? 1 : 0);
    EXPECT_EQ(spy.Codes, std::vector<int>{c.Code});
    EXPECT_EQ(GetScrollPos(bar->Handle(), SB_CTL), c.Expected);
  }
  // A range whose low end is above its high end is refused; a position past the range is brought
  // to its end, so 99 becomes 20.
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
  bar->SetParams(99, 0, 20);
  EXPECT_EQ(bar->Position(), 20);
}

// ---------------------------------------------------------------------------------------------
// List box entries: Items are the window's, in the window's order, and the user's pick stays
// on its entry as Items change.

namespace {

struct ListBoxItemsTest : testing::Test {
  // Each call builds a new form that owns the list. Entries are added before SetParent, so they
  // are held without a window until a handle is first asked for.
  TListBox* MakeList(bool Sorted, std::initializer_list<const char*> Entries) {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    auto* list = new TListBox(form.get());
    list->SetBounds(4, 4, 120, 150);
    list->SetSorted(Sorted);
    for (const char* e : Entries) list->Items()->Add(e);
    list->SetParent(form.get());
    return list;
  }
  std::unique_ptr<TForm> form;
};

// Reads the list box window's own entries, not Items, to check the two agree.
std::vector<String> WindowEntries(HWND List) {
  std::vector<String> entries;
  const int n = static_cast<int>(SendMessageA(List, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[64] = {};
    SendMessageA(List, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.push_back(text);
  }
  return entries;
}

// LB_GETCURSEL gives LB_ERR when nothing is picked, shown here as "(none)".
String Picked(HWND List) {
  const LRESULT at = SendMessageA(List, LB_GETCURSEL, 0, 0);
  if (at == LB_ERR) return "(none)";
  char text[64] = {};
  SendMessageA(List, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
  return text;
}

// The user clicks the entry at Index with the mouse.
void UserClicks(HWND List, int Index) {
  // Clicks the middle of the entry's rectangle, so the pick is made by the control's own mouse
  // handling rather than through SetItemIndex.
  RECT r{};
  SendMessageA(List, LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(List, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(List, WM_LBUTTONUP, 0, at);
}

TEST_F(ListBoxItemsTest, SortingKeepsThePickedEntry) {
  TListBox* list = MakeList(false, {"charlie", "alpha", "bravo"});
  // Unsorted, index 0 is charlie; sorting then moves it to index 2, and the pick has to move with
  // it.
  UserClicks(list->Handle(), 0);
  ASSERT_EQ(Picked(list->Handle()), "charlie");
  list->SetSorted(true);
  const std::vector<String> sorted{"alpha", "bravo", "charlie"};
  EXPECT_EQ(WindowEntries(list->Handle()), sorted);
  EXPECT_EQ(Lines(list->Items()), sorted);
  EXPECT_EQ(Picked(list->Handle()), "charlie");
  EXPECT_EQ(list->Items()->Get(list->ItemIndex()), "charlie");
}

TEST_F(ListBoxItemsTest, APickMadeBeforeTheWindowIsKeptBySorting) {
  TListBox* list = MakeList(true, {"charlie", "alpha", "bravo", "delta"});
  list->SetItemIndex(0);  // charlie, in the order the entries were given: there is no window yet
  // Asking for the handle here creates the sorted window, where charlie sits at index 2 and must
  // still be picked.
  EXPECT_EQ(WindowEntries(list->Handle()),
            (std::vector<String>{"alpha", "bravo", "charlie", "delta"}));
  EXPECT_EQ(Picked(list->Handle()), "charlie");
}

TEST_F(ListBoxItemsTest, ChangesKeepThePickAndTheSortedOrder) {
  TListBox* list = MakeList(true, {"delta", "bravo", "foxtrot"});
  UserClicks(list->Handle(), 1);  // delta
  ASSERT_EQ(Picked(list->Handle()), "delta");
  list->Items()->Insert(0, "golf");  // a sorted list puts it in its place
  // Index 3 is ignored in the same way: alpha goes first in the sorted order.
  list->Items()->Insert(3, "alpha");
  // IndexOf finds foxtrot wherever sorting has put it; the new text echo then takes its own sorted
  // place.
  list->Items()->Put(list->Items()->IndexOf("foxtrot"), "echo");
  const std::vector<String> sorted{"alpha", "bravo", "delta", "echo", "golf"};
  EXPECT_EQ(WindowEntries(list->Handle()), sorted);
  EXPECT_EQ(Lines(list->Items()), sorted);
  EXPECT_EQ(Picked(list->Handle()), "delta");
  list->Items()->Put(2, "charlie");  // renaming the picked entry keeps it picked
  EXPECT_EQ(Picked(list->Handle()), "charlie");
  EXPECT_EQ(list->Items()->Get(list->ItemIndex()), "charlie");
}

// Objects belong to their entries, through sorting and a new window.
TEST_F(ListBoxItemsTest, ObjectsFollowTheirEntries) {
  TListBox* list = MakeList(false, {});
  // The window exists before any entry is added, so each object has to reach the window along with
  // its text.
  list->HandleNeeded();
  TObject one, two, three;
  list->Items()->AddObject("charlie", &three);
  list->Items()->AddObject("alpha", &one);
  // The list is not yet sorted, so bravo lands between charlie and alpha, as the checks on indexes
  // 0 and 1 show.
  list->Items()->InsertObject(1, "bravo", &two);
  EXPECT_EQ(list->Items()->Objects(0), &three);
  EXPECT_EQ(list->Items()->Objects(1), &two);
  // Sorting re-orders the entries, and each object must travel with its text: alpha has one, bravo
  // two, charlie three.
  list->SetSorted(true);
  EXPECT_EQ(Lines(list->Items()), (std::vector<String>{"alpha", "bravo", "charlie"}));
  EXPECT_EQ(list->Items()->Objects(0), &one);
  EXPECT_EQ(list->Items()->Objects(1), &two);
  EXPECT_EQ(list->Items()->Objects(2), &three);
  EXPECT_EQ(list->Items()->IndexOfObject(&three), 2);
}

}  // namespace
