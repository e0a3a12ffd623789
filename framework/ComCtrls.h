// ComCtrls: thin wrappers over the common controls (comctl32): status bars, tool bars and
// their buttons, progress and track bars, up-down controls, date pickers.
//
// Each class subclasses its system control under its own class name (CreateParams'
// SubClassOf); the common control class is registered first with EnsureCommonControl.
// Classes may live in files of their own (ComCtrls<Kind>.cpp); all are declared here.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <vector>

#include "Controls.h"

// Registers the common control classes of Classes (ICC_* flags) once per process.
void EnsureCommonControl(DWORD Classes);

// ---------------------------------------------------------------------------------------------
// Progress bars, track bars and up-down controls. Each keeps its range and position and hands
// them to its window when the window is made.

// What the three share: the range's ends and the position kept while there is no window.
class TRangeControl : public TWinControl {
  VODED_DECLARE_CLASS(TRangeControl, TWinControl)
 public:
  int Min() const { return FMin; }
  void SetMin(int Value) { SetRange(Value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetRange(FMin, Value); }

 protected:
  // Reversible: the maximum may lie below the minimum (else it is raised to the minimum).
  TRangeControl(TComponent* AOwner, int AMax, bool Reversible);
  void SetRange(int AMin, int AMax);
  // The range has changed: the control hands it to its window and keeps its position inside.
  virtual void RangeChanged() = 0;
  // Value held inside the range.
  int Clamped(int Value) const;

  int FMin = 0;
  int FMax;
  int FPosition = 0;

 private:
  bool FReversible;
};

VODED_ENUM(TProgressBarOrientation, pbHorizontal, pbVertical)

class TProgressBar : public TRangeControl {
  VODED_DECLARE_CLASS(TProgressBar, TRangeControl)
 public:
  explicit TProgressBar(TComponent* AOwner);

  // Position as the window holds it (clamped to the range).
  int Position();
  void SetPosition(int Value);
  int Step() const { return FStep; }
  void SetStep(int Value);
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation Value);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool Value);
  void StepIt();
  void StepBy(int Delta) { SetPosition(Position() + Delta); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void RangeChanged() override;

 private:
  int FStep = 10;
  TProgressBarOrientation FOrientation = pbHorizontal;
  bool FSmooth = false;
};

VODED_ENUM(TTrackBarOrientation, trHorizontal, trVertical)
VODED_ENUM(TTickMark, tmBottomRight, tmTopLeft, tmBoth)
VODED_ENUM(TTickStyle, tsNone, tsAuto, tsManual)

class TTrackBar : public TRangeControl {
  VODED_DECLARE_CLASS(TTrackBar, TRangeControl)
 public:
  explicit TTrackBar(TComponent* AOwner);

  int Position() const { return FPosition; }
  void SetPosition(int Value);
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation Value);
  int Frequency() const { return FFrequency; }
  void SetFrequency(int Value);
  int LineSize() const { return FLineSize; }
  void SetLineSize(int Value);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value);
  TTickMark TickMarks() const { return FTickMarks; }
  void SetTickMarks(TTickMark Value);
  TTickStyle TickStyle() const { return FTickStyle; }
  void SetTickStyle(TTickStyle Value);

  // The position changed, by the user or by the program.
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  virtual void Changed();
  void RangeChanged() override;

 private:
  int FFrequency = 1;
  int FLineSize = 1;
  int FPageSize = 2;
  TTrackBarOrientation FOrientation = trHorizontal;
  TTickMark FTickMarks = tmBottomRight;
  TTickStyle FTickStyle = tsAuto;
};

VODED_ENUM(TUDOrientation, udHorizontal, udVertical)
VODED_ENUM(TUDBtnType, btNext, btPrev)

using TUDClickEvent = TDelegate<void(TObject* Sender, TUDBtnType Button)>;

