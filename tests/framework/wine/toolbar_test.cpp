// TToolBar and TToolButton under Wine: what the buttons hand to the system tool bar, clicks
// and hot tracking, the bar read from a form description, and its GDI objects.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "gdi_counter.h"
#include "memory_dib.h"
#include "toolbar_test_support.h"

namespace {

using toolbartest::AddPicture;
using toolbartest::kBlue;
using toolbartest::kGreen;
using toolbartest::kRed;
using toolbartest::MemoryDib;
using toolbartest::TClicks;
using toolbartest::TDrawSpy;
using toolbartest::ToolBarTest;

TEST_F(ToolBarTest, ButtonsHandTheirCaptionPictureAndStyleToTheWindow) {
  images->SetWidth(16);  // a new size empties the list: refill it
  AddPicture(*images, kRed);
  AddPicture(*images, kBlue);
  bar->SetImages(images);
  bar->SetShowCaptions(true);
  struct TCase {
    const char* Caption;
    int Image;
    TToolButtonStyle Style;
    BYTE SystemStyle;
  };
  const TCase cases[] = {{"New", 0, tbsButton, BTNS_BUTTON},
                         {"Bold", 1, tbsCheck, BTNS_CHECK},
                         {"", -1, tbsSeparator, BTNS_SEP},
                         {"Open", 1, tbsDropDown, BTNS_DROPDOWN}};
  // Added while the bar has no window yet.
  for (const TCase& c : cases) Add(c.Caption, c.Image, c.Style);
  // Made before the window, handed over when it is created.
  const HWND w = bar->Handle();
  ASSERT_EQ(SendMessageA(w, TB_BUTTONCOUNT, 0, 0), 4);
  // The bar hands its list's current handle to the window.
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(w, TB_GETIMAGELIST, 0, 0)), images->Handle());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TCase& c = cases[i];
    TToolButton* b = bar->Buttons(i);
    EXPECT_EQ(b->Index(), i);
    EXPECT_EQ(b->ToolBar(), bar);
    const TBBUTTON e = Entry(i);
    // Only three style bits are compared, so a plain button (BTNS_BUTTON is zero) must have none
    // of them.
    EXPECT_EQ(e.fsStyle & (BTNS_SEP | BTNS_CHECK | BTNS_DROPDOWN), c.SystemStyle);
    // A separator's iBitmap holds its width, not a picture, and it has no text.
    if (c.Style != tbsSeparator) {
      EXPECT_EQ(e.iBitmap, c.Image);
      EXPECT_EQ(Text(i), c.Caption);
    }
    // Each control's bounds follow the window's item rectangle.
    const RECT r = ItemRect(i);
    EXPECT_EQ(b->Left(), r.left);
    EXPECT_EQ(b->Top(), r.top);
    EXPECT_EQ(b->Width(), r.right - r.left);
    EXPECT_EQ(b->Height(), r.bottom - r.top);
  }
  // A list emptied and refilled has a new handle: the bar takes it before it draws again.
  images->SetWidth(20);
  // Takes the freed list's place, so the new list cannot come back at the old address.
  HIMAGELIST squatter = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
  images->SetWidth(16);
  AddPicture(*images, kBlue);
  AddPicture(*images, kRed);
  auto dib = Print();
  // Destroyed only after Print, so the slot stays taken while the list is rebuilt and the bar
  // draws.
  ImageList_Destroy(squatter);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(w, TB_GETIMAGELIST, 0, 0)), images->Handle());
  RECT shown;  // the part of the first button the bar's height shows
  const RECT all{0, 0, dib->Width(), dib->Height()}, item = ItemRect(0);
  IntersectRect(&shown, &item, &all);
  EXPECT_GT(dib->Count(shown, kBlue), 50);  // picture 0 is blue now
  // Sized to its buttons on request: a picture with its caption is taller than the default.
  EXPECT_EQ(bar->Height(), 29);
  bar->SetAutoSize(true);
  // Under AutoSize the height becomes the first item's bottom plus 2.
  EXPECT_EQ(bar->Height(), ItemRect(0).bottom + 2);
  // Changed while the window exists.
  bar->Buttons(0)->SetCaption("Fresh");
  bar->Buttons(0)->SetImageIndex(1);
  EXPECT_EQ(Text(0), "Fresh");
  EXPECT_EQ(Entry(0).iBitmap, 1);
  // Taken away again.
  delete bar->Buttons(2);
  EXPECT_EQ(bar->ButtonCount(), 3);
  EXPECT_EQ(SendMessageA(w, TB_BUTTONCOUNT, 0, 0), 3);
  EXPECT_EQ(Text(2), "Open");
  EXPECT_EQ(bar->Buttons(2)->Index(), 2);
}

