// TCustomTabControl and TTabControl: the system tab control with its tabs.
#include <windows.h>

#include <commctrl.h>

#include "ComCtrls.h"
#include "ImgList.h"
#include "Messages.h"

VODED_BEGIN_CLASS(TCustomTabControl)
    .Property("TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition)
    .Property("Style", &TCustomTabControl::Style, &TCustomTabControl::SetStyle)
    .Property("MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine)
    .Property("Images", &TCustomTabControl::Images, &TCustomTabControl::SetImages)
    .Property("OnChanging", &TCustomTabControl::OnChanging)
    .Property("OnChange", &TCustomTabControl::OnChange) VODED_END_CLASS

    VODED_BEGIN_CLASS(TTabControl)
    .Property("Tabs", &TTabControl::Tabs, &TTabControl::SetTabs)
    .Property("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex) VODED_END_CLASS

    TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TWinControl(AOwner) {
  // The control accepts child controls.
  FControlStyle = {csAcceptsControls, csDoubleClicks};
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(false);
}

TCustomTabControl::~TCustomTabControl() {
  // This ends the pairing made in SetImages, so the image list cannot notify a destroyed control.
  if (FImages) FImages->RemoveFreeNotification(this);
}

void TCustomTabControl::CreateParams(TCreateParams& Params) {
  EnsureCommonControl(ICC_TAB_CLASSES);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = WC_TABCONTROLA;
  Params.Style |= WS_CLIPCHILDREN;
  switch (FTabPosition) {
    case tpBottom:
      Params.Style |= TCS_BOTTOM;
      break;
    case tpLeft:
      // Tabs on the left or right are always multiline, whatever MultiLine says.
      Params.Style |= TCS_VERTICAL | TCS_MULTILINE;
      break;
    case tpRight:
      Params.Style |= TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE;
      break;
    default:
      break;
  }
  if (FMultiLine) Params.Style |= TCS_MULTILINE;
  if (FStyle == tsButtons) Params.Style |= TCS_BUTTONS;
  if (FStyle == tsFlatButtons) Params.Style |= TCS_BUTTONS | TCS_FLATBUTTONS;
}

void TCustomTabControl::CreateWindowDone() {
  // The image list goes first so that the image indexes of the items can be resolved. Then the
  // stored tabs are inserted in order, the selection is set, and Realign runs for the new display
  // area.
  UpdateImages();
  for (int i = 0; i < TabCount(); ++i) SendItem(TCM_INSERTITEMA, i, FItems[static_cast<size_t>(i)]);
  SendMessageA(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(FTabIndex), 0);
  Realign();
}

void TCustomTabControl::SendItem(UINT Msg, int Index, const TTabItem& Item) {
  if (!HandleAllocated()) return;
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
  // The caption's buffer is only lent for the synchronous SendMessageA, during which the control
  // copies the text.
  item.pszText = const_cast<char*>(Item.Caption.c_str());
  item.iImage = Item.ImageIndex;
  item.lParam = reinterpret_cast<LPARAM>(Item.Data);
  SendMessageA(FHandle, Msg, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item));
}

void TCustomTabControl::InsertTab(int Index, const TTabItem& Item) {
  // An index out of range appends, so with 3 tabs both -1 and 7 insert at 3.
  if (Index < 0 || Index > TabCount()) Index = TabCount();
  FItems.insert(FItems.begin() + Index, Item);
  SendItem(TCM_INSERTITEMA, Index, Item);
  Realign();
}

void TCustomTabControl::DeleteTab(int Index) {
  if (Index < 0 || Index >= TabCount()) return;
  FItems.erase(FItems.begin() + Index);
  if (HandleAllocated()) SendMessageA(FHandle, TCM_DELETEITEM, static_cast<WPARAM>(Index), 0);
  // A selection past the new end moves back to the last tab, so deleting from 3 tabs with index 2
  // selected leaves index 1. With no tabs left, this gives -1.
  if (FTabIndex >= TabCount()) FTabIndex = TabCount() - 1;
  Realign();
}

void TCustomTabControl::SetTab(int Index, const TTabItem& Item) {
  if (Index < 0 || Index >= TabCount()) return;
  FItems[static_cast<size_t>(Index)] = Item;
  SendItem(TCM_SETITEMA, Index, Item);
  Realign();
}

void TCustomTabControl::ClearTabs() {
  FItems.clear();
  // -1 means no tab is selected.
  FTabIndex = -1;
  if (HandleAllocated()) SendMessageA(FHandle, TCM_DELETEALLITEMS, 0, 0);
  Realign();
}

// Only the part that differs is sent to the window. With A B C D held and A X D wanted, head and
// tail are both 1. SetTab(1, X) changes B, then a single DeleteTab(2) removes C. The items are
// compared with TTabItem's operator==.
void TCustomTabControl::ReplaceTabs(const std::vector<TTabItem>& Items) {
  const size_t have = FItems.size(), want = Items.size();
  size_t head = 0;
  while (head < have && head < want && FItems[head] == Items[head]) ++head;
  size_t tail = 0;
  // Limiting tail to what lies past head keeps the head and tail from sharing an item. For A A
  // against A, head is 1 and tail stays 0.
  while (tail < have - head && tail < want - head &&
         FItems[have - 1 - tail] == Items[want - 1 - tail])
    ++tail;
  // Each SetTab, DeleteTab and InsertTab calls Realign. They run between DisableAlign and
  // EnableAlign.
  DisableAlign();
  // What lies between the common head and tail: changed in place as far as both reach, then
  // the rest removed or added.
  size_t i = head;
  for (; i < have - tail && i < want - tail; ++i) SetTab(static_cast<int>(i), Items[i]);
  // Every deletion uses the same index i, because each one shifts the following tabs down.
  for (size_t extra = have - tail; extra > i; --extra) DeleteTab(static_cast<int>(i));
  for (; i < want - tail; ++i) InsertTab(static_cast<int>(i), Items[i]);
  EnableAlign();
}

void TCustomTabControl::SetTabPosition(TTabPosition Value) {
  if (FTabPosition == Value) return;
  FTabPosition = Value;
  // Tab position, style and multiline are creation styles, so a change needs a new window.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomTabControl::SetStyle(TTabStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomTabControl::SetMultiLine(bool Value) {
  if (FMultiLine == Value) return;
  FMultiLine = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomTabControl::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  // Without a window, UpdateImages does nothing, and CreateWindowDone sends the list later.
  UpdateImages();
}

void TCustomTabControl::UpdateImages() {
  if (!HandleAllocated()) return;
  // A null handle takes the image list away from the window. Realign follows because tab sizes
  // depend on the images.
  SendMessageA(FHandle, TCM_SETIMAGELIST, 0,
               reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
  Realign();
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    UpdateImages();
  }
}

int TCustomTabControl::TabIndex() {
  // The user can change the tab, so while a window exists its selection is read back. The result
  // is -1 when no tab is selected.
  if (HandleAllocated()) FTabIndex = static_cast<int>(SendMessageA(FHandle, TCM_GETCURSEL, 0, 0));
  return FTabIndex;
}

void TCustomTabControl::SetTabIndex(int Value) {
  // Any value outside -1..TabCount()-1 becomes -1. Neither OnChanging nor OnChange is raised.
  if (Value < -1 || Value >= TabCount()) Value = -1;
  FTabIndex = Value;
  if (HandleAllocated()) SendMessageA(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

int TCustomTabControl::IndexOfTabAt(POINT P) {
  if (!HandleAllocated()) return -1;
  TCHITTESTINFO hit{P, 0};
  // The result is -1 without a window and also when P hits no tab.
  return static_cast<int>(SendMessageA(FHandle, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

RECT TCustomTabControl::TabRect(int Index) {
  RECT r{};
  // An invalid Index, or having no window, gives an empty rectangle.
  if (HandleAllocated() && !SendMessageA(FHandle, TCM_GETITEMRECT, static_cast<WPARAM>(Index),
                                         reinterpret_cast<LPARAM>(&r)))
    r = RECT{};
  return r;
}

RECT TCustomTabControl::DisplayRect() {
  RECT r = ClientRect();
  AdjustClientRect(r);
  return r;
}

void TCustomTabControl::AdjustClientRect(RECT& Rect) {
  if (!HandleAllocated()) return;
  // With FALSE, the control's rectangle is turned into its display area. If the client is too
  // small for the tabs, the result is clamped to a size of zero.
  SendMessageA(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&Rect));
  if (Rect.right < Rect.left) Rect.right = Rect.left;
  if (Rect.bottom < Rect.top) Rect.bottom = Rect.top;
}

bool TCustomTabControl::CanChange() {
  bool allow = true;
  // A handler can veto the change by setting allow to false.
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

void TCustomTabControl::SelectNextTab(bool GoForward) {
  const int count = TabCount();
  if (count < 2) return;
  const int current = TabIndex();
  // With 4 tabs, moving forward from 3 gives 0, and moving backward from 0 gives (0 + 3) % 4 = 3.
  // With no selection, this gives 0.
  const int next = current < 0 ? 0 : (current + (GoForward ? 1 : count - 1)) % count;
  if (!CanChange()) return;
  SetTabIndex(next);
  Change();
}

void TCustomTabControl::CMDialogKey(TMessage& Message) {
  // Ctrl+Tab and Ctrl+Shift+Tab turn the pages while the focus is on the control or inside it.
  if (Message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && HandleAllocated()) {
    const HWND focus = GetFocus();
    if (focus == FHandle || IsChild(FHandle, focus)) {
      // Holding Shift turns the pages backward. A Result of 1 marks the key as handled.
      SelectNextTab(GetKeyState(VK_SHIFT) >= 0);
      Message.Result = 1;
      return;
    }
  }
  TWinControl::CMDialogKey(Message);
}

void TCustomTabControl::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
    // Only notices from this control's own window are handled here. All others go to the base.
    if (header && header->hwndFrom == FHandle) {
      if (header->code == static_cast<UINT>(TCN_SELCHANGING)) {
        // A TRUE result stops the control from changing the tab.
        Message.Result = CanChange() ? FALSE : TRUE;
        return;
      }
      if (header->code == static_cast<UINT>(TCN_SELCHANGE)) {
        // The new selection is stored before OnChange runs, so handlers see it through TabIndex.
        FTabIndex = static_cast<int>(SendMessageA(FHandle, TCM_GETCURSEL, 0, 0));
        Change();
        Message.Result = 0;
        return;
      }
    }
  }
  TWinControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* AOwner)
    : TCustomTabControl(AOwner), FTabs(std::make_unique<TStringList>()) {
  // Any change to the string list rebuilds the tabs.
  FTabs->OnChange = MakeMethod<&TTabControl::TabsChanged>(this);
}

TTabControl::~TTabControl() {
  // The handler is cleared before the list itself is destroyed along with this object's members,
  // so the list can no longer call TabsChanged.
  FTabs->OnChange = TNotifyEvent();
}

TStrings* TTabControl::Tabs() const {
  return FTabs.get();
}

void TTabControl::SetTabs(TStrings* Value) {
  // The strings are copied into the list this control owns, which then calls TabsChanged. A null
  // value is ignored.
  if (Value) FTabs->Assign(Value);
}

// The list says only that it changed: the tabs are handed over again, the selection kept
// where it can be.
void TTabControl::TabsChanged(TObject*) {
  const int selected = TabIndex();
  std::vector<TTabItem> items(static_cast<size_t>(FTabs->Count()));
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].Caption = FTabs->Get(static_cast<int>(i));
    // Tab i shows image i of Images.
    items[i].ImageIndex = static_cast<int>(i);
  }
  ReplaceTabs(items);
  // The selection is kept by its index. If 4 was selected and the list shrinks to 3 strings, the
  // selection becomes 2. An empty list gives -1.
  SetTabIndex(selected < TabCount() ? selected : TabCount() - 1);
}
