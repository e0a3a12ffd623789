// Skin drawing primitives, checked pixel by pixel on memory DIBs. The test images are strips
// of frames whose slices are solid, distinct colours, so that a wrong frame or slice shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform.h"
#include "gdi_counter.h"
#include "bitmap_pixels.h"
#include "SkinDraw.h"

namespace {

using voded::test::Fill;
using voded::test::PixelAt;

constexpr COLORREF Background = RGB(1, 2, 3);
constexpr COLORREF Magenta = RGB(255, 0, 255);

// A 32-bit memory DIB to draw on, filled with Background.
struct TSurface {
  TBitmap Bitmap;
  TSurface(int W, int H) : Bitmap(W, H, pf32bit) { Fill(Bitmap, RECT{0, 0, W, H}, Background); }
  HDC DC() { return Bitmap.Canvas()->Handle(); }
  COLORREF At(int X, int Y) { return PixelAt(Bitmap, X, Y); }
};

// Checks every pixel of a W x H area at (X0, Y0) against Expected(x, y) (area coordinates),
// stopping at the first few mismatches.
void ExpectPixels(TBitmap& B, int X0, int Y0, int W, int H,
                  const std::function<COLORREF(int, int)>& Expected) {
  int failures = 0;
  for (int y = 0; y < H && failures < 5; ++y) {
    for (int x = 0; x < W && failures < 5; ++x) {
      const COLORREF got = PixelAt(B, X0 + x, Y0 + y), want = Expected(x, y);
      if (got != want) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": got " << std::hex << got << " want "
                      << want;
        ++failures;
      }
    }
  }
}

// Frames of 30 x 30 cut by margins 5, 6, 7, 8 into nine slices, numbered 0..8 row by row; every
// slice of every frame has its own colour.
constexpr int FrameSize = 30;
constexpr RECT NineMargins{5, 6, 7, 8};

COLORREF SliceColor(int Frame, int Slice) {
  return RGB(Frame * 40, Slice * 25, 100);
}

int Band(int V, int Size, int Low, int High) {
  return V < Low ? 0 : V >= Size - High ? 2 : 1;
}

std::unique_ptr<TBitmap> NineSliceStrip(int Frames, bool Stacked) {
  auto b = std::make_unique<TBitmap>(Stacked ? FrameSize : FrameSize * Frames,
                                     Stacked ? FrameSize * Frames : FrameSize);
  for (int k = 1; k <= Frames; ++k) {
    const int x0 = Stacked ? 0 : (k - 1) * FrameSize, y0 = Stacked ? (k - 1) * FrameSize : 0;
    for (int y = 0; y < FrameSize; ++y) {
      for (int x = 0; x < FrameSize; ++x) {
        const int slice = Band(y, FrameSize, NineMargins.top, NineMargins.bottom) * 3 +
                          Band(x, FrameSize, NineMargins.left, NineMargins.right);
        Fill(*b, RECT{x0 + x, y0 + y, x0 + x + 1, y0 + y + 1}, SliceColor(k, slice));
      }
    }
  }
  return b;
}

// The colour nine-slicing frame Frame over W x H puts at (x, y), margins collapsed as the
// target demands.
std::function<COLORREF(int, int)> NineSliceExpectation(int Frame, int W, int H) {
  RECT m = NineMargins;
  if (W < m.left + m.right) m.left = m.right = 0;
  if (H < m.top + m.bottom) m.top = m.bottom = 0;
  return [=](int x, int y) {
    return SliceColor(Frame, Band(y, H, m.top, m.bottom) * 3 + Band(x, W, m.left, m.right));
  };
}

std::string Str(const RECT& R) {
  return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) +
         "," + std::to_string(R.bottom);
}

