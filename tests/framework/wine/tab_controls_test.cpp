// Tab controls, page controls and tab sets: the system tab control under the framework's
// class names, read from form descriptions, driven by real mouse and keyboard messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "Tabs.h"
#include "form_test_support.h"

namespace {

using voded::test::FormFrom;
using voded::test::WindowClass;

// The captions of the window's tabs, as the window holds them.
std::vector<std::string> WindowTabs(HWND Tabs) {
  std::vector<std::string> captions;
  // Captions are read one at a time by index.
  const int count = static_cast<int>(SendMessageA(Tabs, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[100] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // Each caption is read into a 100-character buffer, and longer captions come back cut short.
    item.cchTextMax = sizeof text;
    SendMessageA(Tabs, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    captions.emplace_back(text);
  }
  return captions;
}

// TCM_GETCURSEL gives -1 when no tab is selected.
int WindowSelection(HWND Tabs) {
  return static_cast<int>(SendMessageA(Tabs, TCM_GETCURSEL, 0, 0));
}

// A left click in the middle of tab Index, as the mouse gives it.
void ClickTab(HWND Tabs, int Index) {
  RECT r{};
  // An ASSERT inside a void helper only leaves the helper. The calling test still goes on after a
  // failure.
  ASSERT_TRUE(SendMessageA(Tabs, TCM_GETITEMRECT, static_cast<WPARAM>(Index),
                           reinterpret_cast<LPARAM>(&r)));
  // The rectangle is in the tab control's client coordinates, which is what mouse messages carry.
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // Both messages are sent, not posted, so the control has acted on the click before this returns.
  SendMessageA(Tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(Tabs, WM_LBUTTONUP, 0, at);
}

// The child window of class Class, or 0.
HWND ChildOfClass(HWND Parent, const char* Class) {
  // Only direct children are searched, and the first match is returned.
  return FindWindowExA(Parent, nullptr, Class, nullptr);
}

// The second sheet is made active and the tab control starts on Beta, so neither begins at its
// first tab.
constexpr const char* PagesForm = R"(object F: TForm
  Width = 400
  Height = 300
  object PageControl1: TPageControl
    Left = 8
    Top = 8
    Width = 300
    Height = 200
    ActivePage = TabSheet2
    object TabSheet1: TTabSheet
      Caption = 'One'
      object Edit1: TEdit
        Left = 8
        Top = 8
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'Two'
      object Edit2: TEdit
        Left = 8
        Top = 8
      end
    end
    object TabSheet3: TTabSheet
      Caption = 'Three'
    end
  end
  object TabControl1: TTabControl
    Left = 8
    Top = 216
    Width = 200
    Height = 60
    Tabs.Strings = (
      'Alpha'
      'Beta')
    TabIndex = 1
  end
end)";

class PageControlTest : public ::testing::Test {
 public:
  void SetUp() override {
    form = FormFrom(PagesForm);
    pages = dynamic_cast<TPageControl*>(form->FindComponent("PageControl1"));
    ASSERT_NE(pages, nullptr);
    for (const char* name : {"TabSheet1", "TabSheet2", "TabSheet3"})
      sheets.push_back(dynamic_cast<TTabSheet*>(form->FindComponent(name)));
    for (TTabSheet* sheet : sheets) ASSERT_NE(sheet, nullptr);
    // Changing records the page that is active when the switch is asked for, which is the old one.
    // Changed records the page active afterwards.
    pages->OnChanging = MakeMethod<&PageControlTest::Changing>(this);
    pages->OnChange = MakeMethod<&PageControlTest::Changed>(this);
  }
  void TearDown() override {
    // The Ctrl+Tab test writes Ctrl and Shift into the thread's keyboard state. Clearing it here
    // stops a failed test from leaving those keys held for the next.
    BYTE keys[256] = {};
    SetKeyboardState(keys);
  }

  void Changing(TObject* Sender, bool& AllowChange) {
    EXPECT_EQ(Sender, pages);
    changing.push_back(pages->ActivePage());
    // When allow is false, the switch is refused and OnChange does not follow.
    AllowChange = allow;
  }
  void Changed(TObject*) { changed.push_back(pages->ActivePage()); }

  // Only the active page is visible, and it covers the display area.
  void ExpectOnlyShown(TTabSheet* Page) {
    // Both the Visible property and the real window state are checked, since either could drift
    // from the other.
    for (TTabSheet* sheet : sheets) {
      SCOPED_TRACE(sheet->Name());
      EXPECT_EQ(sheet->Visible(), sheet == Page);
      EXPECT_EQ(IsWindowVisible(sheet->Handle()) != 0, sheet == Page);
    }
    RECT display = pages->DisplayRect(), bounds = Page->BoundsRect();
    EXPECT_TRUE(EqualRect(&display, &bounds));
    EXPECT_EQ(pages->ActivePage(), Page);
    // The system's selection has to agree with the framework's active page.
    EXPECT_EQ(WindowSelection(pages->Handle()), Page->TabIndex());
  }

  std::unique_ptr<TForm> form;
  TPageControl* pages = nullptr;
  std::vector<TTabSheet*> sheets;
  std::vector<TTabSheet*> changing, changed;
  bool allow = true;
};

TEST_F(PageControlTest, FormDescriptionGivesTheTabsAndTheActivePage) {
  form->Show();
  // The system tab control runs under the framework's own class name.
  EXPECT_EQ(WindowClass(pages->Handle()), "TPageControl");
  EXPECT_EQ(WindowTabs(pages->Handle()), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(pages->PageCount(), 3);
  ExpectOnlyShown(sheets[1]);
  EXPECT_EQ(GetParent(sheets[1]->Handle()), pages->Handle());

  auto* tabs = dynamic_cast<TTabControl*>(form->FindComponent("TabControl1"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(WindowClass(tabs->Handle()), "TTabControl");
  EXPECT_EQ(WindowTabs(tabs->Handle()), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(WindowSelection(tabs->Handle()), 1);
  // The list of strings stays the record: changing it changes the tabs.
  tabs->Tabs()->Add("Gamma");
  tabs->Tabs()->Delete(0);
  EXPECT_EQ(WindowTabs(tabs->Handle()), (std::vector<std::string>{"Beta", "Gamma"}));
}

TEST_F(PageControlTest, ClickingATabShowsItsPageUnlessOnChangingForbidsIt) {
  form->Show();
  ClickTab(pages->Handle(), 2);
  ExpectOnlyShown(sheets[2]);
  // Moving from page Two to page Three, OnChanging saw the old page and OnChange the new one.
  EXPECT_EQ(changing, (std::vector<TTabSheet*>{sheets[1]}));
  EXPECT_EQ(changed, (std::vector<TTabSheet*>{sheets[2]}));

  allow = false;
  ClickTab(pages->Handle(), 0);
  ExpectOnlyShown(sheets[2]);
  // The refused click still asked OnChanging, a second call, but produced no second OnChange.
  EXPECT_EQ(changing.size(), 2u);
  EXPECT_EQ(changed.size(), 1u);
}

TEST_F(PageControlTest, CtrlTabTurnsThePagesFromInsideAPage) {
  form->Show();
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Edit2"));
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  // Pending messages are processed so that the focus has really moved before it is checked.
  Application->ProcessMessages();
  ASSERT_EQ(GetFocus(), edit->Handle());

  struct TStep {
    bool Shift;
    int Page;
  };
  // Forward wraps from the last page to the first; Shift goes back.
  const TStep steps[] = {{false, 2}, {false, 0}, {true, 2}, {true, 1}};
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Page);
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    if (step.Shift) keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    // The focused window is looked up again on each step rather than assumed to be Edit2.
    HWND focus = GetFocus();
    // The key is posted, so it passes through the message loop in ProcessMessages like a real key
    // press, with a repeat count of 1.
    PostMessageA(focus, WM_KEYDOWN, VK_TAB, 1);
    Application->ProcessMessages();
    ExpectOnlyShown(sheets[static_cast<size_t>(step.Page)]);
  }
  // Each of the four steps raised one OnChange.
  EXPECT_EQ(changed.size(), 4u);
  // Without Ctrl, Tab moves the focus and leaves the page.
  BYTE keys[256] = {};
  SetKeyboardState(keys);
  PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
  Application->ProcessMessages();
  ExpectOnlyShown(sheets[1]);
}

TEST_F(PageControlTest, PagesAddedRemovedAndReorderedAtRunTime) {
  form->Show();
  auto* added = new TTabSheet(form.get());
  added->SetCaption("Four");
  // The new page is appended at the end, and the active page does not change.
  added->SetPageControl(pages);
  EXPECT_EQ(WindowTabs(pages->Handle()), (std::vector<std::string>{"One", "Two", "Three", "Four"}));
  EXPECT_EQ(pages->ActivePage(), sheets[1]);

  sheets[2]->SetPageIndex(0);
  EXPECT_EQ(WindowTabs(pages->Handle()), (std::vector<std::string>{"Three", "One", "Two", "Four"}));
  // Moving Three to the front shifts Two to index 2, and the selection follows that page rather
  // than staying on index 1.
  EXPECT_EQ(WindowSelection(pages->Handle()), 2);  // still the page "Two"

  // A hidden tab leaves the window's tabs but keeps its place among the pages. The caption it gets
  // while hidden shows when the tab returns at that same place.
  sheets[0]->SetTabVisible(false);
  sheets[0]->SetCaption("Uno");
  EXPECT_EQ(WindowTabs(pages->Handle()), (std::vector<std::string>{"Three", "Two", "Four"}));
  sheets[0]->SetTabVisible(true);
  EXPECT_EQ(WindowTabs(pages->Handle()), (std::vector<std::string>{"Three", "Uno", "Two", "Four"}));

  // Freeing the active page brings the next one up.
  delete sheets[1];
  // The vector is made to match the remaining pages so that ExpectOnlyShown checks only live
  // sheets, with the added page in the last slot.
  sheets.erase(sheets.begin() + 1);
  sheets.push_back(added);
  EXPECT_EQ(WindowTabs(pages->Handle()), (std::vector<std::string>{"Three", "Uno", "Four"}));
  ExpectOnlyShown(added);
  // Clicking the reordered tabs still finds the right pages.
  ClickTab(pages->Handle(), 0);
  ExpectOnlyShown(sheets[1]);  // "Three"
}

// Each position and style reaches the window as its style bits; left and right tabs are
// always in rows.
TEST(TabControlStyles, PositionAndStyleBecomeWindowStyles) {
  struct TCase {
    TTabPosition Position;
    TTabStyle Style;
    bool MultiLine;
    DWORD Expected;
  };
  // Only these bits are compared, so any other style bits the control sets do not matter.
  // TCS_RIGHT has the same value as TCS_BOTTOM, so the mask covers it too.
  const DWORD mask = TCS_BOTTOM | TCS_VERTICAL | TCS_MULTILINE | TCS_BUTTONS | TCS_FLATBUTTONS;
  const TCase cases[] = {
      {tpTop, tsTabs, false, 0},
      {tpBottom, tsTabs, false, TCS_BOTTOM},
      {tpLeft, tsTabs, false, TCS_VERTICAL | TCS_MULTILINE},
      {tpRight, tsTabs, false, TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE},
      {tpTop, tsButtons, false, TCS_BUTTONS},
      {tpTop, tsFlatButtons, true, TCS_BUTTONS | TCS_FLATBUTTONS | TCS_MULTILINE},
  };
  TForm form(nullptr);
  form.HandleNeeded();
  for (const TCase& c : cases) {
    // The trace number encodes the case as position × 10 + style.
    SCOPED_TRACE(static_cast<int>(c.Position) * 10 + static_cast<int>(c.Style));
    // Each case gets a fresh page control on the stack, destroyed when the iteration ends.
    TPageControl pages(&form);
    pages.SetParent(&form);
    pages.SetTabPosition(c.Position);
    pages.SetStyle(c.Style);
    pages.SetMultiLine(c.MultiLine);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(pages.Handle(), GWL_STYLE)) & mask, c.Expected);
    // Changed on a live window: the window is made again with the new bits.
    pages.SetTabPosition(tpBottom);
    EXPECT_NE(GetWindowLongPtrA(pages.Handle(), GWL_STYLE) & TCS_BOTTOM, 0);
  }
}

// Single-line tabs that do not fit get the system's scroll arrows; in rows they do not.
TEST(TabControlStyles, TabsThatDoNotFitGetScrollArrows) {
  for (const bool multiLine : {false, true}) {
    SCOPED_TRACE(multiLine);
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TPageControl pages(&form);
    pages.SetParent(&form);
    pages.SetBounds(0, 0, 160, 120);
    pages.SetMultiLine(multiLine);
    // Twelve captions of the form "Page N" cannot fit on one line across 160 pixels.
    for (int i = 0; i < 12; ++i) {
      auto* sheet = new TTabSheet(&form);
      sheet->SetCaption("Page " + std::to_string(i));
      sheet->SetPageControl(&pages);
    }
    form.Show();
    // The system's scroll arrows are an up-down child window inside the tab control.
    const HWND arrows = ChildOfClass(pages.Handle(), UPDOWN_CLASSA);
    EXPECT_EQ(arrows != nullptr && IsWindowVisible(arrows), !multiLine);
    // The display area sits under every row of tabs.
    RECT last = pages.TabRect(11);
    // A 2-pixel allowance lets the last row's edge meet the display area's border.
    EXPECT_GE(pages.DisplayRect().top, last.bottom - 2);
  }
}

TEST(TabControlStyles, ImagesReachTheWindowAndLeaveWithTheList) {
  TForm form(nullptr);
  form.HandleNeeded();
  auto* images = new TImageList(&form);
  TTabControl tabs(&form);
  tabs.SetParent(&form);
  tabs.Tabs()->Add("A");
  tabs.SetImages(images);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(tabs.Handle(), TCM_GETIMAGELIST, 0, 0)),
            images->Handle());
  // Freeing the image list clears both the property and the list held by the window, so neither is
  // left pointing at freed images.
  delete images;
  EXPECT_EQ(tabs.Images(), nullptr);
  EXPECT_EQ(SendMessageA(tabs.Handle(), TCM_GETIMAGELIST, 0, 0), 0);
}

// Zero tabs, many tabs and very long captions neither fail nor hang.
TEST(TabControlStyles, BadInputIsTakenCalmly) {
  TForm form(nullptr);
  form.HandleNeeded();
  TTabControl tabs(&form);
  tabs.SetParent(&form);
  // With no tabs the index is -1, and an index past the end is ignored.
  EXPECT_EQ(tabs.TabIndex(), -1);
  tabs.SetTabIndex(3);
  EXPECT_EQ(tabs.TabIndex(), -1);
  // Every seventh caption, 72 of the 500, is 1000 characters long; the rest are 3.
  for (int i = 0; i < 500; ++i) tabs.Tabs()->Add(std::string(i % 7 == 0 ? 1000 : 3, 'x'));
  EXPECT_EQ(SendMessageA(tabs.Handle(), TCM_GETITEMCOUNT, 0, 0), 500);
  // Even so, the display rectangle is never inverted.
  RECT display = tabs.DisplayRect();
  EXPECT_LE(display.left, display.right);
  EXPECT_LE(display.top, display.bottom);
}

// --- Tab sets ----------------------------------------------------------------------------------

class TabSetTest : public ::testing::Test {
 public:
  void SetUp() override {
    form = FormFrom(R"(object F: TForm
  Width = 400
  Height = 200
  object TabSet1: TTabSet
    Left = 0
    Top = 100
    Width = 200
    Height = 21
    Tabs.Strings = (
      'First'
      'Second'
      'Third')
    TabIndex = 0
  end
end)");
    // The set owns the handler registration for the whole fixture, and every test sees its asks in
    // asked.
    set = dynamic_cast<TTabSet*>(form->FindComponent("TabSet1"));
    ASSERT_NE(set, nullptr);
    set->OnChange = MakeMethod<&TabSetTest::Change>(this);
  }
  // NewTab is the tab about to be chosen. Setting AllowChange to false keeps the current one.
  void Change(TObject*, int NewTab, bool& AllowChange) {
    asked.push_back(NewTab);
    AllowChange = allow;
  }
  void Click(HWND Window, POINT At) {
    SendMessageA(Window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(At.x, At.y));
    SendMessageA(Window, WM_LBUTTONUP, 0, MAKELPARAM(At.x, At.y));
  }

