// The caption bar of a skinned frame: caption buttons in each look and what their clicks do,
// the caption text and its clip, the close check every close path goes through, and the
// skinned copy of the system menu.
//
// The test skin's buttons are strips of four solid frames (normal, pressed, hot, disabled);
// every expected pixel is read from those strips, every expected menu item from the window's
// own system menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SkinMessages.h"
#include "caption_test_support.h"
#include "form_skin_fixture.h"
#include "gdi_counter.h"
#include "memory_dib.h"
#include "message_pump.h"

using namespace formtest;
using voded::test::MemoryDib;
using namespace captiontest;

namespace {

// Pixels of Rect in Dib that differ from frame Frame of Button's own strip.
int FrameMismatches(const MemoryDib& Dib, const RECT& Rect, TWinSysButton* Button, int Frame) {
  // Frames lie side by side in the strip, each kBtnW wide, so frame N starts at column (N - 1) *
  // kBtnW; frame 3, for example, starts at 2 * kBtnW. The loop runs over Rect's own size, so Rect
  // should be one button wide, or reads run into the next frame.
  TBitmap* strip = Button->FData->Bitmap.get();
  int bad = 0;
  for (int y = 0; y < Rect.bottom - Rect.top; ++y)
    for (int x = 0; x < Rect.right - Rect.left; ++x) {
      // The strip pixel goes through ColorToRGB before it is compared with the DIB's COLORREF, so
      // both sides are plain RGB values.
      COLORREF want = ColorToRGB(skintest::PixelOf(strip, (Frame - 1) * kBtnW + x, y));
      // The comparison yields 0 or 1, so bad counts the differing pixels.
      bad += Dib.At(Rect.left + x, Rect.top + y) != want;
    }
  return bad;
}

// WindowPoint is measured from the window's top-left corner, frame included, not from the client
// area; non-client mouse messages take screen coordinates, so the window's screen origin is added.
LPARAM ScreenPoint(HWND Window, POINT WindowPoint) {
  RECT wr{};
  GetWindowRect(Window, &wr);
  return MAKELPARAM(wr.left + WindowPoint.x, wr.top + WindowPoint.y);
}

// Integer midpoint, rounding down for positive values: {10, 4, 30, 24} gives (20, 14).
POINT Centre(const RECT& R) {
  return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

// Takes the next WM_SYSCOMMAND posted to Window off the queue: its command, or 0.
WPARAM TakePostedSysCommand(HWND Window) {
  MSG msg;
  // PM_REMOVE takes the message off the queue, so a second call returns 0 when only one command
  // was posted. A removed message is never dispatched, so the window does not act on it.
  if (PeekMessageA(&msg, Window, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) return msg.wParam;
  return 0;
}

// Every test loads the caption skin in SetUp, then calls SkinAtSize before it reads the layout;
// button rectangles exist only after a frame paint.
class CaptionTest : public TSkinnedFormTest {
 protected:
  void SetUp() override {
    TSkinnedFormTest::SetUp();
    // If the base fixture failed fatally, the window may not exist, so no skin data is loaded.
    if (HasFatalFailure()) return;
    CaptionData = TestSkinData(CaptionSkin());
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an empty skin.
    ASSERT_EQ(CaptionData->Empty, 0);
  }
  // The window is skinned first and then sized to kW x kH, so the size is laid out with the
  // skinned frame. The pump handles pending messages, and WM_NCACTIVATE TRUE gives the active
  // look.
  void SkinAtSize() {
    Skin(CaptionData.get());
    SetWindowPos(Handle(), nullptr, 0, 0, kW, kH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    SetForegroundWindow(Handle());
    SendMessageA(Handle(), WM_NCACTIVATE, TRUE, 0);
  }
  // The DIB covers the whole window, frame included. The placeholder fill RGB(1, 2, 3) marks every
  // pixel the paint did not touch, which the minimised test counts.
  std::unique_ptr<MemoryDib> PaintFrame() {
    RECT wr{};
    GetWindowRect(Handle(), &wr);
    auto dib = std::make_unique<MemoryDib>(wr.right - wr.left, wr.bottom - wr.top);
    dib->Fill(RGB(1, 2, 3));
    // The DC travels in wParam and SkinSignature in lParam; the frame tests show that another
    // lParam paints nothing.
    SendMessageA(Handle(), CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib->Dc()), SkinSignature);
    return dib;
  }
  // Finds a button by the name in its skin data. On a miss it records a non-fatal failure and
  // returns nullptr.
  TWinSysButton* Button(const char* Name) {
    for (auto& b : SkinForm->FSysButtons)
      if (b->FData->Name == Name) return b.get();
    ADD_FAILURE() << "no button " << Name;
    return nullptr;
  }
  void Send(UINT Msg, WPARAM HitCode, TWinSysButton* Target) {
    // The point is the centre of the button's window-relative FRect, converted to screen
    // coordinates. HTCAPTION is passed for every button, so the skin must pick the button from the
    // point alone.
    SendMessageA(Handle(), Msg, HitCode, ScreenPoint(Handle(), Centre(Target->FRect)));
  }

  // Owned here for the whole test, because Skin receives only the raw pointer.
  std::unique_ptr<TSkinData> CaptionData;
};

TEST_F(CaptionTest, EachButtonDrawsTheFrameOfItsState) {
  SkinAtSize();
  PaintFrame();  // places the buttons
  struct TCase {
    const char* Name;
    const char* Button;
    int Frame;
  };
  const std::vector<TCase> cases = {
      {"normal", "BUTTON0", 1},   {"normal", "BUTTON1", 1},   {"normal", "BUTTON2", 1},
      {"hot", "BUTTON0", 3},      {"hot", "BUTTON1", 3},      {"hot", "BUTTON2", 3},
      {"pressed", "BUTTON0", 2},  {"pressed", "BUTTON1", 2},  {"pressed", "BUTTON2", 2},
      {"inactive", "BUTTON0", 4}, {"inactive", "BUTTON1", 4}, {"inactive", "BUTTON2", 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + c.Button);
    const std::string look = c.Name;
    // wParam is TRUE except in the inactive look, which is the only case that expects frame 4.
    SendMessageA(Handle(), WM_NCACTIVATE, look != "inactive", 0);
    auto full = PaintFrame();
    TWinSysButton* b = Button(c.Button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->FVisible);
    // One frame's width, which FrameMismatches relies on.
    EXPECT_EQ(b->FRect.right - b->FRect.left, kBtnW);
    // A fresh DIB the size of the frame, into which only this button is painted.
    MemoryDib one(full->Width(), full->Height());
    // The hot and pressed states are set by mouse messages, so the button is put into that state
    // first and then painted alone with its resulting FDrawState.
    if (look == "hot" || look == "pressed") {
      Send(look == "hot" ? WM_NCMOUSEMOVE : WM_NCLBUTTONDOWN, HTCAPTION, b);
      EXPECT_EQ(SkinForm->FHotObject, b);
      // The look drawn for the state the mouse left it in.
      SkinForm->PaintSysbtn(one.Dc(), b, b->FDrawState);
      EXPECT_EQ(FrameMismatches(one, b->FRect, b, c.Frame), 0);
      // A move to the top middle of the caption is off every button. It clears the hot object and
      // sets the draw state back to 1, so no state carries into the next case.
      SendMessageA(Handle(), WM_NCMOUSEMOVE, HTCAPTION, ScreenPoint(Handle(), POINT{kW / 2, 2}));
      EXPECT_EQ(SkinForm->FHotObject, nullptr);
      EXPECT_EQ(b->FDrawState, 1);
    } else {
      EXPECT_EQ(FrameMismatches(*full, b->FRect, b, c.Frame), 0);
    }
  }
}

TEST_F(CaptionTest, HoverTimerLetsGoOfAButtonTheCursorLeft) {
  SkinAtSize();
  PaintFrame();
  TWinSysButton* close = Button("BUTTON0");
  Send(WM_NCMOUSEMOVE, HTCAPTION, close);
  ASSERT_EQ(SkinForm->FHotObject, close);
  RECT wr{};
  GetWindowRect(Handle(), &wr);
  // The point is 40 pixels below the window's bottom edge, outside the window. OnTimer is then
  // called directly rather than waiting for a timer tick.
  SetCursorPos(wr.left + kW / 2, wr.bottom + 40);
  SkinForm->OnTimer(nullptr);
  EXPECT_EQ(SkinForm->FHotObject, nullptr);
  EXPECT_EQ(close->FDrawState, 1);
}

TEST_F(CaptionTest, OnlyThePressedButtonActsOnRelease) {
  SkinAtSize();
  PaintFrame();
  struct TCase {
    const char* Down;
    const char* Up;  // nullptr: released on the caption, off every button
    WPARAM Command;  // posted WM_SYSCOMMAND, 0 for none
  };
  // A command is expected only when the press and the release land on the same button: close,
  // maximise or minimise. Every mixed pair, and a release on the bare caption, posts nothing.
  const std::vector<TCase> cases = {
      {"BUTTON0", "BUTTON0", SC_CLOSE},
      {"BUTTON0", "BUTTON2", 0},
      {"BUTTON2", "BUTTON0", 0},
      {"BUTTON1", "BUTTON1", SC_MAXIMIZE},
      {"BUTTON2", "BUTTON2", SC_MINIMIZE},
      {"BUTTON1", "BUTTON0", 0},
      {"BUTTON0", nullptr, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Down) + " -> " + (c.Up ? c.Up : "caption"));
    Send(WM_NCLBUTTONDOWN, HTCAPTION, Button(c.Down));
    if (c.Up) {
      // When the release target differs, the cursor first moves onto it, so the skin sees the
      // cursor leave the pressed button before the release.
      if (std::string(c.Up) != c.Down) Send(WM_NCMOUSEMOVE, HTCAPTION, Button(c.Up));
      Send(WM_NCLBUTTONUP, HTCAPTION, Button(c.Up));
    } else {
      // (kW / 2, 6) is on the caption but off every button.
      SendMessageA(Handle(), WM_NCLBUTTONUP, HTCAPTION, ScreenPoint(Handle(), POINT{kW / 2, 6}));
    }
    EXPECT_EQ(TakePostedSysCommand(Handle()), c.Command);
    // The second take proves the command was posted only once.
    EXPECT_EQ(TakePostedSysCommand(Handle()), 0u) << "one command, once";
    // The window stays as it is for the next case.
    SkinForm->FWindowState = swsNormal;
  }
}

TEST_F(CaptionTest, MaximiseAndRestoreSwapTheButtons) {
  SkinAtSize();
  PaintFrame();
  struct TStep {
    const char* Click;
    TSkinWindowState State;
    const char* Shown;
    const char* Hidden;
  };
  // Maximising hides BUTTON1 and shows BUTTON3; restoring through BUTTON3 swaps them back.
  for (const TStep& step : {TStep{"BUTTON1", swsMax, "BUTTON3", "BUTTON1"},
                            TStep{"BUTTON3", swsNormal, "BUTTON1", "BUTTON3"}}) {
    SCOPED_TRACE(step.Click);
    Send(WM_NCLBUTTONDOWN, HTCAPTION, Button(step.Click));
    Send(WM_NCLBUTTONUP, HTCAPTION, Button(step.Click));
    // The click posts SC_MAXIMIZE or SC_RESTORE, and the pump lets the window act on it before the
    // state is checked.
    Pump();
    EXPECT_EQ(SkinForm->FWindowState, step.State);
    auto dib = PaintFrame();
    TWinSysButton* shown = Button(step.Shown);
    EXPECT_TRUE(shown->FVisible);
    EXPECT_FALSE(Button(step.Hidden)->FVisible);
    EXPECT_EQ(FrameMismatches(*dib, shown->FRect, shown, 1), 0);
    // Right-aligned: the button follows the window's new width.
    RECT wr{};
    GetWindowRect(Handle(), &wr);
    // A right-aligned button keeps its distance from the right edge. At a window width of 800, for
    // example, its left edge is 756.
    EXPECT_EQ(shown->FRect.left, (wr.right - wr.left) - 44);
  }
}

TEST_F(CaptionTest, MinimisedWindowIsAllCaptionWithItsButtons) {
  SkinAtSize();
  ShowWindow(Handle(), SW_MINIMIZE);
  Pump();
  ASSERT_EQ(SkinForm->FWindowState, swsMin);
  auto dib = PaintFrame();
  ASSERT_GT(dib->Width(), 0);
  // The caption runs across the whole width, from the left edge.
  EXPECT_LE(SkinForm->FCaptionRect.left, 16 + 5);
  EXPECT_GE(SkinForm->FCaptionRect.left, 0);
  int shown = 0;
  for (auto& b : SkinForm->FSysButtons) {
    if (!b->FVisible || b->FData->Align != 1) continue;
    ++shown;
    SCOPED_TRACE(std::string(b->FData->Name));
    // Xcoord is the distance from the right edge: a 160-wide window with Xcoord 24 puts the
    // button's left edge at 136.
    EXPECT_EQ(b->FRect.left, dib->Width() - b->FData->Xcoord);
    // In a small minimised window a button can start left of the DIB, so only buttons starting at
    // x >= 0 are compared pixel for pixel.
    if (b->FRect.left >= 0) {
      EXPECT_EQ(FrameMismatches(*dib, b->FRect, b.get(), 1), 0);
    }
    // This is checked against every right-aligned button, so the caption stops 5 pixels before the
    // leftmost one.
    EXPECT_LE(SkinForm->FCaptionRect.right, b->FRect.left - 5);
  }
  EXPECT_GE(shown, 2) << "close and a restore or minimise button";
  // Nothing outside the caption, the buttons and the title piece: no stray pixel of the
  // placeholder the DIB started with.
  EXPECT_EQ(dib->Count(RECT{0, 0, dib->Width(), dib->Height()}, RGB(1, 2, 3)), 0);
  // Restored so that the fixture tears down a normal window.
  ShowWindow(Handle(), SW_RESTORE);
  Pump();
}

TEST_F(CaptionTest, CaptionTextStaysInTheTitleAndStopsBeforeTheButtons) {
  SkinAtSize();
  struct TCase {
    const char* Name;
    std::string Text;
  };
  // The cases cover ordinary text, no text, a trailing ampersand with nothing after it, and text
  // far wider than the title.
  const std::vector<TCase> cases = {{"short", "Skinned"},
                                    {"empty", ""},
                                    {"ampersand at the end", "Save &"},
                                    {"long", std::string(1000, 'W')}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetWindowTextA(Handle(), c.Text.c_str());
    auto dib = PaintFrame();
    // The caption rectangle is read after the paint that computed it.
    const RECT text = SkinForm->FCaptionRect;
    int firstButton = kW;
    for (auto& b : SkinForm->FSysButtons)
      if (b->FVisible && b->FData->Align == 1)
        firstButton = std::min<int>(firstButton, b->FRect.left);
    ASSERT_LT(firstButton, kW);
    EXPECT_LE(text.right, firstButton - 5);
    EXPECT_GE(text.top, 0);
    EXPECT_LE(text.bottom, SkinForm->FTopHeight);
    // Between the text and the first button the title strip is the piece's own colour.
    const COLORREF grey = ColorToRGB(kFrameGrey);
    int stray = 0;
    // The scan starts no further left than the left border, so it stays inside the title strip
    // even when the caption rectangle ends left of it, for example with empty text.
    for (int y = 0; y < SkinForm->FTopHeight; ++y)
      for (int x = std::max<int>(text.right, SkinForm->FLeftWidth); x < firstButton; ++x)
        stray += dib->At(x, y) != grey;
    EXPECT_EQ(stray, 0);
    // Text pixels exist exactly when there is text.
    int ink = dib->Count(RECT{0, 0, kW, SkinForm->FTopHeight}, ColorToRGB(kTitleText));
    if (c.Text.empty())
      EXPECT_EQ(ink, 0);
    else
      EXPECT_GT(ink, 0);
  }
}

// A small icon of one solid colour, opaque all over: what it shows is known pixel for pixel.
class TSolidIcon {
 public:
  // Builds the icon from a screen-compatible colour bitmap filled with Colour and an all-zero
  // monochrome mask. A zero AND mask makes every pixel show the colour bitmap, so the icon is
  // opaque.
  TSolidIcon(int Side, COLORREF Colour) {
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, Side, Side);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, colour);
    HBRUSH brush = CreateSolidBrush(Colour);
    const RECT all{0, 0, Side, Side};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    // Monochrome bitmap rows are padded to 16 bits: (Side + 15) / 16 * 2 bytes per row. For Side
    // 16 that is 2 bytes a row and 32 in all; for Side 20 it is 4 a row and 80 in all.
    const std::vector<BYTE> zeros(static_cast<size_t>((Side + 15) / 16 * 2 * Side), 0);
    HBITMAP mask = CreateBitmap(Side, Side, 1, 1, zeros.data());
    // TRUE makes an icon, not a cursor, so the hotspot zeros are ignored.
    ICONINFO info{TRUE, 0, 0, mask, colour};
    FIcon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
  }
  // The destructor destroys FIcon, so a copy would destroy the same handle twice.
  TSolidIcon(const TSolidIcon&) = delete;
  TSolidIcon& operator=(const TSolidIcon&) = delete;
  ~TSolidIcon() { DestroyIcon(FIcon); }
  HICON Get() const { return FIcon; }