TEST(FrameSelection, SideBySideStackedAndNoFrameCount) {
  TBitmap strip(90, 20);
  EXPECT_EQ(Str(GetFrameRect(&strip, 2, 3, false)), "30,0,60,20");
  EXPECT_EQ(Str(GetFrameRect(&strip, 2, 4, true)), "0,5,90,10");
  // A frame count below 1 counts as one frame instead of dividing by zero.
  EXPECT_EQ(Str(GetFrameRect(&strip, 1, 0, false)), "0,0,90,20");
  EXPECT_EQ(Str(GetFrameRect(&strip, 1, -3, true)), "0,0,90,20");
}

TEST(NineSlice, GeometryOfEachFrameSideBySideAndStacked) {
  for (bool stacked : {false, true}) {
    auto strip = NineSliceStrip(3, stacked);
    for (int frame = 1; frame <= 3; ++frame) {
      SCOPED_TRACE(::testing::Message() << "stacked " << stacked << " frame " << frame);
      auto map = GetHMap(RECT{10, 20, 110, 70}, strip.get(), NineMargins, frame, 3, false, stacked);
      ASSERT_EQ(map->Width(), 100);
      ASSERT_EQ(map->Height(), 50);
      ExpectPixels(*map, 0, 0, 100, 50, NineSliceExpectation(frame, 100, 50));
    }
  }
}

