// Owner-drawn menu items of a skinned form: each kind of item painted from the test's own
// MenuItem strip over the menu background colour, sizes that do not depend on what the system
// prefilled, the system menu's entries, and the application's own item handlers kept when
// the skin comes and goes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GdiHandles.h"
#include "ImgList.h"
#include "Menus.h"
#include "form_skin_fixture.h"
#include "memory_dib.h"
#include "menu_test_support.h"

using namespace formtest;
using voded::test::MemoryDib;
using namespace menutest;

namespace {

constexpr COLORREF kPicture = RGB(200, 40, 40);

struct AppHandler {
  int Draws = 0;
  void Draw(TObject*, TCanvas* Canvas, const RECT& R, bool) {
    ++Draws;
    Canvas->Brush()->SetColor(static_cast<TColor>(RGB(1, 250, 1)));
    Canvas->FillRect(R);
  }
};

class FormMenuItems : public TSkinnedFormTest {
 protected:
  void SetUp() override {
    TSkinnedFormTest::SetUp();
    if (HasFatalFailure()) return;
    Menu = new TMainMenu(Form);
    auto add = [&](TMenuItem* parent, const char* caption) {
      return AddMenuItem(Form, parent, caption);
    };
    File = add(Menu->Items(), "&File");
    Normal = add(File, "Normal");
    Disabled = add(File, "Disabled");
    Disabled->SetEnabled(false);
    Checked = add(File, "Checked");
    Checked->SetChecked(true);
    Radio = add(File, "Radio");
    Radio->SetRadioItem(true);
    Radio->SetChecked(true);
    Line = add(File, "-");
    Own = add(File, "Own");
    Own->OnDrawItem = MakeMethod<&AppHandler::Draw>(&App);
    Form->SetMenu(Menu);
    Popup = new TPopupMenu(Form);
    PopupItem = add(Popup->Items(), "Popup entry");
    Plain = new TPopupMenu(Form);
    Plain->SetTag(Data->DisableTag);
    PlainItem = add(Plain->Items(), "Left alone");
    PutTestMenuSkin(Data.get());
    Skin();
  }

  // Sends WM_DRAWITEM for Item (framework item) or for a system menu entry into a fresh DIB.
  std::unique_ptr<MemoryDib> DrawItem(TMenuItem* Item, bool Selected, int W = 160, int H = 22,
                                      HMENU Menu = nullptr, UINT Id = 0) {
    return SendDrawItem(Handle(), Item ? File->Handle() : Menu, Item ? Item->Command() : Id,
                        reinterpret_cast<ULONG_PTR>(Item), Selected, W, H);
  }

