// A skinned MDI program through the skin manager: children wear the skin's frame while normal;
// maximising one gives every child the maximised layout and puts the child's three buttons
// (the skin's [MDICONTROLS] pictures) in the frame's menu strip; restoring gives the skinned
// frames back; minimised children are skinned title strips; xoMDIChildBorder leaves the
// children's frames to the system; unskinning gives everything back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gdi_counter.h"
#include "mdi_support.h"

namespace managertest {
namespace {

using voded::test::MemoryDib;

// The three buttons of a maximised child, pictures of the test: 12 x 12 frames side by side,
// each frame one colour of its own.
constexpr int kButton = 12;
constexpr COLORREF kButtonFrames[3][4] = {
    {RGB(10, 200, 10), RGB(11, 201, 11), RGB(12, 202, 12), RGB(13, 203, 13)},
    {RGB(200, 10, 200), RGB(201, 11, 201), RGB(202, 12, 202), RGB(203, 13, 203)},
    {RGB(200, 200, 10), RGB(201, 201, 11), RGB(202, 202, 12), RGB(203, 203, 13)}};

void PaintChildButtons(TSkinData* D) {
  int i = 0;
  for (auto& b : D->SysButtons) {
    if (b->Visibility != 100 || i >= 3) continue;
    b->Bitmap->SetSize(4 * kButton, kButton);
    for (int f = 0; f < 4; ++f) {
      b->Bitmap->Canvas()->Brush()->SetColor(static_cast<TColor>(kButtonFrames[i][f]));
      b->Bitmap->Canvas()->FillRect(RECT{f * kButton, 0, (f + 1) * kButton, kButton});
    }
    b->Xcoord = (kButton + 4) * (3 - i);
    ++i;
  }
}

// Button I (0 minimise, 1 restore, 2 close) of the frame's form skin.
TWinSysButton* ChildButton(TVuvAdidForm* Frame, int I) {
  int n = 0;
  for (auto& b : Frame->FSysButtons)
    if (b->FData->Visibility == 100 && n++ == I) return b.get();
  return nullptr;
}

LPARAM ScreenCentre(HWND Window, const RECT& R) {
  RECT wr{};
  GetWindowRect(Window, &wr);
  return MAKELPARAM(wr.left + (R.left + R.right) / 2, wr.top + (R.top + R.bottom) / 2);
}

// Left press and release on a non-client object of Window at R (window coordinates).
void ClickAt(HWND Window, const RECT& R, WPARAM Hit) {
  const LPARAM at = ScreenCentre(Window, R);
  SendMessageA(Window, WM_NCMOUSEMOVE, Hit, at);
  SendMessageA(Window, WM_NCLBUTTONDOWN, Hit, at);
  SendMessageA(Window, WM_NCLBUTTONUP, Hit, at);
}

class MdiSkin : public MdiTest {
 protected:
  // Every child has the skinned frame of a normal window: the skin's border sizes around its
  // client area, a region, and the skin's left border painted.
  void ExpectSkinnedFrames(const std::vector<HWND>& Children) {
    for (HWND child : Children) {
      SCOPED_TRACE(child);
      TVuvAdidForm* skin = SkinOf(child);
      ASSERT_NE(skin, nullptr);
      EXPECT_EQ(skin->FWindowState, swsNormal);
      const SIZE extra = FrameExtra(child);
      EXPECT_EQ(extra.cx, skin->FLeftWidth + skin->FRightWidth);
      EXPECT_EQ(extra.cy, skin->FTopHeight + skin->FMenuHeight + skin->FBottomHeight);
      EXPECT_EQ(skin->FLeftWidth, Data->BorderLeft->Bitmap->Width() / 2);
      EXPECT_TRUE(HasRegion(child));
      auto dib = PaintFrame(child);
      EXPECT_NE(LeftCornerFrame(*dib), 0) << "the left border is not the skin's";
    }
  }
  // Every child stands in the maximised layout: no region, the system's frame sizes; the
  // active one fills the client.
  void ExpectMaximisedLayout(const std::vector<HWND>& Children, HWND Maximised) {
    EXPECT_TRUE(SkinManager->MDIMaximized());
    for (HWND child : Children) {
      SCOPED_TRACE(child);
      EXPECT_FALSE(HasRegion(child)) << "a region cuts a child behind the maximised one";
    }
    RECT client{}, cr{};
    GetClientRect(Client, &client);
    GetClientRect(Maximised, &cr);
    EXPECT_EQ(cr.right, client.right);
    EXPECT_EQ(cr.bottom, client.bottom);
    EXPECT_EQ(SkinOf(Maximised)->FWindowState, swsMax);
  }
};

TEST_F(MdiSkin, NormalChildrenWearTheSkinsFrameAndCaption) {
  StartMdi();
  std::vector<HWND> children = {NewChild("One", 10, 10), NewChild("Two", 60, 60),
                                NewChild("Three", 110, 110)};
  ExpectSkinnedFrames(children);
  // The active child in the active look, the others inactive; the title from the skin.
  HWND active = ActiveChild();
  EXPECT_EQ(active, children[2]);
  for (HWND child : children) {
    auto dib = PaintFrame(child);
    EXPECT_EQ(LeftCornerFrame(*dib), child == active ? 1 : 2) << child;
    TVuvAdidForm* skin = SkinOf(child);
    EXPECT_GT(skin->FCaptionRect.right, skin->FCaptionRect.left) << "no caption drawn";
    EXPECT_LE(skin->FCaptionRect.bottom, skin->FTopHeight);
  }
  EXPECT_EQ(SkinManager->GetMDIChildNum(), 3);
  EXPECT_EQ(SkinManager->MDIClient(), Client);
}

TEST_F(MdiSkin, MaximisingOneChildGivesEveryChildTheMaximisedLayoutAndRestoringUndoesIt) {
  struct Case {
    const char* Name;
    std::function<void(MdiSkin&, HWND)> Maximise;
  };
  const Case cases[] = {
      {"through the client",
       [](MdiSkin& T, HWND Child) {
         SendMessageA(T.Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(Child), 0);
       }},
      {"with the child's maximise button",
       [](MdiSkin& T, HWND Child) {
         TVuvAdidForm* skin = T.SkinOf(Child);
         RedrawWindow(Child, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
         TWinSysButton* max = nullptr;
         for (auto& b : skin->FSysButtons)
           if (b->FData->Action == 1 && b->FVisible) max = b.get();
         ASSERT_NE(max, nullptr) << "the skin shows no maximise button";
         ClickAt(Child, max->FRect, HTCAPTION);
       }},
  };
  StartMdi([](TSkinData* D) { PaintChildButtons(D); });
  std::vector<HWND> children = {NewChild("One", 10, 10), NewChild("Two", 60, 60),
                                NewChild("Three", 110, 110)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND target = children[1];
    SendMessageA(Client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(target), 0);
    Pump();
    c.Maximise(*this, target);
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(target) && SkinManager->MDIMaximized(); }));
    ExpectMaximisedLayout(children, target);