TEST(NineSlice, MarginsCollapseWhenTheTargetIsTooSmall) {
  auto strip = NineSliceStrip(1, false);
  // 11 < 5 + 7 drops left and right; 13 < 6 + 8 drops top and bottom; 12 x 14 just fits.
  // Along a collapsed axis the whole frame is stretched: its first, middle and last pixels
  // come from the three bands in order (overlapping unscaled corners would put a right-band
  // colour in the middle).
  struct Case {
    int W, H;
    bool CollapseX, CollapseY;
  };
  for (Case c : {Case{11, 40, true, false}, Case{40, 13, false, true}, Case{11, 13, true, true},
                 Case{12, 14, false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.W << " x " << c.H);
    auto map = GetHMap(RECT{0, 0, c.W, c.H}, strip.get(), NineMargins, 1, 1, false, false);
    auto band = [](int V, int Size, bool Collapsed, int Low, int High) {
      if (!Collapsed) return Band(V, Size, Low, High);
      return V == 0 ? 0 : V == Size - 1 ? 2 : 1;
    };
    for (int y : {0, c.H / 2, c.H - 1}) {
      for (int x : {0, c.W / 2, c.W - 1}) {
        const int slice = band(y, c.H, c.CollapseY, NineMargins.top, NineMargins.bottom) * 3 +
                          band(x, c.W, c.CollapseX, NineMargins.left, NineMargins.right);
        EXPECT_EQ(PixelAt(*map, x, y), SliceColor(1, slice)) << x << "," << y;
      }
    }
  }
  auto dot = GetHMap(RECT{0, 0, 1, 1}, strip.get(), NineMargins, 1, 1, false, false);
  EXPECT_EQ(GetBValue(PixelAt(*dot, 0, 0)), 100);  // some pixel of the frame
}

TEST(NineSlice, ZeroAndNegativeSizesGiveEmptyBitmaps) {
  auto strip = NineSliceStrip(1, false);
  EXPECT_TRUE(GetHMap(RECT{5, 5, 5, 30}, strip.get(), NineMargins, 1, 1, false, false)->Empty());
  EXPECT_TRUE(GetHMap(RECT{9, 5, 5, 30}, strip.get(), NineMargins, 1, 1, true, false)->Empty());
  auto blank = GetHMap(RECT{0, 0, 4, 4}, nullptr, NineMargins, 1, 1, false, false);
  EXPECT_EQ(blank->Width(), 4);
}

// A 10 x 9 frame: margins 3 all round, a 4 x 3 centre whose columns have their own colours.
constexpr COLORREF Edge = RGB(10, 200, 10);
constexpr COLORREF RightEdge = RGB(10, 10, 200);
COLORREF CentreColumn(int I) {
  return RGB(200, 50 * I, 0);
}

std::unique_ptr<TBitmap> TileFrame(int Right) {
  const int w = 3 + 4 + Right;
  auto b = std::make_unique<TBitmap>(w, 9);
  Fill(*b, RECT{0, 0, w, 9}, Edge);
  Fill(*b, RECT{3 + 4, 0, w, 9}, RightEdge);
  for (int i = 0; i < 4; ++i) Fill(*b, RECT{3 + i, 3, 4 + i, 6}, CentreColumn(i));
  return b;
}

TEST(NineSlice, TiledCentreRepeatsAndTheRightEdgeCoversTheOverrun) {
  auto frame = TileFrame(3);
  // Centre 10 wide from a 4-pixel source: three copies, the third 2 pixels too long.
  auto map = GetHMap(RECT{0, 0, 16, 9}, frame.get(), RECT{3, 3, 3, 3}, 1, 1, true, false);
  ExpectPixels(*map, 0, 3, 16, 3, [](int x, int) {
    if (x < 3) return Edge;
    if (x >= 13) return RightEdge;
    return CentreColumn((x - 3) % 4);
  });
  // Stretched instead: 4 columns over 10, each 2 or 3 wide, in order.
  auto stretched = GetHMap(RECT{0, 0, 16, 9}, frame.get(), RECT{3, 3, 3, 3}, 1, 1, false, false);
  EXPECT_EQ(PixelAt(*stretched, 3, 4), CentreColumn(0));
  EXPECT_EQ(PixelAt(*stretched, 12, 4), CentreColumn(3));
}

TEST(NineSlice, TiledCentreWithoutRightMarginIsCutByTheBitmap) {
  auto frame = TileFrame(0);
  auto map = GetHMap(RECT{0, 0, 13, 9}, frame.get(), RECT{3, 3, 0, 3}, 1, 1, true, false);
  ExpectPixels(*map, 0, 3, 13, 3,
               [](int x, int) { return x < 3 ? Edge : CentreColumn((x - 3) % 4); });
  // Tiles run down as well, covered by the bottom edge.
  ExpectPixels(*map, 3, 6, 10, 3, [](int, int) { return Edge; });
}

// A frame too small for its own margins (here 5 + 7 across and 6 + 8 down) still fills
// every pixel of any target, whether or not the target is also smaller than the margins.
// The frame's pixels all have blue 100; a new bitmap starts white, so a skipped slice shows.
TEST(NineSlice, FramesSmallerThanTheirMarginsStillPaintEveryPixel) {
  struct Size {
    int Frame, Target;
  };
  // Frames narrower than, equal to and wider than the margins, into targets below, at and
  // above them.
  const Size across[] = {{8, 10}, {8, 12}, {8, 20}, {12, 10}, {12, 20}, {30, 10}, {30, 20}};
  const Size down[] = {{9, 13}, {9, 14}, {9, 40}, {14, 13}, {14, 40}, {30, 13}, {30, 40}};
  for (const Size& x : across) {
    for (const Size& y : down) {
      SCOPED_TRACE(::testing::Message() << "frame " << x.Frame << " x " << y.Frame << " into "
                                        << x.Target << " x " << y.Target);
      TBitmap frame(x.Frame, y.Frame, pf24bit);
      for (int j = 0; j < y.Frame; ++j)
        for (int i = 0; i < x.Frame; ++i)
          Fill(frame, RECT{i, j, i + 1, j + 1}, RGB(10 + 7 * i, 20 + 5 * j, 100));
      for (bool tile : {false, true}) {
        auto map = GetHMap(RECT{0, 0, x.Target, y.Target}, &frame, NineMargins, 1, 1, tile, false);
        ASSERT_EQ(map->Width(), x.Target);
        ASSERT_EQ(map->Height(), y.Target);
        int unpainted = 0;
        for (int j = 0; j < y.Target; ++j)
          for (int i = 0; i < x.Target; ++i) unpainted += GetBValue(PixelAt(*map, i, j)) != 100;
        EXPECT_EQ(unpainted, 0) << (tile ? "tiled" : "stretched");
      }
    }
  }
}

TEST(NineSlice, DrawRect2PlacesOpaqueOrKeyedFrames) {
  auto strip = NineSliceStrip(2, false);
  // Frame 2's centre becomes the key colour.
  Fill(*strip, RECT{30 + 5, 6, 30 + 23, 22}, Magenta);
  TSurface opaque(120, 80), keyed(120, 80);
  const RECT target{10, 20, 110, 70};
  DrawRect2(opaque.DC(), target, strip.get(), NineMargins, 2, 2, false, false, false);
  DrawRect2(keyed.DC(), target, strip.get(), NineMargins, 2, 2, true, false, false);
  auto expected = NineSliceExpectation(2, 100, 50);
  ExpectPixels(opaque.Bitmap, 10, 20, 100, 50, [&](int x, int y) {
    return expected(x, y) == SliceColor(2, 4) ? Magenta : expected(x, y);
  });
  ExpectPixels(keyed.Bitmap, 10, 20, 100, 50, [&](int x, int y) {
    return expected(x, y) == SliceColor(2, 4) ? Background : expected(x, y);
  });
  EXPECT_EQ(opaque.At(9, 19), Background);
  EXPECT_EQ(opaque.At(110, 70), Background);
  // Inverted targets draw nothing.
  TSurface none(40, 40);
  DrawRect2(none.DC(), RECT{30, 0, 0, 30}, strip.get(), NineMargins, 1, 2, false, false, false);
  EXPECT_EQ(none.At(15, 15), Background);
}

TEST(NineSlice, DrawBorderDrawsOnlyTheRing) {
  auto strip = NineSliceStrip(3, true);
  TSurface s(120, 80);
  DrawBorder(s.DC(), RECT{10, 20, 110, 70}, strip.get(), NineMargins, 3, 3, true);
  auto expected = NineSliceExpectation(3, 100, 50);
  ExpectPixels(s.Bitmap, 10, 20, 100, 50, [&](int x, int y) {
    return expected(x, y) == SliceColor(3, 4) ? Background : expected(x, y);
  });
  EXPECT_EQ(s.At(9, 20), Background);
}

TEST(Tiling, DrawBGbmpRepeatsFromTheTargetCorner) {
  auto frame = TileFrame(3);
  TSurface s(20, 12);
  DrawBGbmp(s.Bitmap.Canvas(), RECT{2, 2, 13, 9}, frame.get(), RECT{3, 3, 7, 6});
  // Tiles of 4 x 3 from (2, 2) until they start past the target: columns to 14, rows to 11.
  ExpectPixels(s.Bitmap, 0, 0, 20, 12, [](int x, int y) {
    if (x < 2 || y < 2 || x >= 14 || y >= 11) return Background;
    return CentreColumn((x - 2) % 4);
  });
  TSurface untouched(8, 8);
  DrawBGbmp(untouched.Bitmap.Canvas(), RECT{0, 0, 8, 8}, frame.get(), RECT{3, 3, 3, 6});
  EXPECT_EQ(untouched.At(0, 0), Background);
}

// A 10 x 5 strip frame: 3-pixel caps in Edge and RightEdge, a 4-pixel middle of own columns.
std::unique_ptr<TBitmap> StripFrame(int Frames) {
  auto b = std::make_unique<TBitmap>(10 * Frames, 5);
  for (int k = 0; k < Frames; ++k) {
    Fill(*b, RECT{10 * k, 0, 10 * k + 3, 5}, Edge);
    Fill(*b, RECT{10 * k + 7, 0, 10 * k + 10, 5}, RightEdge);
    for (int i = 0; i < 4; ++i)
      Fill(*b, RECT{10 * k + 3 + i, 0, 10 * k + 4 + i, 5}, CentreColumn(i));
  }
  return b;
}

TEST(ThreeSlice, DrawRectTileRepeatsTheMiddle) {
  auto strip = StripFrame(2);
  TSurface s(30, 20);
  DrawRectTile(s.Bitmap.Canvas(), RECT{2, 3, 18, 13}, strip.get(), RECT{3, 0, 3, 0}, 2, 2, false,
               false);
  ExpectPixels(s.Bitmap, 2, 3, 16, 10, [](int x, int) {
    if (x < 3) return Edge;
    if (x >= 13) return RightEdge;
    return CentreColumn((x - 3) % 4);
  });
  EXPECT_EQ(s.At(18, 3), Background);
  EXPECT_EQ(s.At(2, 13), Background);
}

TEST(ThreeSlice, DrawRectTileWithoutMiddleStops) {
  auto strip = StripFrame(1);
  TSurface s(30, 20);
  // Caps of 5 + 5 leave no middle in a 10-pixel frame: the loop must end; the caps are drawn.
  DrawRectTile(s.Bitmap.Canvas(), RECT{0, 0, 20, 10}, strip.get(), RECT{5, 0, 5, 0}, 1, 1, false,
               false);
  EXPECT_EQ(s.At(0, 0), Edge);
  EXPECT_EQ(s.At(19, 9), RightEdge);
}

TEST(ThreeSlice, DrawRectTileKeyed) {
  auto strip = StripFrame(1);
  Fill(*strip, RECT{3, 0, 7, 5}, Magenta);
  TSurface s(30, 20);
  DrawRectTile(s.Bitmap.Canvas(), RECT{0, 0, 20, 10}, strip.get(), RECT{3, 0, 3, 0}, 1, 1, true,
               false);
  ExpectPixels(s.Bitmap, 0, 0, 20, 10, [](int x, int) {
    return x < 3 ? Edge : x >= 17 ? RightEdge : Background;
  });
}

TEST(ThreeSlice, DrawRectHStretchesTheMiddleOrTheWholeFrame) {
  auto strip = StripFrame(2);
  TSurface s(40, 20);
  DrawRectH(s.DC(), RECT{5, 2, 35, 12}, strip.get(), RECT{3, 0, 3, 0}, 1, 2, false);
  ExpectPixels(s.Bitmap, 5, 2, 30, 10, [](int x, int) {
    if (x < 3) return Edge;
    if (x >= 27) return RightEdge;
    return CentreColumn((x - 3) * 4 / 24);  // 4 columns over 24, 6 each
  });
  TSurface narrow(20, 20);
  DrawRectH(narrow.DC(), RECT{0, 0, 8, 5}, strip.get(), RECT{3, 0, 3, 0}, 1, 2, false);
  EXPECT_EQ(narrow.At(0, 0), Edge);
  EXPECT_EQ(narrow.At(7, 4), RightEdge);
  EXPECT_EQ(narrow.At(8, 0), Background);
}

TEST(ThreeSlice, DrawRectVStacksCapsAndMiddle) {
  // The strip frame turned on its side: 5 wide, 10 high, stacked twice.
  TBitmap strip(5, 20);
  for (int k = 0; k < 2; ++k) {
    Fill(strip, RECT{0, 10 * k, 5, 10 * k + 3}, Edge);
    Fill(strip, RECT{0, 10 * k + 7, 5, 10 * k + 10}, RightEdge);
    for (int i = 0; i < 4; ++i)
      Fill(strip, RECT{0, 10 * k + 3 + i, 5, 10 * k + 4 + i}, CentreColumn(i));
  }
  TSurface s(20, 40);
  DrawRectV(s.DC(), RECT{2, 5, 12, 35}, &strip, RECT{0, 3, 0, 3}, 2, 2, true);
  ExpectPixels(s.Bitmap, 2, 5, 10, 30, [](int, int y) {
    if (y < 3) return Edge;
    if (y >= 27) return RightEdge;
    return CentreColumn((y - 3) * 4 / 24);
  });
}

TEST(ThreeSlice, GetThumbMapBandsAndStackedBlank) {
  TBitmap strip(20, 10);
  Fill(strip, RECT{0, 0, 20, 2}, Edge);
  Fill(strip, RECT{0, 2, 20, 7}, CentreColumn(1));
  Fill(strip, RECT{0, 7, 20, 10}, RightEdge);
  Fill(strip, RECT{10, 0, 20, 10}, Magenta);  // frame 2
  auto thumb = GetThumbMap(RECT{0, 0, 6, 20}, &strip, RECT{0, 2, 0, 3}, 1, 2, false);
  ASSERT_EQ(thumb->Width(), 6);
  ExpectPixels(*thumb, 0, 0, 6, 20, [](int, int y) {
    return y < 2 ? Edge : y >= 17 ? RightEdge : CentreColumn(1);
  });
  auto blank = GetThumbMap(RECT{0, 0, 6, 20}, &strip, RECT{0, 2, 0, 3}, 1, 2, true);
  EXPECT_EQ(PixelAt(*blank, 3, 10), RGB(255, 255, 255));
}

// Solid 20 x 20 frames: red, green, blue; frame 2 has a key pixel in its middle.
std::unique_ptr<TBitmap> SolidFrames() {
  auto b = std::make_unique<TBitmap>(60, 20);
  Fill(*b, RECT{0, 0, 20, 20}, RGB(200, 0, 0));
  Fill(*b, RECT{20, 0, 40, 20}, RGB(0, 200, 0));
  Fill(*b, RECT{40, 0, 60, 20}, RGB(0, 0, 200));
  Fill(*b, RECT{30, 10, 31, 11}, Magenta);
  return b;
}

TEST(WholeFrames, DrawRect3CentresAndOverhangsASmallTarget) {
  auto frames = SolidFrames();
  TSurface s(80, 80);
  // (10 - 20) / 2 = -5; with 11 it is -4 (truncated toward zero).
  DrawRect3(s.DC(), RECT{30, 30, 40, 40}, frames.get(), 3, 3, false);
  ExpectPixels(s.Bitmap, 24, 24, 22, 22, [](int x, int y) {
    const bool inside = x >= 1 && y >= 1 && x < 21 && y < 21;
    return inside ? RGB(0, 0, 200) : Background;
  });
  TSurface odd(80, 80);
  DrawRect3(odd.DC(), RECT{30, 30, 41, 41}, frames.get(), 1, 3, false);
  EXPECT_EQ(odd.At(26, 26), RGB(200, 0, 0));
  EXPECT_EQ(odd.At(25, 25), Background);
  EXPECT_EQ(odd.At(45, 45), RGB(200, 0, 0));
  EXPECT_EQ(odd.At(46, 46), Background);
}

TEST(WholeFrames, DrawRect3Keyed) {
  auto frames = SolidFrames();
  TSurface s(40, 40);
  DrawRect3(s.DC(), RECT{10, 10, 30, 30}, frames.get(), 2, 3, true);
  EXPECT_EQ(s.At(10, 10), RGB(0, 200, 0));
  EXPECT_EQ(s.At(20, 20), Background);  // the key pixel
  EXPECT_EQ(s.At(29, 29), RGB(0, 200, 0));
}

TEST(WholeFrames, DrawRect1StretchesOneFrame) {
  auto frames = SolidFrames();
  for (bool keyed : {false, true}) {
    TSurface s(60, 60);
    DrawRect1(s.DC(), RECT{5, 5, 45, 55}, frames.get(), 2, 3, keyed);
    EXPECT_EQ(s.At(5, 5), RGB(0, 200, 0));
    EXPECT_EQ(s.At(44, 54), RGB(0, 200, 0));
    EXPECT_EQ(s.At(45, 54), Background);
    // The key pixel, doubled: (10, 10) of the frame lands at (20..21, 25..27) of the target.
    EXPECT_EQ(s.At(5 + 21, 5 + 26), keyed ? Background : Magenta);
  }
}

TEST(WholeFrames, BitmapdrawCopiesUnscaledToTheTargetSize) {
  auto frames = SolidFrames();
  TSurface s(40, 40);
  Bitmapdraw(s.DC(), RECT{5, 5, 30, 10}, frames.get());
  ExpectPixels(s.Bitmap, 4, 4, 30, 8, [](int x, int y) {
    const bool inside = x >= 1 && y >= 1 && x < 26 && y < 6;
    return !inside ? Background : x < 21 ? RGB(200, 0, 0) : RGB(0, 200, 0);
  });
}

// A 10 x 10 checker of key colour and orange.
std::unique_ptr<TBitmap> KeyChecker() {
  auto b = std::make_unique<TBitmap>(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      Fill(*b, RECT{x, y, x + 1, y + 1}, (x + y) % 2 ? Magenta : RGB(250, 150, 0));
  return b;
}

// Keyed drawing, whichever platform family the system reports.
class DrawTranmapTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    FVersion.NT = GetParam();
    OverridePlatformVersion(&FVersion);
  }
  void TearDown() override { OverridePlatformVersion(nullptr); }

 private:
  TPlatformVersion FVersion;
};