TEST_F(ToolBarTest, ClicksRunButtonsToggleChecksAndKeepGroupsToOneDown) {
  TClicks clicks;
  const auto onClick = MakeMethod<&TClicks::Clicked>(&clicks);
  TToolButton* plain = Add("plain", 0);
  TToolButton* bold = Add("bold", 0, tbsCheck);
  Add("", -1, tbsSeparator);
  TToolButton* left = Add("left", 1, tbsCheck);
  TToolButton* centre = Add("centre", 1, tbsCheck);
  TToolButton* right = Add("right", 1, tbsCheck);
  TToolButton* off = Add("off", 2);
  for (TToolButton* b : {left, centre, right}) b->SetGrouped(true);
  left->SetDown(true);
  off->SetEnabled(false);
  // The separator gets the handler too, but no case clicks it.
  for (int i = 0; i < bar->ButtonCount(); ++i) bar->Buttons(i)->OnClick = onClick;

  struct TCase {
    TToolButton* Target;
    std::vector<bool> Down;  // bold, left, centre, right afterwards
    const char* Clicked;     // nullptr: no click event
  };
  // Left starts down. Bold toggles on, then off. Centre, then Right, take the group from the one
  // before. A second click on Right leaves it down. The disabled button gives no click and changes
  // no button.
  const TCase cases[] = {
      {plain, {false, true, false, false}, "plain"},
      {bold, {true, true, false, false}, "bold"},
      {bold, {false, true, false, false}, "bold"},
      {centre, {false, false, true, false}, "centre"},
      {right, {false, false, false, true}, "right"},
      {right, {false, false, false, true}, "right"},  // a group keeps one down
      {off, {false, false, false, true}, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target->Caption());
    clicks.Names.clear();
    ClickAt(Centre(c.Target->Index()));
    EXPECT_EQ(clicks.Names,
              c.Clicked ? std::vector<std::string>{c.Clicked} : std::vector<std::string>{});
    TToolButton* checks[] = {bold, left, centre, right};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(checks[i]->Down(), c.Down[i]) << checks[i]->Caption();
      // Down is the control's view and Checked the window's, and every case needs both to agree.
      EXPECT_EQ(Checked(checks[i]), c.Down[i]) << checks[i]->Caption();
    }
  }
  // Down set by the program holds the group to one as well, in the control and the window.
  left->SetDown(true);
  EXPECT_FALSE(right->Down());
  EXPECT_TRUE(Checked(left));
  EXPECT_FALSE(Checked(right));
  // A plain button shown down is pressed; enabled again it clicks.
  plain->SetDown(true);
  EXPECT_TRUE(Pressed(plain));
  plain->SetDown(false);
  EXPECT_FALSE(Pressed(plain));
  off->SetEnabled(true);
  clicks.Names.clear();
  ClickAt(Centre(off->Index()));
  EXPECT_EQ(clicks.Names, std::vector<std::string>{"off"});
}

// A click handler that takes one button away, turns another into a separator and adds one.
struct TReshaper {
  ToolBarTest* Test;
  TToolButton* Gone;
  TToolButton* Gap;
  // Runs inside the bar's click handling, so the buttons change while the window is still
  // dispatching that click.
  void Clicked(TObject*) {
    delete Gone;
    Gap->SetStyle(tbsSeparator);
    Test->Add("added", 2);
  }
};