// Two arrow buttons that step Position; with an Associate the system keeps its text as the
// number.
class TUpDown : public TRangeControl {
  VODED_DECLARE_CLASS(TUpDown, TRangeControl)
 public:
  explicit TUpDown(TComponent* AOwner);

  int Position();
  void SetPosition(int Value);
  int Increment() const { return FIncrement; }
  void SetIncrement(int Value);
  TUDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TUDOrientation Value);
  TWinControl* Associate() const { return FAssociate; }
  void SetAssociate(TWinControl* Value);
  bool Wrap() const { return FWrap; }
  void SetWrap(bool Value);
  bool ArrowKeys() const { return FArrowKeys; }
  void SetArrowKeys(bool Value);
  bool Thousands() const { return FThousands; }
  void SetThousands(bool Value);

  // An arrow was clicked (also on every auto-repeat step).
  TUDClickEvent OnArrowClick;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void RangeChanged() override;

 private:
  int FIncrement = 1;
  TUDOrientation FOrientation = udVertical;
  TWinControl* FAssociate = nullptr;
  bool FWrap = false;
  bool FArrowKeys = true;
  bool FThousands = true;
  // The arrow the system is stepping for, from its notice before the step; reported with the
  // position after it.
  int FClickedArrow = -1;
};

// --- Status bars ------------------------------------------------------------------------------

VODED_ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised)
VODED_ENUM(TStatusPanelStyle, psText, psOwnerDraw)

class TCustomStatusBar;
class TStatusBar;
class TStatusPanel;
using TRect = RECT;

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

class TStatusPanels : public TOwnedCollection {
  VODED_DECLARE_CLASS(TStatusPanels, TOwnedCollection)
 public:
  explicit TStatusPanels(TCustomStatusBar* Bar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int Index) const {
    return static_cast<TStatusPanel*>(TCollection::Items(Index));
  }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TCustomStatusBar* FBar;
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

// --- Tool bars (ComCtrlsToolBar*.cpp) ----------------------------------------------------------

class TImageList;
class TMenuItem;
class TMenu;
class TMainMenu;
class TPopupMenu;
using TCustomImageList = TImageList;

VODED_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider)
VODED_ENUM(TCustomDrawStateItem, cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused,
           cdsDefault, cdsHot, cdsMarked, cdsIndeterminate)
using TCustomDrawState = TSet<TCustomDrawStateItem>;

class TToolBar;
class TToolButton;

using TTBCustomDrawEvent = TDelegate<void(TToolBar* Sender, const TRect& ARect, bool& DefaultDraw)>;
using TTBCustomDrawBtnEvent = TDelegate<void(TToolBar* Sender, TToolButton* Button,
                                             TCustomDrawState State, bool& DefaultDraw)>;

// The custom-draw item state bits (CDIS_*) as a draw state.
TCustomDrawState CustomDrawStateOf(UINT ItemState);

// A button of a TToolBar: a windowless control whose parent is the bar (SetParent adds it).
// The bar's window draws it and takes its clicks; the control keeps what the bar shows and
// follows its place there.
class TToolButton : public TGraphicControl {
  VODED_DECLARE_CLASS(TToolButton, TGraphicControl)
  friend class TToolBar;

 public:
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;

  // The bar this button sits on, or nullptr.
  TToolBar* ToolBar() const;
  // Position among the bar's buttons, or -1.
  int Index() const;

  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle Value);
  // Check buttons: checked. Other buttons: shown pressed.
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // Neighbouring grouped check buttons form a radio group.
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool Value);
  // Opened under the button: by its arrow (tbsDropDown) or by a click.
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* Value);
  // Caption and Enabled follow the item; the item's sub-items drop down from the button.
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* Value);

  // OnClick; then a menu item's sub-items or a drop-down menu open (tbsDropDown buttons open
  // theirs from the arrow), or the menu item runs.
  void Click() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;

 private:
  // Tells the bar that what it shows of this button changed.
  void Changed();
  int FImageIndex = -1;
  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false;
  bool FGrouped = false;
  TPopupMenu* FDropdownMenu = nullptr;
  TMenuItem* FMenuItem = nullptr;
  int FCommand = 0;  // the identifier of its entry in the bar's window
};

