// Popup menu windows painted from the skin: the nine-sliced menu background around the menu's
// own drawing, the system's frame kept away, and a real context menu under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "GdiHandles.h"
#include "Graphics.h"
#include "SkinPopMenu.h"
#include "manager_fixture.h"
#include "memory_dib.h"

using namespace managertest;
using voded::test::MemoryDib;

namespace {

// The test's menu background: 30 x 30, margins 5, each of the nine slices its own colour;
// the centre's left half and right half differ, so stretching and tiling tell apart.
constexpr int kImage = 30, kMargin = 5;
constexpr COLORREF kSlice[3][3] = {
    {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)},
    {RGB(200, 200, 0), RGB(0, 0, 0) /* centre: halves below */, RGB(0, 200, 200)},
    {RGB(200, 0, 200), RGB(100, 50, 0), RGB(0, 100, 50)}};
constexpr COLORREF kCentreLeft = RGB(10, 20, 30), kCentreRight = RGB(30, 20, 10);

COLORREF ImagePixel(int X, int Y) {
  auto band = [](int v) { return v < kMargin ? 0 : v >= kImage - kMargin ? 2 : 1; };
  if (band(X) == 1 && band(Y) == 1) return X < kImage / 2 ? kCentreLeft : kCentreRight;
  return kSlice[band(Y)][band(X)];
}

void PaintTestBackground(TSkinData* Data, int Tile) {
  auto piece = std::make_unique<TDataSkinObject>("MenuBackground");
  piece->Margins = {kMargin, kMargin, kMargin, kMargin};
  piece->Tile = Tile;
  piece->FrameCount = 1;
  piece->Bitmap->SetSize(kImage, kImage);
  HDC dc = piece->Bitmap->Canvas()->Handle();
  for (int y = 0; y < kImage; ++y)
    for (int x = 0; x < kImage; ++x) SetPixel(dc, x, y, ImagePixel(x, y));
  Data->MenuBackground = std::move(piece);
}

std::vector<UINT>& Seen() {
  static std::vector<UINT> seen;
  return seen;
}

// The menu window's own procedure: notes what reaches it.
LRESULT CALLBACK OwnMenuProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  Seen().push_back(Msg);
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

bool Reached(UINT Msg) {
  for (UINT m : Seen())
    if (m == Msg) return true;
  return false;
}

class PopupMenuTest : public ManagerTest {
 protected:
  // A window standing in for a menu window, with its own procedure and a skin on it.
  HWND MakeMenuWindow(DWORD Style, int W, int H, int Kind = 0) {
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, PlainClass(), "", WS_POPUP | Style, 40, 40, W,
                                  H, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnMenuProc));
    SkinManager->SetMenuKind(Kind);
    SkinManager->AddMenu(window);
    Seen().clear();
    return window;
  }
  TVuvAdidPopMenu* MenuObject(HWND Window) {
    for (TVuvAdidPopMenu* menu : SkinManager->Lists->Menus)
      if (menu->MenuWnd == Window) return menu;
    return nullptr;
  }
};