INSTANTIATE_TEST_SUITE_P(Platforms, DrawTranmapTest, ::testing::Bool(),
                         [](const auto& Info) { return Info.param ? "NT" : "Win9x"; });

TEST_P(DrawTranmapTest, KeyPixelsKeepTheDestination) {
  auto checker = KeyChecker();
  TSurface s(20, 20);
  SetBkColor(s.DC(), RGB(7, 7, 7));
  SetTextColor(s.DC(), RGB(8, 8, 8));
  DrawTranmap(s.DC(), RECT{5, 5, 15, 15}, checker.get(), SkinKeyColor);
  ExpectPixels(s.Bitmap, 5, 5, 10, 10,
               [](int x, int y) { return (x + y) % 2 ? Background : RGB(250, 150, 0); });
  EXPECT_EQ(s.At(4, 4), Background);
  EXPECT_EQ(s.At(15, 15), Background);
  // The destination's colours are its own again afterwards.
  EXPECT_EQ(GetBkColor(s.DC()), RGB(7, 7, 7));
  EXPECT_EQ(GetTextColor(s.DC()), RGB(8, 8, 8));
}

TEST_P(DrawTranmapTest, AnImageSmallerThanTheTargetDrawsOnlyItsOwnArea) {
  auto checker = KeyChecker();
  TSurface s(40, 40);
  DrawTranmap(s.DC(), RECT{5, 5, 35, 35}, checker.get(), SkinKeyColor);
  ExpectPixels(s.Bitmap, 0, 0, 40, 40, [](int x, int y) {
    const bool inside = x >= 5 && y >= 5 && x < 15 && y < 15;
    return inside && (x + y) % 2 == 0 ? RGB(250, 150, 0) : Background;
  });
}

