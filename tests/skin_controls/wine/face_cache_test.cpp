// Faces composed once and kept: every paint of a check box or radio button, first or cached,
// shows the skin's own pixels; a change of the picture, the size or the state shows on the
// next paint; the cache stays within its limits and goes with the skin. Expected pixels are
// read from the test strips themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SkinChecks.h"
#include "SkinFaces.h"
#include "StdCtrls.h"
#include "control_test_support.h"
#include "gdi_counter.h"
#include "memory_dib.h"

namespace {

using voded::test::MemoryDib;

constexpr int Side = 12;  // frame width and height
constexpr COLORREF Face = RGB(90, 90, 90);
constexpr COLORREF Before = RGB(7, 140, 77);  // what the DIB holds before a paint
constexpr COLORREF Key = RGB(255, 0, 255);
// A key-coloured hole in every frame, frame-local [4, 8) both ways.
constexpr int HoleFrom = 4, HoleTo = 8;

// Frames in solid colours, each with the key-coloured hole.
void PaintHoledStrip(TBitmap& Strip, const std::vector<COLORREF>& Colours) {
  ctltest::PaintSolidStrip(Strip, Side, Side, Colours);
  HDC dc = Strip.Canvas()->Handle();
  for (std::size_t f = 0; f < Colours.size(); ++f) {
    const int left = static_cast<int>(f) * Side;
    const RECT hole{left + HoleFrom, HoleFrom, left + HoleTo, HoleTo};
    HBRUSH brush = CreateSolidBrush(Key);
    FillRect(dc, &hole, brush);
    DeleteObject(brush);
  }
}

std::vector<COLORREF> Palette(int Count, int Shift) {
  std::vector<COLORREF> colours;
  for (int i = 0; i < Count; ++i)
    colours.push_back(
        RGB((40 + 17 * i + Shift) & 0xFF, (200 - 13 * i) & 0xFF, (60 + 29 * i) & 0xFF));
  return colours;
}

// Checks or unchecks a framework check box or radio button as the application would.
void SetChecked(TWinControl* Box, bool Checked) {
  if (auto* check = dynamic_cast<TCheckBox*>(Box)) check->SetChecked(Checked);
  if (auto* radio = dynamic_cast<TRadioButton*>(Box)) radio->SetChecked(Checked);
}

class FaceCacheTest : public ctltest::TControlSkinFixture {
 public:
  void SetUp() override {
    TControlSkinFixture::SetUp();
    data->Colors[csButtonFace] = Face;
    UseColours(0);
  }

  // 4-frame strips: 1 unchecked, 2 checked, 3 unchecked disabled, 4 checked disabled.
  void UseColours(int Shift) {
    TDataSkinButton* b = data->Buttons.get();
    PaintHoledStrip(*b->CheckBitmap, Palette(4, Shift));
    PaintHoledStrip(*b->RadioBitmap, Palette(4, Shift + 100));
    b->CheckFrameCount = 4;
    b->RadioFrameCount = 4;
  }

  TWinControl* MakeBox(bool Radio, int W, int H, bool Transparent = false) {
    const auto prepare = [&](TButtonControl* Control) {
      Control->SetCaption("Option");
      if (Transparent) Control->SetTag(5555);
    };
    if (Radio) {
      auto* c = Make<TRadioButton>(W, H, [&](TRadioButton* R) { prepare(R); });
      Skin<TSkinRadioButton>(c);
      return c;
    }
    auto* c = Make<TCheckBox>(W, H, [&](TCheckBox* C) { prepare(C); });
    Skin<TSkinCheckBox>(c);
    return c;
  }

  // The strip's own pixel at frame-local (X, Y).
  COLORREF StripPixel(bool Radio, int Frame, int X, int Y) {
    TBitmap* strip = Radio ? data->Buttons->RadioBitmap.get() : data->Buttons->CheckBitmap.get();
    return GetPixel(strip->Canvas()->Handle(), (Frame - 1) * Side + X, Y);
  }

  // Paints Control into a DIB of its size that held Before.
  static std::unique_ptr<MemoryDib> Paint(TWinControl* Control) {
    auto dib = std::make_unique<MemoryDib>(Control->Width(), Control->Height());
    dib->Fill(Before);
    SendMessageA(Control->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib->Dc()), 0);
    return dib;
  }

