// TListView: the system list view; its columns, items and the owner-data mode.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "ComCtrls.h"
#include "ImgList.h"
#include "Messages.h"

// Each registration table names a published property with its getter and setter; Columns and Items
// are set by copying into the owned collections.
VODED_BEGIN_CLASS(TListColumn)
    .Property("Caption", &TListColumn::Caption, &TListColumn::SetCaption)
    .Property("Width", &TListColumn::Width, &TListColumn::SetWidth)
    .Property("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment) VODED_END_CLASS

    VODED_CLASS(TListColumns) VODED_CLASS(TListItem) VODED_CLASS(TListItems)

        VODED_BEGIN_CLASS(TCustomListView)
    .Property("Columns", &TCustomListView::Columns, &TCustomListView::SetColumns)
    .Property("Items", &TCustomListView::Items, &TCustomListView::SetItems)
    .Property("ViewStyle", &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle)
    .Property("LargeImages", &TCustomListView::LargeImages, &TCustomListView::SetLargeImages)
    .Property("SmallImages", &TCustomListView::SmallImages, &TCustomListView::SetSmallImages)
    .Property("OwnerData", &TCustomListView::OwnerData, &TCustomListView::SetOwnerData)
    .Property("BorderStyle", &TCustomListView::BorderStyle, &TCustomListView::SetBorderStyle)
    .Property("MultiSelect", &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect)
    .Property("RowSelect", &TCustomListView::RowSelect, &TCustomListView::SetRowSelect)
    .Property("GridLines", &TCustomListView::GridLines, &TCustomListView::SetGridLines)
    .Property("HideSelection", &TCustomListView::HideSelection, &TCustomListView::SetHideSelection)
    .Property("ShowColumnHeaders", &TCustomListView::ShowColumnHeaders,
              &TCustomListView::SetShowColumnHeaders)
    .Property("ColumnClick", &TCustomListView::ColumnClick, &TCustomListView::SetColumnClick)
    .Property("SortType", &TCustomListView::SortType, &TCustomListView::SetSortType)
    .Property("OnColumnClick", &TCustomListView::OnColumnClick)
    .Property("OnData", &TCustomListView::OnData)
    .Property("OnCompare", &TCustomListView::OnCompare)
    .Property("OnSelectItem", &TCustomListView::OnSelectItem) VODED_END_CLASS

    VODED_CLASS(TListView)

        namespace {
  // Anything other than right or centre, left included, maps to LVCFMT_LEFT.
  int ColumnFormat(TAlignment Alignment) {
    switch (Alignment) {
      case taRightJustify:
        return LVCFMT_RIGHT;
      case taCenter:
        return LVCFMT_CENTER;
      default:
        return LVCFMT_LEFT;
    }
  }

  // Only the view bits are produced, and the default case gives the icon view.
  DWORD ViewBits(TViewStyle Style) {
    switch (Style) {
      case vsSmallIcon:
        return LVS_SMALLICON;
      case vsList:
        return LVS_LIST;
      case vsReport:
        return LVS_REPORT;
      default:
        return LVS_ICON;
    }
  }

  // The window keeps its items' order as the list does: each item's number is its key.
  int CALLBACK ByPosition(LPARAM A, LPARAM B, LPARAM) {
    // The window hands back each row's lParam, the TListItem pointer set by InsertInWindow. After
    // SortBy renumbers the items, comparing indexes orders the rows as the list does: an item at 0
    // against one at 2 gives -2, so it comes first. A null on either side compares equal.
    const auto* a = reinterpret_cast<const TListItem*>(A);
    const auto* b = reinterpret_cast<const TListItem*>(B);
    return a && b ? a->Index() - b->Index() : 0;
  }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TListColumn

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}

TCustomListView* TListColumn::ListView() const {
  // Null when the column is held by a collection other than TListColumns.
  auto* columns = dynamic_cast<TListColumns*>(Collection());
  return columns ? columns->ListView() : nullptr;
}

void TListColumn::SetCaption(const String& Value) {
  FCaption = Value;
  Changed(false);
}

int TListColumn::Width() const {
  TCustomListView* view = ListView();
  // Only a report view holds live column widths that the user can drag; in other views, or before
  // there is a window, the stored width is returned.
  if (view && view->HandleAllocated() && view->ViewStyle() == vsReport)
    return static_cast<int>(
        SendMessageA(view->Handle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(Index()), 0));
  return FWidth;
}

void TListColumn::SetWidth(int Value) {
  // Negative widths become 0. Changed(false) reaches TListColumns::Update, which refreshes just
  // this column.
  FWidth = Value < 0 ? 0 : Value;
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Changed(false);
}

void TListColumns::Update(TCollectionItem* Item) {
  // A null item means the whole collection changed, so every column is rebuilt.
  if (Item)
    ListView()->UpdateColumn(Item->Index());
  else
    ListView()->UpdateColumns();
}

// ---------------------------------------------------------------------------------------------
// TListItem

TListItem::TListItem(TListItems* Owner)
    : FOwner(Owner), FSubItems(std::make_unique<TStringList>()) {
  // Any edit of the sub-items redraws this item's row, as SetCaption and SetImageIndex do.
  FSubItems->OnChange = MakeMethod<&TListItem::SubItemsChanged>(this);
}

TListItem::~TListItem() {
  // Detached first, so a change raised while the string list is destroyed does not call back into
  // this item.
  FSubItems->OnChange = nullptr;
}

TCustomListView* TListItem::ListView() const {
  return FOwner ? FOwner->Owner() : nullptr;
}

int TListItem::Index() const {
  // The row number, kept by TListItems::Renumber for listed items and set by OwnerDataItem for the
  // owner-data item.
  return FIndex;
}

void TListItem::SetCaption(const String& Value) {
  FCaption = Value;
  Update();
}

TStrings* TListItem::SubItems() const {
  return FSubItems.get();
}

void TListItem::SetImageIndex(int Value) {
  FImageIndex = Value;
  Update();
}

void TListItem::SubItemsChanged(TObject*) {
  Update();
}

String TListItem::ColumnText(int Column) const {
  // Column 0, or a negative one, is the caption, and column n is sub-item n-1, so column 2 is
  // SubItems[1]; past the last sub-item the text is empty.
  if (Column <= 0) return FCaption;
  return Column <= FSubItems->Count() ? FSubItems->Get(Column - 1) : String();
}

bool TListItem::Selected() const {
  TCustomListView* view = ListView();
  // Without a window there is no selection to read.
  if (!view || !view->HandleAllocated() || FIndex < 0) return false;
  return SendMessageA(view->Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(FIndex),
                      LVIS_SELECTED) != 0;
}

void TListItem::SetSelected(bool Value) {
  TCustomListView* view = ListView();
  if (!view || !view->HandleAllocated() || FIndex < 0) return;
  LVITEMA state{};
  // The mask limits the change to the selected bit, leaving focus and other states as they are.
  state.stateMask = LVIS_SELECTED;
  state.state = Value ? LVIS_SELECTED : 0;
  SendMessageA(view->Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(FIndex),
               reinterpret_cast<LPARAM>(&state));
}

void TListItem::Update() {
  TCustomListView* view = ListView();
  // Owner-data rows are filled while the window draws them: nothing to redraw then.
  if (view && view->HandleAllocated() && !view->OwnerData() && FIndex >= 0)
    SendMessageA(view->Handle(), LVM_REDRAWITEMS, static_cast<WPARAM>(FIndex), FIndex);
}

void TListItem::Delete() {
  // The passing owner-data item belongs to no row.
  if (FOwner && FOwner->IndexOf(this) >= 0) FOwner->Delete(FIndex);
}

// ---------------------------------------------------------------------------------------------
// TListItems

TListItems::TListItems(TCustomListView* Owner) : FOwner(Owner) {}

TListItems::~TListItems() = default;

int TListItems::Count() const {
  // In owner-data mode FItems stays empty, and the count is whatever SetCount last set.
  return FOwner->OwnerData() ? FCount : static_cast<int>(FItems.size());
}

void TListItems::SetCount(int Value) {
  if (!FOwner->OwnerData()) return;
  // Negative counts become 0; the window learns the count at once, or later in CreateWindowDone.
  FCount = Value < 0 ? 0 : Value;
  if (FOwner->HandleAllocated())
    SendMessageA(FOwner->Handle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(FCount), 0);
}

TListItem* TListItems::Add() {
  return Insert(static_cast<int>(FItems.size()));
}

TListItem* TListItems::Insert(int Index) {
  if (FOwner->OwnerData()) throw EListError("An owner-data list holds no items");
  // Out-of-range indexes are clamped: with three items, Insert(99) appends at 3 and Insert(-1)
  // inserts at 0.
  Index = std::clamp(Index, 0, static_cast<int>(FItems.size()));
  FItems.insert(FItems.begin() + Index, std::make_unique<TListItem>(this));
  // Items from Index on have moved, so their numbers are set again before the window row is made.
  Renumber(Index);
  InsertInWindow(Index);
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TListItems::InsertInWindow(int Index) {
  if (!FOwner->HandleAllocated()) return;
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = Index;
  // The window keeps no text or image of its own; it asks through LVN_GETDISPINFO, which
  // DisplayInfo answers from the item. The item pointer goes in lParam for ByPosition.
  item.pszText = LPSTR_TEXTCALLBACKA;
  item.iImage = I_IMAGECALLBACK;
  item.lParam = reinterpret_cast<LPARAM>(FItems[static_cast<std::size_t>(Index)].get());
  SendMessageA(FOwner->Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void TListItems::Delete(int Index) {
  // Out-of-range indexes throw, which includes any index in owner-data mode, where FItems is
  // empty.
  if (Index < 0 || Index >= static_cast<int>(FItems.size()))
    throw EListError(Format("List index out of bounds (%d)", Index));
  // The window row goes first, at the same index the vector uses; then the items after it are
  // renumbered.
  if (FOwner->HandleAllocated())
    SendMessageA(FOwner->Handle(), LVM_DELETEITEM, static_cast<WPARAM>(Index), 0);
  FItems.erase(FItems.begin() + Index);
  Renumber(Index);
}

void TListItems::Clear() {
  // Resets both the listed items and the owner-data count, which SetOwnerData relies on when
  // switching modes.
  if (FOwner->HandleAllocated()) SendMessageA(FOwner->Handle(), LVM_DELETEALLITEMS, 0, 0);
  FItems.clear();
  FCount = 0;
}

TListItem* TListItems::Item(int Index) {
  if (Index < 0 || Index >= Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  // Owner-data mode hands out the one scratch item, refilled by OnData on each call, so a pointer
  // from an earlier call shows whichever row was asked for last.
  if (FOwner->OwnerData()) return FOwner->OwnerDataItem(Index);
  return FItems[static_cast<std::size_t>(Index)].get();
}

int TListItems::IndexOf(const TListItem* Value) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == Value) return static_cast<int>(i);
  return -1;
}

void TListItems::Renumber(int From) {
  // A negative start is treated as 0.
  for (std::size_t i = static_cast<std::size_t>(std::max(From, 0)); i < FItems.size(); ++i)
    FItems[i]->FIndex = static_cast<int>(i);
}

void TListItems::BeginUpdate() {
  // Calls nest: only the first one disables redrawing, and only if there is a window.
  if (FUpdateCount++ == 0 && FOwner->HandleAllocated())
    SendMessageA(FOwner->Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate() {
  // Extra calls at zero do nothing; the last one re-enables redrawing and invalidates the whole
  // client area, so the skipped changes show.
  if (FUpdateCount == 0 || --FUpdateCount > 0 || !FOwner->HandleAllocated()) return;
  SendMessageA(FOwner->Handle(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(FOwner->Handle(), nullptr, TRUE);
}

void TListItems::DefineProperties(TFiler* Filer) {
  // Streamed rows are read by ReadRows.
  Filer->DefineProperty("Rows", MakeMethod<&TListItems::ReadRows>(this));
}

void TListItems::ReadRows(TReader* Reader) {
  // Reading replaces any existing items. Each row is either a bare string, taken as the caption,
  // or a list in which integers set the image index, the first string is the caption and later
  // strings are sub-items: (Name, 3, a, b) gives caption Name, image 3 and sub-items a and b.
  Clear();
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) {
    TListItem* item = Add();
    if (Reader->NextValue() != vaList) {
      // Caption and image are written to the fields directly, bypassing the redraw that the
      // setters would send; sub-items still go through their OnChange.
      item->FCaption = Reader->ReadString();
      continue;
    }
    Reader->ReadListBegin();
    bool captioned = false;
    while (!Reader->EndOfList()) {
      if (Reader->NextValue() == vaInteger) {
        item->FImageIndex = Reader->ReadInteger();
      } else if (!captioned) {
        item->FCaption = Reader->ReadString();
        captioned = true;
      } else {
        item->FSubItems->Add(Reader->ReadString());
      }
    }
    Reader->ReadListEnd();
  }
  Reader->ReadListEnd();
}

// ---------------------------------------------------------------------------------------------
// TCustomListView

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner),
      FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)) {
  // The system window takes the clicks, the capture and the keys itself.
  FControlStyle = {csDoubleClicks};
  // Starts 250 by 150 pixels, window-coloured and reachable by Tab.
  SetBounds(0, 0, 250, 150);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
}

TCustomListView::~TCustomListView() {
  // Unregisters from both image lists so neither notifies this view after destruction.
  if (FLargeImages) FLargeImages->RemoveFreeNotification(this);
  if (FSmallImages) FSmallImages->RemoveFreeNotification(this);
}

void TCustomListView::SetColumns(TListColumns* Value) {
  // Copies the given columns; ownership is not taken, and null is ignored.
  if (Value) FColumns->Assign(Value);
}

void TCustomListView::SetItems(TListItems* Value) {
  // Assigning the view's own list is skipped, since clearing it first would empty the source. The
  // copy goes through Add, so this view must not be in owner-data mode, and reading an owner-data
  // source calls its OnData for each row.
  if (!Value || Value == FItems.get()) return;
  FItems->Clear();
  for (int i = 0; i < Value->Count(); ++i) {
    TListItem* from = Value->Item(i);
    TListItem* to = FItems->Add();
    to->FCaption = from->FCaption;
    to->FSubItems->Assign(from->FSubItems.get());
    to->FImageIndex = from->FImageIndex;
    to->FData = from->FData;
  }
}

void TCustomListView::SetViewStyle(TViewStyle Value) {
  if (FViewStyle == Value) return;
  FViewStyle = Value;
  if (!HandleAllocated()) return;
  // The view style changes in place by swapping only the LVS_TYPEMASK bits, without recreating the
  // window.
  const LONG_PTR style = GetWindowLongPtrA(FHandle, GWL_STYLE);
  SetWindowLongPtrA(FHandle, GWL_STYLE,
                    (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | ViewBits(Value));
  // A report view needs its columns; the others ignore them.
  UpdateColumns();
  InvalidateRect(FHandle, nullptr, TRUE);
}

void TCustomListView::SetLargeImages(TCustomImageList* Value) {
  if (FLargeImages == Value) return;
  if (FLargeImages) FLargeImages->RemoveFreeNotification(this);
  FLargeImages = Value;
  // The free notification moves to the new list, so its destruction clears the pointer in
  // Notification.
  if (Value) Value->FreeNotification(this);
  UpdateImages();
}

void TCustomListView::SetSmallImages(TCustomImageList* Value) {
  if (FSmallImages == Value) return;
  if (FSmallImages) FSmallImages->RemoveFreeNotification(this);
  FSmallImages = Value;
  if (Value) Value->FreeNotification(this);
  UpdateImages();
}

void TCustomListView::SetOwnerData(bool Value) {
  if (FOwnerData == Value) return;
  // Items are cleared before the mode changes, so neither FItems nor FCount carries over.
  FItems->Clear();
  FOwnerData = Value;
  // The system fixes the mode when it makes the window.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomListView::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomListView::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomListView::SetRowSelect(bool Value) {
  // Extended styles change on the live window, so no recreation is needed; UpdateExStyle does
  // nothing before there is a window.
  FRowSelect = Value;
  UpdateExStyle();
}

void TCustomListView::SetGridLines(bool Value) {
  FGridLines = Value;
  UpdateExStyle();
}

void TCustomListView::SetHideSelection(bool Value) {
  if (FHideSelection == Value) return;
  FHideSelection = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomListView::SetShowColumnHeaders(bool Value) {
  if (FShowColumnHeaders == Value) return;
  FShowColumnHeaders = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomListView::SetColumnClick(bool Value) {
  if (FColumnClick == Value) return;
  FColumnClick = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomListView::SetSortType(TSortType Value) {
  // Only stored; ColumnClicked checks it before sorting.
  FSortType = Value;
}

void TCustomListView::CreateParams(TCreateParams& Params) {
  EnsureCommonControl(ICC_LISTVIEW_CLASSES);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = WC_LISTVIEWA;
  // The image lists belong to their components, not to the window.
  Params.Style |= ViewBits(FViewStyle) | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE;
  // Each option maps to a style that the window reads only at creation, which is why its setter
  // recreates the window.
  if (!FMultiSelect) Params.Style |= LVS_SINGLESEL;
  if (!FHideSelection) Params.Style |= LVS_SHOWSELALWAYS;
  if (!FShowColumnHeaders) Params.Style |= LVS_NOCOLUMNHEADER;
  if (!FColumnClick) Params.Style |= LVS_NOSORTHEADER;
  if (FOwnerData) Params.Style |= LVS_OWNERDATA;
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::CreateWindowDone() {
  // Extended styles, image lists and columns go in before the rows, so the rows are shown with
  // them.
  UpdateExStyle();
  UpdateImages();
  UpdateColumns();
  if (FOwnerData) {
    // Owner-data rows are only counted; DisplayInfo fills them as the window draws them.
    SendMessageA(FHandle, LVM_SETITEMCOUNT, static_cast<WPARAM>(FItems->FCount), 0);
    return;
  }
  // Setting the count first lets the window reserve room for the rows that are then inserted one
  // by one.
  SendMessageA(FHandle, LVM_SETITEMCOUNT, FItems->FItems.size(), 0);
  for (std::size_t i = 0; i < FItems->FItems.size(); ++i)
    FItems->InsertInWindow(static_cast<int>(i));
}

void TCustomListView::UpdateExStyle() {
  if (!HandleAllocated()) return;
  // The mask limits the change to these two bits, leaving any other extended style as it is.
  const DWORD mask = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
  DWORD bits = 0;
  if (FRowSelect) bits |= LVS_EX_FULLROWSELECT;
  if (FGridLines) bits |= LVS_EX_GRIDLINES;
  SendMessageA(FHandle, LVM_SETEXTENDEDLISTVIEWSTYLE, mask, bits);
}

void TCustomListView::UpdateImages() {
  if (!HandleAllocated()) return;
  SendMessageA(FHandle, LVM_SETIMAGELIST, LVSIL_NORMAL,
               reinterpret_cast<LPARAM>(FLargeImages ? FLargeImages->Handle() : nullptr));
  SendMessageA(FHandle, LVM_SETIMAGELIST, LVSIL_SMALL,
               reinterpret_cast<LPARAM>(FSmallImages ? FSmallImages->Handle() : nullptr));
}

void TCustomListView::UpdateColumns() {
  if (!HandleAllocated() || !FColumns) return;
  HWND header = HeaderHandle();
  // The list view's column count is taken from its header control; without a header nothing is
  // deleted.
  int shown = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  while (shown-- > 0)
    if (!SendMessageA(FHandle, LVM_DELETECOLUMN, 0, 0)) break;
  for (int i = 0; i < FColumns->Count(); ++i) {
    const TListColumn* column = FColumns->Items(i);
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    c.fmt = ColumnFormat(column->FAlignment);
    c.cx = column->FWidth;
    c.pszText = const_cast<char*>(column->FCaption.c_str());
    // Column i shows sub-item i, so DisplayInfo's iSubItem matches ColumnText's numbering.
    c.iSubItem = i;
    SendMessageA(FHandle, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
  }
}

void TCustomListView::UpdateColumn(int Index) {
  if (!HandleAllocated() || Index < 0 || Index >= FColumns->Count()) return;
  HWND header = HeaderHandle();
  // Without a header, or when the counts differ because columns were added or removed, setting by
  // index could hit the wrong column, so all of them are rebuilt.
  if (!header || SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) != FColumns->Count()) {
    UpdateColumns();
    return;
  }
  const TListColumn* column = FColumns->Items(Index);
  LVCOLUMNA c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  c.fmt = ColumnFormat(column->FAlignment);
  c.cx = column->FWidth;
  c.pszText = const_cast<char*>(column->FCaption.c_str());
  SendMessageA(FHandle, LVM_SETCOLUMNA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&c));
}

HWND TCustomListView::HeaderHandle() {
  if (!HandleAllocated()) return nullptr;
  return reinterpret_cast<HWND>(SendMessageA(FHandle, LVM_GETHEADER, 0, 0));
}

int TCustomListView::ItemIndex() {
  if (!HandleAllocated()) return -1;
  // Searching from -1 returns the first selected row, or -1 when there is none.
  return static_cast<int>(
      SendMessageA(FHandle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void TCustomListView::SetItemIndex(int Value) {
  if (!HandleAllocated()) return;
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 applies the zero state to every row, clearing selection and focus; an out-of-range
  // Value stops after that, leaving nothing selected.
  SendMessageA(FHandle, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(&state));
  if (Value < 0 || Value >= FItems->Count()) return;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(FHandle, LVM_SETITEMSTATE, static_cast<WPARAM>(Value),
               reinterpret_cast<LPARAM>(&state));
  // FALSE asks for the whole row to be scrolled into view, not just part of it.
  SendMessageA(FHandle, LVM_ENSUREVISIBLE, static_cast<WPARAM>(Value), FALSE);
}

TListItem* TCustomListView::Selected() {
  const int index = ItemIndex();
  // In owner-data mode this is the shared scratch item.
  return index >= 0 && index < FItems->Count() ? FItems->Item(index) : nullptr;
}

int TCustomListView::SelCount() {
  return HandleAllocated() ? static_cast<int>(SendMessageA(FHandle, LVM_GETSELECTEDCOUNT, 0, 0))
                           : 0;
}

TListItem* TCustomListView::OwnerDataItem(int Index) {
  // One item is made on first use and reused for every owner-data row; each call resets its
  // fields, so values from the previous row do not show in a row that OnData leaves unfilled.
  if (!FDataItem) FDataItem = std::make_unique<TListItem>(FItems.get());
  TListItem* item = FDataItem.get();
  item->FCaption.clear();
  item->FSubItems->Clear();
  item->FImageIndex = -1;
  item->FData = nullptr;
  // FIndex tells OnData which row to fill.
  item->FIndex = Index;
  if (OnData) OnData(this, item);
  return item;
}

void TCustomListView::AlphaSort() {
  SortBy(FSortColumn, FSortDescending);
}

void TCustomListView::SortBy(int Column, bool Descending) {
  FSortColumn = Column;
  FSortDescending = Descending;
  FSorted = true;
  // In owner-data mode the column and direction are only recorded; the rows come from OnData in
  // whatever order its data has.
  if (FOwnerData) return;
  auto& items = FItems->FItems;
  // stable_sort keeps items that compare equal in their current order. OnCompare, when set, writes
  // its result into compare; otherwise the column texts are compared with CompareText.
  std::stable_sort(items.begin(), items.end(), [&](const auto& A, const auto& B) {
    int compare = 0;
    if (OnCompare)
      OnCompare(this, A.get(), B.get(), Column, compare);
    else
      compare = CompareText(A->ColumnText(Column), B->ColumnText(Column));
    // Descending reverses the test, so a positive comparison puts A first.
    return Descending ? compare > 0 : compare < 0;
  });
  // Indexes are renumbered from the new order, then the window reorders its rows by those numbers
  // through ByPosition.
  FItems->Renumber(0);
  if (HandleAllocated())
    SendMessageA(FHandle, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&ByPosition));
}

void TCustomListView::ColumnClicked(int Column) {
  TListColumn* column =
      Column >= 0 && Column < FColumns->Count() ? FColumns->Items(Column) : nullptr;
  if (FSortType != stNone && !FOwnerData)
    SortBy(Column, FSorted && Column == FSortColumn ? !FSortDescending : false);
  if (OnColumnClick) OnColumnClick(this, column);
}

LRESULT TCustomListView::DisplayInfo(NMHDR* Header) {
  // The A and W records agree but for the text pointer's type.
  auto* info = reinterpret_cast<NMLVDISPINFOA*>(Header);
  LVITEMA& request = info->item;
  TListItem* item = nullptr;
  if (FOwnerData) {
    // Rows outside the item range are not answered.
    if (request.iItem >= 0 && request.iItem < FItems->FCount) item = OwnerDataItem(request.iItem);
  } else if (request.iItem >= 0 && request.iItem < static_cast<int>(FItems->FItems.size())) {
    item = FItems->FItems[static_cast<std::size_t>(request.iItem)].get();
  }
  if (!item) return 0;
  // Text is written only when the window asked for it and gave a buffer.
  if ((request.mask & LVIF_TEXT) && request.pszText && request.cchTextMax > 0) {
    const String text = item->ColumnText(request.iSubItem);
    if (Header->code == LVN_GETDISPINFOW) {
      auto* wide = reinterpret_cast<WCHAR*>(request.pszText);
      const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                        wide, request.cchTextMax - 1);
      wide[n] = L'\0';
    } else {
      // lstrcpynA copies at most cchTextMax characters, including the terminator, cutting longer
      // texts short.
      lstrcpynA(request.pszText, text.c_str(), request.cchTextMax);
    }
  }
  // Only column 0 has a picture.
  if ((request.mask & LVIF_IMAGE) && request.iSubItem == 0) request.iImage = item->FImageIndex;
  return 0;
}

void TCustomListView::Dispatch(TMessage& Message) {
  if (Message.Msg != CN_NOTIFY) {
    TWinControl::Dispatch(Message);
    return;
  }
  auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
  // Every notification is answered with 0, and none reaches the base class.
  Message.Result = 0;
  switch (header->code) {
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW:
      Message.Result = DisplayInfo(header);
      break;
    case LVN_COLUMNCLICK:
      ColumnClicked(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      break;
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      // Only state changes that flip the selected bit raise OnSelectItem: going from focused and
      // selected (3) to focused (1) reports a deselection, while a focus-only change (0 to 1) is
      // ignored.
      if (!(change->uChanged & LVIF_STATE) ||
          !((change->uOldState ^ change->uNewState) & LVIS_SELECTED) || !OnSelectItem)
        break;
      // In owner-data mode this is the scratch item filled by OnData.
      TListItem* item = change->iItem >= 0 && change->iItem < FItems->Count()
                            ? FItems->Item(change->iItem)
                            : nullptr;
      OnSelectItem(this, item, (change->uNewState & LVIS_SELECTED) != 0);
      break;
    }
    default:
      break;
  }
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent != FLargeImages && AComponent != FSmallImages) return;
  // One image list may serve both slots, so each slot is checked and both can be cleared.
  if (AComponent == FLargeImages) FLargeImages = nullptr;
  if (AComponent == FSmallImages) FSmallImages = nullptr;
  UpdateImages();
}
