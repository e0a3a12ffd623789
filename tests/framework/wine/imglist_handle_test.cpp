// TImageList beside comctl32: the list its Handle() gives draws the same pictures as the
// component draws itself, stays the same list through later changes, and is seen by the leak
// counter although comctl32 is loaded at run time; icons keep their own mask.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "ImgList.h"
#include "gdi_counter.h"
#include "memory_dib.h"

namespace {

using voded::test::GdiKind;
using voded::test::GdiLeakScope;
using voded::test::MemoryDib;

struct Letter {
  char name;
  COLORREF colour;
};
constexpr Letter kLetters[] = {{'r', RGB(255, 0, 0)},     {'g', RGB(0, 255, 0)},
                               {'b', RGB(0, 0, 255)},     {'k', RGB(0, 0, 0)},
                               {'w', RGB(255, 255, 255)}, {'m', RGB(255, 0, 255)},
                               {'y', RGB(255, 255, 0)},   {'c', RGB(0, 255, 255)}};

COLORREF ColourOf(char name) {
  for (const Letter& l : kLetters)
    if (l.name == name) return l.colour;
  return RGB(1, 2, 3);
}

char NameOf(COLORREF colour) {
  for (const Letter& l : kLetters)
    if (l.colour == colour) return l.name;
  return '?';
}

using Rows = std::vector<std::string>;

// A 24-bit picture of letter rows, set pixel by pixel with plain GDI.
void Paint(TBitmap& Bitmap, const Rows& Letters) {
  Bitmap.SetPixelFormat(pf24bit);
  Bitmap.SetSize(static_cast<int>(Letters[0].size()), static_cast<int>(Letters.size()));
  HDC dc = Bitmap.Canvas()->Handle();
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int x = 0; x < Bitmap.Width(); ++x) SetPixel(dc, x, y, ColourOf(Letters[y][x]));
}

Rows Read(const MemoryDib& Dib) {
  Rows rows;
  for (int y = 0; y < Dib.Height(); ++y) {
    std::string row;
    for (int x = 0; x < Dib.Width(); ++x) row += NameOf(Dib.At(x, y));
    rows.push_back(row);
  }
  return rows;
}

// Every picture side by side on cyan, drawn by the component.
Rows DrawnByList(TImageList& List) {
  MemoryDib dib(std::max(1, List.Count()) * List.Width(), List.Height());
  dib.Fill(ColourOf('c'));
  TCanvas canvas;
  canvas.SetHandle(dib.Dc());
  for (int i = 0; i < List.Count(); ++i) List.Draw(&canvas, i * List.Width(), 0, i);
  canvas.SetHandle(nullptr);
  return Read(dib);
}

// The same, drawn by comctl32 from the list's handle.
Rows DrawnByComctl32(HIMAGELIST Handle, int Count) {
  int cx = 0, cy = 0;
  ImageList_GetIconSize(Handle, &cx, &cy);
  MemoryDib dib(std::max(1, Count) * cx, cy);
  dib.Fill(ColourOf('c'));
  for (int i = 0; i < Count; ++i) ImageList_Draw(Handle, i, dib.Dc(), i * cx, 0, ILD_NORMAL);
  return Read(dib);
}

TEST(ImageListHandle, DrawsTheSamePicturesAsTheComponent) {
  // Three 3 x 2 pictures; magenta is the mask colour of masked lists.
  const Rows strip = {"rmbgmkwwm", "mmrbkmmwb"};
  struct Case {
    bool masked;
    TColor back;
    Rows expected;
  } const cases[] = {
      {false, clNone, strip},
      {true, clNone, {"rcbgckwwc", "ccrbkccwb"}},
      {true, clYellow, {"rybgykwwy", "yyrbkyywb"}},
      {false, clYellow, strip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "masked " << c.masked << ", back " << c.back);
    GdiLeakScope scope;
    {
      TImageList list(nullptr);
      list.SetWidth(3);
      list.SetHeight(2);
      list.SetMasked(c.masked);
      list.SetBkColor(c.back);
      TBitmap picture;
      Paint(picture, strip);
      if (c.masked)
        list.AddMasked(&picture, clFuchsia);
      else
        list.Add(&picture, nullptr);
      ASSERT_EQ(list.Count(), 3);
      EXPECT_EQ(DrawnByList(list), c.expected);
      HIMAGELIST handle = list.Handle();
      ASSERT_NE(handle, nullptr);
      EXPECT_EQ(ImageList_GetImageCount(handle), 3);
      EXPECT_EQ(DrawnByComctl32(handle, 3), c.expected);
      // The list made through the run-time table is counted like any other.
      EXPECT_EQ(scope.Growth(GdiKind::ImageList), 1);
    }
    EXPECT_TRUE(scope.NothingGrew());
  }
}

