// Date pickers: the flat border and the skinned drop-down button laid over the native one.
// Expected pixels come from the test skin's own arrow strip and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ComCtrls.h"
#include "ControlSkins.h"
#include "GdiHandles.h"
#include "Messages.h"
#include "SkinEdits.h"
#include "SkinMessages.h"
#include "Vuvadidform.h"
#include "control_test_support.h"
#include "gdi_counter.h"
#include "memory_dib.h"
#include "message_pump.h"

namespace {

using voded::test::MemoryDib;

// Written into the skin's csButtonShadow colour in SetUp. The border test expects it as the
// outermost ring of the picker and White as the ring just inside it.
constexpr COLORREF Shadow = RGB(10, 140, 70);
constexpr COLORREF White = RGB(255, 255, 255);
// Frame f+1 of the ComboxArrow strip is filled solid with ArrowColours[f], so an arrow button
// showing the wrong frame shows the wrong colour.
constexpr COLORREF ArrowColours[4] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200),
                                      RGB(200, 200, 30)};

// Builds a hidden host form and a skin holding only a shadow colour and a four-frame arrow strip.
// Pickers are made on the form, and a TSkinDateTime is attached from that skin through the fake
// form link.
class DateTimeSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = ctltest::MakeHostForm();
    data = std::make_unique<TSkinData>(nullptr);
    data->Colors[csButtonShadow] = static_cast<TColor>(Shadow);
    data->Empty = 0;
    data->ComboxArrow = std::make_unique<TDataSkinObject>("ComboxArrow");
    TBitmap* strip = data->ComboxArrow->Bitmap.get();
    strip->SetPixelFormat(pf24bit);
    // Four 17 x 17 frames side by side make a 68 x 17 strip; frame index f covers x from f*17 to
    // (f+1)*17, so index 2 covers 34 to 50.
    strip->SetSize(17 * 4, 17);
    for (int f = 0; f < 4; ++f) {
      const RECT r{f * 17, 0, (f + 1) * 17, 17};
      TOwnedBrush brush(CreateSolidBrush(ArrowColours[f]));
      FillRect(strip->Canvas()->Handle(), &r, brush.Get());
    }
    // Matches the four frames painted above, so the skin cuts the strip at 17-pixel steps.
    data->ComboxArrow->FrameCount = 4;
  }

  // The picker's window exists on return. The form owns the picker, yet each test deletes its
  // pickers itself, so a loop's fresh picker per case does not pile up on the form.
  TDateTimePicker* AddPicker(int W = 120, int H = 22) {
    auto* picker = new TDateTimePicker(form.get());
    picker->SetParent(form.get());
    picker->SetBounds(10, 10, W, H);
    picker->HandleNeeded();
    return picker;
  }
  // The skin is constructed with the picker as its owner; most tests free only the picker and
  // never the skin.
  TSkinDateTime* Skin(TDateTimePicker* Picker) {
    auto* skin = new TSkinDateTime(Picker);
    skin->Init(&link, data.get(), nullptr, false);
    return skin;
  }
  // The frame of the arrow strip (from 1) as the skin's own bitmap holds it.
  COLORREF ArrowColour(int Frame) {
    // Samples the centre of a 17 x 17 frame: frame 4 is read at (59, 8).
    return GetPixel(data->ComboxArrow->Bitmap->Canvas()->Handle(), (Frame - 1) * 17 + 8, 8);
  }
  // Unlike ctltest::Picture, no WM_ERASEBKGND is sent and the DIB starts grey, so only what
  // WM_PAINT draws into the DC passed in wParam differs. The DIB has the size of the whole window
  // rectangle.
  static std::unique_ptr<MemoryDib> Paint(HWND Window) {
    RECT r{};
    GetWindowRect(Window, &r);
    auto dib = std::make_unique<MemoryDib>(r.right - r.left, r.bottom - r.top);
    dib->Fill(RGB(90, 90, 90));
    SendMessageA(Window, WM_PAINT, reinterpret_cast<WPARAM>(dib->Dc()), 0);
    return dib;
  }
  // Reads B at A's coordinates, so callers pass pictures of same-sized windows; the tests use a
  // twin picker of the default 120 x 22 for that.
  static int Differences(const MemoryDib& A, const MemoryDib& B) {
    int n = 0;
    for (int y = 0; y < A.Height(); ++y)
      for (int x = 0; x < A.Width(); ++x) n += A.At(x, y) != B.At(x, y);
    return n;
  }

  ctltest::TFakeFormLink link;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TSkinData> data;
};

