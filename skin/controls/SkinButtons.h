// SkinButtons: push buttons drawn wholly from the skin's [Buttons] image, composed in a back
// buffer and copied out in one blit.
//
// Frames of the [Buttons] strip: 1 normal, 2 pressed, 3 disabled, 4 hot, 5 focused.
#pragma once

#include <functional>
#include <memory>

#include "Winsubclass.h"

// Frames of the [Buttons] strip.
constexpr int ButtonFrameNormal = 1;
constexpr int ButtonFramePressed = 2;
constexpr int ButtonFrameDisabled = 3;
constexpr int ButtonFrameHot = 4;
constexpr int ButtonFrameFocused = 5;

// Plain push buttons, framework or bare windows.
class TSkinButton : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinButton, TSkinControl)

 public:
  explicit TSkinButton(TComponent* AOwner);
  ~TSkinButton() override;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  bool BeforeProc(TMessage& Message) override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;

  // Passes a left press on to the framework control's MouseDown, which the button's own
  // procedure never sees.
  void DoMouseDown(const TMessage& Message);
  // FCaption (first "||" made a line break) centred in Rect; focus rectangle when focused.
  void DrawBtnText(TCanvas* Canvas, const RECT& Rect, UINT Alignment, const WideString& Text);

  const std::unique_ptr<TBitmap> FBuffer;
  bool FTransparent = false;  // the parent's image under the face instead of the face colour

 protected:
  // The skin's [Buttons] object when it has a picture; nullptr leaves the system look.
  TDataSkinButton* ButtonImage() const;
  // Sets the text colour for Frame: the skin's colour-2 overrides, shadow when disabled.
  void SetTextColour(TCanvas* Canvas, int Frame, bool Enabled) const;
  // The background of the buffer: the parent's image or the face colour.
  void PaintBackground(TControl* Control, HDC DC, const RECT& Rect);
  bool TransparentWanted(const TControl* Control) const;
  // Reads focus, enabled state and caption, picks the frame with FrameOf and composes the
  // background, that [Buttons] frame and the control's font in FBuffer (Width x Height).
  // Returns the frame.
  int ComposeFace(TDataSkinButton* Buttons, int Width, int Height,
                  int (*FrameOf)(const TSkinControlStates&, bool, bool));
  // The space key held or let go: adds or removes scDown; false for other keys.
  bool TrackSpaceKey(const TMessage& Message);
};

// Push buttons with a glyph or an image-list image beside the caption, or (FPictureProperty)
// the graphic of a named published property.
class TSkinBitButton : public TSkinButton {
  VODED_DECLARE_CLASS(TSkinBitButton, TSkinButton)

 public:
  explicit TSkinBitButton(TComponent* AOwner);

  void DrawControl(HDC DC, const RECT& Rect) override;
  // The picture-property path: the named graphic drawn whole in place of a glyph.
  void DrawPicControl(HDC DC, const RECT& Rect);

  String FPictureProperty;

 private:
  // Places Picture (GlyphSize) and the caption, draws the picture through DrawPicture and the
  // caption, and copies the buffer out.
  void FinishPaint(HDC DC, const RECT& Rect, int Frame, SIZE GlyphSize,
                   const std::function<void(TCanvas*, POINT)>& DrawPicture);
};

// Push buttons that open a menu: the caption left of a drop-down arrow.
class TSkinMenuButton : public TSkinButton {
  VODED_DECLARE_CLASS(TSkinMenuButton, TSkinButton)

 public:
  using TSkinButton::TSkinButton;

  void DrawControl(HDC DC, const RECT& Rect) override;
};

// The frame of a glyph button: pressed over hot over focused; disabled over all.
int BitButtonFrame(const TSkinControlStates& State, bool Focused, bool Enabled);
// The frame of a menu button: focus shows as hot.
int MenuButtonFrame(const TSkinControlStates& State, bool Focused, bool Enabled);

// Windowless speed buttons, attached through the framework control's WindowProc only.
class TSkinSpeedButton : public TSkinButton {
  VODED_DECLARE_CLASS(TSkinSpeedButton, TSkinButton)

 public:
  explicit TSkinSpeedButton(TComponent* AOwner);
  ~TSkinSpeedButton() override;

  void InitGraphicControl(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas) override;
  bool BeforeProc(TMessage& Message) override;
  void AfterProc(TMessage& Message) override;
  // Asks the framework to repaint the button; it comes back as WM_PAINT with a DC.
  void PaintControl(HDC DC) override;
  void WMPaintSpeed(TMessage& Message);
  void DrawSpeedbtn(TCanvas* Canvas, const RECT& Rect);

  bool FPainting = false;

 private:
  void DrawGlyphAndCaption(TCanvas* Canvas, const RECT& Area, TBitmap* Glyph, int Count,
                           SIZE GlyphSize, int Frame, bool Down);
};

// Where a button's glyph sits beside its caption.
enum class TGlyphSide { Left, Right, Top, Bottom };

struct TGlyphLayout {
  POINT Glyph{};
  POINT Text{};
  UINT Flags = DT_WORDBREAK;
};

// Places a glyph of size Glyph and a caption of size Text in Client. Margin and Spacing -1
// share the free room; CentreMargin centres as if Margin were -1; MarginBias is added to a
// margin computed from a given Spacing.
TGlyphLayout LayoutGlyph(SIZE Client, SIZE Glyph, SIZE Text, TGlyphSide Side, int Margin,
                         int Spacing, bool CentreMargin, int MarginBias);
// "blglyphright", "blglyphtop", "blglyphbottom" (any case); anything else is left.
TGlyphSide GlyphSideFromName(const String& Name);
// Frame GlyphIndex (from 1; the first when the strip has fewer) of a strip of GlyphCount
// frames (below 1 counts as 1) at Rect's top-left corner, its lower-left pixel's colour
// transparent; frame index 2 is drawn grey.
void DrawGlyph(TCanvas* Canvas, const RECT& Rect, int GlyphCount, int GlyphIndex, TBitmap* Glyph);

// The frame of a windowed push button: disabled over pressed over hot over focused.
int ButtonFrame(const TSkinControlStates& State, bool Focused, bool Enabled);
// The frame of a speed button: down shows pressed whatever the mouse does.
int SpeedButtonFrame(const TSkinControlStates& State, bool Down, bool Enabled);
