// Tool bars and their buttons (ComCtrlsToolBar*.cpp).
#pragma once

#include "ComCtrlsCommon.h"

class TMenuItem;
class TMenu;
class TMainMenu;
class TPopupMenu;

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