 private:
  HICON FIcon = nullptr;
};

// The title strip as the caption skin's definition and bitmaps give it: the top piece's grey,
// the caption buttons' first frames at their places (right-aligned: close 24, maximise 44,
// minimise 64 pixels from the right edge, 4 down) and the window's icon at 4, 3.
std::unique_ptr<MemoryDib> ExpectedTitle(TSkinData& Data, int Width, int Height, int IconSide,
                                         COLORREF IconColour) {
  // Starts from the top piece's grey and paints over it the first frame of each button, then the
  // icon square.
  auto want = std::make_unique<MemoryDib>(Width, Height);
  want->Fill(ColorToRGB(kFrameGrey));
  const struct {
    const char* Name;
    int FromRight;
  } buttons[] = {{"BUTTON0", 24}, {"BUTTON1", 44}, {"BUTTON2", 64}};
  for (const auto& b : buttons) {
    TBitmap* strip = nullptr;
    // Searches by name; if two definitions share a name, the last one wins.
    for (auto& d : Data.SysButtons)
      if (d->Name == b.Name) strip = d->Bitmap.get();
    // A missing button is reported, and the rest of the title is still built.
    if (!strip) {
      ADD_FAILURE() << "the skin has no " << b.Name;
      continue;
    }
    for (int y = 0; y < kBtnH; ++y)
      for (int x = 0; x < kBtnW; ++x)
        SetPixelV(want->Dc(), Width - b.FromRight + x, 4 + y,
                  ColorToRGB(skintest::PixelOf(strip, x, y)));
  }
  // The icon is expected as an IconSide square at (4, 3), the size the solid icon is made at.
  const RECT icon{4, 3, 4 + IconSide, 3 + IconSide};
  HBRUSH brush = CreateSolidBrush(IconColour);
  FillRect(want->Dc(), &icon, brush);
  DeleteObject(brush);
  return want;
}

