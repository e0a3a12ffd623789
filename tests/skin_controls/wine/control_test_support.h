// Shared pieces of the control skin tests: a form-skin stand-in and a host window.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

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
  EXPECT_TRUE(SamePixels(*before, *Picture(window)));
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), procedure);
  EXPECT_TRUE(Control->WindowProc == windowProc);
  EXPECT_TRUE(scope.NothingGrew());
  TOwnedRegion region(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetWindowRgn(window, region.Get()), ERROR);
}

}  // namespace ctltest
