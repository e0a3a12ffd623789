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
#include "Menus.h"
#include "MessageRecorder.h"
#include "colour_family.h"
#include "gdi_counter.h"
#include "memory_dib.h"
#include "message_pump.h"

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
  POINT Centre(int Index) {
    const RECT r = ItemRect(Index);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A left click as the mouse makes it, at P in the bar.
  void ClickAt(POINT P) {
    const HWND w = bar->Handle();
    SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(P.x, P.y));
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(P.x, P.y));
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(P.x, P.y));
    voded::test::PumpMessages();
  }
  bool Checked(TToolButton* B) {
    return SendMessageA(bar->Handle(), TB_ISBUTTONCHECKED,
                        static_cast<WPARAM>(Entry(B->Index()).idCommand), 0) != 0;
  }
  bool Pressed(TToolButton* B) {
    return SendMessageA(bar->Handle(), TB_ISBUTTONPRESSED,
                        static_cast<WPARAM>(Entry(B->Index()).idCommand), 0) != 0;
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
  COLORREF TextColour = CLR_NONE;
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
    if (TextColour != CLR_NONE) Sender->Canvas()->Font()->SetColor(static_cast<TColor>(TextColour));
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
  // A list emptied and refilled has a new handle: the bar takes it before it draws again.
  images->SetWidth(20);
  // Takes the freed list's place, so the new list cannot come back at the old address.
  HIMAGELIST squatter = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
  images->SetWidth(16);
  AddPicture(*images, kBlue);
  AddPicture(*images, kRed);
  auto dib = Print();
  ImageList_Destroy(squatter);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(w, TB_GETIMAGELIST, 0, 0)), images->Handle());
  RECT shown;  // the part of the first button the bar's height shows
  const RECT all{0, 0, dib->Width(), dib->Height()}, item = ItemRect(0);
  IntersectRect(&shown, &item, &all);
  EXPECT_GT(dib->Count(shown, kBlue), 50);  // picture 0 is blue now
  // Sized to its buttons on request: a picture with its caption is taller than the default.
  EXPECT_EQ(bar->Height(), 29);
  bar->SetAutoSize(true);
  EXPECT_EQ(bar->Height(), ItemRect(0).bottom + 2);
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

  // The system writes the caption in the colour the handler left in the canvas's font.
  bar->SetShowCaptions(true);
  bar->SetAutoSize(true);
  b->SetImageIndex(-1);
  b->SetCaption("Caption");
  spy.Attach(bar);
  spy.BarDefault = spy.ButtonDefault = true;
  spy.ButtonFill = RGB(255, 255, 255);
  for (COLORREF colour : {CLR_NONE, kRed}) {
    SCOPED_TRACE(colour == kRed ? "red text" : "the bar's font");
    spy.TextColour = colour;
    auto dib = Print();
    const RECT face = b->BoundsRect();
    int red = 0;
    for (int y = face.top; y < face.bottom && y < dib->Height(); ++y)
      for (int x = face.left; x < face.right && x < dib->Width(); ++x)
        red += voded::test::FamilyOf(dib->At(x, y)) == voded::test::ColourFamily::kRed;
    if (colour == kRed)
      EXPECT_GT(red, 5);
    else
      EXPECT_EQ(red, 0);
  }
}

// Counts the OnClick events of buttons and menu items, by the sender's caption.
struct TClicks {
  std::vector<std::string> Names;
  void Clicked(TObject* Sender) {
    if (auto* b = dynamic_cast<TToolButton*>(Sender)) Names.push_back(b->Caption());
    if (auto* m = dynamic_cast<TMenuItem*>(Sender)) Names.push_back("item " + m->Caption());
  }
};