TEST_F(CaptionTest, CaptionOrIconChangeRepaintsTheTitleOnceWithNoSystemCaption) {
  auto data = TestSkinData(CaptionSkin());
  // A bare window with its own skin object, apart from the fixture's form, so the frame paints it
  // makes can be counted on their own.
  HWND bare = CreateBareWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, kW, kH, "bare");
  ASSERT_TRUE(bare);
  SetForegroundWindow(bare);
  TVuvAdidForm* skin = SkinWindow(bare, data.get(), nullptr);
  Pump();
  // The icon is made at the system's small-icon size.
  const int side = GetSystemMetrics(SM_CXSMICON);
  constexpr COLORREF kIconBlue = RGB(20, 40, 220);
  const TSolidIcon icon(side, kIconBlue);
  struct TCase {
    const char* Name;
    std::function<void()> Change;
  };
  // The icon first: from then on both changes show it.
  const std::vector<TCase> cases = {
      {"icon",
       [&] { SendMessageA(bare, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.Get())); }},
      {"caption", [&] { SetWindowTextA(bare, "A caption the system would draw"); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each frame paint takes one window DC, so the change in the tally is the number of frame
    // paints the change caused.
    const long before = voded::test::CurrentGdiTally().Created(voded::test::GdiKind::WindowDC);
    c.Change();
    const long frames =
        voded::test::CurrentGdiTally().Created(voded::test::GdiKind::WindowDC) - before;
    // Checked after the change so that a zero count cannot come from counting being off.
    ASSERT_TRUE(voded::test::GdiCountingActive());
    EXPECT_EQ(frames, 1) << "frame paints for one change";
    // What the window shows is the skin's title strip, with no system caption over it; only
    // the caption text is left to its own test.
    RECT wr{};
    GetWindowRect(bare, &wr);
    // t is the skinned title strip's height; only that strip is compared.
    const int w = wr.right - wr.left, t = skin->FTopHeight;
    auto want = ExpectedTitle(*data, w, t, side, kIconBlue);
    MemoryDib shown(w, t);
    HDC window = GetWindowDC(bare);
    // The strip is copied from the window's own DC, so it shows what is on screen, system drawing
    // included.
    BitBlt(shown.Dc(), 0, 0, w, t, window, 0, 0, SRCCOPY);
    ReleaseDC(bare, window);
    const RECT text = skin->FCaptionRect;
    int differ = 0, ink = 0;
    for (int y = 0; y < t; ++y)
      for (int x = 0; x < w; ++x) {
        const POINT p{x, y};
        // Pixels inside the caption rectangle are left out of the comparison and only counted as
        // ink.
        if (PtInRect(&text, p))
          ink += shown.At(x, y) == ColorToRGB(kTitleText);
        else
          differ += shown.At(x, y) != want->At(x, y);
      }
    EXPECT_EQ(differ, 0) << "pixels of the title strip that are not the skin's";
    EXPECT_GT(ink, 0) << "the caption text shows";
  }
  // The skin keeps the small-icon handle that was sent to the window.
  EXPECT_EQ(skin->FIcon, icon.Get());
  // The window is destroyed and its last messages pumped before the skin object is deleted.
  DestroyWindow(bare);
  Pump();
  delete skin;
}