TEST_F(ToolBarTest, ClickHandlersMayChangeTheButtonsUnderTheWindow) {
  TToolButton* first = Add("first", 0);
  TToolButton* gone = Add("gone", 1);
  TToolButton* gap = Add("gap", 2);
  TReshaper reshape{this, gone, gap};
  first->OnClick = MakeMethod<&TReshaper::Clicked>(&reshape);
  bar->SetShowCaptions(true);
  bar->HandleNeeded();
  // Three buttons minus "gone" plus "added" leaves three: first, gap (now a separator), added.
  ClickAt(Centre(0));
  const HWND w = bar->Handle();
  ASSERT_EQ(bar->ButtonCount(), 3);
  ASSERT_EQ(SendMessageA(w, TB_BUTTONCOUNT, 0, 0), 3);
  const BYTE styles[] = {BTNS_BUTTON, BTNS_SEP, BTNS_BUTTON};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Entry(i).fsStyle & BTNS_SEP, styles[i]) << i;
    // Matching command ids show each button's Index is its position in the window after the
    // changes.
    EXPECT_EQ(Entry(i).idCommand, Entry(bar->Buttons(i)->Index()).idCommand) << i;
  }
  EXPECT_EQ(Text(0), "first");
  EXPECT_EQ(Text(2), "added");
  // The added button clicks like the others.
  TClicks clicks;
  bar->Buttons(2)->OnClick = MakeMethod<&TClicks::Clicked>(&clicks);
  ClickAt(Centre(2));
  EXPECT_EQ(clicks.Names, std::vector<std::string>{"added"});
}

TEST_F(ToolBarTest, MouseMovesMakeTheButtonUnderTheMouseHot) {
  bar->SetFlat(true);
  bar->SetImages(images);
  Add("a", 0);
  Add("b", 1);
  Add("c", 2);
  TDrawSpy spy;
  spy.Attach(bar);
  // Each move goes to a different button than the last, so the hot item changes every step.
  for (int target : {1, 2, 0}) {
    SCOPED_TRACE(target);
    const POINT p = Centre(target);
    SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(SendMessageA(bar->Handle(), TB_GETHOTITEM, 0, 0), target);
    spy.States.clear();
    Print();
    ASSERT_EQ(spy.States.size(), 3u);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(spy.States[static_cast<size_t>(i)].Contains(cdsHot), i == target) << i;
  }
}

// ToolsButton has no caption of its own, and its row expects "Tools" from its menu item. OffButton
// is disabled, so its expected state has neither bit.
constexpr char kDescribed[] = R"(object Described: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 200
  object Pictures: TImageList
    Width = 16
    Height = 16
  end
  object Recent: TPopupMenu
    object RecentOne: TMenuItem
      Caption = 'one.txt'
    end
  end
  object Menu1: TMainMenu
    object ToolsItem: TMenuItem
      Caption = 'Tools'
      object OptionsItem: TMenuItem
        Caption = 'Options'
      end
    end
  end
  object ToolBar1: TToolBar
    Flat = True
    Images = Pictures
    ShowCaptions = True
    object NewButton: TToolButton
      Caption = 'New'
      ImageIndex = 0
    end
    object OpenButton: TToolButton
      Caption = 'Open'
      ImageIndex = 1
      Style = tbsDropDown
      DropdownMenu = Recent
    end
    object Gap: TToolButton
      Style = tbsSeparator
    end
    object BoldButton: TToolButton
      Caption = 'Bold'
      Style = tbsCheck
      Down = True
    end
    object LeftButton: TToolButton
      Caption = 'Left'
      Style = tbsCheck
      Grouped = True
    end
    object RightButton: TToolButton
      Caption = 'Right'
      Style = tbsCheck
      Grouped = True
      Down = True
    end
    object OffButton: TToolButton
      Caption = 'Off'
      Enabled = False
    end
    object ToolsButton: TToolButton
      MenuItem = ToolsItem
    end
  end
end
)";

