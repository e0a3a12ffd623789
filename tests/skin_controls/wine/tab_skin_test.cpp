// Tab controls, page controls, their pages and tab sets painted from the skin. Tabs are chosen
// and pages closed by real mouse and keyboard messages; expected pixels are read from the
// test skin's own frames (a distinct solid colour each).
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ControlSkins.h"
#include "SkinMessages.h"
#include "SkinTabs.h"
#include "StdCtrls.h"
#include "Tabs.h"
#include "Vuvadidform.h"
#include "control_test_support.h"
#include "memory_dib.h"
#include "message_pump.h"

namespace {

using voded::test::MemoryDib;

constexpr COLORREF Face = RGB(90, 90, 90);
constexpr COLORREF PaneColour = RGB(20, 160, 220);
constexpr COLORREF NormalInk = RGB(255, 255, 0), SelectedInk = RGB(0, 255, 255);
const std::vector<COLORREF> TabColours = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200),
                                          RGB(200, 200, 40), RGB(200, 40, 200)};
constexpr int TabFrameSide = 12;

std::string Trace(TTabPosition Position) {
  static const char* names[] = {"top", "bottom", "left", "right"};
  return names[static_cast<int>(Position)];
}

class TabSkinTest : public ctltest::TControlSkinFixture {
 protected:
  void SetUp() override {
    TControlSkinFixture::SetUp();
    form->SetBounds(0, 0, 420, 320);
    link.Window = form->Handle();
    data->Colors[csButtonFace] = Face;
    data->Tabs = std::make_unique<TDataSkinBorder>("Tabs");
    ctltest::PaintSolidStrip(*data->Tabs->Bitmap, TabFrameSide, TabFrameSide, TabColours);
    data->Tabs->FrameCount = 5;
    data->Tabs->Margins = RECT{2, 2, 2, 2};
    data->Tabs->NormalColour2 = static_cast<TColor>(NormalInk);
    data->Tabs->MouseOverColour2 = static_cast<TColor>(SelectedInk);
    ctltest::PaintSolidStrip(*data->Tabs->Bitmap2, 12, 12, {PaneColour});
  }
  void TearDown() override {
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    TControlSkinFixture::TearDown();
  }

  // The colour of [Tabs] frame Frame as the skin's own strip holds it.
  COLORREF TabFrame(int Frame) {
    return ctltest::StripColour(*data->Tabs->Bitmap, TabFrameSide, Frame);
  }

  // A page control W x H with Count pages captioned Caption + number.
  TPageControl* NewPages(int W, int H, int Count,
                         const std::function<void(TPageControl*)>& Prepare = {},
                         const std::string& Caption = "Page ") {
    auto* pages = Make<TPageControl>(W, H, Prepare);
    for (int i = 0; i < Count; ++i) {
      auto* sheet = new TTabSheet(form.get());
      sheet->SetCaption(Caption + std::to_string(i));
      sheet->SetPageControl(pages);
    }
    return pages;
  }

