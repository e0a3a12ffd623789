// Tool bar backgrounds: a gradient from a light face colour to a dark caption colour, or the
// skin's [Toolbar] picture stretched over the bar, on a framework tool bar and on a bare
// ToolbarWindow32. The gradient's ends are worked out here from the blend and step formulas
// written out again; the picture's pixels come from the test's own picture.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "ComCtrls.h"
#include "SkinBoxes.h"
#include "control_test_support.h"
#include "memory_dib.h"

namespace {

using voded::test::MemoryDib;

constexpr int BarW = 200, BarH = 30;

// --- The formulas, written out again -------------------------------------------------------------

// A colour with its top bit set is a system colour: its low byte is the index.
std::uint32_t Plain(TColor C) {
  const auto c = static_cast<std::uint32_t>(C);
  return (c & 0x80000000u) ? GetSysColor(static_cast<int>(c & 0xFF)) : c;
}

// A's share is W per cent below 100, W per mille from 100 on; rounded half up.
COLORREF BlendOf(TColor A, TColor B, int W) {
  const std::int64_t a = Plain(A), b = Plain(B);
  const std::int64_t d = W < 100 ? 100 : 1000;
  std::int64_t out[3];
  for (int i = 0; i < 3; ++i) {
    const std::int64_t ac = i < 2 ? (a >> (8 * i)) & 0xFF : a >> 16;
    const std::int64_t bc = i < 2 ? (b >> (8 * i)) & 0xFF : b >> 16;
    out[i] = ((bc * (d - W) + ac * W + d / 2) / d) & 0xFF;
  }
  return RGB(out[0], out[1], out[2]);
}

// Line I of an N-line gradient from C1 to C2: each channel steps by its difference over N - 1,
// rounded by adding half of N - 1 and cutting toward zero.
COLORREF GradientLine(COLORREF C1, COLORREF C2, int N, int I) {
  const int m = N - 1, h = m / 2;
  auto step = [&](int a, int b) { return a + ((b - a) * I + h) / m; };
  return RGB(step(GetRValue(C1), GetRValue(C2)), step(GetGValue(C1), GetGValue(C2)),
             step(GetBValue(C1), GetBValue(C2)));
}

// --- Hosts ---------------------------------------------------------------------------------------

// A tool bar to skin: the framework's, or a bare system window on the host form.
struct TBar {
  HWND Window = nullptr;
  TToolBar* Control = nullptr;  // owned by the form
};

class ToolbarSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = ctltest::MakeHostForm();
    data = std::make_unique<TSkinData>(nullptr);
    data->Colors[csButtonFace] = RGB(60, 120, 180);
    data->Empty = 0;
  }
  void TearDown() override {
    if (bare) DestroyWindow(bare);
  }

  TBar FrameworkBar() {
    auto* bar = new TToolBar(form.get());
    bar->SetAlign(alNone);
    bar->SetParent(form.get());
    bar->SetBounds(0, 0, BarW, BarH);
    bar->HandleNeeded();
    return TBar{bar->Handle(), bar};
  }
  TBar BareBar() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    bare =
        CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                        WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0,
                        0, BarW, BarH, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    return TBar{bare, nullptr};
  }
  // Both kinds of bar, one after the other.
  void ForEachBar(const std::function<void(TBar)>& Check) {
    {
      SCOPED_TRACE("framework tool bar");
      Check(FrameworkBar());
    }
    {
      SCOPED_TRACE("bare ToolbarWindow32");
      Check(BareBar());
    }
  }
  // A new skin on Bar, attached the way the form skin attaches each kind.
  TSkinToolbar* Attach(const TBar& Bar) {
    if (Bar.Control) {
      auto* skin = new TSkinToolbar(Bar.Control);
      skin->Init(&link, data.get(), nullptr, false);
      return skin;
    }
    auto* skin = new TSkinToolbar(form.get());
    skin->Inithwnd(Bar.Window, data.get(), nullptr, &link);
    return skin;
  }
  static void Detach(TSkinToolbar* Skin) {
    Skin->Unsubclass();
    delete Skin;
  }

  // The bar's erase into a fresh DIB of its client size; Result gets the answer.
  static std::unique_ptr<MemoryDib> Erase(HWND Window, LRESULT* Result = nullptr) {
    RECT r{};
    GetClientRect(Window, &r);
    auto dib = std::make_unique<MemoryDib>(r.right, r.bottom);
    dib->Fill(RGB(1, 2, 3));
    const LRESULT answer =
        SendMessageA(Window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dib->Dc()), 0);
    if (Result) *Result = answer;
    return dib;
  }

  void PaintTopBorder(COLORREF Colour) {
    TBitmap* top = data->BorderTop->Bitmap.get();
    top->SetSize(30, 24);
    HDC dc = top->Canvas()->Handle();
    const RECT all{0, 0, 30, 24};
    HBRUSH brush = CreateSolidBrush(Colour);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    data->BorderTop->FrameCount = 1;
  }

  ctltest::TFakeFormLink link;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TSkinData> data;
  HWND bare = nullptr;
};

