// THeaderControl: sections from a form description reach the system header; clicks and
// divider drags made with real mouse messages come back as OnSectionClick and OnSectionResize.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "message_pump.h"
#include "form_test_support.h"

namespace {

std::unique_ptr<TForm> HeaderForm() {
  auto form = voded::test::ShownFormFrom(R"(object F: TForm
  Width = 400
  Height = 200
  object Header1: THeaderControl
    Sections = <
      item
        Text = 'Name'
        Width = 120
      end
      item
        Text = 'Size'
        Width = 80
        Alignment = taRightJustify
      end
      item
        Text = 'Kind'
        Width = 90
        Alignment = taCenter
        ImageIndex = 1
        AllowClick = False
      end>
  end
end)");
  return form;
}

THeaderControl* HeaderOf(TForm* Form) {
  return dynamic_cast<THeaderControl*>(Form->FindComponent("Header1"));
}

struct TWindowItem {
  String Text;
  int Width;
  int Format;
};

TWindowItem WindowItem(HWND Header, int Index) {
  char text[64] = {};
  HDITEMA item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(Header, HDM_GETITEMA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item));
  return {text, item.cxy, item.fmt};
}

RECT ItemRect(HWND Header, int Index) {
  RECT r{};
  SendMessageA(Header, HDM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
  return r;
}

// Notes the sections the events name.
struct TSectionLog {
  std::vector<int> Clicked, Resized;
  void Click(THeaderControl*, THeaderSection* Section) { Clicked.push_back(Section->Index()); }
  void Resize(THeaderControl*, THeaderSection* Section) { Resized.push_back(Section->Index()); }
};

// Each section of the description is an item of the window with its text, width and
// alignment; the picture flag only with an image list and a picture index.
TEST(HeaderControl, SectionsReachTheWindow) {
  auto form = HeaderForm();
  THeaderControl* header = HeaderOf(form.get());
  ASSERT_NE(header, nullptr);
  const HWND w = header->Handle();
  ASSERT_EQ(SendMessageA(w, HDM_GETITEMCOUNT, 0, 0), 3);
  struct TExpect {
    const char* Text;
    int Width;
    int Align;
  };
  const TExpect expected[] = {
      {"Name", 120, HDF_LEFT}, {"Size", 80, HDF_RIGHT}, {"Kind", 90, HDF_CENTER}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TWindowItem item = WindowItem(w, i);
    EXPECT_EQ(item.Text, expected[i].Text);
    EXPECT_EQ(item.Width, expected[i].Width);
    EXPECT_EQ(item.Format & HDF_JUSTIFYMASK, expected[i].Align);
    EXPECT_EQ(item.Format & HDF_IMAGE, 0);
  }
  EXPECT_EQ(header->Sections()->Items(1)->Left(), 120);
  EXPECT_EQ(header->Sections()->Items(2)->Right(), 290);

  TImageList images(form.get());
  header->SetImages(&images);
  EXPECT_EQ(WindowItem(w, 2).Format & HDF_IMAGE, HDF_IMAGE);
  EXPECT_EQ(WindowItem(w, 0).Format & HDF_IMAGE, 0);
  EXPECT_EQ(SendMessageA(w, HDM_GETIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(images.Handle()));
}

// Sections added, changed and removed at run time follow into the window; none and a hundred
// are both fine.
TEST(HeaderControl, SectionsChangedAtRunTime) {
  auto form = HeaderForm();
  THeaderControl* header = HeaderOf(form.get());
  const HWND w = header->Handle();
  header->Sections()->Items(0)->SetText("File name");
  header->Sections()->Items(1)->SetWidth(33);
  EXPECT_EQ(WindowItem(w, 0).Text, "File name");
  EXPECT_EQ(WindowItem(w, 1).Width, 33);
  header->Sections()->Delete(0);
  ASSERT_EQ(SendMessageA(w, HDM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(WindowItem(w, 0).Text, "Size");

  header->Sections()->Clear();
  EXPECT_EQ(SendMessageA(w, HDM_GETITEMCOUNT, 0, 0), 0);
  UpdateWindow(w);
  for (int i = 0; i < 100; ++i) header->Sections()->Add()->SetText("S" + IntToStr(i));
  EXPECT_EQ(SendMessageA(w, HDM_GETITEMCOUNT, 0, 0), 100);
  EXPECT_EQ(WindowItem(w, 99).Text, "S99");
  EXPECT_EQ(header->Sections()->Items(99)->Left(), 99 * 50);
  UpdateWindow(w);
}

// A press and release on a section clicks it (not one that does not allow clicks); a drag of
// a divider resizes the section left of it and reports it once, when the drag ends.
TEST(HeaderControl, ClicksAndDragsByMouse) {
  auto form = HeaderForm();
  THeaderControl* header = HeaderOf(form.get());
  TSectionLog log;
  header->OnSectionClick = MakeMethod<&TSectionLog::Click>(&log);
  header->OnSectionResize = MakeMethod<&TSectionLog::Resize>(&log);
  const HWND w = header->Handle();
  const auto press = [w](int X, int Y, int ToX) {
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ToX, Y));
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(ToX, Y));
    voded::test::PumpMessages();
  };
  for (int i = 0; i < 3; ++i) {
    const RECT r = ItemRect(w, i);
    const int middle = (r.left + r.right) / 2;
    press(middle, r.bottom / 2, middle);
  }
  EXPECT_EQ(log.Clicked, (std::vector<int>{0, 1}));
  EXPECT_TRUE(log.Resized.empty());

  const RECT first = ItemRect(w, 0);
  press(first.right - 1, first.bottom / 2, first.right + 29);
  EXPECT_EQ(log.Resized, (std::vector<int>{0}));
  EXPECT_EQ(header->Sections()->Items(0)->Width(), 150);
  EXPECT_EQ(WindowItem(w, 0).Width, 150);
  EXPECT_EQ(header->Sections()->Items(1)->Left(), 150);
  EXPECT_EQ(log.Clicked, (std::vector<int>{0, 1}));
}

}  // namespace