  std::unique_ptr<TForm> form;
  TTabSet* set = nullptr;
  std::vector<int> asked;
  bool allow = true;
};

TEST_F(TabSetTest, ClickingATabSelectsItUnlessOnChangeForbidsIt) {
  form->Show();
  EXPECT_EQ(set->TabIndex(), 0);
  EXPECT_FALSE(set->ScrollerShown());
  const RECT second = set->ItemRect(1);
  ASSERT_FALSE(IsRectEmpty(&second));
  // The point is 5 pixels down in the 21-pixel strip, at the middle of the second tab.
  Click(set->Handle(), POINT{(second.left + second.right) / 2, 5});
  EXPECT_EQ(set->TabIndex(), 1);
  allow = false;
  const RECT third = set->ItemRect(2);
  Click(set->Handle(), POINT{(third.left + third.right) / 2, 5});
  EXPECT_EQ(set->TabIndex(), 1);
  // Both clicks asked OnChange, and only the first was allowed.
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
}

// More tabs than room: the scroller shows, tabs that do not fit are left out, and its right
// arrow moves the first tab shown.
TEST_F(TabSetTest, TabsWiderThanTheControlBringTheScroller) {
  // Ten more long captions cannot fit across the 200-pixel set.
  for (int i = 0; i < 10; ++i) set->Tabs()->Add("More tabs " + std::to_string(i));
  form->Show();
  ASSERT_TRUE(set->ScrollerShown());
  TTabScroller* scroller = set->Scroller();
  // The scroller is the first component the set owns.
  EXPECT_EQ(set->Components(0), scroller);
  EXPECT_TRUE(IsWindowVisible(scroller->Handle()));
  EXPECT_EQ(WindowClass(scroller->Handle()), "TTabScroller");
  RECT scrollerRect{};
  GetWindowRect(scroller->Handle(), &scrollerRect);
  // The scroller's screen rectangle is mapped into the set's client coordinates so it can be
  // compared with ItemRect.
  MapWindowPoints(nullptr, set->Handle(), reinterpret_cast<POINT*>(&scrollerRect), 2);
  int shown = 0;
  for (int i = 0; i < set->Tabs()->Count(); ++i) {
    const RECT r = set->ItemRect(i);
    // An empty rectangle marks a tab that was left out for lack of room.
    if (IsRectEmpty(&r)) continue;
    ++shown;
    EXPECT_LE(r.right, scrollerRect.left) << i;
  }
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, set->Tabs()->Count());
  // The right arrow, clicked as the mouse does.
  const LPARAM right = MAKELPARAM(scrollerRect.right - scrollerRect.left - 3, 4);
  SendMessageA(scroller->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, right);
  SendMessageA(scroller->Handle(), WM_LBUTTONUP, 0, right);
  // The first tab shown moves from 0 to 1, so tab 0 is now left out.
  EXPECT_EQ(set->FirstIndex(), 1);
  const RECT first = set->ItemRect(0);
  EXPECT_TRUE(IsRectEmpty(&first));
}

}  // namespace
