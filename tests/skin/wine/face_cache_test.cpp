// The face cache of the drawing layer: least recently used faces go first, the limits hold,
// keyed faces keep the destination under their key pixels, and a picture changed where it is
// never finds a face of its old pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "SkinDraw.h"
#include "SkinFaces.h"
#include "bitmap_pixels.h"
#include "gdi_counter.h"

namespace {

using voded::test::Fill;
using voded::test::PixelAt;

constexpr COLORREF Background = RGB(1, 2, 3);
constexpr COLORREF Magenta = RGB(255, 0, 255);

// Restores the cache's limits when it goes.
struct TLimitsScope {
  TSkinFaceCache::TLimits Saved = SkinFaces().Limits();
  ~TLimitsScope() { SkinFaces().SetLimits(Saved); }
};

// A source picture and a composer that counts its calls: faces of W x H in one colour.
struct TCounter {
  int Calls = 0;
  TSkinFaceCache::TComposer Solid(int W, int H, COLORREF Colour) {
    return [this, W, H, Colour] {
      ++Calls;
      auto b = std::make_unique<TBitmap>(W, H, pf24bit);
      Fill(*b, RECT{0, 0, W, H}, Colour);
      return b;
    };
  }
};

TFaceKey KeyOf(std::uint64_t Source, int W, int H) {
  TFaceKey key;
  key.Source = Source;
  key.Recipe = 7;
  key.Width = W;
  key.Height = H;
  return key;
}

TEST(FaceCache, TheLeastRecentlyUsedFaceGoesFirst) {
  TLimitsScope restore;
  SkinFaces().Clear();
  SkinFaces().SetLimits({3, TSkinFaceCache::DefaultLimits.Bytes});
  TCounter count;
  // Calls of the composer for a face of source S.
  const auto use = [&](std::uint64_t S) {
    const int before = count.Calls;
    auto face = SkinFaces().Face(KeyOf(S, 10, 10), count.Solid(10, 10, RGB(9, 9, 9)));
    EXPECT_NE(face, nullptr);
    return count.Calls - before;
  };
  EXPECT_EQ(use(1), 1);
  EXPECT_EQ(use(2), 1);
  EXPECT_EQ(use(3), 1);
  EXPECT_EQ(use(1), 0);  // kept, and now the most recently used
  EXPECT_EQ(use(4), 1);  // 2 goes
  EXPECT_EQ(SkinFaces().Count(), 3u);
  EXPECT_EQ(use(1), 0);
  EXPECT_EQ(use(3), 0);
  EXPECT_EQ(use(2), 1);
  EXPECT_EQ(use(4), 1);  // went for 2
}

TEST(FaceCache, TheByteLimitHoldsAndAFaceHeldOutlivesItsEviction) {
  TLimitsScope restore;
  SkinFaces().Clear();
  TCounter count;
  // A 40 x 40 24-bit face is 4,800 bytes: three fit in 16,000, four do not.
  SkinFaces().SetLimits({100, 16000});
  auto first = SkinFaces().Face(KeyOf(1, 40, 40), count.Solid(40, 40, RGB(200, 10, 10)));
  for (std::uint64_t s = 2; s <= 6; ++s)
    SkinFaces().Face(KeyOf(s, 40, 40), count.Solid(40, 40, RGB(9, 9, 9)));
  EXPECT_EQ(SkinFaces().Count(), 3u);
  EXPECT_LE(SkinFaces().Bytes(), 16000u);
  // The evicted face the caller still holds draws as it was.
  TBitmap target(40, 40, pf32bit);
  first->Draw(target.Canvas()->Handle(), 0, 0);
  EXPECT_EQ(PixelAt(target, 20, 20), RGB(200, 10, 10));
  // A face larger than the whole limit is composed for each draw and never kept.
  SkinFaces().SetLimits({100, 1000});
  EXPECT_EQ(SkinFaces().Count(), 0u);
  const int before = count.Calls;
  SkinFaces().Face(KeyOf(9, 40, 40), count.Solid(40, 40, RGB(9, 9, 9)));
  SkinFaces().Face(KeyOf(9, 40, 40), count.Solid(40, 40, RGB(9, 9, 9)));
  EXPECT_EQ(count.Calls - before, 2);
  EXPECT_EQ(SkinFaces().Count(), 0u);
}

TEST(FaceCache, AFaceWithoutASourceFingerprintIsNeverKept) {
  SkinFaces().Clear();
  TCounter count;
  SkinFaces().Face(KeyOf(0, 5, 5), count.Solid(5, 5, RGB(9, 9, 9)));
  SkinFaces().Face(KeyOf(0, 5, 5), count.Solid(5, 5, RGB(9, 9, 9)));
  EXPECT_EQ(count.Calls, 2);
  EXPECT_EQ(SkinFaces().Count(), 0u);
}

// A keyed face copies every other pixel exactly and leaves the key pixels' place as it was,
// drawn whole or in part, first composed or kept.
TEST(FaceCache, KeyedFacesKeepTheDestinationUnderTheKey) {
  SkinFaces().Clear();
  const auto compose = [] {
    auto b = std::make_unique<TBitmap>(9, 7, pf24bit);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x)
        Fill(*b, RECT{x, y, x + 1, y + 1},
             (x * y) % 3 == 1 ? Magenta : RGB(20 * x, 30 * y, x == 0 ? 0 : 255));
    return b;
  };
  TFaceKey key = KeyOf(42, 9, 7);
  key.Key = Magenta;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "composed" : "kept");
    TBitmap target(20, 20, pf32bit);
    Fill(target, RECT{0, 0, 20, 20}, Background);
    auto face = SkinFaces().Face(key, compose);
    ASSERT_NE(face, nullptr);
    face->Draw(target.Canvas()->Handle(), 3, 4);
    face->Draw(target.Canvas()->Handle(), 12, 1, 4, 3, 5, 4);  // the part (5, 4, 4 x 3)
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        const COLORREF want = (x * y) % 3 == 1 ? Background : RGB(20 * x, 30 * y, x == 0 ? 0 : 255);
        EXPECT_EQ(PixelAt(target, 3 + x, 4 + y), want) << x << ", " << y;
        if (x >= 5 && y >= 4) {
          EXPECT_EQ(PixelAt(target, 12 + x - 5, 1 + y - 4), want) << "part " << x << ", " << y;
        }
      }
    EXPECT_EQ(PixelAt(target, 2, 4), Background);
    EXPECT_EQ(PixelAt(target, 12, 0), Background);
    EXPECT_EQ(PixelAt(target, 16, 1), Background);
  }
}

