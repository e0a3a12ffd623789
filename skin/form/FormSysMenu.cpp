// The skinned system menu: a popup menu built from the window's system menu each time it is
// shown, so the skin manager can paint it like every other menu; and the one check every
// close path goes through.
#include "FormManagerLink.h"
#include "ImgList.h"
#include "Platform.h"
#include "Vuvadidform.h"

namespace {

// The system-menu popup's tag, which tells menu painters what it is.
constexpr int kSysMenuTag = 33333;

// Image indexes of the skin data's MenuImages.
constexpr int kImageRestore = 0, kImageMaximize = 1, kImageMinimize = 2, kImageClose = 3;

bool OldPlatform() {
  TPlatformVersion v = PlatformVersion();
  return !v.NT || v.Major < 5;
}

// A copy of the skin data's system-menu glyphs owned by Popup, for its items' ImageIndex;
// nullptr when the skin data has none.
TImageList* SysMenuImages(TSkinData* Data, TPopupMenu* Popup) {
  TImageList* source = Data ? Data->MenuImages() : nullptr;
  if (!source || source->Count() <= 0) return nullptr;
  auto* images = new TImageList(Popup);
  images->Assign(source);
  return images;
}

}  // namespace

bool TVuvAdidForm::CheckSysmenu() {
  if (OldPlatform()) return true;
  HMENU menu = GetSystemMenu(FHandle, FALSE);
  if (!menu) menu = FSystemMenu;
  if (!menu) return false;
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE;
  if (!GetMenuItemInfoA(menu, SC_CLOSE, FALSE, &info)) return false;
  // A greyed or disabled Close forbids closing, whatever other state bits it has.
  return (info.fState & MFS_DISABLED) == 0;
}

bool TVuvAdidForm::IsSystemMenu(HMENU Menu) const {
  if (!Menu) return false;
  if (Menu == FSystemMenu) return true;
  return FSysMenuPopup && FSysMenuPopup->HandleAllocated() && Menu == FSysMenuPopup->Handle();
}

bool TVuvAdidForm::SkinsSystemMenu() const {
  // Its items are drawn from the skin only where its menu window is skinned too.
  return FSkinData && FSkinData->SkinControls.Contains(xcSystemMenu);
}

void TVuvAdidForm::SkinSysMenuItem(TMenuItem* Item) {
  if (!SkinsSystemMenu()) return;
  Item->OnDrawItem = MakeMethod<&TVuvAdidForm::DrawMenuItem>(this);
  Item->OnMeasureItem = MakeMethod<&TVuvAdidForm::MeasureItemPop>(this);
}

bool TVuvAdidForm::SysMenuItemMessage(TMessage& Message) {
  return FSysMenuPopup && FSysMenuPopup->IsOwnerDrawn() &&
         FSysMenuPopup->DispatchItemMessage(Message);
}

void TVuvAdidForm::PopSysmenu(POINT P) {
  const DWORD now = GetTickCount();
  if (now - FLastPopupTick > static_cast<DWORD>(FDoubleClickTime)) {
    if (TFormManagerLink* manager = FormManagerLink()) manager->SetMenuKind(2);
    FLastPopupTick = now;
    CreateSysmenu2();
    if (!FSysMenuPopup) return;
    // Tracked here with the window as owner: the window stays active, its procedure sees the
    // menu's messages, and the chosen item runs once the menu has closed.
    // The skin manager may free this object from a timer while the menu is open.
    std::weak_ptr<bool> alive = FLifeToken;
    UINT command = static_cast<UINT>(TrackPopupMenu(
        FSysMenuPopup->Handle(), TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RIGHTBUTTON | TPM_RETURNCMD,
        P.x, P.y, 0, FHandle, nullptr));
    if (alive.expired()) return;
    if (command && FSysMenuPopup) FSysMenuPopup->DispatchCommand(command);
    return;
  }
  // A quick second click on the icon button closes the window, as the system's icon does.
  auto* button = dynamic_cast<TWinSysButton*>(FHotObject);
  if (!button || !button->FData) return;
  const int action = button->FData->Action;
  if (action != 3 && action != 11 && action != 12) return;
  if (!CheckSysmenu()) return;
  if (FTimer) FTimer->SetEnabled(false);
  PostMessageA(FHandle, WM_CLOSE, 0, 0);
}

