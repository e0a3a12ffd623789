// Push buttons known only by their window handle (dialogs, message boxes): drawn in the
// window's own font and clicked through WM_COMMAND to the parent, driven by real messages, on a
// bare parent and in a dialog made from a template.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SkinButtons.h"
#include "control_test_support.h"
#include "memory_dib.h"
#include "message_pump.h"

namespace {

using voded::test::MemoryDib;

constexpr int Width = 140, Height = 44;
constexpr int ButtonId = 1234;

// The WM_COMMAND messages the parent received.
struct TCommand {
  WPARAM WParam;
  LPARAM LParam;
};
std::vector<TCommand> gCommands;

LRESULT CALLBACK ParentProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_COMMAND) gCommands.push_back({WParam, LParam});
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

// A bare parent window and a system push button on it, skinned by handle as the form skin
// skins the buttons of a dialog.
class ButtonHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const char* const name = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = ParentProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "ButtonHandleTestParent";
      RegisterClassA(&wc);
      return "ButtonHandleTestParent";
    }();
    gCommands.clear();
    parent = CreateWindowExA(0, name, "dialog", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    button = CreateWindowExA(0, "BUTTON", "Proceed", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10,
                             Width, Height, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(ButtonId)),
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    data = std::make_unique<TSkinData>(nullptr);
    ctltest::MakeButtonStrip(*data);
  }
  void TearDown() override {
    delete skin;
    DestroyWindow(parent);
    if (font) DeleteObject(font);
  }
  void Skin() {
    skin = new TSkinButton(nullptr);
    skin->Inithwnd(button, data.get(), nullptr, &link);
  }

  HWND parent = nullptr, button = nullptr;
  HFONT font = nullptr;
  TSkinButton* skin = nullptr;
  std::unique_ptr<TSkinData> data;
  ctltest::TFakeFormLink link;
};

// The box around the pixels that are not the face colour.
RECT InkBox(const MemoryDib& Dib, COLORREF Face) {
  RECT box{Dib.Width(), Dib.Height(), 0, 0};
  for (int y = 0; y < Dib.Height(); ++y)
    for (int x = 0; x < Dib.Width(); ++x)
      if (Dib.At(x, y) != Face) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

// The caption centred on the face in Font, drawn here with plain GDI: measured in the face
// less 2 on each side, the box centred and lifted by one pixel.
void DrawExpected(MemoryDib& Dib, HFONT Font, const wchar_t* Caption, COLORREF Face, COLORREF Ink) {
  Dib.Fill(Face);
  const HGDIOBJ old = SelectObject(Dib.Dc(), Font);
  SetTextColor(Dib.Dc(), Ink);
  SetBkMode(Dib.Dc(), TRANSPARENT);
  const UINT flags = DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER;
  RECT box{2, 2, Dib.Width() - 2, Dib.Height() - 2};
  DrawTextW(Dib.Dc(), Caption, -1, &box, flags | DT_CALCRECT | DT_NOCLIP);
  const int bw = box.right - box.left, bh = box.bottom - box.top;
  box = RECT{0, 0, bw, bh};
  OffsetRect(&box, (Dib.Width() - bw) / 2, (Dib.Height() - bh) / 2 - 1);
  DrawTextW(Dib.Dc(), Caption, -1, &box, flags);
  SelectObject(Dib.Dc(), old);
}

// The caption is drawn in the font the window was given (WM_SETFONT), or in the system font
// the button itself would use when it was given none.
TEST_F(ButtonHandleTest, CaptionIsDrawnInTheWindowsFont) {
  for (const bool given : {true, false}) {
    SCOPED_TRACE(given ? "font given" : "no font given");
    if (given) {
      font = CreateFontA(-24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                         "Tahoma");
      ASSERT_NE(font, nullptr);
      SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    Skin();
    MemoryDib painted(Width, Height), expected(Width, Height);
    ctltest::PaintInto(button, painted);
    const COLORREF face = ctltest::ButtonFrameColour(*data, ButtonFrameNormal);
    DrawExpected(expected, given ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)),
                 L"Proceed", face, ColorToRGB(data->Colors[csButtonText]));
    const RECT ink = InkBox(painted, face), want = InkBox(expected, face);
    EXPECT_EQ(ink.right - ink.left, want.right - want.left) << "caption width";
    EXPECT_EQ(ink.bottom - ink.top, want.bottom - want.top) << "caption height";
    EXPECT_TRUE(ctltest::SamePixels(painted, expected));
    delete skin;
    skin = nullptr;
    SendMessageA(button, WM_SETFONT, 0, FALSE);
  }
}

