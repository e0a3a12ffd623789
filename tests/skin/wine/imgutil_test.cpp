// Bitmap utilities: colour arithmetic, the gradient cache, grey, key colour, mirrors, turns.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Imgutil.h"
#include "gdi_counter.h"
#include "bitmap_pixels.h"

namespace {

using voded::test::PixelAt;
using voded::test::SetPixelAt;

// A W x H image whose every pixel has its own colour: red = x, green = y, blue = 7.
std::unique_ptr<TBitmap> Numbered(int W, int H, TPixelFormat Format = pf24bit) {
  // Every pixel gets its own colour from its position (red = x, green = y), so for images up to
  // 256 by 256 no two pixels match, and ExpectMoved can tell where each one went after a mirror or
  // a turn.
  auto b = std::make_unique<TBitmap>(W, H, Format);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) SetPixelAt(*b, x, y, RGB(x, y, 7));
  return b;
}

// A 32-bit memory DIB to paint on, filled with one colour.
struct TSurface {
  TBitmap Bitmap;
  // The surface is filled pixel by pixel, so any pixel a drawing call leaves alone still shows the
  // fill colour, which the gradient tests compare against.
  TSurface(int W, int H, COLORREF Fill) : Bitmap(W, H, pf32bit) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) SetPixelAt(Bitmap, x, y, Fill);
  }
  // The canvas handle is asked for on each call; ReleaseWhatTheyReplace asks for it once before
  // its leak scope, so making the device context is not counted as growth.
  HDC DC() { return Bitmap.Canvas()->Handle(); }
  COLORREF At(int X, int Y) { return PixelAt(Bitmap, X, Y); }
};

// A share below 100 is a percentage of A; from 100 on it is per mille. Worked rows: 100 per mille
// of 255 is 25.5, expected 0x1A = 26; 99 % of 255 is 252.45, expected 0xFC = 252; 15 % of 0x80 is
// 19.2, expected 0x13 = 19.
TEST(Blend, MixesByShareOfTheFirstColour) {
  struct Case {
    TColor A, B;
    int W;
    TColor Expected;
  };
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 50, 0x808080},   // (255 * 50 + 50) / 100 = 128
      {0x123456, 0xABCDEF, 0, 0xABCDEF},    // W = 0 is all B
      {0xFFFFFF, 0x000000, 100, 0x1A1A1A},  // from 100 on per mille: 10 % of A
      {0xFFFFFF, 0x000000, 99, 0xFCFCFC},   // 99 %
      {0x808080, 0x000000, 150, 0x131313},  // 15 %
      {0x0000FF, 0xFF0000, 50, 0x800080},   // channels apart
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Blend(c.A, c.B, c.W), c.Expected) << std::hex << c.A << " " << c.B << " " << c.W;
  }
}

// clBtnFace is resolved through GetSysColor before mixing, so mixing it with itself at any share
// gives the plain button face, and a 99 % mix equals the same mix of the resolved value.
TEST(Blend, ResolvesSystemColours) {
  const TColor face = static_cast<TColor>(GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Blend(clBtnFace, clBtnFace, 50), face);
  EXPECT_EQ(Blend(clBtnFace, 0x000000, 99), Blend(face, 0x000000, 99));
}

// GetHSV gives the saturation (max - min) / max scaled to 0..255, except that 200 is returned when
// every channel is below 160; 0xA0 is exactly 160, so that grey is not below and gives 0.
TEST(GetHSV, SaturationWithDarkOverride) {
  EXPECT_EQ(GetHSV(0x0000FF), 255);
  EXPECT_EQ(GetHSV(0xFFFFFF), 0);
  EXPECT_EQ(GetHSV(0x101010), 200);  // every channel below 160
  EXPECT_EQ(GetHSV(0x000000), 200);
  EXPECT_EQ(GetHSV(0xA0A0A0), 0);
  EXPECT_EQ(GetHSV(RGB(255, 128, 0)), 255);
  EXPECT_EQ(GetHSV(RGB(200, 100, 100)), 128);  // 0.5 * 255 = 127.5, to even
  // The value is taken as it stands, even with a system colour's top bit.
  EXPECT_EQ(GetHSV(clSystemColor | 0x0000FF), 255);
}

class GradFillTest : public ::testing::Test {
 protected:
  // The cache is reset before each test so that GradientCacheBuilds counts from zero, which
  // InvisibleOrEmptyRectanglesPaintNothing expects.
  void SetUp() override { ResetGradientCache(); }
};