  TMainMenu* Menu = nullptr;
  TMenuItem *File, *Normal, *Disabled, *Checked, *Radio, *Line, *Own;
  TPopupMenu *Popup = nullptr, *Plain = nullptr;
  TMenuItem *PopupItem, *PlainItem;
  AppHandler App;
};

TEST_F(FormMenuItems, EachKindOfItemIsPaintedFromTheSkinStrip) {
  const COLORREF btnText = GetSysColor(COLOR_BTNTEXT);
  const RECT glyph{4, 0, 24, 22}, text{24, 0, 150, 22};
  struct Case {
    const char* Name;
    TMenuItem* Item;
    bool Selected;
    COLORREF Inside;  // at the item's right end, away from the text
    COLORREF Ink;     // the text's colour, and none of kMenuText unless it is that
  };
  const Case cases[] = {{"normal", Normal, false, kMenuBg, kMenuText},
                        {"selected", Normal, true, kSelected, kHilightText},
                        {"disabled", Disabled, false, kMenuBg, kShadow},
                        {"checked", Checked, false, kMenuBg, kMenuText},
                        {"radio", Radio, false, kMenuBg, kMenuText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto dib = DrawItem(c.Item, c.Selected);
    EXPECT_EQ(dib->At(1, 10), c.Selected ? kSelected : kRing);
    EXPECT_EQ(dib->At(80, 1), c.Selected ? kSelected : kRing);
    EXPECT_EQ(dib->At(150, 11), c.Inside);
    EXPECT_GT(dib->Count(text, c.Ink), 0);
    if (c.Ink != kMenuText) {
      EXPECT_EQ(dib->Count(text, kMenuText), 0);
    }
    if (c.Item == Checked) {
      EXPECT_EQ(dib->Count(glyph, btnText), CheckMarkInk());
    }
    if (c.Item == Radio) {
      // A dot in the glyph column's middle.
      EXPECT_EQ(dib->At(4 + 1 + 8, 12), btnText);
      EXPECT_NE(dib->At(4 + 1 + 8 + 6, 12), btnText);
    }
    if (c.Item == Normal) {
      EXPECT_EQ(dib->Count(glyph, btnText), 0);
    }
  }
}

TEST_F(FormMenuItems, SeparatorsAndImages) {
  // A separator shows rows 12-19 of frame 2 (an 8-pixel item), its middle stretched; one
  // narrower than its two margins leaves the middle out instead of mirroring it.
  struct Case {
    int W;
    std::vector<std::pair<int, COLORREF>> Row6;  // x and colour in row 6
  };
  const Case cases[] = {{160, {{1, kLineLeft}, {80, kLineMiddle}, {158, kLineRight}}},
                        {4, {{0, kLineLeft}, {1, kLineRight}, {2, kLineRight}, {3, kLineRight}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.W);
    auto dib = DrawItem(Line, false, c.W, 8);
    for (const auto& [x, colour] : c.Row6) EXPECT_EQ(dib->At(x, 6), colour) << x;
    EXPECT_EQ(dib->At(c.W / 2, 1), kMenuBg);  // the magenta rows show the background
    if (c.W == 4) {
      EXPECT_EQ(dib->Count(RECT{0, 0, 4, 8}, kLineMiddle), 0);
    }
  }

  // Pictures from the menu's image list sit in the glyph column.
  TImageList images(nullptr);
  AddSolidPicture(&images, kPicture);
  Menu->SetImages(&images);
  Normal->SetImageIndex(0);
  auto dib = DrawItem(Normal, false);
  EXPECT_EQ(dib->Count(RECT{4, 0, 24, 22}, kPicture), 16 * 16);
  Menu->SetImages(nullptr);
}

TEST_F(FormMenuItems, WithTheSkinnedMenuBarAloneTheMainMenusItemsAreTheSkins) {
  // Loading makes the menu kinds exclusive: with xcMainMenu the items get no skin handlers,
  // and the skinned bar's drop-downs draw the main menu's items without a handler of their
  // own; the application's handler and the other menus' items stay the framework's.
  SkinForm->InitMainMenu(false);
  ASSERT_FALSE(Normal->OnDrawItem);
  struct Case {
    TSkinControlTypes Kinds;
    COLORREF Selected;  // at the selected item's right end
  };
  const Case cases[] = {{TSkinControlTypes{xcMainMenu, xcPopupMenu}, kSelected},
                        {TSkinControlTypes{xcPopupMenu}, GetSysColor(COLOR_HIGHLIGHT)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Selected == kSelected ? "skinned bar" : "system bar");
    Data->SkinControls = c.Kinds;
    EXPECT_EQ(DrawItem(Normal, true)->At(150, 11), c.Selected);
    const int draws = App.Draws;
    EXPECT_EQ(DrawItem(Own, true)->At(150, 11), RGB(1, 250, 1));
    EXPECT_EQ(App.Draws, draws + 1);
    EXPECT_NE(DrawItem(PlainItem, true)->At(150, 11), kSelected);
  }
}

TEST_F(FormMenuItems, SystemMenuEntriesAreDrawnAndMeasuredFromTheirText) {
  HMENU system = GetSystemMenu(Handle(), FALSE);
  ASSERT_NE(system, nullptr);
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    auto dib = DrawItem(nullptr, false, 160, 22, system, SC_CLOSE);
    EXPECT_EQ(dib->At(1, 10), kRing);
    EXPECT_EQ(dib->At(155, 11), kMenuBg);
    EXPECT_GT(dib->Count(RECT{24, 0, 150, 22}, enabled ? kMenuText : kShadow), 0);
  }
  EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);

  // Width: the text and 26 pixels and the strip's left margin; height: the text's and 4,
  // whatever the system prefilled.
  char text[80] = {};
  GetMenuStringA(system, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
  TWindowDC screen(nullptr);
  const LOGFONTA menuFont = Screen->MenuFont()->LogFont();
  TOwnedFont font(CreateFontIndirectA(&menuFont));
  TSelectObject select(screen.Get(), font.Get());
  SIZE extent{};
  GetTextExtentPoint32A(screen.Get(), text, static_cast<int>(strlen(text)), &extent);
  for (UINT prefilled : {16u, 40u}) {
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_MENU;
    m.itemID = SC_CLOSE;
    m.itemHeight = prefilled;
    SendMessageA(Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
    EXPECT_EQ(static_cast<int>(m.itemWidth), extent.cx + 26 + kMargin);
    EXPECT_EQ(static_cast<int>(m.itemHeight), extent.cy + 4);
  }
}

TEST_F(FormMenuItems, FrameworkItemsMeasureWiderThanTheStandardByTheSkinsRoom) {
  const SIZE standard = StandardItemSize(Normal);
  for (UINT prefilled : {16u, 40u}) {
    const SIZE measured = MeasuredItemSize(Handle(), Normal, prefilled);
    EXPECT_EQ(measured.cx, standard.cx + kMargin + 35);
    EXPECT_EQ(measured.cy, standard.cy);
  }
}

TEST_F(FormMenuItems, ApplicationHandlersSurviveSkinningAndUnskinning) {
  // While skinned: the application's handler stays on its item and is called; the others and
  // the popup menu draw from the skin; a popup menu tagged with DisableTag is left alone.
  auto dib = DrawItem(Own, false);
  EXPECT_EQ(App.Draws, 1);
  EXPECT_EQ(dib->At(150, 11), RGB(1, 250, 1));
  EXPECT_TRUE(Normal->OnDrawItem);
  EXPECT_TRUE(Menu->OwnerDraw());
  EXPECT_TRUE(Popup->OwnerDraw());
  EXPECT_TRUE(PopupItem->OnDrawItem);
  EXPECT_FALSE(Plain->OwnerDraw());
  EXPECT_FALSE(PlainItem->OnDrawItem);
  MemoryDib popupDib(160, 22);
  TCanvas canvas;
  canvas.SetHandle(popupDib.Dc());
  canvas.Font()->Assign(Screen->MenuFont());
  PopupItem->DrawItem(&canvas, RECT{0, 0, 160, 22}, true);
  canvas.SetHandle(nullptr);
  EXPECT_EQ(popupDib.At(150, 11), kSelected);

  SkinForm->UnSubclass();
  EXPECT_FALSE(Normal->OnDrawItem);
  EXPECT_FALSE(Normal->OnMeasureItem);
  EXPECT_FALSE(PopupItem->OnDrawItem);
  EXPECT_FALSE(Popup->OwnerDraw());
  // The application's handler is still there and the menu still owner-drawn for it.
  EXPECT_TRUE(Own->OnDrawItem == MakeMethod<&AppHandler::Draw>(&App));
  EXPECT_TRUE(Menu->OwnerDraw());
  DrawItem(Own, true);
  EXPECT_EQ(App.Draws, 2);
  // The other items draw in the standard look again.
  auto plain = DrawItem(Normal, true);
  EXPECT_EQ(plain->At(150, 11), GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace
