// TToolBar and TToolButton: the system tool bar, its buttons kept as windowless controls.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "ComCtrls.h"
#include "ImgList.h"
#include "Menus.h"
#include "Messages.h"

// Registers each property by name with its getter and setter; DropdownMenu has a setter that does
// not call Changed, because the menu is not part of the button's entry in the window.
VODED_BEGIN_CLASS(TToolButton)
    .Property("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex)
    .Property("Style", &TToolButton::Style, &TToolButton::SetStyle)
    .Property("Down", &TToolButton::Down, &TToolButton::SetDown)
    .Property("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped)
    .Property("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu)
    .Property("MenuItem", &TToolButton::MenuItem, &TToolButton::SetMenuItem) VODED_END_CLASS

    VODED_BEGIN_CLASS(TToolBar)
    .Property("Flat", &TToolBar::Flat, &TToolBar::SetFlat)
    .Property("Images", &TToolBar::Images, &TToolBar::SetImages)
    .Property("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions)
    .Property("AutoSize", &TToolBar::AutoSize, &TToolBar::SetAutoSize)
    .Property("Menu", &TToolBar::Menu, &TToolBar::SetMenu)
    .Property("OnCustomDraw", &TToolBar::OnCustomDraw)
    .Property("OnCustomDrawButton", &TToolBar::OnCustomDrawButton) VODED_END_CLASS

    namespace {
  // Separators and dividers are handled alike throughout: no caption, no BTNS_AUTOSIZE, and their
  // width travels in the picture slot.
  bool IsSeparator(TToolButtonStyle Style) {
    return Style == tbsSeparator || Style == tbsDivider;
  }

  // Gap a separator leaves between its neighbours.
  constexpr int SeparatorWidth = 8;

  // A check button that is Grouped also gets BTNS_GROUP, so the window keeps one checked button
  // per run; any style not listed falls back to a plain BTNS_BUTTON.
  BYTE ButtonStyleBits(const TToolButton* Button) {
    switch (Button->Style()) {
      case tbsCheck:
        return static_cast<BYTE>(BTNS_CHECK | (Button->Grouped() ? BTNS_GROUP : 0));
      case tbsDropDown:
        return BTNS_DROPDOWN;
      case tbsSeparator:
      case tbsDivider:
        return BTNS_SEP;
      default:
        return BTNS_BUTTON;
    }
  }

  // The window's menu handle of an item with sub-items, made first when the menu has none yet.
  HMENU SubMenuOf(TMenuItem * Item) {
    // Only an item with sub-items opens a menu; a leaf item gives nullptr, and TrackMenu then
    // returns false.
    if (!Item || Item->Count() == 0) return nullptr;
    // Asking the parent menu for its handle builds the menu's handles, so that the item's own
    // Handle below is a real submenu.
    if (TMenu* menu = Item->GetParentMenu()) menu->Handle();
    return Item->Handle();
  }

}  // namespace

// Each CDIS bit is tested on its own, so CDIS_SELECTED | CDIS_HOT gives {cdsSelected, cdsHot};
// bits not in the table are dropped.
TCustomDrawState CustomDrawStateOf(UINT ItemState) {
  static const struct {
    UINT Bit;
    TCustomDrawStateItem Item;
  } map[] = {{CDIS_SELECTED, cdsSelected},
             {CDIS_GRAYED, cdsGrayed},
             {CDIS_DISABLED, cdsDisabled},
             {CDIS_CHECKED, cdsChecked},
             {CDIS_FOCUS, cdsFocused},
             {CDIS_DEFAULT, cdsDefault},
             {CDIS_HOT, cdsHot},
             {CDIS_MARKED, cdsMarked},
             {CDIS_INDETERMINATE, cdsIndeterminate}};
  TCustomDrawState state;
  for (const auto& m : map)
    if (ItemState & m.Bit) state.Include(m.Item);
  return state;
}

// ---------------------------------------------------------------------------------------------
// TToolButton

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // A size to start with; once the button is on a bar, UpdateButtonBounds replaces it with the
  // window's item rectangle.
  SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() {
  // Marks the component as going before the bar drops it from its lists and from the window.
  Destroying();
  if (TToolBar* bar = ToolBar()) bar->RemoveButton(this);
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
}

TToolBar* TToolButton::ToolBar() const {
  // A parent that is not a TToolBar gives nullptr, so such a button never calls back into any bar.
  return dynamic_cast<TToolBar*>(Parent());
}

// The place in the bar's FButtons list, not the window's index; -1 when there is no bar or the
// button is not yet in the list, which UpdateButton uses to ignore it.
int TToolButton::Index() const {
  TToolBar* bar = ToolBar();
  if (!bar) return -1;
  auto it = std::find(bar->FButtons.begin(), bar->FButtons.end(), this);
  return it == bar->FButtons.end() ? -1 : static_cast<int>(it - bar->FButtons.begin());
}

void TToolButton::Changed() {
  // Every setter that alters the window's entry ends here; the bar then decides between an
  // in-place update and a rebuild.
  if (TToolBar* bar = ToolBar()) bar->UpdateButton(this);
}

void TToolButton::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed();
}

void TToolButton::SetDown(bool Value) {
  if (FDown == Value) return;
  FDown = Value;
  Changed();
  // Only pressing a grouped check button down releases its neighbours; SetDown(false) on them
  // cannot cascade, since false never reaches GroupChanged.
  if (Value && FGrouped && FStyle == tbsCheck)
    if (TToolBar* bar = ToolBar()) bar->GroupChanged(this);
}

void TToolButton::SetGrouped(bool Value) {
  if (FGrouped == Value) return;
  FGrouped = Value;
  Changed();
  // Turning Grouped on for a button that is already down enforces the group at once.
  if (FDown && FGrouped && FStyle == tbsCheck)
    if (TToolBar* bar = ToolBar()) bar->GroupChanged(this);
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value) {
  if (FDropdownMenu == Value) return;
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = Value;
  // The free notification clears FDropdownMenu in Notification when the menu is freed first.
  if (Value) Value->FreeNotification(this);
}

void TToolButton::SetMenuItem(TMenuItem* Value) {
  if (FMenuItem == Value) return;
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
  FMenuItem = Value;
  if (Value) {
    Value->FreeNotification(this);
    // Caption and enabled state are copied once here; later changes to the item are picked up by
    // the bar's CatchUp at each paint.
    SetCaption(Value->Caption());
    SetEnabled(Value->Enabled());
  }
  Changed();
}

void TToolButton::Click() {
  // OnClick fires first. Then a non-drop-down button with a popup or a submenu opens it, while a
  // button tied to a leaf item forwards the click to that item.
  TGraphicControl::Click();
  TToolBar* bar = ToolBar();
  // A drop-down button's menu opens from its arrow; its face is a plain button.
  if (bar && FStyle != tbsDropDown && (FDropdownMenu || (FMenuItem && FMenuItem->Count() > 0))) {
    bar->TrackMenu(this);
    return;
  }
  if (FMenuItem && FMenuItem->Count() == 0) FMenuItem->Click();
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
  // Clears whichever pointer refers to the component being freed, so Click and TrackMenu never see
  // a freed menu.
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDropdownMenu) FDropdownMenu = nullptr;
  if (AComponent == FMenuItem) FMenuItem = nullptr;
}

void TToolButton::Loaded() {
  TGraphicControl::Loaded();
  // UpdateButton ignores buttons still loading, so the loaded state is pushed to the window here.
  Changed();
}

void TToolButton::CMEnabledChanged(TMessage& Message) {
  TGraphicControl::CMEnabledChanged(Message);
  // The enabled, visible and text changes below all go into the window's entry, so each calls
  // Changed.
  Changed();
}

void TToolButton::CMVisibleChanged(TMessage& Message) {
  TGraphicControl::CMVisibleChanged(Message);
  Changed();
}

void TToolButton::CMTextChanged(TMessage& Message) {
  TGraphicControl::CMTextChanged(Message);
  Changed();
}

// ---------------------------------------------------------------------------------------------
// TToolBar

TToolBar::TToolBar(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  // The system window takes the clicks and the capture itself.
  FControlStyle = {csAcceptsControls, csDoubleClicks};
  // A default size and top alignment; the bar's height later follows its buttons when AutoSize is
  // set.
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
  SetColor(clBtnFace);
  SetParentColor(false);
}

TToolBar::~TToolBar() {
  Destroying();
  // Drops any device context the canvas still holds from custom drawing before the window goes.
  FCanvas->FreeHandle();
  if (FImages) FImages->RemoveFreeNotification(this);
  if (FMenu) FMenu->RemoveFreeNotification(this);
  // The buttons go with the other children; they no longer find this bar in its list.
  FButtons.clear();
  // Cleared for the same reason: the menu buttons are children too, and this list only points to
  // them.
  FMenuButtons.clear();
}

TCanvas* TToolBar::Canvas() {
  return FCanvas.get();
}

void TToolBar::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  if (HandleAllocated()) {
    const LONG_PTR style = GetWindowLongPtrA(FHandle, GWL_STYLE);
    // The flat style is switched on the live window without recreating it; Invalidate redraws the
    // buttons in the new style.
    SetWindowLongPtrA(FHandle, GWL_STYLE, Value ? style | TBSTYLE_FLAT : style & ~TBSTYLE_FLAT);
    Invalidate();
  }
}

void TToolBar::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  // A new list changes both the pictures and their size, so the entries are rebuilt after the list
  // is handed over.
  if (HandleAllocated()) {
    UpdateImages();
    RebuildButtons();
  }
}

