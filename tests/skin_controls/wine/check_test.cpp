// Check boxes and radio buttons painted from the skin's check and radio strips, states driven
// by real messages. Expected pixels are read from the test skin's own strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>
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
// Glyph() samples the middle of this box: with a height of 20 and a side of 12, the box spans rows
// 4 to 15 and the sample is pixel (6, 10).
constexpr int Width = 120, Height = 20;
// The skin's button face colour, set in SetUp, is what shows where neither glyph nor caption is
// painted.
constexpr COLORREF Face = RGB(90, 90, 90);

// Returns the first Count of twelve distinct colours, one per strip frame, so a wrong frame is
// caught by colour alone. The tests ask for 4, 5, 8 or 12.
std::vector<COLORREF> Colours(int Count) {
  static const COLORREF all[] = {RGB(200, 30, 30),  RGB(30, 200, 30),  RGB(30, 30, 200),
                                 RGB(200, 200, 30), RGB(30, 200, 200), RGB(250, 120, 0),
                                 RGB(120, 0, 250),  RGB(0, 120, 250),  RGB(250, 0, 120),
                                 RGB(120, 250, 0),  RGB(60, 140, 220), RGB(220, 140, 60)};
  return std::vector<COLORREF>(all, all + Count);
}

// A data-aware check box whose window knows two states only.
class TDataCheckBox : public TCheckBox {
  // Pairs with the VODED_BEGIN_CLASS block at the end of the file, which publishes DataField under
  // that name.
  VODED_DECLARE_CLASS(TDataCheckBox, TCheckBox)
 public:
  using TCheckBox::TCheckBox;
  // The box is data-aware only through this published property; nothing in the test reads its
  // value.
  String DataField() const { return FDataField; }
  void SetDataField(const String& Value) { FDataField = Value; }

 protected:
  // Forces a plain two-state check box window, so the window state alone cannot show the
  // indeterminate frame the published state asks for.
  void CreateParams(TCreateParams& Params) override {
    TCheckBox::CreateParams(Params);
    // Clears every type bit before setting BS_CHECKBOX. OR-ing onto an auto check box style would
    // give a different type.
    Params.Style = (Params.Style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_CHECKBOX;
  }

 private:
  String FDataField;
};

// A control of another vendor that draws its own marks from a published glyph strip.
class TOwnGlyphsBox : public TWinControl {
  // Published properties CustomGlyphs, TransparentColor and UseCustomGlyphs are registered at the
  // end of the file, so the skin can reach them by name.
  VODED_DECLARE_CLASS(TOwnGlyphsBox, TWinControl)
 public:
  explicit TOwnGlyphsBox(TComponent* AOwner)
      : TWinControl(AOwner), FGlyphs(std::make_unique<TBitmap>()) {}
  TBitmap* CustomGlyphs() const { return FGlyphs.get(); }
  // Assign copies the pixels into the box's own bitmap; the caller keeps its bitmap.
  void SetCustomGlyphs(TBitmap* Value) { FGlyphs->Assign(Value); }
  int TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(int Value) { FTransparentColor = Value; }
  bool UseCustomGlyphs() const { return FUse; }
  // Reloads counts only false-to-true switches, so setting true twice is counted once. The
  // hand-over test expects exactly one.
  void SetUseCustomGlyphs(bool Value) {
    if (Value && !FUse) ++Reloads;
    FUse = Value;
  }
  int Reloads = 0;

 private:
  std::unique_ptr<TBitmap> FGlyphs;
  // Starts at 0; the hand-over is expected to set it to 0xFF00FF.
  int FTransparentColor = 0;
  bool FUse = false;
};

// One more vendor: the glyph lives in a published "Properties" object.
class TGlyphProperties : public TPersistent {
  VODED_DECLARE_CLASS(TGlyphProperties, TPersistent)
 public:
  // The bitmap is owned here and freed with the object. SetGlyph copies into it rather than
  // replacing it.
  TGlyphProperties() : FGlyph(std::make_unique<TBitmap>()) {}
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }

 private:
  std::unique_ptr<TBitmap> FGlyph;
};

// Glyph is reached only through the published Properties object, one level deeper than
// TOwnGlyphsBox.
class TPropertiesBox : public TWinControl {
  VODED_DECLARE_CLASS(TPropertiesBox, TWinControl)
 public:
  using TWinControl::TWinControl;
  TGlyphProperties* Properties() const { return FProperties.get(); }
  // Ignores its argument, so the held object never changes. The test writes through
  // Properties()->Glyph() instead.
  void SetProperties(TGlyphProperties*) {}