// The system tool bar (ToolbarWindow32) with its buttons. NM_CUSTOMDRAW from the window calls
// OnCustomDraw for the bar and OnCustomDrawButton for each button, with Canvas on the
// custom-draw DC; DefaultDraw false skips the system's drawing of that stage.
class TToolBar : public TWinControl {
  VODED_DECLARE_CLASS(TToolBar, TWinControl)
  friend class TToolButton;

 public:
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;

  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TToolButton* Buttons(int Index) const { return FButtons.at(static_cast<size_t>(Index)); }

  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool Value);
  // The bar's height follows its buttons (a picture with its caption under it) once it has
  // its window.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // One button per top-level item of the menu (its MenuItem set); nullptr takes them away.
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);

  // Draws on the custom-draw DC while OnCustomDraw or OnCustomDrawButton runs.
  TCanvas* Canvas();

  // The whole bar, before the system draws it (CDDS_PREPAINT).
  TTBCustomDrawEvent OnCustomDraw;
  // Each button, before the system draws it (CDDS_ITEMPREPAINT). Left DefaultDraw true, the
  // system draws the picture and the text over what the handler painted, not its own edges
  // and background.
  TTBCustomDrawBtnEvent OnCustomDrawButton;

  // Opens the button's drop-down menu (or its menu item's sub-items) under it, the button
  // shown pressed while the menu is open. False when it has none.
  bool TrackMenu(TToolButton* Button);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void WMPrintClient(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

 private:
  void InsertButton(TToolButton* Button);
  void RemoveButton(TControl* Button);
  TToolButton* FindButton(int Command) const;
  // Hands every button to the window again, then places the button controls.
  void RebuildButtons();
  // Hands one button's text, picture, state and style to the window.
  void UpdateButton(TToolButton* Button);
  void UpdateButtonBounds();
  void UpdateImages();
  void GroupChanged(TToolButton* Button);
  void ReadButtonStates();
  // Follows the menu items' captions and enabling and a re-made image list.
  void CatchUp();
  LRESULT CustomDraw(NMTBCUSTOMDRAW& Draw);
  void ClearMenuButtons();

  std::vector<TToolButton*> FButtons;
  std::vector<TToolButton*> FMenuButtons;  // made by SetMenu
  std::unique_ptr<TControlCanvas> FCanvas;
  TCustomImageList* FImages = nullptr;
  TMainMenu* FMenu = nullptr;
  TMenu* FTrackedMenu = nullptr;  // the menu whose items an open drop-down shows
  int FNextCommand = 1;
  bool FFlat = false;
  bool FShowCaptions = false;
  bool FAutoSize = false;
  bool FSkipButtons = false;     // the bar's own stage was skipped: skip every button too
  int FNotifying = 0;            // inside the window's notifications
  bool FRebuildPending = false;  // a rebuild is posted
};

// ---------------------------------------------------------------------------------------------
// Date pickers (ComCtrlsDateTime.cpp).

VODED_ENUM(TDateTimeKind, dtkDate, dtkTime)
VODED_ENUM(TDTDateMode, dmComboBox, dmUpDown)

// Days since 30 December 1899, the fraction being the time of day.
using TDateTime = double;

// The system date and time picker (SysDateTimePick32); the calendar drops down from it.
class TDateTimePicker : public TWinControl {
  VODED_DECLARE_CLASS(TDateTimePicker, TWinControl)
 public:
  explicit TDateTimePicker(TComponent* AOwner);

  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind Value);
  TDTDateMode DateMode() const { return FDateMode; }
  void SetDateMode(TDTDateMode Value);
  TDateTime DateTime();
  void SetDateTime(TDateTime Value);
  // The calendar that drops down, nullptr while it is closed.
  HWND CalendarHandle();
  bool DroppedDown() { return CalendarHandle() != nullptr; }

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;

 private:
  TDateTimeKind FKind = dtkDate;
  TDTDateMode FDateMode = dmComboBox;
  TDateTime FDateTime = 0;
};