TEST_F(DateTimeSkinTest, BorderIsFlatInTheSkinsShadow) {
  // The border colours must be the same whether the picker is enabled or not.
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    TDateTimePicker* picker = AddPicker();
    Skin(picker);
    // The picker is disabled after the skin is attached, so the skin has to follow a state change,
    // not only the state it started in.
    EnableWindow(picker->Handle(), enabled);
    const auto dib = Paint(picker->Handle());
    const int w = dib->Width(), h = dib->Height();
    const COLORREF rings[2] = {Shadow, White};
    // Ring i is checked at offset i from the left, top and bottom edges; for 120 x 22, ring 1 is
    // read at (1, 11), (60, 1) and (60, 20).
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE("ring " + std::to_string(i));
      EXPECT_EQ(dib->At(i, h / 2), rings[i]);
      EXPECT_EQ(dib->At(w / 2, i), rings[i]);
      EXPECT_EQ(dib->At(w / 2, h - 1 - i), rings[i]);
    }
    delete picker;
  }
}

// The arrow button shows frame 1, and frame 4 while the mouse is over an enabled picker.
TEST_F(DateTimeSkinTest, ArrowButtonShowsTheSkinsArrowFrames) {
  // Mouse is the message sent to the arrow button before painting; Frame is the strip frame the
  // button must then show.
  struct TCase {
    const char* Name;
    bool Enabled;
    UINT Mouse;  // 0: none
    int Frame;
  };
  const TCase cases[] = {{"normal", true, 0, ComboFrameNormal},
                         {"hot", true, CM_MOUSEENTER, ComboFrameHot},
                         {"hot, then left", true, CM_MOUSELEAVE, ComboFrameNormal},
                         {"disabled picker stays cold", false, CM_MOUSEENTER, ComboFrameNormal}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDateTimePicker* picker = AddPicker();
    TSkinDateTime* skin = Skin(picker);
    ASSERT_NE(skin->FArrowButton, nullptr);
    EnableWindow(picker->Handle(), c.Enabled);
    const HWND arrow = skin->FArrowButton->Handle();
    EXPECT_EQ(GetParent(arrow), picker->Handle());
    // For the leave case the button is made hot first, so the leave has a hot state to undo.
    if (c.Mouse == CM_MOUSELEAVE) SendMessageA(arrow, CM_MOUSEENTER, 0, 0);
    if (c.Mouse) SendMessageA(arrow, c.Mouse, 0, 0);
    const auto dib = Paint(arrow);
    // The centre and a point near the corner must both show the frame, so the frame fills the
    // button rather than sitting inside a border.
    EXPECT_EQ(dib->At(dib->Width() / 2, dib->Height() / 2), ArrowColour(c.Frame));
    EXPECT_EQ(dib->At(1, 1), ArrowColour(c.Frame));
    delete picker;
  }
}

