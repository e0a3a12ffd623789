// Window regions from colour-keyed images.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SkinDraw.h"
#include "gdi_counter.h"
#include "bitmap_pixels.h"

namespace {

using voded::test::Fill;

// The colour key; with all three tolerances at 0, only pixels of exactly this colour are left out
// of the region.
constexpr COLORREF Key = RGB(255, 0, 255);
constexpr COLORREF Solid = RGB(20, 40, 60);

// Returns the region's bounding box and, when Kind is given, stores what GetRgnBox reported:
// NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
RECT Box(HRGN Region, int* Kind = nullptr) {
  RECT r{};
  const int kind = GetRgnBox(Region, &r);
  if (Kind) *Kind = kind;
  return r;
}

// Both an image that is entirely key colour and an image with no size must still give a non-null
// region handle, and that region must be empty.
TEST(BitmapToRegion, AllKeyGivesAnEmptyRegionNotNull) {
  TBitmap b(20, 10);
  Fill(b, RECT{0, 0, 20, 10}, Key);
  TOwnedRegion region = BitmapToRegion(&b, 0, 0, Key, 0, 0, 0);
  ASSERT_TRUE(region);
  int kind = 0;
  Box(region.Get(), &kind);
  EXPECT_EQ(kind, NULLREGION);

  TBitmap empty;
  TOwnedRegion none = BitmapToRegion(&empty, 0, 0, Key, 0, 0, 0);
  ASSERT_TRUE(none);
  Box(none.Get(), &kind);
  EXPECT_EQ(kind, NULLREGION);
}

// Offset (100, 50). The row 0 run at x 2..4 becomes (102,50)-(105,51). Row 2 gives
// (100,52)-(101,53) and (109,52)-(110,53). Row 3 is all key, so the box ends at bottom 53, not 54.
TEST(BitmapToRegion, RunsOfOpaquePixelsMovedByTheOffset) {
  TBitmap b(10, 4);
  Fill(b, RECT{0, 0, 10, 4}, Key);
  Fill(b, RECT{2, 0, 5, 1}, Solid);  // one run in row 0
  Fill(b, RECT{0, 2, 1, 3}, Solid);  // row 2: runs at both ends
  Fill(b, RECT{9, 2, 10, 3}, Solid);
  TOwnedRegion region = BitmapToRegion(&b, 100, 50, Key, 0, 0, 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool opaque = (y == 0 && x >= 2 && x < 5) || (y == 2 && (x == 0 || x == 9));
      EXPECT_EQ(PtInRegion(region.Get(), 100 + x, 50 + y) != 0, opaque) << x << "," << y;
    }
  }
  const RECT box = Box(region.Get());
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 50);
  EXPECT_EQ(box.right, 110);
  EXPECT_EQ(box.bottom, 53);
}

// The run in row y starts at y % 8, so neighbouring rows never share a start and cannot combine.
// An nCount of exactly 4000 shows no row was dropped or merged. Rows 1999 to 2001 probe the middle
// of the image.
TEST(BitmapToRegion, FourThousandRowsMergeTwoBatches) {
  // One opaque run per row, shifting so that no two rows merge: 4000 rectangles.
  TBitmap b(16, 4000);
  Fill(b, RECT{0, 0, 16, 4000}, Key);
  for (int y = 0; y < 4000; ++y) Fill(b, RECT{y % 8, y, y % 8 + 4, y + 1}, Solid);
  TOwnedRegion region = BitmapToRegion(&b, -3, 7, Key, 0, 0, 0);
  ASSERT_TRUE(region);
  // With a null buffer, GetRegionData returns the byte size it needs. The second call must then
  // fill exactly that many bytes.
  const DWORD size = GetRegionData(region.Get(), 0, nullptr);
  std::vector<std::uint8_t> data(size);
  ASSERT_EQ(GetRegionData(region.Get(), size, reinterpret_cast<RGNDATA*>(data.data())), size);
  EXPECT_EQ(reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount, 4000u);
  for (int y : {0, 1, 1999, 2000, 2001, 3999}) {
    const int x = y % 8;
    // Offset (-3, 7): for y = 2000, x = 0, so the run covers screen x -3..0 on row 2007, and x -4
    // and x 1 lie outside it.
    EXPECT_FALSE(PtInRegion(region.Get(), x - 1 - 3, y + 7)) << y;
    EXPECT_TRUE(PtInRegion(region.Get(), x - 3, y + 7)) << y;
    EXPECT_TRUE(PtInRegion(region.Get(), x + 3 - 3, y + 7)) << y;
    EXPECT_FALSE(PtInRegion(region.Get(), x + 4 - 3, y + 7)) << y;
  }
  const RECT box = Box(region.Get());
  EXPECT_EQ(box.top, 7);
  EXPECT_EQ(box.bottom, 4007);
}

// A pixel is transparent only when every channel lies from the key up to key plus its tolerance.
// For (110,120,255): 110 ≤ 100+10, 120 ≤ 100+20 and 255 ≤ 100+255, so it is transparent. Red 111
// exceeds 110, and any channel of 99 is below the key, so both are opaque.
TEST(BitmapToRegion, ToleranceWidensTheKeyUpwardsOnly) {
  // Key (100, 100, 100) with tolerances 10, 20, 255 per channel.
  const COLORREF key = RGB(100, 100, 100);
  struct Case {
    COLORREF Pixel;
    bool Transparent;
  };
  const Case cases[] = {
      {RGB(100, 100, 100), true},  {RGB(110, 120, 255), true},  {RGB(105, 119, 100), true},
      {RGB(111, 100, 100), false}, {RGB(100, 121, 100), false}, {RGB(99, 100, 100), false},
      {RGB(100, 99, 100), false},  {RGB(100, 100, 99), false},
  };
  TBitmap b(8, 1);
  // Each case is one pixel, at the column equal to its index in cases.
  for (int x = 0; x < 8; ++x) Fill(b, RECT{x, 0, x + 1, 1}, cases[x].Pixel);
  TOwnedRegion region = BitmapToRegion(&b, 0, 0, key, 10, 20, 255);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(PtInRegion(region.Get(), x, 0) == 0, cases[x].Transparent) << x;
  }
  // Tolerances stop at 255 instead of wrapping.
  TBitmap white(1, 1);
  Fill(white, RECT{0, 0, 1, 1}, RGB(255, 255, 255));
  // 250+255 is capped at 255, so white falls within the key and is transparent. Had the sum
  // wrapped to 249, white would have counted as opaque.
  TOwnedRegion none = BitmapToRegion(&white, 0, 0, RGB(250, 250, 250), 255, 255, 255);
  EXPECT_FALSE(PtInRegion(none.Get(), 0, 0));
}

TEST(BitmapToRegion, TheCallersImageKeepsItsFormatAndNothingLeaks) {
  TBitmap b(12, 12, pf24bit);
  Fill(b, RECT{0, 0, 12, 12}, Solid);
  Fill(b, RECT{3, 3, 6, 6}, Key);
  // The same image is converted once as 24-bit and once as 32-bit. Each time the key square
  // (3,3)-(6,6) must become a hole and the bitmap must keep the format it had.
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    b.SetPixelFormat(format);
    const voded::test::GdiLeakScope scope;
    {
      TOwnedRegion region = BitmapToRegion(&b, 0, 0, Key, 0, 0, 0);
      EXPECT_FALSE(PtInRegion(region.Get(), 4, 4));
      EXPECT_TRUE(PtInRegion(region.Get(), 7, 4));
      EXPECT_EQ(b.PixelFormat(), format);
    }
    EXPECT_TRUE(scope.NothingGrew());
  }
}

}  // namespace
