// TToolBar and TToolButton under Wine: what the buttons hand to the system tool bar, the
// custom-draw events with their stages and states, and their pixels in memory DIBs.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "memory_dib.h"

namespace {

using voded::test::MemoryDib;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGrey = RGB(90, 90, 90);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 16 x 16 picture: a 3-pixel magenta (transparent) border around a solid square.
void AddPicture(TImageList& List, COLORREF Colour) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(16, 16);
  b.Canvas()->Brush()->SetColor(static_cast<TColor>(kMagenta));
  b.Canvas()->FillRect(RECT{0, 0, 16, 16});
  b.Canvas()->Brush()->SetColor(static_cast<TColor>(Colour));
  b.Canvas()->FillRect(RECT{3, 3, 13, 13});
  List.AddMasked(&b, static_cast<TColor>(kMagenta));
}

struct ToolBarTest : testing::Test {
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 200);
    images = new TImageList(form.get());
    AddPicture(*images, kRed);
    AddPicture(*images, kBlue);
    AddPicture(*images, kYellow);
    bar = new TToolBar(form.get());
    bar->SetParent(form.get());
  }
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
    SendMessageA(bar->Handle(), TB_GETITEMRECT, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(&r));
    return r;
  }
  TBBUTTON Entry(int Index) {
    TBBUTTON b{};
    SendMessageA(bar->Handle(), TB_GETBUTTON, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(&b));
    return b;
  }
  std::string Text(int Index) {
    char text[64] = {};
    SendMessageA(bar->Handle(), TB_GETBUTTONTEXTA, static_cast<WPARAM>(Entry(Index).idCommand),
                 reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The bar printed into a DIB filled with grey first.
  std::unique_ptr<MemoryDib> Print() {
    auto dib = std::make_unique<MemoryDib>(bar->Width(), bar->Height());
    dib->Fill(kGrey);
    dib->PrintClient(bar->Handle());
    return dib;
  }
  std::unique_ptr<TForm> form;
  TImageList* images = nullptr;
  TToolBar* bar = nullptr;
};

// Records the custom-draw events a bar sends and lets a test paint in them.
struct TDrawSpy {
  std::vector<std::string> Calls;
  std::vector<TCustomDrawState> States;
  bool BarDefault = true;
  bool ButtonDefault = true;
  COLORREF BarFill = CLR_NONE;
  COLORREF ButtonFill = CLR_NONE;
  HDC BarDC = nullptr;

  void Bar(TToolBar* Sender, const TRect& R, bool& DefaultDraw) {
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
    Calls.push_back("button " + std::to_string(B->Index()));
    States.push_back(State);
    if (ButtonFill != CLR_NONE) {
      Sender->Canvas()->Brush()->SetColor(static_cast<TColor>(ButtonFill));
      Sender->Canvas()->FillRect(B->BoundsRect());
    }
    DefaultDraw = ButtonDefault;
  }
  void Attach(TToolBar* Bar) {
    Bar->OnCustomDraw = MakeMethod<&TDrawSpy::Bar>(this);
    Bar->OnCustomDrawButton = MakeMethod<&TDrawSpy::Button>(this);
  }
};

TEST_F(ToolBarTest, ButtonsHandTheirCaptionPictureAndStyleToTheWindow) {
  images->SetWidth(16);  // a new size empties the list: refill it
  AddPicture(*images, kRed);
  AddPicture(*images, kBlue);
  bar->SetImages(images);
  bar->SetShowCaptions(true);
  struct TCase {
    const char* Caption;
    int Image;
    TToolButtonStyle Style;
    BYTE SystemStyle;
  };
  const TCase cases[] = {{"New", 0, tbsButton, BTNS_BUTTON},
                         {"Bold", 1, tbsCheck, BTNS_CHECK},
                         {"", -1, tbsSeparator, BTNS_SEP},
                         {"Open", 1, tbsDropDown, BTNS_DROPDOWN}};
  for (const TCase& c : cases) Add(c.Caption, c.Image, c.Style);
  // Made before the window, handed over when it is created.
  const HWND w = bar->Handle();
  ASSERT_EQ(SendMessageA(w, TB_BUTTONCOUNT, 0, 0), 4);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(w, TB_GETIMAGELIST, 0, 0)), images->Handle());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TCase& c = cases[i];
    TToolButton* b = bar->Buttons(i);
    EXPECT_EQ(b->Index(), i);
    EXPECT_EQ(b->ToolBar(), bar);
    const TBBUTTON e = Entry(i);
    EXPECT_EQ(e.fsStyle & (BTNS_SEP | BTNS_CHECK | BTNS_DROPDOWN), c.SystemStyle);
    if (c.Style != tbsSeparator) {
      EXPECT_EQ(e.iBitmap, c.Image);
      EXPECT_EQ(Text(i), c.Caption);
    }
    const RECT r = ItemRect(i);
    EXPECT_EQ(b->Left(), r.left);
    EXPECT_EQ(b->Top(), r.top);
    EXPECT_EQ(b->Width(), r.right - r.left);
    EXPECT_EQ(b->Height(), r.bottom - r.top);
  }
  // Changed while the window exists.
  bar->Buttons(0)->SetCaption("Fresh");
  bar->Buttons(0)->SetImageIndex(1);
  EXPECT_EQ(Text(0), "Fresh");
  EXPECT_EQ(Entry(0).iBitmap, 1);
  // Taken away again.
  delete bar->Buttons(2);
  EXPECT_EQ(bar->ButtonCount(), 3);
  EXPECT_EQ(SendMessageA(w, TB_BUTTONCOUNT, 0, 0), 3);
  EXPECT_EQ(Text(2), "Open");
  EXPECT_EQ(bar->Buttons(2)->Index(), 2);
}

