// SkinChecks: check boxes and radio buttons drawn from the [Buttons] check and radio strips,
// and the glyph hand-over to other vendors' controls that draw their own marks.
//
// A check strip of 12 frames: unchecked, checked, indeterminate, four frames each (normal,
// hot, pressed, disabled); a radio strip of 8: unchecked, checked. Any other count: 1
// unchecked, 2 checked, 3 unchecked disabled, 4 checked disabled or indeterminate. Only the
// normal and disabled frames are drawn.
#pragma once

#include "Winsubclass.h"

// Facts about a check box that decide its frame.
struct TCheckFacts {
  UINT ButtonState = 0;    // BM_GETSTATE
  String StateName;        // the control's "State" value name, empty when not published
  String CheckedName;      // the control's "Checked" value name, empty when not published
  bool DataAware = false;  // publishes "DataField"
  bool DataBound = false;  // publishes "DataBinding"
  int LastCheck = 0;       // the last BM_SETCHECK's wParam + 1, 0 when none was seen
  bool Disabled = false;
};

// The frame (from 1, within 1..FrameCount) a check box shows.
int CheckBoxFrame(const TCheckFacts& Facts, int FrameCount);
// The frame (from 1, within 1..FrameCount) a radio button shows.
int RadioButtonFrame(bool Checked, bool Disabled, int FrameCount);

class TSkinCheckBox : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinCheckBox, TSkinControl)

 public:
  explicit TSkinCheckBox(TComponent* AOwner);
  ~TSkinCheckBox() override;

  // FMode 1: a framework control and a check picture in the skin; the skin paints it all.
  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  bool BeforeProc(TMessage& Message) override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;

  int FLastCheck = 0;
  bool FTransparent = false;  // erase with the parent's image
};

class TSkinRadioButton : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinRadioButton, TSkinControl)

 public:
  explicit TSkinRadioButton(TComponent* AOwner);
  ~TSkinRadioButton() override;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  bool BeforeProc(TMessage& Message) override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;

  bool FTransparent = false;
};

// Hands a glyph strip built from the skin's check or radio picture to a control that draws
// its own marks from a published bitmap; the control is not subclassed.
class TSkinObjImage : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinObjImage, TSkinControl)

 public:
  explicit TSkinObjImage(TComponent* AOwner);
  ~TSkinObjImage() override;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  void Unsubclass() override;
  void SkinChange() override { ChangeImage(); }
  void ChangeImage();

  // 1 check glyphs through "CustomGlyphs", 2 radio glyphs through "CustomGlyphs", 3 check
  // glyphs through "Properties" -> "Glyph".
  int FImageMode = 0;

 private:
  void SetRzImage();
  void SetRzRadio();
  void SetDevCheck();
};
