/*
 * Measures and captures what a monitor window paints, for tests to assert on. PrintClient renders
 * a form's client area into a memory picture, FormRect converts a control's bounds to that
 * picture's coordinates, and the picture's counting methods then tally matching or differing
 * pixels inside that rectangle.
 */
#include "window_fixture.h"

#include <cstdlib>

namespace voded::test {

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
      // At gives 0x00RRGGBB with red in bits 16 to 23, while a COLORREF holds red in its low byte,
      // so each side is split into channels its own way before comparing.
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      n += std::abs(r - GetRValue(colour)) <= tolerance &&
           std::abs(g - GetGValue(colour)) <= tolerance &&
           std::abs(b - GetBValue(colour)) <= tolerance;
    }
  return n;
}

std::unique_ptr<MemoryPicture> PrintClient(TCustomForm* form) {
  auto picture = std::make_unique<MemoryPicture>(form->ClientWidth(), form->ClientHeight());
  // The magenta fill makes any pixel that WM_PRINT leaves untouched show as the key colour.
  picture->Fill(RGB(255, 0, 255));
  SendMessageA(form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(picture->Dc()),
               PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  return picture;
}

RECT FormRect(TControl* control) {
  RECT r = control->BoundsRect();
  // The loop stops at the topmost parent, the form, whose client origin is already 0,0; a control
  // at (5, 5) in a panel at (10, 20) on the form gives (15, 25).
  for (TWinControl* p = control->Parent(); p && p->Parent(); p = p->Parent())
    OffsetRect(&r, p->Left(), p->Top());
  return r;
}

}  // namespace voded::test
