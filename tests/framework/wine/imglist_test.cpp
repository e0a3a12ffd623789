// TImageList under Wine: adding with and without masks, drawing enabled and greyed on memory
// DIB pixels, and the pictures stored in a form description.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "FormText.h"
#include "gdi_counter.h"
#include "letter_pictures.h"
#include "ImgList.h"

using namespace letterpic;

namespace {

// The bitmap's pixels, read through its canvas, as rows of letters.
std::vector<std::string> Picture(TBitmap& Bitmap, const TLegend& Legend) {
  return Letters(Bitmap.Width(), Bitmap.Height(), Legend, [&](int x, int y) {
    return static_cast<COLORREF>(Bitmap.Canvas()->Pixels(x, y));
  });
}

TBitmap* Filled(TBitmap& Target, int W, int H, COLORREF Colour) {
  Target.SetPixelFormat(pf32bit);
  Target.SetSize(W, H);
  Target.Canvas()->Brush()->SetColor(static_cast<TColor>(Colour));
  Target.Canvas()->FillRect(RECT{0, 0, W, H});
  return &Target;
}

using ImageList = voded::test::GdiLeakTest;

}  // namespace

TEST_F(ImageList, AddsStripsAndDrawsOpaque) {
  TImageList list(nullptr);
  list.SetWidth(2);
  list.SetHeight(2);
  list.SetMasked(false);
  TBitmap strip;
  Paint(strip, {"rrbbg", "rkbbg"});  // two pictures; the odd column is dropped
  EXPECT_EQ(list.Add(&strip, nullptr), 0);
  EXPECT_EQ(list.Count(), 2);
  ASSERT_NE(list.Handle(), nullptr);
  EXPECT_EQ(ImageList_GetImageCount(list.Handle()), 2);

  TBitmap target;
  Filled(target, 4, 2, kGreen);
  list.Draw(target.Canvas(), 0, 0, 1);
  list.Draw(target.Canvas(), 2, 0, 0);
  list.Draw(target.Canvas(), 0, 0, 7);  // no such picture: nothing happens
  EXPECT_EQ(Picture(target, kLegend), (std::vector<std::string>{"bbrr", "bbrk"}));

  list.SetWidth(3);  // a new size empties the list
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ImageList, MaskedPicturesLeaveTheTargetAndTheSourceAlone) {
  TImageList list(nullptr);
  list.SetWidth(3);
  list.SetHeight(2);
  TBitmap sprite;
  Paint(sprite, {"mrm", "bmb"});
  EXPECT_EQ(list.AddMasked(&sprite, static_cast<TColor>(kMagenta)), 0);
  EXPECT_EQ(Picture(sprite, kLegend), (std::vector<std::string>{"mrm", "bmb"}));

  TBitmap mask;
  Paint(mask, {"wkk", "kkw"});
  mask.SetPixelFormat(pf1bit);
  EXPECT_EQ(list.Add(&sprite, &mask), 1);

  TBitmap target;
  Filled(target, 6, 2, kGreen);
  list.Draw(target.Canvas(), 0, 0, 0);
  list.Draw(target.Canvas(), 3, 0, 1);
  EXPECT_EQ(Picture(target, kLegend), (std::vector<std::string>{"grggrm", "bgbbmg"}));

  TBitmap copy;
  list.GetBitmap(0, &copy);
  EXPECT_EQ(Picture(copy, kLegend), (std::vector<std::string>{"wrw", "bwb"}));

  list.Replace(0, &sprite, &mask);
  list.Delete(1);
  EXPECT_EQ(list.Count(), 1);
  Filled(target, 6, 2, kGreen);
  list.Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(Picture(target, kLegend), (std::vector<std::string>{"grmggg", "bmgggg"}));
}

