// Check boxes and radio buttons painted from the skin's check and radio strips, states driven
// by real messages. Expected pixels are read from the test skin's own strips.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlSkins.h"
#include "SkinChecks.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "control_test_support.h"
#include "memory_dib.h"

namespace {

constexpr int Side = 12;  // frame width and height
constexpr int Width = 120, Height = 20;
constexpr COLORREF Face = RGB(90, 90, 90);

std::vector<COLORREF> Colours(int Count) {
  static const COLORREF all[] = {RGB(200, 30, 30),  RGB(30, 200, 30),  RGB(30, 30, 200),
                                 RGB(200, 200, 30), RGB(30, 200, 200), RGB(250, 120, 0),
                                 RGB(120, 0, 250),  RGB(0, 120, 250),  RGB(250, 0, 120),
                                 RGB(120, 250, 0),  RGB(60, 140, 220), RGB(220, 140, 60)};
  return std::vector<COLORREF>(all, all + Count);
}

// A data-aware check box whose window knows two states only.
class TDataCheckBox : public TCheckBox {
  VODED_DECLARE_CLASS(TDataCheckBox, TCheckBox)
 public:
  using TCheckBox::TCheckBox;
  String DataField() const { return FDataField; }
  void SetDataField(const String& Value) { FDataField = Value; }

 protected:
  void CreateParams(TCreateParams& Params) override {
    TCheckBox::CreateParams(Params);
    Params.Style = (Params.Style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_CHECKBOX;
  }

 private:
  String FDataField;
};

// A control of another vendor that draws its own marks from a published glyph strip.
class TOwnGlyphsBox : public TWinControl {
  VODED_DECLARE_CLASS(TOwnGlyphsBox, TWinControl)
 public:
  explicit TOwnGlyphsBox(TComponent* AOwner)
      : TWinControl(AOwner), FGlyphs(std::make_unique<TBitmap>()) {}
  TBitmap* CustomGlyphs() const { return FGlyphs.get(); }
  void SetCustomGlyphs(TBitmap* Value) { FGlyphs->Assign(Value); }
  int TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(int Value) { FTransparentColor = Value; }
  bool UseCustomGlyphs() const { return FUse; }
  void SetUseCustomGlyphs(bool Value) {
    if (Value && !FUse) ++Reloads;
    FUse = Value;
  }
  int Reloads = 0;

 private:
  std::unique_ptr<TBitmap> FGlyphs;
  int FTransparentColor = 0;
  bool FUse = false;
};

// One more vendor: the glyph lives in a published "Properties" object.
class TGlyphProperties : public TPersistent {
  VODED_DECLARE_CLASS(TGlyphProperties, TPersistent)
 public:
  TGlyphProperties() : FGlyph(std::make_unique<TBitmap>()) {}
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }

 private:
  std::unique_ptr<TBitmap> FGlyph;
};

class TPropertiesBox : public TWinControl {
  VODED_DECLARE_CLASS(TPropertiesBox, TWinControl)
 public:
  using TWinControl::TWinControl;
  TGlyphProperties* Properties() const { return FProperties.get(); }
  void SetProperties(TGlyphProperties*) {}

 private:
  std::unique_ptr<TGlyphProperties> FProperties = std::make_unique<TGlyphProperties>();
};

}  // namespace