  static RECT TabRect(HWND Tabs, int Index) {
    RECT r{};
    SendMessageA(Tabs, TCM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    return r;
  }

  // The box of pixels in R whose colour is neither of the frames' nor the fill's.
  static RECT InkBox(const MemoryDib& Dib, const RECT& R, COLORREF Ink) {
    RECT box{R.right, R.bottom, R.left, R.top};
    for (int y = std::max<int>(R.top, 0); y < std::min<int>(R.bottom, Dib.Height()); ++y)
      for (int x = std::max<int>(R.left, 0); x < std::min<int>(R.right, Dib.Width()); ++x)
        if (Dib.At(x, y) == Ink) {
          box.left = std::min<int>(box.left, x);
          box.top = std::min<int>(box.top, y);
          box.right = std::max<int>(box.right, x + 1);
          box.bottom = std::max<int>(box.bottom, y + 1);
        }
    return box;
  }
};

// Every position, the selected and the unselected tabs: the frame the skin gives each, the
// page frame round the display area, and captions that read across on top and bottom, upwards
// on the left and downwards on the right. Captions start heavy ("WW") and end light (dots), so
// the weight of their ink shows where they begin.
TEST_F(TabSkinTest, EveryPositionDrawsItsTabsFramesAndCaptions) {
  enum TReading { Across, Upwards, Downwards };
  struct TCase {
    TTabPosition Position;
    TReading Reading;
  };
  const TCase cases[] = {
      {tpTop, Across}, {tpBottom, Across}, {tpLeft, Upwards}, {tpRight, Downwards}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(Trace(c.Position));
    TPageControl* pages = NewPages(
        300, 220, 3, [&](TPageControl* p) { p->SetTabPosition(c.Position); }, "WW...... ");
    pages->SetActivePageIndex(0);
    Skin<TSkinTab>(pages);
    const HWND w = pages->Handle();
    auto picture = ctltest::Picture(w);
    struct TTab {
      int Index;
      int Frame;
      COLORREF Ink;
    };
    for (const TTab tab : {TTab{0, 2, SelectedInk}, TTab{1, 1, NormalInk}, TTab{2, 1, NormalInk}}) {
      SCOPED_TRACE(tab.Index);
      const RECT r = TabRect(w, tab.Index);
      ASSERT_FALSE(IsRectEmpty(&r));
      // Most of the tab in its frame's colour (the caption covers some), little in the other's.
      const int area = (r.right - r.left) * (r.bottom - r.top);
      EXPECT_GT(picture->Count(r, TabFrame(tab.Frame)) * 3, area) << tab.Frame;
      EXPECT_LT(picture->Count(r, TabFrame(3 - tab.Frame)) * 3, area);
      const RECT ink = InkBox(*picture, r, tab.Ink);
      ASSERT_LT(ink.left, ink.right) << "no caption drawn";
      const bool tall = ink.bottom - ink.top > ink.right - ink.left;
      EXPECT_EQ(tall, c.Reading != Across);
      // Where the caption's weight lies (every pixel inside the tab that is not its frame's
      // colour, edges smoothed by the font included) against its middle.
      RECT inner = r;
      InflateRect(&inner, -3, -3);
      RECT box{inner.right, inner.bottom, inner.left, inner.top};
      double x = 0, y = 0;
      int n = 0;
      for (int py = inner.top; py < inner.bottom; ++py)
        for (int px = inner.left; px < inner.right; ++px)
          if (picture->At(px, py) != TabFrame(tab.Frame)) {
            x += px;
            y += py;
            ++n;
            box = RECT{std::min<int>(box.left, px), std::min<int>(box.top, py),
                       std::max<int>(box.right, px + 1), std::max<int>(box.bottom, py + 1)};
          }
      ASSERT_GT(n, 0);
      x = x / n - (box.left + box.right - 1) / 2.0;
      y = y / n - (box.top + box.bottom - 1) / 2.0;
      switch (c.Reading) {
        case Across:
          EXPECT_LT(x, 0) << "the caption does not start at the left";
          break;
        case Upwards:
          EXPECT_GT(y, 0) << "the caption does not start at the bottom";
          break;
        case Downwards:
          EXPECT_LT(y, 0) << "the caption does not start at the top";
          break;
      }
    }
    const RECT display = pages->DisplayRect();
    EXPECT_EQ(picture->At((display.left + display.right) / 2, (display.top + display.bottom) / 2),
              PaneColour);
    delete pages;
  }
}

// A bare tab control in a dialog the program did not make is found by its window class when
// the dialog's children are walked, and skinned from [Tabs]; an owner-drawn one, or any with
// tab skinning switched off, keeps the system's look.
TEST_F(TabSkinTest, BareTabControlOfADialogIsDiscoveredByItsClass) {
  struct TCase {
    const char* Name;
    LONG Style;
    bool TabsOn;
    bool Skinned;
  };
  const TCase cases[] = {{"plain", 0, true, true},
                         {"owner-drawn", TCS_OWNERDRAWFIXED, true, false},
                         {"tab skinning off", 0, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    data->SkinControls = c.TabsOn ? TSkinControlTypes{xcTab, xcPanel} : TSkinControlTypes{xcPanel};
    const HWND dialog = CreateWindowExA(0, "#32770", "dialog", WS_POPUP, 0, 0, 300, 200, nullptr,
                                        nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(dialog, nullptr);
    const HWND w = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | c.Style, 10, 10,
                                   200, 120, dialog, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 3; ++i) {
      std::string text = "Tab " + std::to_string(i);
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      SendMessageA(w, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(w, TCM_SETCURSEL, 2, 0);
    {
      TVuvAdidForm dialogSkin(nullptr);
      dialogSkin.FSkinData = data.get();
      dialogSkin.FHandle = dialog;
      dialogSkin.InitHwndControls(dialog);
      TSkinControl* found = dialogSkin.Lookupcontrol(w);
      EXPECT_EQ(dynamic_cast<TSkinTab*>(found) != nullptr, c.Skinned);
      EXPECT_EQ(found != nullptr, c.Skinned);
      auto picture = ctltest::Picture(w);
      for (const auto& [index, frame] : {std::pair{2, 2}, std::pair{0, 1}}) {
        const RECT r = TabRect(w, index);
        EXPECT_EQ(picture->At(r.left + 3, r.top + 3) == TabFrame(frame), c.Skinned) << index;
      }
      // The page frame round the display area.
      RECT display{0, 0, 200, 120};
      SendMessageA(w, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
      EXPECT_EQ(picture->At((display.left + display.right) / 2, display.top - 3) == PaneColour,
                c.Skinned);
      dialogSkin.DeleteControls();
    }
    DestroyWindow(dialog);
  }
}

// Scroll arrows shown: the strip is not painted where they are.
TEST_F(TabSkinTest, StripIsNotPaintedUnderTheScrollArrows) {
  TPageControl* pages = NewPages(160, 120, 12);
  Skin<TSkinTab>(pages);
  const HWND w = pages->Handle();
  const HWND arrows = FindWindowExA(w, nullptr, UPDOWN_CLASSA, nullptr);
  ASSERT_NE(arrows, nullptr);
  ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
  ASSERT_TRUE(IsWindowVisible(arrows));
  RECT under{};
  GetWindowRect(arrows, &under);
  MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&under), 2);
  MemoryDib picture(pages->Width(), pages->Height());
  ctltest::PaintInto(w, picture);
  int painted = 0;
  for (int y = under.top; y < under.bottom; ++y)
    for (int x = under.left; x < under.right; ++x) painted += picture.At(x, y) != RGB(0, 0, 0);
  EXPECT_EQ(painted, 0);
  // Left of the arrows the strip is there.
  const RECT first = TabRect(w, 0);
  EXPECT_EQ(picture.At(first.left + 3, first.top + 3), TabFrame(2));
}

// The form's answer to CN_SkinTabClose: non-zero keeps the page.
struct TCloseAnswer {
  TForm* Form = nullptr;
  TWndMethod Old;
  LRESULT Answer = 0;
  std::vector<LPARAM> Asked;
  void Proc(TMessage& Message) {
    if (Message.Msg == CN_SkinTabClose) {
      Asked.push_back(Message.LParam);
      Message.Result = Answer;
      return;
    }
    Old(Message);
  }
};

class TabCloseTest : public TabSkinTest {
 protected:
  void SetUp() override {
    TabSkinTest::SetUp();
    pages = NewPages(300, 160, 3);
    pages->SetTag(TSkinTab::CloseTag);
    for (int i = 0; i < 3; ++i) sheets.push_back(pages->Pages(i));
    skin = Skin<TSkinTab>(pages);
    answer.Form = form.get();
    answer.Old = form->WindowProc;
    form->WindowProc = MakeMethod<&TCloseAnswer::Proc>(&answer);
    picture = ctltest::Picture(pages->Handle());  // where the boxes are comes from a paint
  }
  void TearDown() override {
    form->WindowProc = answer.Old;
    TabSkinTest::TearDown();
  }
  // The close box of tab Index as the strip shows it (the strip lies one pixel lower).
  RECT CloseBox(int Index) {
    const RECT r = TabRect(pages->Handle(), Index);
    return RECT{r.right - 8, r.top + 3, r.right - 2, r.top + 9};
  }
  void ClickBox(int Index) {
    const RECT box = CloseBox(Index);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageA(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(pages->Handle(), WM_LBUTTONUP, 0, at);
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int i = 0; i < pages->PageCount(); ++i) captions.push_back(pages->Pages(i)->Caption());
    return captions;
  }

  TPageControl* pages = nullptr;
  std::vector<TTabSheet*> sheets;
  TSkinTab* skin = nullptr;
  TCloseAnswer answer;
  std::unique_ptr<MemoryDib> picture;
};

TEST_F(TabCloseTest, EveryTabShowsACrossedBox) {
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const RECT box = CloseBox(i);
    // Corners and the crossing of the diagonals in the pen, the box's sides' middles not.
    EXPECT_EQ(picture->At(box.left, box.top), RGB(0, 0, 0));
    EXPECT_EQ(picture->At(box.right, box.bottom), RGB(0, 0, 0));
    EXPECT_EQ(picture->At(box.left + 3, box.top + 3), RGB(0, 0, 0));
    EXPECT_NE(picture->At(box.left + 1, box.top + 3), RGB(0, 0, 0));
  }
}

TEST_F(TabCloseTest, ClickOnACloseBoxFreesThePageUnlessTheFormSaysNo) {
  answer.Answer = 1;
  ClickBox(1);
  voded::test::PumpMessages();
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(answer.Asked, (std::vector<LPARAM>{1}));

  answer.Answer = 0;
  ctltest::Picture(pages->Handle());
  ClickBox(1);
  voded::test::PumpMessages();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Page 0", "Page 2"}));
  EXPECT_EQ(answer.Asked, (std::vector<LPARAM>{1, 1}));
}

// Two clicks on the same box before the strip is painted again: one page goes, not the next
// one that moved into the first one's place.
TEST_F(TabCloseTest, ClicksBeforeTheNextPaintCloseOnePage) {
  ClickBox(0);
  ClickBox(0);
  voded::test::PumpMessages();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Page 1", "Page 2"}));
}

// Button-style page controls: the tabs from [Buttons], frame 2 for the selected one.
TEST_F(TabSkinTest, ButtonStyleTabsComeFromTheButtonImage) {
  ctltest::MakeButtonStrip(*data);
  TPageControl* pages = NewPages(300, 160, 3, [](TPageControl* p) { p->SetStyle(tsButtons); });
  pages->SetActivePageIndex(2);
  Skin<TSkinTabBtn>(pages);
  auto picture = ctltest::Picture(pages->Handle());
  for (const auto& [index, frame] : {std::pair{2, 2}, std::pair{0, 1}, std::pair{1, 1}}) {
    const RECT r = TabRect(pages->Handle(), index);
    EXPECT_EQ(picture->At(r.left + 2, r.top + 3), ctltest::ButtonFrameColour(*data, frame))
        << index;
  }
}

// A tab set wider than its control: the tabs that fit, one skipped and a later, narrower one
// still drawn, where the control itself lays them out.
TEST_F(TabSkinTest, TabSetDrawsOnlyTheTabsThatFit) {
  auto* set = Make<TTabSet>(200, 21, [](TTabSet* s) {
    for (const char* text : {"One", "A caption far too long to fit in here", "Two", "Three"})
      s->Tabs()->Add(text);
    s->SetTabIndex(2);
  });
  ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
  const RECT first = set->ItemRect(0), skipped = set->ItemRect(1), third = set->ItemRect(2),
             fourth = set->ItemRect(3);
  ASSERT_TRUE(IsRectEmpty(&skipped));
  ASSERT_FALSE(IsRectEmpty(&third));
  ASSERT_TRUE(set->ScrollerShown());
  Skin<TSkinTab31>(set);
  auto picture = ctltest::Picture(set->Handle());
  EXPECT_EQ(picture->At(first.left + 2, 3), TabFrame(1));
  // The third tab right after the first, selected.
  EXPECT_EQ(picture->At(first.right + 2, 3), TabFrame(2));
  EXPECT_EQ(third.left, first.right);
  const int end = IsRectEmpty(&fourth) ? third.right : fourth.right;
  if (!IsRectEmpty(&fourth)) {
    EXPECT_EQ(picture->At(fourth.left + 2, 3), TabFrame(1));
  }
  // After the last tab that fits, only the face colour.
  EXPECT_EQ(picture->At(end + 2, 3), Face);
}

// Choosing another page by a click on its tab or by Ctrl+Tab: its tab takes frame 2 and its
// page comes up, in the skin's face colour.
TEST_F(TabSkinTest, ClickAndCtrlTabShowTheChosenPage) {
  TPageControl* pages = NewPages(300, 200, 3);
  Skin<TSkinTab>(pages);
  std::vector<TTabSheet*> sheets;
  for (int i = 0; i < 3; ++i) {
    sheets.push_back(pages->Pages(i));
    Skin<TSkinTabSheet>(sheets.back());
  }
  auto* edit = new TEdit(form.get());
  edit->SetParent(sheets[1]);
  form->Show();
  const HWND w = pages->Handle();
  const auto expectShown = [&](int Page) {
    auto picture = ctltest::Picture(w);
    for (int i = 0; i < 3; ++i) {
      const RECT r = TabRect(w, i);
      EXPECT_EQ(picture->At(r.left + 3, r.top + 3), TabFrame(i == Page ? 2 : 1)) << i;
      EXPECT_EQ(sheets[static_cast<size_t>(i)]->Visible(), i == Page) << i;
    }
    auto page = ctltest::Picture(sheets[static_cast<size_t>(Page)]->Handle());
    EXPECT_EQ(page->At(2, 2), Face);
  };
  const RECT r = TabRect(w, 1);
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(w, WM_LBUTTONUP, 0, at);
  expectShown(1);

  edit->SetFocus();
  Application->ProcessMessages();
  BYTE keys[256] = {};
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
  Application->ProcessMessages();
  expectShown(2);
}

// Another vendor's page control that draws its own tabs from two bitmaps it publishes.
class TVendorPages : public TWinControl {
  VODED_DECLARE_CLASS(TVendorPages, TWinControl)
 public:
  explicit TVendorPages(TComponent* AOwner)
      : TWinControl(AOwner),
        FNormal(std::make_unique<TBitmap>()),
        FActive(std::make_unique<TBitmap>()) {}
  TBitmap* TabBackGround() const { return FNormal.get(); }
  void SetTabBackGround(TBitmap* Value) { FNormal->Assign(Value); }
  TBitmap* TabBackGroundActive() const { return FActive.get(); }
  void SetTabBackGroundActive(TBitmap* Value) { FActive->Assign(Value); }

 private:
  std::unique_ptr<TBitmap> FNormal, FActive;
};

// Named "advpagecontrol" in the Skin3rd list, it is handed frames 1 and 2 of [Tabs] as 100 x 21
// bitmaps through discovery, and both are emptied when the form is unskinned.
TEST_F(TabSkinTest, VendorPageControlIsHandedTheTabFrames) {
  auto* vendor = Make<TVendorPages>(200, 100);
  data->Skin3rd()->Add("TVendorPages=advpagecontrol");
  TVuvAdidForm formSkin(form.get());
  formSkin.FSkinData = data.get();
  formSkin.FForm = form.get();
  formSkin.FHandle = form->Handle();
  formSkin.InitControls(form.get());
  auto* skin = dynamic_cast<TSkinAdvPage*>(formSkin.Lookupcontrol(vendor->Handle()));
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->FPageStyle, 4);
  for (const auto& [bitmap, frame] :
       {std::pair{vendor->TabBackGround(), 1}, std::pair{vendor->TabBackGroundActive(), 2}}) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(bitmap->Width(), 100);
    ASSERT_EQ(bitmap->Height(), 21);
    HDC dc = bitmap->Canvas()->Handle();
    for (const POINT at : {POINT{0, 0}, POINT{50, 10}, POINT{99, 20}}) {
      EXPECT_EQ(GetPixel(dc, at.x, at.y), TabFrame(frame)) << at.x << "," << at.y;
    }
  }
  formSkin.DeleteControls();
  EXPECT_TRUE(vendor->TabBackGround()->Empty());
  EXPECT_TRUE(vendor->TabBackGroundActive()->Empty());
}

