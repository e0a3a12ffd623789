// Tool bars on a skinned form: the buttons' faces from the test's own [Buttons] strip (solid,
// distinct frames) in the states the bar reaches through real mouse messages, the bar's
// background from its own [Toolbar] picture, the skin's menu items in the bar's drop-downs,
// the application's own handlers kept, and everything given back on unskinning.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "GdiHandles.h"
#include "ImgList.h"
#include "Menus.h"
#include "form_skin_fixture.h"
#include "gdi_counter.h"
#include "memory_dib.h"
#include "menu_test_support.h"
#include "message_pump.h"
#include "toolbar_test_support.h"

using namespace formtest;
using voded::test::MemoryDib;

namespace {

// The test skin: five solid [Buttons] frames, a solid [Toolbar] picture and a solid
// [MenuItem] strip, none of them a colour the system draws.
constexpr int kFrameSide = 10;
const COLORREF kFrames[5] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200),
                             RGB(200, 200, 30), RGB(30, 200, 200)};
constexpr COLORREF kBarPicture = RGB(150, 90, 40);
constexpr COLORREF kItem = RGB(70, 20, 110);
constexpr COLORREF kGlyph = RGB(250, 40, 200);
constexpr COLORREF kGrey = RGB(90, 90, 90);

void SolidStrip(TBitmap* Strip, int FrameW, int FrameH, const std::vector<COLORREF>& Colours) {
  Strip->SetSize(FrameW * static_cast<int>(Colours.size()), FrameH);
  for (size_t f = 0; f < Colours.size(); ++f) {
    Strip->Canvas()->Brush()->SetColor(static_cast<TColor>(Colours[f]));
    const int left = static_cast<int>(f) * FrameW;
    Strip->Canvas()->FillRect(RECT{left, 0, left + FrameW, FrameH});
  }
}

void PutTestToolbarSkin(TSkinData* Data) {
  TDataSkinButton* buttons = Data->Buttons.get();
  SolidStrip(buttons->Bitmap.get(), kFrameSide, kFrameSide,
             std::vector<COLORREF>(std::begin(kFrames), std::end(kFrames)));
  buttons->FrameCount = 5;
  buttons->Margins = RECT{0, 0, 0, 0};
  buttons->Trans = 0;
  buttons->Tile = 0;
  Data->Toolbar = std::make_unique<TDataSkinObject>("Toolbar");
  SolidStrip(Data->Toolbar->Bitmap.get(), 4, 4, {kBarPicture});
  Data->Toolbar->FrameCount = 1;
  auto item = std::make_unique<TDataSkinObject>("MenuItem");
  SolidStrip(item->Bitmap.get(), 12, 20, {kItem, kItem, kItem, kItem, kItem});
  item->FrameCount = 5;
  Data->MenuItem = std::move(item);
  Data->SkinControls = TSkinControlTypes{xcMainMenu, xcToolbar, xcPopupMenu};
}

struct AppDraw {
  int Calls = 0;
  void Button(TToolBar*, TToolButton*, TCustomDrawState, bool&) { ++Calls; }
};

// Watches for the drop-down a click opens: prints it into a DIB, then closes it.
struct DropDownWatch {
  static inline int Items = 0;  // pixels of the skin's item colour in the printed drop-down
  static inline bool Seen = false;
  static inline DWORD Started = 0;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (GetTickCount() - Started > voded::test::kHangBoundMs) {
      EndMenu();  // a loop that runs away
      return;
    }
    HWND menu = menutest::DropDownScript::OpenMenu();
    if (!menu) return;
    RECT r{};
    GetClientRect(menu, &r);
    MemoryDib dib(r.right, r.bottom);
    dib.Fill(kGrey);
    SendMessageA(menu, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_CLIENT);
    Items = dib.Count(r, kItem);
    Seen = true;
    EndMenu();
  }
};