 private:
  std::unique_ptr<TGlyphProperties> FProperties = std::make_unique<TGlyphProperties>();
};

}  // namespace

namespace {
class CheckSkinTest : public ctltest::TControlSkinFixture {
 public:
  // The base SetUp runs first because it creates the data whose colours and strips are changed
  // here.
  void SetUp() override {
    TControlSkinFixture::SetUp();
    data->Colors[csButtonFace] = Face;
    // The defaults are a 12-frame check strip and an 8-frame radio strip. ExpectFrames and other
    // tests call UseStrips again to switch counts.
    UseStrips(12, 8);
  }

  // Repaints both strips and sets both frame counts together, so each count matches its strip's
  // width in Side-wide frames.
  void UseStrips(int CheckFrames, int RadioFrames) {
    TDataSkinButton* b = data->Buttons.get();
    ctltest::PaintSolidStrip(*b->CheckBitmap, Side, Side, Colours(CheckFrames));
    ctltest::PaintSolidStrip(*b->RadioBitmap, Side, Side, Colours(RadioFrames));
    b->CheckFrameCount = CheckFrames;
    b->RadioFrameCount = RadioFrames;
  }
  // Reads the expected colour of a frame (numbered from 1) from the skin's own bitmap, not from
  // Colours.
  COLORREF CheckColour(int Frame) {
    return ctltest::StripColour(*data->Buttons->CheckBitmap, Side, Frame);
  }
  COLORREF RadioColour(int Frame) {
    return ctltest::StripColour(*data->Buttons->RadioBitmap, Side, Frame);
  }

  // A control captioned "Option", Width x Height unless given.
  template <class C>
  C* MakeButton(const std::function<void(C*)>& Prepare = {}, int W = Width, int H = Height) {
    // The caption is set before Prepare runs, so Prepare can override it; the focus test sets an
    // empty caption this way.
    return Make<C>(W, H, [&](C* Control) {
      Control->SetCaption("Option");
      if (Prepare) Prepare(Control);
    });
  }

  // Paints the window into Dib through the support helper.
  static void Paint(HWND Window, voded::test::MemoryDib& Dib) { ctltest::PaintInto(Window, Dib); }
  // The middle of the glyph box of a control whose text is on the right.
  static COLORREF Glyph(const voded::test::MemoryDib& Dib) { return Dib.At(Side / 2, Height / 2); }
};

// --- Driving the controls with real messages

void Click(HWND W) {
  // (30, 5) lies on the caption area, right of the 12-wide glyph box. A down followed by an up
  // toggles the check state of an auto button.
  SendMessageA(W, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
  SendMessageA(W, WM_LBUTTONUP, 0, MAKELPARAM(30, 5));
}
void Hover(HWND W) {
  // Moves with no buttons held, which the skin treats as hot.
  SendMessageA(W, WM_MOUSEMOVE, 0, MAKELPARAM(30, 5));
}
void Press(HWND W) {
  // Leaves the button down with no release, so callers release the capture before deleting the
  // control.
  SendMessageA(W, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 5));
}
void Disable(HWND W) {
  EnableWindow(W, FALSE);
}

using TDrive = std::vector<void (*)(HWND)>;

// One state to reach by messages, and the frame expected for it on each strip size.
struct TFrameCase {
  const char* Name;
  // Applied only to check boxes. With it true, one click goes from unchecked to indeterminate
  // instead of checked.
  bool AllowGrayed;
  TDrive Drive;
  int Frame12;  // check: 12-frame strip; radio: 8-frame strip
  int Frame4;   // a 4-frame strip
};

// Each case on a fresh control of class C skinned with S, first with the full strip (Full
// frames), then with a 4-frame one.
template <class C, class S>
void ExpectFrames(CheckSkinTest* Test, const std::vector<TFrameCase>& Cases, int Full) {
  // Radio cases vary the radio strip and keep 12 check frames; check cases do the opposite with 8
  // radio frames.
  constexpr bool radio = std::is_same_v<C, TRadioButton>;
  for (const int strip : {Full, 4}) {
    if (radio)
      Test->UseStrips(12, strip);
    else
      Test->UseStrips(strip, 8);
    for (const TFrameCase& c : Cases) {
      SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(strip) + " frames");
      C* control = Test->template MakeButton<C>([&](C* Control) {
        if constexpr (!radio) Control->SetAllowGrayed(c.AllowGrayed);
      });
      // The skin is attached after the caption and AllowGrayed are set, so it sees the control as
      // prepared.
      Test->template Skin<S>(control);
      // Each drive function runs in order on the live window, so {Click, Hover} checks first and
      // then hovers.
      for (auto drive : c.Drive) drive(control->Handle());
      voded::test::MemoryDib dib(Width, Height);
      ctltest::PaintInto(control->Handle(), dib);
      // For example, "checked disabled" on a check box expects frame 8 of 12 but frame 4 of 4.
      const int frame = strip == Full ? c.Frame12 : c.Frame4;
      EXPECT_EQ(CheckSkinTest::Glyph(dib),
                radio ? Test->RadioColour(frame) : Test->CheckColour(frame));
      // Press cases leave the mouse captured; releasing it keeps the next case free of it.
      ReleaseCapture();
      delete control;
    }
  }
}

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
  // With 4 frames, hot and pressed fall back to the plain frame of their check state.
  ExpectFrames<TCheckBox, TSkinCheckBox>(this, cases, 12);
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
  // A radio button has no indeterminate state, so only two check states are listed.
  ExpectFrames<TRadioButton, TSkinRadioButton>(this, cases, 8);
}