TEST_P(DrawTranmapTest, PartOfTheImageForASmallerTargetAndNothingForInverted) {
  auto checker = KeyChecker();
  TSurface s(20, 20);
  DrawTranmap(s.DC(), RECT{0, 0, 4, 3}, checker.get(), SkinKeyColor);
  EXPECT_EQ(s.At(2, 2), RGB(250, 150, 0));
  EXPECT_EQ(s.At(4, 0), Background);
  EXPECT_EQ(s.At(0, 4), Background);
  DrawTranmap(s.DC(), RECT{10, 10, 5, 20}, checker.get(), SkinKeyColor);
  EXPECT_EQ(s.At(6, 10), Background);
}

TEST_P(DrawTranmapTest, KeyMatchesThirtyTwoBitPixelsWhateverTheirFourthByte) {
  TBitmap image(4, 1, pf32bit);
  Fill(image, RECT{0, 0, 4, 1}, Magenta);
  Fill(image, RECT{1, 0, 2, 1}, RGB(250, 150, 0));
  GdiFlush();
  auto* p = static_cast<std::uint8_t*>(image.ScanLine(0));
  for (int x = 0; x < 4; ++x) p[4 * x + 3] = 0xFF;  // alpha as 32-bit skin files carry it
  TSurface s(10, 10);
  DrawTranmap(s.DC(), RECT{0, 0, 4, 1}, &image, SkinKeyColor);
  EXPECT_EQ(s.At(0, 0), Background);
  EXPECT_EQ(s.At(1, 0), RGB(250, 150, 0));
  EXPECT_EQ(s.At(3, 0), Background);
}

