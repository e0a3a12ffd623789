// Push buttons and speed buttons painted from the skin's [Buttons] frames, states driven by
// real messages. Expected pixels are read from the skin's own strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ControlSkins.h"
#include "Messages.h"
#include "SkinButtons.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "control_test_support.h"
#include "memory_dib.h"

namespace {

constexpr int FrameSide = 8;
constexpr int FrameCount = 5;
constexpr int Width = 60, Height = 24;

// One solid, distinct colour per frame, so that a wrong frame shows at once.
void MakeStrip(TSkinData& Data) {
  const COLORREF colours[FrameCount] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200),
                                        RGB(200, 200, 30), RGB(30, 200, 200)};
  TDataSkinButton* b = Data.Buttons.get();
  b->Bitmap->SetSize(FrameSide * FrameCount, FrameSide);
  HDC dc = b->Bitmap->Canvas()->Handle();
  for (int f = 0; f < FrameCount; ++f) {
    const RECT r{f * FrameSide, 0, (f + 1) * FrameSide, FrameSide};
    HBRUSH brush = CreateSolidBrush(colours[f]);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  b->FrameCount = FrameCount;
  b->Margins = RECT{0, 0, 0, 0};
  b->Trans = 0;
  Data.Empty = 0;
}

// The colour of Frame (from 1) as the skin's own bitmap holds it.
COLORREF FrameColour(TSkinData& Data, int Frame) {
  return GetPixel(Data.Buttons->Bitmap->Canvas()->Handle(), (Frame - 1) * FrameSide + 3, 3);
}

class ButtonSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = ctltest::MakeHostForm();
    data = std::make_unique<TSkinData>(nullptr);
    MakeStrip(*data);
  }

  // The frame colour the painted button shows away from its caption.
  static COLORREF Corner(const voded::test::MemoryDib& Dib) { return Dib.At(3, 3); }

  // A push button on the host form with its control skin attached.
  TButton* SkinnedButton(int W = Width, int H = Height) {
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 10, W, H);
    (new TSkinButton(button))->Init(&link, data.get(), nullptr, false);
    return button;
  }
  // A speed button on the host form with its control skin attached; Prepare runs first.
  TSpeedButton* SkinnedSpeedButton(const std::function<void(TSpeedButton*)>& Prepare = {}) {
    auto* speed = new TSpeedButton(form.get());
    speed->SetParent(form.get());
    speed->SetBounds(10, 40, Width, Height);
    if (Prepare) Prepare(speed);
    (new TSkinSpeedButton(speed))->InitGraphicControl(&link, data.get(), nullptr);
    return speed;
  }

  ctltest::TFakeFormLink link;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TSkinData> data;
};

struct TStateCase {
  const char* Name;
  std::function<void(HWND)> Drive;
  int Frame;
};

TEST_F(ButtonSkinTest, EachStateShowsItsFrame) {
  const std::vector<TStateCase> cases = {
      {"normal", [](HWND) {}, ButtonFrameNormal},
      {"hot", [](HWND w) { SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); }, ButtonFrameHot},
      {"hot then left",
       [](HWND w) {
         SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
         SendMessageA(w, WM_MOUSELEAVE, 0, 0);
       },
       ButtonFrameNormal},
      {"pressed", [](HWND w) { SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); },
       ButtonFramePressed},
      {"pressed over hot",
       [](HWND w) {
         SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
         SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
       },
       ButtonFramePressed},
      {"released: the press took the focus",
       [](HWND w) {
         SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
         SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
         SendMessageA(w, WM_MOUSELEAVE, 0, 0);
       },
       ButtonFrameFocused},
      {"focused", [](HWND w) { SetFocus(w); }, ButtonFrameFocused},
      {"hot wins over focused",
       [](HWND w) {
         SetFocus(w);
         SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
       },
       ButtonFrameHot},
      {"space held", [](HWND w) { SendMessageA(w, WM_KEYDOWN, VK_SPACE, 0); }, ButtonFramePressed},
      {"space released",
       [](HWND w) {
         SendMessageA(w, WM_KEYDOWN, VK_SPACE, 0);
         SendMessageA(w, WM_KEYUP, VK_SPACE, 0);
       },
       ButtonFrameNormal},
      {"disabled", [](HWND w) { EnableWindow(w, FALSE); }, ButtonFrameDisabled},
      {"disabled wins over pressed and hot",
       [](HWND w) {
         SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
         SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
         EnableWindow(w, FALSE);
       },
       ButtonFrameDisabled},
  };
  for (const TStateCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TButton* button = SkinnedButton();
    const HWND w = button->Handle();
    voded::test::MemoryDib dib(Width, Height);
    SendMessageA(w, WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);  // learns it is enabled
    c.Drive(w);
    dib.Fill(RGB(0, 0, 0));
    SendMessageA(w, WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
    EXPECT_EQ(Corner(dib), FrameColour(*data, c.Frame));
    EXPECT_EQ(dib.At(Width - 2, Height - 2), FrameColour(*data, c.Frame));
    delete button;
  }
}

