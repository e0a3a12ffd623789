// Form skins of bare windows and the end of a form skin: a window destroyed from inside its
// own handler leaves its form skin marked, not freed; the skin's owner frees it later and the
// manager hears of it. A skin without frame pieces leaves the frame to the system. The caption
// style rule of one old system version is asked through the platform version.
#include <gtest/gtest.h>

#include <vector>

#include "FormManagerLink.h"
#include "GdiHandles.h"
#include "Platform.h"
#include "SkinMessages.h"
#include "gdi_counter.h"
#include "form_skin_fixture.h"

using namespace formtest;

namespace {

// A form skin that tells when it is freed and in which state.
class TProbeSkin : public TVuvAdidForm {
 public:
  // Both references point at locals of the test, so the test can read them after the skin is gone;
  // those locals must outlive the skin.
  TProbeSkin(TComponent* Owner, bool& Freed, int& StateAtFree)
      : TVuvAdidForm(Owner), FFreed(Freed), FStateAtFree(StateAtFree) {}
  // FState is read before the base destructor runs, so StateAtFree holds the state the skin had
  // when its deletion began, not a state left by its own teardown.
  ~TProbeSkin() override {
    FFreed = true;
    FStateAtFree = FState;
  }

 private:
  bool& FFreed;
  int& FStateAtFree;
};

// Stands in for the skin manager and notes what form skins tell it.
class TManagerNotes : public TFormManagerLink {
 public:
  // Registers itself as the form manager link for as long as it lives and clears the link on
  // destruction, so what form skins tell the manager in each test reaches this instance.
  TManagerNotes() { SetFormManagerLink(this); }
  ~TManagerNotes() override { SetFormManagerLink(nullptr); }
  void SetRunState(int Value) override { RunState = Value; }
  void SetMenuKind(int Value) override { MenuKind = Value; }
  void SetMDIClient(HWND Client, TCustomForm*) override { MDIClientWindow = Client; }
  HWND MDIClient() const override { return MDIClientWindow; }
  bool MDIMaximized() const override { return false; }
  void SetMDIMax(bool) override {}
  // Records each window a form skin reports as gone, in order; the tests expect exactly one entry,
  // and only once the skin object itself is deleted.
  void DeleteForm2(HWND Window) override { Dropped.push_back(Window); }

  int RunState = 0, MenuKind = 0;
  HWND MDIClientWindow = nullptr;
  std::vector<HWND> Dropped;
};

// Each test gets a freshly loaded default skin; the ASSERT in SetUp stops the test before it runs
// against an empty skin.
class BareWindowSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    Data = DefaultSkinData();
    ASSERT_EQ(Data->Empty, 0) << "the default skin did not load";
  }
  std::unique_ptr<TSkinData> Data;
};

TEST_F(BareWindowSkin, DestroyedFromInsideItsOwnHandlerIsMarkedAndFreedLater) {
  TManagerNotes manager;
  HWND window = CreateBareWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
  // Taken before InitDlg so the test can later check that the skin put the window's own procedure
  // back after the window died.
  WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
  bool freed = false;
  int stateAtFree = -1;
  auto* skin = new TProbeSkin(nullptr, freed, stateAtFree);
  skin->FHandle = window;
  skin->InitDlg(Data.get());
  // Activates the skin on the window; the manager is expected to see RunState set to 1 as a
  // result.
  SendMessageA(window, CN_SkinActive, 0, 1000);
  ASSERT_EQ(skin->FState, fsSkinned);
  EXPECT_EQ(manager.RunState, 1);

  // The window's own procedure destroys the window while the form skin is on the stack.
  EXPECT_EQ(SendMessageA(window, WM_APP, 0, 0), 7);
  EXPECT_FALSE(IsWindow(window));
  // The skin's code is still on the stack here, so deleting it would free a running object; it is
  // expected only to mark itself fsDestroyed, drop its object instance and restore the original
  // procedure.
  EXPECT_FALSE(freed) << "freed inside its own window procedure";
  EXPECT_EQ(skin->FState, fsDestroyed);
  EXPECT_EQ(skin->FObjectInstance, nullptr);
  EXPECT_EQ(skin->FOldWndProc, original);
  EXPECT_TRUE(manager.Dropped.empty());

  // The manager learns of the window only now, through DeleteForm2 with the handle of the window
  // that is already gone.
  delete skin;  // what the manager's deferred deletion does
  EXPECT_TRUE(freed);
  EXPECT_EQ(stateAtFree, fsDestroyed);
  ASSERT_EQ(manager.Dropped.size(), 1u);
  EXPECT_EQ(manager.Dropped[0], window);
}