// What the control publishes decides the frame before the window's own state does.
TEST_F(CheckSkinTest, PublishedStateDecidesTheCheckFrame) {
  struct TCase {
    const char* Name;
    TCheckFacts Facts;
    int Frame4, Frame12;
  };
  // Builds the facts the frame choice reads: the window's BM_ state, the published State and
  // Checked names, data binding and disabled.
  const auto facts = [](UINT Button, const char* State, const char* Checked, bool Bound,
                        bool Disabled) {
    TCheckFacts f;
    f.ButtonState = Button;
    f.StateName = State;
    f.CheckedName = Checked;
    f.DataBound = Bound;
    f.Disabled = Disabled;
    return f;
  };
  // Published State or Checked outranks the window state. Data binding shows unchecked unless
  // disabled, and a disabled indeterminate box takes the last frame of 12.
  const TCase cases[] = {
      {"window checked, nothing published", facts(BST_CHECKED, "", "", false, false), 2, 5},
      {"State unchecked wins over the window", facts(BST_CHECKED, "cbUnchecked", "", false, false),
       1, 1},
      {"State checked", facts(0, "cbChecked", "", false, false), 2, 5},
      {"State grayed", facts(0, "cbGrayed", "", false, false), 4, 8},
      {"Checked True", facts(0, "", "True", false, false), 2, 5},
      {"Checked False", facts(BST_CHECKED, "", "False", false, false), 1, 1},
      {"data binding shows unchecked", facts(BST_CHECKED, "cbChecked", "", true, false), 1, 1},
      {"data binding disabled", facts(BST_CHECKED, "cbChecked", "", true, true), 3, 4},
      {"window indeterminate", facts(BST_INDETERMINATE, "", "", false, false), 4, 9},
      {"window indeterminate, disabled", facts(BST_INDETERMINATE, "", "", false, true), 4, 12},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // CheckBoxFrame is called directly with no control, once for each strip size.
    EXPECT_EQ(CheckBoxFrame(c.Facts, 4), c.Frame4);
    EXPECT_EQ(CheckBoxFrame(c.Facts, 12), c.Frame12);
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
  // 40 is not a BM_ state. It still maps to the last indeterminate frame (4 of 4, or 12 when
  // disabled), never past the strip.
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
    auto* box = MakeButton<TDataCheckBox>();
    Skin<TSkinCheckBox>(box);
    // Goes straight to the window, with no published state to outrank it.
    SendMessageA(box->Handle(), BM_SETCHECK, c.SetCheck, 0);
    if (c.Disabled) Disable(box->Handle());
    voded::test::MemoryDib dib(Width, Height);
    Paint(box->Handle(), dib);
    EXPECT_EQ(Glyph(dib), CheckColour(c.Frame));
    delete box;
  }
}