TEST_F(ButtonSkinTest, ClickFiresOnceOnRelease) {
  TButton* button = SkinnedButton();
  struct TCounter {
    int Clicks = 0;
    void Click(TObject*) { ++Clicks; }
  } counter;
  button->OnClick = MakeMethod<&TCounter::Click>(&counter);
  const HWND w = button->Handle();
  SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));  // no press before: no click
  EXPECT_EQ(counter.Clicks, 0);
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(counter.Clicks, 1);
}

TEST_F(ButtonSkinTest, SpeedButtonStatesShowTheirFrames) {
  struct TSpeedCase {
    const char* Name;
    std::function<void(TSpeedButton*)> Drive;
    int Frame;
  };
  const std::vector<TSpeedCase> cases = {
      {"normal", [](TSpeedButton*) {}, ButtonFrameNormal},
      {"hot", [](TSpeedButton* b) { b->Perform(CM_MOUSEENTER); }, ButtonFrameHot},
      {"hot then left",
       [](TSpeedButton* b) {
         b->Perform(CM_MOUSEENTER);
         b->Perform(CM_MOUSELEAVE);
       },
       ButtonFrameNormal},
      {"pressed", [](TSpeedButton* b) { b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); },
       ButtonFramePressed},
      {"down",
       [](TSpeedButton* b) {
         b->SetGroupIndex(1);
         b->SetAllowAllUp(true);
         b->SetDown(true);
       },
       ButtonFramePressed},
      {"disabled", [](TSpeedButton* b) { b->SetEnabled(false); }, ButtonFrameDisabled},
      {"down and disabled",
       [](TSpeedButton* b) {
         b->SetGroupIndex(1);
         b->SetDown(true);
         b->SetEnabled(false);
       },
       ButtonFramePressed},
  };
  for (const TSpeedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSpeedButton* speed = SkinnedSpeedButton();
    c.Drive(speed);
    voded::test::MemoryDib dib(Width, Height);
    dib.Fill(RGB(0, 0, 0));
    speed->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
    EXPECT_EQ(Corner(dib), FrameColour(*data, c.Frame));
    EXPECT_EQ(dib.At(Width - 2, Height - 2), FrameColour(*data, c.Frame));
    ReleaseCapture();
    delete speed;
  }
}

// A glyph strip of Count frames, each solid in its own colour over a bottom row of the
// transparent colour (the lower-left pixel).
constexpr COLORREF GlyphColours[4] = {RGB(250, 120, 0), RGB(120, 0, 250), RGB(0, 120, 250),
                                      RGB(250, 0, 120)};
constexpr COLORREF GlyphKey = RGB(0, 128, 128);

void MakeGlyph(TBitmap& Glyph, int Count) {
  Glyph.SetSize(FrameSide * Count, FrameSide);
  HDC dc = Glyph.Canvas()->Handle();
  for (int f = 0; f < Count; ++f) {
    const RECT face{f * FrameSide, 0, (f + 1) * FrameSide, FrameSide - 1};
    const RECT key{f * FrameSide, FrameSide - 1, (f + 1) * FrameSide, FrameSide};
    HBRUSH a = CreateSolidBrush(GlyphColours[f]);
    HBRUSH b = CreateSolidBrush(GlyphKey);
    FillRect(dc, &face, a);
    FillRect(dc, &key, b);
    DeleteObject(a);
    DeleteObject(b);
  }
}