// SYSTEMTIME and TDateTime both ways (whole milliseconds).
TDateTime SystemTimeToDateTime(const SYSTEMTIME& Time);
SYSTEMTIME DateTimeToSystemTime(TDateTime Value);

// ---------------------------------------------------------------------------------------------
// Tab controls and page controls (ComCtrlsTabs.cpp, ComCtrlsPages.cpp).

VODED_ENUM(TTabPosition, tpTop, tpBottom, tpLeft, tpRight)
VODED_ENUM(TTabStyle, tsTabs, tsButtons, tsFlatButtons)

// AllowChange false keeps the selection where it is.
using TTabChangingEvent = TDelegate<void(TObject* Sender, bool& AllowChange)>;

// The system tab control (SysTabControl32). The window holds the tabs; the control keeps their
// captions and pictures to hand them to a recreated window. The client area of the control is
// the display area under the tabs (TCM_ADJUSTRECT), so aligned children sit in it. The system
// adds its own scroll arrows (an msctls_updown32 child) when single-line tabs do not fit.
class TCustomTabControl : public TWinControl {
  VODED_DECLARE_CLASS(TCustomTabControl, TWinControl)
 public:
  explicit TCustomTabControl(TComponent* AOwner);
  ~TCustomTabControl() override;

  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition Value);
  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle Value);
  // Left and right tabs are always in rows (the system draws vertical tabs only so).
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // The selected tab, -1 for none.
  int TabIndex();
  void SetTabIndex(int Value);
  int TabCount() const { return static_cast<int>(FItems.size()); }
  // The tab under P (client coordinates), -1 for none.
  int IndexOfTabAt(POINT P);
  // The rectangle of tab Index in client coordinates (empty when it has none).
  RECT TabRect(int Index);
  // The area the tabs leave for the pages, in client coordinates.
  RECT DisplayRect();

  // The selection is about to move (by the user); may forbid it.
  TTabChangingEvent OnChanging;
  // The selection moved (by the user).
  TNotifyEvent OnChange;

 protected:
  // One tab as the window holds it.
  struct TTabItem {
    String Caption;
    int ImageIndex = -1;
    void* Data = nullptr;
    bool operator==(const TTabItem&) const = default;
  };
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  void AdjustClientRect(RECT& Rect) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CMDialogKey(TMessage& Message) override;
  virtual bool CanChange();
  virtual void Change();
  // The tab list changes: the window is told, the display area realigned.
  void InsertTab(int Index, const TTabItem& Item);
  void DeleteTab(int Index);
  void SetTab(int Index, const TTabItem& Item);
  void ClearTabs();
  // Makes the tabs Items, telling the window only what differs (a tab added or removed among
  // hundreds costs one message, not hundreds).
  void ReplaceTabs(const std::vector<TTabItem>& Items);
  const TTabItem& TabItem(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  // Moves the selection by one tab (Ctrl+Tab), through CanChange and Change.
  virtual void SelectNextTab(bool GoForward);

 private:
  void SendItem(UINT Msg, int Index, const TTabItem& Item);
  void UpdateImages();

  std::vector<TTabItem> FItems;
  TTabPosition FTabPosition = tpTop;
  TTabStyle FStyle = tsTabs;
  bool FMultiLine = false;
  TCustomImageList* FImages = nullptr;
  int FTabIndex = -1;  // kept while there is no window
};

// A tab control whose tabs are a list of strings; the pages are the program's business.
class TTabControl : public TCustomTabControl {
  VODED_DECLARE_CLASS(TTabControl, TCustomTabControl)
 public:
  explicit TTabControl(TComponent* AOwner);
  ~TTabControl() override;

  TStrings* Tabs() const;
  void SetTabs(TStrings* Value);

 private:
  void TabsChanged(TObject* Sender);
  std::unique_ptr<TStringList> FTabs;
};