// A press and a release click the button once: BN_CLICKED with its id reaches the parent
// through WM_COMMAND; the press takes no capture.
TEST_F(ButtonHandleTest, ClickReachesTheParentAsBnClicked) {
  Skin();
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));  // no press before: no click
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(voded::test::PumpMessagesUntil([] { return !gCommands.empty(); }));
  voded::test::PumpMessages();
  ASSERT_EQ(gCommands.size(), 1u);
  EXPECT_EQ(gCommands[0].WParam, MAKEWPARAM(ButtonId, BN_CLICKED));
  EXPECT_EQ(gCommands[0].LParam, reinterpret_cast<LPARAM>(button));
}

INT_PTR CALLBACK DialogProc(HWND, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_INITDIALOG) return TRUE;
  if (Msg == WM_COMMAND) {
    gCommands.push_back({WParam, LParam});
    return TRUE;
  }
  return FALSE;
}

// A dialog template in memory: the font given by name and size, one push button.
std::vector<WORD> DialogTemplate(const wchar_t* Face, WORD Points) {
  std::vector<WORD> t;
  const auto dword = [&](DWORD Value) {
    t.push_back(LOWORD(Value));
    t.push_back(HIWORD(Value));
  };
  const auto text = [&](const wchar_t* Text) {
    for (; *Text; ++Text) t.push_back(static_cast<WORD>(*Text));
    t.push_back(0);
  };
  dword(WS_POPUP | DS_SETFONT);
  dword(0);
  t.insert(t.end(), {1, 0, 0, 200, 100});  // one item; x, y, cx, cy
  t.insert(t.end(), {0, 0});               // no menu, the dialog class
  text(L"dialog");
  t.push_back(Points);
  text(Face);
  if (t.size() % 2) t.push_back(0);  // the item starts on a DWORD
  dword(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
  dword(0);
  t.insert(t.end(), {10, 10, 90, 26, ButtonId, 0xFFFF, 0x0080});  // the button class
  text(L"Proceed");
  t.push_back(0);  // no creation data
  return t;
}

// A button of a real dialog: drawn in the font the dialog manager gave it from the template,
// and its click reaches the dialog's procedure.
TEST(ButtonInADialog, DrawsInTheDialogsFontAndClicksTheDialog) {
  gCommands.clear();
  const std::vector<WORD> dialogTemplate = DialogTemplate(L"Tahoma", 14);
  const HWND dialog = CreateDialogIndirectParamA(
      GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()),
      nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  const HWND button = GetDlgItem(dialog, ButtonId);
  ASSERT_NE(button, nullptr);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW given{};
  GetObjectW(font, sizeof given, &given);
  const HDC screen = GetDC(nullptr);
  EXPECT_EQ(given.lfHeight, -MulDiv(14, GetDeviceCaps(screen, LOGPIXELSY), 72));
  ReleaseDC(nullptr, screen);

  auto data = std::make_unique<TSkinData>(nullptr);
  ctltest::MakeButtonStrip(*data);
  ctltest::TFakeFormLink link;
  auto* skin = new TSkinButton(nullptr);
  skin->Inithwnd(button, data.get(), nullptr, &link);
  SetFocus(nullptr);  // the dialog gave the button the focus; the normal frame is compared
  RECT r{};
  GetWindowRect(button, &r);
  MemoryDib painted(r.right - r.left, r.bottom - r.top),
      expected(painted.Width(), painted.Height());
  ctltest::PaintInto(button, painted);
  const COLORREF face = ctltest::ButtonFrameColour(*data, ButtonFrameNormal);
  DrawExpected(expected, font, L"Proceed", face, ColorToRGB(data->Colors[csButtonText]));
  const RECT ink = InkBox(painted, face), want = InkBox(expected, face);
  EXPECT_EQ(ink.bottom - ink.top, want.bottom - want.top) << "caption height";
  EXPECT_TRUE(ctltest::SamePixels(painted, expected));

  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(voded::test::PumpMessagesUntil([] { return !gCommands.empty(); }));
  voded::test::PumpMessages();
  ASSERT_EQ(gCommands.size(), 1u);
  EXPECT_EQ(gCommands[0].WParam, MAKEWPARAM(ButtonId, BN_CLICKED));
  EXPECT_EQ(gCommands[0].LParam, reinterpret_cast<LPARAM>(button));
  delete skin;
  DestroyWindow(dialog);
}

}  // namespace
