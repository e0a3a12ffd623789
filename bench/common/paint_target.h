// A memory DC with a 32-bit top-down DIB selected, for the paint benchmarks under Wine.
#pragma once

#include <windows.h>

namespace voded::bench {

struct TPaintTarget {
  TPaintTarget(int W, int H) : Dc(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), W, -H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    Bitmap = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    Old = SelectObject(Dc, Bitmap);
  }
  ~TPaintTarget() {
    SelectObject(Dc, Old);
    DeleteObject(Bitmap);
    DeleteDC(Dc);
  }
  TPaintTarget(const TPaintTarget&) = delete;
  TPaintTarget& operator=(const TPaintTarget&) = delete;
  HDC Dc;
  HBITMAP Bitmap;
  HGDIOBJ Old;
};

}  // namespace voded::bench