TEST_F(BareWindowSkin, FormFreedWithItsWindowFreesItsSkinAfterTheWindowWent) {
  TManagerNotes manager;
  bool freed = false;
  int stateAtFree = -1;
  auto* form = new TForm(nullptr);
  form->SetBounds(100, 100, 300, 200);
  form->Show();
  HWND window = form->Handle();
  // The form owns the skin, so deleting the form frees the skin too; the form's window is
  // destroyed first, which is why the skin is already fsDestroyed when it is freed.
  auto* skin = new TProbeSkin(form, freed, stateAtFree);
  skin->FHandle = window;
  skin->InitTform(Data.get(), form);
  SendMessageA(window, CN_SkinActive, 0, 1000);
  delete form;
  EXPECT_TRUE(freed);
  EXPECT_EQ(stateAtFree, fsDestroyed) << "the window goes first; its skin is only marked then";
  ASSERT_EQ(manager.Dropped.size(), 1u);
  EXPECT_EQ(manager.Dropped[0], window);
}

TEST_F(BareWindowSkin, DialogBackgroundAndStaticTextsTakeTheFaceBrush) {
  HWND window = CreateBareWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
  auto skin = std::make_unique<TVuvAdidForm>(nullptr);
  skin->FHandle = window;
  skin->InitDlg(Data.get());
  SendMessageA(window, CN_SkinActive, 0, 1000);
  HDC dc = GetDC(window);
  // The window's own DC is passed, so both the returned brush and the DC's background mode show
  // what the skin did with it.
  LRESULT brush = SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(Data->FaceBrush.Get()));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  // The unique_ptr still owns the skin here; the skin is only marked, and the object is freed when
  // the test ends.
  EXPECT_EQ(skin->FState, fsDestroyed);
}