// A press on the skinned button is a press on the picker's own: the calendar drops down.
TEST_F(DateTimeSkinTest, ClickOnTheArrowOpensTheCalendar) {
  TDateTimePicker* picker = AddPicker();
  TSkinDateTime* skin = Skin(picker);
  ASSERT_NE(skin->FArrowButton, nullptr);
  int drops = 0;
  // Bound as the picker's OnDropDown through MakeMethod, it counts drop-downs so that one click is
  // shown to open the calendar exactly once.
  struct TCounter {
    int* N;
    void Count(TObject*) { ++*N; }
  } counter{&drops};
  picker->OnDropDown = MakeMethod<&TCounter::Count>(&counter);
  ASSERT_FALSE(picker->DroppedDown());
  const HWND arrow = skin->FArrowButton->Handle();
  // Sent straight to the arrow button's window at (4, 4) in its client coordinates, as a real
  // click would arrive.
  SendMessageA(arrow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageA(arrow, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  // The drop-down need not happen within the SendMessage calls, so messages are pumped until the
  // picker reports it; the test fails if that never comes.
  EXPECT_TRUE(voded::test::PumpMessagesUntil([&] { return picker->DroppedDown(); }));
  EXPECT_EQ(drops, 1);
  // Hides the calendar and releases any mouse capture so that neither outlives the test.
  ShowWindow(picker->CalendarHandle(), SW_HIDE);
  ReleaseCapture();
  delete picker;
}

// Skinned, then unskinned at run time: the picker's own look, procedure and style, no button
// left over, and the GDI objects of before.
TEST_F(DateTimeSkinTest, UnskinnedAtRunTimeLooksAsTheSystemDrawsIt) {
  // Never skinned: the twin is the reference for the system's look, and both get the same date so
  // their text matches.
  TDateTimePicker* twin = AddPicker();
  TDateTimePicker* picker = AddPicker();
  twin->SetDateTime(45000);
  picker->SetDateTime(45000);
  const HWND w = picker->Handle();
  const TWndMethod ownProc = picker->WindowProc;
  const LONG_PTR ownWindowProc = GetWindowLongPtrA(w, GWLP_WNDPROC);
  const LONG_PTR ownStyle = GetWindowLongPtrA(w, GWL_STYLE);
  // Kept to show that the skin's arrow button is gone again after unskinning.
  const int children = picker->ControlCount();
  // Once first, so that objects made once per process exist.
  TSkinDateTime* first = Skin(picker);
  // The warm-up cycle paints the picker, its button and the twin, so objects made on a first paint
  // exist before counting starts.
  Paint(w);
  Paint(first->FArrowButton->Handle());
  Paint(twin->Handle());
  first->Unsubclass();
  delete first;

  // Made after the warm-up, so only the second skin cycle is measured.
  const voded::test::GdiLeakScope gdi;
  {
    TSkinDateTime* skin = Skin(picker);
    // Painting the button inside the scope makes the skin create its drawing objects, which
    // unskinning must free again.
    Paint(skin->FArrowButton->Handle());
    const auto system = Paint(twin->Handle());
    // At least one pixel has to differ while skinned; otherwise the equality after unskinning
    // would prove nothing.
    EXPECT_GT(Differences(*Paint(w), *system), 0) << "the skin changed nothing";
    skin->Unsubclass();
    delete skin;
    EXPECT_EQ(Differences(*Paint(w), *system), 0);
  }
  EXPECT_EQ(picker->ControlCount(), children);
  // No child window of the arrow button's class remains on the picker.
  EXPECT_EQ(FindWindowExA(w, nullptr, "TArrowButton", nullptr), nullptr);
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE), ownStyle);
  EXPECT_TRUE(picker->WindowProc == ownProc);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), ownWindowProc);
  // The picker no longer answers CN_SkinQuery as a skinned control does.
  EXPECT_EQ(SendMessageA(w, CN_SkinQuery, 0, 0), 0);
  EXPECT_TRUE(gdi.NothingGrew());
}

// A skin without the arrow leaves the picker as the system draws it.
TEST_F(DateTimeSkinTest, SkinWithoutTheArrowLeavesTheSystemLook) {
  // With no arrow object in the skin, the skin makes no arrow button and has nothing to paint
  // over.
  data->ComboxArrow.reset();
  TDateTimePicker* twin = AddPicker();
  TDateTimePicker* picker = AddPicker();
  twin->SetDateTime(45000);
  picker->SetDateTime(45000);
  TSkinDateTime* skin = Skin(picker);
  EXPECT_EQ(skin->FArrowButton, nullptr);
  EXPECT_EQ(Differences(*Paint(picker->Handle()), *Paint(twin->Handle())), 0);
}

// The picker's window going first takes the button with it; the skin goes later.
TEST_F(DateTimeSkinTest, PickerDestroyedBeforeItsSkin) {
  TDateTimePicker* picker = AddPicker();
  TSkinDateTime* skin = Skin(picker);
  ASSERT_NE(skin->FArrowButton, nullptr);
  // Recreating the window destroys the picker's old window and the button that is its child;
  // HandleNeeded then makes a new one. The skin must notice and mark itself destroyed, be freed
  // without touching gone windows, and leave the picker painting.
  picker->RecreateWnd();
  picker->HandleNeeded();
  EXPECT_EQ(skin->FStatus, SkinControlDestroyed);
  delete skin;
  Paint(picker->Handle());
  delete picker;
}