TEST_F(ToolBarTest, ClicksRunButtonsToggleChecksAndKeepGroupsToOneDown) {
  TClicks clicks;
  const auto onClick = MakeMethod<&TClicks::Clicked>(&clicks);
  TToolButton* plain = Add("plain", 0);
  TToolButton* bold = Add("bold", 0, tbsCheck);
  Add("", -1, tbsSeparator);
  TToolButton* left = Add("left", 1, tbsCheck);
  TToolButton* centre = Add("centre", 1, tbsCheck);
  TToolButton* right = Add("right", 1, tbsCheck);
  TToolButton* off = Add("off", 2);
  for (TToolButton* b : {left, centre, right}) b->SetGrouped(true);
  left->SetDown(true);
  off->SetEnabled(false);
  for (int i = 0; i < bar->ButtonCount(); ++i) bar->Buttons(i)->OnClick = onClick;

  struct TCase {
    TToolButton* Target;
    std::vector<bool> Down;  // bold, left, centre, right afterwards
    const char* Clicked;     // nullptr: no click event
  };
  const TCase cases[] = {
      {plain, {false, true, false, false}, "plain"},
      {bold, {true, true, false, false}, "bold"},
      {bold, {false, true, false, false}, "bold"},
      {centre, {false, false, true, false}, "centre"},
      {right, {false, false, false, true}, "right"},
      {right, {false, false, false, true}, "right"},  // a group keeps one down
      {off, {false, false, false, true}, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target->Caption());
    clicks.Names.clear();
    ClickAt(Centre(c.Target->Index()));
    EXPECT_EQ(clicks.Names,
              c.Clicked ? std::vector<std::string>{c.Clicked} : std::vector<std::string>{});
    TToolButton* checks[] = {bold, left, centre, right};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(checks[i]->Down(), c.Down[i]) << checks[i]->Caption();
      EXPECT_EQ(Checked(checks[i]), c.Down[i]) << checks[i]->Caption();
    }
  }
  // Down set by the program holds the group to one as well, in the control and the window.
  left->SetDown(true);
  EXPECT_FALSE(right->Down());
  EXPECT_TRUE(Checked(left));
  EXPECT_FALSE(Checked(right));
  // A plain button shown down is pressed; enabled again it clicks.
  plain->SetDown(true);
  EXPECT_TRUE(Pressed(plain));
  plain->SetDown(false);
  EXPECT_FALSE(Pressed(plain));
  off->SetEnabled(true);
  clicks.Names.clear();
  ClickAt(Centre(off->Index()));
  EXPECT_EQ(clicks.Names, std::vector<std::string>{"off"});
}

// A click handler that takes one button away, turns another into a separator and adds one.
struct TReshaper {
  ToolBarTest* Test;
  TToolButton* Gone;
  TToolButton* Gap;
  void Clicked(TObject*) {
    delete Gone;
    Gap->SetStyle(tbsSeparator);
    Test->Add("added", 2);
  }
};

TEST_F(ToolBarTest, ClickHandlersMayChangeTheButtonsUnderTheWindow) {
  TToolButton* first = Add("first", 0);
  TToolButton* gone = Add("gone", 1);
  TToolButton* gap = Add("gap", 2);
  TReshaper reshape{this, gone, gap};
  first->OnClick = MakeMethod<&TReshaper::Clicked>(&reshape);
  bar->SetShowCaptions(true);
  bar->HandleNeeded();
  ClickAt(Centre(0));
  const HWND w = bar->Handle();
  ASSERT_EQ(bar->ButtonCount(), 3);
  ASSERT_EQ(SendMessageA(w, TB_BUTTONCOUNT, 0, 0), 3);
  const BYTE styles[] = {BTNS_BUTTON, BTNS_SEP, BTNS_BUTTON};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Entry(i).fsStyle & BTNS_SEP, styles[i]) << i;
    EXPECT_EQ(Entry(i).idCommand, Entry(bar->Buttons(i)->Index()).idCommand) << i;
  }
  EXPECT_EQ(Text(0), "first");
  EXPECT_EQ(Text(2), "added");
  // The added button clicks like the others.
  TClicks clicks;
  bar->Buttons(2)->OnClick = MakeMethod<&TClicks::Clicked>(&clicks);
  ClickAt(Centre(2));
  EXPECT_EQ(clicks.Names, std::vector<std::string>{"added"});
}

TEST_F(ToolBarTest, MouseMovesMakeTheButtonUnderTheMouseHot) {
  bar->SetFlat(true);
  bar->SetImages(images);
  Add("a", 0);
  Add("b", 1);
  Add("c", 2);
  TDrawSpy spy;
  spy.Attach(bar);
  for (int target : {1, 2, 0}) {
    SCOPED_TRACE(target);
    const POINT p = Centre(target);
    SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(SendMessageA(bar->Handle(), TB_GETHOTITEM, 0, 0), target);
    spy.States.clear();
    Print();
    ASSERT_EQ(spy.States.size(), 3u);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(spy.States[static_cast<size_t>(i)].Contains(cdsHot), i == target) << i;
  }
}

// Notes the custom-draw stage of each NM_CUSTOMDRAW on its way: at the form (WM_NOTIFY), at
// the bar (reflected as CN_NOTIFY), and in the events.
struct TStageSpy {
  TStageSpy(TControl* Control, TMessageRecorder& Recorder, std::string Name)
      : Control(Control), Recorder(Recorder), Name(std::move(Name)) {
    Saved = Control->WindowProc;
    Control->WindowProc = MakeMethod<&TStageSpy::Proc>(this);
  }
  ~TStageSpy() { Control->WindowProc = Saved; }
  void Proc(TMessage& Message) {
    if (Message.Msg == WM_NOTIFY || Message.Msg == CN_NOTIFY) {
      const auto* d = reinterpret_cast<const NMCUSTOMDRAW*>(Message.LParam);
      if (d->hdr.code == NM_CUSTOMDRAW) Recorder.Add(Name, Message.Msg, d->dwDrawStage);
    }
    Saved(Message);
  }
  TControl* Control;
  TMessageRecorder& Recorder;
  std::string Name;
  TWndMethod Saved;
};

constexpr UINT kEvent = WM_APP + 1;

struct TEventNotes {
  TMessageRecorder* Recorder;
  bool BarDefault = true;
  void Bar(TToolBar*, const TRect&, bool& DefaultDraw) {
    Recorder->Add("OnCustomDraw", kEvent, CDDS_PREPAINT);
    DefaultDraw = BarDefault;
  }
  void Button(TToolBar*, TToolButton* B, TCustomDrawState, bool&) {
    Recorder->Add("OnCustomDrawButton", kEvent, static_cast<WPARAM>(B->Index()));
  }
};

TEST_F(ToolBarTest, CustomDrawStagesReachTheEventsThroughTheParent) {
  Add("a", 0);
  Add("b", 1);
  TMessageRecorder recorder;
  TEventNotes notes{&recorder};
  bar->OnCustomDraw = MakeMethod<&TEventNotes::Bar>(&notes);
  bar->OnCustomDrawButton = MakeMethod<&TEventNotes::Button>(&notes);
  bar->HandleNeeded();
  TStageSpy atForm(form.get(), recorder, "form");
  TStageSpy atBar(bar, recorder, "bar");
  const WPARAM pre = CDDS_PREPAINT, item = CDDS_ITEMPREPAINT;

  Print();
  EXPECT_TRUE(recorder.Matches({
      Msg("form", WM_NOTIFY, pre),
      Msg("bar", CN_NOTIFY, pre),
      Msg("OnCustomDraw", kEvent, pre),
      Msg("form", WM_NOTIFY, item),
      Msg("bar", CN_NOTIFY, item),
      Msg("OnCustomDrawButton", kEvent, 0),  //
      Msg("form", WM_NOTIFY, item),
      Msg("bar", CN_NOTIFY, item),
      Msg("OnCustomDrawButton", kEvent, 1),
  }));

  // The bar's stage skipped: the buttons' stages may still come, but no button event.
  recorder.Clear();
  notes.BarDefault = false;
  Print();
  std::vector<TMsgEntry> expected = {Msg("form", WM_NOTIFY, pre), Msg("bar", CN_NOTIFY, pre),
                                     Msg("OnCustomDraw", kEvent, pre)};
  for (const TMsgEntry& e : recorder.Entries)
    if (e.Msg != kEvent && e.WParam == item) expected.push_back(e);
  EXPECT_TRUE(recorder.Matches(expected));
}

