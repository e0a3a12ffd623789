#include "window_fixture.h"

#include <cstdlib>

namespace voded::test {

MemoryPicture::MemoryPicture(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<std::uint32_t*>(bits);
  dc_ = CreateCompatibleDC(nullptr);
  old_ = SelectObject(dc_, bitmap_);
}

MemoryPicture::~MemoryPicture() {
  SelectObject(dc_, old_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

void MemoryPicture::Fill(COLORREF colour) {
  for (int i = 0; i < width_ * height_; ++i) bits_[i] = Rgb32(colour);
}

int MemoryPicture::CountOther(const RECT& rect, COLORREF colour) const {
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) n += At(x, y) != Rgb32(colour);
  return n;
}

int MemoryPicture::CountNear(const RECT& rect, COLORREF colour, int tolerance) const {
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const std::uint32_t p = At(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      n += std::abs(r - GetRValue(colour)) <= tolerance &&
           std::abs(g - GetGValue(colour)) <= tolerance &&
           std::abs(b - GetBValue(colour)) <= tolerance;
    }
  return n;
}

std::unique_ptr<MemoryPicture> PrintClient(TCustomForm* form) {
  auto picture = std::make_unique<MemoryPicture>(form->ClientWidth(), form->ClientHeight());
  picture->Fill(RGB(255, 0, 255));
  SendMessageA(form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(picture->Dc()),
               PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  return picture;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

RECT FormRect(TControl* control) {
  RECT r = control->BoundsRect();
  for (TWinControl* p = control->Parent(); p && p->Parent(); p = p->Parent())
    OffsetRect(&r, p->Left(), p->Top());
  return r;
}

}  // namespace voded::test
