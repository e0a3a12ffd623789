// The skinned menu bar: the strip painted from the test's MenuBar image, buttons placed and hot
// tracked, the menu loop (click, Left/Right, Esc, Alt+accelerator) checked as the sequence of
// drop-downs it opened, commands posted once, the window's menu given back on unskinning, and
// menus of bad shapes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MessageRecorder.h"
#include "SkinMessages.h"
#include "form_skin_fixture.h"
#include "key_script.h"
#include "memory_dib.h"
#include "menu_test_support.h"

using namespace formtest;
using namespace keytest;
using voded::test::MemoryDib;
using namespace menutest;

namespace {

struct Clicks {
  int File = 0, Help = 0, Open = 0;
  void OnFile(TObject*) { ++File; }
  void OnHelp(TObject*) { ++Help; }
  void OnOpen(TObject*) { ++Open; }
};

class FormMenuBar : public TMenuFormTest {
 protected:
  void SetUp() override {
    TMenuFormTest::SetUp();
    if (HasFatalFailure()) return;
    View->SetEnabled(false);
    File->OnClick = MakeMethod<&Clicks::OnFile>(&Count);
    Help->OnClick = MakeMethod<&Clicks::OnHelp>(&Count);
    Open->OnClick = MakeMethod<&Clicks::OnOpen>(&Count);
    PutTestBar(Data.get());
    Skin();
    ASSERT_NE(SkinForm->FMenuBar, nullptr);
  }
  // Where the drop-down of a button must open: under it, at its left edge.
  POINT DropDownAt(TMenuBtn* B) {
    const RECT wr = WindowRect();
    return POINT{wr.left + B->FRect.left, wr.top + B->FRect.bottom};
  }
  static std::vector<POINT> TopLeft(const std::vector<RECT>& Rects) {
    std::vector<POINT> corners;
    for (const RECT& r : Rects) corners.push_back(POINT{r.left, r.top});
    return corners;
  }

  Clicks Count;
};

TEST_F(FormMenuBar, StripIsPaintedFromTheSkinAndTheMenuLeavesTheWindow) {
  EXPECT_EQ(GetMenu(Handle()), nullptr);
  const int menuHeight = GetSystemMetrics(SM_CYMENU);
  RECT wr{};
  GetWindowRect(Handle(), &wr);
  POINT origin{0, 0};
  ClientToScreen(Handle(), &origin);
  EXPECT_EQ(origin.y - wr.top, kTop + menuHeight);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  for (bool active : {true, false}) {
    SCOPED_TRACE(active ? "active" : "inactive");
    SkinForm->FActive = active;
    MemoryDib dib(w, h);
    SendMessageA(Handle(), CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib.Dc()), SkinSignature);
    EXPECT_EQ(dib.At(w - kRight - 3, kTop + 2), active ? kActive : kInactive);
    // Buttons one after the other inside the strip, captions in the bar's text colour; the
    // disabled entry in the shadow colour.
    int left = kLeft;
    for (int i = 0; i < 4; ++i) {
      TMenuBtn* b = Button(i);
      EXPECT_GE(b->FRect.left, left) << i;
      EXPECT_EQ(b->FRect.top, kTop);
      EXPECT_EQ(b->FRect.bottom, kTop + menuHeight - 1);
      left = b->FRect.right;
      const bool enabled = i != 2;
      EXPECT_GT(dib.Count(b->FRect, enabled ? kBarText : kShadow), 0) << i;
      EXPECT_EQ(dib.Count(b->FRect, enabled ? kShadow : kBarText), 0) << i;
    }
    EXPECT_LT(left, w - kRight);
  }
  SkinForm->FActive = 1;
}

TEST_F(FormMenuBar, HotTrackingFollowsTheMouseOverTheEntries) {
  struct Case {
    int Over;  // button index, -1: the caption
    int Hot;
  };
  const Case cases[] = {{1, 1}, {0, 0}, {3, 3}, {-1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Over);
    LPARAM at = c.Over >= 0 ? ScreenPoint(Button(c.Over)) : [&] {
      RECT wr{};
      GetWindowRect(Handle(), &wr);
      return MAKELPARAM(wr.left + 40, wr.top + 10);
    }();
    SendMessageA(Handle(), WM_NCMOUSEMOVE, c.Over >= 0 ? HTMENU : HTCAPTION, at);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(SkinForm->FHotObject == Button(i), i == c.Hot) << i;
      EXPECT_EQ(Button(i)->FDrawState, i == c.Hot ? 3 : 1) << i;
    }
  }
}

TEST_F(FormMenuBar, MenuLoopMovesBetweenDropDownsAndEnds) {
  // Right goes to the next entry that opens (the disabled View and the command Help are passed
  // over, the last wraps to the first), Left to the previous, Esc ends the loop.
  struct Case {
    const char* Name;
    int Start;
    std::vector<WPARAM> Keys;
    std::vector<int> Opened;  // buttons whose drop-downs opened, in order
  };
  const Case cases[] = {
      {"click", 0, {}, {0}},
      {"right, right, left, escape", 0, {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_ESCAPE}, {0, 1, 0, 1}},
      {"left from the first wraps", 0, {VK_LEFT, VK_ESCAPE}, {0, 1}},
      {"right into a sub-menu stays", 0, {VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<POINT> got = TopLeft(Click(Button(c.Start), c.Keys));
    // Only the drop-downs of the bar count (a nested sub-menu opens elsewhere).
    std::vector<POINT> expected;
    for (int i : c.Opened) expected.push_back(DropDownAt(Button(i)));
    std::vector<POINT> bar;
    for (const POINT& p : got)
      for (int i = 0; i < 4; ++i)
        if (p.x == DropDownAt(Button(i)).x && p.y == DropDownAt(Button(i)).y &&
            (bar.empty() || bar.back().x != p.x))
          bar.push_back(p);
    EXPECT_EQ(Show(bar), Show(expected)) << "all seen: " << Show(got);
    EXPECT_EQ(SkinForm->FMenuLoop, 0);
    EXPECT_EQ(DropDownScript::OpenMenu(), nullptr);
  }
  EXPECT_EQ(Count.Open, 0);
}

TEST_F(FormMenuBar, KeyboardOpensTheEntryOfItsAccelerator) {
  struct Case {
    const char* Name;
    WORD Alt;  // VK_MENU held with Key, or 0
    WORD Key;
    int Opened;  // -1: nothing opens
  };
  const Case cases[] = {{"Alt+E", VK_MENU, 'E', 1},
                        {"Alt+F", VK_MENU, 'F', 0},
                        {"F10", 0, VK_F10, 0},
                        {"Alt+V, disabled", VK_MENU, 'V', -1},
                        {"Alt+Q, no such entry", VK_MENU, 'Q', -1}};
  SetFocus(Handle());
  Pump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<RECT> opened;
    const bool ran = KeyScript::Run({
        {InputHandled,
         [&] {
           if (c.Alt)
             Chord({c.Alt, c.Key});
           else
             Chord({c.Key});
         }},
        // Settled: the keys were handled (inside a menu loop too) and what they open is up.
        {[&] { return InputHandled() && (c.Opened < 0 || DropDownScript::OpenMenu()); },
         [&] {
           if (HWND menu = DropDownScript::OpenMenu()) {
             opened.emplace_back();
             GetWindowRect(menu, &opened.back());
           }
           Chord({VK_ESCAPE});
         }},
        {[&] { return InputHandled() && !SkinForm->FMenuLoop && !DropDownScript::OpenMenu(); },
         nullptr},
    });
    EXPECT_TRUE(ran) << "the keys' effect never showed, or the bar never let go";
    const std::vector<POINT> got = TopLeft(opened);
    if (c.Opened < 0) {
      EXPECT_EQ(Show(got), "");
    } else {
      ASSERT_EQ(got.size(), 1u);
      const POINT at = DropDownAt(Button(c.Opened));
      EXPECT_EQ(got.front().x, at.x);
      EXPECT_EQ(got.front().y, at.y);
    }
  }
  EXPECT_EQ(Count.Help, 0);
}

TEST_F(FormMenuBar, CommandsArePostedOnceAndDropDownsPostNone) {
  TMessageRecorder rec;
  TWindowProcSpy spy(Form, rec, "form");
  Click(Button(3));  // Help: a command entry
  Click(Button(0));  // File: a drop-down entry
  Click(Button(2));  // View: disabled
  EXPECT_EQ(Count.Help, 1);
  EXPECT_EQ(Count.File, 1);  // told it opens, without a command
  EXPECT_TRUE(rec.Matches({Msg("form", WM_COMMAND, Help->Command())}));
  spy.Restore();
}

TEST_F(FormMenuBar, UnskinningGivesTheWindowItsMenuBack) {
  Click(Button(0));
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  GetMenuItemInfoA(File->Handle(), 0, TRUE, &info);
  EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u);  // drawn by the skin while it is on
  RECT before{}, after{};
  GetClientRect(Handle(), &before);
  SkinForm->UnSubclass();
  EXPECT_EQ(SkinForm->FMenuBar, nullptr);
  EXPECT_EQ(GetMenu(Handle()), Menu->Handle());
  GetMenuItemInfoA(File->Handle(), 0, TRUE, &info);
  EXPECT_EQ(info.fType & MFT_OWNERDRAW, 0u);
  GetClientRect(Handle(), &after);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

TEST_F(FormMenuBar, MenusOfBadShapesAreSafe) {
  // Empty, "&" alone and at the end, 1000 characters, 200 entries, ten levels deep.
  // Built apart and then given to the form: one change of the window's menu.
  Menu = new TMainMenu(Form);
  const std::string cases[] = {"", "&", "Tail&", std::string(1000, 'W')};
  for (const std::string& caption : cases) Add(Menu->Items(), caption.c_str());
  for (int i = 0; i < 196; ++i) Add(Menu->Items(), "E");
  TMenuItem* deep = Add(Menu->Items()->Items(1), "1");
  for (int level = 2; level <= 10; ++level) deep = Add(deep, std::to_string(level).c_str());
  Form->SetMenu(Menu);
  Pump();
  TVuvAdidMenu* bar = SkinForm->FMenuBar;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->FButtons.size(), 200u);
  RECT wr{};
  GetWindowRect(Handle(), &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  MemoryDib dib(w, h);
  SendMessageA(Handle(), CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib.Dc()), SkinSignature);
  const RECT strip{kLeft, kTop, w - kRight, kTop + GetSystemMetrics(SM_CYMENU)};
  for (auto& b : bar->FButtons) {
    if (IsRectEmpty(&b->FRect)) continue;
    EXPECT_GE(b->FRect.left, strip.left);
    EXPECT_LE(b->FRect.right, strip.right);
  }
  // An empty caption cannot be hit; the ten levels are walked.
  EXPECT_TRUE(IsRectEmpty(&bar->FButtons[0]->FRect));
  SkinForm->WMINITMENU(Menu->Items()->Items(1)->Handle());
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfoA(deep->Parent()->Handle(), 0, TRUE, &info));
  EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u);
  // Opening the 1000-character entry's neighbours and the empty menu end normally.
  Click(bar->FButtons[1].get());
  Form->SetMenu(new TMainMenu(Form));  // no entries at all
  Pump();
  EXPECT_EQ(SkinForm->FMenuBar->FButtons.size(), 0u);
  SendMessageA(Handle(), CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib.Dc()), SkinSignature);
}

}  // namespace
