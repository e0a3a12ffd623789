// Status bars and their panels (ComCtrlsStatusBar.cpp).
#pragma once

#include "ComCtrlsCommon.h"

VODED_ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised)
VODED_ENUM(TStatusPanelStyle, psText, psOwnerDraw)

class TCustomStatusBar;
class TStatusBar;
class TStatusPanel;

// An owner-drawn panel (style psOwnerDraw) is to be drawn in Rect on the bar's Canvas.
using TDrawPanelEvent =
    TDelegate<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

// One part of a status bar: its text, width, alignment and bevel.
class TStatusPanel : public TCollectionItem {
  VODED_DECLARE_CLASS(TStatusPanel, TCollectionItem)
 public:
  explicit TStatusPanel(TCollection* Collection);

  const String& Text() const { return FText; }
  void SetText(const String& Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel Value);
  TStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TStatusPanelStyle Value);
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);

 private:
  String FText;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  TStatusPanelBevel FBevel = pbLowered;
  TStatusPanelStyle FStyle = psText;
  TBiDiMode FBiDiMode = bdLeftToRight;
};

class TStatusPanels : public TControlItems<TStatusPanel, TCustomStatusBar> {
  VODED_DECLARE_CLASS(TStatusPanels, TOwnedCollection)
 public:
  using TControlItems::TControlItems;

 protected:
  void Update(TCollectionItem* Item) override;
};

// The system status bar (msctls_statusbar32): panels of given widths, the last one reaching
// the right edge, or one simple panel.
class TCustomStatusBar : public TWinControl {
  VODED_DECLARE_CLASS(TCustomStatusBar, TWinControl)
 public:
  explicit TCustomStatusBar(TComponent* AOwner);
  ~TCustomStatusBar() override;

  TStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TStatusPanels* Value);
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool Value);
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& Value);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool Value);
  // Hands the panels to the window.
  void UpdatePanels();
  // What owner-drawn panels are drawn with; lent the DC they are drawn on.
  TCanvas* Canvas() const { return FCanvas.get(); }
  // Draws Panel in Rect of DC through DrawPanel, the canvas lent DC meanwhile.
  void DrawPanelOn(HDC DC, TStatusPanel* Panel, const TRect& Rect);
  // Someone draws the owner-drawn panels (TStatusBar: an OnDrawPanel handler is set).
  virtual bool PanelsDrawn() const { return false; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  void DestroyWnd() override;
  // An owner-drawn panel, on Canvas; the base draws nothing.
  virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);

 private:
  std::unique_ptr<TStatusPanels> FPanels;
  std::unique_ptr<TControlCanvas> FCanvas;
  bool FSimplePanel = false;
  String FSimpleText;
  bool FSizeGrip = true;
};

class TStatusBar : public TCustomStatusBar {
  VODED_DECLARE_CLASS(TStatusBar, TCustomStatusBar)
 public:
  using TCustomStatusBar::TCustomStatusBar;

  bool PanelsDrawn() const override { return static_cast<bool>(OnDrawPanel); }

  // Draws the panels of style psOwnerDraw.
  TDrawPanelEvent OnDrawPanel;

 protected:
  void DrawPanel(TStatusPanel* Panel, const TRect& Rect) override;
};
