// Skinned scroll bars: overlays over a memo's and a list box's bars and over a scroll bar
// control, painted from the test skin's frames and worked with real presses handed to the
// system's own tracking. Expected pixels are read from the skin's own bitmaps; expected thumb
// places come from the system's own report of the bar.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlSkins.h"
#include "SkinMessages.h"
#include "SkinScrollbar.h"
#include "StdCtrls.h"
#include "control_test_support.h"
#include "gdi_counter.h"
#include "memory_dib.h"
#include "message_pump.h"
#include "scroll_test_support.h"

namespace {

using voded::test::MemoryDib;

const int A = GetSystemMetrics(SM_CXHSCROLL);  // arrow length and bar thickness

using ctltest::BarInfo;
using ctltest::FrameColour;
using ctltest::MakeScrollSkin;

class ScrollSkinTest : public ctltest::TScrollSkinFixture {
 protected:
  // A memo of Lines numbered lines with a vertical bar, skinned.
  TMemo* SkinnedMemo(int Lines = 60, int W = 160, int H = 120, TScrollStyle Bars = ssVertical) {
    auto* memo = new TMemo(form.get());
    memo->SetParent(form.get());
    memo->SetBounds(10, 10, W, H);
    memo->SetScrollBars(Bars);
    memo->SetWordWrap(false);
    String text;
    for (int i = 0; i < Lines; ++i) text += "line " + std::to_string(i) + "\r\n";
    memo->SetText(text);
    skin = new TSkinScrollbar(memo);
    skin->InitScrollbar(memo, data.get(), nullptr, &link);
    return memo;
  }

