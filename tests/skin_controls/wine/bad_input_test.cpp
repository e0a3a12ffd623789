// Tab controls, tab sets, headers and list views given what a program should not give them:
// no tabs, hundreds of tabs, captions of a thousand characters, headers of no and a hundred
// sections, a list view without columns. Each is skinned and painted into a DIB larger than
// the control, at an offset, so that drawing past its edges shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "SkinLists.h"
#include "SkinTabs.h"
#include "Tabs.h"
#include "control_test_support.h"
#include "memory_dib.h"
#include "scroll_test_support.h"

namespace {

using voded::test::MemoryDib;

constexpr int Margin = 20;
constexpr COLORREF Marker = RGB(1, 2, 3);

// The pixels a window's WM_PAINT changed outside its own rectangle, painted at (Margin,
// Margin) of a DIB Margin pixels larger on every side; Inside counts those changed inside.
struct TOutside {
  int Outside = 0, Inside = 0;
};
TOutside PaintFramed(HWND Window) {
  RECT r{};
  GetWindowRect(Window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  MemoryDib dib(w + 2 * Margin, h + 2 * Margin);
  dib.Fill(Marker);
  SetViewportOrgEx(dib.Dc(), Margin, Margin, nullptr);
  SendMessageA(Window, WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
  SetViewportOrgEx(dib.Dc(), 0, 0, nullptr);
  TOutside result;
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x) {
      const bool inside = x >= Margin && x < Margin + w && y >= Margin && y < Margin + h;
      if (dib.At(x, y) != Marker) ++(inside ? result.Inside : result.Outside);
    }
  return result;
}

std::string Repeat(int Count, char C) {
  return std::string(static_cast<size_t>(Count), C);
}

class BadInputTest : public ctltest::TScrollSkinFixture {
 public:
  void SetUp() override {
    TScrollSkinFixture::SetUp();
    data->Tabs = std::make_unique<TDataSkinBorder>("Tabs");
    ctltest::PaintSolidStrip(*data->Tabs->Bitmap, 12, 12,
                             {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200),
                              RGB(200, 200, 40), RGB(200, 40, 200)});
    data->Tabs->FrameCount = 5;
    data->Tabs->Margins = RECT{2, 2, 2, 2};
    ctltest::PaintSolidStrip(*data->Tabs->Bitmap2, 12, 12, {RGB(20, 160, 220)});
    ctltest::MakeButtonStrip(*data);
    data->Headerbar = ctltest::SolidObject("Headerbar", 10, 20,
                                           {RGB(240, 10, 10), RGB(10, 240, 10), RGB(10, 10, 240),
                                            RGB(240, 240, 10), RGB(10, 240, 240)});
    data->Headerbar->Margins = RECT{0, 0, 0, 0};
  }

  template <class C>
  C* Make(int W, int H, const std::function<void(C*)>& Prepare) {
    auto* control = new C(form.get());
    control->SetParent(form.get());
    control->SetBounds(10, 10, W, H);
    Prepare(control);
    control->HandleNeeded();
    return control;
  }
  // Control, skinned with a new S (which it owns).
  template <class S>
  TWinControl* Skin(TWinControl* Control) {
    auto* skin = new S(Control);
    skin->Init(&link, data.get(), nullptr, false);
    return Control;
  }

  TWinControl* SkinList(TWinControl* List) {
    (new TSkinListView(List))->InitScrollbar(List, data.get(), nullptr, &link);
    return List;
  }

  // A page control of Count pages captioned Caption, tabs at Position, in Style.
  TPageControl* Pages(int Count, const std::string& Caption, TTabPosition Position,
                      TTabStyle Style = tsTabs) {
    auto* pages = Make<TPageControl>(200, 120, [&](TPageControl* p) {
      p->SetTabPosition(Position);
      p->SetStyle(Style);
    });
    for (int i = 0; i < Count; ++i) {
      auto* sheet = new TTabSheet(form.get());
      sheet->SetCaption(Caption);
      sheet->SetPageControl(pages);
    }
    return pages;
  }
  TTabSet* TabSet(int Count, const std::string& Caption) {
    return Make<TTabSet>(200, 21, [&](TTabSet* s) {
      for (int i = 0; i < Count; ++i) s->Tabs()->Add(Caption);
      if (Count > 0) s->SetTabIndex(Count - 1);
    });
  }
  THeaderControl* Header(int Count, const std::string& Text) {
    return Make<THeaderControl>(200, 20, [&](THeaderControl* h) {
      h->SetAlign(alNone);
      for (int i = 0; i < Count; ++i) {
        THeaderSection* s = h->Sections()->Add();
        s->SetText(Text);
        s->SetWidth(60);
      }
    });
  }
  TListView* List(int Columns, int Rows) {
    return Make<TListView>(200, 120, [&](TListView* l) {
      l->SetViewStyle(vsReport);
      for (int c = 0; c < Columns; ++c) l->Columns()->Add()->SetCaption(Repeat(1000, 'c'));
      for (int r = 0; r < Rows; ++r) l->Items()->Add()->SetCaption("row " + IntToStr(r));
    });
  }
};

// Every case is skinned and painted: the windows it names draw nothing past their edges, and
// the list view's scroll bar overlays lie over the list. A list view's rows are the system's
// own drawing, which Wine does not keep inside a DC handed to WM_PAINT: there the skinned list
// may reach out only as far as its unskinned twin does.
TEST_F(BadInputTest, NothingIsDrawnOutsideTheControl) {
  const std::string long1000 = Repeat(1000, 'x');
  using TSkinner = TWinControl* (BadInputTest::*)(TWinControl*);
  struct TCase {
    const char* Name;
    std::function<TWinControl*()> Make;
    TSkinner SkinIt;
    bool MayPaintNothing = false;  // the system draws nothing there either
    bool SystemRows = false;
  };
  const auto pages = [&](int Count, const std::string& Caption, TTabPosition Position,
                         TTabStyle Style = tsTabs) {
    return [=, this]() -> TWinControl* { return Pages(Count, Caption, Position, Style); };
  };
  const auto tabSet = [&](int Count, const std::string& Caption) {
    return [=, this]() -> TWinControl* { return TabSet(Count, Caption); };
  };
  const auto header = [&](int Count, const std::string& Text) {
    return [=, this]() -> TWinControl* { return Header(Count, Text); };
  };
  const auto list = [&](int Columns, int Rows) {
    return [=, this]() -> TWinControl* { return List(Columns, Rows); };
  };
  const TSkinner tab = &BadInputTest::Skin<TSkinTab>, button = &BadInputTest::Skin<TSkinTabBtn>,
                 set = &BadInputTest::Skin<TSkinTab31>, head = &BadInputTest::Skin<TSkinHeader>,
                 rows = &BadInputTest::SkinList;
  const TCase cases[] = {
      {"no tabs", pages(0, "", tpTop), tab},
      {"500 tabs on top", pages(500, "abc", tpTop), tab},
      {"500 tabs on the left", pages(500, "abc", tpLeft), tab},
      {"caption of 1,000 on top", pages(4, long1000, tpTop), tab},
      {"caption of 1,000 on the right", pages(4, long1000, tpRight), tab},
      {"no button-style tabs", pages(0, "", tpTop, tsButtons), button, true},
      {"500 button-style tabs", pages(500, "abc", tpTop, tsButtons), button},
      {"button-style caption of 1,000", pages(3, long1000, tpTop, tsButtons), button},
      {"tab set without tabs", tabSet(0, ""), set},
      {"tab set of 500", tabSet(500, "abc"), set},
      {"tab set caption of 1,000", tabSet(3, long1000), set},
      {"header without sections", header(0, ""), head},
      {"header of 100 sections", header(100, "S"), head},
      {"header text of 1,000", header(3, long1000), head},
      {"list view without columns", list(0, 50), rows, true, true},
      {"list view without columns or rows", list(0, 0), rows, true, true},
      {"list view with captions of 1,000", list(3, 50), rows, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    int allowed = 0;
    if (c.SystemRows) {
      TWinControl* twin = c.Make();
      allowed = PaintFramed(twin->Handle()).Outside;
      delete twin;
    }
    TWinControl* control = (this->*c.SkinIt)(c.Make());
    const HWND w = control->Handle();
    std::vector<HWND> windows{w};
    if (c.SystemRows)
      if (auto listHeader = reinterpret_cast<HWND>(SendMessageA(w, LVM_GETHEADER, 0, 0)))
        windows.push_back(listHeader);
    for (HWND window : windows) {
      SCOPED_TRACE(window == w ? "the control" : "its header");
      const TOutside painted = PaintFramed(window);
      EXPECT_LE(painted.Outside, window == w ? allowed : 0);
      if (!c.MayPaintNothing) {
        EXPECT_GT(painted.Inside, 0) << "nothing painted";
      }
    }
    RECT whole{};
    GetWindowRect(w, &whole);
    for (HWND bar = FindWindowExA(form->Handle(), nullptr, "TWScrollbar", nullptr); bar;
         bar = FindWindowExA(form->Handle(), bar, "TWScrollbar", nullptr)) {
      if (!IsWindowVisible(bar)) continue;
      RECT r{}, both{};
      GetWindowRect(bar, &r);
      IntersectRect(&both, &r, &whole);
      EXPECT_TRUE(EqualRect(&both, &r)) << "a scroll bar overlay reaches past the list";
    }
    delete control;
  }
}

}  // namespace
