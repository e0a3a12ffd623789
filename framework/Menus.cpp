#include "Menus.h"

#include <algorithm>

#include "Forms.h"

namespace {
UINT NextCommand() {
  static UINT next = 100;
  if (++next > 0xEFFF) next = 101;  // identifiers are 16-bit in WM_COMMAND
  return next;
}
}  // namespace

VODED_BEGIN_CLASS(TMenuItem)
    .Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
    .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked)
    .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled)
    .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible)
    .Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault)
    .Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem)
    .Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex)
    .Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
    .Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex)
    .Property("OnClick", &TMenuItem::OnClick) VODED_END_CLASS

    TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner),
FCommand(NextCommand()) {}

TMenuItem::~TMenuItem() {
  Destroying();
  // Sub-items belong to their owner component; only unlink them here.
  for (TMenuItem* item : FItems) item->FParent = nullptr;
  FItems.clear();
  if (FParent) FParent->Remove(this);
  DestroyHandles();
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (Item->FParent) Item->FParent->Remove(Item);
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  MenuChanged();
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  Item->FParent = nullptr;
  if (!ComponentState().Contains(csDestroying)) MenuChanged();
}

void TMenuItem::Clear() {
  while (!FItems.empty()) {
    TMenuItem* item = FItems.back();
    Remove(item);
    delete item;
  }
}

int TMenuItem::IndexOf(TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->FParent) item = item->FParent;
  return item->FMenu;
}

TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (auto* menu = dynamic_cast<TMenu*>(Value))
    menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(Value))
    item->Add(this);
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

void TMenuItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  MenuChanged();
}

void TMenuItem::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  if (Value && FRadioItem && FParent)
    for (TMenuItem* sibling : FParent->FItems)
      if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
        sibling->FChecked = false;
  MenuChanged();
}

void TMenuItem::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  MenuChanged();
}

void TMenuItem::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  MenuChanged();
}

void TMenuItem::SetDefault(bool Value) {
  if (FDefault == Value) return;
  FDefault = Value;
  MenuChanged();
}

void TMenuItem::SetRadioItem(bool Value) {
  if (FRadioItem == Value) return;
  FRadioItem = Value;
  MenuChanged();
}

void TMenuItem::MenuChanged() {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
}

void TMenuItem::DestroyHandles() {
  for (TMenuItem* item : FItems) item->DestroyHandles();
  // Submenus are destroyed with the menu that holds them; forget ours.
  FHandle = nullptr;
}

void TMenuItem::AppendTo(HMENU Menu) {
  if (!FVisible) return;
  if (IsLine()) {
    AppendMenuA(Menu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  UINT flags = MF_STRING | (FEnabled ? MF_ENABLED : MF_GRAYED) | (FChecked ? MF_CHECKED : 0);
  UINT_PTR id = FCommand;
  if (!FItems.empty()) {
    FHandle = CreatePopupMenu();
    for (TMenuItem* item : FItems) item->AppendTo(FHandle);
    flags |= MF_POPUP;
    id = reinterpret_cast<UINT_PTR>(FHandle);
  }
  AppendMenuA(Menu, flags, id, FCaption.c_str());
  if (FRadioItem && FChecked) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_RADIOCHECK;
    SetMenuItemInfoA(Menu, static_cast<UINT>(GetMenuItemCount(Menu) - 1), TRUE, &info);
  }
  if (FDefault) SetMenuDefaultItem(Menu, static_cast<UINT>(GetMenuItemCount(Menu) - 1), TRUE);
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TMenu)

TMenu::TMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  Destroying();
  if (FHandle) DestroyMenu(FHandle);
  FHandle = nullptr;
}

HMENU TMenu::Handle() {
  if (!FHandle) RebuildHandle();
  return FHandle;
}

void TMenu::RebuildHandle() {
  HMENU old = FHandle;
  FItems->DestroyHandles();
  FHandle = CreateMenuHandle();
  for (TMenuItem* item : FItems->FItems) item->AppendTo(FHandle);
  if (old) DestroyMenu(old);
}

void TMenu::MenuChanged() {
  if (FHandle) RebuildHandle();
}

namespace {
TMenuItem* Find(TMenuItem* item, bool (*match)(TMenuItem*, const void*), const void* key) {
  if (match(item, key)) return item;
  for (int i = 0; i < item->Count(); ++i)
    if (TMenuItem* found = Find(item->Items(i), match, key)) return found;
  return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindItemByCommand(UINT Command) const {
  for (int i = 0; i < FItems->Count(); ++i)
    if (TMenuItem* found = Find(
            FItems->Items(i),
            [](TMenuItem* m, const void* k) {
              return m->Count() == 0 && m->Command() == *static_cast<const UINT*>(k);
            },
            &Command))
      return found;
  return nullptr;
}

TMenuItem* TMenu::FindItemByHandle(HMENU Menu) const {
  if (!Menu) return nullptr;
  for (int i = 0; i < FItems->Count(); ++i)
    if (TMenuItem* found = Find(
            FItems->Items(i),
            [](TMenuItem* m, const void* k) {
              return m->Handle() == *static_cast<const HMENU*>(k);
            },
            &Menu))
      return found;
  return nullptr;
}

bool TMenu::DispatchCommand(UINT Command) {
  TMenuItem* item = FindItemByCommand(Command);
  if (!item) return false;
  item->Click();
  return true;
}

bool TMenu::DispatchPopup(HMENU Menu) {
  TMenuItem* item = FindItemByHandle(Menu);
  if (!item) return false;
  item->Click();
  return true;
}

VODED_CLASS(TMainMenu)

void TMainMenu::MenuChanged() {
  TMenu::MenuChanged();
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  if (form && form->Menu() == this && form->HandleAllocated()) {
    ::SetMenu(form->Handle(), Handle());
    DrawMenuBar(form->Handle());
    form->Perform(CM_MENUCHANGED);
  }
}

VODED_BEGIN_CLASS(TPopupMenu)
    .Property("OnPopup", &TPopupMenu::OnPopup) VODED_END_CLASS

    TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
  if (FWindow) DeallocateHWnd(FWindow);
}

void TPopupMenu::WndProc(TMessage& Message) {
  if (Message.Msg == WM_COMMAND && HIWORD(Message.WParam) == 0) {
    DispatchCommand(LOWORD(Message.WParam));
    return;
  }
  if (Message.Msg == WM_INITMENUPOPUP) {
    DispatchPopup(reinterpret_cast<HMENU>(Message.WParam));
    return;
  }
  Message.Result = DefWindowProcA(FWindow, Message.Msg, Message.WParam, Message.LParam);
}

void TPopupMenu::Popup(int X, int Y) {
  if (OnPopup) OnPopup(this);
  if (!FWindow) FWindow = AllocateHWnd(MakeMethod<&TPopupMenu::WndProc>(this));
  SetForegroundWindow(FWindow);
  TrackPopupMenu(Handle(), TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RIGHTBUTTON, X, Y, 0, FWindow,
                 nullptr);
  PostMessageA(FWindow, WM_NULL, 0, 0);
}
