// Shared pieces of the control skin tests: a form-skin stand-in and a host window.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "Forms.h"
#include "GdiHandles.h"
#include "SkinFormLink.h"
#include "Vuvadiddata.h"
#include "Winsubclass.h"
#include "gdi_counter.h"
#include "memory_dib.h"

namespace ctltest {

// Keeps the list a form skin keeps, and nothing else.
class TFakeFormLink : public TSkinFormLink {
 public:
  bool AddControlList(TSkinControl* Control) override {
    ++Adds;
    if (std::find(Listed.begin(), Listed.end(), Control) != Listed.end()) return true;
    Listed.push_back(Control);
    return false;
  }
  void DeleteControl(TSkinControl* Control) override {
    auto at = std::find(Listed.rbegin(), Listed.rend(), Control);
    if (at != Listed.rend()) Listed.erase(std::next(at).base());
  }
  HWND FormHandle() const override { return Window; }
  int FormState() const override { return 1; }
  TCanvas* ControlCanvas() const override { return nullptr; }
  TComponent* FormComponent() override { return nullptr; }

  std::vector<TSkinControl*> Listed;
  int Adds = 0;
  HWND Window = nullptr;
};

// A hidden top-level form that hosts the controls under test.
inline std::unique_ptr<TForm> MakeHostForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 200);
  form->HandleNeeded();
  return form;
}

// A hidden host form, an empty skin (to be filled by the test) and the form-skin stand-in;
// controls are made on the form and skinned from that skin.
class TControlSkinFixture : public ::testing::Test {
 public:
  void SetUp() override {
    form = MakeHostForm();
    data = std::make_unique<TSkinData>(nullptr);
    data->Empty = 0;
  }
  void TearDown() override { ReleaseCapture(); }

  // A control of class C at (10, 10), W x H, on the form; Prepare runs before its window is
  // made.
  template <class C>
  C* Make(int W, int H, const std::function<void(C*)>& Prepare = {}) {
    auto* control = new C(form.get());
    control->SetParent(form.get());
    control->SetBounds(10, 10, W, H);
    if (Prepare) Prepare(control);
    control->HandleNeeded();
    return control;
  }
  // A new S attached to Control (which owns it) from the fixture's skin.
  template <class S>
  S* Skin(TControl* Control) {
    auto* skin = new S(Control);
    skin->Init(&link, data.get(), nullptr, false);
    return skin;
  }

  TFakeFormLink link;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TSkinData> data;
};

// A strip of frames side by side, each FrameW x FrameH and solid in its own colour, so that a
// wrong frame shows at once.
inline void PaintSolidStrip(TBitmap& Strip, int FrameW, int FrameH,
                            const std::vector<COLORREF>& Colours) {
  Strip.SetSize(FrameW * static_cast<int>(Colours.size()), FrameH);
  HDC dc = Strip.Canvas()->Handle();
  for (std::size_t f = 0; f < Colours.size(); ++f) {
    const int left = static_cast<int>(f) * FrameW;
    const RECT r{left, 0, left + FrameW, FrameH};
    HBRUSH brush = CreateSolidBrush(Colours[f]);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
}

// The colour in the middle of Frame (from 1) of a strip of frames FrameW wide, as the strip
// itself holds it.
inline COLORREF StripColour(TBitmap& Strip, int FrameW, int Frame) {
  return GetPixel(Strip.Canvas()->Handle(), (Frame - 1) * FrameW + FrameW / 2, Strip.Height() / 2);
}

// Every pixel of A equals the one of B (same size).
inline bool SamePixels(const voded::test::MemoryDib& A, const voded::test::MemoryDib& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.At(x, y) != B.At(x, y)) return false;
  return true;
}

// The [Buttons] strip of the tests: five solid, distinct 8 x 8 frames, no margins, opaque.
constexpr int ButtonFrameSide = 8;
inline void MakeButtonStrip(TSkinData& Data) {
  TDataSkinButton* b = Data.Buttons.get();
  PaintSolidStrip(
      *b->Bitmap, ButtonFrameSide, ButtonFrameSide,
      {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200), RGB(200, 200, 30), RGB(30, 200, 200)});
  b->FrameCount = 5;
  b->Margins = RECT{0, 0, 0, 0};
  b->Trans = 0;
  Data.Empty = 0;
}

