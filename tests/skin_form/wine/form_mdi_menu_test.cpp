// An MDI frame's skinned menu strip: while the active child is maximised, the skin's minimise,
// restore and close buttons for it stand at the strip's right end, act on the child when
// clicked, and go when the child is restored; a new frame menu from the MDI client becomes
// the bar's entries.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "form_skin_fixture.h"
#include "menu_test_support.h"

using namespace formtest;
using namespace menutest;
using voded::test::MemoryDib;

namespace {

// The three buttons: 12 x 12 frames, four side by side, each frame one solid colour of its
// own; placed 16, 32 and 48 pixels left of the strip's right end (less the bar's margin).
constexpr int kButton = 12;
constexpr int kActions[3] = {7, 8, 9};  // minimise, restore, close the child
constexpr COLORREF kFrames[3][4] = {
    {RGB(10, 200, 10), RGB(11, 201, 11), RGB(12, 202, 12), RGB(13, 203, 13)},
    {RGB(200, 10, 200), RGB(201, 11, 201), RGB(202, 12, 202), RGB(203, 13, 203)},
    {RGB(200, 200, 10), RGB(201, 201, 11), RGB(202, 202, 12), RGB(203, 203, 13)}};
int Xcoord(int I) {
  return (kButton + 4) * (3 - I);
}

HWND gClient = nullptr;

LRESULT CALLBACK FrameProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return DefFrameProcA(Window, gClient, Msg, WParam, LParam);
}

LRESULT CALLBACK ChildProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return DefMDIChildProcA(Window, Msg, WParam, LParam);
}

void RegisterClasses() {
  static const bool once = [] {
    WNDCLASSA wc{};
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "VodedMdiFrameTest";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = "VodedMdiChildTest";
    RegisterClassA(&wc);
    return true;
  }();
  (void)once;
}

HMENU MakeMenu(std::vector<const char*> Entries) {
  HMENU bar = CreateMenu();
  for (const char* entry : Entries) {
    HMENU drop = CreatePopupMenu();
    AppendMenuA(drop, MF_STRING, 1001, "Item");
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(drop), entry);
  }
  return bar;
}

class FormMdiMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    Data = DefaultSkinData();
    ASSERT_EQ(Data->Empty, 0) << "the default skin did not load";
    PutTestBar(Data.get());
    // The three child buttons the skin loader appends, given pictures of the test.
    int found = 0;
    for (auto& b : Data->SysButtons) {
      if (b->Visibility != 100 || found >= 3) continue;
      ASSERT_EQ(b->Action, kActions[found]);
      b->Bitmap->SetSize(4 * kButton, kButton);
      for (int f = 0; f < 4; ++f) {
        b->Bitmap->Canvas()->Brush()->SetColor(static_cast<TColor>(kFrames[found][f]));
        b->Bitmap->Canvas()->FillRect(RECT{f * kButton, 0, (f + 1) * kButton, kButton});
      }
      b->FrameCount = 4;
      b->Xcoord = Xcoord(found);
      ++found;
    }
    ASSERT_EQ(found, 3);
    RegisterClasses();
    Frame = CreateWindowExA(0, "VodedMdiFrameTest", "MDI frame",
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 100, 60, 520, 360,
                            nullptr, MakeMenu({"&File", "&Window"}), GetModuleHandleA(nullptr),
                            nullptr);
    CLIENTCREATESTRUCT ccs{};
    ccs.idFirstChild = 50000;
    gClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0,
                              0, 400, 300, Frame, nullptr, GetModuleHandleA(nullptr), &ccs);
    ASSERT_NE(gClient, nullptr);
    SetForegroundWindow(Frame);
    Pump();
    SkinForm.reset(SkinWindow(Frame, Data.get(), nullptr));
    Pump();
    ASSERT_EQ(SkinForm->FFormStyle, sfsMDIform);
    ASSERT_NE(SkinForm->FMenuBar, nullptr);
  }
  void TearDown() override {
    if (Frame) DestroyWindow(Frame);
    Pump();
    SkinForm.reset();
    gClient = nullptr;
  }
  HWND NewChild(bool Maximised) {
    HWND child =
        CreateMDIWindowA("VodedMdiChildTest", "Child", WS_VISIBLE | (Maximised ? WS_MAXIMIZE : 0),
                         10, 10, 200, 150, gClient, GetModuleHandleA(nullptr), 0);
    if (Maximised) SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    Pump();
    return child;
  }
  // The whole frame as the form skin paints it.
  std::unique_ptr<MemoryDib> Paint() {
    RECT wr{};
    GetWindowRect(Frame, &wr);
    auto dib = std::make_unique<MemoryDib>(wr.right - wr.left, wr.bottom - wr.top);
    SkinForm->UpdateNc(dib->Dc());
    return dib;
  }
  // Where button I must stand, in window coordinates.
  RECT Expected(int I) {
    RECT wr{};
    GetWindowRect(Frame, &wr);
    const int x = (wr.right - wr.left) - Xcoord(I) - kRight - kBarMargin;
    const int y = kTop + (GetSystemMetrics(SM_CYMENU) - kButton) / 2;
    return RECT{x, y, x + kButton, y + kButton};
  }
  LPARAM ScreenCentre(const RECT& R) {
    RECT wr{};
    GetWindowRect(Frame, &wr);
    return MAKELPARAM(wr.left + (R.left + R.right) / 2, wr.top + (R.top + R.bottom) / 2);
  }
  TWinSysButton* ChildButton(int I) {
    int n = 0;
    for (auto& b : SkinForm->FSysButtons)
      if (b->FData->Visibility == 100 && n++ == I) return b.get();
    return nullptr;
  }

  std::unique_ptr<TSkinData> Data;
  HWND Frame = nullptr;
  std::unique_ptr<TVuvAdidForm> SkinForm;
};

