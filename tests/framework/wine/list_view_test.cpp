// TListView: columns and items from a form description as the system list view shows them
// (its texts are asked of the control), the four views, selection and sorting by real mouse
// messages, and the owner-data mode that holds a count instead of items.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "message_pump.h"
#include "form_test_support.h"

namespace {

std::unique_ptr<TForm> ListForm() {
  auto form = voded::test::ShownFormFrom(R"(object F: TForm
  Width = 420
  Height = 300
  object List1: TListView
    Left = 8
    Top = 8
    Width = 380
    Height = 220
    ViewStyle = vsReport
    RowSelect = True
    SortType = stText
    Columns = <
      item
        Caption = 'Name'
        Width = 120
      end
      item
        Caption = 'Size'
        Width = 70
        Alignment = taRightJustify
      end>
    Items.Rows = (
      ('Charlie' '30')
      ('alpha' '200' 2)
      'Bravo')
  end
end)");
  UpdateWindow(form->Handle());
  return form;
}

TListView* ListOf(TForm* Form) {
  return dynamic_cast<TListView*>(Form->FindComponent("List1"));
}

// The text the window shows in a cell (asked of the control through its display requests).
String CellText(HWND List, int Row, int Column) {
  char text[64] = {};
  LVITEMA item{};
  item.iSubItem = Column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(List, LVM_GETITEMTEXTA, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&item));
  return text;
}

std::vector<String> Captions(HWND List) {
  std::vector<String> rows;
  const int n = static_cast<int>(SendMessageA(List, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) rows.push_back(CellText(List, i, 0));
  return rows;
}

void Click(HWND Window, POINT P) {
  SendMessageA(Window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(P.x, P.y));
  SendMessageA(Window, WM_LBUTTONUP, 0, MAKELPARAM(P.x, P.y));
  voded::test::PumpMessages();
}

POINT Middle(const RECT& R) {
  return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

struct TListLog {
  std::vector<int> ColumnsClicked;
  std::vector<std::pair<int, bool>> Selections;
  int DataCalls = 0;
  void ColumnClick(TObject*, TListColumn* Column) {
    ColumnsClicked.push_back(Column ? Column->Index() : -1);
  }
  void SelectItem(TObject*, TListItem* Item, bool Selected) {
    Selections.emplace_back(Item ? Item->Index() : -1, Selected);
  }
  void Data(TObject*, TListItem* Item) {
    ++DataCalls;
    Item->SetCaption("Row " + IntToStr(Item->Index()));
    Item->SubItems()->Add(IntToStr(Item->Index() * 2));
    Item->SetImageIndex(Item->Index() % 3);
  }
};

// Columns and rows of the description are what the window shows, texts, widths, alignment
// and pictures included.
TEST(ListView, ColumnsAndRowsFromTheDescription) {
  auto form = ListForm();
  TListView* list = ListOf(form.get());
  ASSERT_NE(list, nullptr);
  const HWND w = list->Handle();
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
  const HWND header = list->HeaderHandle();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(w, LVM_GETCOLUMNWIDTH, 1, 0), 70);
  LVCOLUMNA column{};
  column.mask = LVCF_FMT;
  SendMessageA(w, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
  EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);

  EXPECT_EQ(Captions(w), (std::vector<String>{"Charlie", "alpha", "Bravo"}));
  EXPECT_EQ(CellText(w, 1, 1), "200");
  EXPECT_EQ(CellText(w, 2, 1), "");
  EXPECT_EQ(list->Items()->Item(1)->ImageIndex(), 2);
  LVITEMA image{};
  image.mask = LVIF_IMAGE;
  image.iItem = 1;
  SendMessageA(w, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&image));
  EXPECT_EQ(image.iImage, 2);

  // Changes at run time reach the window too.
  list->Items()->Item(2)->SubItems()->Add("7");
  list->Items()->Add()->SetCaption("Delta");
  list->Columns()->Items(0)->SetCaption("File");
  EXPECT_EQ(CellText(w, 2, 1), "7");
  EXPECT_EQ(CellText(w, 3, 0), "Delta");
  list->Items()->Delete(0);
  EXPECT_EQ(Captions(w), (std::vector<String>{"alpha", "Bravo", "Delta"}));
}