// NumGlyphs against the state: the frame of the strip that shows, whole, and no other.
TEST_F(ButtonSkinTest, SpeedButtonGlyphFrameFollowsState) {
  struct TGlyphCase {
    int Strip, NumGlyphs;
    const char* State;
    int Shown;  // glyph frame, from 1
  };
  const TGlyphCase cases[] = {
      {1, 1, "normal", 1},  {1, 1, "down", 1}, {2, 2, "pressed", 1}, {4, 4, "normal", 1},
      {4, 4, "pressed", 3}, {4, 4, "down", 4}, {1, 0, "normal", 1},
  };
  for (const TGlyphCase& c : cases) {
    SCOPED_TRACE(std::string(c.State) + " with " + std::to_string(c.NumGlyphs) + " glyphs");
    TBitmap glyph;
    MakeGlyph(glyph, c.Strip);
    TSpeedButton* speed = SkinnedSpeedButton([&](TSpeedButton* b) {
      b->SetGlyph(&glyph);
      b->SetNumGlyphs(c.NumGlyphs);
    });
    if (std::string(c.State) == "pressed")
      speed->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    if (std::string(c.State) == "down") {
      speed->SetGroupIndex(1);
      speed->SetDown(true);
    }
    voded::test::MemoryDib dib(Width, Height);
    speed->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
    const RECT all{0, 0, Width, Height};
    for (int f = 0; f < 4; ++f)
      EXPECT_EQ(dib.Count(all, GlyphColours[f]), f + 1 == c.Shown ? FrameSide * (FrameSide - 1) : 0)
          << "glyph frame " << f + 1;
    EXPECT_EQ(dib.Count(all, GlyphKey), 0);
    ReleaseCapture();
    delete speed;
  }
}

}  // namespace

namespace {

// One call of a button's MouseDown as it arrived.
struct TPress {
  TMouseButton Button;
  TShiftState Shift;
  int X, Y;
  bool operator==(const TPress&) const = default;
  friend void PrintTo(const TPress& P, std::ostream* Out) {
    *Out << "button " << static_cast<int>(P.Button) << ", shift bits " << P.Shift.Bits() << " at "
         << P.X << ", " << P.Y;
  }
};

// Records what reaches MouseDown (the override) and OnMouseDown (the event it fires).
template <class Base>
class TPressRecorder : public Base {
 public:
  using Base::Base;
  std::vector<TPress> Overridden, Events, Releases;
  void Down(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Events.push_back({Button, Shift, X, Y});
  }
  void Up(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Releases.push_back({Button, Shift, X, Y});
  }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    Overridden.push_back({Button, Shift, X, Y});
    Base::MouseDown(Button, Shift, X, Y);
  }
};

// A button of a vendor whose buttons handle their own presses: its class name begins "trz".
class TRzButton : public TPressRecorder<TButton> {
  VODED_DECLARE_CLASS(TRzButton, TButton)
 public:
  using TPressRecorder<TButton>::TPressRecorder;
};

}  // namespace

VODED_CLASS(TRzButton)

