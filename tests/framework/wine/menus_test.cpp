// Menus: owner-drawn items (how they are put in the Win32 menu, the measure and draw messages
// reaching the item's handlers or the standard look), shortcut texts.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "memory_dib.h"

using voded::test::MemoryDib;

namespace {

// Reads the item at a zero-based position (the TRUE argument counts positions, not command ids),
// fetching its type, item data, text, submenu and state in one call. The caption is copied into
// Text, up to TextSize characters.
MENUITEMINFOA ItemInfo(HMENU Menu, int Position, char* Text, UINT TextSize) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | MIIM_SUBMENU | MIIM_STATE;
  info.dwTypeData = Text;
  info.cch = TextSize;
  GetMenuItemInfoA(Menu, static_cast<UINT>(Position), TRUE, &info);
  return info;
}

TEST(MenusTest, OwnerDrawnMenusKeepTextAndCarryTheirItems) {
  struct Case {
    const char* Name;
    bool Main, OwnerDraw, Images;
    bool TopOwnerDrawn, SubOwnerDrawn;
  };
  // In a main menu the bar's own entries stay text in every case, and only the entries of its
  // submenus turn owner-drawn, either because OwnerDraw is set or because an image list is given.
  // In a popup menu both levels follow OwnerDraw.
  const Case cases[] = {
      {"plain main menu", true, false, false, false, false},
      {"owner-drawn main menu: the bar's entries stay text", true, true, false, false, true},
      {"main menu with images", true, false, true, false, true},
      {"owner-drawn popup menu", false, true, false, true, true},
      {"plain popup menu", false, false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every menu, item and image list below is owned by this stack component, so each case starts
    // fresh and its objects go when the iteration ends.
    TComponent owner(nullptr);
    TMenu* menu = c.Main ? static_cast<TMenu*>(new TMainMenu(&owner))
                         : static_cast<TMenu*>(new TPopupMenu(&owner));
    // The image list is made in every case but only handed to the menu when c.Images is set, so
    // that flag is the only difference between the cases.
    auto* images = new TImageList(&owner);
    auto* file = new TMenuItem(&owner);
    file->SetCaption("&File");
    auto* open = new TMenuItem(&owner);
    open->SetCaption("&Open");
    open->SetShortCut(scCtrl | 'O');
    auto* line = new TMenuItem(&owner);
    line->SetCaption("-");
    menu->Items()->Add(file);
    file->Add(open);
    file->Add(line);
    // OwnerDraw and Images are set after the items are already in place, so the test checks that
    // both reach items that were built earlier.
    menu->SetOwnerDraw(c.OwnerDraw);
    if (c.Images) menu->SetImages(images);

    char text[80] = {};
    // The same text buffer is reused for each item, and each read overwrites the one before it.
    MENUITEMINFOA top = ItemInfo(menu->Handle(), 0, text, sizeof text);
    EXPECT_EQ((top.fType & MFT_OWNERDRAW) != 0, c.TopOwnerDrawn);
    EXPECT_STREQ(text, "&File");
    // The item data of each Win32 entry is the address of its TMenuItem. FindItemByData turns that
    // address back into the item.
    EXPECT_EQ(top.dwItemData, reinterpret_cast<ULONG_PTR>(file));
    // This is an ASSERT because the reads that follow go through file's own submenu handle.
    ASSERT_EQ(top.hSubMenu, file->Handle());
    MENUITEMINFOA sub = ItemInfo(file->Handle(), 0, text, sizeof text);
    EXPECT_EQ((sub.fType & MFT_OWNERDRAW) != 0, c.SubOwnerDrawn);
    // The shortcut's text is joined to the caption after a tab, which is where Win32 menus put the
    // right-aligned accelerator column.
    EXPECT_STREQ(text, "&Open\tCtrl+O");
    EXPECT_EQ(menu->FindItemByData(sub.dwItemData), open);
    MENUITEMINFOA sep = ItemInfo(file->Handle(), 1, text, sizeof text);
    // A caption of "-" becomes a separator entry rather than text.
    EXPECT_NE(sep.fType & MFT_SEPARATOR, 0u);
    // A value that is no item of the menu is never taken for one.
    EXPECT_EQ(menu->FindItemByData(reinterpret_cast<ULONG_PTR>(&owner)), nullptr);
    // Zero item data is rejected as well, as is the owner's address above.
    EXPECT_EQ(menu->FindItemByData(0), nullptr);
  }
}

// Records what the owner-draw handlers of one item were called with, so the test can tell them
// from the standard drawing.
struct Handlers {
  int Draws = 0, Measures = 0;
  RECT Rect{};
  bool Selected = false;
  // The -1 starting values let the checks below show that Measure actually ran and saw positive
  // sizes.
  int GivenWidth = -1, GivenHeight = -1;
  void Draw(TObject*, TCanvas* Canvas, const RECT& R, bool S) {
    ++Draws;
    Rect = R;
    Selected = S;
    // A green that no system colour is expected to match, so a pixel of it proves the handler
    // painted that spot.
    Canvas->Brush()->SetColor(static_cast<TColor>(RGB(10, 200, 30)));
    Canvas->FillRect(R);
  }
  void Measure(TObject*, TCanvas*, int& W, int& H) {
    ++Measures;
    GivenWidth = W;
    GivenHeight = H;
    // Widening by 100 makes the handler's change visible in the size sent back to the system. For
    // example, a standard width of 60 would come back as 160.
    W += 100;
  }
};

TEST(MenusTest, ItemMessagesReachTheItemOrTheStandardLook) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 300, 200);
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(&form);
  file->SetCaption("&File");
  auto* own = new TMenuItem(&form);
  own->SetCaption("Own");
  auto* plain = new TMenuItem(&form);
  plain->SetCaption("Plain");
  menu->Items()->Add(file);
  file->Add(own);
  file->Add(plain);
  // Only the submenu's entries become owner-drawn. The form reaches them through its menu once
  // SetMenu has run.
  menu->SetOwnerDraw(true);
  form.SetMenu(menu);
  Handlers h;
  // Only own gets handlers. plain has none and must fall back to the framework's standard look.
  own->OnDrawItem = MakeMethod<&Handlers::Draw>(&h);
  own->OnMeasureItem = MakeMethod<&Handlers::Measure>(&h);

  // Measuring: the handler starts from the standard size, whatever the system prefilled.
  int heights[2] = {};
  int widths[2] = {};
  // Two very different prefilled heights must give the same result. This shows the framework
  // replaces itemHeight with its own standard size before it calls the handler.
  const UINT prefilled[2] = {16, 99};
  for (int i = 0; i < 2; ++i) {
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_MENU;
    m.itemID = own->Command();
    m.itemHeight = prefilled[i];
    m.itemData = reinterpret_cast<ULONG_PTR>(own);
    // A return of 1 means the form treated the message as its own.
    EXPECT_EQ(SendMessageA(form.Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m)), 1);
    widths[i] = static_cast<int>(m.itemWidth);
    heights[i] = static_cast<int>(m.itemHeight);
  }
  EXPECT_EQ(h.Measures, 2);
  EXPECT_EQ(heights[0], heights[1]);
  EXPECT_EQ(widths[0], widths[1]);
  // The width the system receives is exactly the handler's input plus the 100 it added.
  EXPECT_EQ(widths[0], h.GivenWidth + 100);
  EXPECT_GT(h.GivenWidth, 0);
  EXPECT_GT(h.GivenHeight, 0);

  // Drawing: the item's handler, or the standard look in the system's menu colours.
  struct DrawCase {
    const char* Name;
    TMenuItem* Item;
    bool Selected;
    COLORREF Background;  // at the item's right end, away from any text
  };
  // The handler ignores selection and always paints green. The standard look uses the menu colour,
  // or the highlight colour when the item is selected.
  const DrawCase draws[] = {{"own handler", own, true, RGB(10, 200, 30)},
                            {"standard, normal", plain, false, GetSysColor(COLOR_MENU)},
                            {"standard, selected", plain, true, GetSysColor(COLOR_HIGHLIGHT)}};
  for (const DrawCase& c : draws) {
    SCOPED_TRACE(c.Name);
    // The marker colour shows which pixels were painted. rcItem spans rows 2 to 21, so row 0 must
    // keep the marker, and column 117 lies near the right end, away from any caption text.
    MemoryDib dib(120, 24);
    dib.Fill(RGB(1, 2, 3));
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_MENU;
    d.itemID = c.Item->Command();
    d.itemState = c.Selected ? ODS_SELECTED : 0;
    // For menu items, hwndItem carries the menu handle rather than a window.
    d.hwndItem = reinterpret_cast<HWND>(file->Handle());
    d.hDC = dib.Dc();
    d.rcItem = {0, 2, 120, 22};
    d.itemData = reinterpret_cast<ULONG_PTR>(c.Item);
    EXPECT_EQ(SendMessageA(form.Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d)), 1);
    EXPECT_EQ(dib.At(117, 12), c.Background);
    EXPECT_EQ(dib.At(117, 0), RGB(1, 2, 3));  // nothing outside the item
  }
  // Only the first case reached the handler, which got the selected state and the rectangle as
  // sent.
  EXPECT_EQ(h.Draws, 1);
  EXPECT_TRUE(h.Selected);
  EXPECT_EQ(h.Rect.top, 2);

  // An item of no menu of the form is left to the window.
  DRAWITEMSTRUCT foreign{};
  foreign.CtlType = ODT_MENU;
  // The item data points at the Handlers object, which is not an item of the form's menu. No
  // handler may run for it.
  foreign.itemData = reinterpret_cast<ULONG_PTR>(&h);
  MemoryDib dib(10, 10);
  foreign.hDC = dib.Dc();
  SendMessageA(form.Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&foreign));
  EXPECT_EQ(h.Draws, 1);
}

