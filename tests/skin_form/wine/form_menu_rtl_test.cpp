// Right-to-left menus of a skinned form: the menu bar laid out from its right end, drop-downs
// hanging from their entry's right end, the arrow keys moving through the entries the other
// way, and drop-down items mirrored (glyph column at the right, shortcut at the left).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ImgList.h"
#include "Menus.h"
#include "SkinMessages.h"
#include "form_skin_fixture.h"
#include "menu_test_support.h"

using namespace formtest;
using namespace menutest;
using voded::test::MemoryDib;

namespace {

constexpr COLORREF kPicture = RGB(200, 40, 40);

class FormMenuRightToLeft : public TMenuFormTest {
 protected:
  void SetUp() override {
    TMenuFormTest::SetUp();
    if (HasFatalFailure()) return;
    Open->SetShortCut(scCtrl | 'O');
    Checked = Add(File, "Checked");
    Checked->SetChecked(true);
    Menu->SetBiDiMode(bdRightToLeft);
    PutTestBar(Data.get());
    PutTestMenuSkin(Data.get());
    Skin();
    ASSERT_NE(SkinForm->FMenuBar, nullptr);
  }
  // A right-to-left drop-down's top-right corner: under its entry, at the entry's right end.
  POINT DropDownCorner(int Index) {
    const RECT wr = WindowRect();
    return POINT{wr.left + Button(Index)->FRect.right, wr.top + Button(Index)->FRect.bottom};
  }

  TMenuItem* Checked = nullptr;
};

TEST_F(FormMenuRightToLeft, BarRunsFromTheRightEndAndFollowsTheMenusReadingOrder) {
  // The menu's reading order changed while skinned lays the bar out anew.
  struct Case {
    TBiDiMode Mode;
    bool RightToLeft;
  };
  const Case cases[] = {{bdRightToLeft, true}, {bdLeftToRight, false}, {bdRightToLeft, true}};
  const RECT wr = WindowRect();
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.RightToLeft ? "right to left" : "left to right");
    Menu->SetBiDiMode(c.Mode);
    Pump();
    ASSERT_EQ(Button(0)->FItem, File);
    EXPECT_EQ(SkinForm->FMenuBar->RightToLeft(), c.RightToLeft);
    if (c.RightToLeft) {
      // From the strip's right end less the bar's right margin and 8; each entry left of the
      // one before.
      EXPECT_EQ(Button(0)->FRect.right, w - kRight - kBarMargin - 8);
      for (int i = 1; i < 4; ++i) EXPECT_EQ(Button(i)->FRect.right, Button(i - 1)->FRect.left) << i;
    } else {
      EXPECT_EQ(Button(0)->FRect.left, kLeft + kBarMargin + 4);
      for (int i = 1; i < 4; ++i) EXPECT_EQ(Button(i)->FRect.left, Button(i - 1)->FRect.right) << i;
    }
    // The captions are painted where the buttons are.
    MemoryDib dib(w, h);
    SendMessageA(Handle(), CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib.Dc()), SkinSignature);
    for (int i = 0; i < 4; ++i) EXPECT_GT(dib.Count(Button(i)->FRect, kBarText), 0) << i;
    const RECT past = c.RightToLeft
                          ? RECT{kLeft, kTop, Button(3)->FRect.left, Button(3)->FRect.bottom}
                          : RECT{Button(3)->FRect.right, kTop, w - kRight, Button(3)->FRect.bottom};
    EXPECT_EQ(dib.Count(past, kBarText), 0);
  }
}

TEST_F(FormMenuRightToLeft, DropDownsHangFromTheRightEndAndArrowsMoveTheOtherWay) {
  // Left goes to the next entry (on the left), Right to the previous one (wrapping from the
  // first to the last that opens); Left on an item with a sub-menu opens the sub-menu.
  struct Case {
    const char* Name;
    int Start;
    std::vector<WPARAM> Keys;
    std::vector<int> Opened;
  };
  const Case cases[] = {
      {"click", 0, {}, {0}},
      {"left, left, right, escape", 0, {VK_LEFT, VK_LEFT, VK_RIGHT, VK_ESCAPE}, {0, 1, 2, 1}},
      {"right from the first wraps", 0, {VK_RIGHT, VK_ESCAPE}, {0, 2}},
      {"left into a sub-menu stays", 0, {VK_DOWN, VK_LEFT, VK_ESCAPE, VK_ESCAPE}, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<RECT> got = Click(Button(c.Start), c.Keys);
    std::vector<POINT> bar, all, expected;
    for (int i : c.Opened) expected.push_back(DropDownCorner(i));
    for (const RECT& r : got) {
      const POINT corner{r.right, r.top};
      all.push_back(corner);
      for (int i = 0; i < 4; ++i)
        if (corner.x == DropDownCorner(i).x && corner.y == DropDownCorner(i).y &&
            (bar.empty() || bar.back().x != corner.x))
          bar.push_back(corner);
    }
    EXPECT_EQ(Show(bar), Show(expected)) << "all seen: " << Show(all);
    EXPECT_EQ(SkinForm->FMenuLoop, 0);
    EXPECT_EQ(DropDownScript::OpenMenu(), nullptr);
  }
}

TEST_F(FormMenuRightToLeft, ItemsAreMirrored) {
  // A 160 x 22 item: the glyph box ends 1 pixel and the strip's left margin before the right
  // end (x 140 to 156, from y 1, not centred); the caption ends 3 pixels before it; the
  // shortcut starts 10 pixels right of the text box's left edge (x 11).
  TImageList images(nullptr);
  AddSolidPicture(&images, kPicture);
  Menu->SetImages(&images);
  Open->SetImageIndex(0);
  const RECT glyph{140, 1, 156, 17};
  struct Case {
    const char* Name;
    TMenuItem* Item;
    int Picture;    // picture pixels in the glyph box
    int CheckInk;   // check mark pixels right of the caption
    bool Shortcut;  // text ink at the left
  };
  const Case cases[] = {{"picture and shortcut", Open, 16 * 16, 0, true},
                        {"checked", Checked, 0, CheckMarkInk(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto dib = SendDrawItem(Handle(), File->Handle(), c.Item->Command(),
                            reinterpret_cast<ULONG_PTR>(c.Item), false);
    EXPECT_EQ(dib->Count(glyph, kPicture), c.Picture);
    EXPECT_EQ(dib->Count(RECT{0, 0, 40, 22}, kPicture), 0);
    EXPECT_EQ(dib->Count(RECT{138, 0, 160, 22}, GetSysColor(COLOR_BTNTEXT)), c.CheckInk);
    // The caption ends at the text box's right edge (a letter's bearing away at most).
    int right = -1;
    for (int x = 0; x < 160; ++x)
      if (dib->Count(RECT{x, 3, x + 1, 19}, kMenuText) > 0 && x >= 60) right = x;
    EXPECT_LE(right, 136);
    EXPECT_GE(right, 132);
    EXPECT_EQ(dib->Count(RECT{11, 3, 40, 19}, kMenuText) > 0, c.Shortcut);
    EXPECT_EQ(dib->Count(RECT{0, 3, 11, 19}, kMenuText), 0);
    EXPECT_EQ(dib->At(1, 10), kRing);  // the skin's item frame around it all
  }
  Menu->SetImages(nullptr);
}

}  // namespace
