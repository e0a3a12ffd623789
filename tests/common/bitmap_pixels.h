// Reading and writing the pixels of a framework bitmap straight through its scan lines, so
// that tests of drawing code do not go through the drawing code itself.
#pragma once

#include <windows.h>

#include <cstdint>

#include "Graphics.h"

namespace voded::test {

// Bytes per pixel of a 24- or 32-bit bitmap.
inline int PixelBytes(TBitmap& B) {
  return B.PixelFormat() == pf32bit ? 4 : 3;
}

// Flushes GDI's batch first, so the pixel is what was drawn.
inline COLORREF PixelAt(TBitmap& B, int X, int Y) {
  GdiFlush();
  const auto* p = static_cast<const std::uint8_t*>(B.ScanLine(Y)) + X * PixelBytes(B);
  return RGB(p[2], p[1], p[0]);
}

inline void Fill(TBitmap& B, const RECT& R, COLORREF C) {
  GdiFlush();
  const int bytes = PixelBytes(B);
  for (int y = R.top; y < R.bottom; ++y) {
    auto* p = static_cast<std::uint8_t*>(B.ScanLine(y)) + R.left * bytes;
    for (int x = R.left; x < R.right; ++x, p += bytes) {
      p[0] = GetBValue(C);
      p[1] = GetGValue(C);
      p[2] = GetRValue(C);
    }
  }
}

inline void SetPixelAt(TBitmap& B, int X, int Y, COLORREF C) {
  Fill(B, RECT{X, Y, X + 1, Y + 1}, C);
}

}  // namespace voded::test
