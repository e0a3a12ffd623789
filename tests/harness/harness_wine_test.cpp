// Proves the Wine test environment: a display, an undecorated top-level window whose
// painting can be read back from a memory DIB.
#include <gtest/gtest.h>
#include <windows.h>

TEST(Harness, WindowPaintsIntoMemoryDib) {
  HWND wnd = CreateWindowExA(0, "STATIC", "harness", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(wnd, nullptr);

  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = 40;
  bi.bmiHeader.biHeight = -30;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, dib);
  RECT r{0, 0, 40, 30};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, red);
  SendMessageA(wnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  GdiFlush();
  // The static control erased its client area with its own background, not red.
  EXPECT_NE(GetPixel(dc, 5, 5), RGB(255, 0, 0));

  SelectObject(dc, old);
  DeleteObject(red);
  DeleteObject(dib);
  DeleteDC(dc);
  DestroyWindow(wnd);
}

TEST(Harness, AnsiCodePageIsPinned) { EXPECT_EQ(GetACP(), 1252u); }
