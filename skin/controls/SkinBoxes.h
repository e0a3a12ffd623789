// SkinBoxes: containers in the skin's face colour. Panels are only recoloured; dialog
// statics, size grips and status bars are filled or drawn from the skin; group boxes are
// redrawn as a rounded frame with their caption; tool bars get a skinned background.
#pragma once

#include "Winsubclass.h"

// Panels: the face colour carried by the framework's parent-colour rules; no subclassing.
class TSkinBox : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinBox, TSkinControl)

 public:
  using TSkinControl::TSkinControl;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  void AfterProc(TMessage&) override {}
};

// Windows known by handle (dialogs, tool bar windows): erased in the face colour, their
// static children painted on it.
class TSkinBoxH : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinBoxH, TSkinControl)

 public:
  using TSkinControl::TSkinControl;

  bool BeforeProc(TMessage& Message) override;
};

// Group boxes: a rounded frame in the shadow colour and the caption on the face colour.
// FMode 1 (a framework control): the skin paints the whole box itself.
class TSkinGroupBox : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinGroupBox, TSkinControl)

 public:
  using TSkinControl::TSkinControl;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  bool BeforeProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  void DefaultDraw(HDC DC, const RECT& Rect);
};

// Status bars drawn wholly from [StatusBarEdges] (frames: 1 lowered, 2 raised, 3 no bevel),
// composed in the shared back buffer.
class TSkinStatusBar : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinStatusBar, TSkinControl)

 public:
  using TSkinControl::TSkinControl;

  bool BeforeProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  // One panel's background: the skin's frame, or a plain bevel without a skin image.
  void drawitem(HDC DC, const RECT& Rect, int Frame);
  void Defaultpaint(TCanvas* Canvas, const RECT& Rect, int Frame);

 private:
  void PanelBackground(TCanvas* Canvas, const RECT& Rect, int Frame);
};

// Transparent objects: erased in the face colour, and painted on it (the DC's background
// colour while the object paints into a DC handed to it).
class TSkinTransObj : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinTransObj, TSkinControl)

 public:
  using TSkinControl::TSkinControl;

  bool BeforeProc(TMessage& Message) override;
  void AfterProc(TMessage& Message) override;
  void ERASEBKGND(HDC DC);

 private:
  // The DC's own background colour while the object paints; not FSavedColor, which may hold
  // the control's colour.
  COLORREF FSavedBkColor = CLR_INVALID;
};

// Size grips by handle: filled in the face colour after each paint.
class TSkinSizer : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinSizer, TSkinControl)

 public:
  using TSkinControl::TSkinControl;

  void DrawControl(HDC DC, const RECT& Rect) override;
};

// Tool bars: the background is the skin's [Toolbar] picture stretched over the client area,
// or, without one, a vertical gradient from a light face colour to a dark caption colour.
class TSkinToolbar : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinToolbar, TSkinControl)

 public:
  using TSkinControl::TSkinControl;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  void Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                TSkinFormLink* SkinForm) override;
  bool BeforeProc(TMessage& Message) override;
  void SkinChange() override;
  void ERASEBKGND(TMessage& Message);

  // The gradient's ends: top (light) and bottom (dark).
  TColor FLight = 0;
  TColor FDark = 0;

 private:
  void GetColors();
};

// Status bar panel frames of [StatusBarEdges].
constexpr int StatusFrameLowered = 1;
constexpr int StatusFrameRaised = 2;
constexpr int StatusFrameNone = 3;