class TPageControl;

// One page of a TPageControl: a plain window in the display area, with its tab's caption
// (Caption) and picture. Only the active page is visible.
class TTabSheet : public TWinControl {
  VODED_DECLARE_CLASS(TTabSheet, TWinControl)
  friend class TPageControl;

 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  // Puts the page on Value (its parent too), or takes it off with nullptr.
  void SetPageControl(TPageControl* Value);
  // Place among the pages; setting it reorders the tabs.
  int PageIndex() const;
  void SetPageIndex(int Value);
  // Place among the visible tabs, -1 when the tab is hidden.
  int TabIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);

 protected:
  void CMTextChanged(TMessage& Message) override;

 private:
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

// Pages with tabs: each TTabSheet child has a tab while its TabVisible holds; choosing a tab
// shows its page and hides the one before.
class TPageControl : public TCustomTabControl {
  VODED_DECLARE_CLASS(TPageControl, TCustomTabControl)
  friend class TTabSheet;

 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* Value);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  // The next (or previous) page with a visible tab after Current, wrapping round.
  TTabSheet* FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible);
  void SelectNextPage(bool GoForward);

 protected:
  void Dispatch(TMessage& Message) override;
  void AlignControls(TControl* AControl, RECT& Rect) override;
  void Change() override;
  void Loaded() override;
  void SelectNextTab(bool GoForward) override;

 private:
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void MovePage(TTabSheet* Page, int Index);
  // Hands the visible pages' tabs to the window again, the active one selected.
  void UpdateTabs();
  TTabSheet* PageForTab(int TabIndex) const;
  void ShowActivePage(TTabSheet* Page);

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Header controls (ComCtrlsHeader.cpp).

class THeaderControl;

// One part of a header: its text, width, alignment and picture.
class THeaderSection : public TCollectionItem {
  VODED_DECLARE_CLASS(THeaderSection, TCollectionItem)
 public:
  explicit THeaderSection(TCollection* Collection);

  const String& Text() const { return FText; }
  void SetText(const String& Value);
  // As the window holds it once there is one (the user may have dragged it).
  int Width() const;
  void SetWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // A picture of the header's Images; -1 none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // Clicks on the section reach OnSectionClick.
  bool AllowClick() const { return FAllowClick; }
  void SetAllowClick(bool Value) { FAllowClick = Value; }
  // Edges in the header's client coordinates.
  int Left() const;
  int Right() const { return Left() + Width(); }

 private:
  friend class THeaderControl;
  THeaderControl* Header() const;
  String FText;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  int FImageIndex = -1;
  bool FAllowClick = true;
};

class THeaderSections : public TOwnedCollection {
  VODED_DECLARE_CLASS(THeaderSections, TOwnedCollection)
 public:
  explicit THeaderSections(THeaderControl* Header);
  THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
  THeaderSection* Items(int Index) const {
    return static_cast<THeaderSection*>(TCollection::Items(Index));
  }
  THeaderControl* Header() const { return FHeader; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  THeaderControl* FHeader;
};

using TSectionNotifyEvent = TDelegate<void(THeaderControl* HeaderControl, THeaderSection* Section)>;

// The system header (SysHeader32) with its sections; the user resizes them by dragging the
// dividers.
class THeaderControl : public TWinControl {
  VODED_DECLARE_CLASS(THeaderControl, TWinControl)
 public:
  explicit THeaderControl(TComponent* AOwner);
  ~THeaderControl() override;

