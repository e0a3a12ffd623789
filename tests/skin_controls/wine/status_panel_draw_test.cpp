// A skinned status bar hands its panels to the bar's panel-drawing handler after composing
// them from the skin. Expected rectangles come from the system's report of the panels,
// expected pixels from the test skin's own [StatusBarEdges] strip and the handler's ink.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "SkinBoxes.h"
#include "control_test_support.h"
#include "memory_dib.h"

namespace {

using voded::test::MemoryDib;

constexpr COLORREF Ink = RGB(250, 0, 140);
constexpr int EdgeSide = 6;
const std::vector<COLORREF> EdgeColours = {RGB(200, 60, 60), RGB(60, 60, 200), RGB(60, 160, 160)};

struct TPanelDrawer {
  std::vector<std::pair<int, RECT>> Calls;
  void Draw(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect) {
    Calls.emplace_back(Panel->Index(), Rect);
    StatusBar->Canvas()->Brush()->SetColor(static_cast<TColor>(Ink));
    StatusBar->Canvas()->FillRect(Rect);
  }
};

class StatusPanelDrawTest : public ctltest::TControlSkinFixture {
 protected:
  void SetUp() override {
    TControlSkinFixture::SetUp();
    data->Colors[csButtonFace] = static_cast<TColor>(RGB(10, 200, 90));
    data->StatusBarEdges = std::make_unique<TDataSkinObject>("StatusBarEdges");
    ctltest::PaintSolidStrip(*data->StatusBarEdges->Bitmap, EdgeSide, EdgeSide, EdgeColours);
    data->StatusBarEdges->FrameCount = 3;
  }
  // A text panel (lowered), then two owner-drawn ones (raised, lowered).
  TStatusBar* NewBar() {
    return Make<TStatusBar>(280, 22, [](TStatusBar* bar) {
      bar->SetSizeGrip(false);
      const struct {
        TStatusPanelStyle Style;
        TStatusPanelBevel Bevel;
      } panels[] = {{psText, pbLowered}, {psOwnerDraw, pbRaised}, {psOwnerDraw, pbLowered}};
      for (const auto& p : panels) {
        TStatusPanel* item = bar->Panels()->Add();
        item->SetStyle(p.Style);
        item->SetBevel(p.Bevel);
        item->SetWidth(90);
        item->SetText("Ready");
      }
    });
  }
  COLORREF Edge(int Frame) {
    return ctltest::StripColour(*data->StatusBarEdges->Bitmap, EdgeSide, Frame);
  }
};

RECT ReportedRect(HWND Bar, int Index) {
  RECT r{};
  SendMessageA(Bar, SB_GETRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
  return r;
}

// The handler paints over the composed bar, inside each reported panel rectangle deflated by
// 2; the skin's frame shows around it. In simple mode, or without a handler, it is not asked.
TEST_F(StatusPanelDrawTest, HandlerPaintsInsideTheDeflatedPanels) {
  struct TCase {
    const char* Name;
    bool Simple;
    bool Handler;
  };
  const TCase cases[] = {
      {"panels with a handler", false, true},
      {"simple mode", true, true},
      {"no handler", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStatusBar* bar = NewBar();
    bar->SetSimplePanel(c.Simple);
    TPanelDrawer drawer;
    if (c.Handler) bar->OnDrawPanel = MakeMethod<&TPanelDrawer::Draw>(&drawer);
    Skin<TSkinStatusBar>(bar);
    const std::unique_ptr<MemoryDib> dib = ctltest::Picture(bar->Handle());
    const bool drawn = c.Handler && !c.Simple;
    ASSERT_EQ(drawer.Calls.size(), drawn ? 3u : 0u);
    const int frames[] = {StatusFrameLowered, StatusFrameRaised, StatusFrameLowered};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const RECT part = ReportedRect(bar->Handle(), i);
      RECT inner = part;
      InflateRect(&inner, -2, -2);
      const int middle = (part.top + part.bottom) / 2;
      if (drawn) {
        EXPECT_EQ(drawer.Calls[static_cast<size_t>(i)].first, i);
        EXPECT_TRUE(EqualRect(&drawer.Calls[static_cast<size_t>(i)].second, &inner));
      }
      EXPECT_EQ(dib->At(inner.left, inner.top) == Ink, drawn);
      EXPECT_EQ(dib->At(inner.right - 1, inner.bottom - 1) == Ink, drawn);
      // Just outside the handler's rectangle: the skin's own frame (simple mode: one lowered
      // panel over the whole bar).
      EXPECT_EQ(dib->At(part.left + 1, middle), Edge(c.Simple ? StatusFrameLowered : frames[i]));
    }
    delete bar;
  }
}

}  // namespace
