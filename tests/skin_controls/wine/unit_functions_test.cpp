// The control skin unit's helpers: text replacement, the property family and drawing one
// frame of a skin image.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ExtCtrls.h"
#include "SysUtils.h"
#include "Winsubclass.h"
#include "memory_dib.h"

namespace {

struct ReplaceCase {
  const wchar_t* Text;
  const wchar_t* Expected;
};

class StringReplaceWTest : public ::testing::TestWithParam<ReplaceCase> {};

// Only the first "||" becomes CR LF: "One||Two||Three" keeps its second pair, a lone "|" is not a
// match, and empty text stays empty.
TEST_P(StringReplaceWTest, OnlyTheFirstOccurrence) {
  EXPECT_EQ(StringReplaceW(GetParam().Text, L"||", L"\r\n"), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Captions, StringReplaceWTest,
                         ::testing::Values(ReplaceCase{L"One||Two||Three", L"One\r\nTwo||Three"},
                                           ReplaceCase{L"||", L"\r\n"},
                                           ReplaceCase{L"No break", L"No break"},
                                           ReplaceCase{L"", L""},
                                           ReplaceCase{L"|single|", L"|single|"}));

// The panel is 75 wide and right-justified. Width reads as 75 both as an integer and as text, and
// Alignment reads as its enumeration name. A name that is missing, or of the wrong kind, gives -1
// for the integer read and an empty string for the others.
TEST(PropertyFamily, ReadsByNameWithDefaultsForTheMissing) {
  TPanel panel(nullptr);
  panel.SetBounds(0, 0, 75, 20);
  panel.SetAlignment(taRightJustify);
  struct {
    const char* Name;
    int Int;
    const char* Enum;
    const char* Text;
  } cases[] = {
      {"Width", 75, "", "75"},
      {"Alignment", -1, "taRightJustify", "taRightJustify"},
      {"Visible", -1, "True", "True"},
      {"NumGlyphs", -1, "", ""},  // not published: a button without glyph counts
      {"Caption", -1, "", ""},    // a string: neither integer nor enumeration
  };
  // Each name is read three ways, and the name is printed with any failure so the failing row can
  // be seen.
  for (const auto& c : cases) {
    EXPECT_EQ(GetIntProperty(&panel, c.Name), c.Int) << c.Name;
    EXPECT_EQ(GetEnumProperty(&panel, c.Name), c.Enum) << c.Name;
    EXPECT_EQ(GetProperty(&panel, c.Name), c.Text) << c.Name;
  }
  // A null object gives the same defaults. GetObjProp returns the panel's Font only when the class
  // asked for is TFont; asking for TPanel gives null.
  EXPECT_EQ(GetIntProperty(nullptr, "Width"), -1);
  EXPECT_EQ(GetEnumProperty(nullptr, "Visible"), "");
  EXPECT_EQ(GetObjProp(nullptr, "Font", nullptr), nullptr);
  EXPECT_EQ(GetObjProp(&panel, "Font", TFont::StaticClass()), panel.Font());
  EXPECT_EQ(GetObjProp(&panel, "Font", TPanel::StaticClass()), nullptr);  // wrong class
}

// Writes go by the property's kind: "40" is parsed as an integer, "taLeftJustify" as an
// enumeration name, and "tip" is stored as text, which reads back as a wide string.
TEST(PropertyFamily, WritesIntegersEnumerationsAndText) {
  TPanel panel(nullptr);
  SetProperty(&panel, "Width", "40");
  EXPECT_EQ(panel.Width(), 40);
  SetProperty(&panel, "Alignment", "taLeftJustify");
  EXPECT_EQ(panel.Alignment(), taLeftJustify);
  SetProperty(&panel, "Hint", "tip");
  EXPECT_EQ(panel.Hint(), "tip");
  EXPECT_EQ(GetStringProp(&panel, "Hint"), L"tip");
  // An unknown name and a null object are both passed over without an exception.
  SetProperty(&panel, "NoSuchProperty", "1");  // nothing, no error
  SetProperty(nullptr, "Width", "1");
  // Text that is not a number throws EConvertError, and the width keeps its earlier 40.
  EXPECT_THROW(SetProperty(&panel, "Width", "wide"), EConvertError);
  EXPECT_EQ(panel.Width(), 40);
}

// --- One frame of a skin image -----------------------------------------------------------------

constexpr COLORREF Red = RGB(200, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 200);
constexpr COLORREF Paper = RGB(1, 2, 3);
// Magenta is the key colour: the drawing tests show it copied when the object is opaque and left
// out when it is transparent.
constexpr COLORREF Magenta = RGB(255, 0, 255);

// Two 8 x 8 frames side by side: red, then blue with a magenta middle column pair.
std::unique_ptr<TDataSkinObject> TwoFrameObject() {
  // Frames count from 1. Frame 1 is x 0..7 in red; frame 2 is x 8..15 in blue, with magenta at x
  // 11 and 12, which are its columns 3 and 4.
  auto object = std::make_unique<TDataSkinObject>("Test");
  TBitmap* b = object->Bitmap.get();
  b->SetPixelFormat(pf24bit);
  b->SetWidth(16);
  b->SetHeight(8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      b->Canvas()->SetPixel(x, y,
                            static_cast<TColor>(x < 8                  ? Red
                                                : (x == 11 || x == 12) ? Magenta
                                                                       : Blue));
  // FrameCount 2 splits the 16-wide picture into two 8-wide frames.
  object->FrameCount = 2;
  return object;
}

// Frame 2 of 2 goes into the 8 x 8 rectangle {2, 2, 10, 10} one pixel to one, so frame column 3
// lands at x 5. Right and bottom are exclusive, so x 10 and y 10 stay Paper.
TEST(DrawSkinMap, FrameDrawnOverTheRectangleOnly) {
  auto object = TwoFrameObject();
  TSkinControl skin(nullptr);
  voded::test::MemoryDib dib(20, 12);
  dib.Fill(Paper);
  skin.DrawSkinMap(dib.Dc(), RECT{2, 2, 10, 10}, object.get(), 2, 2);
  EXPECT_EQ(dib.At(2, 2), Blue);
  EXPECT_EQ(dib.At(9, 9), Blue);
  EXPECT_EQ(dib.At(5, 5), Magenta);  // opaque: the key colour is copied as well
  EXPECT_EQ(dib.At(1, 2), Paper);
  EXPECT_EQ(dib.At(10, 9), Paper);
  EXPECT_EQ(dib.At(9, 10), Paper);
}

// With Trans set, the magenta frame columns 3 and 4 land at x 5 and 6 and leave the Paper under
// them.
TEST(DrawSkinMap, TransparentObjectKeepsWhatIsUnderTheKey) {
  auto object = TwoFrameObject();
  object->Trans = 1;
  TSkinControl skin(nullptr);
  voded::test::MemoryDib dib(20, 12);
  dib.Fill(Paper);
  skin.DrawSkinMap(dib.Dc(), RECT{2, 2, 10, 10}, object.get(), 2, 2);
  EXPECT_EQ(dib.At(2, 2), Blue);
  EXPECT_EQ(dib.At(5, 5), Paper);
  EXPECT_EQ(dib.At(6, 5), Paper);
}

// A rectangle with right before left or bottom before top draws nothing in DrawSkinMap or
// DrawSkinMap2, and neither does a null object, so every one of the 240 pixels stays Paper.
TEST(DrawSkinMap, InvertedRectangleDrawsNothing) {
  auto object = TwoFrameObject();
  TSkinControl skin(nullptr);
  voded::test::MemoryDib dib(20, 12);
  dib.Fill(Paper);
  skin.DrawSkinMap(dib.Dc(), RECT{10, 2, 2, 10}, object.get(), 1, 2);
  skin.DrawSkinMap(dib.Dc(), RECT{2, 10, 10, 2}, object.get(), 1, 2);
  skin.DrawSkinMap2(dib.Dc(), RECT{10, 2, 2, 10}, object->Bitmap.get(), 1, 2);
  skin.DrawSkinMap(dib.Dc(), RECT{2, 2, 10, 10}, nullptr, 1, 2);
  EXPECT_EQ(dib.Count(RECT{0, 0, 20, 12}, Paper), 20 * 12);
}

// The three plain-strip variants draw the same: frame 2 (8 wide) stretched to 16, its magenta
// columns 3-4 becoming columns 6-9, which keep what was under them.
class PlainStripTest : public ::testing::TestWithParam<int> {};

// The 16 x 8 target doubles the frame's width, so frame column c covers x 2c and 2c + 1. Magenta
// columns 3 and 4 cover x 6..9: x 7 keeps Paper, while x 5 and x 10 are blue. x 16 and y 8 lie
// outside the target.
TEST_P(PlainStripTest, WholeFrameStretchedWithTheKeyTransparent) {
  auto object = TwoFrameObject();
  TSkinControl skin(nullptr);
  voded::test::MemoryDib dib(20, 12);
  dib.Fill(Paper);
  const RECT target{0, 0, 16, 8};
  TCanvas canvas;
  // Variant 3 draws through a TCanvas given the DIB's DC, and the handle is set back to null
  // afterwards.
  switch (GetParam()) {
    case 1:
      skin.DrawSkinMap1(dib.Dc(), target, object->Bitmap.get(), 2, 2);
      break;
    case 2:
      skin.DrawSkinMap2(dib.Dc(), target, object->Bitmap.get(), 2, 2);
      break;
    case 3:
      canvas.SetHandle(dib.Dc());
      skin.DrawSkinMap3(&canvas, target, object->Bitmap.get(), 2, 2);
      canvas.SetHandle(nullptr);
      break;
  }
  EXPECT_EQ(dib.At(0, 0), Blue);
  EXPECT_EQ(dib.At(15, 7), Blue);
  EXPECT_EQ(dib.At(5, 4), Blue);
  EXPECT_EQ(dib.At(7, 4), Paper);
  EXPECT_EQ(dib.At(10, 4), Blue);
  EXPECT_EQ(dib.At(16, 4), Paper);
  EXPECT_EQ(dib.At(3, 8), Paper);
}

INSTANTIATE_TEST_SUITE_P(Variants, PlainStripTest, ::testing::Values(1, 2, 3));

// CopyBMP makes the 9 x 9, 32-bit target a 3 x 2, 24-bit copy. The one red pixel comes across, and
// a pixel never set reads white.
TEST(CopyBMP, TargetTakesSizeFormatAndPicture) {
  TBitmap source(3, 2, pf24bit);
  source.Canvas()->SetPixel(2, 1, static_cast<TColor>(Red));
  TBitmap target(9, 9, pf32bit);
  CopyBMP(&source, &target);
  EXPECT_EQ(target.Width(), 3);
  EXPECT_EQ(target.Height(), 2);
  EXPECT_EQ(target.PixelFormat(), pf24bit);
  EXPECT_EQ(static_cast<COLORREF>(target.Canvas()->Pixels(2, 1)), Red);
  EXPECT_EQ(static_cast<COLORREF>(target.Canvas()->Pixels(0, 0)), RGB(255, 255, 255));
}

// The box of the pixels that are not Paper.
RECT InkBox(const voded::test::MemoryDib& Dib) {
  // The box starts inverted, left past right. If no pixel differs from Paper it stays empty, and
  // the caption test catches that with left < right.
  RECT box{Dib.Width(), Dib.Height(), -1, -1};
  for (int y = 0; y < Dib.Height(); ++y)
    for (int x = 0; x < Dib.Width(); ++x)
      if (Dib.At(x, y) != Paper) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

// The ink's centre must lie within 3 pixels across and 4 down of the rectangle's centre (80, 30)
// for all three alignments, so the alignment does not move the text.
TEST(MyDrawCaption, CentredBothWaysWhateverTheAlignment) {
  const RECT rect{20, 10, 140, 50};  // centre (80, 30)
  for (TAlignment alignment : {taLeftJustify, taCenter, taRightJustify}) {
    voded::test::MemoryDib dib(160, 60);
    dib.Fill(Paper);
    TCanvas canvas;
    canvas.SetHandle(dib.Dc());
    canvas.Font()->SetColor(static_cast<TColor>(RGB(0, 0, 0)));
    MyDrawCaption(&canvas, rect, L"HHHH", true, false, alignment);
    canvas.SetHandle(nullptr);
    const RECT ink = InkBox(dib);
    ASSERT_LT(ink.left, ink.right) << "nothing drawn";
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 80.0, 3.0) << static_cast<int>(alignment);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30.0, 4.0) << static_cast<int>(alignment);
  }
}

// Disabled text must show in COLOR_BTNSHADOW, in more than 10 pixels, and in none of the font's
// own black.
TEST(MyDrawCaption, DisabledTextIsInTheShadowColour) {
  voded::test::MemoryDib dib(100, 30);
  dib.Fill(Paper);
  TCanvas canvas;
  canvas.SetHandle(dib.Dc());
  canvas.Font()->SetColor(static_cast<TColor>(RGB(0, 0, 0)));
  MyDrawCaption(&canvas, RECT{0, 0, 100, 30}, L"HHHH", false, false, taLeftJustify);
  canvas.SetHandle(nullptr);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_GT(dib.Count(RECT{0, 0, 100, 30}, shadow), 10);
  EXPECT_EQ(dib.Count(RECT{0, 0, 100, 30}, RGB(0, 0, 0)), 0);
}

// Each kind draws lines from the tip at (10, 10). As with LineTo, each line's last point stays
// blank: kind 0 reaches (13, 13) but not (14, 14). Kind 1 is kind 0 turned upside down, kinds 2
// and 3 mirror each other left to right, and kind 4 draws nothing.
TEST(DrawArrow, LinesEndBeforeTheirLastPoint) {
  struct {
    int Kind;
    std::vector<POINT> Ink;
    std::vector<POINT> Blank;
  } cases[] = {
      {0, {{10, 10}, {11, 11}, {13, 13}, {9, 11}, {7, 13}}, {{10, 9}, {14, 14}, {6, 14}}},
      {1, {{10, 13}, {11, 12}, {13, 10}, {9, 12}, {7, 10}}, {{10, 14}, {14, 9}, {6, 9}}},
      {2, {{10, 10}, {11, 12}, {11, 8}}, {{12, 10}, {8, 10}}},
      {3, {{10, 10}, {9, 12}, {9, 8}}, {{8, 10}, {12, 10}}},
      {4, {}, {{10, 10}}},
  };
  for (const auto& c : cases) {
    voded::test::MemoryDib dib(20, 20);
    dib.Fill(Paper);
    TCanvas canvas;
    canvas.SetHandle(dib.Dc());
    canvas.Pen()->SetColor(static_cast<TColor>(Red));
    DrawArrow(&canvas, 10, 10, c.Kind);
    canvas.SetHandle(nullptr);
    for (POINT p : c.Ink) EXPECT_EQ(dib.At(p.x, p.y), Red) << c.Kind << ": " << p.x << "," << p.y;
    for (POINT p : c.Blank)
      EXPECT_EQ(dib.At(p.x, p.y), Paper) << c.Kind << ": " << p.x << "," << p.y;
  }
}

}  // namespace
