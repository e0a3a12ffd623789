/*
 * Keeps a tree of TMenuItem objects under a root item that each TMenu owns, and turns that tree
 * into Win32 menus. Any property change calls MenuChanged, which climbs to the root's TMenu; once
 * that menu has a handle, it rebuilds the whole Win32 menu through AppendTo. Each Win32 entry
 * carries its item's pointer as item data and the item's command identifier, so WM_COMMAND,
 * WM_INITMENUPOPUP, WM_MEASUREITEM and WM_DRAWITEM lead back to an item by searching the tree.
 * TMainMenu can splice another main menu's top-level items into its own by GroupIndex and
 * refreshes its form's bar. TPopupMenu shows itself with TrackPopupMenu and receives its messages
 * through a hidden window.
 */
#include "Menus.h"

#include <algorithm>

#include "Forms.h"
#include "GdiHandles.h"
#include "Graphics.h"
#include "ImgList.h"

namespace {
// One counter serves every item of every menu: the first item gets 101, and the call after one
// that returned 0xEFFF returns 101 again.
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
    .Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut)
    .Property("OnClick", &TMenuItem::OnClick) VODED_END_CLASS

    TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner),
FCommand(NextCommand()) {}

// Sub-items are unlinked before this item leaves its own parent, so none of them is left with a
// parent pointer to this item once it is gone.
TMenuItem::~TMenuItem() {
  Destroying();
  // Sub-items belong to their owner component; only unlink them here.
  for (TMenuItem* item : FItems) item->FParent = nullptr;
  FItems.clear();
  // The parent's Remove rebuilds the menu without this item, unless the parent carries
  // csDestroying itself.
  if (FParent) FParent->Remove(this);
  DestroyHandles();
}

// An item has one parent, so it leaves its old one first; when it already sits in this list, Count
// drops by one before the clamp. Index is clamped to 0..Count(): in a list of 3, Insert(-5, x)
// puts x first and Insert(99, x) puts it at position 3.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (Item->FParent) Item->FParent->Remove(Item);
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  MenuChanged();
}

// An item not in the list is ignored; the item is only unlinked, never deleted.
void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  Item->FParent = nullptr;
  if (!ComponentState().Contains(csDestroying)) MenuChanged();
}

// Each item is unlinked before it is deleted, so its destructor finds FParent null and does not
// call Remove on this list again.
void TMenuItem::Clear() {
  while (!FItems.empty()) {
    TMenuItem* item = FItems.back();
    Remove(item);
    delete item;
  }
}

// Only direct children are searched; -1 otherwise.
int TMenuItem::IndexOf(TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Only a menu's root item has FMenu set, so an item whose chain of parents does not end at a
// menu's root yields nullptr.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->FParent) item = item->FParent;
  return item->FMenu;
}

// A top-level item reports its TMenu rather than the menu's hidden root item; an unlinked item
// reports nullptr.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

// A TMenu value appends the item to that menu's root item, and a TMenuItem value appends it as a
// sub-item; any other component is ignored.
void TMenuItem::SetParentComponent(TComponent* Value) {
  if (auto* menu = dynamic_cast<TMenu*>(Value))
    menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(Value))
    item->Add(this);
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

// Each setter returns early when the value is unchanged, so only real changes rebuild the Win32
// menu.
void TMenuItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  MenuChanged();
}

void TMenuItem::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  // Checking a radio item unchecks the other radio items under the same parent with the same
  // GroupIndex. It writes their fields directly, so a single rebuild follows, not one per sibling.
  // Unchecking an item, or checking one that is not a radio item, leaves the siblings alone.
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

// The rebuild goes through the menu at the root of the tree; an item that is not in a menu changes
// nothing else.
void TMenuItem::MenuChanged() {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
}

// Runs before every rebuild, so Handle() of an item with items stays nullptr until AppendTo
// creates its new submenu.
void TMenuItem::DestroyHandles() {
  for (TMenuItem* item : FItems) item->DestroyHandles();
  // Submenus are destroyed with the menu that holds them; forget ours.
  FHandle = nullptr;
}

void TMenuItem::SetShortCut(int Value) {
  if (FShortCut == Value) return;
  FShortCut = Value;
  MenuChanged();
}

