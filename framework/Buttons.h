// Buttons: TSpeedButton, a windowless tool button that can stay down, alone or in a group.
#pragma once

#include <memory>

#include "Controls.h"

VODED_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
VODED_ENUM(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive)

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
  void DrawGlyphAndCaption(HDC DC, RECT Client, int Offset);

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