TEST_F(ToolBarTest, ItemStateBitsBecomeTheDrawState) {
  struct TCase {
    UINT Bits;
    TCustomDrawState State;
  };
  const TCase cases[] = {
      {0, {}},
      {0x0001, {cdsSelected}},
      {0x0002, {cdsGrayed}},
      {0x0004, {cdsDisabled}},
      {0x0008, {cdsChecked}},
      {0x0010, {cdsFocused}},
      {0x0020, {cdsDefault}},
      {0x0040, {cdsHot}},
      {0x0080, {cdsMarked}},
      {0x0100, {cdsIndeterminate}},
      {0x0049, {cdsSelected, cdsChecked, cdsHot}},
      {0x0200, {}},  // CDIS_SHOWKEYBOARDCUES has no draw state
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Bits);
    EXPECT_EQ(CustomDrawStateOf(c.Bits).Bits(), c.State.Bits());
  }
}

TEST_F(ToolBarTest, CustomDrawEventsSeeTheBarThenEachButtonWithItsState) {
  bar->SetImages(images);
  Add("a", 0);
  Add("b", 1, tbsCheck)->SetDown(true);
  Add("", -1, tbsSeparator);
  Add("c", 2)->SetEnabled(false);
  Add("d", 0)->SetDown(true);  // a plain button shown pressed
  TDrawSpy spy;
  spy.Attach(bar);
  auto dib = Print();
  const std::vector<std::string> calls = {
      "bar " + std::to_string(bar->ClientWidth()) + "x" + std::to_string(bar->ClientHeight()),
      "button 0", "button 1", "button 3", "button 4"};
  EXPECT_EQ(spy.Calls, calls);
  const std::vector<TCustomDrawState> states = {{}, {cdsChecked}, {cdsDisabled}, {cdsSelected}};
  ASSERT_EQ(spy.States.size(), states.size());
  for (size_t i = 0; i < states.size(); ++i)
    EXPECT_EQ(spy.States[i].Bits(), states[i].Bits()) << "state " << i;
  EXPECT_EQ(spy.BarDC, dib->Dc());
  // The canvas is the DC's only during the events.
  EXPECT_NE(bar->Canvas()->Handle(), dib->Dc());

  // Without a button handler the bar asks for no item stage.
  spy.Calls.clear();
  bar->OnCustomDrawButton = nullptr;
  Print();
  EXPECT_EQ(spy.Calls, std::vector<std::string>{calls[0]});
}

TEST_F(ToolBarTest, DefaultDrawDecidesWhatTheSystemDrawsOverTheHandlers) {
  bar->SetImages(images);
  TToolButton* b = Add("", 0);
  TDrawSpy spy;
  spy.Attach(bar);
  spy.BarFill = kBlue;
  spy.ButtonFill = kGreen;
  bar->HandleNeeded();  // the bar places the button
  const RECT r = b->BoundsRect();
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  struct TCase {
    const char* Name;
    bool BarDefault, ButtonDefault;
    COLORREF Centre;   // the picture's middle
    COLORREF Corner;   // a corner of the button
    COLORREF Outside;  // the bar right of the button
  };
  const TCase cases[] = {
      // The system draws the picture over the painted face but no edges of its own.
      {"both default", true, true, kRed, kGreen, kBlue},
      // The face stays as the handler left it.
      {"button skipped", true, false, kGreen, kGreen, kBlue},
      // Nothing of the system's: not even the buttons are asked for.
      {"bar skipped", false, true, kBlue, kBlue, kBlue},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    spy.BarDefault = c.BarDefault;
    spy.ButtonDefault = c.ButtonDefault;
    auto dib = Print();
    EXPECT_EQ(dib->At(cx, cy), c.Centre);
    EXPECT_EQ(dib->At(r.left, r.top), c.Corner);
    EXPECT_EQ(dib->At(r.right - 1, r.bottom - 1), c.Corner);
    EXPECT_EQ(dib->At(r.right + 10, cy), c.Outside);
  }
  // Without handlers the system draws a face of its own around the picture.
  bar->OnCustomDraw = nullptr;
  bar->OnCustomDrawButton = nullptr;
  auto dib = Print();
  EXPECT_EQ(dib->At(cx, cy), kRed);
  EXPECT_NE(dib->At(r.left, r.top), kGreen);
}

}  // namespace
