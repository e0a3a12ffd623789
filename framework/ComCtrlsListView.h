// List views (ComCtrlsListView*.cpp).
#pragma once

#include "ComCtrlsCommon.h"

VODED_ENUM(TViewStyle, vsIcon, vsSmallIcon, vsList, vsReport)
// What a column click sorts by: nothing, or (stText, stBoth) the clicked column's texts;
// stData leaves the order to OnCompare.
VODED_ENUM(TSortType, stNone, stData, stText, stBoth)

class TCustomListView;
class TListItems;

// One column of the report view.
class TListColumn : public TCollectionItem {
  VODED_DECLARE_CLASS(TListColumn, TCollectionItem)
 public:
  explicit TListColumn(TCollection* Collection);

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // As the window holds it once there is one (the user may have dragged it).
  int Width() const;
  void SetWidth(int Value);
  // The first column is always left-aligned by the system.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

 private:
  friend class TCustomListView;
  TCustomListView* ListView() const;
  String FCaption;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
};

class TListColumns : public TControlItems<TListColumn, TCustomListView> {
  VODED_DECLARE_CLASS(TListColumns, TOwnedCollection)
 public:
  using TControlItems::TControlItems;
  TCustomListView* ListView() const { return Control(); }

 protected:
  void Update(TCollectionItem* Item) override;
};

// One item: its caption, the texts of the further columns and a picture. The window asks for
// them when it draws (the list keeps no copy of its own).
class TListItem : public TPersistent {
  VODED_DECLARE_CLASS(TListItem, TPersistent)
 public:
  explicit TListItem(TListItems* Owner);
  ~TListItem() override;

  TListItems* Owner() const { return FOwner; }
  TCustomListView* ListView() const;
  // Position in the list (the row shown); in owner-data mode the row OnData was asked for.
  int Index() const;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // Texts of columns 1, 2, ...
  TStrings* SubItems() const;
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  bool Selected() const;
  void SetSelected(bool Value);
  void* Data() const { return FData; }
  void SetData(void* Value) { FData = Value; }
  // The text shown in Column (0 the caption), empty when there is none.
  String ColumnText(int Column) const;
  // Redraws the item's row.
  void Update();
  // Removes the item from its list and frees it.
  void Delete();

 private:
  friend class TListItems;
  friend class TCustomListView;
  void SubItemsChanged(TObject* Sender);
  TListItems* FOwner;
  String FCaption;
  std::unique_ptr<TStringList> FSubItems;
  int FImageIndex = -1;
  void* FData = nullptr;
  int FIndex = -1;  // kept by the list
};

// The items of a list view. In owner-data mode the list holds only a count: Item builds a
// passing item through OnData.
class TListItems : public TPersistent {
  VODED_DECLARE_CLASS(TListItems, TPersistent)
 public:
  explicit TListItems(TCustomListView* Owner);
  ~TListItems() override;

  TCustomListView* Owner() const { return FOwner; }
  int Count() const;
  // Owner-data mode: how many rows the list shows.
  void SetCount(int Value);
  TListItem* Add();
  TListItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  TListItem* Item(int Index);
  TListItem* operator[](int Index) { return Item(Index); }
  int IndexOf(const TListItem* Value) const;
  // The window is not redrawn between them.
  void BeginUpdate();
  void EndUpdate();

 protected:
  // "Rows": a list of rows, each a string (the caption) or a list of strings (caption, then
  // sub-items) with at most one integer among them (the image index).
  void DefineProperties(TFiler* Filer) override;

 private:
  friend class TCustomListView;
  friend class TListItem;
  void ReadRows(TReader* Reader);
  void Renumber(int From);
  // Hands the item at Index to the window.
  void InsertInWindow(int Index);
  TCustomListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
  int FCount = 0;  // owner-data mode
  int FUpdateCount = 0;
};

using TLVColumnClickEvent = TDelegate<void(TObject* Sender, TListColumn* Column)>;
using TLVOwnerDataEvent = TDelegate<void(TObject* Sender, TListItem* Item)>;
// Compare < 0 puts Item1 first. Data is the column being sorted by.
using TLVCompareEvent =
    TDelegate<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;
using TLVSelectItemEvent = TDelegate<void(TObject* Sender, TListItem* Item, bool Selected)>;

// The system list view (SysListView32) in its four views. The items live in TListItems and
// the window asks for their texts and pictures as it draws; with OwnerData it holds only a
// count and OnData fills each row it draws (a million rows cost no memory).
class TCustomListView : public TWinControl {
  VODED_DECLARE_CLASS(TCustomListView, TWinControl)
 public:
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;

  TListColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TListColumns* Value);
  TListItems* Items() const { return FItems.get(); }
  void SetItems(TListItems* Value);
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle Value);
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* Value);
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* Value);
  bool OwnerData() const { return FOwnerData; }
  void SetOwnerData(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value);
  bool GridLines() const { return FGridLines; }
  void SetGridLines(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool Value);
  // Column headers act as buttons (OnColumnClick, sorting).
  bool ColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool Value);
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType Value);
  // The column last sorted by and whether downwards.
  int SortColumn() const { return FSortColumn; }
  bool SortDescending() const { return FSortDescending; }

  // The first selected row, -1 none; setting selects that row alone.
  int ItemIndex();
  void SetItemIndex(int Value);
  TListItem* Selected();
  int SelCount();
  // The header window of the report view, nullptr without a window.
  HWND HeaderHandle();
  // Sorts by SortColumn (OnCompare when set, else the column's text); owner data: nothing.
  void AlphaSort();
  // Sorts by Column in the given direction.
  void SortBy(int Column, bool Descending);

  // A column header was clicked; with SortType stText or stBoth the list sorts by it first
  // (a second click on the same column reverses the order).
  TLVColumnClickEvent OnColumnClick;
  TLVOwnerDataEvent OnData;
  TLVCompareEvent OnCompare;
  TLVSelectItemEvent OnSelectItem;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TListColumn;
  friend class TListColumns;
  friend class TListItems;
  friend class TListItem;
  void UpdateColumns();
  void UpdateColumn(int Index);
  void UpdateImages();
  void UpdateExStyle();
  // A row handed out for owner data, filled by OnData.
  TListItem* OwnerDataItem(int Index);
  LRESULT DisplayInfo(NMHDR* Header);
  void ColumnClicked(int Column);
  std::unique_ptr<TListColumns> FColumns;
  std::unique_ptr<TListItems> FItems;
  std::unique_ptr<TListItem> FDataItem;  // owner-data rows pass through this one
  TCustomImageList* FLargeImages = nullptr;
  TCustomImageList* FSmallImages = nullptr;
  TViewStyle FViewStyle = vsIcon;
  TSortType FSortType = stNone;
  TBorderStyle FBorderStyle = bsSingle;
  int FSortColumn = 0;
  bool FSorted = false;  // sorted by SortColumn since
  bool FSortDescending = false;
  bool FOwnerData = false;
  bool FMultiSelect = false;
  bool FRowSelect = false;
  bool FGridLines = false;
  bool FHideSelection = true;
  bool FShowColumnHeaders = true;
  bool FColumnClick = true;
};

class TListView : public TCustomListView {
  VODED_DECLARE_CLASS(TListView, TCustomListView)
 public:
  using TCustomListView::TCustomListView;
};
