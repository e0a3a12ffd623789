// Shared pieces of the control skin tests: a form-skin stand-in and a host window.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// Fills Bitmap with Count side-by-side frames of Side x Height, frame f in Colours[f].
inline void FillStrip(TBitmap& Bitmap, int Side, int Height, const COLORREF* Colours, int Count) {
  Bitmap.SetSize(Side * Count, Height);
  HDC dc = Bitmap.Canvas()->Handle();
  for (int f = 0; f < Count; ++f) {
    const RECT r{f * Side, 0, (f + 1) * Side, Height};
    TOwnedBrush brush(CreateSolidBrush(Colours[f]));
    FillRect(dc, &r, brush.Get());
  }
}

// The [Buttons] strip of the tests: five solid, distinct 8 x 8 frames, no margins, opaque.
constexpr int ButtonFrameSide = 8;
inline void MakeButtonStrip(TSkinData& Data) {
  const COLORREF colours[5] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200),
                               RGB(200, 200, 30), RGB(30, 200, 200)};
  TDataSkinButton* b = Data.Buttons.get();
  FillStrip(*b->Bitmap, ButtonFrameSide, ButtonFrameSide, colours, 5);
  b->FrameCount = 5;
  b->Margins = RECT{0, 0, 0, 0};
  b->Trans = 0;
  Data.Empty = 0;
}

// The colour of [Buttons] frame Frame (from 1) as the skin's own bitmap holds it.
inline COLORREF ButtonFrameColour(TSkinData& Data, int Frame) {
  return GetPixel(Data.Buttons->Bitmap->Canvas()->Handle(), (Frame - 1) * ButtonFrameSide + 3, 3);
}

// What a window paints into a DIB of its window's size given to WM_PAINT (after an erase).
inline std::unique_ptr<voded::test::MemoryDib> Picture(HWND Window) {
  RECT r{};
  GetWindowRect(Window, &r);
  auto dib = std::make_unique<voded::test::MemoryDib>(r.right - r.left, r.bottom - r.top);
  dib->Fill(RGB(1, 2, 3));
  SendMessageA(Window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dib->Dc()), 0);
  SendMessageA(Window, WM_PAINT, reinterpret_cast<WPARAM>(dib->Dc()), 0);
  return dib;
}

// The pixels that differ between two pictures of one size.
inline int Differences(const voded::test::MemoryDib& A, const voded::test::MemoryDib& B) {
  int n = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) n += A.At(x, y) != B.At(x, y);
  return n;
}

// Skins Control with the control skin Attach makes, paints, then unskins it the way the form
// skin does (Unsubclass, then free): the control must look as it did, run through its own
// window procedure and WindowProc again, carry no region, and every GDI object made since
// must be gone.
inline void ExpectUnskinRestores(TWinControl* Control,
                                 const std::function<TSkinControl*()>& Attach) {
  const HWND window = Control->Handle();
  const auto before = Picture(window);  // also makes what the control caches for itself
  const LONG_PTR procedure = GetWindowLongPtrA(window, GWLP_WNDPROC);
  const TWndMethod windowProc = Control->WindowProc;
  const voded::test::GdiLeakScope scope;
  TSkinControl* skin = Attach();
  Picture(window);
  skin->Unsubclass();
  delete skin;
  EXPECT_EQ(Differences(*before, *Picture(window)), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), procedure);
  EXPECT_TRUE(Control->WindowProc == windowProc);
  EXPECT_TRUE(scope.NothingGrew());
  TOwnedRegion region(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetWindowRgn(window, region.Get()), ERROR);
}

}  // namespace ctltest
