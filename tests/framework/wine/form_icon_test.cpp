// A form's icon: the window gets the icon file's large image as its big icon and the file's
// own small image as its small one.
#include <gtest/gtest.h>
#include <windows.h>

#include "Forms.h"

namespace {

// Draws Icon at Size by Size into a new 32-bit DIB section, with a negative height so that row 0
// is the top row, and returns the middle pixel. A one-colour image reads back as its own colour at
// that size.
COLORREF CentreOf(HICON Icon, int Size) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = Size;
  bi.bmiHeader.biHeight = -Size;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, dib);
  DrawIconEx(dc, 0, 0, Icon, Size, Size, 0, nullptr, DI_NORMAL);
  const COLORREF c = GetPixel(dc, Size / 2, Size / 2);
  // The DIB is taken out of the DC before DeleteObject runs, because a bitmap that is still
  // selected into a DC cannot be deleted.
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
  return c;
}

}  // namespace

TEST(FormIcon, SmallIconIsTheFilesOwnSmallImage) {
  // Only the 16 x 16 image is blue. A blue centre on the small icon therefore shows that the
  // file's own small image was used, since the large red image shrunk down would read red.
  BmpCodec::Image large(32, 32, BmpCodec::Rgb(255, 0, 0));
  large.BitCount = 24;
  BmpCodec::Image little(16, 16, BmpCodec::Rgb(0, 0, 255));
  little.BitCount = 8;
  const BmpCodec::Image images[] = {large, little};
  const auto file = BmpCodec::EncodeIcon(images);
  TMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<std::int32_t>(file.size()));
  stream.SetPosition(0);

  TForm form(nullptr);
  form.Icon()->LoadFromStream(&stream);
  HWND window = form.Handle();
  auto big = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
  auto smallIcon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(smallIcon, nullptr);
  EXPECT_EQ(CentreOf(big, 32), RGB(255, 0, 0));
  EXPECT_EQ(CentreOf(smallIcon, 16), RGB(0, 0, 255));
}
