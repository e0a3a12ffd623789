// Owner-drawn status bar panels: the system asks the bar's parent to draw them, the framework
// hands that to the bar, and OnDrawPanel draws each on the bar's canvas.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "memory_dib.h"
#include "form_test_support.h"

namespace {

constexpr COLORREF Ink = RGB(200, 0, 100);

// Notes each call and fills the panel's rectangle on the bar's canvas.
struct TPanelDrawer {
  struct TCall {
    TStatusBar* Bar;
    int Panel;
    RECT Rect;
  };
  std::vector<TCall> Calls;
  void Draw(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect) {
    Calls.push_back({StatusBar, Panel->Index(), Rect});
    StatusBar->Canvas()->Brush()->SetColor(static_cast<TColor>(Ink));
    StatusBar->Canvas()->FillRect(Rect);
  }
};

std::unique_ptr<TForm> BarForm() {
  auto form = voded::test::ShownFormFrom(R"(object F: TForm
  Width = 320
  object StatusBar1: TStatusBar
    Panels = <
      item
        Text = 'Ready'
        Width = 60
      end
      item
        Style = psOwnerDraw
        Width = 80
      end
      item
        Style = psOwnerDraw
      end>
    SizeGrip = False
  end
end)");
  // Shown: the system's bar paints nothing while it is not visible.
  return form;
}

RECT PanelRect(HWND Bar, int Index) {
  RECT r{};
  SendMessageA(Bar, SB_GETRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
  return r;
}

// Each owner-drawn panel, and only those, is drawn by the handler inside its own rectangle,
// on the DC the bar paints into.
TEST(StatusBarPanels, OwnerDrawnPanelsAreDrawnByTheHandler) {
  auto form = BarForm();
  auto* bar = dynamic_cast<TStatusBar*>(form->FindComponent("StatusBar1"));
  ASSERT_NE(bar, nullptr);
  TPanelDrawer drawer;
  bar->OnDrawPanel = MakeMethod<&TPanelDrawer::Draw>(&drawer);
  EXPECT_TRUE(bar->PanelsDrawn());
  const HWND w = bar->Handle();
  EXPECT_EQ(HIWORD(SendMessageA(w, SB_GETTEXTLENGTHA, 1, 0)) & SBT_OWNERDRAW, SBT_OWNERDRAW);

  voded::test::MemoryDib dib(bar->Width(), bar->Height());
  dib.Fill(RGB(0, 0, 0));
  SendMessageA(w, WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);

  struct TExpect {
    int Panel;
    bool Drawn;
  };
  const TExpect expected[] = {{0, false}, {1, true}, {2, true}};
  ASSERT_EQ(drawer.Calls.size(), 2u);
  for (const TExpect& e : expected) {
    SCOPED_TRACE(e.Panel);
    const RECT part = PanelRect(w, e.Panel);
    const POINT middle{(part.left + part.right) / 2, (part.top + part.bottom) / 2};
    EXPECT_EQ(dib.At(middle.x, middle.y) == Ink, e.Drawn);
    if (!e.Drawn) continue;
    const auto call = std::find_if(drawer.Calls.begin(), drawer.Calls.end(),
                                   [&](const auto& c) { return c.Panel == e.Panel; });
    ASSERT_NE(call, drawer.Calls.end());
    EXPECT_EQ(call->Bar, bar);
    RECT inside{};
    EXPECT_TRUE(IntersectRect(&inside, &call->Rect, &part) && EqualRect(&inside, &call->Rect));
  }
  // The canvas is lent only for the call: nothing of the bar's stays selected in the DC.
  EXPECT_EQ(bar->Canvas()->HandleAllocated(), false);
}

// A drawing request that names no panel of the bar (the simple panel, a stray number) draws
// nothing and is answered; without a handler nothing is drawn either.
TEST(StatusBarPanels, RequestsForNoPanelAndBarsWithoutHandlerDrawNothing) {
  auto form = BarForm();
  auto* bar = dynamic_cast<TStatusBar*>(form->FindComponent("StatusBar1"));
  ASSERT_NE(bar, nullptr);
  TPanelDrawer drawer;
  bar->OnDrawPanel = MakeMethod<&TPanelDrawer::Draw>(&drawer);
  voded::test::MemoryDib dib(40, 20);
  for (UINT id : {static_cast<UINT>(SB_SIMPLEID), 3u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    DRAWITEMSTRUCT item{};
    item.CtlType = 0;
    item.itemID = id;
    item.hwndItem = bar->Handle();
    item.hDC = dib.Dc();
    item.rcItem = RECT{0, 0, 40, 20};
    EXPECT_EQ(SendMessageA(form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)), TRUE);
  }
  EXPECT_TRUE(drawer.Calls.empty());

  bar->OnDrawPanel = nullptr;
  EXPECT_FALSE(bar->PanelsDrawn());
  voded::test::MemoryDib picture(bar->Width(), bar->Height());
  picture.Fill(RGB(0, 0, 0));
  SendMessageA(bar->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(picture.Dc()), 0);
  const RECT part = PanelRect(bar->Handle(), 1);
  EXPECT_NE(picture.At((part.left + part.right) / 2, (part.top + part.bottom) / 2), Ink);
}

// Each panel's alignment reaches the system's bar as its text convention says: one tab before
// the text centres it, two put it at the right; the panel's own Text stays as given.
TEST(StatusBarPanels, AlignmentReachesTheSystemBar) {
  auto form = voded::test::ShownFormFrom(R"(object F: TForm
  Width = 420
  object StatusBar1: TStatusBar
    Panels = <
      item
        Text = 'Left'
        Width = 120
      end
      item
        Alignment = taCenter
        Text = 'Mid'
        Width = 120
      end
      item
        Alignment = taRightJustify
        Text = 'Right'
        Width = 120
      end>
    SizeGrip = False
  end
end)");
  auto* bar = dynamic_cast<TStatusBar*>(form->FindComponent("StatusBar1"));
  ASSERT_NE(bar, nullptr);
  auto systemText = [&](int Index) {
    char text[64] = {};
    SendMessageA(bar->Handle(), SB_GETTEXTA, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(text));
    return std::string(text);
  };
  EXPECT_EQ(systemText(0), "Left");
  EXPECT_EQ(systemText(1), "\tMid");
  EXPECT_EQ(systemText(2), "\t\tRight");
  EXPECT_EQ(bar->Panels()->Items(2)->Text(), "Right");

  // Where the system draws each text: the dark pixels' extent inside the panel.
  voded::test::MemoryDib picture(bar->Width(), bar->Height());
  picture.Fill(RGB(255, 255, 255));
  SendMessageA(bar->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(picture.Dc()), 0);
  auto inkSpan = [&](int Index) {
    RECT part = PanelRect(bar->Handle(), Index);
    InflateRect(&part, -3, -3);
    int left = part.right, right = part.left;
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x)
        if (GetRValue(picture.At(x, y)) < 100) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::make_pair(left - part.left, part.right - right);  // margins left and right
  };
  const auto left = inkSpan(0), middle = inkSpan(1), right = inkSpan(2);
  EXPECT_LT(left.first, left.second);
  EXPECT_LE(std::abs(middle.first - middle.second), 4);
  EXPECT_GT(right.first, right.second);

  bar->Panels()->Items(0)->SetAlignment(taRightJustify);  // a change later reaches it too
  EXPECT_EQ(systemText(0), "\t\tLeft");
  bar->Panels()->Items(2)->SetAlignment(taLeftJustify);
  EXPECT_EQ(systemText(2), "Right");
}

}  // namespace