// A one-line gradient takes each channel halfway, truncated: 255 / 2 = 127, 100 / 2 = 50, 50 / 2 =
// 25. The rows above and below keep the fill.
TEST_F(GradFillTest, OnePixelLineTakesTheMidpoint) {
  TSurface s(10, 3, RGB(1, 2, 3));
  GradFill(s.DC(), RECT{0, 1, 10, 2}, RGB(0, 0, 0), RGB(255, 100, 50), gdVertical);
  EXPECT_EQ(s.At(0, 1), RGB(127, 50, 25));
  EXPECT_EQ(s.At(9, 1), RGB(127, 50, 25));
  EXPECT_EQ(s.At(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(s.At(0, 2), RGB(1, 2, 3));
}

TEST_F(GradFillTest, StepsRoundToNearestAndFallingChannelsStopShort) {
  TSurface s(5, 2, 0);
  // m = 4, h = 2: red 0 -> 200 gives (200i + 2) / 4; blue 200 -> 100 gives 200 + (2 - 100i) / 4
  // truncated toward zero, which ends at 101.
  GradFill(s.DC(), RECT{0, 0, 5, 2}, RGB(0, 0, 200), RGB(200, 0, 100), gdHorizontal);
  const int red[] = {0, 50, 100, 150, 200};
  // Blue at x = 1 is 200 + (2 - 100) / 4 = 200 - 24 = 176, and at x = 4 it is 200 + (2 - 400) / 4
  // = 200 - 99 = 101, so the falling channel never reaches 100.
  const int blue[] = {200, 176, 151, 126, 101};
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(s.At(x, 0), RGB(red[x], 0, blue[x])) << x;
    EXPECT_EQ(s.At(x, 1), RGB(red[x], 0, blue[x])) << x;
  }
}

// Rows 50 to 99 of the clipped surface must match the full fill, so each line takes its colour
// from its place in the whole rectangle and not in the visible part; the same colours, direction
// and length find the cached gradient.
TEST_F(GradFillTest, HalfClippedPaintsOnlyVisibleLinesWithTheirFullColours) {
  TSurface full(4, 100, 0), clipped(4, 100, RGB(9, 9, 9));
  GradFill(full.DC(), RECT{0, 0, 4, 100}, RGB(0, 0, 0), RGB(0, 250, 0), gdVertical);
  const int builds = GradientCacheBuilds();
  // The clip keeps painting to rows 50..99; afterwards the clip region is removed so the surface
  // is unclipped again.
  IntersectClipRect(clipped.DC(), 0, 50, 4, 100);
  GradFill(clipped.DC(), RECT{0, 0, 4, 100}, RGB(0, 0, 0), RGB(0, 250, 0), gdVertical);
  SelectClipRgn(clipped.DC(), nullptr);
  EXPECT_EQ(GradientCacheBuilds(), builds);  // same gradient, found again
  for (int y = 0; y < 100; ++y) {
    EXPECT_EQ(clipped.At(2, y), y < 50 ? RGB(9, 9, 9) : full.At(2, y)) << y;
  }
}

// None of the three rectangles has a visible line (outside the bitmap, zero height, left past
// right), so nothing is painted and no gradient is built.
TEST_F(GradFillTest, InvisibleOrEmptyRectanglesPaintNothing) {
  TSurface s(10, 10, RGB(9, 9, 9));
  GradFill(s.DC(), RECT{20, 20, 30, 30}, 0, 0xFFFFFF, gdVertical);  // outside the bitmap
  GradFill(s.DC(), RECT{0, 5, 10, 5}, 0, 0xFFFFFF, gdVertical);     // no lines
  GradFill(s.DC(), RECT{5, 0, 2, 10}, 0, 0xFFFFFF, gdHorizontal);   // inverted
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(s.At(x, y), RGB(9, 9, 9));
  EXPECT_EQ(GradientCacheBuilds(), 0);
}

TEST_F(GradFillTest, FallingGradientIsFoundAgain) {
  // Start colours above the end colours in every channel still form one cache entry: five equal
  // fills build once.
  TSurface s(4, 30, 0);
  for (int i = 0; i < 5; ++i) {
    GradFill(s.DC(), RECT{0, 0, 4, 30}, RGB(250, 250, 250), RGB(10, 20, 30), gdVertical);
  }
  EXPECT_EQ(GradientCacheBuilds(), 1);
}

TEST_F(GradFillTest, SeventeenthGradientEvictsTheOldest) {
  // Seventeen distinct gradients fill the sixteen places and one more, so the 17th replaces the
  // oldest, i = 0; i = 16 and i = 2 are still found, i = 0 is built again, and height 19 instead
  // of 20 is a new gradient.
  TSurface s(4, 20, 0);
  auto fill = [&](int i) {
    GradFill(s.DC(), RECT{0, 0, 4, 20}, RGB(i, 0, 0), RGB(0, 0, 200), gdVertical);
  };
  for (int i = 0; i < 17; ++i) fill(i);
  EXPECT_EQ(GradientCacheBuilds(), 17);
  fill(16);
  fill(2);
  EXPECT_EQ(GradientCacheBuilds(), 17);  // still cached
  fill(0);
  EXPECT_EQ(GradientCacheBuilds(), 18);  // overwritten by the 17th, built again
  // The same colours in another direction or length are another gradient.
  GradFill(s.DC(), RECT{0, 0, 4, 19}, RGB(16, 0, 0), RGB(0, 0, 200), gdVertical);
  EXPECT_EQ(GradientCacheBuilds(), 19);
}

TEST(Grayscale, AveragesChannelsAndSwitchesTo24Bits) {
  // Grey is the truncated mean of the channels: (30 + 60 + 91) / 3 = 181 / 3 = 60. The image also
  // changes from 32 to 24 bits.
  TBitmap b(2, 1, pf32bit);
  SetPixelAt(b, 0, 0, RGB(30, 60, 91));
  SetPixelAt(b, 1, 0, RGB(255, 255, 255));
  ConvertBitmapToGrayscale(&b);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_EQ(PixelAt(b, 0, 0), RGB(60, 60, 60));
  EXPECT_EQ(PixelAt(b, 1, 0), RGB(255, 255, 255));
}

// Only the exact RGB(255, 0, 255) is replaced; a pixel one step off in any channel is kept, and
// the image comes back as 24 bits.
TEST(ChangeTrans, ReplacesExactMagentaOnly) {
  TBitmap b(4, 1, pf32bit);
  const COLORREF before[] = {RGB(255, 0, 255), RGB(255, 0, 254), RGB(254, 0, 255),
                             RGB(255, 1, 255)};
  for (int x = 0; x < 4; ++x) SetPixelAt(b, x, 0, before[x]);
  ChangeTrans(&b, RGB(10, 20, 30));
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_EQ(PixelAt(b, 0, 0), RGB(10, 20, 30));
  for (int x = 1; x < 4; ++x) EXPECT_EQ(PixelAt(b, x, 0), before[x]) << x;
  // A system colour's bytes are used as they stand.
  TBitmap s(1, 1);
  SetPixelAt(s, 0, 0, RGB(255, 0, 255));
  // clBtnFace is not resolved here: its low three bytes are taken as the colour, which gives
  // RGB(15, 0, 0).
  ChangeTrans(&s, clBtnFace);
  EXPECT_EQ(PixelAt(s, 0, 0), RGB(15, 0, 0));
}

// Old position -> new position for a W x H image.
using TMove = POINT (*)(int X, int Y, int W, int H);

// Every source pixel is checked at the place Move gives it; because the Numbered pixels all
// differ, any wrong mapping shows as a mismatch.
void ExpectMoved(TBitmap& Before, TBitmap& After, TMove Move) {
  const int w = Before.Width(), h = Before.Height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const POINT p = Move(x, y, w, h);
      EXPECT_EQ(PixelAt(After, p.x, p.y), PixelAt(Before, x, y)) << x << "," << y;
    }
  }
}

