// Shared pieces of the TToolBar tests: pictures, a form with an empty bar, and a spy on the
// bar's custom-draw events.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "memory_dib.h"
#include "message_pump.h"

namespace toolbartest {

using voded::test::MemoryDib;

// kMagenta is the colour AddPicture treats as transparent, and kGrey is what Print lays under the
// bar, so a pixel still grey afterwards is one the bar did not paint.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGrey = RGB(90, 90, 90);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 16 x 16 picture: a 3-pixel magenta (transparent) border around a solid square.
inline void AddPicture(TImageList& List, COLORREF Colour) {
  // The whole 16 x 16 is filled magenta first, then RECT{3, 3, 13, 13} covers pixels 3 to 12, a 10
  // x 10 square in Colour; AddMasked keyed on magenta then leaves only that square opaque.
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(16, 16);
  b.Canvas()->Brush()->SetColor(static_cast<TColor>(kMagenta));
  b.Canvas()->FillRect(RECT{0, 0, 16, 16});
  b.Canvas()->Brush()->SetColor(static_cast<TColor>(Colour));
  b.Canvas()->FillRect(RECT{3, 3, 13, 13});
  List.AddMasked(&b, static_cast<TColor>(kMagenta));
}

// Each test gets a fresh 400 x 200 form with an image list and an empty bar on it; images and bar
// are created with the form as owner and kept as raw pointers the fixture never deletes itself.
struct ToolBarTest : testing::Test {
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 200);
    images = new TImageList(form.get());
    // The order fixes the image indexes tests pass to Add: 0 is red, 1 blue, 2 yellow.
    AddPicture(*images, kRed);
    AddPicture(*images, kBlue);
    AddPicture(*images, kYellow);
    bar = new TToolBar(form.get());
    bar->SetParent(form.get());
  }
  // Buttons are owned by the form but placed on the bar, and the parent is set last, after
  // caption, image and style are in place.
  TToolButton* Add(const char* Caption, int Image, TToolButtonStyle Style = tbsButton) {
    auto* b = new TToolButton(form.get());
    b->SetCaption(Caption);
    b->SetImageIndex(Image);
    b->SetStyle(Style);
    b->SetParent(bar);
    return b;
  }
  RECT ItemRect(int Index) {
    RECT r{};
    // r starts zeroed, so nothing uninitialised comes back if the control does not fill it for
    // this Index.
    SendMessageA(bar->Handle(), TB_GETITEMRECT, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // Reads the native TBBUTTON at position Index; the helpers below take its idCommand because
  // TB_ISBUTTONCHECKED, TB_ISBUTTONPRESSED and TB_GETBUTTONTEXT address buttons by command id, not
  // by position.
  TBBUTTON Entry(int Index) {
    TBBUTTON b{};
    SendMessageA(bar->Handle(), TB_GETBUTTON, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(&b));
    return b;
  }
  POINT Centre(int Index) {
    const RECT r = ItemRect(Index);
    // Integer halves: a rectangle {0, 0, 23, 22} gives the point (11, 11).
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A left click as the mouse makes it, at P in the bar.
  void ClickAt(POINT P) {
    const HWND w = bar->Handle();
    // The move comes first so the bar sees the pointer over the button before the press, and
    // PumpMessages lets anything the bar posted in reply run before the test looks.
    SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(P.x, P.y));
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(P.x, P.y));
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(P.x, P.y));
    voded::test::PumpMessages();
  }
  // Goes from the VCL button to its position, then to the native command id, and asks the control
  // itself rather than the button object.
  bool Checked(TToolButton* B) {
    return SendMessageA(bar->Handle(), TB_ISBUTTONCHECKED,
                        static_cast<WPARAM>(Entry(B->Index()).idCommand), 0) != 0;
  }
  bool Pressed(TToolButton* B) {
    return SendMessageA(bar->Handle(), TB_ISBUTTONPRESSED,
                        static_cast<WPARAM>(Entry(B->Index()).idCommand), 0) != 0;
  }
  std::string Text(int Index) {
    // The buffer starts zeroed, so a button with no text yields an empty string.
    char text[64] = {};
    SendMessageA(bar->Handle(), TB_GETBUTTONTEXTA, static_cast<WPARAM>(Entry(Index).idCommand),
                 reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The bar printed into a DIB filled with grey first.
  std::unique_ptr<MemoryDib> Print() { return voded::test::PrintedClient(bar->Handle(), kGrey); }
  std::unique_ptr<TForm> form;
  TImageList* images = nullptr;
  TToolBar* bar = nullptr;
};

// Records the custom-draw events a bar sends and lets a test paint in them.
struct TDrawSpy {
  // One entry per event in arrival order, "bar WxH" or "button N"; States gets one entry per
  // button event only, so States[k] belongs to the k-th button entry, not to Calls[k].
  std::vector<std::string> Calls;
  std::vector<TCustomDrawState> States;
  // Handed back as DefaultDraw from the matching event; the three colours mean "paint nothing"
  // while they hold CLR_NONE.
  bool BarDefault = true;
  bool ButtonDefault = true;
  COLORREF BarFill = CLR_NONE;
  COLORREF ButtonFill = CLR_NONE;
  COLORREF TextColour = CLR_NONE;
  // The bar canvas's DC as seen during the last bar event, kept so a test can compare it with what
  // it sees later.
  HDC BarDC = nullptr;

  void Bar(TToolBar* Sender, const TRect& R, bool& DefaultDraw) {
    // A rectangle {0, 0, 400, 29} is recorded as "bar 400x29".
    Calls.push_back("bar " + std::to_string(R.right - R.left) + "x" +
                    std::to_string(R.bottom - R.top));
    BarDC = Sender->Canvas()->Handle();
    if (BarFill != CLR_NONE) {
      Sender->Canvas()->Brush()->SetColor(static_cast<TColor>(BarFill));
      Sender->Canvas()->FillRect(R);
    }
    DefaultDraw = BarDefault;
  }
  void Button(TToolBar* Sender, TToolButton* B, TCustomDrawState State, bool& DefaultDraw) {
    // Records the button's position, and when ButtonFill is set paints the button's whole
    // BoundsRect before the default drawing may run.
    Calls.push_back("button " + std::to_string(B->Index()));
    States.push_back(State);
    if (ButtonFill != CLR_NONE) {
      Sender->Canvas()->Brush()->SetColor(static_cast<TColor>(ButtonFill));
      Sender->Canvas()->FillRect(B->BoundsRect());
    }
    if (TextColour != CLR_NONE) Sender->Canvas()->Font()->SetColor(static_cast<TColor>(TextColour));
    DefaultDraw = ButtonDefault;
  }
  // Both events are bound to this spy's address, so the spy must stay alive for as long as the bar
  // can still draw.
  void Attach(TToolBar* Bar) {
    Bar->OnCustomDraw = MakeMethod<&TDrawSpy::Bar>(this);
    Bar->OnCustomDrawButton = MakeMethod<&TDrawSpy::Button>(this);
  }
};

// Counts the OnClick events of buttons and menu items, by the sender's caption.
struct TClicks {
  std::vector<std::string> Names;
  void Clicked(TObject* Sender) {
    // Each matching sender adds one entry; menu items get an "item " prefix so a button and an
    // item with the same caption stay apart, and any other sender is ignored.
    if (auto* b = dynamic_cast<TToolButton*>(Sender)) Names.push_back(b->Caption());
    if (auto* m = dynamic_cast<TMenuItem*>(Sender)) Names.push_back("item " + m->Caption());
  }
};

}  // namespace toolbartest