// Reports the open menu window, then closes the menu, or chooses its first item.
struct TMenuProbe {
  static inline RECT Shown{};
  static inline int Opened = 0;
  static inline bool Choose = false;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    if (Opened++ == 0) GetWindowRect(menu, &Shown);
    if (Choose && Opened == 1) {
      PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
      return;
    }
    if (!Choose) EndMenu();
  }
  static UINT_PTR Start(bool ChooseFirst) {
    Shown = RECT{};
    Opened = 0;
    Choose = ChooseFirst;
    return SetTimer(nullptr, 0, 30, &Tick);
  }
};

// Notes whether the bar shows the button pressed when the menu is about to open.
struct TPopupNotes {
  ToolBarTest* Test;
  TToolButton* Button;
  std::vector<bool> PressedAtPopup;
  void Popup(TObject*) { PressedAtPopup.push_back(Test->Pressed(Button)); }
};

TEST_F(ToolBarTest, DropDownArrowOpensItsMenuUnderThePressedButton) {
  auto* popup = new TPopupMenu(form.get());
  auto* one = new TMenuItem(form.get());
  one->SetCaption("one");
  popup->Items()->Add(one);
  auto* two = new TMenuItem(form.get());
  two->SetCaption("two");
  popup->Items()->Add(two);
  TClicks clicks;
  one->OnClick = MakeMethod<&TClicks::Clicked>(&clicks);
  Add("x", 0);
  TToolButton* open = Add("open", 1, tbsDropDown);
  open->SetDropdownMenu(popup);
  open->OnClick = MakeMethod<&TClicks::Clicked>(&clicks);
  TPopupNotes notes{this, open, {}};
  popup->OnPopup = MakeMethod<&TPopupNotes::Popup>(&notes);
  const RECT r = ItemRect(open->Index());
  POINT under{r.left, r.bottom};
  ClientToScreen(bar->Handle(), &under);

  struct TCase {
    const char* Name;
    POINT At;
    bool Choose;
    std::vector<std::string> Clicked;
    int Opened;
  };
  const TCase cases[] = {
      {"the arrow, closed", {r.right - 4, (r.top + r.bottom) / 2}, false, {}, 1},
      {"the arrow, first item chosen",
       {r.right - 4, (r.top + r.bottom) / 2},
       true,
       {"item one"},
       1},
      {"the face", {r.left + 6, (r.top + r.bottom) / 2}, false, {"open"}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    clicks.Names.clear();
    notes.PressedAtPopup.clear();
    const UINT_PTR timer = TMenuProbe::Start(c.Choose);
    ClickAt(c.At);
    voded::test::PumpMessagesUntil([&] { return clicks.Names.size() >= c.Clicked.size(); });
    KillTimer(nullptr, timer);
    EXPECT_EQ(clicks.Names, c.Clicked);
    EXPECT_EQ(notes.PressedAtPopup, std::vector<bool>(static_cast<size_t>(c.Opened), true));
    EXPECT_EQ(TMenuProbe::Opened > 0, c.Opened > 0);
    if (c.Opened) {
      EXPECT_EQ(TMenuProbe::Shown.left, under.x);
      EXPECT_EQ(TMenuProbe::Shown.top, under.y);
    }
    EXPECT_FALSE(Pressed(open));
  }
}

// Notes the menu messages the bar's window gets while a button's menu item is open.
struct TMenuMessages {
  std::vector<UINT> Seen;
  TWndMethod Saved;
  void Proc(TMessage& Message) {
    if (Message.Msg == WM_INITMENUPOPUP || Message.Msg == WM_ENTERMENULOOP ||
        Message.Msg == WM_EXITMENULOOP)
      Seen.push_back(Message.Msg);
    Saved(Message);
  }
};

TEST_F(ToolBarTest, MenuButtonsOpenTheirItemsSubMenuOrRunTheItem) {
  auto* menu = new TMainMenu(form.get());
  auto add = [&](TMenuItem* Parent, const char* Caption) {
    auto* item = new TMenuItem(form.get());
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
  };
  TMenuItem* tools = add(menu->Items(), "Tools");
  TMenuItem* options = add(tools, "Options");
  add(tools, "Colours");
  TMenuItem* help = add(menu->Items(), "Help");
  TClicks clicks;
  for (TMenuItem* i : {tools, options, help}) i->OnClick = MakeMethod<&TClicks::Clicked>(&clicks);

  bar->SetMenu(menu);
  ASSERT_EQ(bar->ButtonCount(), 2);
  EXPECT_TRUE(bar->ShowCaptions());
  EXPECT_EQ(bar->Buttons(0)->MenuItem(), tools);
  EXPECT_EQ(bar->Buttons(1)->MenuItem(), help);
  EXPECT_EQ(Text(0), "Tools");
  EXPECT_EQ(Text(1), "Help");
  TMenuMessages messages;
  messages.Saved = bar->WindowProc;
  bar->WindowProc = MakeMethod<&TMenuMessages::Proc>(&messages);

  struct TCase {
    int Button;
    bool Choose;
    std::vector<std::string> Clicked;
    bool Opens;
  };
  const TCase cases[] = {
      // The item's own click comes as its sub-menu opens.
      {0, false, {"item Tools"}, true},
      {0, true, {"item Tools", "item Options"}, true},
      {1, false, {"item Help"}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Button) + (c.Choose ? " chosen" : ""));
    clicks.Names.clear();
    messages.Seen.clear();
    const UINT_PTR timer = TMenuProbe::Start(c.Choose);
    ClickAt(Centre(c.Button));
    voded::test::PumpMessagesUntil([&] { return clicks.Names.size() >= c.Clicked.size(); });
    KillTimer(nullptr, timer);
    EXPECT_EQ(clicks.Names, c.Clicked);
    EXPECT_EQ(TMenuProbe::Opened > 0, c.Opens);
    if (c.Opens) {
      EXPECT_EQ(messages.Seen,
                (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
      const RECT r = ItemRect(c.Button);
      POINT under{r.left, r.bottom};
      ClientToScreen(bar->Handle(), &under);
      EXPECT_EQ(TMenuProbe::Shown.left, under.x);
      EXPECT_EQ(TMenuProbe::Shown.top, under.y);
    }
    EXPECT_FALSE(Pressed(bar->Buttons(c.Button)));
  }
  bar->WindowProc = messages.Saved;

  // The buttons follow their items' captions and enabling.
  help->SetCaption("Assist");
  help->SetEnabled(false);
  Print();
  EXPECT_EQ(Text(1), "Assist");
  EXPECT_FALSE(bar->Buttons(1)->Enabled());
  EXPECT_EQ(Entry(1).fsState & TBSTATE_ENABLED, 0);
  // A menu that goes takes its buttons along.
  delete menu;
  EXPECT_EQ(bar->Menu(), nullptr);
  EXPECT_EQ(bar->ButtonCount(), 0);
  EXPECT_EQ(SendMessageA(bar->Handle(), TB_BUTTONCOUNT, 0, 0), 0);
}

constexpr char kDescribed[] = R"(object Described: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 200
  object Pictures: TImageList
    Width = 16
    Height = 16
  end
  object Recent: TPopupMenu
    object RecentOne: TMenuItem
      Caption = 'one.txt'
    end
  end
  object Menu1: TMainMenu
    object ToolsItem: TMenuItem
      Caption = 'Tools'
      object OptionsItem: TMenuItem
        Caption = 'Options'
      end
    end
  end
  object ToolBar1: TToolBar
    Flat = True
    Images = Pictures
    ShowCaptions = True
    object NewButton: TToolButton
      Caption = 'New'
      ImageIndex = 0
    end
    object OpenButton: TToolButton
      Caption = 'Open'
      ImageIndex = 1
      Style = tbsDropDown
      DropdownMenu = Recent
    end
    object Gap: TToolButton
      Style = tbsSeparator
    end
    object BoldButton: TToolButton
      Caption = 'Bold'
      Style = tbsCheck
      Down = True
    end
    object LeftButton: TToolButton
      Caption = 'Left'
      Style = tbsCheck
      Grouped = True
    end
    object RightButton: TToolButton
      Caption = 'Right'
      Style = tbsCheck
      Grouped = True
      Down = True
    end
    object OffButton: TToolButton
      Caption = 'Off'
      Enabled = False
    end
    object ToolsButton: TToolButton
      MenuItem = ToolsItem
    end
  end
end
)";

TEST_F(ToolBarTest, FormDescriptionHoldsABarWithItsButtons) {
  RegisterFrameworkClasses();
  TForm described(nullptr);
  described.ReadFormText(kDescribed);
  auto* b = dynamic_cast<TToolBar*>(described.FindComponent("ToolBar1"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Images(), described.FindComponent("Pictures"));
  EXPECT_TRUE(b->Flat());
  ASSERT_EQ(b->ButtonCount(), 8);
  struct TRow {
    const char* Name;
    const char* Text;
    BYTE Style;
    BYTE State;
  };
  const TRow rows[] = {
      {"NewButton", "New", BTNS_BUTTON, TBSTATE_ENABLED},
      {"OpenButton", "Open", BTNS_DROPDOWN, TBSTATE_ENABLED},
      {"Gap", nullptr, BTNS_SEP, TBSTATE_ENABLED},
      {"BoldButton", "Bold", BTNS_CHECK, TBSTATE_ENABLED | TBSTATE_CHECKED},
      {"LeftButton", "Left", BTNS_CHECKGROUP, TBSTATE_ENABLED},
      {"RightButton", "Right", BTNS_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED},
      {"OffButton", "Off", BTNS_BUTTON, 0},
      {"ToolsButton", "Tools", BTNS_BUTTON, TBSTATE_ENABLED},
  };
  const HWND w = b->Handle();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(rows[i].Name);
    EXPECT_EQ(b->Buttons(i), described.FindComponent(rows[i].Name));
    TBBUTTON e{};
    SendMessageA(w, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(e.fsStyle & (BTNS_SEP | BTNS_CHECKGROUP | BTNS_DROPDOWN), rows[i].Style);
    EXPECT_EQ(e.fsState & (TBSTATE_ENABLED | TBSTATE_CHECKED), rows[i].State);
    if (rows[i].Text) {
      char text[32] = {};
      SendMessageA(w, TB_GETBUTTONTEXTA, static_cast<WPARAM>(e.idCommand),
                   reinterpret_cast<LPARAM>(text));
      EXPECT_STREQ(text, rows[i].Text);
    }
  }
  EXPECT_EQ(b->Buttons(1)->DropdownMenu(), described.FindComponent("Recent"));
  EXPECT_EQ(b->Buttons(7)->MenuItem(), described.FindComponent("ToolsItem"));
}

TEST_F(ToolBarTest, MadePaintedAndFreedGivesTheGdiCountBack) {
  voded::test::GdiLeakScope scope;
  {
    auto owner = std::make_unique<TForm>(nullptr);
    owner->SetBounds(0, 0, 300, 100);
    auto* pictures = new TImageList(owner.get());
    AddPicture(*pictures, kRed);
    AddPicture(*pictures, kBlue);
    auto* b = new TToolBar(owner.get());
    b->SetParent(owner.get());
    b->SetImages(pictures);
    b->SetShowCaptions(true);
    for (int i = 0; i < 4; ++i) {
      auto* button = new TToolButton(owner.get());
      button->SetCaption("B" + std::to_string(i));
      button->SetImageIndex(i % 2);
      button->SetStyle(i == 2 ? tbsCheck : tbsButton);
      button->SetParent(b);
    }
    TDrawSpy spy;
    spy.BarFill = kBlue;
    spy.ButtonFill = kGreen;
    spy.Attach(b);
    MemoryDib dib(b->Width(), b->Height());
    dib.PrintClient(b->Handle());
    owner->Show();
    UpdateWindow(owner->Handle());
    voded::test::PumpMessages();
  }
  EXPECT_TRUE(scope.NothingGrew());
}

}  // namespace