TEST_F(FormMdiMenu, MaximisedChildsButtonsStandInTheStripAndAct) {
  struct Case {
    const char* Name;
    int Button;
    bool Minimised, Maximised, Exists;  // the child afterwards
  };
  const Case cases[] = {{"minimise", 0, true, false, true},
                        {"restore", 1, false, false, true},
                        {"close", 2, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND child = NewChild(true);
    ASSERT_TRUE(IsZoomed(child));
    ASSERT_TRUE(SkinForm->MDIChildMax());
    {
      auto dib = Paint();
      for (int i = 0; i < 3; ++i) {
        const RECT at = Expected(i);
        EXPECT_EQ(dib->Count(at, kFrames[i][0]), kButton * kButton) << i;
        EXPECT_TRUE(ChildButton(i)->FVisible) << i;
        EXPECT_TRUE(EqualRect(&ChildButton(i)->FRect, &at)) << i;
      }
    }
    // Hot over the button, then pressed and released on it.
    const LPARAM at = ScreenCentre(Expected(c.Button));
    SendMessageA(Frame, WM_NCMOUSEMOVE, HTMENU, at);
    EXPECT_EQ(SkinForm->FHotObject, ChildButton(c.Button));
    SendMessageA(Frame, WM_NCLBUTTONDOWN, HTMENU, at);
    SendMessageA(Frame, WM_NCLBUTTONUP, HTMENU, at);
    Pump();
    EXPECT_EQ(IsWindow(child) != FALSE, c.Exists);
    if (c.Exists) {
      EXPECT_EQ(IsIconic(child) != FALSE, c.Minimised);
      EXPECT_EQ(IsZoomed(child) != FALSE, c.Maximised);
    }
    // No child maximised: the buttons are gone and the strip shows the bar there.
    EXPECT_FALSE(SkinForm->MDIChildMax());
    auto dib = Paint();
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(ChildButton(i)->FVisible) << i;
      EXPECT_EQ(dib->Count(Expected(i), kFrames[i][0]), 0) << i;
      EXPECT_EQ(dib->At(Expected(i).left + 1, Expected(i).top + 1), kActive) << i;
    }
    if (IsWindow(child)) SendMessageA(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    Pump();
  }
}

TEST_F(FormMdiMenu, RightToLeftCaptionsStopBeforeTheButtonsAndNewFrameMenusAreShown) {
  // A right-to-left strip starts 5 pixels left of the child's buttons.
  SkinForm->FRightToLeft = 1;
  HWND child = NewChild(true);
  Paint();
  TVuvAdidMenu* bar = SkinForm->FMenuBar;
  ASSERT_EQ(bar->FButtons.size(), 2u);
  EXPECT_EQ(bar->Button(0)->FRect.right, Expected(0).left - 5);
  SkinForm->FRightToLeft = 0;
  SendMessageA(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
  Pump();

  // The MDI client sets a new frame menu: the bar shows its entries, the window has none.
  HMENU old = bar->FMenuHandle;
  HMENU next = MakeMenu({"&Edit", "&View", "&Help"});
  SendMessageA(gClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(next), 0);
  Pump();
  EXPECT_EQ(GetMenu(Frame), nullptr);
  ASSERT_EQ(bar->FButtons.size(), 3u);
  EXPECT_EQ(bar->Button(0)->FCaption, L"&Edit");
  EXPECT_EQ(bar->Button(2)->FCaption, L"&Help");
  EXPECT_EQ(bar->FMenuHandle, next);
  DestroyMenu(old);
}

}  // namespace