  // The glyph box (text on the right: at the left edge, vertically centred) shows the frame
  // pixel for pixel, its hole showing Under; the glyph column above and below it shows Under
  // too. Returns the number of wrong pixels (and reports the first).
  int WrongGlyphPixels(const MemoryDib& Dib, bool Radio, int Frame, COLORREF Under) {
    const int top = (Dib.Height() - Side) / 2;
    int wrong = 0;
    for (int y = 0; y < Dib.Height(); ++y)
      for (int x = 0; x < Side; ++x) {
        COLORREF expected = Under;
        if (y >= top && y < top + Side) {
          expected = StripPixel(Radio, Frame, x, y - top);
          if (expected == Key) expected = Under;
        }
        if (Dib.At(x, y) != expected && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel at (" << x << ", " << y << ") of " << Dib.Width()
                        << " x " << Dib.Height() << ": " << std::hex << Dib.At(x, y)
                        << " instead of " << expected;
      }
    return wrong;
  }
};

struct TLook {
  const char* Name;
  bool Radio;
  bool Transparent;  // erased with the parent's image: the hole shows what was there
  bool Checked;
};

const TLook Looks[] = {
    {"check box", false, false, false},
    {"check box, checked", false, false, true},
    {"check box, transparent", false, true, false},
    {"check box, transparent, checked", false, true, true},
    {"radio button", true, false, false},
    {"radio button, checked", true, false, true},
    {"radio button, transparent, checked", true, true, true},
};

TEST_F(FaceCacheTest, FirstAndCachedPaintsShowTheStripsPixels) {
  for (const TLook& look : Looks) {
    SCOPED_TRACE(look.Name);
    SkinFaces().Clear();
    TWinControl* box = MakeBox(look.Radio, 120, 20, look.Transparent);
    SetChecked(box, look.Checked);
    const int frame = look.Checked ? 2 : 1;
    const COLORREF under = look.Transparent ? Before : Face;
    const auto first = Paint(box);
    const auto cached = Paint(box);
    EXPECT_EQ(WrongGlyphPixels(*first, look.Radio, frame, under), 0);
    EXPECT_EQ(WrongGlyphPixels(*cached, look.Radio, frame, under), 0);
    EXPECT_TRUE(ctltest::SamePixels(*first, *cached));
    delete box;
  }
}

// The skin's pictures repainted where they are (same objects, same size): the next paint
// shows the new pixels, not a face composed from the old ones.
TEST_F(FaceCacheTest, PictureChangedInPlaceShowsOnTheNextPaint) {
  for (const TLook& look : Looks) {
    SCOPED_TRACE(look.Name);
    UseColours(0);
    TWinControl* box = MakeBox(look.Radio, 120, 20, look.Transparent);
    SetChecked(box, look.Checked);
    const int frame = look.Checked ? 2 : 1;
    const COLORREF under = look.Transparent ? Before : Face;
    const COLORREF old = StripPixel(look.Radio, frame, 1, 1);
    Paint(box);
    UseColours(50);
    ASSERT_NE(StripPixel(look.Radio, frame, 1, 1), old);
    EXPECT_EQ(WrongGlyphPixels(*Paint(box), look.Radio, frame, under), 0);
    delete box;
  }
}

TEST_F(FaceCacheTest, NewSizeShowsOnTheNextPaint) {
  TWinControl* box = MakeBox(false, 120, 20);
  const SIZE sizes[] = {{120, 20}, {60, 40}, {200, 13}, {120, 20}, {60, 40}};
  for (const SIZE& size : sizes) {
    SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
    box->SetBounds(10, 10, size.cx, size.cy);
    const auto dib = Paint(box);
    EXPECT_EQ(WrongGlyphPixels(*dib, false, 1, Face), 0);
    // Right of the glyph the face colour reaches the far edge (the caption is short).
    EXPECT_EQ(dib->At(size.cx - 1, 0), Face);
    EXPECT_EQ(dib->At(size.cx - 1, size.cy - 1), Face);
  }
}

TEST_F(FaceCacheTest, TwoControlsOfOneLookAtTwoSizesEachPaintRight) {
  TWinControl* small = MakeBox(true, 80, 20);
  TWinControl* tall = MakeBox(true, 140, 36);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "composed" : "cached");
    for (TWinControl* box : {small, tall}) {
      const auto dib = Paint(box);
      EXPECT_EQ(WrongGlyphPixels(*dib, true, 1, Face), 0) << box->Width() << " wide";
      EXPECT_EQ(dib->At(box->Width() - 1, box->Height() - 1), Face);
    }
  }
}

