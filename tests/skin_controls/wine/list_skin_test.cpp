// Headers and list views skinned: the header drawn from [Headerbar] with the item under the
// mouse hot, a list view's header and scroll bars skinned and worked with real presses, and
// both given back to the system. Expected pixels are read from the test skin's own frames
// (one solid colour each); expected scroll positions from an unskinned twin's own answer.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ControlSkins.h"
#include "ImgList.h"
#include "SkinLists.h"
#include "Vuvadidform.h"
#include "control_test_support.h"
#include "gdi_counter.h"
#include "memory_dib.h"
#include "message_pump.h"
#include "scroll_test_support.h"

namespace {

using voded::test::MemoryDib;

const int A = GetSystemMetrics(SM_CXHSCROLL);
constexpr int HeaderH = 20;
constexpr COLORREF Ink = RGB(0, 0, 0);

// Five solid, distinct [Headerbar] frames, no margins.
void MakeHeaderSkin(TSkinData& Data) {
  Data.Headerbar = ctltest::SolidObject(
      "Headerbar", 10, HeaderH,
      {RGB(240, 10, 10), RGB(10, 240, 10), RGB(10, 10, 240), RGB(240, 240, 10), RGB(10, 240, 240)});
  Data.Headerbar->Margins = RECT{0, 0, 0, 0};
  Data.Colors[csButtonText] = static_cast<TColor>(Ink);
  Data.Empty = 0;
}

COLORREF HeaderFrame(TSkinData& Data, int Frame) {
  return ctltest::FrameColour(Data.Headerbar.get(), Frame);
}

// What a window paints, at (Margin, Margin) of a DIB Margin pixels larger on every side that
// starts out in a marker colour, so that drawing outside the window shows.
struct TFramedPicture {
  static constexpr int Margin = 12;
  static constexpr COLORREF Marker = RGB(1, 2, 3);
  std::unique_ptr<MemoryDib> Dib;
  int W = 0, H = 0;
  explicit TFramedPicture(HWND Window) {
    RECT r{};
    GetWindowRect(Window, &r);
    W = r.right - r.left;
    H = r.bottom - r.top;
    Dib = std::make_unique<MemoryDib>(W + 2 * Margin, H + 2 * Margin);
    Dib->Fill(Marker);
    SetViewportOrgEx(Dib->Dc(), Margin, Margin, nullptr);
    SendMessageA(Window, WM_PAINT, reinterpret_cast<WPARAM>(Dib->Dc()), 0);
    SetViewportOrgEx(Dib->Dc(), 0, 0, nullptr);
  }
  COLORREF At(int X, int Y) const { return Dib->At(X + Margin, Y + Margin); }
  // Pixels outside the window that are no longer the marker.
  int Outside() const {
    const int all = Dib->Width() * Dib->Height();
    const RECT inside{Margin, Margin, Margin + W, Margin + H};
    const int untouchedOutside =
        Dib->Count(RECT{0, 0, Dib->Width(), Dib->Height()}, Marker) - Dib->Count(inside, Marker);
    return all - W * H - untouchedOutside;
  }
};

class ListSkinTest : public ctltest::TScrollSkinFixture {
 protected:
  void SetUp() override {
    TScrollSkinFixture::SetUp();
    MakeHeaderSkin(*data);
  }

  // A framework header of Count sections 80 wide, 300 x 20 at (10, 10).
  THeaderControl* Header(int Count = 3) {
    auto* header = new THeaderControl(form.get());
    header->SetParent(form.get());
    header->SetAlign(alNone);
    header->SetBounds(10, 10, 300, HeaderH);
    for (int i = 0; i < Count; ++i) {
      THeaderSection* s = header->Sections()->Add();
      s->SetText("S" + IntToStr(i));
      s->SetWidth(80);
    }
    header->HandleNeeded();
    return header;
  }
  TSkinHeader* SkinHeader(THeaderControl* Header) {
    auto* skin = new TSkinHeader(Header);
    skin->Init(&link, data.get(), nullptr, false);
    return skin;
  }

