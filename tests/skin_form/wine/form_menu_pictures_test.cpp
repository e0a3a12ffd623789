// Pictures in skinned menus: the main menu's items that the skinned menu bar draws alone show
// their image-list pictures and shortcuts, and the skinned system menu's entries show the
// skin's own system-menu glyphs.
#include <gtest/gtest.h>

#include <memory>

#include "ImgList.h"
#include "Menus.h"
#include "form_skin_fixture.h"
#include "menu_test_support.h"

using namespace formtest;
using namespace menutest;
using voded::test::MemoryDib;

namespace {

constexpr COLORREF kPicture = RGB(200, 40, 40);
// A 160 x 22 item's 16 x 16 glyph box: 1 pixel and the strip's left margin in, centred.
constexpr RECT kGlyph{1 + kMargin, 3, 1 + kMargin + 16, 19};

class FormMenuPictures : public TSkinnedFormTest {
 protected:
  void SetUp() override {
    TSkinnedFormTest::SetUp();
    if (HasFatalFailure()) return;
    Images = new TImageList(Form);
    AddSolidPicture(Images, kPicture);
    Menu = new TMainMenu(Form);
    Menu->SetImages(Images);
    File = Add(Menu->Items(), "&File");
    Open = Add(File, "&Open");
    Open->SetImageIndex(0);
    Open->SetShortCut(scCtrl | 'O');
    Line = Add(File, "-");
    Form->SetMenu(Menu);
    PutTestMenuSkin(Data.get());
    // The skinned menu bar alone: the items get no handlers of the skin.
    Data->SkinControls = TSkinControlTypes{xcMainMenu, xcPopupMenu, xcSystemMenu};
    Skin();
  }
  TMenuItem* Add(TMenuItem* Parent, const char* Caption) {
    return AddMenuItem(Form, Parent, Caption);
  }

  TImageList* Images = nullptr;
  TMainMenu* Menu = nullptr;
  TMenuItem *File, *Open, *Line;
};

TEST_F(FormMenuPictures, MainMenuItemsDrawnByTheBarAloneShowTheirPictures) {
  ASSERT_FALSE(Open->OnDrawItem);
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "selected" : "normal");
    auto dib = SendDrawItem(Handle(), File->Handle(), Open->Command(),
                            reinterpret_cast<ULONG_PTR>(Open), selected);
    EXPECT_EQ(dib->Count(kGlyph, kPicture), 16 * 16);
    EXPECT_EQ(dib->At(1, 10), selected ? kSelected : kRing);
    // The caption after the glyph column, the shortcut right-aligned 11 pixels from the end.
    const COLORREF ink = selected ? kHilightText : kMenuText;
    EXPECT_GT(dib->Count(RECT{kGlyph.right + 3, 3, 60, 19}, ink), 0);
    EXPECT_GT(dib->Count(RECT{100, 3, 160 - 11, 19}, ink), 0);
    EXPECT_EQ(dib->Count(RECT{160 - 11, 3, 160, 19}, ink), 0);
  }
  // The separator is the skin's: frame 2's middle in its bottom rows.
  auto line =
      SendDrawItem(Handle(), File->Handle(), 0, reinterpret_cast<ULONG_PTR>(Line), false, 160, 8);
  EXPECT_EQ(line->At(80, 6), kLineMiddle);

  // Measured as the framework measures it (picture and shortcut included), with the skin's
  // room: its left margin and 10 for a menu with pictures.
  const SIZE standard = StandardItemSize(Open);
  const SIZE measured = MeasuredItemSize(Handle(), Open, 40);
  EXPECT_EQ(measured.cx, standard.cx + kMargin + 10);
  EXPECT_EQ(measured.cy, standard.cy);
}

TEST_F(FormMenuPictures, SystemMenuEntriesShowTheSkinsGlyphs) {
  // The glyphs as the engine's resources hold them: 16 x 16 side by side (restore, maximise,
  // minimise, close), white around the ink.
  TBitmap glyphs;
  glyphs.LoadFromResourceName(SkinResourceInstance(), "RURURIZIZID");
  ASSERT_GE(glyphs.Width(), 64);
  HDC source = glyphs.Canvas()->Handle();
  SkinForm->CreateSysmenu2();
  ASSERT_TRUE(SkinForm->FSysMenuPopup);
  TPopupMenu* popup = SkinForm->FSysMenuPopup.get();
  struct Case {
    const char* Name;
    UINT Command;
    int Glyph;
    bool Enabled;  // a disabled entry shows its glyph greyed
  };
  const Case cases[] = {{"close", SC_CLOSE, 3, true},
                        {"minimise", SC_MINIMIZE, 2, true},
                        {"maximise", SC_MAXIMIZE, 1, true},
                        {"restore, greyed in a normal window", SC_RESTORE, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuItem* item = nullptr;
    for (int i = 0; i < popup->Items()->Count(); ++i)
      if (popup->Items()->Items(i)->Tag() == static_cast<intptr_t>(c.Command))
        item = popup->Items()->Items(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Enabled(), c.Enabled);
    auto dib = SendDrawItem(Handle(), popup->Handle(), item->Command(),
                            reinterpret_cast<ULONG_PTR>(item), false);
    int ink = 0, same = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const COLORREF want = GetPixel(source, c.Glyph * 16 + x, y);
        if (want == RGB(255, 255, 255)) continue;
        ++ink;
        same += dib->At(kGlyph.left + x, kGlyph.top + y) == want;
      }
    ASSERT_GT(ink, 0);
    if (c.Enabled) {
      EXPECT_EQ(same, ink);
    } else {
      EXPECT_LT(same, ink);
    }
  }
}

}  // namespace