TEST_F(ImageList, GreyedPictureIsEmbossedInShadowAndHighlight) {
  TImageList list(nullptr);
  list.SetWidth(3);
  list.SetHeight(3);
  TBitmap glyph;
  Paint(glyph, {"kmm", "mrm", "mmw"});  // ink: black and red; white is not ink
  list.AddMasked(&glyph, static_cast<TColor>(kMagenta));

  TBitmap target;
  Filled(target, 5, 5, kGreen);
  list.Draw(target.Canvas(), 1, 1, 0, false);
  const auto legend = std::vector<std::pair<COLORREF, char>>{
      {kGreen, '.'}, {ColorToRGB(clBtnShadow), 's'}, {ColorToRGB(clBtnHighlight), 'h'}};
  EXPECT_EQ(Picture(target, legend), (std::vector<std::string>{
                                         ".....",
                                         ".s...",  // black ink in shadow,
                                         "..s..",  // red ink's shadow over black's highlight,
                                         "...h.",  // red ink's highlight; white is no ink
                                         ".....",
                                     }));
}

TEST_F(ImageList, PicturesComeFromAFormDescription) {
  RegisterClasses({TImageList::StaticClass()});  // RegisterClass is a windows.h macro
  // Two 2 x 1 pictures (red blue | green white) with masks (opaque | right pixel clear).
  TBitmap strip;
  Paint(strip, {"rbgw"});
  TBitmap masks;
  Paint(masks, {"kkkw"});
  masks.SetPixelFormat(pf1bit);
  TMemoryStream bytes;
  strip.SaveToStream(&bytes);
  masks.SaveToStream(&bytes);
  String hex;
  const auto* p = static_cast<const std::uint8_t*>(bytes.Memory());
  for (std::int64_t i = 0; i < bytes.Size(); ++i) hex += IntToHex(p[i], 2);

  // The pictures come before the size, as a hand-written description may have them.
  const String text =
      "object Pictures: TImageList\n  Bitmap = {" + hex + "}\n  Height = 1\n  Width = 2\nend\n";
  std::unique_ptr<TComponent> component(CreateComponentFromText(text, nullptr));
  auto* list = dynamic_cast<TImageList*>(component.get());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);

  TBitmap target;
  Filled(target, 4, 1, kMagenta);
  list->Draw(target.Canvas(), 0, 0, 0);
  list->Draw(target.Canvas(), 2, 0, 1);
  EXPECT_EQ(Picture(target, kLegend), (std::vector<std::string>{"rbgm"}));

  // Written back, the bytes read into another list give the same pictures.
  struct TCapture : TFiler {
    TStreamProc Write;
    void DefineProperty(const String&, TReaderProc) override {}
    void DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc W, bool) override {
      if (Name == "Bitmap") Write = W;
    }
    void Collect(TPersistent* Instance) { CallDefineProperties(Instance, this); }
  } capture;
  capture.Collect(list);
  ASSERT_TRUE(static_cast<bool>(capture.Write));
  TMemoryStream written;
  capture.Write(&written);
  String writtenHex;
  const auto* w = static_cast<const std::uint8_t*>(written.Memory());
  for (std::int64_t i = 0; i < written.Size(); ++i) writtenHex += IntToHex(w[i], 2);
  std::unique_ptr<TComponent> again(CreateComponentFromText(
      "object Copy: TImageList\n  Height = 1\n  Width = 2\n  Bitmap = {" + writtenHex + "}\nend\n",
      nullptr));
  auto* copy = dynamic_cast<TImageList*>(again.get());
  ASSERT_EQ(copy->Count(), 2);
  Filled(target, 4, 1, kMagenta);
  copy->Draw(target.Canvas(), 0, 0, 0);
  copy->Draw(target.Canvas(), 2, 0, 1);
  EXPECT_EQ(Picture(target, kLegend), (std::vector<std::string>{"rbgm"}));
}

TEST_F(ImageList, BadPictureDataIsADescriptionError) {
  RegisterClasses({TImageList::StaticClass()});  // RegisterClass is a windows.h macro
  EXPECT_THROW(
      CreateComponentFromText("object Pictures: TImageList\n  Bitmap = {424D0000}\nend\n", nullptr),
      EParserError);
}