// A bare window of the caption skin, for the ways of closing it.
class CloseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Data = TestSkinData(CaptionSkin());
    ASSERT_EQ(Data->Empty, 0);
    Window = CreateBareWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, kW, kH, "closing");
    ASSERT_TRUE(Window);
    SetForegroundWindow(Window);
    SkinForm = SkinWindow(Window, Data.get(), nullptr);
    Pump();
    SendMessageA(Window, WM_NCACTIVATE, TRUE, 0);
    MemoryDib dib(kW, kH);
    SkinForm->UpdateNc(dib.Dc());  // places the buttons
  }
  void TearDown() override {
    // The close tests may already have destroyed the window, hence the IsWindow check.
    if (IsWindow(Window)) DestroyWindow(Window);
    Pump();
    delete SkinForm;
  }
  // Returns the first visible button with that action. Here action 0 is the close button and 3 the
  // icon, or nullptr.
  TWinSysButton* ByAction(int Action) {
    for (auto& b : SkinForm->FSysButtons)
      if (b->FData->Action == Action && b->FVisible) return b.get();
    return nullptr;
  }
  // When Up is 0 only Down is sent, which the icon double-click uses.
  void Click(UINT Down, UINT Up, TWinSysButton* Target) {
    LPARAM at = ScreenPoint(Window, Centre(Target->FRect));
    SendMessageA(Window, Down, HTCAPTION, at);
    if (Up) SendMessageA(Window, Up, HTCAPTION, at);
  }

  std::unique_ptr<TSkinData> Data;
  HWND Window = nullptr;
  TVuvAdidForm* SkinForm = nullptr;
};