class FormToolBar : public TSkinnedFormTest {
 protected:
  void SetUp() override {
    TSkinnedFormTest::SetUp();
    if (HasFatalFailure()) return;
    Images = new TImageList(Form);
    toolbartest::AddPicture(*Images, kGlyph);
    Bar = new TToolBar(Form);
    Bar->SetParent(Form);
    Bar->SetImages(Images);
    Plain = AddButton("plain");
    Off = AddButton("off");
    Off->SetEnabled(false);
    Check = AddButton("check");
    Check->SetStyle(tbsCheck);
    Menu = new TMainMenu(Form);
    Tools = AddItem(Menu->Items(), "&Tools");
    AddItem(Tools, "One");
    AddItem(Tools, "Two");
    Drop = AddButton("drop");
    Drop->SetStyle(tbsDropDown);
    Drop->SetMenuItem(Tools);
    PutTestToolbarSkin(Data.get());
  }
  TToolButton* AddButton(const char* Caption) {
    auto* b = new TToolButton(Form);
    b->SetCaption(Caption);
    b->SetImageIndex(0);
    b->SetParent(Bar);
    return b;
  }
  TMenuItem* AddItem(TMenuItem* Parent, const char* Caption) {
    auto* item = new TMenuItem(Form);
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
  }
  // The bar erased and printed into a DIB filled with grey first.
  std::unique_ptr<MemoryDib> Print() { return voded::test::PrintedClient(Bar->Handle(), kGrey); }
  static LPARAM Centre(TToolButton* B) {
    const RECT r = B->BoundsRect();
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // A point of the bar right of every button.
  POINT Empty() {
    const RECT r = Drop->BoundsRect();
    return POINT{r.right + 20, (r.top + r.bottom) / 2};
  }
  // Nothing hot and nothing pressed: the mouse on an empty part of the bar, then gone.
  void MouseAway() {
    const POINT p = Empty();
    SendMessageA(Bar->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    SendMessageA(Bar->Handle(), WM_MOUSELEAVE, 0, 0);
  }
  // Clicks the button and waits for the drop-down it opens.
  void ClickAndWatch(TToolButton* B) {
    DropDownWatch::Items = 0;
    DropDownWatch::Seen = false;
    DropDownWatch::Started = GetTickCount();
    const UINT_PTR timer = SetTimer(nullptr, 0, 60, &DropDownWatch::Tick);
    const RECT r = B->BoundsRect();
    // A drop-down button opens from its arrow at the right end.
    const int x = B->Style() == tbsDropDown ? r.right - 4 : (r.left + r.right) / 2;
    const LPARAM at = MAKELPARAM(x, (r.top + r.bottom) / 2);
    PostMessageA(Bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(Bar->Handle(), WM_LBUTTONUP, 0, at);
    voded::test::PumpMessagesUntil([] { return DropDownWatch::Seen; });
    KillTimer(nullptr, timer);
    Pump();
  }

  TImageList* Images = nullptr;
  TToolBar* Bar = nullptr;
  TToolButton *Plain = nullptr, *Off = nullptr, *Check = nullptr, *Drop = nullptr;
  TMainMenu* Menu = nullptr;
  TMenuItem* Tools = nullptr;
};

// Each state shows its [Buttons] frame in the button's bounds shrunk by one pixel, with the
// picture over it; the plain and the disabled button are not skinned at all.
TEST_F(FormToolBar, ButtonStatesShowTheirFrames) {
  Skin();
  ASSERT_TRUE(Bar->Flat());
  enum class Drive { None, Hot, Pressed, Clicked };
  struct Row {
    const char* Name;
    TToolButton* Button;
    Drive How;
    int Frame;  // 0: nothing of the skin
  };
  const Row rows[] = {{"plain", Plain, Drive::None, 0},
                      {"hot", Plain, Drive::Hot, 4},
                      {"pressed", Plain, Drive::Pressed, 2},
                      {"disabled", Off, Drive::Hot, 0},
                      {"check button up", Check, Drive::None, 0},
                      // Shown pressed: the bar draws no checked look of its own here.
                      {"check button down", Check, Drive::Clicked, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    MouseAway();
    const HWND w = Bar->Handle();
    if (row.How == Drive::Clicked) {
      SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, Centre(row.Button));
      SendMessageA(w, WM_LBUTTONUP, 0, Centre(row.Button));
      Pump();
      ASSERT_TRUE(row.Button->Down());
      MouseAway();
    }
    if (row.How == Drive::Hot || row.How == Drive::Pressed)
      SendMessageA(w, WM_MOUSEMOVE, 0, Centre(row.Button));
    if (row.How == Drive::Pressed) SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, Centre(row.Button));
    auto dib = Print();
    if (row.How == Drive::Pressed) SendMessageA(w, WM_LBUTTONUP, 0, Centre(row.Button));
    const RECT r = row.Button->BoundsRect();
    int skinned = 0;
    for (COLORREF f : kFrames) skinned += dib->Count(r, f);
    if (row.Frame == 0) {
      EXPECT_EQ(skinned, 0);
      continue;
    }
    const COLORREF face = kFrames[row.Frame - 1];
    // Inside by one pixel on every side, and not beyond.
    EXPECT_EQ(dib->At(r.left + 1, r.top + 1), face);
    EXPECT_EQ(dib->At(r.right - 2, r.bottom - 2), face);
    EXPECT_EQ(dib->At(r.right - 2, r.top + 1), face);
    EXPECT_NE(dib->At(r.left, r.top), face);
    EXPECT_NE(dib->At(r.right - 1, r.bottom - 1), face);
    // The bar drew the picture over the face.
    EXPECT_GT(dib->Count(r, kGlyph), 0);
    EXPECT_EQ(skinned, dib->Count(r, face));
  }
  MouseAway();
}

// With xoToolbarBK (the default) the bar keeps its own background; without it the skin's
// [Toolbar] picture is stretched over the bar.
TEST_F(FormToolBar, TheBackgroundFollowsTheToolbarOption) {
  auto own = Print();
  const POINT p = Empty();
  Skin();
  MouseAway();
  ASSERT_TRUE(Data->Options.Contains(xoToolbarBK));
  auto kept = Print();
  EXPECT_EQ(kept->At(p.x, p.y), own->At(p.x, p.y));
  EXPECT_EQ(kept->Count(RECT{0, 0, kept->Width(), kept->Height()}, kBarPicture), 0);

  Data->Options.Exclude(xoToolbarBK);
  auto skinned = Print();
  for (POINT at : {p, POINT{0, 0}, POINT{skinned->Width() - 1, skinned->Height() - 1}})
    EXPECT_EQ(skinned->At(at.x, at.y), kBarPicture) << at.x << "," << at.y;
  // Under a plain button's picture the background is the picture too.
  const RECT r = Plain->BoundsRect();
  EXPECT_EQ(skinned->At(r.left + 1, r.top + 1), kBarPicture);
}

// A drop-down button and a button of the bar's own menu open drop-downs whose items are drawn
// from the skin's [MenuItem] strip.
TEST_F(FormToolBar, DropDownsShowTheSkinsItems) {
  auto* barMenu = new TMainMenu(Form);
  TMenuItem* view = AddItem(barMenu->Items(), "&View");
  AddItem(view, "Large");
  AddItem(view, "Small");
  auto* second = new TToolBar(Form);
  second->SetParent(Form);
  second->SetTop(Bar->Top() + Bar->Height());
  second->SetMenu(barMenu);
  ASSERT_EQ(second->ButtonCount(), 1);
  Skin();
  struct Row {
    const char* Name;
    TToolBar* On;
    TToolButton* Button;
    TMenuItem* Item;
  };
  const Row rows[] = {{"a button's menu item", Bar, Drop, Tools},
                      {"the bar's menu", second, second->Buttons(0), view}};
  const auto draw = MakeMethod<&TVuvAdidForm::DrawMenuItem>(SkinForm);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_TRUE(row.Item->OnDrawItem == draw);
    for (int i = 0; i < row.Item->Count(); ++i) EXPECT_TRUE(row.Item->Items(i)->OnDrawItem == draw);
    TToolBar* saved = Bar;
    Bar = row.On;
    ClickAndWatch(row.Button);
    Bar = saved;
    EXPECT_TRUE(DropDownWatch::Seen);
    EXPECT_GT(DropDownWatch::Items, 0);
  }
  EXPECT_TRUE(Menu->OwnerDraw());
  EXPECT_TRUE(barMenu->OwnerDraw());
  SkinForm->UnSubclass();
  EXPECT_FALSE(Menu->OwnerDraw());
  EXPECT_FALSE(barMenu->OwnerDraw());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_FALSE(row.Item->OnDrawItem);
    for (int i = 0; i < row.Item->Count(); ++i) EXPECT_FALSE(row.Item->Items(i)->OnDrawItem);
  }
}