  // A bare system header as wide as its items and 10 pixels more, with items given as
  // (format, text, width, whether a picture index is given).
  struct TBareItem {
    int Format;
    std::wstring Text;
    int Width;
    bool Image = false;
  };
  HWND BareHeader(const std::vector<TBareItem>& Items, HIMAGELIST Images = nullptr) {
    int width = 10;
    for (const TBareItem& item : Items) width += item.Width;
    HWND h = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | WS_VISIBLE | HDS_HORZ, 0, 40, width,
                             HeaderH, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (Images) SendMessageA(h, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Images));
    for (std::size_t i = 0; i < Items.size(); ++i) {
      HDITEMW item{};
      item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH | (Items[i].Image ? HDI_IMAGE : 0);
      item.fmt = Items[i].Format;
      item.pszText = const_cast<wchar_t*>(Items[i].Text.c_str());
      item.cxy = Items[i].Width;
      item.iImage = 0;
      SendMessageW(h, HDM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    bareSkins.push_back(std::make_unique<TSkinHeader>(nullptr));
    bareSkins.back()->Inithwnd(h, data.get(), nullptr, &link);
    return h;
  }

  // A report view of Rows rows and two columns at (10, 10), 220 x 150.
  TListView* List(int Rows = 60, int Columns = 2, bool OwnerData = false) {
    auto* list = new TListView(form.get());
    list->SetParent(form.get());
    list->SetBounds(10, 10, 220, 150);
    list->SetViewStyle(vsReport);
    for (int c = 0; c < Columns; ++c) {
      TListColumn* column = list->Columns()->Add();
      column->SetCaption("C" + IntToStr(c));
      column->SetWidth(90);
    }
    list->SetOwnerData(OwnerData);
    if (OwnerData) {
      list->OnData = MakeMethod<&ListSkinTest::Data>(this);
      list->Items()->SetCount(Rows);
    } else {
      for (int r = 0; r < Rows; ++r) list->Items()->Add()->SetCaption("row " + IntToStr(r));
    }
    list->HandleNeeded();
    return list;
  }
  TSkinListView* SkinList(TListView* List) {
    auto* skin = new TSkinListView(List);
    skin->InitScrollbar(List, data.get(), nullptr, &link);
    return skin;
  }

  void Data(TObject*, TListItem* Item) {
    dataRows.push_back(Item->Index());
    Item->SetCaption("Row " + IntToStr(Item->Index()));
  }

  // A press on the vertical overlay at Y; the button goes up as soon as the system's
  // tracking looks.
  static bool PressVertical(TWScrollbar* Bar, int Y) {
    const HWND target = Bar->FTargetHandle;
    return ctltest::GuardedPress(
        target, [&] { PostMessageA(target, WM_LBUTTONUP, 0, 0); },
        [&] { SendMessageA(Bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(A / 2, Y)); });
  }

  static int TopIndex(HWND List) {
    return static_cast<int>(SendMessageA(List, LVM_GETTOPINDEX, 0, 0));
  }

  std::vector<std::unique_ptr<TSkinHeader>> bareSkins;
  std::vector<int> dataRows;
};

void MoveTo(HWND Window, int X, int Y) {
  SendMessageA(Window, WM_MOUSEMOVE, 0, MAKELPARAM(X, Y));
}

// --- Headers -----------------------------------------------------------------------------------

// The item under the mouse is drawn in frame 2, the others and the strip right of the last
// item in frame 1. The 3 pixels at each side of an item are no hit zone: the mouse there
// keeps the hot item it had; only leaving the window clears it.
TEST_F(ListSkinTest, HeaderHotItemFollowsTheMouse) {
  THeaderControl* header = Header();
  SkinHeader(header);
  const HWND w = header->Handle();
  ctltest::Picture(w);  // the hit zones are those of the last paint
  const int y = HeaderH / 2, probeY = HeaderH - 2;
  const COLORREF idle = HeaderFrame(*data, 1), hot = HeaderFrame(*data, 2);
  ASSERT_NE(idle, hot);
  const struct {
    const char* What;
    int X;
    int Hot;
  } steps[] = {
      {"into item 0", 40, 0},         {"into item 1", 120, 1},  {"left gap of item 1", 82, 1},
      {"right gap of item 0", 77, 1}, {"item 0's zone", 76, 0}, {"item 1's zone", 83, 1},
      {"right of the last", 270, 1},  {"into item 2", 200, 2},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.What);
    MoveTo(w, step.X, y);
    auto picture = ctltest::Picture(w);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(picture->At(i * 80 + 40, probeY), i == step.Hot ? hot : idle) << "item " << i;
    EXPECT_EQ(picture->At(290, probeY), idle);
  }
  SendMessageA(w, WM_MOUSELEAVE, 0, 0);
  auto picture = ctltest::Picture(w);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(picture->At(i * 80 + 40, probeY), idle) << "item " << i;
}

// Captions sit left (from x 3), centred, or right (ending 2 pixels before the edge).
TEST_F(ListSkinTest, HeaderCaptionAlignment) {
  HWND h = BareHeader({{HDF_STRING | HDF_LEFT, L"Wx", 100},
                       {HDF_STRING | HDF_CENTER, L"Wx", 100},
                       {HDF_STRING | HDF_RIGHT, L"Wx", 100}});
  auto picture = ctltest::Picture(h);
  const COLORREF idle = HeaderFrame(*data, 1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    int first = -1, last = -1;
    for (int x = i * 100; x < i * 100 + 100; ++x)
      for (int y = 0; y < HeaderH; ++y)
        if (picture->At(x, y) != idle) {
          if (first < 0) first = x;
          last = x;
        }
    ASSERT_GE(first, 0) << "no caption drawn";
    const int left = i * 100, right = left + 100;
    switch (i) {
      case 0:
        EXPECT_NEAR(first, left + 3, 1);
        break;
      case 1:
        EXPECT_NEAR((first + last) / 2, (left + right) / 2, 2);
        break;
      default:
        EXPECT_NEAR(last, right - 3, 1);
        break;
    }
  }
}

// A caption longer than 200 characters is drawn as its first 200.
TEST_F(ListSkinTest, HeaderCaptionIsCutAt200Characters) {
  const std::wstring cut(200, L'l');
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
  SIZE size{};
  GetTextExtentPoint32W(screen, cut.c_str(), 200, &size);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  const int width = static_cast<int>(size.cx) + 40;
  HWND longer = BareHeader({{HDF_STRING, cut + std::wstring(60, L'W'), width}});
  HWND exact = BareHeader({{HDF_STRING, cut, width}});
  auto a = ctltest::Picture(longer);
  auto b = ctltest::Picture(exact);
  EXPECT_TRUE(ctltest::SamePixels(*a, *b));
  EXPECT_LT(a->Count(RECT{0, 0, width, HeaderH}, HeaderFrame(*data, 1)), width * HeaderH);
}

// The image list's picture shows only for items whose format has HDF_IMAGE or HDF_OWNERDRAW,
// and only beside a caption.
TEST_F(ListSkinTest, HeaderImagesOnlyWhereTheFormatAsks) {
  constexpr COLORREF Glyph = RGB(1, 250, 1);
  TImageList images(nullptr);
  images.SetWidth(8);
  images.SetHeight(8);
  TBitmap glyph;
  glyph.SetSize(8, 8);
  glyph.Canvas()->Brush()->SetColor(static_cast<TColor>(Glyph));
  glyph.Canvas()->FillRect(RECT{0, 0, 8, 8});
  images.AddMasked(&glyph, static_cast<TColor>(RGB(255, 0, 255)));
  HWND h = BareHeader({{HDF_STRING, L"a", 100},
                       {HDF_STRING | HDF_IMAGE, L"b", 100, true},
                       {HDF_STRING | HDF_OWNERDRAW, L"c", 100},
                       {HDF_IMAGE, L"", 100, true}},
                      images.Handle());
  // The first item holds picture 0 all the same: only its format keeps it away.
  HDITEMA first{};
  first.mask = HDI_IMAGE | HDI_FORMAT;
  SendMessageA(h, HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&first));
  ASSERT_EQ(first.iImage, 0);
  ASSERT_EQ(first.fmt & (HDF_IMAGE | HDF_OWNERDRAW), 0);
  auto picture = ctltest::Picture(h);
  const bool expected[] = {false, true, true, false};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(picture->Count(RECT{i * 100, 0, i * 100 + 100, HeaderH}, Glyph) > 0, expected[i])
        << "item " << i;
}

