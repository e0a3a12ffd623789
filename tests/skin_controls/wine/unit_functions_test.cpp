// The control skin unit's helpers: text replacement, the property family and drawing one
// frame of a skin image.
#include <gtest/gtest.h>

#include <memory>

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

TEST_P(StringReplaceWTest, OnlyTheFirstOccurrence) {
  EXPECT_EQ(StringReplaceW(GetParam().Text, L"||", L"\r\n"), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Captions, StringReplaceWTest,
                         ::testing::Values(ReplaceCase{L"One||Two||Three", L"One\r\nTwo||Three"},
                                           ReplaceCase{L"||", L"\r\n"},
                                           ReplaceCase{L"No break", L"No break"},
                                           ReplaceCase{L"", L""},
                                           ReplaceCase{L"|single|", L"|single|"}));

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
  for (const auto& c : cases) {
    EXPECT_EQ(GetIntProperty(&panel, c.Name), c.Int) << c.Name;
    EXPECT_EQ(GetEnumProperty(&panel, c.Name), c.Enum) << c.Name;
    EXPECT_EQ(GetProperty(&panel, c.Name), c.Text) << c.Name;
  }
  EXPECT_EQ(GetIntProperty(nullptr, "Width"), -1);
  EXPECT_EQ(GetEnumProperty(nullptr, "Visible"), "");
  EXPECT_EQ(GetObjProp(nullptr, "Font", nullptr), nullptr);
  EXPECT_EQ(GetObjProp(&panel, "Font", TFont::StaticClass()), panel.Font());
  EXPECT_EQ(GetObjProp(&panel, "Font", TPanel::StaticClass()), nullptr);  // wrong class
}

TEST(PropertyFamily, WritesIntegersEnumerationsAndText) {
  TPanel panel(nullptr);
  SetProperty(&panel, "Width", "40");
  EXPECT_EQ(panel.Width(), 40);
  SetProperty(&panel, "Alignment", "taLeftJustify");
  EXPECT_EQ(panel.Alignment(), taLeftJustify);
  SetProperty(&panel, "Hint", "tip");
  EXPECT_EQ(panel.Hint(), "tip");
  EXPECT_EQ(GetStringProp(&panel, "Hint"), L"tip");
  SetProperty(&panel, "NoSuchProperty", "1");  // nothing, no error
  SetProperty(nullptr, "Width", "1");
  EXPECT_THROW(SetProperty(&panel, "Width", "wide"), EConvertError);
  EXPECT_EQ(panel.Width(), 40);
}

// --- One frame of a skin image -----------------------------------------------------------------

constexpr COLORREF Red = RGB(200, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 200);
constexpr COLORREF Paper = RGB(1, 2, 3);
constexpr COLORREF Magenta = RGB(255, 0, 255);

// Two 8 x 8 frames side by side: red, then blue with a magenta middle column pair.
std::unique_ptr<TDataSkinObject> TwoFrameObject() {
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
  object->FrameCount = 2;
  return object;
}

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

TEST(DrawSkinMap2, WholeFrameStretchedWithTheKeyTransparent) {
  auto object = TwoFrameObject();
  TSkinControl skin(nullptr);
  voded::test::MemoryDib dib(20, 12);
  dib.Fill(Paper);
  // Frame 2 (8 wide) stretched to 16: its magenta columns 3-4 become columns 6-9.
  skin.DrawSkinMap2(dib.Dc(), RECT{0, 0, 16, 8}, object->Bitmap.get(), 2, 2);
  EXPECT_EQ(dib.At(0, 0), Blue);
  EXPECT_EQ(dib.At(15, 7), Blue);
  EXPECT_EQ(dib.At(7, 4), Paper);
  EXPECT_EQ(dib.At(16, 4), Paper);
}

}  // namespace