namespace {

// A press on a skinned button reaches the control's MouseDown and its OnMouseDown, with the
// message's keys and signed position, while the button's own procedure still never captures
// the mouse; the release then clicks once.
TEST_F(ButtonSkinTest, PressReachesTheControlsMouseDown) {
  struct TCase {
    const char* Name;
    UINT Msg;
    WPARAM Keys;
    int X, Y;
    TShiftState Shift;
  };
  const TCase cases[] = {
      {"press", WM_LBUTTONDOWN, MK_LBUTTON, 5, 7, TShiftState{ssLeft}},
      {"press with shift", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 12, 3,
       TShiftState{ssShift, ssLeft}},
      {"double press with control", WM_LBUTTONDBLCLK, MK_LBUTTON | MK_CONTROL, 6, 8,
       TShiftState{ssCtrl, ssLeft}},
      {"press left of and above the origin", WM_LBUTTONDOWN, MK_LBUTTON, -3, -4,
       TShiftState{ssLeft}},
  };
  enum class TKind { Plain, Glyph, Menu };
  for (const TKind kind : {TKind::Plain, TKind::Glyph, TKind::Menu}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (kind == TKind::Plain   ? " (push button)"
                                          : kind == TKind::Glyph ? " (glyph button)"
                                                                 : " (menu button)"));
      auto* button = new TPressRecorder<TBitBtn>(form.get());
      button->SetParent(form.get());
      button->SetBounds(10, 10, Width, Height);
      button->OnMouseDown = MakeMethod<&TPressRecorder<TBitBtn>::Down>(button);
      button->OnMouseUp = MakeMethod<&TPressRecorder<TBitBtn>::Up>(button);
      int clicks = 0;
      struct TCounter {
        int* Clicks;
        void Click(TObject*) { ++*Clicks; }
      } counter{&clicks};
      button->OnClick = MakeMethod<&TCounter::Click>(&counter);
      TSkinButton* skin = nullptr;
      if (kind == TKind::Plain)
        skin = new TSkinButton(button);
      else if (kind == TKind::Glyph)
        skin = new TSkinBitButton(button);
      else
        skin = new TSkinMenuButton(button);
      skin->Init(&link, data.get(), nullptr, false);
      const HWND w = button->Handle();

      SendMessageA(w, c.Msg, c.Keys, MAKELPARAM(c.X, c.Y));
      const std::vector<TPress> expected{{mbLeft, c.Shift, c.X, c.Y}};
      EXPECT_EQ(button->Overridden, expected);
      EXPECT_EQ(button->Events, expected);
      EXPECT_EQ(GetCapture(), nullptr);
      SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
      EXPECT_EQ(button->Releases.size(), 1u);
      EXPECT_EQ(clicks, 1);
      delete button;
    }
  }
}

// A button whose class name begins "trz" or "tel" handles presses itself: the skin does not
// pass the press on.
TEST_F(ButtonSkinTest, PressIsNotForwardedToTrzButtons) {
  auto* button = new TRzButton(form.get());
  button->SetParent(form.get());
  button->SetBounds(10, 10, Width, Height);
  (new TSkinButton(button))->Init(&link, data.get(), nullptr, false);
  ASSERT_EQ(LowerCase(button->ClassName()), "trzbutton");
  SendMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(button->Overridden.empty());
  SendMessageA(button->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  delete button;
}

// The application's own timer on the button's window survives a timer message.
TEST_F(ButtonSkinTest, LeavesTheApplicationsTimersAlone) {
  TButton* button = SkinnedButton();
  const HWND w = button->Handle();
  ASSERT_NE(SetTimer(w, 1, 100000, nullptr), 0u);
  SendMessageA(w, WM_TIMER, 1, 0);
  EXPECT_TRUE(KillTimer(w, 1));
  delete button;
}

// The kinds the discovery table hands out come with their painters.
TEST_F(ButtonSkinTest, DiscoveryMakesButtonPainters) {
  auto* button = new TButton(form.get());
  auto* speed = new TSpeedButton(form.get());
  // Each control owns and frees its skin.
  EXPECT_EQ(CreateControlSkin(TControlSkinKind::Button, button)->ClassName(), "TSkinButton");
  EXPECT_EQ(CreateControlSkin(TControlSkinKind::SpeedButton, speed)->ClassName(),
            "TSkinSpeedButton");
  delete button;
  delete speed;
}

// A skinned button of any size composes its face in its own bounds: nothing at 0 x 0, the
// normal frame on its one pixel at 1 x 1 and across the part of a 32767-wide one that can be
// checked, and nothing beside or below it.
TEST_F(ButtonSkinTest, AnySizePaints) {
  const SIZE sizes[] = {{0, 0}, {1, 1}, {32767, 2}};
  for (const SIZE& s : sizes) {
    SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy));
    TButton* button = SkinnedButton(s.cx, s.cy);
    voded::test::MemoryDib dib(64, 8);
    dib.Fill(ctltest::Untouched);
    SendMessageA(button->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
    const ctltest::TPaintedPixels p = ctltest::PaintedPixels(dib, s.cx, s.cy);
    EXPECT_EQ(p.Outside, 0);
    const RECT inside{0, 0, std::min<LONG>(s.cx, 64), s.cy};
    EXPECT_EQ(dib.Count(inside, FrameColour(*data, ButtonFrameNormal)), p.InsideTotal);
    delete button;
  }
}

}  // namespace