TEST_F(BareWindowSkin, RepeatedSkinningLeavesNoGdiObjectBehind) {
  HWND window = CreateBareWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
  auto cycle = [&] {
    auto skin = std::make_unique<TVuvAdidForm>(nullptr);
    skin->FHandle = window;
    skin->InitDlg(Data.get());
    SendMessageA(window, CN_SkinActive, 0, 1000);
    SendMessageA(window, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
    SetWindowPos(window, nullptr, 0, 0, 410, 310, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Unsubclassing and repainting give the window back its system frame before the next cycle
    // skins it again; the skin object is freed when the lambda ends.
    skin->UnSubclass();
    TVuvAdidForm::RePaint(window);
  };
  // The baseline is taken after one cycle so that objects made once and kept are not counted as
  // growth.
  cycle();  // the shared back buffer and caches are made once
  int live = LiveGdiObjects();
  {
    voded::test::GdiLeakScope scope;
    for (int i = 0; i < 5; ++i) cycle();
    EXPECT_TRUE(scope.NothingGrew());
  }
  // Checked after the scope too, so objects freed late inside the scope still count against the
  // baseline.
  EXPECT_EQ(LiveGdiObjects(), live);
  DestroyWindow(window);
}

// A skin whose definition lacks the frame pieces named in each row keeps the system's frame.
TEST(FramelessSkin, MissingFramePiecesLeaveTheSystemFrame) {
  using skintest::StripBmp;
  using skintest::TTestSkin;
  struct TCase {
    const char* Name;
    TTestSkin Skin;
  };
  // Each row omits a different part of the frame: the whole section, the top strip, or the image
  // file named for the top piece.
  const TCase cases[] = {
      {"no frame section", TTestSkin{"[TitlebarSkin]\r\nSkinName=bare\r\n"
                                     "[Colours]\r\nButtonFace=10 20 30\r\n",
                                     {}}},
      {"side pieces without a title strip",
       TTestSkin{"[TitlebarSkin]\r\nSkinName=sides\r\n"
                 "[Personality]\r\nLeft=l.bmp\r\nLeftFrame=2\r\nRight=l.bmp\r\nRightFrame=2\r\n"
                 "[Colours]\r\nButtonFace=10 20 30\r\n",
                 {{"l.bmp", StripBmp(8, 40, 2)}}}},
      {"a named piece missing from the package",
       TTestSkin{"[TitlebarSkin]\r\nSkinName=missing\r\n"
                 "[Personality]\r\nTop=absent.bmp\r\nTopFrame=2\r\n"
                 "[Colours]\r\nButtonFace=10 20 30\r\n",
                 {}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TSkinData> data = TestSkinData(c.Skin);
    ASSERT_EQ(data->Empty, 0);
    HWND window = CreateBareWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
    RECT windowBefore{}, clientBefore{};
    GetWindowRect(window, &windowBefore);
    GetClientRect(window, &clientBefore);
    auto skin = std::make_unique<TVuvAdidForm>(nullptr);
    skin->FHandle = window;
    skin->InitDlg(data.get());
    SendMessageA(window, CN_SkinActive, 0, 1000);
    Pump();
    // The skin stays active (fsSkinned) while FSkinFrame is 0, so the window keeps its system
    // frame and only its controls are skinned.
    EXPECT_EQ(skin->FSkinFrame, 0);
    EXPECT_EQ(skin->FState, fsSkinned);
    EXPECT_EQ(SendMessageA(window, CN_SkinQuery, 0, 0), 1) << "still skinned (its controls)";
    RECT window2{}, client2{};
    GetWindowRect(window, &window2);
    GetClientRect(window, &client2);
    EXPECT_TRUE(EqualRect(&windowBefore, &window2));
    EXPECT_TRUE(EqualRect(&clientBefore, &client2));
    // The empty region serves only as a target for GetWindowRgn, which returns ERROR when the
    // window has no region set.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(window, region), ERROR);
    DeleteObject(region);
    DestroyWindow(window);
    // Messages still queued for the destroyed window are handled before the next case makes a new
    // window.
    Pump();
  }
}

TEST(CaptionStyleRule, OnlyVersionFivePointZeroTogglesTheCaptionStyle) {
  struct TCase {
    DWORD Major, Minor;
    bool NT;
    bool Toggled;
  };
  // Only 5.0 toggles, and it does so whether or not the NT flag is set; the NT flag decides only
  // the system menu check.
  const TCase cases[] = {
      {4, 0, true, false}, {5, 0, true, true},  {5, 1, true, false},  {5, 2, true, false},
      {6, 0, true, false}, {6, 1, true, false}, {10, 0, true, false}, {5, 0, false, true},
  };
  std::unique_ptr<TSkinData> data = DefaultSkinData();
  ASSERT_EQ(data->Empty, 0) << "the default skin did not load";
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Major) + "." + std::to_string(c.Minor));
    TPlatformVersion version{c.Major, c.Minor, 0, c.NT};
    // Set before CaptionStyleToggled and InitDlg so both read the faked version; the reset to
    // nullptr before the next case lets later code see the real version.
    OverridePlatformVersion(&version);
    EXPECT_EQ(CaptionStyleToggled(), c.Toggled);
    HWND window = CreateBareWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
    auto skin = std::make_unique<TVuvAdidForm>(nullptr);
    skin->FHandle = window;
    // Reset each case because InitDlg can take xcSystemMenu out of the shared skin data, as the
    // non-NT row expects.
    data->SkinControls = TSkinControlTypes{xcMainMenu, xcSystemMenu};
    skin->InitDlg(data.get());
    // The caption entry in the skin's icon set follows the same version rule as
    // CaptionStyleToggled.
    EXPECT_EQ(skin->FFormIcons.Contains(sbicaption), c.Toggled);
    // A system outside the NT family loses the skinned system menu.
    EXPECT_EQ(data->SkinControls.Contains(xcSystemMenu), c.NT);
    OverridePlatformVersion(nullptr);
    skin->UnSubclass();
    DestroyWindow(window);
  }
}

}  // namespace
