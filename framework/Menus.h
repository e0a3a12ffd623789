// Menus: menu items, the menu bar of a form (TMainMenu) and popup menus, built as Win32 menus.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "Classes.h"
#include "Controls.h"

class TMenu;
class TCanvas;
class TImageList;

// An owner-drawn item paints itself (Canvas on the menu's DC, Rect the item, Selected while
// highlighted) and gives its size.
using TMenuDrawItemEvent =
    TDelegate<void(TObject* Sender, TCanvas* ACanvas, const RECT& ARect, bool Selected)>;
using TMenuMeasureItemEvent =
    TDelegate<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;

// Shortcuts: a virtual key with these modifier bits.
constexpr int scShift = 0x2000;
constexpr int scCtrl = 0x4000;
constexpr int scAlt = 0x8000;
// "Ctrl+O", "Shift+F5", "Alt+Del"; empty for 0.
String ShortCutToText(int ShortCut);
// A checked item's mark centred in Box: the system's check mark, or a radio item's dot, in
// Colour; the pixels around it are left as they are.
void DrawMenuMark(HDC DC, const RECT& Box, COLORREF Colour, bool Radio);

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
  int ShortCut() const { return FShortCut; }
  void SetShortCut(int Value);
  // The image list the item's ImageIndex refers to (its menu's Images), or nullptr.
  TImageList* GetImageList() const;

  // Size and look of an owner-drawn item: the standard ones, then the item's own handlers
  // (a measure handler starts from the standard size).
  virtual void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
  virtual void DrawItem(TCanvas* ACanvas, const RECT& ARect, bool Selected);
  // The standard size and look alone: text, shortcut, image or check mark.
  void DefaultMeasureItem(TCanvas* ACanvas, int& Width, int& Height);
  void DefaultDrawItem(TCanvas* ACanvas, const RECT& ARect, bool Selected);

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  TNotifyEvent OnClick;
  TMenuDrawItemEvent OnDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;

 private:
  void MenuChanged();
  void AppendTo(HMENU Menu, int Depth);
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
  int FShortCut = 0;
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
  // Runs the enabled item whose ShortCut is this key with the modifier bits; false when none.
  bool DispatchShortCut(int ShortCut);
  TMenuItem* FindItemByCommand(UINT Command) const;
  TMenuItem* FindItemByHandle(HMENU Menu) const;
  // The item of this menu that Data points at (the item data of its Win32 entry), else nullptr;
  // Data is compared, never followed, until it is found among the items.
  TMenuItem* FindItemByData(ULONG_PTR Data) const;

  // Owner-drawn menus put their items in as MFT_OWNERDRAW (a main menu: the entries below its
  // top level, which the menu bar shows), each with its TMenuItem as item data and its text.
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool Value);
  // Pictures for the items' ImageIndex; an image list makes the menu owner-drawn as well.
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);
  bool IsOwnerDrawn() const { return FOwnerDraw || FImages; }
  // Reading order of the items: a menu with ParentBiDiMode follows the control that owns it.
  TBiDiMode BiDiMode() const;
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  bool IsRightToLeft() const { return BiDiMode() != bdLeftToRight; }
  // Answers WM_MEASUREITEM and WM_DRAWITEM sent for one of this menu's items; false for any
  // other message or item.
  bool DispatchItemMessage(TMessage& Message);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual HMENU CreateMenuHandle() = 0;
  virtual void MenuChanged();
  void RebuildHandle();
  // The items the Win32 menu shows at its top level (a main menu's, with another merged in).
  virtual std::vector<TMenuItem*> TopLevelItems() const;
  // Runs once a rebuilt Win32 menu stands ready, before the old one is destroyed.
  virtual void HandleReplaced() {}

 private:
  std::unique_ptr<TMenuItem> FItems;
  HMENU FHandle = nullptr;
  bool FOwnerDraw = false;
  TImageList* FImages = nullptr;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
};

class TMainMenu : public TMenu {
  VODED_DECLARE_CLASS(TMainMenu, TMenu)
 public:
  using TMenu::TMenu;
  ~TMainMenu() override;

  // While Menu is merged, its top-level items take the places of this menu's items with the
  // same GroupIndex and go in among the others in GroupIndex order; Unmerge gives this menu
  // its own items back. One menu is merged at a time (an MDI frame's active child's).
  void Merge(TMainMenu* Menu);
  void Unmerge(TMainMenu* Menu);
  TMainMenu* Merged() const { return FMerged; }

 protected:
  HMENU CreateMenuHandle() override { return CreateMenu(); }
  void MenuChanged() override;
  std::vector<TMenuItem*> TopLevelItems() const override;
  void HandleReplaced() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMainMenu* FMerged = nullptr;
  TMainMenu* FMergedInto = nullptr;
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
