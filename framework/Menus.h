// Menus: menu items, the menu bar of a form (TMainMenu) and popup menus, built as Win32 menus.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "Classes.h"
#include "Controls.h"

class TMenu;

class TMenuItem : public TComponent {
  VODED_DECLARE_CLASS(TMenuItem, TComponent)
  friend class TMenu;

 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  void Add(TMenuItem* Item) { Insert(Count(), Item); }
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  void Delete(int Index) { Remove(Items(Index)); }
  void Clear();
  int IndexOf(TMenuItem* Item) const;
  TMenuItem* Parent() const { return FParent; }
  TMenu* GetParentMenu() const;

  // The submenu of an item with items (created with the menu), else nullptr.
  HMENU Handle() const { return FHandle; }
  // The WM_COMMAND identifier of the item.
  UINT Command() const { return FCommand; }
  virtual void Click();

  String Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value) { FGroupIndex = Value; }
  String Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { FImageIndex = Value; }
  bool IsLine() const { return FCaption == "-"; }

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  TNotifyEvent OnClick;

 private:
  void MenuChanged();
  void AppendTo(HMENU Menu);
  void DestroyHandles();

  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on the root item of a menu
  HMENU FHandle = nullptr;
  UINT FCommand = 0;
  String FCaption;
  String FHint;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  bool FRadioItem = false;
  int FGroupIndex = 0;
  int FImageIndex = -1;
};

class TMenu : public TComponent {
  VODED_DECLARE_CLASS(TMenu, TComponent)
  friend class TMenuItem;

 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  TMenuItem* Items() const { return FItems.get(); }
  // The Win32 menu, built from the items on first use and rebuilt after changes.
  HMENU Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Runs the item with this command identifier; false when none has it.
  bool DispatchCommand(UINT Command);
  // Runs the OnClick of the item whose submenu is about to open; false when none.
  bool DispatchPopup(HMENU Menu);
  TMenuItem* FindItemByCommand(UINT Command) const;
  TMenuItem* FindItemByHandle(HMENU Menu) const;

 protected:
  virtual HMENU CreateMenuHandle() = 0;
  virtual void MenuChanged();
  void RebuildHandle();

 private:
  std::unique_ptr<TMenuItem> FItems;
  HMENU FHandle = nullptr;
};

class TMainMenu : public TMenu {
  VODED_DECLARE_CLASS(TMainMenu, TMenu)
 public:
  using TMenu::TMenu;

 protected:
  HMENU CreateMenuHandle() override { return CreateMenu(); }
  void MenuChanged() override;
};

class TPopupMenu : public TMenu {
  VODED_DECLARE_CLASS(TPopupMenu, TMenu)
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  // Shows the menu at screen position X, Y and runs the chosen item.
  virtual void Popup(int X, int Y);
  TNotifyEvent OnPopup;

 protected:
  HMENU CreateMenuHandle() override { return CreatePopupMenu(); }

 private:
  void WndProc(TMessage& Message);
  HWND FWindow = nullptr;
};