// Every view is the window's own style; the rows stay; the image lists are lent, not given.
TEST(ListView, ViewsAndImageLists) {
  auto form = ListForm();
  TListView* list = ListOf(form.get());
  const HWND w = list->Handle();
  TImageList small(form.get()), large(form.get());
  list->SetSmallImages(&small);
  list->SetLargeImages(&large);
  EXPECT_EQ(SendMessageA(w, LVM_GETIMAGELIST, LVSIL_SMALL, 0),
            reinterpret_cast<LRESULT>(small.Handle()));
  EXPECT_EQ(SendMessageA(w, LVM_GETIMAGELIST, LVSIL_NORMAL, 0),
            reinterpret_cast<LRESULT>(large.Handle()));
  EXPECT_TRUE(GetWindowLongPtrA(w, GWL_STYLE) & LVS_SHAREIMAGELISTS);
  const struct {
    TViewStyle Style;
    LONG_PTR Bits;
  } views[] = {
      {vsIcon, LVS_ICON}, {vsSmallIcon, LVS_SMALLICON}, {vsList, LVS_LIST}, {vsReport, LVS_REPORT}};
  for (const auto& v : views) {
    SCOPED_TRACE(static_cast<int>(v.Style));
    list->SetViewStyle(v.Style);
    UpdateWindow(w);
    EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE) & LVS_TYPEMASK, v.Bits);
    EXPECT_EQ(SendMessageA(w, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(CellText(w, 0, 0), "Charlie");
  }
  list->SetSmallImages(nullptr);
  EXPECT_EQ(SendMessageA(w, LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
}

// A click on a row selects it alone and reports it; clicks on a column header sort by that
// column, a second click the other way round, and report the column.
TEST(ListView, SelectionAndSortingByMouse) {
  auto form = ListForm();
  TListView* list = ListOf(form.get());
  TListLog log;
  list->OnSelectItem = MakeMethod<&TListLog::SelectItem>(&log);
  list->OnColumnClick = MakeMethod<&TListLog::ColumnClick>(&log);
  const HWND w = list->Handle();

  RECT row{};
  row.left = LVIR_BOUNDS;
  SendMessageA(w, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  Click(w, Middle(row));
  EXPECT_EQ(list->ItemIndex(), 1);
  ASSERT_NE(list->Selected(), nullptr);
  EXPECT_EQ(list->Selected()->Caption(), "alpha");
  EXPECT_EQ(list->SelCount(), 1);
  EXPECT_NE(std::find(log.Selections.begin(), log.Selections.end(), std::make_pair(1, true)),
            log.Selections.end());
  list->SetItemIndex(2);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(list->SelCount(), 1);

  const HWND header = list->HeaderHandle();
  RECT name{}, size{};
  SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&name));
  SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&size));
  Click(header, Middle(name));
  EXPECT_EQ(Captions(w), (std::vector<String>{"alpha", "Bravo", "Charlie"}));
  Click(header, Middle(name));
  EXPECT_EQ(Captions(w), (std::vector<String>{"Charlie", "Bravo", "alpha"}));
  EXPECT_TRUE(list->SortDescending());
  Click(header, Middle(size));  // texts: "", "200", "30"
  EXPECT_EQ(Captions(w), (std::vector<String>{"Bravo", "alpha", "Charlie"}));
  EXPECT_EQ(log.ColumnsClicked, (std::vector<int>{0, 0, 1}));
  // The items follow the rows: the list's own order is the window's.
  EXPECT_EQ(list->Items()->Item(2)->Caption(), "Charlie");
  EXPECT_EQ(list->Items()->Item(2)->Index(), 2);

  list->SetSortType(stNone);
  Click(header, Middle(name));
  EXPECT_EQ(Captions(w), (std::vector<String>{"Bravo", "alpha", "Charlie"}));
}

// Owner data: 100,000 rows are a count; the window's texts and pictures come from OnData for
// the rows asked for, and only for those.
TEST(ListView, OwnerDataHoldsACount) {
  auto form = ListForm();
  TListView* list = ListOf(form.get());
  TListLog log;
  list->OnData = MakeMethod<&TListLog::Data>(&log);
  list->SetOwnerData(true);
  list->Items()->SetCount(100000);
  const HWND w = list->Handle();
  EXPECT_TRUE(GetWindowLongPtrA(w, GWL_STYLE) & LVS_OWNERDATA);
  EXPECT_EQ(SendMessageA(w, LVM_GETITEMCOUNT, 0, 0), 100000);
  EXPECT_EQ(list->Items()->Count(), 100000);
  UpdateWindow(w);
  EXPECT_GT(log.DataCalls, 0);
  EXPECT_LT(log.DataCalls, 1000) << "rows were filled that nobody looked at";

  EXPECT_EQ(CellText(w, 99999, 0), "Row 99999");
  EXPECT_EQ(CellText(w, 99999, 1), "199998");
  LVITEMA image{};
  image.mask = LVIF_IMAGE;
  image.iItem = 4;
  SendMessageA(w, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&image));
  EXPECT_EQ(image.iImage, 1);
  EXPECT_EQ(list->Items()->Item(12345)->Caption(), "Row 12345");
  EXPECT_THROW(list->Items()->Add(), EListError);

  list->SetItemIndex(99998);
  EXPECT_EQ(list->ItemIndex(), 99998);
  EXPECT_EQ(list->Selected()->Caption(), "Row 99998");
  UpdateWindow(w);
  list->Items()->SetCount(0);
  EXPECT_EQ(SendMessageA(w, LVM_GETITEMCOUNT, 0, 0), 0);
  UpdateWindow(w);
}

// A report view without columns, and rows asked for outside the list, are no trouble.
TEST(ListView, NoColumnsAndStrayRequests) {
  auto form = ListForm();
  TListView* list = ListOf(form.get());
  list->Columns()->Clear();
  const HWND w = list->Handle();
  EXPECT_EQ(SendMessageA(list->HeaderHandle(), HDM_GETITEMCOUNT, 0, 0), 0);
  UpdateWindow(w);
  EXPECT_EQ(CellText(w, 0, 0), "Charlie");
  EXPECT_EQ(CellText(w, 7, 0), "");
  EXPECT_EQ(CellText(w, 0, 9), "");
  EXPECT_THROW(list->Items()->Item(3), EListError);
}

}  // namespace
