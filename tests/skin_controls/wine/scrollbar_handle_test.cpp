// Scroll bars of windows known only by their handle: the list of a simple combo box (through
// the combo box's skin) and a bare list box. Expected pixels come from the test skin's own
// frames, expected places from the system's own report of the bars.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "SkinEdits.h"
#include "SkinMessages.h"
#include "SkinScrollbar.h"
#include "StdCtrls.h"
#include "control_test_support.h"
#include "gdi_counter.h"
#include "memory_dib.h"
#include "message_pump.h"
#include "scroll_test_support.h"

namespace {

using ctltest::BarInfo;
using ctltest::FrameColour;
using voded::test::MemoryDib;

const int A = GetSystemMetrics(SM_CXHSCROLL);

class HandleScrollSkinTest : public ctltest::TScrollSkinFixture {
 protected:
  // A simple combo box of 40 items, more than its list shows, skinned as a framework combo
  // box is; its list's bar skin in bars.
  TComboBox* SimpleCombo() {
    TComboBox* combo = NewCombo(csSimple);
    comboSkin = new TSkinComBox(combo);
    comboSkin->Init(&link, data.get(), nullptr, false);
    bars = dynamic_cast<TSkinScrollbarH*>(comboSkin->FListBars);
    return combo;
  }

  // A combo box of Style with 40 items, more than its list shows.
  TComboBox* NewCombo(TComboBoxStyle Style) {
    auto* combo = new TComboBox(form.get());
    combo->SetStyle(Style);
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 140, 120);
    combo->Items()->BeginUpdate();  // one refill of the window, not one per item
    for (int i = 0; i < 40; ++i) combo->Items()->Add("item " + std::to_string(i));
    combo->Items()->EndUpdate();
    combo->HandleNeeded();
    return combo;
  }

  static HWND ListOf(TComboBox* Combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(Combo->Handle(), &info);
    return info.hwndList;
  }

  // Arrows, thumb and track of a shown overlay as the skin's frames, at the places the system
  // reports for the bar of Window.
  void ExpectSkinnedBar(TWScrollbar* Bar, HWND Window, bool Vertical) {
    ASSERT_TRUE(Bar->FShown);
    const SCROLLBARINFO info = BarInfo(Window, Vertical ? OBJID_VSCROLL : OBJID_HSCROLL);
    RECT placed{};
    GetWindowRect(Bar->Handle(), &placed);
    EXPECT_TRUE(EqualRect(&placed, &info.rcScrollBar));
    auto dib = Picture(Bar);
    const int length = Vertical ? info.rcScrollBar.bottom - info.rcScrollBar.top
                                : info.rcScrollBar.right - info.rcScrollBar.left;
    // Along the axis at P, across it in the middle.
    const auto at = [&](int P) { return Vertical ? dib->At(A / 2, P) : dib->At(P, A / 2); };
    TDataSkinObject* arrows = data->Scrollbar.get();
    EXPECT_EQ(at(A / 2), FrameColour(arrows, Vertical ? ScrollFrameUp : ScrollFrameLeft));
    EXPECT_EQ(at(length - A / 2),
              FrameColour(arrows, Vertical ? ScrollFrameDown : ScrollFrameRight));
    TDataSkinObject* thumb = Vertical ? data->VertScrollThumb.get() : data->HorzScrollThumb.get();
    EXPECT_EQ(at(info.xyThumbTop), FrameColour(thumb, 1));
    EXPECT_EQ(at(info.xyThumbBottom - 1), FrameColour(thumb, 1));
    if (info.xyThumbBottom < length - A) {
      TDataSkinObject* track = Vertical ? data->VertScroll.get() : data->HorzScroll.get();
      EXPECT_EQ(at(info.xyThumbBottom), FrameColour(track, ScrollTrackEnabled));
    }
  }

  TSkinComBox* comboSkin = nullptr;
  TSkinScrollbarH* bars = nullptr;
};

// A simple combo box with more items than its list shows: the list's bar is the skin's, laid
// over the native one; it has no horizontal bar.
TEST_F(HandleScrollSkinTest, SimpleComboListShowsTheSkinsBar) {
  TComboBox* combo = SimpleCombo();
  ASSERT_NE(bars, nullptr);
  const HWND list = ListOf(combo);
  EXPECT_EQ(bars->FHandle, list);
  EXPECT_EQ(SendMessageA(list, CN_SkinQuery, 0, 0), 1);
  ExpectSkinnedBar(bars->FVertBar.get(), list, true);
  EXPECT_FALSE(bars->FHorzBar->FShown);
  // The overlay lies just above the list, inside the combo box.
  EXPECT_EQ(GetParent(bars->FVertBar->Handle()), combo->Handle());
  EXPECT_EQ(GetWindow(list, GW_HWNDPREV), bars->FVertBar->Handle());
}