void TToolBar::SetShowCaptions(bool Value) {
  if (FShowCaptions == Value) return;
  FShowCaptions = Value;
  // The window keeps its button size from the texts it once had: start afresh.
  if (HandleAllocated()) RecreateWnd();
}

void TToolBar::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  // Only the bounds are recomputed; the height is set there from the lowest visible button.
  UpdateButtonBounds();
}

void TToolBar::SetMenu(TMainMenu* Value) {
  if (FMenu == Value) return;
  // Buttons made for the old menu are deleted before the new menu's buttons are made.
  ClearMenuButtons();
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  // Menu buttons show their items' captions, so captions are forced on.
  SetShowCaptions(true);
  TMenuItem* items = Value->Items();
  for (int i = 0; i < items->Count(); ++i) {
    auto* button = new TToolButton(this);
    // The item is set before SetParent, so the button already has its caption when
    // CM_CONTROLLISTCHANGE adds it to the window.
    button->SetMenuItem(items->Items(i));
    FMenuButtons.push_back(button);
    button->SetParent(this);
  }
}

void TToolBar::ClearMenuButtons() {
  std::vector<TToolButton*> buttons;
  // Swapped out first: each deleted button calls RemoveButton, which erases it from FMenuButtons,
  // and that must not touch the vector being walked.
  buttons.swap(FMenuButtons);
  for (TToolButton* b : buttons) delete b;
}

