// A 32-bit top-down DIB selected into a memory DC, made with plain GDI so that tests of the
// framework and of windows read pixels through something that is not itself under test.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

namespace voded::test {

class MemoryDib {
 public:
  MemoryDib(int width, int height) : width_(width), height_(height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ =
        CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  MemoryDib(const MemoryDib&) = delete;
  MemoryDib& operator=(const MemoryDib&) = delete;
  ~MemoryDib() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }

  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Fill(COLORREF colour) {
    GdiFlush();
    const std::uint32_t p = GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = p;
  }
  // Asks `wnd` to print its client area, background included, into the DIB.
  void PrintClient(HWND wnd) {
    SendMessageA(wnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT | PRF_ERASEBKGND);
  }
  // Flushes GDI's batch first, so the pixel is what was drawn.
  COLORREF At(int x, int y) const {
    GdiFlush();
    const std::uint32_t p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Pixels of `r` equal to `colour`.
  int Count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
    return n;
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// The client area of `wnd` printed into a DIB of its size filled with `background` first, so
// what the window leaves unpainted shows as that colour.
inline std::unique_ptr<MemoryDib> PrintedClient(HWND wnd, COLORREF background) {
  RECT r{};
  GetClientRect(wnd, &r);
  auto dib = std::make_unique<MemoryDib>(r.right, r.bottom);
  dib->Fill(background);
  dib->PrintClient(wnd);
  return dib;
}

}  // namespace voded::test