TImageList* TMenuItem::GetImageList() const {
  TMenu* menu = GetParentMenu();
  return menu ? menu->Images() : nullptr;
}

// An invisible item is left out together with all its sub-items. Entries go in at the end of Menu,
// so they keep the vector's order. Depth is 0 for the entries placed directly on the menu.
void TMenuItem::AppendTo(HMENU Menu, int Depth) {
  if (!FVisible) return;
  TMenu* menu = GetParentMenu();
  // A main menu's top level is the menu bar's: the bar draws those entries itself.
  const bool ownerDraw =
      menu && menu->IsOwnerDrawn() && !(Depth == 0 && dynamic_cast<TMainMenu*>(menu));
  String text = FCaption;
  // For example, the caption "&Open" with the shortcut scCtrl | 'O' gives "&Open\tCtrl+O"; a
  // separator never shows its shortcut.
  if (FShortCut && !IsLine()) text += "\t" + ShortCutToText(FShortCut);
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING;
  info.fType = IsLine() ? MFT_SEPARATOR : MFT_STRING;
  if (FRadioItem) info.fType |= MFT_RADIOCHECK;
  if (ownerDraw) info.fType |= MFT_OWNERDRAW;
  info.fState = (FEnabled ? MFS_ENABLED : MFS_GRAYED) | (FChecked ? MFS_CHECKED : 0) |
                (FDefault ? MFS_DEFAULT : 0);
  // A separator gets identifier 0; every other entry gets the identifier the item received when it
  // was constructed.
  info.wID = IsLine() ? 0 : FCommand;
  // The item itself rides along as item data: owner drawing finds it without the identifier.
  info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  // The local text stays alive until InsertMenuItemA below has used the pointer.
  info.dwTypeData = const_cast<char*>(text.c_str());
  // The submenu is filled recursively before this entry is inserted with it. FHandle records it so
  // FindItemByHandle can map WM_INITMENUPOPUP back to this item. A separator never gets a submenu,
  // even if it has items.
  if (!FItems.empty() && !IsLine()) {
    FHandle = CreatePopupMenu();
    for (TMenuItem* item : FItems) item->AppendTo(FHandle, Depth + 1);
    info.fMask |= MIIM_SUBMENU;
    info.hSubMenu = FHandle;
  }
  InsertMenuItemA(Menu, static_cast<UINT>(GetMenuItemCount(Menu)), TRUE, &info);
}

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  DefaultMeasureItem(ACanvas, Width, Height);
  if (OnMeasureItem) OnMeasureItem(this, ACanvas, Width, Height);
}

// A draw handler replaces the default drawing entirely, whereas a measure handler only adjusts the
// default size.
void TMenuItem::DrawItem(TCanvas* ACanvas, const RECT& ARect, bool Selected) {
  if (OnDrawItem)
    OnDrawItem(this, ACanvas, ARect, Selected);
  else
    DefaultDrawItem(ACanvas, ARect, Selected);
}