TEST_F(FaceCacheTest, StateChangeShowsOnTheNextPaint) {
  struct TStep {
    const char* Name;
    void (*Drive)(TWinControl*);
    int Frame;
  };
  const TStep steps[] = {
      {"checked", [](TWinControl* B) { SetChecked(B, true); }, 2},
      {"unchecked", [](TWinControl* B) { SetChecked(B, false); }, 1},
      {"disabled", [](TWinControl* B) { EnableWindow(B->Handle(), FALSE); }, 3},
      {"disabled, checked", [](TWinControl* B) { SetChecked(B, true); }, 4},
      {"enabled, checked", [](TWinControl* B) { EnableWindow(B->Handle(), TRUE); }, 2},
      {"clicked: unchecked",
       [](TWinControl* B) {
         SendMessageA(B->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
         SendMessageA(B->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(30, 5));
       },
       1},
  };
  for (const bool radio : {false, true}) {
    TWinControl* box = MakeBox(radio, 120, 20);
    Paint(box);
    for (const TStep& step : steps) {
      if (radio && &step == &steps[5]) continue;  // a click checks a radio button
      SCOPED_TRACE(std::string(radio ? "radio button " : "check box ") + step.Name);
      step.Drive(box);
      EXPECT_EQ(WrongGlyphPixels(*Paint(box), radio, step.Frame, Face), 0);
    }
    ReleaseCapture();
    delete box;
  }
}

// Controls of one look share one face: a thousand boxes of twenty looks compose twenty faces
// (and the one glyph they all show), and the cache holds no more faces and bytes than its
// limits allow.
TEST_F(FaceCacheTest, AThousandControlsOfTwentyLooksShareTwentyFaces) {
  SkinFaces().Clear();
  const std::uint64_t composedBefore = SkinFaces().Composed();
  voded::test::GdiLeakScope scope;
  std::vector<TWinControl*> boxes;
  for (int i = 0; i < 1000; ++i) {
    const int look = i % 20;
    boxes.push_back(MakeBox(false, 100 + look * 4, 20));
    MemoryDib dib(boxes.back()->Width(), boxes.back()->Height());
    SendMessageA(boxes.back()->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
  }
  const TSkinFaceCache::TLimits limits = SkinFaces().Limits();
  EXPECT_EQ(SkinFaces().Composed() - composedBefore, 21u);
  EXPECT_EQ(SkinFaces().Count(), 21u);
  EXPECT_LE(SkinFaces().Count(), limits.Faces);
  EXPECT_LE(SkinFaces().Bytes(), limits.Bytes);
  // A face is a picture and, when keyed, its mask: the thousand controls hold no bitmap of
  // their own.
  EXPECT_LE(scope.Growth(voded::test::GdiKind::Bitmap), 22);
  std::printf("1,000 controls of 20 looks: %zu faces, %zu bytes; %ld bitmaps and %ld DCs more\n",
              SkinFaces().Count(), SkinFaces().Bytes(), scope.Growth(voded::test::GdiKind::Bitmap),
              scope.Growth(voded::test::GdiKind::DC));
  for (TWinControl* box : boxes) delete box;
}

// Paints at many sizes, then the skin goes: every face goes with it, and the process holds
// the GDI objects it held before.
TEST_F(FaceCacheTest, FacesGoWithTheSkin) {
  SkinFaces().Clear();
  voded::test::GdiLeakScope scope;
  for (const bool radio : {false, true}) {
    TWinControl* box = MakeBox(radio, 100, 20);
    for (int w = 40; w < 200; w += 5) {
      box->SetBounds(10, 10, w, 16 + w % 11);
      Paint(box);
      Paint(box);
    }
    delete box;
  }
  EXPECT_GT(SkinFaces().Count(), 0u);
  data.reset();
  EXPECT_EQ(SkinFaces().Count(), 0u);
  EXPECT_EQ(SkinFaces().Bytes(), 0u);
  EXPECT_TRUE(scope.NothingGrew());
}

}  // namespace