TEST_F(PopupMenuTest, PrintPaintsTheSkinFrameAroundTheMenusOwnDrawing) {
  // A 200 x 150 menu: corners stay 5 x 5, edges stretch, the centre stretches or tiles; the
  // menu's own erase fills the inside unless xoMenuBG keeps the skin's background there.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Point {
    int X, Y;
    COLORREF Plain, MenuBG;  // expected without / with xoMenuBG
  };
  struct Case {
    int Tile;
    std::vector<Point> Points;
  };
  const Case cases[] = {
      {0,
       {{0, 0, kSlice[0][0], kSlice[0][0]},
        {2, 2, kSlice[0][0], kSlice[0][0]},
        {4, 4, face, kSlice[0][0]},  // inside the 3-pixel frame the menu's own erase runs
        {5, 5, face, kCentreLeft},
        {199, 0, kSlice[0][2], kSlice[0][2]},
        {0, 149, kSlice[2][0], kSlice[2][0]},
        {199, 149, kSlice[2][2], kSlice[2][2]},
        {100, 1, kSlice[0][1], kSlice[0][1]},
        {1, 75, kSlice[1][0], kSlice[1][0]},
        {198, 75, kSlice[1][2], kSlice[1][2]},
        {100, 148, kSlice[2][1], kSlice[2][1]},
        {20, 75, face, kCentreLeft},  // stretched: the left half of the centre
        {180, 75, face, kCentreRight}}},
      {1,
       {{0, 0, kSlice[0][0], kSlice[0][0]},
        {20, 75, face, kCentreRight},    // tiled: 15 pixels into the 20-pixel centre
        {30, 75, face, kCentreLeft}}}};  // 25 pixels in: the second copy's left half
  for (const Case& c : cases)
    for (bool menuBG : {false, true}) {
      SCOPED_TRACE(testing::Message() << "Tile " << c.Tile << (menuBG ? " xoMenuBG" : ""));
      Holder = std::make_unique<TComponent>(nullptr);
      StartSkinData(Holder.get(), sfMainform, true, [&](TSkinData* D) {
        PaintTestBackground(D, c.Tile);
        if (menuBG)
          D->Options.Include(xoMenuBG);
        else
          D->Options.Exclude(xoMenuBG);
      });
      HWND window = MakeMenuWindow(0, 200, 150);
      ASSERT_NE(MenuObject(window), nullptr);
      MemoryDib dib(200, 150);
      dib.Fill(RGB(1, 2, 3));
      SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(dib.Dc()),
                   PRF_CLIENT | PRF_ERASEBKGND);
      for (const Point& p : c.Points)
        EXPECT_EQ(dib.At(p.X, p.Y), menuBG ? p.MenuBG : p.Plain) << p.X << "," << p.Y;
      EXPECT_EQ(Reached(WM_ERASEBKGND), !menuBG);
      DestroyWindow(window);
      Holder.reset();
      DestroySkinManager();
      Pump();
    }
}

TEST_F(PopupMenuTest, PrintGivesTheCallersClipRegionBack) {
  StartSkinData(Holder.get());
  HWND window = MakeMenuWindow(0, 120, 90);
  MemoryDib dib(120, 90);
  struct Case {
    const char* Name;
    bool Clip;
  };
  for (const Case& c : {Case{"no clip region", false}, Case{"the caller's clip region", true}}) {
    SCOPED_TRACE(c.Name);
    TOwnedRegion own(CreateRectRgn(10, 20, 60, 70));
    SelectClipRgn(dib.Dc(), c.Clip ? own.Get() : nullptr);
    const int oldMode = SetBkMode(dib.Dc(), OPAQUE);
    SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
    TOwnedRegion after(CreateRectRgn(0, 0, 0, 0));
    ASSERT_EQ(GetClipRgn(dib.Dc(), after.Get()), c.Clip ? 1 : 0);
    if (c.Clip) {
      RECT box{};
      GetRgnBox(after.Get(), &box);
      EXPECT_EQ(box.left, 10);
      EXPECT_EQ(box.top, 20);
      EXPECT_EQ(box.right, 60);
      EXPECT_EQ(box.bottom, 70);
    }
    EXPECT_EQ(GetBkMode(dib.Dc()), OPAQUE);
    SetBkMode(dib.Dc(), oldMode);
  }
  SelectClipRgn(dib.Dc(), nullptr);
  DestroyWindow(window);
}

