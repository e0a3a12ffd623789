// Glyph buttons and menu buttons painted from the skin's [Buttons] frames, states driven by
// real messages. Expected pixels come from the skin's own strip and the glyph strip.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ControlSkins.h"
#include "SkinButtons.h"
#include "control_test_support.h"
#include "memory_dib.h"

namespace {

using ctltest::ButtonFrameColour;
constexpr int Width = 80, Height = 30;
constexpr int GlyphSide = 8;
constexpr COLORREF GlyphColours[4] = {RGB(250, 120, 0), RGB(120, 0, 250), RGB(0, 120, 250),
                                      RGB(250, 0, 120)};
constexpr COLORREF GlyphKey = RGB(0, 128, 128);

// Count frames, each solid in its own colour over a bottom row of the transparent colour.
void MakeGlyph(TBitmap& Glyph, int Count) {
  ctltest::PaintSolidStrip(Glyph, GlyphSide, GlyphSide,
                           std::vector<COLORREF>(GlyphColours, GlyphColours + Count));
  const RECT key{0, GlyphSide - 1, GlyphSide * Count, GlyphSide};
  TOwnedBrush brush(CreateSolidBrush(GlyphKey));
  FillRect(Glyph.Canvas()->Handle(), &key, brush.Get());
}

// A bit button from another vendor: publishes its glyph count as given, below 1 too.
class TRawCountButton : public TBitBtn {
  VODED_DECLARE_CLASS(TRawCountButton, TBitBtn)
 public:
  using TBitBtn::TBitBtn;
  int Count() const { return FCount; }
  void SetCount(int Value) { FCount = Value; }
  int FCount = 1;
};

}  // namespace