TEST_F(ToolBarTest, FormDescriptionHoldsABarWithItsButtons) {
  RegisterFrameworkClasses();
  TForm described(nullptr);
  described.ReadFormText(kDescribed);
  auto* b = dynamic_cast<TToolBar*>(described.FindComponent("ToolBar1"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Images(), described.FindComponent("Pictures"));
  EXPECT_TRUE(b->Flat());
  ASSERT_EQ(b->ButtonCount(), 8);
  struct TRow {
    const char* Name;
    const char* Text;
    BYTE Style;
    BYTE State;
  };
  // BTNS_CHECKGROUP is the check bit plus the group bit, so under this mask an ungrouped check
  // button reads as BTNS_CHECK. The separator's text (nullptr) is not read.
  const TRow rows[] = {
      {"NewButton", "New", BTNS_BUTTON, TBSTATE_ENABLED},
      {"OpenButton", "Open", BTNS_DROPDOWN, TBSTATE_ENABLED},
      {"Gap", nullptr, BTNS_SEP, TBSTATE_ENABLED},
      {"BoldButton", "Bold", BTNS_CHECK, TBSTATE_ENABLED | TBSTATE_CHECKED},
      {"LeftButton", "Left", BTNS_CHECKGROUP, TBSTATE_ENABLED},
      {"RightButton", "Right", BTNS_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED},
      {"OffButton", "Off", BTNS_BUTTON, 0},
      {"ToolsButton", "Tools", BTNS_BUTTON, TBSTATE_ENABLED},
  };
  const HWND w = b->Handle();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(rows[i].Name);
    EXPECT_EQ(b->Buttons(i), described.FindComponent(rows[i].Name));
    TBBUTTON e{};
    // The entry is fetched by position, but its text is fetched by command id.
    SendMessageA(w, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(e.fsStyle & (BTNS_SEP | BTNS_CHECKGROUP | BTNS_DROPDOWN), rows[i].Style);
    EXPECT_EQ(e.fsState & (TBSTATE_ENABLED | TBSTATE_CHECKED), rows[i].State);
    if (rows[i].Text) {
      // Big enough for each expected caption plus its terminator.
      char text[32] = {};
      SendMessageA(w, TB_GETBUTTONTEXTA, static_cast<WPARAM>(e.idCommand),
                   reinterpret_cast<LPARAM>(text));
      EXPECT_STREQ(text, rows[i].Text);
    }
  }
  EXPECT_EQ(b->Buttons(1)->DropdownMenu(), described.FindComponent("Recent"));
  EXPECT_EQ(b->Buttons(7)->MenuItem(), described.FindComponent("ToolsItem"));
}

TEST_F(ToolBarTest, MadePaintedAndFreedGivesTheGdiCountBack) {
  // The scope's GDI count is compared at the end, after the inner block has destroyed the form and
  // everything made with it as owner.
  voded::test::GdiLeakScope scope;
  {
    auto owner = std::make_unique<TForm>(nullptr);
    owner->SetBounds(0, 0, 300, 100);
    auto* pictures = new TImageList(owner.get());
    AddPicture(*pictures, kRed);
    AddPicture(*pictures, kBlue);
    auto* b = new TToolBar(owner.get());
    b->SetParent(owner.get());
    b->SetImages(pictures);
    b->SetShowCaptions(true);
    for (int i = 0; i < 4; ++i) {
      auto* button = new TToolButton(owner.get());
      button->SetCaption("B" + std::to_string(i));
      button->SetImageIndex(i % 2);
      button->SetStyle(i == 2 ? tbsCheck : tbsButton);
      button->SetParent(b);
    }
    TDrawSpy spy;
    spy.BarFill = kBlue;
    spy.ButtonFill = kGreen;
    spy.Attach(b);
    // The bar is painted both into a memory DIB and on screen, so both drawing paths make and free
    // their GDI objects before the count is taken.
    MemoryDib dib(b->Width(), b->Height());
    dib.PrintClient(b->Handle());
    owner->Show();
    UpdateWindow(owner->Handle());
    voded::test::PumpMessages();
  }
  // Checked after the block ends, when the form is gone.
  EXPECT_TRUE(scope.NothingGrew());
}

}  // namespace