// The same picture object repainted where it is (same size, same address): keyed and
// nine-sliced draws show the new pixels at once.
TEST(FaceCache, APictureChangedInPlaceShowsItsNewPixels) {
  TBitmap picture(12, 12, pf24bit);
  const auto paint = [&](COLORREF Colour) {
    Fill(picture, RECT{0, 0, 12, 12}, Colour);
    Fill(picture, RECT{4, 4, 8, 8}, Magenta);
  };
  for (const COLORREF colour : {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)}) {
    paint(colour);
    TBitmap target(60, 20, pf32bit);
    Fill(target, RECT{0, 0, 60, 20}, Background);
    const HDC dc = target.Canvas()->Handle();
    DrawTranmap(dc, RECT{0, 0, 12, 12}, &picture, SkinKeyColor);
    DrawRect2(dc, RECT{20, 0, 40, 20}, &picture, RECT{3, 3, 3, 3}, 1, 1, true, false, false);
    DrawRect1(dc, RECT{45, 0, 57, 12}, &picture, 1, 1, true);
    EXPECT_EQ(PixelAt(target, 1, 1), colour);
    EXPECT_EQ(PixelAt(target, 5, 5), Background);
    EXPECT_EQ(PixelAt(target, 21, 1), colour);
    EXPECT_EQ(PixelAt(target, 38, 18), colour);
    EXPECT_EQ(PixelAt(target, 30, 10), Background);
    EXPECT_EQ(PixelAt(target, 46, 1), colour);
    EXPECT_EQ(PixelAt(target, 50, 6), Background);
  }
}

TEST(FaceCache, ClearingFreesEveryFace) {
  SkinFaces().Clear();
  const voded::test::GdiLeakScope scope;
  TCounter count;
  for (int i = 1; i <= 10; ++i) {
    TFaceKey key = KeyOf(static_cast<std::uint64_t>(i), 8 + i, 8);
    if (i % 2) key.Key = Magenta;
    TBitmap target(30, 10, pf32bit);
    DrawFace(target.Canvas()->Handle(), 0, 0, key, count.Solid(8 + i, 8, RGB(9, 9, 9)));
  }
  EXPECT_EQ(SkinFaces().Count(), 10u);
  EXPECT_GT(SkinFaces().Bytes(), 0u);
  SkinFaces().Clear();
  EXPECT_EQ(SkinFaces().Count(), 0u);
  EXPECT_EQ(SkinFaces().Bytes(), 0u);
  EXPECT_TRUE(scope.NothingGrew());
}

}  // namespace