// The application's own button handler stays and is the one called; the skin takes the empty
// background event, and takes off only its own when it goes.
TEST_F(FormToolBar, TheApplicationsOwnHandlerIsKept) {
  AppDraw app;
  const auto own = MakeMethod<&AppDraw::Button>(&app);
  Bar->OnCustomDrawButton = own;
  Skin();
  EXPECT_TRUE(Bar->OnCustomDrawButton == own);
  EXPECT_TRUE(Bar->OnCustomDraw == MakeMethod<&TVuvAdidForm::ToolBarDrawBackground>(SkinForm));
  SendMessageA(Bar->Handle(), WM_MOUSEMOVE, 0, Centre(Plain));
  auto dib = Print();
  EXPECT_GT(app.Calls, 0);
  int skinned = 0;
  for (COLORREF f : kFrames) skinned += dib->Count(RECT{0, 0, dib->Width(), dib->Height()}, f);
  EXPECT_EQ(skinned, 0);
  MouseAway();
  SkinForm->UnSubclass();
  EXPECT_TRUE(Bar->OnCustomDrawButton == own);
  EXPECT_FALSE(Bar->OnCustomDraw);
}

// Unskinned, the bar has no handler of the skin's, looks as the system draws it (flat, as the
// skin left it), and the GDI objects are what they were.
TEST_F(FormToolBar, UnskinningGivesTheSystemsBarBack) {
  Data->Options.Exclude(xoToolbarBK);
  Bar->SetFlat(true);
  const auto hotPrint = [&] {
    SendMessageA(Bar->Handle(), WM_MOUSEMOVE, 0, Centre(Plain));
    auto dib = Print();
    MouseAway();
    return dib;
  };
  auto system = hotPrint();
  auto cycle = [&] {
    TVuvAdidForm* skin = SkinWindow(Handle(), Data.get(), Form);
    Pump();
    EXPECT_TRUE(Bar->OnCustomDrawButton);
    auto skinned = hotPrint();
    EXPECT_EQ(skinned->At(0, 0), kBarPicture);
    EXPECT_EQ(skinned->At(Plain->Left() + 1, Plain->Top() + 1), kFrames[3]);
    skin->UnSubclass();
    delete skin;
    Pump();
  };
  cycle();  // what is made once per process exists from here on
  const voded::test::GdiLeakScope gdi;
  cycle();
  EXPECT_TRUE(gdi.NothingGrew());
  EXPECT_FALSE(Bar->OnCustomDraw);
  EXPECT_FALSE(Bar->OnCustomDrawButton);
  EXPECT_FALSE(Tools->OnDrawItem);
  auto after = hotPrint();
  for (int y = 0; y < after->Height(); ++y)
    for (int x = 0; x < after->Width(); ++x)
      ASSERT_EQ(after->At(x, y), system->At(x, y)) << x << "," << y;
}

}  // namespace
