// Buttons: TSpeedButton, a windowless tool button that can stay down, alone or in a group;
// TBitBtn, a push button with a glyph beside its caption.
#pragma once

#include <memory>

#include "Controls.h"
#include "StdCtrls.h"

VODED_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
VODED_ENUM(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive)

// What a button with a glyph shows: the strip of NumGlyphs frames (up, disabled, clicked,
// down), where it sits beside the caption, and the state that picks the frame.
struct TButtonFace {
  TBitmap* Glyph;
  int NumGlyphs;
  TButtonLayout Layout;
  int Margin;   // -1 centres glyph and caption together
  int Spacing;  // between glyph and caption
  String Caption;
  TFont* Font;
  TButtonState State;
};
// Draws Face's glyph (its lower-left colour transparent) and caption in Client of Canvas,
// moved by Offset when pushed; a disabled caption is embossed.
void DrawButtonFace(TCanvas* Canvas, RECT Client, int Offset, const TButtonFace& Face);

class TSpeedButton : public TGraphicControl {
  VODED_DECLARE_CLASS(TSpeedButton, TGraphicControl)
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  // Buttons of the same non-zero GroupIndex under one parent: at most one is down.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  // With it, the down button of a group can be raised again (a single button toggles).
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // Picture strip of NumGlyphs frames: up, disabled, clicked, down. Drawn with its lower-left
  // pixel's colour transparent.
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TButtonState State() const { return FState; }
  void Click() override;

 protected:
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void UpdateExclusive();
  void GlyphChanged(TObject* Sender);

  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FDown = false;
  bool FDragging = false;
  bool FFlat = false;
  bool FTransparent = true;
  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FSpacing = 4;
  int FMargin = -1;
  TButtonState FState = bsUp;
};

// A system push button drawn by its owner: the system's button face, a glyph from a strip of
// NumGlyphs frames (up, disabled, clicked) and the caption.
class TBitBtn : public TButton {
  VODED_DECLARE_CLASS(TBitBtn, TButton)
 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;

  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Dispatch(TMessage& Message) override;

 private:
  void GlyphChanged(TObject* Sender);
  void DrawItem(const DRAWITEMSTRUCT& Item);

  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
};
