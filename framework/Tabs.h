// Tabs: the tab set, a row of tabs hanging from a bar (the older control under notebooks and
// sheet lists), drawn by the control itself. When the tabs do not fit, a scroller (two arrow
// buttons, a horizontal system up-down control) at the right end moves the first shown tab.
#pragma once

#include <windows.h>

#include <memory>

#include "Controls.h"

class TTabSet;

// AllowChange false keeps the selection where it is.
using TTabChangeEvent = TDelegate<void(TObject* Sender, int NewTab, bool& AllowChange)>;

// The scroller of a tab set: left and right arrows that move its FirstIndex by one.
class TTabScroller : public TWinControl {
  VODED_DECLARE_CLASS(TTabScroller, TWinControl)
 public:
  explicit TTabScroller(TComponent* AOwner);

  // The range of first tabs and the one now first, as the arrows step it.
  void SetRange(int Max, int Position);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;

 private:
  int FMax = 0;
  int FPosition = 0;
};

class TTabSet : public TCustomControl {
  VODED_DECLARE_CLASS(TTabSet, TCustomControl)
 public:
  // A tab is as wide as its caption plus this.
  static constexpr int TabPadding = 14;
  // What a visible scroller takes from the room of the tabs, besides the end margin.
  static constexpr int ScrollerRoom = 12;
  static constexpr int ScrollerWidth = 24;

  explicit TTabSet(TComponent* AOwner);
  ~TTabSet() override;

  TStrings* Tabs() const;
  void SetTabs(TStrings* Value);
  // The selected tab, -1 for none.
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int Value);
  // The first tab shown (the scroller moves it).
  int FirstIndex() const { return FFirstIndex; }
  void SetFirstIndex(int Value);
  int StartMargin() const { return FStartMargin; }
  void SetStartMargin(int Value);
  int EndMargin() const { return FEndMargin; }
  void SetEndMargin(int Value);
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Value);
  TColor UnselectedColor() const { return FUnselectedColor; }
  void SetUnselectedColor(TColor Value);

  TTabScroller* Scroller() const { return FScroller; }
  // The scroller is shown: the tabs from the first one on do not all fit, or some are
  // scrolled out on the left.
  bool ScrollerShown() const { return FScrollerShown; }
  // Where tab Index is drawn (client coordinates); empty when it is not shown. A tab that does
  // not fit is left out and a later, narrower one may still be shown.
  RECT ItemRect(int Index);
  // The tab under P, -1 for none.
  int ItemAtPos(POINT P);

  // The user picks another tab; may forbid it.
  TTabChangeEvent OnChange;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;
  void CreateWindowDone() override;
  void CMFontChanged(TMessage& Message) override;

 private:
  friend class TTabScroller;
  void TabsChanged(TObject* Sender);
  // Works out which tabs fit and where; shows or hides the scroller.
  void Layout();
  int TabWidth(int Index);
  bool Fits(int Index);

  std::unique_ptr<TStringList> FTabs;
  TTabScroller* FScroller = nullptr;  // owned as a component (the first one)
  std::vector<RECT> FRects;           // per tab, empty when not shown
  int FTabIndex = -1;
  int FFirstIndex = 0;
  int FStartMargin = 5;
  int FEndMargin = 16;
  TColor FSelectedColor = clBtnFace;
  TColor FUnselectedColor = clWindow;
  bool FScrollerShown = false;
};
