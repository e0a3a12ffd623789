// TToolBar's menus under Wine: a drop-down button's menu and the buttons of a main menu.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Menus.h"
#include "message_pump.h"
#include "toolbar_test_support.h"

namespace {

using toolbartest::TClicks;
using toolbartest::ToolBarTest;

// Reports the open menu window, then closes the menu, or chooses its first item.
struct TMenuProbe {
  // Each field is static because the timer callback gets no pointer back to a probe. Shown is the
  // menu's screen rectangle on the first tick that finds it visible. Opened counts ticks that see
  // a visible menu, not menus opened.
  static inline RECT Shown{};
  static inline int Opened = 0;
  static inline bool Choose = false;
  // "#32768" is the class of the system's popup menu windows. Ticks before a menu shows do
  // nothing. In choose mode the first visible tick posts Down then Return to the menu, and later
  // ticks leave it alone. Otherwise every visible tick calls EndMenu, so the menu closes on the
  // first one.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    if (Opened++ == 0) GetWindowRect(menu, &Shown);
    if (Choose && Opened == 1) {
      PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
      return;
    }
    if (!Choose) EndMenu();
  }
  // Resets the statics so a case sees nothing left from the one before. The thread timer has no
  // window and fires every 30 ms. The caller must kill it with the returned id.
  static UINT_PTR Start(bool ChooseFirst) {
    Shown = RECT{};
    Opened = 0;
    Choose = ChooseFirst;
    return SetTimer(nullptr, 0, 30, &Tick);
  }
};

// Notes whether the bar shows the button pressed when the menu is about to open.
struct TPopupNotes {
  ToolBarTest* Test;
  TToolButton* Button;
  std::vector<bool> PressedAtPopup;
  // Runs from the menu's OnPopup, so it catches the button's pressed look at that moment.
  void Popup(TObject*) { PressedAtPopup.push_back(Test->Pressed(Button)); }
};