TEST(MenusTest, ShortCutsRunTheirItemsBeforeTheControlSeesTheKey) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 300, 200);
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(&form);
  file->SetCaption("&File");
  auto* open = new TMenuItem(&form);
  open->SetCaption("&Open");
  open->SetShortCut(scCtrl | 'O');
  auto* off = new TMenuItem(&form);
  off->SetCaption("Off");
  off->SetShortCut(scCtrl | 'P');
  off->SetEnabled(false);
  menu->Items()->Add(file);
  file->Add(open);
  file->Add(off);
  form.SetMenu(menu);
  struct Counter {
    int N = 0;
    void Click(TObject*) { ++N; }
  } opened, offed;
  open->OnClick = MakeMethod<&Counter::Click>(&opened);
  off->OnClick = MakeMethod<&Counter::Click>(&offed);
  // Sets Ctrl in this thread's keyboard state so that a read of the modifier keys during the
  // message sees it pressed. Ctrl is cleared again afterwards so that no later press or test
  // inherits it.
  auto press = [&](WPARAM Key, bool Ctrl) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = Ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
    SendMessageA(form.Handle(), CN_KEYDOWN, Key, 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
  };
  press('O', true);
  press('O', false);  // a plain letter is the control's
  press('P', true);   // a disabled item does not run
  // Of the three presses, only Ctrl+O ran an item. The bare O and the disabled item's Ctrl+P ran
  // nothing.
  EXPECT_EQ(opened.N, 1);
  EXPECT_EQ(offed.N, 0);
}

TEST(MenusTest, ShortCutTexts) {
  // Modifiers are named in the order Shift, Ctrl, Alt, and zero gives empty text. A key that has
  // no name gives empty text even with a modifier.
  const std::pair<int, const char*> cases[] = {{0, ""},
                                               {scCtrl | 'O', "Ctrl+O"},
                                               {scShift | VK_F5, "Shift+F5"},
                                               {scAlt | VK_DELETE, "Alt+Del"},
                                               {scShift | scCtrl | '1', "Shift+Ctrl+1"},
                                               {VK_F12, "F12"},
                                               {scCtrl | 0xE7, ""}};
  // The streamed shortcut value identifies the failing case in the output.
  for (const auto& [shortcut, text] : cases) EXPECT_EQ(ShortCutToText(shortcut), text) << shortcut;
}

}  // namespace