TEST_P(DrawTranmapTest, IndexedImagesUseTheirColours) {
  auto checker = KeyChecker();
  checker->SetPixelFormat(pf8bit);
  // Orange becomes the palette's nearest colour; magenta is in every palette.
  const COLORREF orange = static_cast<COLORREF>(checker->Canvas()->Pixels(0, 0));
  ASSERT_EQ(static_cast<COLORREF>(checker->Canvas()->Pixels(1, 0)), Magenta);
  TSurface s(20, 20);
  DrawTranmap(s.DC(), RECT{5, 5, 15, 15}, checker.get(), SkinKeyColor);
  ExpectPixels(s.Bitmap, 5, 5, 10, 10,
               [&](int x, int y) { return (x + y) % 2 ? Background : orange; });
}

TEST(WholeFrames, FramesOutsideTheStripDrawOnlyWhatExists) {
  auto frames = SolidFrames();
  TSurface s(80, 40);
  // Frame 0 starts 20 pixels left of the strip: nothing of it exists.
  DrawRect3(s.DC(), RECT{0, 0, 20, 20}, frames.get(), 0, 3, true);
  EXPECT_EQ(s.At(10, 10), Background);
  DrawTransparentPart(s.DC(), 30, 0, 30, 20, frames.get(), 50, 0, SkinKeyColor);
  EXPECT_EQ(s.At(30, 5), RGB(0, 0, 200));
  EXPECT_EQ(s.At(39, 5), RGB(0, 0, 200));
  EXPECT_EQ(s.At(40, 5), Background);
}