    // The child's buttons stand in the frame's menu strip, in the skin's pictures.
    TVuvAdidForm* frame = FrameSkin();
    ASSERT_TRUE(frame->MDIChildMax());
    RedrawWindow(Frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    auto dib = PaintFrame(Frame);
    for (int i = 0; i < 3; ++i) {
      TWinSysButton* b = ChildButton(frame, i);
      ASSERT_TRUE(b && b->FVisible) << i;
      EXPECT_EQ(b->FRect.right - b->FRect.left, kButton);
      EXPECT_GE(b->FRect.top, frame->FTopHeight) << "not in the menu strip";
      EXPECT_EQ(dib->Count(b->FRect, kButtonFrames[i][0]), kButton * kButton) << i;
    }
    // The child's title joins the frame's, and the frame's skinned title shows it.
    char title[256]{};
    GetWindowTextA(Frame, title, sizeof title);
    EXPECT_EQ(std::string(title), "Frame - [Two]");

    // The strip's restore button acts on the active child; every child is framed again.
    ClickAt(Frame, ChildButton(frame, 1)->FRect, HTMENU);
    ASSERT_TRUE(PumpUntil([&] { return !IsZoomed(target); }));
    Pump();
    EXPECT_FALSE(SkinManager->MDIMaximized());
    ExpectSkinnedFrames(children);
    EXPECT_FALSE(ChildButton(frame, 0)->FVisible);
  }
}

// Messages noted on their way: posted ones as the thread takes them, sent ones as they arrive.
struct MessageNotes {
  struct Note {
    HWND Window;
    UINT Msg;
    WPARAM WParam;
  };
  static inline std::vector<Note> Notes;
  static inline HHOOK Posted = nullptr, Sent = nullptr;
  static LRESULT CALLBACK OnPosted(int Code, WPARAM WParam, LPARAM LParam) {
    auto* msg = reinterpret_cast<MSG*>(LParam);
    if (Code == HC_ACTION && WParam == PM_REMOVE && msg->message == CN_SkinMdiUpdate)
      Notes.push_back({msg->hwnd, msg->message, msg->wParam});
    return CallNextHookEx(Posted, Code, WParam, LParam);
  }
  static LRESULT CALLBACK OnSent(int Code, WPARAM WParam, LPARAM LParam) {
    auto* msg = reinterpret_cast<CWPSTRUCT*>(LParam);
    if (Code == HC_ACTION && msg->message == WM_NCPAINT)
      Notes.push_back({msg->hwnd, msg->message, 0});
    return CallNextHookEx(Sent, Code, WParam, LParam);
  }
  MessageNotes() {
    Notes.clear();
    Posted = SetWindowsHookExA(WH_GETMESSAGE, OnPosted, nullptr, GetCurrentThreadId());
    Sent = SetWindowsHookExA(WH_CALLWNDPROC, OnSent, nullptr, GetCurrentThreadId());
  }
  ~MessageNotes() {
    UnhookWindowsHookEx(Posted);
    UnhookWindowsHookEx(Sent);
  }
};

TEST_F(MdiSkin, ANewCaptionOfTheMaximisedChildRepaintsTheWholeFrame) {
  StartMdi();
  NewChild("One");
  HWND child = NewChild("Two");
  SendMessageA(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
  ASSERT_TRUE(PumpUntil([&] { return IsZoomed(child) != FALSE; }));
  Pump();
  {
    MessageNotes notes;
    SetWindowTextA(child, "Renamed");
    Pump();
    // The update reaches the client, and then the frame paints its non-client area.
    auto update = std::find_if(notes.Notes.begin(), notes.Notes.end(), [&](auto& N) {
      return N.Msg == CN_SkinMdiUpdate && N.Window == Client &&
             N.WParam == reinterpret_cast<WPARAM>(child);
    });
    ASSERT_NE(update, notes.Notes.end()) << "no update reached the MDI client";
    EXPECT_NE(std::find_if(update, notes.Notes.end(),
                           [&](auto& N) { return N.Msg == WM_NCPAINT && N.Window == Frame; }),
              notes.Notes.end())
        << "the frame was not repainted";
  }
  char title[256]{};
  GetWindowTextA(Frame, title, sizeof title);
  EXPECT_EQ(std::string(title), "Frame - [Renamed]");
}

TEST_F(MdiSkin, MinimisedChildrenAreSkinnedTitleStripsAlongTheClientsBottom) {
  StartMdi();
  std::vector<HWND> children = {NewChild("One", 10, 10), NewChild("Two", 60, 60),
                                NewChild("Three", 110, 110)};
  for (HWND child : {children[0], children[1]}) SendMessageA(child, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  RECT client{};
  GetClientRect(Client, &client);
  for (HWND child : {children[0], children[1]}) {
    SCOPED_TRACE(child);
    ASSERT_TRUE(IsIconic(child));
    TVuvAdidForm* skin = SkinOf(child);
    EXPECT_EQ(skin->FWindowState, swsMin);
    RECT wr{};
    GetWindowRect(child, &wr);
    MapWindowPoints(nullptr, Client, reinterpret_cast<POINT*>(&wr), 2);
    EXPECT_EQ(wr.bottom, client.bottom) << "not along the client's bottom";
    EXPECT_FALSE(HasRegion(child));
    auto dib = PaintFrame(child);
    EXPECT_NE(TopCornerFrame(*dib), 0) << "the strip is not the skin's title";
    EXPECT_LE(skin->FCaptionRect.right, wr.right - wr.left) << "caption outside the window";
  }
  // The normal child keeps its frame.
  ExpectSkinnedFrames({children[2]});
  // Restoring a minimised child gives it its frame back.
  SendMessageA(children[0], WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();
  ExpectSkinnedFrames({children[0]});
}

TEST_F(MdiSkin, WithMDIChildBorderChildrenKeepTheSystemsFrame) {
  StartMdi([](TSkinData* D) { D->Options.Include(xoMDIChildBorder); });
  std::vector<HWND> children = {NewChild("One", 10, 10), NewChild("Two", 60, 60)};
  auto expectStandard = [&] {
    for (HWND child : children) {
      SCOPED_TRACE(child);
      TVuvAdidForm* skin = SkinOf(child);
      ASSERT_NE(skin, nullptr) << "the child has no form skin (its controls are skinned)";
      EXPECT_FALSE(skin->FSkinFrame);
      EXPECT_FALSE(HasRegion(child));
      if (IsZoomed(child)) continue;
      const SIZE extra = FrameExtra(child), standard = StandardExtra(child);
      EXPECT_EQ(extra.cx, standard.cx);
      EXPECT_EQ(extra.cy, standard.cy);
    }
  };
  expectStandard();
  // The frame stays skinned; maximising and restoring leave the children's frames alone.
  EXPECT_TRUE(FrameSkin()->FSkinFrame);
  SendMessageA(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(children[1]), 0);
  Pump();
  expectStandard();
  SendMessageA(Client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(children[1]), 0);
  Pump();
  expectStandard();
}

TEST_F(MdiSkin, TheClientShowsScrollBarsForChildrenOutsideItOnlyWithMDIScrollbar) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option ? "xoMDIScrollbar" : "without");
    StartMdi([&](TSkinData* D) {
      if (option) D->Options.Include(xoMDIScrollbar);
    });
    HWND child = NewChild("Away");
    Pump();
    RECT client{};
    GetClientRect(Client, &client);
    MoveWindow(child, client.right + 40, client.bottom + 40, 200, 150, TRUE);
    Pump();
    RECT inner{};
    GetClientRect(Client, &inner);
    const LONG_PTR style = GetWindowLongPtrA(Client, GWL_STYLE);
    if (option) {
      EXPECT_TRUE(style & (WS_HSCROLL | WS_VSCROLL)) << "no scroll bars";
      EXPECT_LT(inner.right, client.right);
      // Back inside: the bars go again.
      MoveWindow(child, 10, 10, 200, 150, TRUE);
      Pump();
      GetClientRect(Client, &inner);
      EXPECT_EQ(inner.right, client.right);
      EXPECT_EQ(GetWindowLongPtrA(Client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    } else {
      EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL)) << "scroll bars on the skinned client";
      RECT wr{};
      GetWindowRect(Client, &wr);
      // Only the client's sunken edge stands between its window and client sizes.
      EXPECT_EQ((wr.right - wr.left) - inner.right, 2 * GetSystemMetrics(SM_CXEDGE));
    }
    DestroyWindow(Frame);
    Frame = nullptr;
    Pump();
    Holder = std::make_unique<TComponent>(nullptr);
    DestroySkinManager();
    Pump();
  }
}

TEST_F(MdiSkin, InterfaceOperations) {
  StartMdi();
  std::vector<HWND> children = {NewChild("One", 10, 10), NewChild("Two", 60, 60),
                                NewChild("Three", 110, 110)};
  EXPECT_EQ(SkinManager->GetMDIChildNum(), 3);
  TVuvAdidForm* frame = FrameSkin();

  // Tiling with captions: the children are tiled and keep their own caption styles.
  const LONG_PTR before = GetWindowLongPtrA(children[0], GWL_STYLE);
  SetWindowLongPtrA(children[0], GWL_STYLE, before & ~WS_CAPTION);
  TMessage tile{WM_MDITILE, MDITILE_VERTICAL, 0, 0};
  frame->WMMDITile(tile);
  Pump();
  EXPECT_EQ(GetWindowLongPtrA(children[0], GWL_STYLE) & WS_CAPTION, 0);
  EXPECT_EQ(GetWindowLongPtrA(children[1], GWL_STYLE) & WS_CAPTION, WS_CAPTION);
  RECT client{};
  GetClientRect(Client, &client);
  int width = 0;
  for (HWND child : children) {
    RECT wr{};
    GetWindowRect(child, &wr);
    MapWindowPoints(nullptr, Client, reinterpret_cast<POINT*>(&wr), 2);
    EXPECT_EQ(wr.top, 0);
    EXPECT_EQ(wr.bottom, client.bottom);
    width += wr.right - wr.left;
  }
  EXPECT_EQ(width, client.right) << "the children do not share the client's width";
  SkinManager->SetCaption();
  EXPECT_EQ(GetWindowLongPtrA(children[0], GWL_STYLE) & WS_CAPTION, WS_CAPTION);

  // Restoring the active child; the client's plain look.
  SendMessageA(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(children[2]), 0);
  Pump();
  ASSERT_TRUE(IsZoomed(children[2]));
  frame->RestoreMDI();
  Pump();
  EXPECT_FALSE(IsZoomed(children[2]));
  frame->ChangeMDIStyle();
  EXPECT_EQ(GetWindowLongPtrA(Client, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_EQ(GetWindowLongPtrA(Client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);

  // SetMDIMax2 follows without looking at the options.
  Data->Options.Include(xoMDIChildBorder);
  SkinManager->SetMDIMax2(true);
  for (HWND child : children) EXPECT_FALSE(HasRegion(child)) << child;
  SkinManager->SetMDIMax2(false);
  for (HWND child : children) EXPECT_TRUE(HasRegion(child)) << child;
}

}  // namespace
}  // namespace managertest