// Without a [Headerbar] picture the header paints itself, as if it were not skinned.
TEST_F(ListSkinTest, HeaderWithoutHeaderbarPaintsItself) {
  data->Headerbar.reset();
  ctltest::ExpectSystemLook<TSkinHeader, THeaderControl>(
      form.get(),
      [&](THeaderControl* h) {
        h->SetParent(form.get());
        h->SetAlign(alNone);
        h->SetBounds(10, 10, 300, HeaderH);
        h->Sections()->Add()->SetText("Name");
        h->Sections()->Add()->SetText("Size");
      },
      data.get(), link);
}

// No sections, or a hundred: the strip is drawn, nothing outside the header.
TEST_F(ListSkinTest, HeaderWithNoneAndAHundredSections) {
  for (int count : {0, 100}) {
    SCOPED_TRACE(count);
    THeaderControl* header = Header(count);
    TSkinHeader* skin = SkinHeader(header);
    const TFramedPicture picture(header->Handle());
    EXPECT_EQ(picture.Outside(), 0);
    EXPECT_EQ(picture.At(picture.W - 3, HeaderH - 2), HeaderFrame(*data, 1));
    EXPECT_EQ(skin->FItemRects.size(), static_cast<std::size_t>(count));
    delete header;
  }
}

// --- List views --------------------------------------------------------------------------------