TEST_F(CloseTest, DisabledCloseKeepsTheWindowOpenOnEveryPath) {
  // Greying Close in the system menu is what the skin's close check reads.
  EnableMenuItem(GetSystemMenu(Window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  ASSERT_FALSE(SkinForm->CheckSysmenu());
  struct TPath {
    const char* Name;
    std::function<void()> Run;
  };
  const std::vector<TPath> paths = {
      {"close button", [&] { Click(WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, ByAction(0)); }},
      {"double-click on the icon", [&] { Click(WM_NCLBUTTONDBLCLK, 0, ByAction(3)); }},
      {"Alt+F4", [&] { SendMessageA(Window, WM_SYSKEYDOWN, VK_F4, 0x20000000); }},
      {"system command", [&] { SendMessageA(Window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"skinned system menu",
       [&] {
         SkinForm->CreateSysmenu2();
         ASSERT_TRUE(SkinForm->FSysMenuPopup);
         TMenuItem* items = SkinForm->FSysMenuPopup->Items();
         for (int i = 0; i < items->Count(); ++i)
           if (items->Items(i)->Tag() == SC_CLOSE) {
             EXPECT_FALSE(items->Items(i)->Enabled());
             items->Items(i)->Click();
           }
       }},
  };
  for (const TPath& path : paths) {
    SCOPED_TRACE(path.Name);
    // The close button stays visible while Close is greyed, so every path is tried against it.
    ASSERT_NE(ByAction(0), nullptr);
    path.Run();
    Pump();
    EXPECT_TRUE(IsWindow(Window)) << "closed through " << path.Name;
    // Once the window is gone the remaining paths would act on a dead handle, so the test stops.
    if (!IsWindow(Window)) return;
  }
  // With Close allowed again the same button closes it.
  EnableMenuItem(GetSystemMenu(Window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  // Re-enabling Close makes the same button close the window, so the earlier paths were blocked by
  // the greyed item and not by the button.
  Click(WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, ByAction(0));
  Pump();
  EXPECT_FALSE(IsWindow(Window));
}

TEST_F(CloseTest, SystemMenuCopyFollowsTheSystemMenuAndTheWindowState) {
  HMENU system = GetSystemMenu(Window, FALSE);
  struct TCase {
    const char* Name;
    TSkinWindowState State;
    UINT Command;
    bool Enabled;
  };
  const std::vector<TCase> cases = {
      {"normal", swsNormal, SC_RESTORE, false},  {"normal", swsNormal, SC_MAXIMIZE, true},
      {"normal", swsNormal, SC_MINIMIZE, true},  {"normal", swsNormal, SC_MOVE, true},
      {"normal", swsNormal, SC_CLOSE, true},     {"maximised", swsMax, SC_RESTORE, true},
      {"maximised", swsMax, SC_MAXIMIZE, false}, {"maximised", swsMax, SC_SIZE, false},
      {"maximised", swsMax, SC_MOVE, false},     {"minimised", swsMin, SC_MINIMIZE, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Command));
    // The state is set directly and the copy rebuilt from it, so no real maximise or minimise
    // happens.
    SkinForm->FWindowState = c.State;
    SkinForm->CreateSysmenu2();
    ASSERT_TRUE(SkinForm->FSysMenuPopup);
    TMenuItem* items = SkinForm->FSysMenuPopup->Items();
    // One copied item for each system menu item, in the same order.
    ASSERT_EQ(items->Count(), GetMenuItemCount(system));
    TMenuItem* found = nullptr;
    for (int i = 0; i < items->Count(); ++i) {
      char text[80] = {};
      GetMenuStringA(system, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      // Items with no text, which are separators, appear in the copy as "-".
      EXPECT_EQ(items->Items(i)->Caption(), text[0] ? String(text) : String("-"));
      // Each item's Tag holds the command ID of the system menu item at the same position.
      EXPECT_EQ(items->Items(i)->Tag(), static_cast<intptr_t>(GetMenuItemID(system, i)));
      if (items->Items(i)->Tag() == static_cast<intptr_t>(c.Command)) found = items->Items(i);
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Enabled(), c.Enabled);
  }
  SkinForm->FWindowState = swsNormal;
  // An item of the copy runs its command on the window.
  SkinForm->CreateSysmenu2();
  TMenuItem* items = SkinForm->FSysMenuPopup->Items();
  for (int i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Tag() == SC_MINIMIZE) items->Items(i)->Click();
  // Clicking the copy's Minimise posts SC_MINIMIZE. Taking it off the queue keeps the window from
  // minimising.
  EXPECT_EQ(TakePostedSysCommand(Window), static_cast<WPARAM>(SC_MINIMIZE));
}

TEST_F(CloseTest, CopyIsOwnerDrawnFromTheSkinOnlyWithTheSystemMenuMember) {
  struct TCase {
    const char* Name;
    bool Member;
  };
  for (const TCase& c : {TCase{"with the member", true}, TCase{"without it", false}}) {
    SCOPED_TRACE(c.Name);
    // The xcSystemMenu member of the skin's control set is toggled, and the copy is rebuilt after
    // each toggle.
    if (c.Member)
      Data->SkinControls.Include(xcSystemMenu);
    else
      Data->SkinControls.Exclude(xcSystemMenu);
    SkinForm->CreateSysmenu2();
    ASSERT_TRUE(SkinForm->FSysMenuPopup);
    TPopupMenu* popup = SkinForm->FSysMenuPopup.get();
    EXPECT_EQ(popup->IsOwnerDrawn(), c.Member);
    TMenuItem* item = nullptr;
    for (int i = 0; i < popup->Items()->Count(); ++i)
      if (popup->Items()->Items(i)->Tag() == SC_MOVE) item = popup->Items()->Items(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(static_cast<bool>(item->OnDrawItem), c.Member);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    // FALSE makes the lookup by command ID, not by position.
    ASSERT_TRUE(GetMenuItemInfoA(popup->Handle(), item->Command(), FALSE, &info));
    EXPECT_EQ((info.fType & MFT_OWNERDRAW) != 0, c.Member) << "the system draws it otherwise";
    if (!c.Member) continue;
    // The window answers the item's messages for the copy: measured from its text, drawn
    // on the skin's menu colour.
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_MENU;
    m.itemID = item->Command();
    m.itemData = reinterpret_cast<ULONG_PTR>(item);
    // A starting height that the window may change.
    m.itemHeight = 16;
    LRESULT measured = SendMessageA(Window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
    MemoryDib dib(200, 40);
    dib.Fill(RGB(1, 2, 3));
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_MENU;
    d.itemID = item->Command();
    d.itemData = reinterpret_cast<ULONG_PTR>(item);
    d.hDC = dib.Dc();
    d.rcItem = RECT{0, 0, 200, 20};
    // For menu items hwndItem carries the menu handle.
    d.hwndItem = reinterpret_cast<HWND>(popup->Handle());
    SendMessageA(Window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
    EXPECT_EQ(measured, 1);
    // The item's own text and the room for a mark: wider than an entry of unknown text.
    EXPECT_GT(m.itemWidth, 40u);
    EXPECT_GT(m.itemHeight, 0u);
    // (198, 1) lies inside rcItem near its right edge; (198, 30) lies below the 20-pixel item.
    EXPECT_EQ(dib.At(198, 1), RGB(12, 34, 200)) << "the skin's menu colour";
    EXPECT_EQ(dib.At(198, 30), RGB(1, 2, 3)) << "nothing below the item";
  }
}

// Filled by the timer callback while the popup's menu loop runs.
struct TMenuSeen {
  HMENU Menu = nullptr;
  int Windows = 0;
};
TMenuSeen gMenuSeen;

// A thread timer callback. It runs when a message loop dispatches, which here is the popup's modal
// loop. It records the visible popup menu window and its menu, then ends the menu so the
// SendMessage call returns.
void CALLBACK CloseMenuSoon(HWND, UINT, UINT_PTR, DWORD) {
  HWND menu = FindWindowA("#32768", nullptr);
  if (menu && IsWindowVisible(menu)) {
    ++gMenuSeen.Windows;
    gMenuSeen.Menu = reinterpret_cast<HMENU>(SendMessageA(menu, 0x01E1 /*MN_GETHMENU*/, 0, 0));
  }
  // The menu is ended even when none was seen.
  EndMenu();
}

TEST_F(CloseTest, RightPressOnTheCaptionAndAltSpaceOpenTheSkinnedSystemMenu) {
  struct TCase {
    const char* Name;
    UINT Msg;
    WPARAM WParam;
    bool AtCaption;  // lParam: a point on the caption, else the key
    bool Opens;
  };
  for (const TCase& c :
       {TCase{"right press on the caption", WM_NCRBUTTONDOWN, HTCAPTION, true, true},
        TCase{"right press on the border", WM_NCRBUTTONDOWN, HTLEFT, true, false},
        TCase{"Alt+Space", WM_SYSCOMMAND, SC_KEYMENU, false, true}}) {
    SCOPED_TRACE(c.Name);
    gMenuSeen = TMenuSeen{};
    // The copy is discarded so each case builds its own.
    SkinForm->FSysMenuPopup.reset();
    // A last-popup time far in the past, so the press is not taken as a quick second click.
    SkinForm->FLastPopupTick = GetTickCount() - 100000;  // no quick second click
    // A 200 ms thread timer with no window; it fires only while messages are dispatched during the
    // send below.
    UINT_PTR timer = SetTimer(nullptr, 0, 200, CloseMenuSoon);
    SendMessageA(Window, c.Msg, c.WParam,
                 c.AtCaption ? ScreenPoint(Window, POINT{kW / 2, 8}) : LPARAM{' '});
    // The timer is killed once the send returns, whether or not a menu opened.
    KillTimer(nullptr, timer);
    Pump();
    if (c.Opens) {
      ASSERT_TRUE(SkinForm->FSysMenuPopup);
      EXPECT_EQ(gMenuSeen.Windows, 1);
      // The menu shown is the skinned copy, not the window's own system menu.
      EXPECT_EQ(gMenuSeen.Menu, SkinForm->FSysMenuPopup->Handle());
      EXPECT_TRUE(SkinForm->IsSystemMenu(gMenuSeen.Menu));
    } else {
      EXPECT_EQ(gMenuSeen.Windows, 0);
    }
    EXPECT_TRUE(IsWindow(Window));
  }
}

TEST_F(CloseTest, VisibilityCodesFollowTheWindow) {
  TDataSkinSysButton* data = SkinForm->FSysButtons[0]->FData;
  // Saved because the test changes the skin's shared button data; it is restored at the end.
  const int action = data->Action, vis = data->Visibility, vis1 = data->Visibility1;
  struct TCase {
    int Visibility, Visibility1;
    bool Active;
    TSkinWindowState State;
    bool Visible;
  };
  const std::vector<TCase> cases = {
      {2, 3, true, swsNormal, true},     {2, 3, false, swsNormal, false},
      {2, 3, true, swsMax, false},       {1, 0, true, swsMax, true},
      {1, 0, true, swsNormal, false},    {4, 0, false, swsNormal, true},
      {-1, 0, true, swsNormal, false},   {5, 0, true, swsNormal, false},
      {50, 0, true, swsNormal, false},   {500, 0, true, swsNormal, true},
      {2500, 0, true, swsNormal, false}, {0, 7, true, swsNormal, false},    // has a maximise box
      {0, 9, true, swsNormal, false},    {200, 0, true, swsNormal, false},  // not a dialog border
      {1500, 0, true, swsNormal, false},  // the window answers 0 to the question
  };
  data->Action = 17;  // an application action: no rule of its own
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Visibility) + "/" + std::to_string(c.Visibility1));
    data->Visibility = c.Visibility;
    data->Visibility1 = c.Visibility1;
    SkinForm->FActive = c.Active;
    SkinForm->FWindowState = c.State;
    // Asks about the button at index 0, whose data was just changed.
    EXPECT_EQ(SkinForm->SysBtnVisible(0), c.Visible);
  }
  // Restores the button data and the form's state for teardown.
  data->Action = action;
  data->Visibility = vis;
  data->Visibility1 = vis1;
  SkinForm->FActive = 1;
  SkinForm->FWindowState = swsNormal;
}

}  // namespace