// A check box of a dialog (a bare window) paints itself; the skin's frame goes over its box.
TEST_F(CheckSkinTest, BareCheckBoxGetsTheFrameOverItsOwnPainting) {
  // A plain window with no VCL control behind it, so the skin has only the window's own state to
  // read.
  const HWND window =
      CreateWindowExA(0, "BUTTON", "Bare", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, Width,
                      Height, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  auto* skin = new TSkinCheckBox(form.get());
  // Inithwnd attaches the skin to the bare handle; the form owns the skin object.
  skin->Inithwnd(window, data.get(), nullptr, &link);
  struct TCase {
    const char* Name;
    TDrive Drive;
    int Frame;
  };
  // The cases share one window in order: the second Click unchecks what the first one checked.
  const TCase cases[] = {
      {"unchecked", {}, 1}, {"checked", {Click}, 5}, {"unchecked again", {Click}, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (auto drive : c.Drive) drive(window);
    voded::test::MemoryDib dib(Width, Height);
    Paint(window, dib);
    EXPECT_EQ(Glyph(dib), CheckColour(c.Frame));
  }
  // The skin is deleted before the window is destroyed.
  delete skin;
  DestroyWindow(window);
}

// With the text on the left the glyph sits at the right edge; a radio button leaves one pixel.
TEST_F(CheckSkinTest, TextOnTheLeftPutsTheGlyphAtTheRightEdge) {
  voded::test::MemoryDib dib(Width, Height);
  auto* box = MakeButton<TCheckBox>([](TCheckBox* b) { b->SetAlignment(taLeftJustify); });
  Skin<TSkinCheckBox>(box);
  Paint(box->Handle(), dib);
  // The glyph is expected in the last 12 columns, 108 to 119, with column 107 and the left side
  // left unpainted by it.
  EXPECT_EQ(dib.At(Width - 1, Height / 2), CheckColour(1));
  EXPECT_EQ(dib.At(Width - Side, Height / 2), CheckColour(1));
  EXPECT_NE(dib.At(Width - Side - 1, Height / 2), CheckColour(1));
  EXPECT_NE(dib.At(Side / 2, Height / 2), CheckColour(1));

  auto* radio = MakeButton<TRadioButton>([](TRadioButton* r) { r->SetAlignment(taLeftJustify); });
  Skin<TSkinRadioButton>(radio);
  Paint(radio->Handle(), dib);
  // The radio glyph shifts one pixel left, covering columns 107 to 118, and leaves column 119 at
  // the face colour.
  EXPECT_EQ(dib.At(Width - 1, Height / 2), Face);
  EXPECT_EQ(dib.At(Width - 2, Height / 2), RadioColour(1));
  EXPECT_EQ(dib.At(Width - Side - 1, Height / 2), RadioColour(1));
  EXPECT_NE(dib.At(Width - Side - 2, Height / 2), RadioColour(1));
}

TEST_F(CheckSkinTest, ClickingARadioButtonUnchecksTheOthersOfItsGroup) {
  std::vector<TRadioButton*> radios;
  for (int i = 0; i < 3; ++i) {
    auto* radio = MakeButton<TRadioButton>();
    radio->SetTop(10 + i * 25);
    Skin<TSkinRadioButton>(radio);
    radios.push_back(radio);
  }
  // Set directly, not by message, so the only later change comes from the click on the third
  // radio.
  radios[0]->SetChecked(true);
  Click(radios[2]->Handle());
  const bool expected[] = {false, false, true};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("radio " + std::to_string(i));
    EXPECT_EQ(radios[i]->Checked(), expected[i]);
    voded::test::MemoryDib dib(Width, Height);
    Paint(radios[i]->Handle(), dib);
    // Frame 5 is the checked frame of the 8-frame radio strip; frame 1 is unchecked.
    EXPECT_EQ(Glyph(dib), RadioColour(expected[i] ? 5 : 1));
  }
}

// The focus rectangle goes round the caption; an empty caption gets none.
TEST_F(CheckSkinTest, FocusRectangleOnlyAroundACaption) {
  for (const char* caption : {"Option", ""}) {
    SCOPED_TRACE(std::string("caption '") + caption + "'");
    auto* box = MakeButton<TCheckBox>([&](TCheckBox* b) { b->SetCaption(caption); });
    Skin<TSkinCheckBox>(box);
    voded::test::MemoryDib idle(Width, Height), focused(Width, Height);
    Paint(box->Handle(), idle);
    SetFocus(box->Handle());
    Paint(box->Handle(), focused);
    // The two paints differ only when the caption is non-empty.
    EXPECT_EQ(ctltest::SamePixels(idle, focused), *caption == 0);
    delete box;
  }
}

// A skin without the picture leaves the control its own look.
TEST_F(CheckSkinTest, SkinWithoutThePictureLeavesTheSystemLook) {
  // Empty strips mean the skin has no picture to draw from.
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
    // The helper is expected to show that removing the skin at run time restores the system look
    // and releases its GDI objects.
    ctltest::ExpectUnskinRestores<TSkinCheckBox>(MakeButton<TCheckBox>(), data.get(), link);
  }
  {
    SCOPED_TRACE("radio button");
    ctltest::ExpectUnskinRestores<TSkinRadioButton>(MakeButton<TRadioButton>(), data.get(), link);
  }
}