// The list view's header is skinned by its own header skin; both bars are overlays painted
// from the skin.
TEST_F(ListSkinTest, ListViewHeaderAndBarsAreSkinned) {
  TListView* list = List();
  TSkinListView* skin = SkinList(list);
  ASSERT_NE(skin->FHeader, nullptr);
  EXPECT_EQ(skin->FHeader->FHandle, list->HeaderHandle());
  EXPECT_NE(std::find(link.Listed.begin(), link.Listed.end(), skin->FHeader), link.Listed.end());
  auto header = ctltest::Picture(list->HeaderHandle());
  EXPECT_EQ(header->At(45, header->Height() - 2), HeaderFrame(*data, 1));
  EXPECT_EQ(header->At(header->Width() - 3, header->Height() - 2), HeaderFrame(*data, 1));

  TWScrollbar* bar = skin->FVertBar.get();
  ASSERT_TRUE(bar->FShown);
  EXPECT_FALSE(skin->FHorzBar->FShown);  // the columns fit
  auto overlay = Picture(bar);
  EXPECT_EQ(overlay->At(A / 2, A / 2), ctltest::FrameColour(data->Scrollbar.get(), ScrollFrameUp));
  EXPECT_EQ(overlay->At(A / 2, bar->FLength - A / 2),
            ctltest::FrameColour(data->Scrollbar.get(), ScrollFrameDown));
}