void TVuvAdidForm::CreateSysmenu2() {
  FSysMenuPopup.reset();
  if (OldPlatform()) {
    CreateSysmenu();
    return;
  }
  HMENU system = FSystemMenu ? FSystemMenu : GetSystemMenu(FHandle, FALSE);
  if (!system) return;
  auto popup = std::make_unique<TPopupMenu>(nullptr);
  popup->SetTag(kSysMenuTag);
  popup->SetOwnerDraw(SkinsSystemMenu());
  // Pictures only where the items are the skin's: otherwise the system draws the copy.
  if (SkinsSystemMenu()) popup->SetImages(SysMenuImages(FSkinData, popup.get()));
  const int count = GetMenuItemCount(system);
  for (int i = 0; i < count; ++i) {
    char text[80] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = sizeof text - 1;
    if (!GetMenuItemInfoA(system, static_cast<UINT>(i), TRUE, &info)) continue;
    if (info.fType & (MFT_BITMAP | MFT_SEPARATOR)) text[0] = '\0';
    auto* item = new TMenuItem(popup.get());
    item->SetCaption(text[0] ? String(text) : String("-"));
    item->SetTag(static_cast<intptr_t>(info.wID));
    switch (info.wID) {
      case SC_SIZE:
      case SC_MOVE:
        item->SetEnabled(FWindowState != swsMax);
        break;
      case SC_MINIMIZE:
        item->SetImageIndex(kImageMinimize);
        item->SetEnabled(FWindowState != swsMin && FFormIcons.Contains(sbiMin));
        break;
      case SC_MAXIMIZE:
        item->SetImageIndex(kImageMaximize);
        item->SetEnabled(FWindowState != swsMax && FFormIcons.Contains(sbiMax));
        break;
      case SC_CLOSE:
        item->SetImageIndex(kImageClose);
        break;
      case SC_RESTORE:
        item->SetImageIndex(kImageRestore);
        item->SetEnabled(FWindowState != swsNormal);
        break;
      default:
        item->SetImageIndex(-1);
    }
    item->OnClick = MakeMethod<&TVuvAdidForm::DoSysMenu2>(this);
    SkinSysMenuItem(item);
    // Any greyed or disabled bit greys the copy, also beside MFS_DEFAULT (Close carries it).
    if (info.fState & MFS_DISABLED) item->SetEnabled(false);
    if (info.fState & MFS_CHECKED) item->SetChecked(true);
    popup->Items()->Add(item);
  }
  FSysMenuPopup = std::move(popup);
}

void TVuvAdidForm::CreateSysmenu() {
  FSysMenuPopup = std::make_unique<TPopupMenu>(nullptr);
  FSysMenuPopup->SetTag(kSysMenuTag);
  FSysMenuPopup->SetOwnerDraw(SkinsSystemMenu());
  if (SkinsSystemMenu()) FSysMenuPopup->SetImages(SysMenuImages(FSkinData, FSysMenuPopup.get()));
  AddSysMenuitem(" Restore ", kImageRestore);
  if (FFormIcons.Contains(sbiMax)) AddSysMenuitem(" Maximize ", kImageMaximize);
  if (FFormIcons.Contains(sbiMin)) AddSysMenuitem(" Minimize ", kImageMinimize);
  AddSysMenuitem("-", 100);
  AddSysMenuitem(" Close ", kImageClose);
}

void TVuvAdidForm::AddSysMenuitem(const String& Caption, int Tag) {
  if (!FSysMenuPopup) return;
  auto* item = new TMenuItem(FSysMenuPopup.get());
  // The shortcut is shown after a tab, as menus show accelerators.
  item->SetCaption(Tag == kImageClose ? Caption + "\tAlt+F4" : Caption);
  item->SetTag(Tag);
  item->SetImageIndex(Tag);
  item->OnClick = MakeMethod<&TVuvAdidForm::DoSysMenu>(this);
  SkinSysMenuItem(item);
  FSysMenuPopup->Items()->Add(item);
}

void TVuvAdidForm::DoSysMenu(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  switch (item->Tag()) {
    case kImageRestore:
      Restore();
      break;
    case kImageMaximize:
      Maximize();
      break;
    case kImageMinimize:
      Minimize();
      break;
    case kImageClose:
      if (!CheckSysmenu()) break;
      if (FTimer) FTimer->SetEnabled(false);
      PostMessageA(FHandle, WM_CLOSE, 0, 0);
      break;
  }
}

void TVuvAdidForm::DoSysMenu2(TObject* Sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(Sender))
    PostMessageA(FHandle, WM_SYSCOMMAND, static_cast<WPARAM>(item->Tag()), 0);
}
