// Shared pieces of the control skin tests: a form-skin stand-in and a host window.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "Forms.h"
#include "memory_dib.h"
#include "SkinFormLink.h"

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

}  // namespace ctltest