  THeaderSections* Sections() const { return FSections.get(); }
  void SetSections(THeaderSections* Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // The system highlights the section under the mouse.
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  // Hands the sections to the window (all, or the one that changed).
  void UpdateSections();
  void UpdateSection(int Index);

  // A section was clicked (sections with AllowClick).
  TSectionNotifyEvent OnSectionClick;
  // The user has finished dragging a section's divider; its Width is the new one.
  TSectionNotifyEvent OnSectionResize;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class THeaderSection;
  // The window's item for Section. The picture index goes only with a picture: the system
  // takes any index given as asking for one.
  static HDITEMA ItemOf(const THeaderSection* Section, bool HasImages);
  void UpdateImages();
  // The notification's section, re-found by index (handlers may free sections).
  THeaderSection* SectionAt(int Index) const;
  std::unique_ptr<THeaderSections> FSections;
  TCustomImageList* FImages = nullptr;
  bool FHotTrack = false;
  bool FUpdating = false;  // the window's items are being set from the sections
};

// ---------------------------------------------------------------------------------------------
// List views (ComCtrlsListView*.cpp).

VODED_ENUM(TViewStyle, vsIcon, vsSmallIcon, vsList, vsReport)
// What a column click sorts by: nothing, or (stText, stBoth) the clicked column's texts;
// stData leaves the order to OnCompare.
VODED_ENUM(TSortType, stNone, stData, stText, stBoth)

class TCustomListView;
class TListItems;

// One column of the report view.
class TListColumn : public TCollectionItem {
  VODED_DECLARE_CLASS(TListColumn, TCollectionItem)
 public:
  explicit TListColumn(TCollection* Collection);

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // As the window holds it once there is one (the user may have dragged it).
  int Width() const;
  void SetWidth(int Value);
  // The first column is always left-aligned by the system.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

 private:
  friend class TCustomListView;
  TCustomListView* ListView() const;
  String FCaption;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
};

class TListColumns : public TOwnedCollection {
  VODED_DECLARE_CLASS(TListColumns, TOwnedCollection)
 public:
  explicit TListColumns(TCustomListView* ListView);
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int Index) const {
    return static_cast<TListColumn*>(TCollection::Items(Index));
  }
  TCustomListView* ListView() const { return FListView; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TCustomListView* FListView;
};

// One item: its caption, the texts of the further columns and a picture. The window asks for
// them when it draws (the list keeps no copy of its own).
class TListItem : public TPersistent {
  VODED_DECLARE_CLASS(TListItem, TPersistent)
 public:
  explicit TListItem(TListItems* Owner);
  ~TListItem() override;

  TListItems* Owner() const { return FOwner; }
  TCustomListView* ListView() const;
  // Position in the list (the row shown); in owner-data mode the row OnData was asked for.
  int Index() const;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // Texts of columns 1, 2, ...
  TStrings* SubItems() const;
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  bool Selected() const;
  void SetSelected(bool Value);
  void* Data() const { return FData; }
  void SetData(void* Value) { FData = Value; }
  // The text shown in Column (0 the caption), empty when there is none.
  String ColumnText(int Column) const;
  // Redraws the item's row.
  void Update();
  // Removes the item from its list and frees it.
  void Delete();

 private:
  friend class TListItems;
  friend class TCustomListView;
  void SubItemsChanged(TObject* Sender);
  TListItems* FOwner;
  String FCaption;
  std::unique_ptr<TStringList> FSubItems;
  int FImageIndex = -1;
  void* FData = nullptr;
  int FIndex = -1;  // kept by the list
};

// The items of a list view. In owner-data mode the list holds only a count: Item builds a
// passing item through OnData.
class TListItems : public TPersistent {
  VODED_DECLARE_CLASS(TListItems, TPersistent)
 public:
  explicit TListItems(TCustomListView* Owner);
  ~TListItems() override;

  TCustomListView* Owner() const { return FOwner; }
  int Count() const;
  // Owner-data mode: how many rows the list shows.
  void SetCount(int Value);
  TListItem* Add();
  TListItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  TListItem* Item(int Index);
  TListItem* operator[](int Index) { return Item(Index); }
  int IndexOf(const TListItem* Value) const;
  // The window is not redrawn between them.
  void BeginUpdate();
  void EndUpdate();

 protected:
  // "Rows": a list of rows, each a string (the caption) or a list of strings (caption, then
  // sub-items) with at most one integer among them (the image index).
  void DefineProperties(TFiler* Filer) override;