TEST(ImageListHandle, StaysInStepWithLaterChanges) {
  GdiLeakScope scope;
  {
    TImageList list(nullptr);
    list.SetWidth(2);
    list.SetHeight(1);
    HIMAGELIST handle = list.Handle();
    TBitmap picture;
    struct Step {
      const char* what;
      std::function<void()> change;
      Rows expected;
    } const steps[] = {
        {"add two",
         [&] {
           Paint(picture, {"rmgb"});
           list.AddMasked(&picture, clFuchsia);
         },
         {"rcgb"}},
        {"back colour", [&] { list.SetBkColor(clYellow); }, {"rygb"}},
        {"replace the first",
         [&] {
           Paint(picture, {"mkrr"});
           list.AddMasked(&picture, clFuchsia);  // two more: "mk", "rr"
           list.Replace(0, &picture, nullptr);   // its first picture, all opaque
         },
         {"mkgbykrr"}},
        {"delete the second", [&] { list.Delete(1); }, {"mkykrr"}},
        {"no back colour", [&] { list.SetBkColor(clNone); }, {"mkckrr"}},
        {"new size",
         [&] {
           list.SetWidth(1);
           Paint(picture, {"bwm"});
           list.AddMasked(&picture, clFuchsia);
         },
         {"bwc"}},
        {"clear", [&] { list.Clear(); }, {"c"}},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.change();
      EXPECT_EQ(list.Handle(), handle);
      int cx = 0, cy = 0;
      ImageList_GetIconSize(handle, &cx, &cy);
      EXPECT_EQ(cx, list.Width());
      EXPECT_EQ(cy, list.Height());
      ASSERT_EQ(ImageList_GetImageCount(handle), list.Count());
      EXPECT_EQ(DrawnByList(list), step.expected);
      EXPECT_EQ(DrawnByComctl32(handle, list.Count()), step.expected);
    }
    // A list's kind is fixed when made: an unmasked one is made anew.
    Paint(picture, {"m"});
    list.SetMasked(false);
    list.Add(&picture, nullptr);
    ASSERT_NE(list.Handle(), nullptr);
    EXPECT_EQ(DrawnByComctl32(list.Handle(), 1), Rows{"m"});
    EXPECT_EQ(scope.Growth(GdiKind::ImageList), 1);
  }
  EXPECT_TRUE(scope.NothingGrew());
}

TEST(ImageListHandle, AssignedListsDrawTheSame) {
  TImageList source(nullptr);
  source.SetWidth(2);
  source.SetHeight(2);
  TBitmap picture;
  Paint(picture, {"rmkw", "mbmm"});
  source.AddMasked(&picture, clFuchsia);
  TImageList copy(nullptr);
  HIMAGELIST handle = copy.Handle();
  copy.Assign(&source);
  const Rows expected = {"rckw", "cbcc"};
  EXPECT_EQ(DrawnByList(copy), expected);
  EXPECT_EQ(copy.Handle(), handle);
  EXPECT_EQ(DrawnByComctl32(handle, 2), expected);
}

// An icon of letter rows: 'w' in the mask is transparent, where the colour picture is black.
HICON MakeIcon(const Rows& Colours, const Rows& Mask) {
  TBitmap colour, mask;
  Paint(colour, Colours);
  Paint(mask, Mask);
  mask.SetPixelFormat(pf1bit);
  ICONINFO info{TRUE, 0, 0, mask.Handle(), colour.Handle()};
  return CreateIconIndirect(&info);
}

TEST(ImageListHandle, IconsKeepTheirMask) {
  const Rows colours = {"rgbk", "kkyr", "bkkk", "gggg"};
  const Rows mask = {"kkkw", "wwkk", "kwww", "kkkk"};
  HICON made = MakeIcon(colours, mask);
  ASSERT_NE(made, nullptr);
  // The system's own drawing of the icon is the expected picture.
  MemoryDib system(4, 4);
  system.Fill(ColourOf('c'));
  DrawIconEx(system.Dc(), 0, 0, made, 4, 4, 0, nullptr, DI_NORMAL);
  const Rows expected = {"rgbc", "ccyr", "bccc", "gggg"};
  EXPECT_EQ(Read(system), expected);

  TIcon icon;
  icon.SetHandle(made);
  struct Case {
    bool masked;
    Rows expected;
  } const cases[] = {{true, expected}, {false, colours}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "masked " << c.masked);
    TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    list.SetMasked(c.masked);
    EXPECT_EQ(list.AddIcon(&icon), 0);
    EXPECT_EQ(DrawnByList(list), c.expected);
    EXPECT_EQ(DrawnByComctl32(list.Handle(), 1), c.expected);
  }
}

}  // namespace