// At any size the glyph box keeps the glyph's size, at the left and centred on the control's
// height (so a control lower than the glyph shows it cut at the edge of what is painted), the
// rest of the face is the face colour, and a control tall enough keeps everything on itself.
TEST_F(CheckSkinTest, AnySizePaints) {
  const SIZE sizes[] = {{0, 0}, {1, 1}, {32767, 2}, {32767, 40}};
  for (const SIZE& s : sizes) {
    for (const bool radio : {false, true}) {
      SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy) +
                   (radio ? " radio button" : " check box"));
      TWinControl* control = nullptr;
      if (radio) {
        control = MakeButton<TRadioButton>({}, s.cx, s.cy);
        Skin<TSkinRadioButton>(control);
      } else {
        control = MakeButton<TCheckBox>({}, s.cx, s.cy);
        Skin<TSkinCheckBox>(control);
      }
      voded::test::MemoryDib dib(64, 48);
      dib.Fill(ctltest::Untouched);
      SendMessageA(control->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
      // For example, height 2 gives top -5 and a glyph rect of rows 0 to 6. Height 40 gives top 14
      // and rows 14 to 25. Height 0 gives rows 0 to 5.
      const int top = (static_cast<int>(s.cy) - Side) / 2;
      const RECT glyph{0, std::max(top, 0), Side, std::min(top + Side, 48)};
      EXPECT_EQ(dib.Count(glyph, radio ? RadioColour(1) : CheckColour(1)),
                (glyph.right - glyph.left) * (glyph.bottom - glyph.top));
      // Below 12 pixels of height the glyph overflows the control, so the face and outside checks
      // only hold from Side upward.
      if (s.cy >= Side) {
        EXPECT_EQ(dib.At(40, 1), Face);
        EXPECT_EQ(ctltest::PaintedPixels(dib, s.cx, s.cy).Outside, 0);
      }
      delete control;
    }
  }
}

// Cell by cell, the frame of the skin picture each cell of the handed-over strip shows.
TEST_F(CheckSkinTest, GlyphHandOverCutsTheStripFromTheSkinPicture) {
  struct TCase {
    int Mode, CheckFrames;
    // Mode 1 builds nine cells from a check strip; mode 2 builds six from the radio strip; mode 3
    // builds six through Properties.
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
    // Mode 2 cuts from the radio picture; the others cut from the check picture.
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
    // The third argument selects the image mode and decides which published glyph property is
    // filled.
    auto* skin =
        static_cast<TSkinObjImage*>(CreateControlSkin(TControlSkinKind::ObjImage, control, c.Mode));
    // Init is expected to hand the strip over at once, so the size checks follow it directly.
    skin->Init(&link, data.get(), nullptr, true);
    ASSERT_EQ(strip->Width(), Side * static_cast<int>(c.Cells.size()));
    ASSERT_EQ(strip->Height(), Side);
    for (std::size_t cell = 0; cell < c.Cells.size(); ++cell) {
      // With only 4 check frames, the cells that would use frame 5 are left as they were and are
      // not checked.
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
    // Unsubclassing is expected to undo the hand-over: TOwnGlyphsBox stops using custom glyphs,
    // and the Properties glyph is emptied.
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
  // ObjImage kind with mode 2; the cast and the FImageMode check show the mode reached the skin.
  auto* image =
      dynamic_cast<TSkinObjImage*>(CreateControlSkin(TControlSkinKind::ObjImage, other, 2));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->FImageMode, 2);
}

}  // namespace

// Publishes the test classes' properties by name; the skin and its published-state checks find
// them this way.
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