 private:
  friend class TCustomListView;
  friend class TListItem;
  void ReadRows(TReader* Reader);
  void Renumber(int From);
  // Hands the item at Index to the window.
  void InsertInWindow(int Index);
  TCustomListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
  int FCount = 0;  // owner-data mode
  int FUpdateCount = 0;
};

using TLVColumnClickEvent = TDelegate<void(TObject* Sender, TListColumn* Column)>;
using TLVOwnerDataEvent = TDelegate<void(TObject* Sender, TListItem* Item)>;
// Compare < 0 puts Item1 first. Data is the column being sorted by.
using TLVCompareEvent =
    TDelegate<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;
using TLVSelectItemEvent = TDelegate<void(TObject* Sender, TListItem* Item, bool Selected)>;

// The system list view (SysListView32) in its four views. The items live in TListItems and
// the window asks for their texts and pictures as it draws; with OwnerData it holds only a
// count and OnData fills each row it draws (a million rows cost no memory).
class TCustomListView : public TWinControl {
  VODED_DECLARE_CLASS(TCustomListView, TWinControl)
 public:
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;

  TListColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TListColumns* Value);
  TListItems* Items() const { return FItems.get(); }
  void SetItems(TListItems* Value);
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle Value);
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* Value);
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* Value);
  bool OwnerData() const { return FOwnerData; }
  void SetOwnerData(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value);
  bool GridLines() const { return FGridLines; }
  void SetGridLines(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool Value);
  // Column headers act as buttons (OnColumnClick, sorting).
  bool ColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool Value);
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType Value);
  // The column last sorted by and whether downwards.
  int SortColumn() const { return FSortColumn; }
  bool SortDescending() const { return FSortDescending; }

  // The first selected row, -1 none; setting selects that row alone.
  int ItemIndex();
  void SetItemIndex(int Value);
  TListItem* Selected();
  int SelCount();
  // The header window of the report view, nullptr without a window.
  HWND HeaderHandle();
  // Sorts by SortColumn (OnCompare when set, else the column's text); owner data: nothing.
  void AlphaSort();
  // Sorts by Column in the given direction.
  void SortBy(int Column, bool Descending);

  // A column header was clicked; with SortType stText or stBoth the list sorts by it first
  // (a second click on the same column reverses the order).
  TLVColumnClickEvent OnColumnClick;
  TLVOwnerDataEvent OnData;
  TLVCompareEvent OnCompare;
  TLVSelectItemEvent OnSelectItem;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TListColumn;
  friend class TListColumns;
  friend class TListItems;
  friend class TListItem;
  void UpdateColumns();
  void UpdateColumn(int Index);
  void UpdateImages();
  void UpdateExStyle();
  // A row handed out for owner data, filled by OnData.
  TListItem* OwnerDataItem(int Index);
  LRESULT DisplayInfo(NMHDR* Header);
  void ColumnClicked(int Column);
  std::unique_ptr<TListColumns> FColumns;
  std::unique_ptr<TListItems> FItems;
  std::unique_ptr<TListItem> FDataItem;  // owner-data rows pass through this one
  TCustomImageList* FLargeImages = nullptr;
  TCustomImageList* FSmallImages = nullptr;
  TViewStyle FViewStyle = vsIcon;
  TSortType FSortType = stNone;
  TBorderStyle FBorderStyle = bsSingle;
  int FSortColumn = 0;
  bool FSorted = false;  // sorted by SortColumn since
  bool FSortDescending = false;
  bool FOwnerData = false;
  bool FMultiSelect = false;
  bool FRowSelect = false;
  bool FGridLines = false;
  bool FHideSelection = true;
  bool FShowColumnHeaders = true;
  bool FColumnClick = true;
};

class TListView : public TCustomListView {
  VODED_DECLARE_CLASS(TListView, TCustomListView)
 public:
  using TCustomListView::TCustomListView;
};