VODED_BEGIN_CLASS(TDataCheckBox)
    .Property("DataField", &TDataCheckBox::DataField, &TDataCheckBox::SetDataField) VODED_END_CLASS
    VODED_BEGIN_CLASS(TOwnGlyphsBox)
    .Property("CustomGlyphs", &TOwnGlyphsBox::CustomGlyphs, &TOwnGlyphsBox::SetCustomGlyphs)
    .Property("TransparentColor", &TOwnGlyphsBox::TransparentColor,
              &TOwnGlyphsBox::SetTransparentColor)
    .Property("UseCustomGlyphs", &TOwnGlyphsBox::UseCustomGlyphs,
              &TOwnGlyphsBox::SetUseCustomGlyphs) VODED_END_CLASS
    VODED_BEGIN_CLASS(TGlyphProperties)
    .Property("Glyph", &TGlyphProperties::Glyph, &TGlyphProperties::SetGlyph) VODED_END_CLASS
    VODED_BEGIN_CLASS(TPropertiesBox)
    .Property("Properties", &TPropertiesBox::Properties,
              &TPropertiesBox::SetProperties) VODED_END_CLASS

    namespace {
  class CheckSkinTest : public ::testing::Test {
   protected:
    void SetUp() override {
      form = ctltest::MakeHostForm();
      data = std::make_unique<TSkinData>(nullptr);
      data->Empty = 0;
      data->Colors[csButtonFace] = Face;
      UseStrips(12, 8);
    }
    void TearDown() override { ReleaseCapture(); }

    void UseStrips(int CheckFrames, int RadioFrames) {
      TDataSkinButton* b = data->Buttons.get();
      ctltest::PaintSolidStrip(*b->CheckBitmap, Side, Side, Colours(CheckFrames));
      ctltest::PaintSolidStrip(*b->RadioBitmap, Side, Side, Colours(RadioFrames));
      b->CheckFrameCount = CheckFrames;
      b->RadioFrameCount = RadioFrames;
    }
    COLORREF CheckColour(int Frame) {
      return ctltest::StripColour(*data->Buttons->CheckBitmap, Side, Frame);
    }
    COLORREF RadioColour(int Frame) {
      return ctltest::StripColour(*data->Buttons->RadioBitmap, Side, Frame);
    }

    template <class C>
    C* Make(const std::function<void(C*)>& Prepare = {}, int W = Width, int H = Height) {
      auto* control = new C(form.get());
      control->SetParent(form.get());
      control->SetBounds(10, 10, W, H);
      control->SetCaption("Option");
      if (Prepare) Prepare(control);
      control->HandleNeeded();
      return control;
    }
    template <class S>
    S* Skin(TControl* Control) {
      auto* skin = new S(Control);
      skin->Init(&link, data.get(), nullptr, false);
      return skin;
    }

    static void Paint(HWND Window, voded::test::MemoryDib& Dib) {
      Dib.Fill(RGB(0, 0, 0));
      SendMessageA(Window, WM_PAINT, reinterpret_cast<WPARAM>(Dib.Dc()), 0);
    }
    // The middle of the glyph box of a control whose text is on the right.
    static COLORREF Glyph(const voded::test::MemoryDib& Dib) {
      return Dib.At(Side / 2, Height / 2);
    }

    ctltest::TFakeFormLink link;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TSkinData> data;
  };

  // --- Driving the controls with real messages

  void Click(HWND W) {
    SendMessageA(W, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
    SendMessageA(W, WM_LBUTTONUP, 0, MAKELPARAM(30, 5));
  }
  void Hover(HWND W) {
    SendMessageA(W, WM_MOUSEMOVE, 0, MAKELPARAM(30, 5));
  }
  void Press(HWND W) {
    SendMessageA(W, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
  }
  void Disable(HWND W) {
    EnableWindow(W, FALSE);
  }

  using TDrive = std::vector<void (*)(HWND)>;

  struct TFrameCase {
    const char* Name;
    bool AllowGrayed;
    TDrive Drive;
    int Frame12;  // check: 12-frame strip; radio: 8-frame strip
    int Frame4;   // a 4-frame strip
  };

  TEST_F(CheckSkinTest, CheckBoxStatesShowTheirFrames) {
    const std::vector<TFrameCase> cases = {
        {"unchecked", false, {}, 1, 1},
        {"unchecked hot", false, {Hover}, 1, 1},
        {"unchecked pressed", false, {Press}, 1, 1},
        {"unchecked disabled", false, {Disable}, 4, 3},
        {"checked by a click", false, {Click}, 5, 2},
        {"checked hot", false, {Click, Hover}, 5, 2},
        {"checked pressed", false, {Click, Press}, 5, 2},
        {"checked disabled", false, {Click, Disable}, 8, 4},
        {"unchecked again by a second click", false, {Click, Click}, 1, 1},
        {"indeterminate by a click", true, {Click}, 9, 4},
        {"indeterminate hot", true, {Click, Hover}, 9, 4},
        {"indeterminate pressed", true, {Click, Press}, 9, 4},
        {"indeterminate disabled", true, {Click, Disable}, 12, 4},
    };
    for (const int strip : {12, 4}) {
      UseStrips(strip, 8);
      for (const TFrameCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(strip) + " frames");
        auto* box = Make<TCheckBox>([&](TCheckBox* b) { b->SetAllowGrayed(c.AllowGrayed); });
        Skin<TSkinCheckBox>(box);
        for (auto drive : c.Drive) drive(box->Handle());
        voded::test::MemoryDib dib(Width, Height);
        Paint(box->Handle(), dib);
        EXPECT_EQ(Glyph(dib), CheckColour(strip == 12 ? c.Frame12 : c.Frame4));
        ReleaseCapture();
        delete box;
      }
    }
  }

  TEST_F(CheckSkinTest, RadioButtonStatesShowTheirFrames) {
    const std::vector<TFrameCase> cases = {
        {"unchecked", false, {}, 1, 1},
        {"unchecked hot", false, {Hover}, 1, 1},
        {"unchecked pressed", false, {Press}, 1, 1},
        {"unchecked disabled", false, {Disable}, 4, 3},
        {"checked by a click", false, {Click}, 5, 2},
        {"checked hot", false, {Click, Hover}, 5, 2},
        {"checked pressed", false, {Click, Press}, 5, 2},
        {"checked disabled", false, {Click, Disable}, 8, 4},
    };
    for (const int strip : {8, 4}) {
      UseStrips(12, strip);
      for (const TFrameCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(strip) + " frames");
        auto* radio = Make<TRadioButton>();
        Skin<TSkinRadioButton>(radio);
        for (auto drive : c.Drive) drive(radio->Handle());
        voded::test::MemoryDib dib(Width, Height);
        Paint(radio->Handle(), dib);
        EXPECT_EQ(Glyph(dib), RadioColour(strip == 8 ? c.Frame12 : c.Frame4));
        ReleaseCapture();
        delete radio;
      }
    }
  }

  // A data-aware box takes its frame from the last BM_SETCHECK; whatever that was, the frame
  // stays within the strip.
  TEST_F(CheckSkinTest, DataAwareCheckBoxFollowsTheLastSetCheckWithinTheStrip) {
    struct TCase {
      int Strip;
      WPARAM SetCheck;
      bool Disabled;
      int Frame;
    };
    const TCase cases[] = {
        {4, BST_CHECKED, false, 2},
        {4, BST_INDETERMINATE, false, 4},
        {12, BST_INDETERMINATE, false, 8},
        {4, BST_INDETERMINATE, true, 4},
        {4, 40, false, 4},
        {12, 40, true, 12},
    };
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.Strip) + " frames, BM_SETCHECK " + std::to_string(c.SetCheck) +
                   (c.Disabled ? ", disabled" : ""));
      UseStrips(c.Strip, 8);
      auto* box = Make<TDataCheckBox>();
      Skin<TSkinCheckBox>(box);
      SendMessageA(box->Handle(), BM_SETCHECK, c.SetCheck, 0);
      if (c.Disabled) Disable(box->Handle());
      voded::test::MemoryDib dib(Width, Height);
      Paint(box->Handle(), dib);
      EXPECT_EQ(Glyph(dib), CheckColour(c.Frame));
      delete box;
    }
  }

  // With the text on the left the glyph sits at the right edge; a radio button leaves one pixel.
  TEST_F(CheckSkinTest, TextOnTheLeftPutsTheGlyphAtTheRightEdge) {
    voded::test::MemoryDib dib(Width, Height);
    auto* box = Make<TCheckBox>([](TCheckBox* b) { b->SetAlignment(taLeftJustify); });
    Skin<TSkinCheckBox>(box);
    Paint(box->Handle(), dib);
    EXPECT_EQ(dib.At(Width - 1, Height / 2), CheckColour(1));
    EXPECT_EQ(dib.At(Width - Side, Height / 2), CheckColour(1));
    EXPECT_NE(dib.At(Width - Side - 1, Height / 2), CheckColour(1));
    EXPECT_NE(dib.At(Side / 2, Height / 2), CheckColour(1));

    auto* radio = Make<TRadioButton>([](TRadioButton* r) { r->SetAlignment(taLeftJustify); });
    Skin<TSkinRadioButton>(radio);
    Paint(radio->Handle(), dib);
    EXPECT_EQ(dib.At(Width - 1, Height / 2), Face);
    EXPECT_EQ(dib.At(Width - 2, Height / 2), RadioColour(1));
    EXPECT_EQ(dib.At(Width - Side - 1, Height / 2), RadioColour(1));
    EXPECT_NE(dib.At(Width - Side - 2, Height / 2), RadioColour(1));
  }

  TEST_F(CheckSkinTest, ClickingARadioButtonUnchecksTheOthersOfItsGroup) {
    std::vector<TRadioButton*> radios;
    for (int i = 0; i < 3; ++i) {
      auto* radio = Make<TRadioButton>();
      radio->SetTop(10 + i * 25);
      Skin<TSkinRadioButton>(radio);
      radios.push_back(radio);
    }
    radios[0]->SetChecked(true);
    Click(radios[2]->Handle());
    const bool expected[] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("radio " + std::to_string(i));
      EXPECT_EQ(radios[i]->Checked(), expected[i]);
      voded::test::MemoryDib dib(Width, Height);
      Paint(radios[i]->Handle(), dib);
      EXPECT_EQ(Glyph(dib), RadioColour(expected[i] ? 5 : 1));
    }
  }

  // The focus rectangle goes round the caption; an empty caption gets none.
  TEST_F(CheckSkinTest, FocusRectangleOnlyAroundACaption) {
    for (const char* caption : {"Option", ""}) {
      SCOPED_TRACE(std::string("caption '") + caption + "'");
      auto* box = Make<TCheckBox>([&](TCheckBox* b) { b->SetCaption(caption); });
      Skin<TSkinCheckBox>(box);
      voded::test::MemoryDib idle(Width, Height), focused(Width, Height);
      Paint(box->Handle(), idle);
      SetFocus(box->Handle());
      Paint(box->Handle(), focused);
      EXPECT_EQ(ctltest::SamePixels(idle, focused), *caption == 0);
      delete box;
    }
  }

  // A skin without the picture leaves the control its own look.
  TEST_F(CheckSkinTest, SkinWithoutThePictureLeavesTheSystemLook) {
    data->Buttons->CheckBitmap->SetSize(0, 0);
    data->Buttons->RadioBitmap->SetSize(0, 0);
    TForm* host = form.get();
    auto prepare = [host](TButtonControl* Control) {
      Control->SetParent(host);
      Control->SetBounds(10, 10, Width, Height);
      Control->SetCaption("Option");
    };
    ctltest::ExpectSystemLook<TSkinCheckBox, TCheckBox>(host, prepare, data.get(), link);
    ctltest::ExpectSystemLook<TSkinRadioButton, TRadioButton>(host, prepare, data.get(), link);
  }

  TEST_F(CheckSkinTest, UnskinnedAtRunTimeGivesTheSystemLookAndTheGdiCountBack) {
    {
      SCOPED_TRACE("check box");
      ctltest::ExpectUnskinRestores<TSkinCheckBox>(Make<TCheckBox>(), data.get(), link);
    }
    {
      SCOPED_TRACE("radio button");
      ctltest::ExpectUnskinRestores<TSkinRadioButton>(Make<TRadioButton>(), data.get(), link);
    }
  }

  TEST_F(CheckSkinTest, AnySizePaints) {
    const SIZE sizes[] = {{0, 0}, {1, 1}, {32767, 2}, {32767, 40}};
    for (const SIZE& s : sizes) {
      SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy));
      auto* box = Make<TCheckBox>({}, s.cx, s.cy);
      auto* radio = Make<TRadioButton>({}, s.cx, s.cy);
      Skin<TSkinCheckBox>(box);
      Skin<TSkinRadioButton>(radio);
      voded::test::MemoryDib dib(4, 4);
      Paint(box->Handle(), dib);
      Paint(radio->Handle(), dib);
      delete box;
      delete radio;
    }
  }

  // Cell by cell, the frame of the skin picture each cell of the handed-over strip shows.
  TEST_F(CheckSkinTest, GlyphHandOverCutsTheStripFromTheSkinPicture) {
    struct TCase {
      int Mode, CheckFrames;
      std::vector<int> Cells;  // frame per cell, 0: left as the new strip was
    };
    const TCase cases[] = {
        {1, 5, {1, 2, 5, 1, 2, 5, 3, 4, 5}}, {1, 4, {1, 2, 0, 1, 2, 0, 3, 4, 0}},
        {2, 4, {1, 2, 1, 2, 3, 4}},          {3, 5, {1, 2, 5, 1, 2, 5}},
        {3, 4, {1, 2, 0, 1, 2, 0}},
    };
    for (const TCase& c : cases) {
      SCOPED_TRACE("mode " + std::to_string(c.Mode) + ", " + std::to_string(c.CheckFrames) +
                   " check frames");
      UseStrips(c.CheckFrames, 4);
      TBitmap* picture =
          c.Mode == 2 ? data->Buttons->RadioBitmap.get() : data->Buttons->CheckBitmap.get();
      TWinControl* control = nullptr;
      TBitmap* strip = nullptr;
      TOwnGlyphsBox* own = nullptr;
      TPropertiesBox* props = nullptr;
      if (c.Mode == 3) {
        control = props = new TPropertiesBox(form.get());
        strip = props->Properties()->Glyph();
      } else {
        control = own = new TOwnGlyphsBox(form.get());
        strip = own->CustomGlyphs();
      }
      control->SetParent(form.get());
      auto* skin = static_cast<TSkinObjImage*>(
          CreateControlSkin(TControlSkinKind::ObjImage, control, c.Mode));
      skin->Init(&link, data.get(), nullptr, true);
      ASSERT_EQ(strip->Width(), Side * static_cast<int>(c.Cells.size()));
      ASSERT_EQ(strip->Height(), Side);
      for (std::size_t cell = 0; cell < c.Cells.size(); ++cell) {
        if (c.Cells[cell] == 0) continue;
        EXPECT_EQ(ctltest::StripColour(*strip, Side, static_cast<int>(cell) + 1),
                  ctltest::StripColour(*picture, Side, c.Cells[cell]))
            << "cell " << cell + 1;
      }
      if (own) {
        EXPECT_EQ(own->TransparentColor(), 0xFF00FF);
        EXPECT_TRUE(own->UseCustomGlyphs());
        EXPECT_EQ(own->Reloads, 1);
      } else {
        EXPECT_EQ(strip->TransparentColor(), static_cast<TColor>(0xFF00FF));
        EXPECT_FALSE(strip->Transparent());
      }
      skin->Unsubclass();
      if (own) {
        EXPECT_FALSE(own->UseCustomGlyphs());
      } else {
        EXPECT_TRUE(strip->Empty());
      }
      delete control;
    }
  }

  TEST_F(CheckSkinTest, DiscoveryMakesCheckPainters) {
    auto* box = new TCheckBox(form.get());
    auto* radio = new TRadioButton(form.get());
    auto* other = new TCheckBox(form.get());
    EXPECT_EQ(CreateControlSkin(TControlSkinKind::CheckBox, box)->ClassName(), "TSkinCheckBox");
    EXPECT_EQ(CreateControlSkin(TControlSkinKind::RadioButton, radio)->ClassName(),
              "TSkinRadioButton");
    auto* image =
        dynamic_cast<TSkinObjImage*>(CreateControlSkin(TControlSkinKind::ObjImage, other, 2));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->FImageMode, 2);
  }

}  // namespace
