// The parent's picture painted under a control.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "Controls.h"
#include "ExtCtrls.h"
#include "SkinDraw.h"

namespace {

// Three distinct colours, so each pixel shows whether it came from the left stripe, the right
// stripe or only the erased face.
constexpr COLORREF Face = RGB(0, 255, 0);
constexpr COLORREF LeftStripe = RGB(200, 0, 0);
constexpr COLORREF RightStripe = RGB(0, 0, 200);

// Paints its left 30 columns in LeftStripe and columns 30 to 45 in RightStripe over its face
// colour; raises instead when asked to.
class TStripedParent : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // Set by a test to make Paint throw, to see whether DrawParentImage passes the exception on.
  bool Fail = false;

 protected:
  void Paint() override {
    if (Fail) throw std::runtime_error("paint failed");
    Canvas()->Brush()->SetColor(static_cast<TColor>(LeftStripe));
    // The stripes cover parent columns 0 to 44; columns 45 to 59 keep only the face colour.
    Canvas()->FillRect(RECT{0, 0, 30, 40});
    Canvas()->Brush()->SetColor(static_cast<TColor>(RightStripe));
    Canvas()->FillRect(RECT{30, 0, 45, 40});
  }
};

class TDesignedPaintBox : public TPaintBox {
 public:
  using TPaintBox::TPaintBox;
  // Toggles csDesigning, so the designer-only handling of paint failures can be tested.
  void SetDesigning(bool On) { SetComponentStateItem(csDesigning, On); }
};

class DrawParentImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = std::make_unique<TStripedParent>(nullptr);
    parent->SetBounds(0, 0, 60, 40);
    parent->SetColor(static_cast<TColor>(Face));
    child = new TDesignedPaintBox(parent.get());
    child->SetParent(parent.get());
    // The child spans parent columns 25 to 54: 25 to 29 left stripe, 30 to 44 right stripe, 45 to
    // 54 bare face.
    child->SetBounds(25, 10, 30, 15);  // over both stripes and the bare face
  }

  COLORREF At(int X, int Y) {
    GdiFlush();
    // GdiFlush makes batched GDI drawing reach the bitmap before its pixels are read.
    return static_cast<COLORREF>(target.Canvas()->Pixels(X, Y));
  }

  std::unique_ptr<TStripedParent> parent;
  TDesignedPaintBox* child = nullptr;
  TBitmap target{30, 15, pf32bit};
};

TEST_F(DrawParentImageTest, ParentPaintsUnderTheControlInControlCoordinates) {
  const HDC dc = target.Canvas()->Handle();
  // With the origin at 0,0 the DC's corner is the child's corner, so the parent's picture must
  // arrive shifted by (-25, -10).
  SetViewportOrgEx(dc, 0, 0, nullptr);
  DrawParentImage(child, dc);
  for (int y : {0, 14}) {
    EXPECT_EQ(At(0, y), LeftStripe);    // parent x 25
    EXPECT_EQ(At(4, y), LeftStripe);    // 29
    EXPECT_EQ(At(5, y), RightStripe);   // 30
    EXPECT_EQ(At(19, y), RightStripe);  // 44
    EXPECT_EQ(At(20, y), Face);         // 45: erased only
    EXPECT_EQ(At(29, y), Face);
  }
  // The DC is as it was.
  POINT origin{-1, -1};
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  RECT clip{};
  EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
  // A simple clip box still 30 wide means no clipping was left behind on the DC.
  EXPECT_EQ(clip.right, 30);
}

TEST_F(DrawParentImageTest, OnlyTheControlsAreaIsPainted) {
  // Drawn into a bigger picture at the control's place in the parent: nothing outside it.
  TBitmap whole(60, 40, pf32bit);
  const HDC dc = whole.Canvas()->Handle();
  // The origin at the child's place in the parent makes child coordinates land where they sit in
  // the parent; the surrounding white of the new bitmap must stay untouched.
  SetViewportOrgEx(dc, 25, 10, nullptr);
  DrawParentImage(child, dc);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  GdiFlush();
  EXPECT_EQ(static_cast<COLORREF>(whole.Canvas()->Pixels(25, 10)), LeftStripe);
  EXPECT_EQ(static_cast<COLORREF>(whole.Canvas()->Pixels(24, 10)), RGB(255, 255, 255));
  EXPECT_EQ(static_cast<COLORREF>(whole.Canvas()->Pixels(25, 9)), RGB(255, 255, 255));
  EXPECT_EQ(static_cast<COLORREF>(whole.Canvas()->Pixels(55, 25)), RGB(255, 255, 255));
}

TEST_F(DrawParentImageTest, FailuresAreSwallowedOnlyInTheDesigner) {
  const HDC dc = target.Canvas()->Handle();
  parent->Fail = true;
  EXPECT_THROW(DrawParentImage(child, dc), std::runtime_error);
  child->SetDesigning(true);
  // Once designing, the same exception is swallowed, and the viewport origin is still restored
  // afterwards.
  EXPECT_NO_THROW(DrawParentImage(child, dc));
  POINT origin{-1, -1};
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 0);
}

TEST_F(DrawParentImageTest, ControlsWithoutParentDrawNothing) {
  child->SetParent(nullptr);
  DrawParentImage(child, target.Canvas()->Handle());
  DrawParentImage(nullptr, target.Canvas()->Handle());
  // White at (0, 0) means neither call drew anything.
  EXPECT_EQ(At(0, 0), RGB(255, 255, 255));
}

}  // namespace