TEST_F(PopupMenuTest, FrameIsPaintedFromTheSkinAndNeverBySystem) {
  // Which painted messages reach the menu's own procedure, by skin and manager state.
  struct Case {
    const char* Name;
    bool Background;  // the skin has [MenuBackground]
    bool Enabled;     // the manager is enabled
    bool OwnNcPaint;  // WM_NCPAINT reaches the menu's procedure
  };
  const Case cases[] = {{"skinned", true, true, false},
                        {"no menu background", false, true, true},
                        {"manager disabled", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Holder = std::make_unique<TComponent>(nullptr);
    StartSkinData(Holder.get(), sfMainform, true, [&](TSkinData* D) {
      if (c.Background)
        PaintTestBackground(D, 0);
      else
        D->MenuBackground.reset();
    });
    HWND window = MakeMenuWindow(WS_DLGFRAME, 160, 120);
    TVuvAdidPopMenu* menu = MenuObject(window);
    ASSERT_NE(menu, nullptr);
    SkinManager->SetEnabled(c.Enabled);
    EXPECT_EQ(SendMessageA(window, CN_SkinQuery, 0, 0), 1);
    EXPECT_EQ(SendMessageA(window, WM_NCPAINT, 1, 0), 0);
    EXPECT_EQ(Reached(WM_NCPAINT), c.OwnNcPaint);
    if (!c.OwnNcPaint) {
      // The picture covers the whole window, the frame's pixels from the skin's slices.
      ASSERT_EQ(menu->Background->Width(), 160);
      ASSERT_EQ(menu->Background->Height(), 120);
      HDC bg = menu->Background->Canvas()->Handle();
      EXPECT_EQ(GetPixel(bg, 0, 0), kSlice[0][0]);
      EXPECT_EQ(GetPixel(bg, 80, 2), kSlice[0][1]);
      EXPECT_EQ(GetPixel(bg, 159, 119), kSlice[2][2]);
    }
    // A region of the system's own (screen coordinates) is only read, never taken over.
    Seen().clear();
    HRGN update = CreateRectRgn(0, 0, 2000, 2000);
    SendMessageA(window, WM_NCPAINT, reinterpret_cast<WPARAM>(update), 0);
    RECT box{};
    EXPECT_NE(GetRgnBox(update, &box), ERROR);
    DeleteObject(update);
    SkinManager->SetEnabled(true);
    DestroyWindow(window);
    Holder.reset();
    DestroySkinManager();
    Pump();
  }
}

TEST_F(PopupMenuTest, EachKindOfMenuIsSkinnedOnlyWithItsMember) {
  // Context menus need xcPopupMenu, menu bar drop-downs xcMainMenu or xcMenuItem, the system
  // menu xcSystemMenu, which the component keeps only beside xcMainMenu.
  struct Case {
    const char* Name;
    TSkinControlTypes Members;
    bool Context, Bar, System;
  };
  const Case cases[] = {
      {"none", TSkinControlTypes{}, false, false, false},
      {"xcPopupMenu", TSkinControlTypes{xcPopupMenu}, true, false, false},
      {"xcMainMenu", TSkinControlTypes{xcMainMenu}, false, true, false},
      {"xcMenuItem", TSkinControlTypes{xcMenuItem}, false, true, false},
      {"xcSystemMenu alone", TSkinControlTypes{xcSystemMenu}, false, false, false},
      {"xcMainMenu and xcSystemMenu", TSkinControlTypes{xcMainMenu, xcSystemMenu}, false, true,
       true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Holder = std::make_unique<TComponent>(nullptr);
    StartSkinData(Holder.get(), sfMainform, true,
                  [&](TSkinData* D) { D->SkinControls = c.Members; });
    const bool expected[3] = {c.Context, c.Bar, c.System};
    for (int kind = 0; kind < 3; ++kind) {
      HWND window = MakeMenuWindow(0, 100, 80, kind);
      EXPECT_EQ(MenuObject(window) != nullptr, expected[kind]) << "kind " << kind;
      DestroyWindow(window);
    }
    Holder.reset();
    DestroySkinManager();
    Pump();
  }
}

struct OpenMenuProbe {
  static inline bool Seen = false;
  static inline bool FrameInClient = false;
  static inline COLORREF Corner = CLR_INVALID, Edge = CLR_INVALID;
  static inline int Width = 0;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu) && !Seen) {
      Seen = true;
      FrameInClient = PopupFrameInClient(menu);
      RECT r{};
      GetWindowRect(menu, &r);
      Width = r.right - r.left;
      MemoryDib dib(r.right - r.left, r.bottom - r.top);
      SendMessageA(menu, WM_PRINT, reinterpret_cast<WPARAM>(dib.Dc()),
                   PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
      Corner = dib.At(1, 1);
      Edge = dib.At((r.right - r.left) / 2, 1);
    }
    EndMenu();
  }
};

TEST_F(PopupMenuTest, RealContextMenuIsFramedFromTheSkin) {
  StartSkinData(Holder.get(), sfMainform, true, [](TSkinData* D) { PaintTestBackground(D, 0); });
  std::unique_ptr<TForm> form = ShowForm();
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 1, "First entry");
  AppendMenuA(menu, MF_STRING, 2, "Second entry");
  UINT_PTR timer = SetTimer(nullptr, 0, 100, &OpenMenuProbe::Tick);
  SkinManager->SetMenuKind(0);
  TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, form->Handle(), nullptr);
  KillTimer(nullptr, timer);
  DestroyMenu(menu);
  Pump();
  ASSERT_TRUE(OpenMenuProbe::Seen);
  EXPECT_GT(OpenMenuProbe::Width, 2 * kMargin);
  EXPECT_EQ(OpenMenuProbe::Corner, kSlice[0][0]);
  EXPECT_EQ(OpenMenuProbe::Edge, kSlice[0][1]);
  // Wine gives menu windows no non-client area (Windows gives them a 3-pixel frame).
  RecordProperty("FrameInClient", OpenMenuProbe::FrameInClient ? "yes" : "no");
}

}  // namespace