TEST_F(ToolBarTest, DropDownArrowOpensItsMenuUnderThePressedButton) {
  auto* popup = new TPopupMenu(form.get());
  auto* one = new TMenuItem(form.get());
  one->SetCaption("one");
  popup->Items()->Add(one);
  auto* two = new TMenuItem(form.get());
  two->SetCaption("two");
  popup->Items()->Add(two);
  TClicks clicks;
  one->OnClick = MakeMethod<&TClicks::Clicked>(&clicks);
  Add("x", 0);
  TToolButton* open = Add("open", 1, tbsDropDown);
  open->SetDropdownMenu(popup);
  open->OnClick = MakeMethod<&TClicks::Clicked>(&clicks);
  TPopupNotes notes{this, open, {}};
  popup->OnPopup = MakeMethod<&TPopupNotes::Popup>(&notes);
  // The menu is expected with its top-left corner at the button's bottom-left, in screen
  // coordinates.
  const RECT r = ItemRect(open->Index());
  POINT under{r.left, r.bottom};
  ClientToScreen(bar->Handle(), &under);

  struct TCase {
    const char* Name;
    POINT At;
    bool Choose;
    std::vector<std::string> Clicked;
    int Opened;
  };
  // Four pixels inside the right edge lands on the drop-down arrow, and six inside the left edge
  // on the face. Opened is how many OnPopup calls are expected: 1 for the arrow, 0 for the face.
  const TCase cases[] = {
      {"the arrow, closed", {r.right - 4, (r.top + r.bottom) / 2}, false, {}, 1},
      {"the arrow, first item chosen",
       {r.right - 4, (r.top + r.bottom) / 2},
       true,
       {"item one"},
       1},
      {"the face", {r.left + 6, (r.top + r.bottom) / 2}, false, {"open"}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    clicks.Names.clear();
    notes.PressedAtPopup.clear();
    const UINT_PTR timer = TMenuProbe::Start(c.Choose);
    ClickAt(c.At);
    // The wait ends once as many clicks as expected have been noted.
    voded::test::PumpMessagesUntil([&] { return clicks.Names.size() >= c.Clicked.size(); });
    // The timer is killed before the checks so it cannot act on a later case's menu.
    KillTimer(nullptr, timer);
    EXPECT_EQ(clicks.Names, c.Clicked);
    // For example, Opened 1 expects {true} (pressed when the menu opened), and 0 expects no call
    // at all.
    EXPECT_EQ(notes.PressedAtPopup, std::vector<bool>(static_cast<size_t>(c.Opened), true));
    EXPECT_EQ(TMenuProbe::Opened > 0, c.Opened > 0);
    if (c.Opened) {
      EXPECT_EQ(TMenuProbe::Shown.left, under.x);
      EXPECT_EQ(TMenuProbe::Shown.top, under.y);
    }
    // Whichever way the menu ended, the button is not left pressed.
    EXPECT_FALSE(Pressed(open));
  }
}

// Notes the menu messages the bar's window gets while a button's menu item is open.
struct TMenuMessages {
  std::vector<UINT> Seen;
  TWndMethod Saved;
  // Only the three menu-loop messages are noted. Every message still goes on to the saved
  // procedure, so the bar keeps working.
  void Proc(TMessage& Message) {
    if (Message.Msg == WM_INITMENUPOPUP || Message.Msg == WM_ENTERMENULOOP ||
        Message.Msg == WM_EXITMENULOOP)
      Seen.push_back(Message.Msg);
    Saved(Message);
  }
};

TEST_F(ToolBarTest, MenuButtonsOpenTheirItemsSubMenuOrRunTheItem) {
  auto* menu = new TMainMenu(form.get());
  // Each item is owned by the form and appended to Parent, so siblings keep the order in which
  // they are added.
  auto add = [&](TMenuItem* Parent, const char* Caption) {
    auto* item = new TMenuItem(form.get());
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
  };
  TMenuItem* tools = add(menu->Items(), "Tools");
  TMenuItem* options = add(tools, "Options");
  add(tools, "Colours");
  TMenuItem* help = add(menu->Items(), "Help");
  TClicks clicks;
  // "Colours" gets no handler, so only these three items can add names.
  for (TMenuItem* i : {tools, options, help}) i->OnClick = MakeMethod<&TClicks::Clicked>(&clicks);

  // One button per top-level item: Tools and Help.
  bar->SetMenu(menu);
  ASSERT_EQ(bar->ButtonCount(), 2);
  EXPECT_TRUE(bar->ShowCaptions());
  EXPECT_EQ(bar->Buttons(0)->MenuItem(), tools);
  EXPECT_EQ(bar->Buttons(1)->MenuItem(), help);
  EXPECT_EQ(Text(0), "Tools");
  EXPECT_EQ(Text(1), "Help");
  TMenuMessages messages;
  messages.Saved = bar->WindowProc;
  bar->WindowProc = MakeMethod<&TMenuMessages::Proc>(&messages);

  struct TCase {
    int Button;
    bool Choose;
    std::vector<std::string> Clicked;
    bool Opens;
  };
  // Choosing posts Down then Return, which runs Options, the sub-menu's first item. Help has no
  // sub-menu, so its click runs at once and no menu window is seen.
  const TCase cases[] = {
      // The item's own click comes as its sub-menu opens.
      {0, false, {"item Tools"}, true},
      {0, true, {"item Tools", "item Options"}, true},
      {1, false, {"item Help"}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Button) + (c.Choose ? " chosen" : ""));
    clicks.Names.clear();
    messages.Seen.clear();
    const UINT_PTR timer = TMenuProbe::Start(c.Choose);
    ClickAt(Centre(c.Button));
    voded::test::PumpMessagesUntil([&] { return clicks.Names.size() >= c.Clicked.size(); });
    KillTimer(nullptr, timer);
    EXPECT_EQ(clicks.Names, c.Clicked);
    EXPECT_EQ(TMenuProbe::Opened > 0, c.Opens);
    if (c.Opens) {
      EXPECT_EQ(messages.Seen,
                (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
      const RECT r = ItemRect(c.Button);
      POINT under{r.left, r.bottom};
      ClientToScreen(bar->Handle(), &under);
      EXPECT_EQ(TMenuProbe::Shown.left, under.x);
      EXPECT_EQ(TMenuProbe::Shown.top, under.y);
    }
    EXPECT_FALSE(Pressed(bar->Buttons(c.Button)));
  }
  // Put back before the menu is deleted and the buttons change.
  bar->WindowProc = messages.Saved;

  // The buttons follow their items' captions and enabling.
  help->SetCaption("Assist");
  help->SetEnabled(false);
  Print();
  EXPECT_EQ(Text(1), "Assist");
  EXPECT_FALSE(bar->Buttons(1)->Enabled());
  // The disabled item clears the enabled bit in the window's own entry, not only in the control.
  EXPECT_EQ(Entry(1).fsState & TBSTATE_ENABLED, 0);
  // A menu that goes takes its buttons along.
  delete menu;
  // Deleting the menu clears the bar's reference and removes its buttons from both the control and
  // the window.
  EXPECT_EQ(bar->Menu(), nullptr);
  EXPECT_EQ(bar->ButtonCount(), 0);
  EXPECT_EQ(SendMessageA(bar->Handle(), TB_BUTTONCOUNT, 0, 0), 0);
}

}  // namespace
