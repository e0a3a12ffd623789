// Group boxes, bit buttons, status bars and tool bars: each the system control under its own
// class name, read from a form description with its published properties.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "memory_dib.h"
#include "form_test_support.h"

namespace {

using voded::test::FormFrom;
using voded::test::WindowClass;

TEST(BoxControls, GroupBoxIsTheSystemGroupBoxAndHoldsControls) {
  auto form = FormFrom(R"(object F: TForm
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 150
    Height = 90
    Caption = 'Axes'
    object Button1: TButton
      Left = 10
      Top = 20
      Width = 60
      Height = 25
      Caption = 'Go'
    end
    object Panel1: TPanel
      Align = alBottom
      Height = 20
    end
  end
end)");
  auto* group = dynamic_cast<TGroupBox*>(form->FindComponent("GroupBox1"));
  auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
  ASSERT_NE(group, nullptr);
  ASSERT_NE(button, nullptr);
  // The window is registered under the component's class name while its style still marks it as a
  // system group box.
  EXPECT_EQ(WindowClass(group->Handle()), "TGroupBox");
  EXPECT_EQ(GetWindowLongPtrA(group->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
  EXPECT_EQ(group->Caption(), "Axes");
  EXPECT_EQ(button->Parent(), group);
  EXPECT_EQ(GetParent(button->Handle()), group->Handle());
  // A click inside the group box reaches the button's handler through the group box.
  int clicks = 0;
  // A local handler object; MakeMethod binds Click to this instance through its address.
  struct TCounter {
    int* Count;
    void Click(TObject*) { ++*Count; }
  } counter{&clicks};
  button->OnClick = MakeMethod<&TCounter::Click>(&counter);
  // BM_CLICK makes the button send its notification to its parent window, which here is the group
  // box rather than the form.
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  // Aligned children stay inside the frame lines.
  auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  // With Height 90 the panel's bottom edge sits at 89, and its left is 1: aligned children are
  // kept one pixel inside on each side.
  EXPECT_EQ(panel->Top() + panel->Height(), group->Height() - 1);
  EXPECT_EQ(panel->Left(), 1);
}

// A strip of three solid frames over a bottom row of the transparent colour.
constexpr COLORREF kGlyphFrames[3] = {RGB(250, 120, 0), RGB(120, 0, 250), RGB(0, 120, 250)};
// Each frame is 8 by 8, so the strip is 24 by 8, and frame f covers x from 8*f to 8*f+7.
constexpr int kGlyphSide = 8;

// Fills the top seven rows of each frame with that frame's colour and its bottom row with RGB(0,
// 128, 128).
void MakeGlyphStrip(TBitmap& Glyph) {
  Glyph.SetSize(kGlyphSide * 3, kGlyphSide);
  HDC dc = Glyph.Canvas()->Handle();
  for (int f = 0; f < 3; ++f) {
    const RECT face{f * kGlyphSide, 0, (f + 1) * kGlyphSide, kGlyphSide - 1};
    const RECT key{f * kGlyphSide, kGlyphSide - 1, (f + 1) * kGlyphSide, kGlyphSide};
    // Both brushes are wrapped per frame, so each is released at the end of its iteration after
    // FillRect has used it.
    TOwnedBrush a(CreateSolidBrush(kGlyphFrames[f]));
    TOwnedBrush b(CreateSolidBrush(RGB(0, 128, 128)));
    FillRect(dc, &face, a.Get());
    FillRect(dc, &key, b.Get());
  }
}

TEST(BoxControls, BitButtonDrawsTheGlyphFrameOfItsState) {
  auto form = FormFrom(R"(object F: TForm
  object BitBtn1: TBitBtn
    Left = 8
    Top = 8
    Width = 80
    Height = 26
    Caption = 'Run'
    Layout = blGlyphTop
    NumGlyphs = 3
    Margin = 2
  end
end)");
  auto* button = dynamic_cast<TBitBtn*>(form->FindComponent("BitBtn1"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(WindowClass(button->Handle()), "TBitBtn");
  // Owner-drawn, so the control paints the glyph itself rather than the system button doing so.
  EXPECT_EQ(GetWindowLongPtrA(button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(button->Layout(), blGlyphTop);
  EXPECT_EQ(button->Margin(), 2);
  EXPECT_EQ(GetEnumProp(button, "Layout"), "blGlyphTop");
  // Being the default button keeps it drawn by its owner.
  button->SetDefault(true);
  EXPECT_EQ(GetWindowLongPtrA(button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);

  TBitmap glyph;
  MakeGlyphStrip(glyph);
  button->SetGlyph(&glyph);
  struct TCase {
    bool Enabled;
    int Frame;
  };
  // An enabled button must show frame 1 of the strip (index 0) and a disabled one frame 2 (index
  // 1).
  for (const TCase c : {TCase{true, 0}, TCase{false, 1}}) {
    SCOPED_TRACE(c.Enabled ? "enabled" : "disabled");
    button->SetEnabled(c.Enabled);
    voded::test::MemoryDib dib(80, 26);
    // WM_PAINT with a DC in wParam makes the control paint into that DC, here a memory bitmap that
    // can be counted.
    SendMessageA(button->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
    const RECT all{0, 0, 80, 26};
    // The chosen frame must appear in full, 8 * 7 = 56 pixels of its colour, and the other two
    // frames not at all.
    for (int f = 0; f < 3; ++f)
      EXPECT_EQ(dib.Count(all, kGlyphFrames[f]), f == c.Frame ? kGlyphSide * (kGlyphSide - 1) : 0)
          << "frame " << f + 1;
  }
  // A glyph count below 1 counts as 1.
  SetOrdProp(button, "NumGlyphs", 0);
  EXPECT_EQ(button->NumGlyphs(), 1);
}

TEST(BoxControls, StatusBarCarriesItsPanelsFromTheDescription) {
  auto form = FormFrom(R"(object F: TForm
  object StatusBar1: TStatusBar
    Panels = <
      item
        Text = 'Ready'
        Width = 60
      end
      item
        Bevel = pbRaised
        Width = 40
      end
      item
        Text = 'CNC'
        Alignment = taRightJustify
      end>
    SimpleText = 'Busy'
    SizeGrip = False
  end
end)");
  auto* bar = dynamic_cast<TStatusBar*>(form->FindComponent("StatusBar1"));
  ASSERT_NE(bar, nullptr);
  const HWND w = bar->Handle();
  EXPECT_EQ(WindowClass(w), "TStatusBar");
  // The description sets no Align, so bottom alignment is the status bar's own default.
  EXPECT_EQ(bar->Align(), alBottom);
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE) & SBARS_SIZEGRIP, 0);
  ASSERT_EQ(bar->Panels()->Count(), 3);
  EXPECT_EQ(bar->Panels()->Items(1)->Bevel(), pbRaised);
  EXPECT_EQ(bar->Panels()->Items(2)->Alignment(), taRightJustify);
  int edges[4] = {};
  // Part edges accumulate the panel widths: 60, then 60 + 40 = 100. The third panel has no Width
  // and ends at -1, meaning the window's right edge. The return value is the number of parts.
  ASSERT_EQ(SendMessageA(w, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 3);
  EXPECT_EQ(edges[0], 60);
  EXPECT_EQ(edges[1], 100);
  EXPECT_EQ(edges[2], -1);  // the last panel reaches the right edge
  char text[32] = {};
  SendMessageA(w, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Ready");
  // The drawing type is in the high word of the length result, and pbRaised on panel 1 appears
  // there as SBT_POPOUT.
  EXPECT_EQ(HIWORD(SendMessageA(w, SB_GETTEXTLENGTHA, 1, 0)) & SBT_POPOUT, SBT_POPOUT);
  // A changed panel reaches the window; simple mode shows the simple text.
  bar->Panels()->Items(0)->SetText("Idle");
  SendMessageA(w, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Idle");
  bar->SetSimplePanel(true);
  EXPECT_NE(SendMessageA(w, SB_ISSIMPLE, 0, 0), 0);
}

TEST(BoxControls, ToolBarIsTheSystemToolBarAndTurnsFlatByName) {
  auto form = FormFrom(R"(object F: TForm
  object ToolBar1: TToolBar
    Height = 29
  end
end)");
  auto* bar = dynamic_cast<TToolBar*>(form->FindComponent("ToolBar1"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(WindowClass(bar->Handle()), "TToolBar");
  // Top alignment is the tool bar's default, since the description sets only Height.
  EXPECT_EQ(bar->Align(), alTop);
  EXPECT_EQ(GetWindowLongPtrA(bar->Handle(), GWL_STYLE) & TBSTYLE_FLAT, 0);
  // Control discovery turns tool bars flat through the published property.
  EXPECT_TRUE(SetEnumProp(bar, "Flat", "True"));
  EXPECT_TRUE(bar->Flat());
  EXPECT_EQ(GetWindowLongPtrA(bar->Handle(), GWL_STYLE) & TBSTYLE_FLAT, TBSTYLE_FLAT);
}

}  // namespace