// At any size the skinned arrow button draws on itself only, in the skin's arrow frame; a picker
// of the widest size shows its flat border at its left end and along its top.
TEST_F(DateTimeSkinTest, AnySizePaintsAndDiscoveryMakesThePainter) {
  // Covers empty, one-pixel and widest pickers; the widest is tried with heights 2 and 22.
  const SIZE sizes[] = {{0, 0}, {1, 1}, {32767, 2}, {32767, 22}};
  for (const SIZE& s : sizes) {
    SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy));
    TDateTimePicker* picker = AddPicker(s.cx, s.cy);
    TSkinDateTime* skin = Skin(picker);
    // The DIB is 64 x 48 whatever the picker's size, so for the widest picker only its top-left
    // corner is seen.
    MemoryDib dib(64, 48);
    dib.Fill(ctltest::Untouched);
    SendMessageA(picker->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
    // Only a wide picker taller than the two border rings gets the border checks; for 32767 x 22
    // the left edge is read at y 11.
    if (s.cx > 1000 && s.cy > 4) {
      EXPECT_EQ(dib.At(0, s.cy / 2), Shadow);
      EXPECT_EQ(dib.At(1, s.cy / 2), White);
      EXPECT_EQ(dib.At(32, 0), Shadow);
      EXPECT_EQ(dib.At(32, 1), White);
    }
    if (s.cx > 1000) {
      EXPECT_NE(skin->FArrowButton, nullptr);
    }
    // Small pickers may or may not get a button; a button is checked only when one exists.
    if (skin->FArrowButton) {
      const HWND arrow = skin->FArrowButton->Handle();
      RECT r{};
      GetWindowRect(arrow, &r);
      dib.Fill(ctltest::Untouched);
      SendMessageA(arrow, WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
      // Pixels are counted against the button's own size, so any paint outside it shows as
      // Outside.
      const ctltest::TPaintedPixels p =
          ctltest::PaintedPixels(dib, r.right - r.left, r.bottom - r.top);
      EXPECT_EQ(p.Outside, 0) << "arrow button";
      // Clipped to the 64 x 48 DIB like InsideTotal, so every visible pixel of the button must be
      // in frame 1's colour.
      const RECT inside{0, 0, std::min<LONG>(r.right - r.left, 64),
                        std::min<LONG>(r.bottom - r.top, 48)};
      EXPECT_EQ(dib.Count(inside, ArrowColour(ComboFrameNormal)), p.InsideTotal) << "arrow button";
    }
    delete picker;
  }
  auto* picker = new TDateTimePicker(form.get());
  // Without a probe registered, the DateTime kind yields the date picker skin.
  EXPECT_EQ(CreateControlSkin(TControlSkinKind::DateTime, picker)->ClassName(), "TSkinDateTime");
  delete picker;
}

// Discovery: a picker in up-down mode or showing a time gets an edit skin, any other picker
// the date picker skin.
TEST_F(DateTimeSkinTest, DiscoveryChoosesBetweenEditAndDatePicker) {
  struct TCase {
    const char* Name;
    TDateTimeKind Kind;
    TDTDateMode Mode;
    const char* Skin;
  };
  const TCase cases[] = {{"date, drop-down", dtkDate, dmComboBox, "TSkinDateTime"},
                         {"date, up-down", dtkDate, dmUpDown, "TSkinEdit"},
                         {"time", dtkTime, dmComboBox, "TSkinEdit"}};
  // Both the edit and the combo gates are on, so either skin can be chosen.
  data->SkinControls = TSkinControlTypes{xcEdit, xcCombo};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDateTimePicker* picker = AddPicker();
    picker->SetKind(c.Kind);
    picker->SetDateMode(c.Mode);
    // The form skin is wired by hand: skin data, form and handle must be set before InitControls
    // walks the form.
    TVuvAdidForm skin(form.get());
    skin.FSkinData = data.get();
    skin.FForm = form.get();
    skin.FHandle = form->Handle();
    skin.InitControls(form.get());
    // The picker is the only control on the form, so exactly one control skin is listed.
    ASSERT_EQ(skin.FControls->Count(), 1);
    EXPECT_EQ(static_cast<TSkinControl*>(skin.FControls->Get(0))->ClassName(), c.Skin);
    // Detaches the control skin before the picker is freed and before the form skin leaves scope.
    skin.DeleteControls();
    delete picker;
  }
}

}  // namespace