// A 3 x 2 image tells all five moves apart; the turns by 90 and 270 swap width and height, which
// the Swaps flag states.
TEST(MirrorsAndTurns, MoveEveryPixelOfAnAsymmetricImage) {
  struct Case {
    const char* Name;
    void (*Apply)(TBitmap*);
    bool Swaps;
    TMove Move;
  };
  const Case cases[] = {
      {"mirror horizontal", SpiegelnHorizontal, false,
       [](int x, int y, int w, int) {
         return POINT{w - 1 - x, y};
       }},
      {"mirror vertical", SpiegelnVertikal, false,
       [](int x, int y, int, int h) {
         return POINT{x, h - 1 - y};
       }},
      {"180", Drehen180Grad, false,
       [](int x, int y, int w, int h) {
         return POINT{w - 1 - x, h - 1 - y};
       }},
      {"90 clockwise", Drehen90Grad, true,
       [](int x, int y, int, int h) {
         // Clockwise turn: in the 3 x 2 image, pixel (2, 0) lands at (h - 1 - 0, 2) = (1, 2).
         return POINT{h - 1 - y, x};
       }},
      {"270", Drehen270Grad, true,
       [](int x, int y, int w, int) {
         // Counter-clockwise turn: pixel (0, 0) lands at (0, w - 1 - 0) = (0, 2).
         return POINT{y, w - 1 - x};
       }},
  };
  // Each move is checked in 24 and 32 bits, and the pixel format must come back unchanged.
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      auto before = Numbered(3, 2, format);
      auto after = Numbered(3, 2, format);
      c.Apply(after.get());
      EXPECT_EQ(after->Width(), c.Swaps ? 2 : 3);
      EXPECT_EQ(after->Height(), c.Swaps ? 3 : 2);
      EXPECT_EQ(after->PixelFormat(), format);
      ExpectMoved(*before, *after, c.Move);
    }
  }
}

