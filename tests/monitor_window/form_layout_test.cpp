// The window as its description builds it: every control with its class, place and font.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "settings.h"
#include "window_fixture.h"

namespace voded::test {
namespace {

// Which set of font expectations a control must meet; kNoFont skips the font check.
enum FontKind { kFormFont, kFontA, kFontABlack, kFontB, kFontC, kNoFont };

struct ControlRow {
  const char* name;
  const char* class_name;
  int left, top, width, height;
  FontKind font;
  const char* caption;  // nullptr: not checked
};

// Places are in the parent's coordinates: the last three rows and SpeedButtonSetup lie on Panel1,
// checked below. For example, the button's left of 116 plus its width of 42 reaches 158 of the
// panel's 162.
const ControlRow kControls[] = {
    {"PaintBoxVoDEDStatus", "TPaintBox", 3, 7, 60, 24, kNoFont, nullptr},
    {"LabelZ", "TLabel", 56, 77, 91, 22, kFontA, nullptr},
    {"Label3", "TLabel", 31, 77, 23, 22, kFontA, "Z"},
    {"Label2", "TLabel", 31, 57, 23, 22, kFontA, "Y"},
    {"LabelY", "TLabel", 56, 57, 91, 22, kFontA, nullptr},
    {"LabelX", "TLabel", 56, 37, 91, 22, kFontA, nullptr},
    {"Label1", "TLabel", 31, 37, 23, 22, kFontA, "X"},
    {"LabelCurrentRPM", "TLabel", 3, 101, 51, 22, kFontABlack, "RPM"},
    {"LabelRPM", "TLabel", 56, 101, 91, 22, kFontA, nullptr},
    {"PaintBoxStatus", "TPaintBox", 65, 7, 65, 24, kNoFont, nullptr},
    {"LabelMode", "TLabel", 132, 12, 29, 16, kFontB, nullptr},
    {"LabelVersion", "TLabel", 0, 127, 162, 13, kFontC, nullptr},
    {"Panel1", "TPanel", 0, 140, 162, 43, kNoFont, nullptr},
    {"SpeedButtonSetup", "TSpeedButton", 116, 17, 42, 24, kNoFont, nullptr},
    {"LabelComputer", "TLabel", 4, 2, 154, 13, kFontC, "Computer name (VoDED):"},
    {"EditRemoteComputerName", "TEdit", 4, 19, 108, 20, kFontC, nullptr},
};

// The name is checked before the switch, so it must be Tahoma even for kNoFont. kFormFont and
// kFontC share height -11 and differ only in bold; kFontA and kFontABlack differ only in colour.
void ExpectFont(TFont* font, FontKind kind, const std::string& who) {
  SCOPED_TRACE(who);
  EXPECT_EQ(font->Name(), "Tahoma");
  switch (kind) {
    case kFormFont:
      EXPECT_EQ(font->Height(), -11);
      EXPECT_FALSE(font->Style().Contains(fsBold));
      EXPECT_EQ(font->Color(), clWindowText);
      break;
    case kFontA:
    case kFontABlack:
      EXPECT_EQ(font->Height(), -19);
      EXPECT_TRUE(font->Style().Contains(fsBold));
      EXPECT_EQ(font->Color(), kind == kFontA ? clWindowText : clBlack);
      EXPECT_EQ(font->Charset(), ANSI_CHARSET);
      break;
    case kFontB:
      EXPECT_EQ(font->Height(), -13);
      EXPECT_TRUE(font->Style().Contains(fsBold));
      break;
    case kFontC:
      EXPECT_EQ(font->Height(), -11);
      EXPECT_TRUE(font->Style().Contains(fsBold));
      break;
    case kNoFont:
      break;
  }
}

// The settings file is deleted before and after each test, so settings stored by other tests
// cannot change places or fonts. The timer is stopped so that no polling runs while the form is
// read.
class FormLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteFileA(SettingsFilePath());
    form_ = new TFormMonitor(Application, link_);
    form_->Timer1->SetEnabled(false);
  }
  void TearDown() override {
    delete form_;
    DeleteFileA(SettingsFilePath());
  }
  ScriptedLink link_;
  TFormMonitor* form_ = nullptr;
};

