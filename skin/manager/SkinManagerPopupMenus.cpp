// TSkinManage: the skinned popup menu windows and what the menu item painter asks of them.
#include "SkinManager.h"

#include "SkinPopMenu.h"
#include "SkinManagerParts.h"

using namespace managerparts;

void TSkinManage::AddMenu(HWND Window) {
  if (!FEnabled || !Lists || !IsWindow(Window)) return;
  if (AnswersSkinQuery(Window) || FindSkinMenu(Window)) return;
  TSkinData* data = FindSkindata(Window);
  if (!data || data->Empty) return;
  const TSkinControlTypes& kinds = data->SkinControls;
  const bool wanted = FMenuKind == 0   ? kinds.Contains(xcPopupMenu)
                      : FMenuKind == 1 ? kinds.Contains(xcMainMenu) || kinds.Contains(xcMenuItem)
                      : FMenuKind == 2 ? kinds.Contains(xcSystemMenu)
                                       : false;
  if (!wanted) return;
  auto menu = std::make_unique<TVuvAdidPopMenu>();
  menu->InitSkin(Window, data, nullptr);
  Lists->Menus.push_back(menu.release());
}

void TSkinManage::DeleteMenu(HWND Window) {
  if (!Lists) return;
  auto& menus = Lists->Menus;
  for (auto it = menus.begin(); it != menus.end(); ++it) {
    if ((*it)->MenuWnd != Window) continue;
    TVuvAdidPopMenu* menu = *it;
    menus.erase(it);
    menu->UnSubClass();
    // The window is still inside DestroyWindow and its WM_DESTROY is still to come through the
    // object's procedure: free it once DestroyWindow has returned.
    FDeadMenus.emplace_back(menu);
    if (FWindow) PostMessageA(FWindow, WM_MANAGER_FREE_MENUS, 0, 0);
    break;
  }
  if (menus.empty()) FMenuKind = 0;
}

bool TSkinManage::FindSkinMenu(HWND Window) const {
  if (!Lists) return false;
  for (TVuvAdidPopMenu* menu : Lists->Menus)
    if (menu->MenuWnd == Window) return true;
  return false;
}

void TSkinManage::SetHMenu(HMENU Menu) {
  if (!Lists || !Menu) return;
  // Every item of a menu calls this: a window that shows the menu already keeps it, and a
  // sub-menu's newer window is not handed its parent's menu.
  for (TVuvAdidPopMenu* menu : Lists->Menus)
    if (menu->MenuHandle == Menu) return;
  for (auto it = Lists->Menus.rbegin(); it != Lists->Menus.rend(); ++it)
    if (!(*it)->MenuHandle) {
      (*it)->MenuHandle = Menu;
      return;
    }
}

TBitmap* TSkinManage::GetMenuBg(HMENU Menu) const {
  if (!Lists) return nullptr;
  for (TVuvAdidPopMenu* menu : Lists->Menus)
    if (menu->MenuHandle == Menu) return menu->Background.get();
  return nullptr;
}

TBitmap* TSkinManage::GetMenuBg(HMENU Menu, HDC ItemDC, POINT& ClientOffset) const {
  ClientOffset = {0, 0};
  if (!Lists) return nullptr;
  // The window the item is drawn on is the surest guide; the menu handle serves for drawing
  // that goes elsewhere.
  HWND window = ItemDC ? WindowFromDC(ItemDC) : nullptr;
  TVuvAdidPopMenu* found = nullptr;
  for (TVuvAdidPopMenu* menu : Lists->Menus)
    if (window && menu->MenuWnd == window) found = menu;
  if (!found)
    for (TVuvAdidPopMenu* menu : Lists->Menus)
      if (Menu && menu->MenuHandle == Menu) found = menu;
  if (!found || found->Background->Empty()) return nullptr;
  ClientOffset = found->ClientOffset();
  return found->Background.get();
}