// The two turns undo each other: the 5 x 3 image returns with every pixel in its own place.
TEST(MirrorsAndTurns, NinetyThenTwoSeventyGivesTheFirstImageBack) {
  auto original = Numbered(5, 3);
  auto b = Numbered(5, 3);
  Drehen90Grad(b.get());
  Drehen270Grad(b.get());
  ASSERT_EQ(b->Width(), 5);
  ASSERT_EQ(b->Height(), 3);
  ExpectMoved(*original, *b, [](int x, int y, int, int) { return POINT{x, y}; });
}

TEST(MirrorsAndTurns, EmptyAndNullImagesPassUntouched) {
  TBitmap empty;
  // These calls share one signature, so a single loop gives each an empty image and a null
  // pointer; neither may change or fill the image.
  for (auto apply : {SpiegelnHorizontal, SpiegelnVertikal, Drehen90Grad, Drehen180Grad,
                     Drehen270Grad, ConvertBitmapToGrayscale}) {
    apply(&empty);
    apply(nullptr);
    EXPECT_TRUE(empty.Empty());
  }
  ChangeTrans(nullptr, 0);
  EXPECT_TRUE(Rotate90(nullptr) == nullptr);
}

// Rotate90 returns a new image turned counter-clockwise (the same mapping as Drehen270Grad) and
// leaves the source as it was; a 32-bit source gives no image.
TEST(Rotate90, CounterClockwiseCopyOf24BitImages) {
  auto b = Numbered(3, 2);
  auto turned = Rotate90(b.get());
  ASSERT_TRUE(turned != nullptr);
  EXPECT_EQ(turned->Width(), 2);
  EXPECT_EQ(turned->Height(), 3);
  EXPECT_EQ(turned->PixelFormat(), pf24bit);
  ExpectMoved(*b, *turned, [](int x, int y, int w, int) { return POINT{y, w - 1 - x}; });
  // The source is unchanged.
  EXPECT_EQ(PixelAt(*b, 2, 1), RGB(2, 1, 7));
  EXPECT_EQ(b->Width(), 3);

  auto wide = Numbered(3, 2, pf32bit);
  EXPECT_TRUE(Rotate90(wide.get()) == nullptr);
}

// The leak scope begins after both device contexts exist, so it counts only the handles that the
// repeated operations leave behind.
TEST(MirrorsAndTurns, ReleaseWhatTheyReplace) {
  auto b = Numbered(7, 4);
  TSurface s(20, 20, 0);
  // The image's and the surface's device contexts exist from here on.
  b->Canvas()->Handle();
  s.DC();
  const voded::test::GdiLeakScope scope;
  for (int i = 0; i < 3; ++i) {
    Drehen90Grad(b.get());
    Drehen270Grad(b.get());
    Drehen180Grad(b.get());
    SpiegelnHorizontal(b.get());
    SpiegelnVertikal(b.get());
    (void)Rotate90(b.get());
    ChangeTrans(b.get(), 0);
    GradFill(s.DC(), RECT{0, 0, 20, 20}, RGB(i, 0, 0), 0xFFFFFF, gdVertical);
  }
  // The image's handle is asked for again so that, as at the start, the image holds a device
  // context when the counts are compared.
  b->Canvas()->Handle();
  EXPECT_TRUE(scope.NothingGrew());
}

}  // namespace