// Unskinned at run time, each kind gives the control its own procedures and look back and
// keeps no GDI objects; the page control's scroll arrows get their own procedure back too.
TEST_F(TabSkinTest, UnskinnedAtRunTimeTheSystemLookComesBack) {
  ctltest::MakeButtonStrip(*data);
  {
    SCOPED_TRACE("tabs");
    TPageControl* pages = NewPages(160, 120, 12);
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    const HWND arrows = FindWindowExA(pages->Handle(), nullptr, UPDOWN_CLASSA, nullptr);
    ASSERT_NE(arrows, nullptr);
    const LONG_PTR arrowsProc = GetWindowLongPtrA(arrows, GWLP_WNDPROC);
    ctltest::ExpectUnskinRestores<TSkinTab>(pages, data.get(), link);
    EXPECT_EQ(GetWindowLongPtrA(arrows, GWLP_WNDPROC), arrowsProc);
    EXPECT_TRUE(link.Listed.empty());
  }
  {
    SCOPED_TRACE("buttons");
    TPageControl* pages = NewPages(200, 120, 3, [](TPageControl* p) { p->SetStyle(tsButtons); });
    ctltest::ExpectUnskinRestores<TSkinTabBtn>(pages, data.get(), link);
  }
  {
    SCOPED_TRACE("sheet");
    TPageControl* pages = NewPages(200, 120, 1);
    ctltest::ExpectUnskinRestores<TSkinTabSheet>(pages->Pages(0), data.get(), link);
  }
  {
    SCOPED_TRACE("tab set");
    auto* set = Make<TTabSet>(200, 21, [](TTabSet* s) {
      for (int i = 0; i < 20; ++i) s->Tabs()->Add("Tab " + std::to_string(i));
      s->SetTabIndex(0);
    });
    const LONG_PTR scrollerProc = GetWindowLongPtrA(set->Scroller()->Handle(), GWLP_WNDPROC);
    ctltest::ExpectUnskinRestores<TSkinTab31>(set, data.get(), link);
    EXPECT_EQ(GetWindowLongPtrA(set->Scroller()->Handle(), GWLP_WNDPROC), scrollerProc);
  }
}

}  // namespace

VODED_BEGIN_CLASS(TVendorPages)
    .Property("TabBackGround", &TVendorPages::TabBackGround, &TVendorPages::SetTabBackGround)
    .Property("TabBackGroundActive", &TVendorPages::TabBackGroundActive,
              &TVendorPages::SetTabBackGroundActive) VODED_END_CLASS