void TToolBar::CreateParams(TCreateParams& Params) {
  // Registers the tool bar classes before the window class is used.
  EnsureCommonControl(ICC_BAR_CLASSES);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = TOOLBARCLASSNAMEA;
  // The framework places the bar; the system must not move or size it.
  Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  if (FFlat) Params.Style |= TBSTYLE_FLAT;
}

void TToolBar::CreateWindowDone() {
  TWinControl::CreateWindowDone();
  // The window must know the TBBUTTON size before any buttons are added.
  SendMessageA(FHandle, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // Drop-down buttons get a separate arrow that sends TBN_DROPDOWN, handled in Dispatch.
  SendMessageA(FHandle, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  UpdateImages();
  // Buttons added while there was no window get their entries now, after the image list so their
  // pictures resolve.
  RebuildButtons();
}

void TToolBar::UpdateImages() {
  if (!HandleAllocated()) return;
  HIMAGELIST list = FImages ? FImages->Handle() : nullptr;
  // A null list clears the window's pictures; the bitmap size then follows the list so the buttons
  // fit its pictures.
  SendMessageA(FHandle, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
  if (FImages)
    SendMessageA(FHandle, TB_SETBITMAPSIZE, 0, MAKELPARAM(FImages->Width(), FImages->Height()));
}

TToolButton* TToolBar::FindButton(int Command) const {
  // Linear search by command id; nullptr for ids not handed out by this bar.
  for (TToolButton* b : FButtons)
    if (b->FCommand == Command) return b;
  return nullptr;
}

void TToolBar::InsertButton(TToolButton* Button) {
  // A button already in the list is ignored; otherwise it gets the next command id, counted up and
  // never reused in this file.
  if (std::find(FButtons.begin(), FButtons.end(), Button) != FButtons.end()) return;
  Button->FCommand = FNextCommand++;
  FButtons.push_back(Button);
  RebuildButtons();
}

// Takes any TControl because CM_CONTROLLISTCHANGE reports every child removed; a child that is not
// a button is not found and nothing happens.
void TToolBar::RemoveButton(TControl* Button) {
  auto it = std::find(FButtons.begin(), FButtons.end(), Button);
  if (it == FButtons.end()) return;
  const int command = (*it)->FCommand;
  FButtons.erase(it);
  auto made = std::find(FMenuButtons.begin(), FMenuButtons.end(), Button);
  // Also forgotten as a menu button, so ClearMenuButtons does not delete it a second time.
  if (made != FMenuButtons.end()) FMenuButtons.erase(made);
  if (!HandleAllocated()) return;
  // Inside a notification the window's list must not shrink: the button is only hidden, and the
  // rebuild is deferred.
  if (FNotifying > 0) {
    // Hidden now, taken out by the rebuild once the window is done with its notification.
    SendMessageA(FHandle, TB_HIDEBUTTON, static_cast<WPARAM>(command), TRUE);
    RebuildButtons();
    return;
  }
  // TB_COMMANDTOINDEX gives -1 for an unknown id, so an entry already gone is skipped.
  const LRESULT index = SendMessageA(FHandle, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
  if (index >= 0) SendMessageA(FHandle, TB_DELETEBUTTON, static_cast<WPARAM>(index), 0);
  UpdateButtonBounds();
}

namespace {

// The entry owns its text, so the pointer handed to the window stays valid for the whole send.
struct TButtonEntry {
  BYTE State = 0;
  BYTE Style = 0;
  int Image = I_IMAGENONE;
  String Text;
};

TButtonEntry EntryOf(TToolButton* Button, bool ShowCaptions) {
  TButtonEntry e;
  const bool check = Button->Style() == tbsCheck;
  TMenuItem* item = Button->MenuItem();
  // A button tied to a menu item is enabled only while both it and the item are.
  const bool enabled = Button->Enabled() && (!item || item->Enabled());
  if (enabled) e.State |= TBSTATE_ENABLED;
  // Down is shown as checked for check buttons and as pressed for every other style.
  if (Button->Down()) e.State |= check ? TBSTATE_CHECKED : TBSTATE_PRESSED;
  if (!Button->Visible()) e.State |= TBSTATE_HIDDEN;
  e.Style = ButtonStyleBits(Button);
  if (ShowCaptions && !IsSeparator(Button->Style())) e.Style |= BTNS_AUTOSIZE;
  // A separator's width is passed in the picture slot: 8 pixels here.
  if (IsSeparator(Button->Style()))
    e.Image = SeparatorWidth;
  else if (Button->ImageIndex() >= 0)
    e.Image = Button->ImageIndex();
  e.Text = item ? item->Caption() : Button->Caption();
  return e;
}

// Posted to the bar to rebuild its buttons after a notification.
UINT RebuildMessage() {
  // Registered once per process; every window registering the same string gets the same id, and
  // Dispatch compares against it.
  static const UINT message = RegisterWindowMessageA("VodedToolBarRebuild");
  return message;
}

}  // namespace

void TToolBar::RebuildButtons() {
  if (!HandleAllocated()) return;
  // The window may still use its entry of the button it is telling about after the
  // notification returns: no new list of entries under its feet.
  if (FNotifying > 0) {
    // Only one rebuild is posted at a time; FRebuildPending stays false if posting fails, so a
    // later call tries again, and Dispatch clears it when the message arrives.
    if (!FRebuildPending) FRebuildPending = PostMessageA(FHandle, RebuildMessage(), 0, 0) != 0;
    return;
  }
  // Deletes from the front until empty; a failed delete stops the loop instead of spinning.
  while (SendMessageA(FHandle, TB_BUTTONCOUNT, 0, 0) > 0)
    if (!SendMessageA(FHandle, TB_DELETEBUTTON, 0, 0)) break;
  if (!FButtons.empty()) {
    std::vector<TButtonEntry> entries;
    entries.reserve(FButtons.size());
    for (TToolButton* b : FButtons) entries.push_back(EntryOf(b, FShowCaptions));
    std::vector<TBBUTTON> list(FButtons.size());
    for (size_t i = 0; i < FButtons.size(); ++i) {
      TBBUTTON& t = list[i];
      t.iBitmap = entries[i].Image;
      t.idCommand = FButtons[i]->FCommand;
      t.fsState = entries[i].State;
      t.fsStyle = entries[i].Style;
      const bool text = FShowCaptions && !IsSeparator(FButtons[i]->Style());
      // -1 means no text; otherwise iString points into entries, which lives until TB_ADDBUTTONSA
      // has returned.
      t.iString = text ? reinterpret_cast<INT_PTR>(entries[i].Text.c_str()) : -1;
    }
    SendMessageA(FHandle, TB_ADDBUTTONSA, static_cast<WPARAM>(list.size()),
                 reinterpret_cast<LPARAM>(list.data()));
  }
  // The window lays its buttons out again before their rectangles are copied to the controls.
  SendMessageA(FHandle, TB_AUTOSIZE, 0, 0);
  UpdateButtonBounds();
}

void TToolBar::UpdateButton(TToolButton* Button) {
  // Buttons still loading or not in the list are ignored; Loaded and InsertButton bring them in
  // later.
  if (!HandleAllocated() || Button->ComponentState().Contains(csLoading) || Button->Index() < 0)
    return;
  const WPARAM command = static_cast<WPARAM>(Button->FCommand);
  TBBUTTONINFOA now{};
  now.cbSize = sizeof now;
  now.dwMask = TBIF_STYLE;
  // A separator is sized from its picture index: changing to or from one needs a new entry.
  if (SendMessageA(FHandle, TB_GETBUTTONINFOA, command, reinterpret_cast<LPARAM>(&now)) < 0 ||
      ((now.fsStyle & BTNS_SEP) != 0) != IsSeparator(Button->Style())) {
    RebuildButtons();
    return;
  }
  // Changed in place: the window may be inside a notification about this very button.
  TButtonEntry e = EntryOf(Button, FShowCaptions);
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_IMAGE | TBIF_STATE | TBIF_STYLE;
  info.iImage = e.Image;
  info.fsState = e.State;
  info.fsStyle = e.Style;
  // The text is sent only while captions are shown, matching what RebuildButtons gives the window.
  if (FShowCaptions && !IsSeparator(Button->Style())) {
    info.dwMask |= TBIF_TEXT;
    info.pszText = e.Text.data();
  }
  SendMessageA(FHandle, TB_SETBUTTONINFOA, command, reinterpret_cast<LPARAM>(&info));
  SendMessageA(FHandle, TB_AUTOSIZE, 0, 0);
  InvalidateRect(FHandle, nullptr, TRUE);
  // Autosizing can move other buttons, so all rectangles are copied again.
  UpdateButtonBounds();
}

// Copies each button's item rectangle from the window onto its windowless control, so the
// control's bounds match what is drawn.
void TToolBar::UpdateButtonBounds() {
  if (!HandleAllocated()) return;
  int bottom = 0;
  for (TToolButton* b : FButtons) {
    const LRESULT index =
        SendMessageA(FHandle, TB_COMMANDTOINDEX, static_cast<WPARAM>(b->FCommand), 0);
    RECT r{};
    if (index < 0 || !SendMessageA(FHandle, TB_GETITEMRECT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(&r)))
      continue;
    b->TControl::SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Hidden buttons do not count toward the height; with a lowest visible bottom of 26, AutoSize
    // makes the bar 28 high.
    if (b->Visible()) bottom = std::max(bottom, static_cast<int>(r.bottom));
  }
  if (FAutoSize && bottom > 0) SetHeight(bottom + 2);
}

// Walks outward both ways while neighbours are grouped check buttons; with buttons 2 to 4 grouped
// checks and 1 and 5 plain, pressing 3 releases 2 and 4 and stops at 1 and 5.
void TToolBar::GroupChanged(TToolButton* Button) {
  const int at = Button->Index();
  if (at < 0) return;
  auto inGroup = [this](int i) {
    return i >= 0 && i < ButtonCount() && FButtons[static_cast<size_t>(i)]->Grouped() &&
           FButtons[static_cast<size_t>(i)]->Style() == tbsCheck;
  };
  for (int step : {-1, 1})
    for (int i = at + step; inGroup(i); i += step) FButtons[static_cast<size_t>(i)]->SetDown(false);
}

// The window toggles check buttons itself on a click; reading the state back before Click lets
// handlers see the new Down. FDown is written directly, so no Changed or group logic runs.
void TToolBar::ReadButtonStates() {
  if (!HandleAllocated()) return;
  for (TToolButton* b : FButtons)
    if (b->Style() == tbsCheck)
      b->FDown =
          SendMessageA(FHandle, TB_ISBUTTONCHECKED, static_cast<WPARAM>(b->FCommand), 0) != 0;
}

// Brings the window's image list and the menu buttons' captions and enabled states up to date,
// since neither source reports its changes.
void TToolBar::CatchUp() {
  // An image list that was emptied or resized has a new handle; the old one is gone.
  if (HandleAllocated() && FImages &&
      reinterpret_cast<HIMAGELIST>(SendMessageA(FHandle, TB_GETIMAGELIST, 0, 0)) !=
          FImages->Handle()) {
    UpdateImages();
    RebuildButtons();
  }
  for (TToolButton* b : FButtons) {
    TMenuItem* item = b->MenuItem();
    if (!item) continue;
    if (b->Caption() != item->Caption()) b->SetCaption(item->Caption());
    // The setters are called only on a difference, so an unchanged paint sends nothing to the
    // window.
    if (b->Enabled() != item->Enabled()) b->SetEnabled(item->Enabled());
  }
}

bool TToolBar::TrackMenu(TToolButton* Button) {
  // Returns false when there is nothing to open, which TBN_DROPDOWN turns into TBDDRET_NODEFAULT.
  if (!Button || !HandleAllocated()) return false;
  TPopupMenu* popup = Button->DropdownMenu();
  TMenuItem* item = Button->MenuItem();
  HMENU sub = popup ? nullptr : SubMenuOf(item);
  if (!popup && !sub) return false;

  const WPARAM command = static_cast<WPARAM>(Button->FCommand);
  RECT r{};
  SendMessageA(FHandle, TB_GETRECT, command, reinterpret_cast<LPARAM>(&r));
  // The menu opens at the button's bottom-left corner, in screen coordinates.
  POINT at{r.left, r.bottom};
  ::ClientToScreen(FHandle, &at);

  // Pressed while the menu is open; released however the menu ends.
  struct TPressed {
    HWND Wnd;
    WPARAM Command;
    TPressed(HWND W, WPARAM C) : Wnd(W), Command(C) { SendMessageA(Wnd, TB_PRESSBUTTON, C, TRUE); }
    ~TPressed() {
      // IsWindow guards against a handler that destroyed the bar while the menu was open.
      if (IsWindow(Wnd)) SendMessageA(Wnd, TB_PRESSBUTTON, Command, FALSE);
    }
  } pressed(FHandle, command);

  if (popup) {
    popup->Popup(at.x, at.y);
    return true;
  }
  // Told when the menu goes while it is open (a handler may free it).
  FTrackedMenu = item->GetParentMenu();
  // Only a menu other than FMenu gets its own free notification, since FMenu already has one that
  // removing this one would drop.
  if (FTrackedMenu && FTrackedMenu != FMenu) FTrackedMenu->FreeNotification(this);
  // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND; the menu then dispatches it
  // itself below.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(sub, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, at.x, at.y,
                     0, FHandle, nullptr));
  TMenu* menu = FTrackedMenu;
  FTrackedMenu = nullptr;
  if (menu && menu != FMenu) menu->RemoveFreeNotification(this);
  // The command is dispatched only if the menu still exists after tracking; 0 means nothing was
  // chosen.
  if (chosen && menu) menu->DispatchCommand(chosen);
  return true;
}

LRESULT TToolBar::CustomDraw(NMTBCUSTOMDRAW& Draw) {
  switch (Draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: {
      // Reset at every paint so a skip from an earlier paint does not linger.
      FSkipButtons = false;
      if (OnCustomDraw) {
        bool defaultDraw = true;
        {
          // Drops any stale handle before the scope attaches this paint's device context.
          FCanvas->FreeHandle();
          TCanvasPaintScope scope(FCanvas.get(), Draw.nmcd.hdc);
          FCanvas->Font()->Assign(Font());
          FCanvas->Brush()->SetColor(Color());
          const TRect r = ClientRect();
          OnCustomDraw(this, r, defaultDraw);
        }
        if (!defaultDraw) {
          // Wine's bar draws its buttons after a skipped first stage all the same: ask for
          // each button and skip it too.
          FSkipButtons = true;
          return CDRF_SKIPDEFAULT | CDRF_NOTIFYITEMDRAW;
        }
      }
      // Item notifications are asked for only when there is a per-button handler.
      return OnCustomDrawButton ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    }
    case CDDS_ITEMPREPAINT: {
      if (FSkipButtons) return CDRF_SKIPDEFAULT;
      // dwItemSpec holds the command id of the button being drawn.
      TToolButton* button = FindButton(static_cast<int>(Draw.nmcd.dwItemSpec));
      if (!button || !OnCustomDrawButton) return CDRF_DODEFAULT;
      bool defaultDraw = true;
      TColor text;
      {
        FCanvas->FreeHandle();
        TCanvasPaintScope scope(FCanvas.get(), Draw.nmcd.hdc);
        FCanvas->Font()->Assign(Font());
        FCanvas->Brush()->SetColor(Color());
        OnCustomDrawButton(this, button, CustomDrawStateOf(Draw.nmcd.uItemState), defaultDraw);
        text = FCanvas->Font()->Color();
      }
      if (!defaultDraw) return CDRF_SKIPDEFAULT;
      // The picture and the text over what the handler painted, in its font colour.
      Draw.clrText = ColorToRGB(text);
      return TBCDRF_NOEDGES | TBCDRF_NOBACKGROUND | TBCDRF_NOOFFSET | TBCDRF_NOMARK |
             TBCDRF_NOETCHEDEFFECT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

void TToolBar::WndProc(TMessage& Message) {
  const UINT msg = Message.Msg;
  // The buttons are drawn and clicked by the system window: its mouse messages are its own,
  // not its windowless children's.
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
    TControl::WndProc(Message);
    return;
  }
  TWinControl::WndProc(Message);
}

void TToolBar::Dispatch(TMessage& Message) {
  if (Message.Msg == RebuildMessage()) {
    // Cleared first so a rebuild asked for during this one can be posted again.
    FRebuildPending = false;
    RebuildButtons();
    return;
  }
  // Handlers run inside the window's notification: its own list of buttons stays put.
  struct TNotifying {
    int& Depth;
    explicit TNotifying(int& D) : Depth(D) { ++Depth; }
    ~TNotifying() { --Depth; }
  };
  switch (Message.Msg) {
    case CN_COMMAND:
      // The low word of WParam carries the command id given in InsertButton.
      if (TToolButton* b = FindButton(LOWORD(Message.WParam))) {
        TNotifying notifying(FNotifying);
        ReadButtonStates();
        b->Click();
        Message.Result = 0;
        return;
      }
      break;
    case CN_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
      // Notifications from other windows, such as tooltips, go to the default handling.
      if (!header || header->hwndFrom != FHandle) break;
      TNotifying notifying(FNotifying);
      if (header->code == NM_CUSTOMDRAW) {
        Message.Result = CustomDraw(*reinterpret_cast<NMTBCUSTOMDRAW*>(Message.LParam));
        return;
      }
      if (header->code == TBN_DROPDOWN) {
        auto* n = reinterpret_cast<NMTOOLBARA*>(Message.LParam);
        Message.Result = TrackMenu(FindButton(n->iItem)) ? TBDDRET_DEFAULT : TBDDRET_NODEFAULT;
        return;
      }
      break;
    }
    case CM_CONTROLLISTCHANGE: {
      auto* control = reinterpret_cast<TControl*>(Message.WParam);
      // A nonzero LParam means the child is being inserted.
      if (Message.LParam) {
        if (auto* b = dynamic_cast<TToolButton*>(control)) InsertButton(b);
      } else {
        RemoveButton(control);
      }
      break;
    }
    case WM_INITMENUPOPUP:
      // While a submenu is tracked, its menu messages go to that menu so it can fill and draw its
      // items.
      if (FTrackedMenu) {
        FTrackedMenu->DispatchPopup(reinterpret_cast<HMENU>(Message.WParam));
        Message.Result = 0;
        return;
      }
      break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      if (FTrackedMenu && FTrackedMenu->DispatchItemMessage(Message)) return;
      break;
    default:
      break;
  }
  TWinControl::Dispatch(Message);
}

// Menu items and image lists do not tell who shows them: the bar catches up at each paint.
void TToolBar::WMPaint(TMessage& Message) {
  // Catches up before the window draws, so the paint already shows the new state.
  CatchUp();
  // The window draws the buttons; the button controls paint nothing of their own.
  DefaultHandler(Message);
}

void TToolBar::WMPrintClient(TMessage& Message) {
  CatchUp();
  TWinControl::WMPrintClient(Message);
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) {
    FImages = nullptr;
    // With the list gone the window is given no list.
    UpdateImages();
  }
  if (AComponent == FMenu) {
    FMenu = nullptr;
    // The buttons made for the freed menu go with it.
    ClearMenuButtons();
  }
  if (AComponent == FTrackedMenu) FTrackedMenu = nullptr;
}

void TToolBar::Loaded() {
  TWinControl::Loaded();
  // Changes made while loading were not sent to an existing window, so the images and entries are
  // sent again.
  if (HandleAllocated()) {
    UpdateImages();
    RebuildButtons();
  }
}