// The colour of [Buttons] frame Frame (from 1) as the skin's own bitmap holds it.
inline COLORREF ButtonFrameColour(TSkinData& Data, int Frame) {
  return StripColour(*Data.Buttons->Bitmap, ButtonFrameSide, Frame);
}

// What a DIB holds before a paint: a colour no test skin and no system look uses.
constexpr COLORREF Untouched = RGB(1, 2, 3);

// The pixels a paint changed in a DIB cleared to Untouched, inside and outside the W x H
// rectangle at its origin; InsideTotal counts the pixels of that rectangle within the DIB.
struct TPaintedPixels {
  int Inside = 0, Outside = 0, InsideTotal = 0;
};
inline TPaintedPixels PaintedPixels(const voded::test::MemoryDib& Dib, int W, int H) {
  TPaintedPixels p;
  for (int y = 0; y < Dib.Height(); ++y)
    for (int x = 0; x < Dib.Width(); ++x) {
      const bool inside = x < W && y < H;
      const bool changed = Dib.At(x, y) != Untouched;
      p.InsideTotal += inside;
      (inside ? p.Inside : p.Outside) += changed;
    }
  return p;
}

// What a window paints into a DIB of its window's size given to WM_PAINT (after an erase).
inline std::unique_ptr<voded::test::MemoryDib> Picture(HWND Window) {
  RECT r{};
  GetWindowRect(Window, &r);
  auto dib = std::make_unique<voded::test::MemoryDib>(r.right - r.left, r.bottom - r.top);
  dib->Fill(Untouched);
  SendMessageA(Window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dib->Dc()), 0);
  SendMessageA(Window, WM_PAINT, reinterpret_cast<WPARAM>(dib->Dc()), 0);
  return dib;
}

// The control's own paint into Dib (cleared to black first).
inline void PaintInto(HWND Window, voded::test::MemoryDib& Dib) {
  Dib.Fill(RGB(0, 0, 0));
  SendMessageA(Window, WM_PAINT, reinterpret_cast<WPARAM>(Dib.Dc()), 0);
}

// Skins Control with a new S, paints, and unskins it the way the form skin does (Unsubclass,
// then free). Expects the skin to have changed the look, and afterwards the control's own
// procedures, no window region, its own look and the GDI objects it started with.
template <class S>
void ExpectUnskinRestores(TWinControl* Control, TSkinData* Data, TFakeFormLink& Link) {
  const HWND w = Control->Handle();
  const TWndMethod ownMethod = Control->WindowProc;
  const LONG_PTR ownProc = GetWindowLongPtrA(w, GWLP_WNDPROC);
  const int width = Control->Width(), height = Control->Height();
  voded::test::MemoryDib before(width, height), skinned(width, height), after(width, height);
  PaintInto(w, before);
  const auto cycle = [&] {
    auto* skin = new S(Control);
    skin->Init(&Link, Data, nullptr, false);
    PaintInto(w, skinned);
    skin->Unsubclass();
    delete skin;
  };
  cycle();  // objects made once per process exist from here on
  const voded::test::GdiLeakScope gdi;
  cycle();
  EXPECT_FALSE(SamePixels(before, skinned)) << "the skin did not paint";
  EXPECT_TRUE(gdi.NothingGrew());
  EXPECT_TRUE(Control->WindowProc == ownMethod);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), ownProc);
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(w, probe), ERROR);
  DeleteObject(probe);
  PaintInto(w, after);
  EXPECT_TRUE(SamePixels(before, after));
}

// Two controls of class C made alike by Prepare (which sets their parent and bounds), one
// skinned with S from Data: both paint the same, the system's own look.
template <class S, class C>
void ExpectSystemLook(TComponent* Owner, const std::function<void(C*)>& Prepare, TSkinData* Data,
                      TFakeFormLink& Link) {
  C twin(Owner), skinned(Owner);
  Prepare(&twin);
  Prepare(&skinned);
  auto* skin = new S(&skinned);  // freed with the control
  skin->Init(&Link, Data, nullptr, false);
  voded::test::MemoryDib a(twin.Width(), twin.Height()), b(twin.Width(), twin.Height());
  PaintInto(twin.Handle(), a);
  PaintInto(skinned.Handle(), b);
  EXPECT_TRUE(SamePixels(a, b));
}

}  // namespace ctltest