namespace {
// Gap between the glyph column and the text, and after the text.
constexpr int kGlyphLeft = 2, kTextGap = 6, kRightGap = 8, kShortCutGap = 16;

// Without an image list, the glyph column is 16 by 16, and the check mark is centred in that
// column too.
SIZE GlyphSize(TImageList* Images) {
  return Images ? SIZE{Images->Width(), Images->Height()} : SIZE{16, 16};
}

// The caption's size with "&" marks taken as accelerators; an empty caption measures a space.
SIZE CaptionExtent(TCanvas* Canvas, const String& Caption) {
  Canvas->TextExtent(" ");  // selects the canvas's font into its DC
  RECT r{0, 0, 0, 0};
  String text = Caption.empty() ? String(" ") : Caption;
  DrawTextA(Canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

// Separators are a fixed 10 by 8. With no images and a caption of 40 by 16, Width = 2+16+6+40+8 =
// 72. A shortcut text 30 wide adds 30+16, giving 118. Height = max(16+6, 16+4) = 22.
void TMenuItem::DefaultMeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  if (IsLine()) {
    Width = 10;
    Height = 8;
    return;
  }
  const SIZE glyph = GlyphSize(GetImageList());
  const SIZE text = CaptionExtent(ACanvas, FCaption);
  Width = kGlyphLeft + glyph.cx + kTextGap + text.cx + kRightGap;
  if (FShortCut) Width += ACanvas->TextWidth(ShortCutToText(FShortCut)) + kShortCutGap;
  Height = std::max(static_cast<int>(text.cy) + 6, static_cast<int>(glyph.cy) + 4);
}

void TMenuItem::DefaultDrawItem(TCanvas* ACanvas, const RECT& ARect, bool Selected) {
  ACanvas->Brush()->SetStyle(bsSolid);
  // A separator keeps the menu colour even while selected.
  ACanvas->Brush()->SetColor(Selected && !IsLine() ? clHighlight : clMenu);
  ACanvas->FillRect(ARect);
  HDC dc = ACanvas->Handle();
  if (IsLine()) {
    // The etched line sits just above the middle: for an item running from top 0 to bottom 8, it
    // starts at y 3.
    RECT line{ARect.left + 1, (ARect.top + ARect.bottom) / 2 - 1, ARect.right - 1, ARect.bottom};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  // Disabled wins over selected, so a highlighted disabled item still draws in gray text.
  const COLORREF ink = ColorToRGB(!FEnabled ? clGrayText : Selected ? clHighlightText : clMenuText);
  TImageList* images = GetImageList();
  const SIZE glyph = GlyphSize(images);
  RECT box{ARect.left + kGlyphLeft, ARect.top, ARect.left + kGlyphLeft + glyph.cx, ARect.bottom};
  // An image is drawn only when ImageIndex lies inside the list, centred vertically (a 22-high
  // item with a 16-high glyph draws it 3 pixels down). An item with a valid image never shows its
  // check mark.
  if (images && FImageIndex >= 0 && FImageIndex < images->Count())
    images->Draw(ACanvas, box.left, ARect.top + (ARect.bottom - ARect.top - glyph.cy) / 2,
                 FImageIndex, FEnabled);
  else if (FChecked)
    DrawMenuMark(dc, box, ink, FRadioItem);
  // DispatchItemMessage builds a fresh canvas with the menu font for each WM_DRAWITEM, so the bold
  // style does not carry over to the next item.
  if (FDefault) ACanvas->Font()->SetStyle(ACanvas->Font()->Style().Include(fsBold));
  ACanvas->TextExtent(" ");  // selects the font
  // The transparent mode lets the fill above show behind the text; the old mode and colour are put
  // back at the end.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldInk = SetTextColor(dc, ink);
  // Caption and shortcut share one rectangle: the caption is drawn at its left edge and the
  // shortcut is right-aligned in it.
  RECT text{box.right + kTextGap, ARect.top, ARect.right - kRightGap, ARect.bottom};
  DrawTextA(dc, FCaption.c_str(), static_cast<int>(FCaption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
  if (FShortCut) {
    String shortcut = ShortCutToText(FShortCut);
    DrawTextA(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  }
  SetTextColor(dc, oldInk);
  SetBkMode(dc, oldMode);
}

// The radio dot is a 7 by 7 ellipse around the box centre: a box from x 2 to 18 gives cx = 10 and
// an ellipse from 7 to 14.
void DrawMenuMark(HDC DC, const RECT& Box, COLORREF Colour, bool Radio) {
  const int cx = (Box.left + Box.right) / 2, cy = (Box.top + Box.bottom) / 2;
  if (Radio) {
    TOwnedBrush brush(CreateSolidBrush(Colour));
    TOwnedPen pen(CreatePen(PS_SOLID, 1, Colour));
    TSelectObject selectBrush(DC, brush.Get());
    TSelectObject selectPen(DC, pen.Get());
    Ellipse(DC, cx - 3, cy - 3, cx + 4, cy + 4);
    return;
  }
  // The system's check mark: black ink on white, monochrome.
  constexpr WORD kCheckMark = 32760;  // OBM_CHECK, declared only with OEMRESOURCE
  TOwnedBitmap check(LoadBitmapA(nullptr, MAKEINTRESOURCEA(kCheckMark)));
  BITMAP info{};
  // If the bitmap cannot be loaded or described, nothing is drawn. Otherwise it is centred: a
  // bitmap 12 wide in a box 16 wide starts 2 pixels in.
  if (!check || !GetObjectA(check.Get(), sizeof info, &info)) return;
  TMemoryDC source = TMemoryDC::CompatibleWith(DC);
  TSelectObject selectCheck(source.Get(), check.Get());
  TOwnedBrush ink(CreateSolidBrush(Colour));
  TSelectObject selectInk(DC, ink.Get());
  // When the monochrome source is blitted, its colours are taken from the target's text and
  // background colours, so these are set to black and white and restored afterwards.
  const COLORREF oldText = SetTextColor(DC, RGB(0, 0, 0));
  const COLORREF oldBack = SetBkColor(DC, RGB(255, 255, 255));
  // Where the mark is black the brush is painted, where it is white the target stays.
  constexpr DWORD kInkWhereBlack = 0x00B8074A;
  BitBlt(DC, Box.left + (Box.right - Box.left - info.bmWidth) / 2,
         Box.top + (Box.bottom - Box.top - info.bmHeight) / 2, info.bmWidth, info.bmHeight,
         source.Get(), 0, 0, kInkWhereBlack);
  SetBkColor(DC, oldBack);
  SetTextColor(DC, oldText);
}

// The low byte is the virtual key; only the scShift, scCtrl and scAlt bits are read above it.
// Modifiers come in the fixed order Shift, Ctrl, Alt: scCtrl | scShift | 'S' gives "Shift+Ctrl+S",
// and VK_F5 gives "F5". A key without a name gives an empty string, even when modifiers are set.
String ShortCutToText(int ShortCut) {
  const int key = ShortCut & 0xFF;
  if (!key) return {};
  String name;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
    name = String(1, static_cast<char>(key));
  else if (key >= VK_F1 && key <= VK_F24)
    name = "F" + std::to_string(key - VK_F1 + 1);
  else
    switch (key) {
      case VK_BACK:
        name = "BkSp";
        break;
      case VK_TAB:
        name = "Tab";
        break;
      case VK_RETURN:
        name = "Enter";
        break;
      case VK_ESCAPE:
        name = "Esc";
        break;
      case VK_SPACE:
        name = "Space";
        break;
      case VK_PRIOR:
        name = "PgUp";
        break;
      case VK_NEXT:
        name = "PgDn";
        break;
      case VK_END:
        name = "End";
        break;
      case VK_HOME:
        name = "Home";
        break;
      case VK_LEFT:
        name = "Left";
        break;
      case VK_UP:
        name = "Up";
        break;
      case VK_RIGHT:
        name = "Right";
        break;
      case VK_DOWN:
        name = "Down";
        break;
      case VK_INSERT:
        name = "Ins";
        break;
      case VK_DELETE:
        name = "Del";
        break;
      default:
        return {};
    }
  String text;
  if (ShortCut & scShift) text += "Shift+";
  if (ShortCut & scCtrl) text += "Ctrl+";
  if (ShortCut & scAlt) text += "Alt+";
  return text + name;
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TMenu)
    .Property("BiDiMode", &TMenu::BiDiMode, &TMenu::SetBiDiMode)
    .Property("ParentBiDiMode", &TMenu::ParentBiDiMode, &TMenu::SetParentBiDiMode) VODED_END_CLASS

    TMenu::TMenu(TComponent* AOwner)
    : TComponent(AOwner),
FItems(std::make_unique<TMenuItem>(nullptr)) {
  // Pointing the root at this menu lets GetParentMenu from any item in the tree arrive here.
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  Destroying();
  if (FHandle) DestroyMenu(FHandle);
  FHandle = nullptr;
}

// The Win32 menu is built lazily; MenuChanged does nothing until it exists, so changes made before
// the first Handle() call cost no rebuild.
HMENU TMenu::Handle() {
  if (!FHandle) RebuildHandle();
  return FHandle;
}

std::vector<TMenuItem*> TMenu::TopLevelItems() const {
  return FItems->FItems;
}

// Handles are cleared both on the menu's own root and on the top-level items actually shown. The
// second loop reaches items of a merged menu, which do not hang under this menu's root.
void TMenu::RebuildHandle() {
  HMENU old = FHandle;
  const std::vector<TMenuItem*> items = TopLevelItems();
  FItems->DestroyHandles();
  for (TMenuItem* item : items) item->DestroyHandles();
  FHandle = CreateMenuHandle();
  for (TMenuItem* item : items) item->AppendTo(FHandle, 0);
  if (!old) return;
  // The window takes the new menu before the old one goes.
  HandleReplaced();
  // Entries the system put in (a maximised MDI child's system menu) are not ours to destroy.
  for (int i = GetMenuItemCount(old) - 1; i >= 0; --i) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_SUBMENU;
    if (GetMenuItemInfoA(old, static_cast<UINT>(i), TRUE, &info) && info.hSubMenu &&
        !info.dwItemData)
      RemoveMenu(old, static_cast<UINT>(i), MF_BYPOSITION);
  }
  DestroyMenu(old);
}

void TMenu::MenuChanged() {
  if (FHandle) RebuildHandle();
}

namespace {
// Depth-first search: an item is tested before its children, and the first match wins. Each caller
// passes a capture-less lambda, which converts to the function pointer, with its key passed
// through void*.
TMenuItem* Find(TMenuItem* item, bool (*match)(TMenuItem*, const void*), const void* key) {
  if (match(item, key)) return item;
  for (int i = 0; i < item->Count(); ++i)
    if (TMenuItem* found = Find(item->Items(i), match, key)) return found;
  return nullptr;
}
}  // namespace

// Only items without sub-items match, even though an entry with a submenu carries an identifier
// too. The search starts from the shown top-level items, so items of a merged menu are found and
// those it replaced are not.
TMenuItem* TMenu::FindItemByCommand(UINT Command) const {
  for (TMenuItem* top : TopLevelItems())
    if (TMenuItem* found = Find(
            top,
            [](TMenuItem* m, const void* k) {
              return m->Count() == 0 && m->Command() == *static_cast<const UINT*>(k);
            },
            &Command))
      return found;
  return nullptr;
}

TMenuItem* TMenu::FindItemByHandle(HMENU Menu) const {
  // A null handle must be rejected, because every item without sub-items has a null Handle() and
  // would match.
  if (!Menu) return nullptr;
  for (TMenuItem* top : TopLevelItems())
    if (TMenuItem* found = Find(
            top,
            [](TMenuItem* m, const void* k) {
              return m->Handle() == *static_cast<const HMENU*>(k);
            },
            &Menu))
      return found;
  return nullptr;
}

TMenuItem* TMenu::FindItemByData(ULONG_PTR Data) const {
  // Zero is rejected at once, since no item has a null address.
  if (!Data) return nullptr;
  for (TMenuItem* top : TopLevelItems())
    if (TMenuItem* found = Find(
            top,
            [](TMenuItem* m, const void* k) {
              return reinterpret_cast<ULONG_PTR>(m) == *static_cast<const ULONG_PTR*>(k);
            },
            &Data))
      return found;
  return nullptr;
}

// AppendTo reads IsOwnerDrawn for every entry, so the change needs a rebuild.
void TMenu::SetOwnerDraw(bool Value) {
  if (FOwnerDraw == Value) return;
  FOwnerDraw = Value;
  MenuChanged();
}

// The old list stops notifying this menu and the new one starts, so Notification can clear FImages
// when the list is freed.
void TMenu::SetImages(TImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  MenuChanged();
}

TBiDiMode TMenu::BiDiMode() const {
  if (FParentBiDiMode)
    if (auto* control = dynamic_cast<TControl*>(Owner())) return control->BiDiMode();
  return FBiDiMode;
}

// Setting a mode detaches the menu from its owner. The rebuild depends on the effective mode: if
// the owner is right-to-left and bdRightToLeft is set, nothing is rebuilt, but the menu now keeps
// that mode itself.
void TMenu::SetBiDiMode(TBiDiMode Value) {
  const bool changed = BiDiMode() != Value;
  FBiDiMode = Value;
  FParentBiDiMode = false;
  if (changed) MenuChanged();
}

// The rebuild happens only if switching changes the effective mode, for example when the owner's
// mode already equals FBiDiMode.
void TMenu::SetParentBiDiMode(bool Value) {
  if (FParentBiDiMode == Value) return;
  const TBiDiMode before = BiDiMode();
  FParentBiDiMode = Value;
  if (BiDiMode() != before) MenuChanged();
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    // While this menu is being destroyed, the pointer is cleared without a rebuild.
    if (!ComponentState().Contains(csDestroying)) MenuChanged();
  }
}

// Items are sized with a canvas on the screen DC, and drawn on the DC the message supplies. Each
// canvas gets the menu font and is detached from its DC before returning. Negative sizes from a
// handler become 0. A Result of 1 reports the message as handled. Messages for items of other
// menus return false so they can go elsewhere.
bool TMenu::DispatchItemMessage(TMessage& Message) {
  if (Message.Msg == WM_MEASUREITEM) {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    if (!m || m->CtlType != ODT_MENU) return false;
    TMenuItem* item = FindItemByData(m->itemData);
    if (!item) return false;
    TWindowDC screen(nullptr);
    TCanvas canvas;
    canvas.SetHandle(screen.Get());
    canvas.Font()->Assign(Screen->MenuFont());
    int width = 0, height = 0;
    item->MeasureItem(&canvas, width, height);
    canvas.SetHandle(nullptr);
    m->itemWidth = static_cast<UINT>(std::max(width, 0));
    m->itemHeight = static_cast<UINT>(std::max(height, 0));
    Message.Result = 1;
    return true;
  }
  if (Message.Msg == WM_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    if (!d || d->CtlType != ODT_MENU) return false;
    TMenuItem* item = FindItemByData(d->itemData);
    if (!item) return false;
    TSaveDC saved(d->hDC);
    TCanvas canvas;
    canvas.SetHandle(d->hDC);
    canvas.Font()->Assign(Screen->MenuFont());
    item->DrawItem(&canvas, d->rcItem, (d->itemState & ODS_SELECTED) != 0);
    canvas.SetHandle(nullptr);
    Message.Result = 1;
    return true;
  }
  return false;
}

bool TMenu::DispatchCommand(UINT Command) {
  TMenuItem* item = FindItemByCommand(Command);
  if (!item) return false;
  item->Click();
  return true;
}

// A zero key is rejected. The match is exact, modifier bits included, so Ctrl+Shift+S does not run
// an item whose shortcut is Ctrl+S. Disabled items are skipped and the search continues, and the
// first top-level subtree that has a match ends it.
bool TMenu::DispatchShortCut(int ShortCut) {
  if (!(ShortCut & 0xFF)) return false;
  TMenuItem* found = nullptr;
  for (TMenuItem* top : TopLevelItems()) {
    if (found) break;
    found = Find(
        top,
        [](TMenuItem* m, const void* k) {
          return m->Count() == 0 && m->Enabled() && m->ShortCut() == *static_cast<const int*>(k);
        },
        &ShortCut);
  }
  if (!found) return false;
  found->Click();
  return true;
}

// The handle of the popup menu itself belongs to no item, so it returns false; only submenus of
// items are found.
bool TMenu::DispatchPopup(HMENU Menu) {
  TMenuItem* item = FindItemByHandle(Menu);
  if (!item) return false;
  item->Click();
  return true;
}

VODED_CLASS(TMainMenu)

TMainMenu::~TMainMenu() {
  Destroying();
  // The menu this one was merged into shows its own items again.
  if (FMergedInto) FMergedInto->Unmerge(this);
  // A menu merged into this one only loses its back pointer, so it never calls Unmerge on this
  // menu once it is gone.
  if (FMerged) FMerged->FMergedInto = nullptr;
  FMerged = nullptr;
}

void TMainMenu::MenuChanged() {
  // The base rebuilds this menu's own handle if it has one; the host is rebuilt as well, because
  // its TopLevelItems include these items.
  TMenu::MenuChanged();
  // A merged menu's items are shown by the menu it is merged into.
  if (FMergedInto) FMergedInto->MenuChanged();
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  // The form is updated only when it shows this menu, has a window and is not an MDI child.
  if (form && form->Menu() == this && form->HandleAllocated() && form->FormStyle() != fsMDIChild) {
    form->ShowMenuHandle();
    DrawMenuBar(form->Handle());
    form->Perform(CM_MENUCHANGED);
  }
}

// Called from RebuildHandle, this puts the new handle on the form under the same conditions
// MenuChanged uses, before the old handle is destroyed.
void TMainMenu::HandleReplaced() {
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  if (form && form->Menu() == this && form->HandleAllocated() && form->FormStyle() != fsMDIChild)
    form->ShowMenuHandle();
}

// For example, own groups [0, 1, 5] merged with groups [1, 3] drop own 1, giving [0, 5]. Merged 1
// then goes before 5, and merged 3 goes before 5 but after merged 1: [0, 1m, 3m, 5]. Merged items
// of equal group keep their order.
std::vector<TMenuItem*> TMainMenu::TopLevelItems() const {
  std::vector<TMenuItem*> items = TMenu::TopLevelItems();
  if (!FMerged) return items;
  std::vector<TMenuItem*> merged;
  for (int i = 0; i < FMerged->Items()->Count(); ++i) merged.push_back(FMerged->Items()->Items(i));
  // The merged menu's groups replace ours of the same number.
  std::erase_if(items, [&](TMenuItem* own) {
    return std::any_of(merged.begin(), merged.end(),
                       [own](TMenuItem* m) { return m->GroupIndex() == own->GroupIndex(); });
  });
  // Each merged item goes before the first item of a higher group, after those placed so far.
  for (TMenuItem* m : merged) {
    auto at = std::find_if(items.begin(), items.end(),
                           [m](TMenuItem* i) { return i->GroupIndex() > m->GroupIndex(); });
    items.insert(at, m);
  }
  return items;
}

// Merging the current menu or this menu itself does nothing, and Merge(nullptr) drops the current
// merge. A menu still merged into another host is first taken back from it, which rebuilds that
// host. Free notifications run both ways so Notification clears the link when either menu is
// freed.
void TMainMenu::Merge(TMainMenu* Menu) {
  if (Menu == FMerged || Menu == this) return;
  if (FMerged) {
    FMerged->FMergedInto = nullptr;
    FMerged->RemoveFreeNotification(this);
    RemoveFreeNotification(FMerged);
  }
  FMerged = Menu;
  if (Menu) {
    if (Menu->FMergedInto) Menu->FMergedInto->Unmerge(Menu);
    Menu->FMergedInto = this;
    Menu->FreeNotification(this);
    FreeNotification(Menu);
  }
  MenuChanged();
}

void TMainMenu::Unmerge(TMainMenu* Menu) {
  // Only the currently merged menu can be unmerged; any other value is ignored.
  if (!Menu || Menu != FMerged) return;
  Merge(nullptr);
}

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Losing the host only clears the back pointer. Losing the merged menu changes what this menu
  // shows, so it rebuilds unless this menu is itself being destroyed.
  if (AComponent == FMergedInto) FMergedInto = nullptr;
  if (AComponent == FMerged) {
    FMerged = nullptr;
    if (!ComponentState().Contains(csDestroying)) MenuChanged();
  }
}

VODED_BEGIN_CLASS(TPopupMenu)
    .Property("OnPopup", &TPopupMenu::OnPopup) VODED_END_CLASS

    TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
  // The hidden window exists only after a first Popup.
  if (FWindow) DeallocateHWnd(FWindow);
}

void TPopupMenu::WndProc(TMessage& Message) {
  if (DispatchItemMessage(Message)) return;
  // A high word of 0 marks a command chosen from a menu; the low word carries the item's
  // identifier.
  if (Message.Msg == WM_COMMAND && HIWORD(Message.WParam) == 0) {
    DispatchCommand(LOWORD(Message.WParam));
    return;
  }
  if (Message.Msg == WM_INITMENUPOPUP) {
    // For this message, WParam carries the handle of the submenu about to open.
    DispatchPopup(reinterpret_cast<HMENU>(Message.WParam));
    return;
  }
  Message.Result = DefWindowProcA(FWindow, Message.Msg, Message.WParam, Message.LParam);
}

// OnPopup runs before the menu is shown, so changes it makes appear in this popup. One hidden
// window is created on the first call and reused by later calls. Because TrackPopupMenu is called
// without TPM_RETURNCMD, a chosen item's WM_COMMAND arrives at WndProc.
void TPopupMenu::Popup(int X, int Y) {
  if (OnPopup) OnPopup(this);
  if (!FWindow) FWindow = AllocateHWnd(MakeMethod<&TPopupMenu::WndProc>(this));
  // Making the hidden window the foreground window before tracking, and posting WM_NULL after it,
  // lets the menu close when the user clicks elsewhere.
  SetForegroundWindow(FWindow);
  TrackPopupMenu(Handle(), TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RIGHTBUTTON, X, Y, 0, FWindow,
                 nullptr);
  PostMessageA(FWindow, WM_NULL, 0, 0);
}