  static int FirstLine(TMemo* Memo) {
    return static_cast<int>(SendMessageA(Memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
  }

  // A press on the vertical overlay at Y (overlay coordinates), with Queue posted first so
  // that the system's tracking finds it; the call returns when the tracking ends. A timer
  // lets the button go after 10 s should the tracking never end.
  bool PressVertical(TWScrollbar* Bar, int Y, const std::function<void()>& Queue) {
    return ctltest::GuardedPress(Bar->FTargetHandle, Queue, [&] {
      SendMessageA(Bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(A / 2, Y));
    });
  }

  // The bar's client x inside the target (for mouse messages the tracking reads).
  static int BarX(TWScrollbar* Bar) { return (Bar->FBarRect.left + Bar->FBarRect.right) / 2; }

  // A bare list box of Count entries with a vertical bar, its bar skinned as a drop-down
  // list's is.
  HWND SkinnedList(int Count = 40) {
    HWND list = CreateWindowExA(
        0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 200, 10, 120,
        100, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    for (int i = 0; i < Count; ++i)
      SendMessageA(list, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(("entry " + std::to_string(i)).c_str()));
    listSkin = std::make_unique<TComboxScrollBar>(nullptr);
    listSkin->Inithwnd(list, data.get(), nullptr, &link);
    return list;
  }
  // The middle of the list's thumb, on the screen.
  static POINT ListThumb(HWND List) {
    const SCROLLBARINFO info = BarInfo(List, OBJID_VSCROLL);
    return POINT{(info.rcScrollBar.left + info.rcScrollBar.right) / 2,
                 info.rcScrollBar.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
  }
  bool PressList(HWND List, const std::function<void()>& Queue) {
    const POINT at = ListThumb(List);
    return ctltest::GuardedPress(List, Queue, [&] {
      SendMessageA(List, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(at.x, at.y));
    });
  }
  // The list's client position Dy pixels below its thumb's middle.
  static LPARAM BelowThumb(HWND List, int Dy) {
    POINT at = ListThumb(List);
    at.y += Dy;
    ScreenToClient(List, &at);
    return MAKELPARAM(at.x, at.y);
  }

  std::unique_ptr<TComboxScrollBar> listSkin;
  TSkinScrollbar* skin = nullptr;
};

// The overlay lies exactly over the native bar, just above the memo.
TEST_F(ScrollSkinTest, OverlayCoversTheNativeBar) {
  TMemo* memo = SkinnedMemo();
  TWScrollbar* bar = skin->FVertBar.get();
  ASSERT_TRUE(bar->FShown);
  EXPECT_FALSE(skin->FHorzBar->FShown);  // the memo has no horizontal bar
  const SCROLLBARINFO info = BarInfo(memo->Handle(), OBJID_VSCROLL);
  RECT placed{};
  GetWindowRect(bar->Handle(), &placed);
  EXPECT_TRUE(EqualRect(&placed, &info.rcScrollBar));
  EXPECT_EQ(GetWindow(memo->Handle(), GW_HWNDPREV), bar->Handle());
  EXPECT_TRUE(IsWindowVisible(bar->Handle()));
}

// The thumb where the system says it is, with the track, arrows and colours of the skin.
TEST_F(ScrollSkinTest, ThumbFollowsTheMemosPosition) {
  struct TCase {
    const char* Name;
    std::function<void(HWND)> Scroll;
  };
  const TCase cases[] = {
      {"minimum", [](HWND) {}},
      {"middle", [](HWND w) { SendMessageA(w, EM_LINESCROLL, 0, 25); }},
      {"maximum", [](HWND w) { SendMessageA(w, WM_VSCROLL, SB_BOTTOM, 0); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemo* memo = SkinnedMemo();
    c.Scroll(memo->Handle());
    TWScrollbar* bar = skin->FVertBar.get();
    const SCROLLBARINFO info = BarInfo(memo->Handle(), OBJID_VSCROLL);
    const int length = info.rcScrollBar.bottom - info.rcScrollBar.top;
    const int top = info.xyThumbTop, bottom = info.xyThumbBottom;
    ASSERT_GT(bottom, top);
    if (std::string(c.Name) == "minimum") {
      EXPECT_EQ(top, A);
    }
    if (std::string(c.Name) == "maximum") {
      EXPECT_EQ(bottom, length - A);
    }
    auto dib = Picture(bar);
    const int x = A / 2;
    EXPECT_EQ(dib->At(x, A / 2), FrameColour(data->Scrollbar.get(), ScrollFrameUp));
    EXPECT_EQ(dib->At(x, length - A / 2), FrameColour(data->Scrollbar.get(), ScrollFrameDown));
    EXPECT_EQ(dib->At(x, top), FrameColour(data->VertScrollThumb.get(), 1));
    EXPECT_EQ(dib->At(x, bottom - 1), FrameColour(data->VertScrollThumb.get(), 1));
    const COLORREF track = FrameColour(data->VertScroll.get(), ScrollTrackEnabled);
    if (top > A) {
      EXPECT_EQ(dib->At(x, top - 1), track);
    }
    if (bottom < length - A) {
      EXPECT_EQ(dib->At(x, bottom), track);
    }
    delete memo;
  }
}

// Mouse over the bar's parts, the press and the memo's own notifications pick the frames.
TEST_F(ScrollSkinTest, HotZonesShowTheirFrames) {
  struct TCase {
    const char* Name;
    std::function<void(TWScrollbar*, HWND)> Drive;
    int DownArrowFrame;
    int ThumbFrame;
  };
  const auto thumbMiddle = [](TWScrollbar* b) { return (b->FThumbStart + b->FThumbEnd) / 2; };
  const auto over = [](TWScrollbar* b, int y) {
    SendMessageA(b->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(A / 2, y));
  };
  const TCase cases[] = {
      {"nothing", [](TWScrollbar*, HWND) {}, ScrollFrameDown, 1},
      {"over the down arrow", [&](TWScrollbar* b, HWND) { over(b, b->FLength - 2); },
       ScrollFrameDown + 3, 1},
      {"over the thumb", [&](TWScrollbar* b, HWND) { over(b, thumbMiddle(b)); }, ScrollFrameDown,
       3},
      {"left again",
       [&](TWScrollbar* b, HWND) {
         over(b, b->FLength - 2);
         SendMessageA(b->Handle(), WM_MOUSELEAVE, 0, 0);
       },
       ScrollFrameDown, 1},
      {"the memo tracks its thumb",
       [](TWScrollbar*, HWND w) { SendMessageA(w, WM_VSCROLL, SB_THUMBTRACK, 0); }, ScrollFrameDown,
       3},
      {"the memo scrolls a line down",
       [](TWScrollbar*, HWND w) { SendMessageA(w, WM_VSCROLL, SB_LINEDOWN, 0); },
       ScrollFrameDown + 3, 1},
      {"the scroll ends",
       [](TWScrollbar*, HWND w) {
         SendMessageA(w, WM_VSCROLL, SB_LINEDOWN, 0);
         SendMessageA(w, WM_VSCROLL, SB_ENDSCROLL, 0);
       },
       ScrollFrameDown, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemo* memo = SkinnedMemo();
    TWScrollbar* bar = skin->FVertBar.get();
    Picture(bar);  // learns the thumb
    c.Drive(bar, memo->Handle());
    auto dib = Picture(bar);
    EXPECT_EQ(dib->At(A / 2, bar->FLength - A / 2),
              FrameColour(data->Scrollbar.get(), c.DownArrowFrame));
    EXPECT_EQ(dib->At(A / 2, bar->FThumbStart),
              FrameColour(data->VertScrollThumb.get(), c.ThumbFrame));
    delete memo;
  }
}

// A press on an arrow scrolls the memo by one line; dragging the thumb to the end scrolls to
// the end. The press goes through the system's own tracking.
TEST_F(ScrollSkinTest, PressesScrollTheMemo) {
  TMemo* memo = SkinnedMemo();
  TWScrollbar* bar = skin->FVertBar.get();
  const HWND w = memo->Handle();
  const int length = bar->FLength;
  ASSERT_TRUE(PressVertical(bar, length - A / 2, [&] { PostMessageA(w, WM_LBUTTONUP, 0, 0); }));
  EXPECT_EQ(FirstLine(memo), 1);
  EXPECT_FALSE(bar->FPressed);
  ASSERT_TRUE(PressVertical(bar, A / 2, [&] { PostMessageA(w, WM_LBUTTONUP, 0, 0); }));
  EXPECT_EQ(FirstLine(memo), 0);

  Picture(bar);
  const int grab = (bar->FThumbStart + bar->FThumbEnd) / 2;
  const int x = BarX(bar);
  const int y = bar->FBarRect.top + grab;
  ASSERT_TRUE(PressVertical(bar, grab, [&] {
    PostMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + length));
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y + length));
  }));
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(w, SB_VERT, &si);
  EXPECT_GT(FirstLine(memo), 0);
  EXPECT_EQ(si.nPos, si.nMax - static_cast<int>(si.nPage) + 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

// Holding an arrow down repeats: the button goes up only once the memo has moved three
// lines (checked every 50 ms), so the test waits for the repeat, never for a time.
HWND gRepeatMemo = nullptr;
void CALLBACK ReleaseAfterThreeLines(HWND, UINT, UINT_PTR Id, DWORD) {
  if (SendMessageA(gRepeatMemo, EM_GETFIRSTVISIBLELINE, 0, 0) < 3) return;
  KillTimer(nullptr, Id);
  PostMessageA(gRepeatMemo, WM_LBUTTONUP, 0, 0);
}

TEST_F(ScrollSkinTest, HeldArrowRepeats) {
  TMemo* memo = SkinnedMemo();
  TWScrollbar* bar = skin->FVertBar.get();
  gRepeatMemo = memo->Handle();
  // The system repeats while the pointer stays on the arrow.
  POINT arrow{A / 2, bar->FLength - A / 2};
  ClientToScreen(bar->Handle(), &arrow);
  SetCursorPos(arrow.x, arrow.y);
  const UINT_PTR watch = SetTimer(nullptr, 0, 50, &ReleaseAfterThreeLines);
  EXPECT_TRUE(PressVertical(bar, bar->FLength - A / 2, {}));
  KillTimer(nullptr, watch);
  EXPECT_GE(FirstLine(memo), 3);
  EXPECT_FALSE(bar->FPressed);
}

// A memo without a horizontal bar gets one when its style gains the bar: the overlay shows at
// the next paint of the memo, over the bar the system then reports.
TEST_F(ScrollSkinTest, BarAddedLaterIsCoveredAtTheNextPaint) {
  TMemo* memo = SkinnedMemo();
  const HWND w = memo->Handle();
  ASSERT_FALSE(skin->FHorzBar->FShown);
  ShowScrollBar(w, SB_HORZ, TRUE);
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_TRUE(skin->FHorzBar->FShown);
  const SCROLLBARINFO info = BarInfo(w, OBJID_HSCROLL);
  RECT placed{};
  GetWindowRect(skin->FHorzBar->Handle(), &placed);
  EXPECT_TRUE(EqualRect(&placed, &info.rcScrollBar));
}

// Takes the mouse capture when asked with WM_APP.
LRESULT CALLBACK CaptureTaker(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_APP) SetCapture(Window);
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

// Ways a drag ends without its button-up: each must end the press and leave no capture, and
// a quit must still reach the program.
TEST_F(ScrollSkinTest, DragEndsWithoutItsButtonUp) {
  struct TCase {
    const char* Name;
    std::function<void(HWND Memo, HWND Helper)> Queue;
    bool QuitAfter;
  };
  const TCase cases[] = {
      {"capture taken by another window",
       [](HWND, HWND helper) { PostMessageA(helper, WM_APP, 0, 0); }, false},
      {"cancel mode", [](HWND memo, HWND) { PostMessageA(memo, WM_CANCELMODE, 0, 0); }, false},
      {"quit", [](HWND, HWND) { PostQuitMessage(7); }, true},
  };
  WNDCLASSA wc{};
  wc.lpfnWndProc = &CaptureTaker;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ScrollSkinTestHelper";
  RegisterClassA(&wc);
  HWND helper = CreateWindowA("ScrollSkinTestHelper", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              wc.hInstance, nullptr);
  // The memo's overlay hands the press to the system's tracking; the drop-down list's bar
  // drags on its own.
  for (const bool own : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (own ? " (drop-down list)" : " (memo)"));
      TMemo* memo = nullptr;
      HWND w = nullptr;
      if (own) {
        w = SkinnedList();
        EXPECT_TRUE(PressList(w, [&] { c.Queue(w, helper); }));
      } else {
        memo = SkinnedMemo();
        TWScrollbar* bar = skin->FVertBar.get();
        Picture(bar);
        const int grab = (bar->FThumbStart + bar->FThumbEnd) / 2;
        w = memo->Handle();
        EXPECT_TRUE(PressVertical(bar, grab, [&] { c.Queue(w, helper); }));
        EXPECT_FALSE(bar->FPressed);
      }
      EXPECT_NE(GetCapture(), w);
      MSG msg{};
      const bool quit = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
      EXPECT_EQ(quit, c.QuitAfter);
      if (quit) {
        EXPECT_EQ(msg.wParam, 7u);
      }
      ReleaseCapture();
      delete memo;
      if (own) {
        listSkin.reset();
        DestroyWindow(w);
      }
    }
  }
  DestroyWindow(helper);
  UnregisterClassA("ScrollSkinTestHelper", GetModuleHandleA(nullptr));
}

// A scroll bar control: one overlay over all of it, the thumb at the places the control's
// range gives (no page: the thumb is an arrow long, and the track left for it is three arrows
// shorter than the bar, rounded to the nearest pixel), presses changing its Position.
TEST_F(ScrollSkinTest, ScrollBarControlShowsItsPosition) {
  const int length = 10 * A;
  struct TCase {
    int Position;
    int ThumbStart;
  };
  const TCase cases[] = {
      {0, A}, {50, A + ((length - 3 * A) * 50 + 50) / 100}, {100, length - 2 * A}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Position);
    auto* control = new TScrollBar(form.get());
    control->SetKind(sbVertical);
    control->SetParent(form.get());
    control->SetBounds(300, 10, A, length);
    control->SetPosition(c.Position);
    auto* s = new TSkinScControl(control);
    s->InitScrollbar(control, data.get(), nullptr, &link);
    TWScrollbar* bar = s->FBar.get();
    ASSERT_TRUE(bar->FShown);
    EXPECT_EQ(bar->FOrientation, 1);
    auto dib = Picture(bar);
    const COLORREF thumb = FrameColour(data->VertScrollThumb.get(), 1);
    EXPECT_EQ(dib->At(A / 2, c.ThumbStart), thumb);
    EXPECT_EQ(dib->At(A / 2, c.ThumbStart + A - 1), thumb);
    EXPECT_NE(dib->At(A / 2, c.ThumbStart - 1), thumb);
    EXPECT_NE(dib->At(A / 2, c.ThumbStart + A), thumb);
    delete control;
  }
  auto* control = new TScrollBar(form.get());
  control->SetKind(sbVertical);
  control->SetParent(form.get());
  control->SetBounds(300, 10, A, length);
  control->SetPosition(10);
  (new TSkinScControl(control))->InitScrollbar(control, data.get(), nullptr, &link);
  auto* s = static_cast<TSkinScControl*>(link.Listed.back());
  PostMessageA(control->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(A / 2, length - A / 2));
  SendMessageA(s->FBar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(A / 2, length - A / 2));
  EXPECT_EQ(control->Position(), 11);
  delete control;
}

// The skinned border: a line of the shadow colour, then one of the face colour.
TEST_F(ScrollSkinTest, BorderComesFromTheSkinColours) {
  TMemo* memo = SkinnedMemo();
  RECT r{};
  GetWindowRect(memo->Handle(), &r);
  MemoryDib dib(r.right - r.left, r.bottom - r.top);
  dib.Fill(RGB(0, 0, 0));
  EXPECT_EQ(SendMessageA(memo->Handle(), CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib.Dc()),
                         SkinSignature),
            SkinSignature);
  EXPECT_EQ(dib.At(0, 0), RGB(91, 92, 93));
  EXPECT_EQ(dib.At(dib.Width() - 1, dib.Height() - 1), RGB(91, 92, 93));
  EXPECT_EQ(dib.At(1, 1), RGB(211, 212, 213));
  EXPECT_EQ(dib.At(1, dib.Height() / 2), RGB(211, 212, 213));
}

// Skinned, then unskinned at run time: the native bars, the control's own procedure and the
// GDI count are back, and no overlay is left.
TEST_F(ScrollSkinTest, UnskinnedAtRunTimeLeavesNothingBehind) {
  auto* list = new TListBox(form.get());
  list->SetParent(form.get());
  list->SetBounds(200, 10, 100, 60);
  for (int i = 0; i < 30; ++i) list->Items()->Add("entry " + std::to_string(i));
  auto* control = new TScrollBar(form.get());
  control->SetParent(form.get());
  control->SetBounds(10, 200, 150, A);
  auto* memo = new TMemo(form.get());
  memo->SetParent(form.get());
  memo->SetBounds(10, 10, 160, 120);
  memo->SetScrollBars(ssBoth);
  memo->SetText("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\nm");
  struct TTarget {
    TWinControl* Control;
    TControlSkinKind Kind;
  };
  const TTarget targets[] = {{memo, TControlSkinKind::Scrollbar},
                             {list, TControlSkinKind::Scrollbar},
                             {control, TControlSkinKind::ScControl}};
  const auto overlays = [this] { return ctltest::OverlayCount(form->Handle()); };
  // One cycle first, so that objects made once per process exist.
  for (int round = 0; round < 2; ++round) {
    const voded::test::GdiLeakScope gdi;
    for (const TTarget& t : targets) {
      SCOPED_TRACE(t.Control->ClassName());
      const TWndMethod own = t.Control->WindowProc;
      const LONG_PTR windowProc = GetWindowLongPtrA(t.Control->Handle(), GWLP_WNDPROC);
      TSkinControl* s = CreateControlSkin(t.Kind, t.Control);
      s->InitScrollbar(t.Control, data.get(), nullptr, &link);
      EXPECT_GT(overlays(), 0);
      RedrawWindow(form->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      s->Unsubclass();
      delete s;
      EXPECT_EQ(overlays(), 0);
      EXPECT_TRUE(t.Control->WindowProc == own);
      EXPECT_EQ(GetWindowLongPtrA(t.Control->Handle(), GWLP_WNDPROC), windowProc);
      EXPECT_EQ(SendMessageA(t.Control->Handle(), CN_SkinQuery, 0, 0), 0);
    }
    if (round == 1) {
      EXPECT_TRUE(gdi.NothingGrew());
    }
  }
}

// A skin without the scroll bar pictures leaves the bars to the system. At any size a bar that
// shows is drawn whole from the skin, its first arrow at its start when it has room for both.
TEST_F(ScrollSkinTest, MissingPicturesAndOddSizesAreSafe) {
  data->Scrollbar.reset();
  TMemo* memo = SkinnedMemo();
  EXPECT_FALSE(skin->FVertBar->FShown);
  EXPECT_FALSE(skin->FVertBar->HandleAllocated() && IsWindowVisible(skin->FVertBar->Handle()));
  delete memo;
  MakeScrollSkin(*data);
  const auto expectDrawn = [&](TWScrollbar* Bar, bool Vertical) {
    RECT r{};
    GetClientRect(Bar->Handle(), &r);
    MemoryDib dib(r.right, r.bottom);
    dib.Fill(ctltest::Untouched);
    SendMessageA(Bar->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
    EXPECT_EQ(dib.Count(r, ctltest::Untouched), 0) << "part of the bar undrawn";
    const int length = Vertical ? r.bottom : r.right, thickness = Vertical ? r.right : r.bottom;
    if (length >= 2 * A + 2) {
      const int frame = Vertical ? ScrollFrameUp : ScrollFrameLeft;
      const POINT middle = Vertical ? POINT{thickness / 2, A / 2} : POINT{A / 2, thickness / 2};
      EXPECT_EQ(dib.At(middle.x, middle.y), FrameColour(data->Scrollbar.get(), frame));
    }
  };
  const SIZE sizes[] = {{0, 0}, {1, 1}, {32767, 40}, {40, 32767}, {30, 2 * A - 3}};
  for (const SIZE& s : sizes) {
    SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy));
    TMemo* m = SkinnedMemo(80, s.cx, s.cy, ssBoth);
    if (skin->FVertBar->FShown) expectDrawn(skin->FVertBar.get(), true);
    if (skin->FHorzBar->FShown) expectDrawn(skin->FHorzBar.get(), false);
    if (s.cx > 1000) {
      EXPECT_TRUE(skin->FHorzBar->FShown);
    }
    if (s.cy > 1000) {
      EXPECT_TRUE(skin->FVertBar->FShown);
    }
    SendMessageA(m->Handle(), WM_PAINT, 0, 0);
    delete m;
    auto* control = new TScrollBar(form.get());
    control->SetParent(form.get());
    control->SetBounds(0, 0, s.cx, s.cy);
    auto* sc = new TSkinScControl(control);
    sc->InitScrollbar(control, data.get(), nullptr, &link);
    const bool vertical = (GetWindowLongPtrA(control->Handle(), GWL_STYLE) & SBS_VERT) != 0;
    if (sc->FBar->FShown) expectDrawn(sc->FBar.get(), vertical);
    delete control;
  }
}

// The drop-down list's bar is painted where the list has it, from the skin's frames, its
// second arrow at the bar's own end.
TEST_F(ScrollSkinTest, ListBarPaintsIntoTheWindow) {
  const HWND list = SkinnedList();
  RECT window{};
  GetWindowRect(list, &window);
  MemoryDib dib(window.right - window.left, window.bottom - window.top);
  dib.Fill(RGB(0, 0, 0));
  listSkin->PaintControl(dib.Dc());
  const SCROLLBARINFO info = BarInfo(list, OBJID_VSCROLL);
  const int x = info.rcScrollBar.left - window.left + A / 2;
  const int top = info.rcScrollBar.top - window.top, bottom = info.rcScrollBar.bottom - window.top;
  EXPECT_EQ(dib.At(x, top + A / 2), FrameColour(data->Scrollbar.get(), ScrollFrameUp));
  EXPECT_EQ(dib.At(x, bottom - A / 2), FrameColour(data->Scrollbar.get(), ScrollFrameDown));
  EXPECT_EQ(dib.At(x, top + info.xyThumbTop), FrameColour(data->VertScrollThumb.get(), 1));
  EXPECT_EQ(dib.At(x, top + info.xyThumbBottom - 1), FrameColour(data->VertScrollThumb.get(), 1));
  EXPECT_EQ(dib.At(x, top + info.xyThumbBottom),
            FrameColour(data->VertScroll.get(), ScrollTrackEnabled));
  listSkin.reset();
  DestroyWindow(list);
}

// Dragging the drop-down list's thumb scrolls the list; the ends are the list's own.
TEST_F(ScrollSkinTest, ListThumbDragScrollsTheList) {
  struct TCase {
    const char* Name;
    int StartTop;
    int Dy;
    int ExpectedTop;  // -1: the last top the list allows
  };
  const TCase cases[] = {
      {"released without moving", 5, 0, 5},
      {"to the end", 0, 1000, -1},
      {"back past the start", 10, -1000, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const HWND list = SkinnedList();
    SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(c.StartTop), 0);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &si);
    const int expected =
        c.ExpectedTop >= 0 ? c.ExpectedTop : si.nMax - static_cast<int>(si.nPage) + 1;
    EXPECT_TRUE(PressList(list, [&] {
      PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, BelowThumb(list, c.Dy));
      PostMessageA(list, WM_LBUTTONUP, 0, BelowThumb(list, c.Dy));
    }));
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), expected);
    EXPECT_NE(GetCapture(), list);
    listSkin.reset();
    DestroyWindow(list);
  }
}

// The kinds discovery hands out come with these painters.
TEST_F(ScrollSkinTest, DiscoveryMakesScrollBarPainters) {
  auto* memo = new TMemo(form.get());
  auto* control = new TScrollBar(form.get());
  EXPECT_EQ(CreateControlSkin(TControlSkinKind::Scrollbar, memo)->ClassName(), "TSkinScrollbar");
  EXPECT_EQ(CreateControlSkin(TControlSkinKind::ScControl, control)->ClassName(), "TSkinScControl");
  delete memo;
  delete control;
}

}  // namespace