VODED_BEGIN_CLASS(TRawCountButton)
    .Property("NumGlyphs", &TRawCountButton::Count, &TRawCountButton::SetCount) VODED_END_CLASS

    namespace {
  class BitButtonSkinTest : public ::testing::Test {
   protected:
    void SetUp() override {
      form = ctltest::MakeHostForm();
      data = std::make_unique<TSkinData>(nullptr);
      ctltest::MakeButtonStrip(*data);
    }

    TBitBtn* NewButton() {
      auto* button = new TBitBtn(form.get());
      button->SetParent(form.get());
      button->SetBounds(10, 10, Width, Height);
      return button;
    }
    template <class TSkin>
    TSkin* Attach(TBitBtn* Button) {
      auto* skin = new TSkin(Button);
      skin->Init(&link, data.get(), nullptr, false);
      return skin;
    }
    // The picture after a paint that learnt the button's state, then Drive, then a paint.
    static std::unique_ptr<voded::test::MemoryDib> Painted(HWND Window,
                                                           const std::function<void(HWND)>& Drive) {
      ctltest::Picture(Window);
      Drive(Window);
      return ctltest::Picture(Window);
    }

    ctltest::TFakeFormLink link;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TSkinData> data;
  };

  struct TStateCase {
    const char* Name;
    std::function<void(HWND)> Drive;
    int BitFrame;   // glyph buttons
    int MenuFrame;  // menu buttons: focus shows as hot
  };

  void MouseIn(HWND W) {
    SendMessageA(W, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  }
  void Press(HWND W) {
    SendMessageA(W, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  }

  const std::vector<TStateCase>& StateCases() {
    static const std::vector<TStateCase> cases = {
        {"normal", [](HWND) {}, ButtonFrameNormal, ButtonFrameNormal},
        {"default button", [](HWND w) { static_cast<TButton*>(FindControl(w))->SetDefault(true); },
         ButtonFrameNormal, ButtonFrameNormal},
        {"hot", MouseIn, ButtonFrameHot, ButtonFrameHot},
        {"hot then left",
         [](HWND w) {
           MouseIn(w);
           SendMessageA(w, WM_MOUSELEAVE, 0, 0);
         },
         ButtonFrameNormal, ButtonFrameNormal},
        {"pressed", Press, ButtonFramePressed, ButtonFramePressed},
        {"focused", [](HWND w) { SetFocus(w); }, ButtonFrameFocused, ButtonFrameHot},
        {"hot wins over focused",
         [](HWND w) {
           SetFocus(w);
           MouseIn(w);
         },
         ButtonFrameHot, ButtonFrameHot},
        {"space held", [](HWND w) { SendMessageA(w, WM_KEYDOWN, VK_SPACE, 0); }, ButtonFramePressed,
         ButtonFramePressed},
        {"disabled", [](HWND w) { EnableWindow(w, FALSE); }, ButtonFrameDisabled,
         ButtonFrameDisabled},
        {"disabled wins over pressed and hot",
         [](HWND w) {
           MouseIn(w);
           Press(w);
           EnableWindow(w, FALSE);
         },
         ButtonFrameDisabled, ButtonFrameDisabled},
    };
    return cases;
  }

  TEST_F(BitButtonSkinTest, EachStateShowsItsFrame) {
    for (const TStateCase& c : StateCases()) {
      for (const bool menu : {false, true}) {
        SCOPED_TRACE(std::string(c.Name) + (menu ? " (menu button)" : " (glyph button)"));
        TBitBtn* button = NewButton();
        if (menu)
          Attach<TSkinMenuButton>(button);
        else
          Attach<TSkinBitButton>(button);
        const auto dib = Painted(button->Handle(), c.Drive);
        const COLORREF expected = ButtonFrameColour(*data, menu ? c.MenuFrame : c.BitFrame);
        EXPECT_EQ(dib->At(2, 2), expected);
        EXPECT_EQ(dib->At(Width - 3, Height - 3), expected);
        ReleaseCapture();
        delete button;
      }
    }
  }

  // The drop-down arrow: a triangle 6 wide and 3 high, its tip 12 pixels from the right edge,
  // in the window text colour, or the shadow colour when disabled.
  TEST_F(BitButtonSkinTest, MenuButtonDrawsItsArrow) {
    for (const bool enabled : {true, false}) {
      SCOPED_TRACE(enabled ? "enabled" : "disabled");
      TBitBtn* button = NewButton();
      Attach<TSkinMenuButton>(button);
      EnableWindow(button->Handle(), enabled);
      const auto dib = ctltest::Picture(button->Handle());
      const COLORREF ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW);
      const int cy = Height / 2 + 2;
      EXPECT_EQ(dib->At(Width - 12, cy - 2), ink);
      EXPECT_EQ(dib->At(Width - 14, cy - 3), ink);
      EXPECT_EQ(dib->At(Width - 12, cy + 2), ButtonFrameColour(*data, enabled ? 1 : 3));
      delete button;
    }
  }

  // Which frame of a glyph strip shows: pressed takes the third, disabled the second drawn
  // grey, anything else the first; a strip with fewer frames than that shows its first.
  TEST_F(BitButtonSkinTest, GlyphFrameFollowsState) {
    struct TGlyphCase {
      int Strip, NumGlyphs;
      const char* State;
      int Shown;  // glyph frame, from 1
      bool Grey;  // drawn turned to grey
    };
    const TGlyphCase cases[] = {
        {1, 1, "normal", 1, false},  {1, 1, "pressed", 1, false},  {2, 2, "normal", 1, false},
        {2, 2, "pressed", 1, false}, {2, 2, "disabled", 2, true},  {4, 4, "normal", 1, false},
        {4, 4, "hot", 1, false},     {4, 4, "pressed", 3, false},  {4, 4, "disabled", 2, true},
        {1, 0, "normal", 1, false},  {1, -3, "pressed", 1, false},
    };
    for (const TGlyphCase& c : cases) {
      SCOPED_TRACE(std::string(c.State) + " with " + std::to_string(c.NumGlyphs) + " glyphs");
      TBitmap glyph;
      MakeGlyph(glyph, c.Strip);
      auto* button = new TRawCountButton(form.get());
      button->SetParent(form.get());
      button->SetBounds(10, 10, Width, Height);
      button->SetCaption("Go");
      button->SetGlyph(&glyph);
      button->FCount = c.NumGlyphs;
      Attach<TSkinBitButton>(button);
      const std::string state = c.State;
      const auto dib = Painted(button->Handle(), [&](HWND w) {
        if (state == "pressed") Press(w);
        if (state == "hot") MouseIn(w);
        if (state == "disabled") EnableWindow(w, FALSE);
      });
      const RECT all{0, 0, Width, Height};
      const int wholeFrame = GlyphSide * (GlyphSide - 1);
      for (int f = 0; f < 4; ++f)
        EXPECT_EQ(dib->Count(all, GlyphColours[f]), f + 1 == c.Shown && !c.Grey ? wholeFrame : 0)
            << "glyph frame " << f + 1;
      if (c.Grey) {
        // Grey as each channel the mean of the three, worked out here from the strip's colour.
        const COLORREF shown = GlyphColours[c.Shown - 1];
        const int mean = (GetRValue(shown) + GetGValue(shown) + GetBValue(shown)) / 3;
        EXPECT_EQ(dib->Count(all, RGB(mean, mean, mean)), wholeFrame) << "the grey glyph";
      }
      EXPECT_EQ(dib->Count(all, GlyphKey), 0);
      ReleaseCapture();
      delete button;
    }
  }

  // The picture-property path draws the named graphic whole: every frame of the strip shows.
  TEST_F(BitButtonSkinTest, PicturePropertyDrawsTheWholeGraphic) {
    TBitmap glyph;
    MakeGlyph(glyph, 3);
    TBitBtn* button = NewButton();
    button->SetGlyph(&glyph);
    button->SetNumGlyphs(3);
    Attach<TSkinBitButton>(button)->FPictureProperty = "Glyph";
    const auto dib = ctltest::Picture(button->Handle());
    const RECT all{0, 0, Width, Height};
    for (int f = 0; f < 3; ++f)
      EXPECT_EQ(dib->Count(all, GlyphColours[f]), GlyphSide * (GlyphSide - 1)) << "frame " << f + 1;
    EXPECT_EQ(dib->At(2, 2), ButtonFrameColour(*data, ButtonFrameNormal));
    delete button;
  }

  TEST_F(BitButtonSkinTest, DiscoveryMakesTheirPainters) {
    TBitBtn* button = NewButton();
    EXPECT_EQ(CreateControlSkin(TControlSkinKind::BitButton, button)->ClassName(),
              "TSkinBitButton");
    EXPECT_EQ(CreateControlSkin(TControlSkinKind::MenuButton, button)->ClassName(),
              "TSkinMenuButton");
    auto* png =
        static_cast<TSkinBitButton*>(CreateControlSkin(TControlSkinKind::BitButton, button, 1));
    EXPECT_EQ(png->FPictureProperty, "PngImage");
    delete button;
  }

  // Unskinned at run time, each gives back the system's look, procedure and GDI objects; a skin
  // without [Buttons] leaves the system's look from the start.
  TEST_F(BitButtonSkinTest, UnskinnedAndUnskinnableButtonsKeepTheSystemLook) {
    TBitmap glyph;
    MakeGlyph(glyph, 2);
    for (const bool menu : {false, true}) {
      SCOPED_TRACE(menu ? "menu button" : "glyph button");
      TBitBtn* button = NewButton();
      button->SetCaption("Go");
      button->SetGlyph(&glyph);
      button->SetNumGlyphs(2);
      if (menu)
        ctltest::ExpectUnskinRestores<TSkinMenuButton>(button, data.get(), link);
      else
        ctltest::ExpectUnskinRestores<TSkinBitButton>(button, data.get(), link);
      const auto plain = ctltest::Picture(button->Handle());
      TSkinData bare(nullptr);  // no [Buttons] picture
      auto* skin = new TSkinBitButton(button);
      skin->Init(&link, &bare, nullptr, false);
      EXPECT_TRUE(ctltest::SamePixels(*plain, *ctltest::Picture(button->Handle())));
      delete button;
    }
  }

  // A speed button paints itself too when the skin has no [Buttons] picture.
  TEST_F(BitButtonSkinTest, SpeedButtonWithoutButtonsPictureKeepsItsLook) {
    auto* speed = new TSpeedButton(form.get());
    speed->SetParent(form.get());
    speed->SetBounds(10, 40, Width, Height);
    speed->SetCaption("Set");
    auto paint = [&] {
      auto dib = std::make_unique<voded::test::MemoryDib>(Width, Height);
      speed->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dib->Dc()), 0);
      return dib;
    };
    const auto plain = paint();
    TSkinData bare(nullptr);
    (new TSkinSpeedButton(speed))->InitGraphicControl(&link, &bare, nullptr);
    EXPECT_TRUE(ctltest::SamePixels(*plain, *paint()));
    delete speed;
  }

  // Glyph and menu buttons of any size compose their face in their own bounds: nothing at
  // 0 x 0, their one pixel at 1 x 1, and the normal frame across the part of a 32767-wide one
  // that can be checked (glyph, caption and arrow lie thousands of pixels away).
  TEST_F(BitButtonSkinTest, AnySizePaints) {
    TBitmap glyph;
    MakeGlyph(glyph, 4);
    for (const SIZE s : {SIZE{0, 0}, SIZE{1, 1}, SIZE{32767, 2}}) {
      for (const bool menu : {false, true}) {
        SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy) +
                     (menu ? " (menu button)" : " (glyph button)"));
        TBitBtn* button = NewButton();
        button->SetBounds(0, 0, s.cx, s.cy);
        button->SetCaption("Long||caption");
        button->SetGlyph(&glyph);
        if (menu)
          Attach<TSkinMenuButton>(button);
        else
          Attach<TSkinBitButton>(button);
        voded::test::MemoryDib dib(64, 8);
        dib.Fill(ctltest::Untouched);
        SendMessageA(button->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
        const ctltest::TPaintedPixels p = ctltest::PaintedPixels(dib, s.cx, s.cy);
        EXPECT_EQ(p.Outside, 0);
        EXPECT_EQ(p.Inside, p.InsideTotal);
        if (s.cx > 1000) {
          const RECT checkable{0, 0, 64, s.cy};
          EXPECT_EQ(dib.Count(checkable, ButtonFrameColour(*data, ButtonFrameNormal)), 64 * s.cy);
        }
        delete button;
      }
    }
  }

}  // namespace
