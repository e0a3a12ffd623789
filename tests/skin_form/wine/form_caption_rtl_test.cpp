// The caption of a right-to-left window (WS_EX_LEFTSCROLLBAR): right-aligned, whole, ending
// 5 pixels before the leftmost right-aligned caption button; a caption too long for the title
// is cut and never runs over the left end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GdiHandles.h"
#include "SkinMessages.h"
#include "caption_test_support.h"
#include "form_skin_fixture.h"
#include "memory_dib.h"

using namespace formtest;
using namespace captiontest;
using voded::test::MemoryDib;

namespace {

// The width of Text in the system's caption font.
int CaptionTextWidth(const std::string& Text) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  TWindowDC screen(nullptr);
  TOwnedFont font(CreateFontIndirectA(&metrics.lfCaptionFont));
  TSelectObject select(screen.Get(), font.Get());
  SIZE extent{};
  GetTextExtentPoint32A(screen.Get(), Text.c_str(), static_cast<int>(Text.size()), &extent);
  return extent.cx;
}

class CaptionRightToLeft : public TSkinnedFormTest {};

TEST_F(CaptionRightToLeft, CaptionEndsBeforeTheButtonsWhole) {
  auto data = TestSkinData(CaptionSkin());
  ASSERT_EQ(data->Empty, 0);
  SetWindowLongPtrA(Handle(), GWL_EXSTYLE,
                    GetWindowLongPtrA(Handle(), GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
  Skin(data.get());
  SetWindowPos(Handle(), nullptr, 0, 0, kW, kH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  ASSERT_EQ(SkinForm->FRightToLeft, 1);
  struct Case {
    const char* Name;
    std::string Text;
    bool Whole;  // shown whole, not cut
  };
  const Case cases[] = {{"short", "Skinned", true}, {"long", std::string(200, 'W'), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetWindowTextA(Handle(), c.Text.c_str());
    RECT wr{};
    GetWindowRect(Handle(), &wr);
    MemoryDib dib(wr.right - wr.left, wr.bottom - wr.top);
    SendMessageA(Handle(), CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib.Dc()), SkinSignature);
    int firstButton = kW;
    for (auto& b : SkinForm->FSysButtons)
      if (b->FVisible && b->FData->Align == 1)
        firstButton = std::min<int>(firstButton, b->FRect.left);
    ASSERT_LT(firstButton, kW);
    // The columns with caption ink.
    int left = -1, right = -1;
    for (int x = 0; x < kW; ++x)
      if (dib.Count(RECT{x, 0, x + 1, SkinForm->FTopHeight}, ColorToRGB(kTitleText)) > 0) {
        if (left < 0) left = x;
        right = x;
      }
    ASSERT_GE(left, 0);
    EXPECT_EQ(SkinForm->FCaptionRect.right, firstButton - 5);
    EXPECT_LT(right, firstButton - 5);
    EXPECT_GE(right, firstButton - 5 - 8);  // the trailing space and a letter's bearing
    EXPECT_GE(left, SkinForm->FLeftWidth);
    if (c.Whole) {
      EXPECT_GE(right - left + 1, CaptionTextWidth(c.Text) - 3);
    }
  }
}

}  // namespace