TEST(SharedBackBuffer, StretchesColourOnColour) {
  ASSERT_NE(BG(), nullptr);
  EXPECT_EQ(BG(), BG());
  EXPECT_EQ(GetStretchBltMode(BG()->Canvas()->Handle()), COLORONCOLOR);
}

TEST(Leaks, DrawingReleasesEveryTemporaryObject) {
  auto strip = NineSliceStrip(3, false);
  auto frames = SolidFrames();
  auto checker = KeyChecker();
  TSurface s(200, 120);
  auto drawAll = [&] {
    const RECT t{3, 4, 180, 100};
    DrawRect2(s.DC(), t, strip.get(), NineMargins, 2, 3, true, true, false);
    DrawRect2(s.DC(), t, strip.get(), NineMargins, 1, 3, false, false, false);
    DrawBorder(s.DC(), t, strip.get(), NineMargins, 1, 3, false);
    DrawRectTile(s.Bitmap.Canvas(), t, strip.get(), NineMargins, 1, 3, true, false);
    DrawRectTile(s.Bitmap.Canvas(), t, strip.get(), NineMargins, 1, 3, false, false);
    DrawRectH(s.DC(), t, strip.get(), NineMargins, 1, 3, false);
    DrawRectV(s.DC(), t, strip.get(), NineMargins, 1, 3, false);
    DrawRect1(s.DC(), t, frames.get(), 1, 3, true);
    DrawRect1(s.DC(), t, frames.get(), 1, 3, false);
    DrawRect3(s.DC(), t, frames.get(), 1, 3, true);
    DrawTranmap(s.DC(), t, checker.get(), SkinKeyColor);
    Bitmapdraw(s.DC(), t, frames.get());
    (void)GetHMap(t, strip.get(), NineMargins, 1, 3, true, false);
    (void)GetThumbMap(t, strip.get(), NineMargins, 1, 3, false);
  };
  drawAll();  // the images' own device contexts exist from here on
  const voded::test::GdiLeakScope scope;
  for (int i = 0; i < 3; ++i) drawAll();
  EXPECT_TRUE(scope.NothingGrew());
}

}  // namespace