TEST_F(FormLayoutTest, FormIsASmallFixedWindow) {
  EXPECT_EQ(form_->Caption(), "VoDED Monitor");
  EXPECT_EQ(form_->ClientWidth(), 162);
  EXPECT_EQ(form_->ClientHeight(), 183);
  EXPECT_EQ(form_->BorderStyle(), bsSingle);
  EXPECT_EQ(form_->BorderIcons(), TBorderIcons{biSystemMenu});
  const LONG style = GetWindowLongA(form_->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  // A single border with no minimise, maximise or sizing frame keeps the window at 162 x 183.
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(form_->Color(), clBtnFace);
  ExpectFont(form_->Font(), kFormFont, "form");
  EXPECT_FALSE(form_->Icon()->Empty());
  EXPECT_EQ(form_->PixelsPerInch(), 96);
}

TEST_F(FormLayoutTest, ControlsStandWhereTheDescriptionPutsThem) {
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    // The cast yields null both for a missing name and for a component that is not a control, and
    // the ASSERT ends the test at the first such row.
    auto* control = dynamic_cast<TControl*>(form_->FindComponent(row.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->ClassName(), row.class_name);
    EXPECT_EQ(control->Left(), row.left);
    EXPECT_EQ(control->Top(), row.top);
    EXPECT_EQ(control->Width(), row.width);
    EXPECT_EQ(control->Height(), row.height);
    if (row.font != kNoFont) ExpectFont(control->Font(), row.font, row.name);
    if (row.caption) {
      EXPECT_EQ(control->Caption(), row.caption);
    }
  }
  // These three are parented to Panel1, which is why their table places are panel coordinates.
  for (TControl* inner : {static_cast<TControl*>(form_->SpeedButtonSetup),
                          static_cast<TControl*>(form_->LabelComputer),
                          static_cast<TControl*>(form_->EditRemoteComputerName)})
    EXPECT_EQ(inner->Parent(), form_->Panel1) << inner->Name();
  EXPECT_EQ(form_->LabelZ->Alignment(), taRightJustify);
  EXPECT_EQ(form_->LabelZ->Layout(), tlCenter);
  EXPECT_FALSE(form_->LabelZ->AutoSize());
  EXPECT_EQ(form_->Label1->Alignment(), taCenter);
  EXPECT_EQ(form_->LabelCurrentRPM->Layout(), tlTop);
  EXPECT_EQ(form_->LabelVersion->Align(), alBottom);
  EXPECT_EQ(form_->LabelVersion->Alignment(), taCenter);
  EXPECT_EQ(form_->Panel1->BevelOuter(), bvLowered);
  EXPECT_EQ(form_->SpeedButtonSetup->Align(), alRight);
  // With a group index and AllowAllUp the button can be pressed down and released on its own; it
  // starts up.
  EXPECT_EQ(form_->SpeedButtonSetup->GroupIndex(), 3333);
  EXPECT_TRUE(form_->SpeedButtonSetup->AllowAllUp());
  EXPECT_FALSE(form_->SpeedButtonSetup->Down());
  EXPECT_EQ(form_->SpeedButtonSetup->Glyph()->Width(), 22);
  EXPECT_EQ(form_->SpeedButtonSetup->Glyph()->Height(), 18);
  EXPECT_EQ(form_->EditRemoteComputerName->Align(), alClient);
  EXPECT_FALSE(form_->EditRemoteComputerName->Enabled());
}

TEST_F(FormLayoutTest, TimerAndPictureLists) {
  // The two lists match their paint boxes: 2 pictures of 60 x 24 for PaintBoxVoDEDStatus, and 4
  // pictures of 64 x 24 centred in the 65-wide PaintBoxStatus.
  EXPECT_EQ(form_->Timer1->Interval(), 100u);
  EXPECT_EQ(form_->ImageListVoDEDStatus->Count(), 2);
  EXPECT_EQ(form_->ImageListVoDEDStatus->Width(), 60);
  EXPECT_EQ(form_->ImageListVoDEDStatus->Height(), 24);
  EXPECT_EQ(form_->ImageListStatus->Count(), 4);
  EXPECT_EQ(form_->ImageListStatus->Width(), 64);
  EXPECT_EQ(form_->ImageListStatus->Height(), 24);
}

}  // namespace
}  // namespace voded::test