// Without a [Toolbar] picture the bar is a gradient from Blend(face, white, 150) at the top to
// Blend(grey, caption colour, 150) at the bottom; the caption colour is read from the top
// border, or is the face colour without one (here also the system's own face colour value).
TEST_F(ToolbarSkinTest, WithoutAPictureTheBackgroundIsTheGradientOfTheSkinColours) {
  struct Case {
    const char* Name;
    TColor Face;
    bool TopBorder;
    COLORREF Caption;  // the top border's colour
  };
  const Case cases[] = {
      {"caption from the top border", RGB(60, 120, 180), true, RGB(20, 40, 200)},
      {"a light caption, falling channels", RGB(250, 240, 230), true, RGB(240, 250, 10)},
      {"no top border: the face colour", RGB(90, 30, 150), false, 0},
      {"no top border, the system's face colour", clBtnFace, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    data->Colors[csButtonFace] = c.Face;
    data->BorderTop->Bitmap->SetSize(0, 0);
    if (c.TopBorder) PaintTopBorder(c.Caption);
    const TColor caption = c.TopBorder ? static_cast<TColor>(c.Caption) : c.Face;
    const COLORREF light = BlendOf(c.Face, 0xFFFFFF, 150);
    const COLORREF dark = BlendOf(0x808080, caption, 150);
    ForEachBar([&](TBar bar) {
      TSkinToolbar* skin = Attach(bar);
      LRESULT answer = 0;
      auto dib = Erase(bar.Window, &answer);
      EXPECT_EQ(answer, 1);
      for (int x : {0, BarW / 2, BarW - 1}) {
        EXPECT_EQ(dib->At(x, 0), light) << "x " << x;
        EXPECT_EQ(dib->At(x, BarH - 1), GradientLine(light, dark, BarH, BarH - 1)) << "x " << x;
        EXPECT_EQ(dib->At(x, BarH / 2), GradientLine(light, dark, BarH, BarH / 2)) << "x " << x;
      }
      Detach(skin);
      if (bar.Control) delete bar.Control;
    });
  }
}

// With a [Toolbar] picture its four quarters are stretched over the bar's four quarters,
// whatever the DC's stretch mode was, which it gets back.
TEST_F(ToolbarSkinTest, ThePictureIsStretchedOverTheBar) {
  const COLORREF quarters[2][2] = {{RGB(200, 10, 10), RGB(10, 200, 10)},
                                   {RGB(10, 10, 200), RGB(200, 200, 10)}};
  data->Toolbar = std::make_unique<TDataSkinObject>("Toolbar");
  TBitmap* picture = data->Toolbar->Bitmap.get();
  picture->SetSize(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(picture->Canvas()->Handle(), x, y, quarters[y][x / 2]);
  data->Toolbar->FrameCount = 1;
  ForEachBar([&](TBar bar) {
    TSkinToolbar* skin = Attach(bar);
    RECT r{};
    GetClientRect(bar.Window, &r);
    MemoryDib dib(r.right, r.bottom);
    SetStretchBltMode(dib.Dc(), HALFTONE);
    EXPECT_EQ(SendMessageA(bar.Window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dib.Dc()), 0), 1);
    EXPECT_EQ(GetStretchBltMode(dib.Dc()), HALFTONE);
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 2; ++col) {
        const int x = col * BarW / 2, y = row * BarH / 2;
        const RECT quarter{x, y, x + BarW / 2, y + BarH / 2};
        EXPECT_EQ(dib.Count(quarter, quarters[row][col]), (BarW / 2) * (BarH / 2))
            << "quarter " << row << "," << col;
      }
    Detach(skin);
    if (bar.Control) delete bar.Control;
  });
}

// Taken off again, the bar erases as the system does, keeps its own procedure, has no
// region and no timer, and every GDI object the skin made is gone.
TEST_F(ToolbarSkinTest, UnskinnedTheBarIsTheSystemsAgain) {
  ForEachBar([&](TBar bar) {
    for (UINT_PTR id = 1; id <= 32; ++id) KillTimer(bar.Window, id);
    const LONG_PTR ownProc = GetWindowLongPtrA(bar.Window, GWLP_WNDPROC);
    const TWndMethod ownMethod = bar.Control ? bar.Control->WindowProc : TWndMethod{};
    auto before = Erase(bar.Window);
    std::unique_ptr<MemoryDib> skinned;
    const auto cycle = [&] {
      TSkinToolbar* skin = Attach(bar);
      skinned = Erase(bar.Window);
      Detach(skin);
    };
    cycle();  // what is made once per process exists from here on
    const voded::test::GdiLeakScope gdi;
    cycle();
    EXPECT_FALSE(ctltest::SamePixels(*before, *skinned)) << "the skin did not paint";
    EXPECT_TRUE(gdi.NothingGrew());
    EXPECT_EQ(GetWindowLongPtrA(bar.Window, GWLP_WNDPROC), ownProc);
    if (bar.Control) {
      EXPECT_TRUE(bar.Control->WindowProc == ownMethod);
    }
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(bar.Window, probe), ERROR);
    DeleteObject(probe);
    for (UINT_PTR id = 1; id <= 32; ++id) EXPECT_FALSE(KillTimer(bar.Window, id)) << id;
    EXPECT_TRUE(ctltest::SamePixels(*before, *Erase(bar.Window)));
    if (bar.Control) delete bar.Control;
  });
}

}  // namespace