// Presses on the overlay's arrow and track scroll the list by one line and one page, as the
// same requests scroll an unskinned twin.
TEST_F(ListSkinTest, ListViewScrollsByLineAndPage) {
  TListView* twin = List();
  twin->SetLeft(240);
  TListView* list = List();
  TSkinListView* skin = SkinList(list);
  TWScrollbar* bar = skin->FVertBar.get();
  ASSERT_TRUE(bar->FShown);
  const HWND w = list->Handle();
  const HWND t = twin->Handle();

  ASSERT_TRUE(PressVertical(bar, bar->FLength - A / 2));
  SendMessageA(t, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(TopIndex(w), 1);
  EXPECT_EQ(TopIndex(w), TopIndex(t));

  Picture(bar);  // the thumb where the system has it now
  ASSERT_LT(bar->FThumbEnd + 2, bar->FLength - A);
  ASSERT_TRUE(PressVertical(bar, (bar->FThumbEnd + bar->FLength - A) / 2));
  SendMessageA(t, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(TopIndex(w), 1);
  EXPECT_EQ(TopIndex(w), TopIndex(t));
  EXPECT_EQ(GetCapture(), nullptr);
}

// Owner-data rows are drawn from OnData, also after the skinned bar has scrolled a page.
TEST_F(ListSkinTest, OwnerDataRowsComeFromOnData) {
  TListView* list = List(100000, 2, true);
  TSkinListView* skin = SkinList(list);
  const HWND w = list->Handle();
  dataRows.clear();
  ctltest::Picture(w);
  ASSERT_FALSE(dataRows.empty());
  EXPECT_EQ(*std::min_element(dataRows.begin(), dataRows.end()), 0);
  const int perPage = static_cast<int>(SendMessageA(w, LVM_GETCOUNTPERPAGE, 0, 0));
  TWScrollbar* bar = skin->FVertBar.get();
  ASSERT_TRUE(bar->FShown);
  Picture(bar);
  ASSERT_TRUE(PressVertical(bar, (bar->FThumbEnd + bar->FLength - A) / 2));
  const int top = TopIndex(w);
  EXPECT_GT(top, 0);
  dataRows.clear();
  ctltest::Picture(w);
  // Painted into a DC without clipping, the rows behind the header are drawn as well.
  RECT row{LVIR_BOUNDS, 0, 0, 0}, header{};
  SendMessageA(w, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&row));
  GetWindowRect(list->HeaderHandle(), &header);
  const int behind = (header.bottom - header.top) / (row.bottom - row.top) + 1;
  ASSERT_FALSE(dataRows.empty());
  EXPECT_NE(std::find(dataRows.begin(), dataRows.end(), top), dataRows.end());
  EXPECT_GE(*std::min_element(dataRows.begin(), dataRows.end()), top - behind);
  EXPECT_LE(*std::max_element(dataRows.begin(), dataRows.end()), top + perPage);
}

// Unskinned at run time: the list view and its header have their own procedures and look
// again, the overlays are gone and no GDI object stayed behind.
TEST_F(ListSkinTest, ListViewUnskinnedGivesTheSystemBack) {
  TListView* list = List();
  const HWND w = list->Handle(), header = list->HeaderHandle();
  const TWndMethod ownMethod = list->WindowProc;
  const LONG_PTR headerProc = GetWindowLongPtrA(header, GWLP_WNDPROC);
  MemoryDib before(220, 150), skinned(220, 150), after(220, 150);
  UpdateWindow(w);
  ctltest::PaintInto(header, before);
  const auto cycle = [&] {
    TSkinListView* skin = SkinList(list);
    EXPECT_NE(GetWindowLongPtrA(header, GWLP_WNDPROC), headerProc);
    ctltest::PaintInto(header, skinned);
    skin->Unsubclass();
    delete skin;
  };
  cycle();
  const voded::test::GdiLeakScope gdi;
  cycle();
  EXPECT_FALSE(ctltest::SamePixels(before, skinned));
  EXPECT_TRUE(gdi.NothingGrew());
  EXPECT_TRUE(list->WindowProc == ownMethod);
  EXPECT_EQ(GetWindowLongPtrA(header, GWLP_WNDPROC), headerProc);
  EXPECT_EQ(ctltest::OverlayCount(form->Handle()), 0);
  EXPECT_TRUE(link.Listed.empty());
  ctltest::PaintInto(header, after);
  EXPECT_TRUE(ctltest::SamePixels(before, after));
}

TEST_F(ListSkinTest, HeaderUnskinnedGivesTheSystemBack) {
  THeaderControl* header = Header();
  ctltest::ExpectUnskinRestores<TSkinHeader>(header, data.get(), link);
}

// A report view without columns: the header strip is all frame 1, nothing is drawn outside
// the list or its header.
TEST_F(ListSkinTest, ListViewWithoutColumns) {
  TListView* list = List(5, 0);
  TSkinListView* skin = SkinList(list);
  UpdateWindow(list->Handle());
  const TFramedPicture whole(list->Handle());
  EXPECT_EQ(whole.Outside(), 0);
  if (skin->FHeader) {
    const TFramedPicture header(skin->FHeader->FHandle);
    EXPECT_EQ(header.Outside(), 0);
    if (header.W > 2 && header.H > 2) {
      EXPECT_EQ(header.At(header.W / 2, header.H - 2), HeaderFrame(*data, 1));
    }
  }
}

// --- Discovery ---------------------------------------------------------------------------------

// A dialog's bare list view and header get their skins by window class, also a list view
// inside the shell's view window (as the open-file dialog has it); the list view's own header
// is skinned with it.
TEST_F(ListSkinTest, BareListViewAndHeaderOfADialog) {
  data->SkinControls = TSkinControlTypes{xcScrollbar, xcPanel};
  HWND dialog = CreateWindowExA(0, "#32770", "dialog", WS_POPUP, 0, 0, 300, 240, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(dialog, nullptr);
  WNDCLASSA viewClass{};
  viewClass.lpfnWndProc = DefWindowProcA;
  viewClass.hInstance = GetModuleHandleA(nullptr);
  viewClass.lpszClassName = "SHELLDLL_DefView";
  RegisterClassA(&viewClass);
  HWND view = CreateWindowExA(0, "SHELLDLL_DefView", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150,
                              dialog, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(view, nullptr);
  HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200,
                              150, view, nullptr, GetModuleHandleA(nullptr), nullptr);
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 80;
  column.pszText = const_cast<char*>("Name");
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  HWND header = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | WS_VISIBLE, 0, 160, 200, HeaderH,
                                dialog, nullptr, GetModuleHandleA(nullptr), nullptr);
  {
    TVuvAdidForm dialogSkin(nullptr);
    dialogSkin.FSkinData = data.get();
    dialogSkin.FHandle = dialog;
    dialogSkin.InitHwndControls(dialog);
    auto* listSkin = dynamic_cast<TSkinListView*>(dialogSkin.Lookupcontrol(list));
    ASSERT_NE(listSkin, nullptr);
    ASSERT_NE(listSkin->FHeader, nullptr);
    EXPECT_EQ(listSkin->FHeader->FHandle,
              reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)));
    EXPECT_NE(dynamic_cast<TSkinHeader*>(dialogSkin.Lookupcontrol(header)), nullptr);
    auto picture = ctltest::Picture(listSkin->FHeader->FHandle);
    EXPECT_EQ(picture->At(40, picture->Height() - 2), HeaderFrame(*data, 1));
    dialogSkin.DeleteControls();
    EXPECT_EQ(dialogSkin.FControls->Count(), 0);
  }
  DestroyWindow(dialog);
}

// Framework headers and list views get theirs through the form skin's rules.
TEST_F(ListSkinTest, FrameworkHeaderAndListViewAreDiscovered) {
  data->SkinControls = TSkinControlTypes{xcScrollbar, xcPanel};
  THeaderControl* header = Header();
  header->SetTop(200);
  TListView* list = List();
  TVuvAdidForm formSkin(form.get());
  formSkin.FSkinData = data.get();
  formSkin.FForm = form.get();
  formSkin.FHandle = form->Handle();
  formSkin.InitControls(form.get());
  EXPECT_NE(dynamic_cast<TSkinHeader*>(formSkin.Lookupcontrol(header->Handle())), nullptr);
  auto* listSkin = dynamic_cast<TSkinListView*>(formSkin.Lookupcontrol(list->Handle()));
  ASSERT_NE(listSkin, nullptr);
  EXPECT_TRUE(listSkin->FVertBar && listSkin->FVertBar->FShown);
  EXPECT_NE(listSkin->FHeader, nullptr);
  formSkin.DeleteControls();
}

}  // namespace