// Drop-down styles keep their own list bar skin; only the simple style's list gets overlays.
TEST_F(HandleScrollSkinTest, OnlyTheSimpleStyleGetsListOverlays) {
  struct TCase {
    const char* Name;
    TComboBoxStyle Style;
    bool Overlays;
  };
  const TCase cases[] = {{"simple", csSimple, true},
                         {"drop-down", csDropDown, false},
                         {"drop-down list", csDropDownList, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TComboBox* combo = NewCombo(c.Style);
    auto* skin = new TSkinComBox(combo);
    skin->Init(&link, data.get(), nullptr, false);
    EXPECT_EQ(dynamic_cast<TSkinScrollbarH*>(skin->FListBars) != nullptr, c.Overlays);
    EXPECT_EQ(ctltest::OverlayCount(combo->Handle()) > 0, c.Overlays);
    delete combo;
  }
}

// A bare list box with both bars, skinned by its handle: both bars are the skin's and the
// corner between them takes the face colour.
TEST_F(HandleScrollSkinTest, BareListBoxGetsBothBars) {
  const HWND list = CreateWindowExA(
      0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 200,
      10, 150, 120, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  for (int i = 0; i < 40; ++i)
    SendMessageA(
        list, LB_ADDSTRING, 0,
        reinterpret_cast<LPARAM>(("a rather long entry number " + std::to_string(i)).c_str()));
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 600, 0);
  auto skin = std::make_unique<TSkinScrollbarH>(nullptr);
  skin->Inithwnd(list, data.get(), nullptr, &link);
  ExpectSkinnedBar(skin->FVertBar.get(), list, true);
  ExpectSkinnedBar(skin->FHorzBar.get(), list, false);

  RECT window{};
  GetWindowRect(list, &window);
  MemoryDib dib(window.right - window.left, window.bottom - window.top);
  dib.Fill(RGB(0, 0, 0));
  skin->PaintControl(dib.Dc());
  const SCROLLBARINFO v = BarInfo(list, OBJID_VSCROLL), h = BarInfo(list, OBJID_HSCROLL);
  EXPECT_EQ(dib.At((v.rcScrollBar.left + v.rcScrollBar.right) / 2 - window.left,
                   (h.rcScrollBar.top + h.rcScrollBar.bottom) / 2 - window.top),
            RGB(211, 212, 213));

  // A scroll notification names the part being worked; the end of it highlights nothing.
  SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(skin->FVertBar->FZone, ZoneSecondArrow);
  SendMessageA(list, WM_VSCROLL, SB_ENDSCROLL, 0);
  auto after = Picture(skin->FVertBar.get());
  EXPECT_EQ(after->At(A / 2, after->Height() - A / 2),
            FrameColour(data->Scrollbar.get(), ScrollFrameDown));
  skin->Unsubclass();
  skin.reset();
  DestroyWindow(list);
}

// A press on an arrow of the overlay scrolls the list by one item, through the system's own
// tracking of the list's bar.
TEST_F(HandleScrollSkinTest, ArrowPressScrollsTheListByOneItem) {
  TComboBox* combo = SimpleCombo();
  ASSERT_NE(bars, nullptr);
  const HWND list = ListOf(combo);
  TWScrollbar* bar = bars->FVertBar.get();
  ASSERT_TRUE(bar->FShown);
  const auto top = [list] { return SendMessageA(list, LB_GETTOPINDEX, 0, 0); };
  const auto press = [&](int Y) {
    return ctltest::GuardedPress(
        list, [&] { PostMessageA(list, WM_LBUTTONUP, 0, 0); },
        [&] { SendMessageA(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(A / 2, Y)); });
  };
  ASSERT_EQ(top(), 0);
  ASSERT_TRUE(press(bar->FLength - A / 2));
  EXPECT_EQ(top(), 1);
  EXPECT_FALSE(bar->FPressed);
  ASSERT_TRUE(press(A / 2));
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

// Unskinned at run time: no overlay is left, the list has its own procedure and the GDI count
// is what it was.
TEST_F(HandleScrollSkinTest, UnskinnedLeavesNoOverlayAndNoGdiObject) {
  TComboBox* combo = NewCombo(csSimple);
  const HWND list = ListOf(combo);
  const LONG_PTR listProc = GetWindowLongPtrA(list, GWLP_WNDPROC);
  // One cycle first, so that objects made once per process exist.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const voded::test::GdiLeakScope gdi;
    auto* skin = new TSkinComBox(combo);
    skin->Init(&link, data.get(), nullptr, false);
    ASSERT_NE(skin->FListBars, nullptr);
    EXPECT_GT(ctltest::OverlayCount(combo->Handle()), 0);
    RedrawWindow(combo->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    skin->Unsubclass();
    delete skin;
    voded::test::PumpMessages();
    EXPECT_EQ(ctltest::OverlayCount(combo->Handle()), 0);
    EXPECT_EQ(GetWindowLongPtrA(list, GWLP_WNDPROC), listProc);
    EXPECT_EQ(SendMessageA(list, CN_SkinQuery, 0, 0), 0);
    if (round == 1) {
      EXPECT_TRUE(gdi.NothingGrew());
    }
  }
  delete combo;
}

}  // namespace
