// The process-wide GDI counter: each creating call counted once under its kind, each release
// once, handles the system takes over not reported, and a leak named with its creating call.
#include "gdi_counter.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using voded::test::CurrentGdiTally;
using voded::test::GdiCountingActive;
using voded::test::GdiKind;
using voded::test::GdiKindCounts;
using voded::test::GdiKindName;
using voded::test::GdiLeakScope;
using voded::test::kGdiKinds;

// A GdiKind's position in a GdiKindCounts array.
std::size_t Index(GdiKind kind) {
  return static_cast<std::size_t>(kind);
}

// Counts with n under one kind and zero under every other, the usual expected growth.
GdiKindCounts Only(GdiKind kind, long n) {
  GdiKindCounts counts{};
  counts[Index(kind)] = n;
  return counts;
}

// Turns counts into text so a failing EXPECT_EQ prints both sides readably; kinds at zero are left
// out, so a single brush shows as a space, the brush kind's name and "=1", and all zeros show as "
// nothing".
std::string Show(const GdiKindCounts& counts) {
  std::string text;
  for (std::size_t i = 0; i < kGdiKinds; ++i) {
    if (counts[i]) {
      text +=
          std::string(" ") + GdiKindName(static_cast<GdiKind>(i)) + "=" + std::to_string(counts[i]);
    }
  }
  return text.empty() ? " nothing" : text;
}

// A 60 x 40 popup with no parent or menu; the class defaults to the system STATIC class.
HWND MakeWindow(const char* className = "STATIC") {
  return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// A 16 x 16 icon from two plain bitmaps.
HICON MakeIcon() {
  // CreateIconIndirect copies the mask and colour bitmaps, so both are deleted at once and the
  // icon is the only handle the caller is left with.
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  ICONINFO ii{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(mask);
  DeleteObject(colour);
  return icon;
}

// One creating call: the trace label, the kind it should be counted under, the call itself
// returning its handle as void*, and the matching release reporting success.
struct Case {
  const char* what;
  GdiKind kind;
  std::function<void*()> make;
  std::function<bool(void*)> release;
};

bool DeleteObj(void* h) {
  return DeleteObject(static_cast<HGDIOBJ>(h)) != FALSE;
}

TEST(GdiCounter, IsActiveInTestExecutables) {
  EXPECT_TRUE(GdiCountingActive());
}

// Every case runs in its own scope and must show exactly one creation of its kind, then none once
// released, with the release matched to that creation.
TEST(GdiCounter, EachCreatingCallAndItsReleaseCountOnceUnderTheirKind) {
  static const RECT kRect{0, 0, 10, 10};
  static const POINT kTriangle[] = {{0, 0}, {10, 0}, {0, 10}};
  const std::vector<Case> cases = {
      {"CreateBitmap", GdiKind::Bitmap, [] { return CreateBitmap(4, 4, 1, 1, nullptr); },
       DeleteObj},
      {"CreateCompatibleBitmap", GdiKind::Bitmap,
       [] {
         HDC screen = GetDC(nullptr);
         HBITMAP b = CreateCompatibleBitmap(screen, 4, 4);
         ReleaseDC(nullptr, screen);
         return b;
       },
       DeleteObj},
      {"CreateDIBSection", GdiKind::Bitmap,
       [] {
         BITMAPINFO bi{};
         bi.bmiHeader.biSize = sizeof bi.bmiHeader;
         bi.bmiHeader.biWidth = 4;
         bi.bmiHeader.biHeight = 4;
         bi.bmiHeader.biPlanes = 1;
         bi.bmiHeader.biBitCount = 32;
         void* bits = nullptr;
         return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
       },
       DeleteObj},
      {"CreateSolidBrush", GdiKind::Brush, [] { return CreateSolidBrush(RGB(1, 2, 3)); },
       DeleteObj},
      {"CreateHatchBrush", GdiKind::Brush, [] { return CreateHatchBrush(HS_CROSS, 0); }, DeleteObj},
      {"CreatePen", GdiKind::Pen, [] { return CreatePen(PS_SOLID, 2, RGB(9, 9, 9)); }, DeleteObj},
      {"CreateFontA", GdiKind::Font,
       [] { return CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"); },
       DeleteObj},
      {"CreateFontIndirectA", GdiKind::Font,
       [] {
         LOGFONTA lf{};
         lf.lfHeight = -10;
         return CreateFontIndirectA(&lf);
       },
       DeleteObj},
      {"CreateRectRgnIndirect", GdiKind::Region, [] { return CreateRectRgnIndirect(&kRect); },
       DeleteObj},
      {"CreatePolygonRgn", GdiKind::Region,
       [] { return CreatePolygonRgn(kTriangle, 3, ALTERNATE); }, DeleteObj},
      {"ExtCreateRegion with no rectangles", GdiKind::Region,
       [] {
         // A header-only region description with nCount 0 still yields a valid, empty region
         // handle.
         RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 0, 0, {0, 0, 0, 0}};
         return ExtCreateRegion(nullptr, sizeof header, reinterpret_cast<RGNDATA*>(&header));
       },
       DeleteObj},
      {"CreatePalette", GdiKind::Palette,
       [] {
         // The version field takes 0x300, and the palette holds one entry.
         LOGPALETTE lp{0x300, 1, {{1, 2, 3, 0}}};
         return CreatePalette(&lp);
       },
       DeleteObj},
      {"CreateCompatibleDC", GdiKind::DC, [] { return CreateCompatibleDC(nullptr); },
       [](void* h) { return DeleteDC(static_cast<HDC>(h)) != FALSE; }},
      {"GetDC of the screen", GdiKind::WindowDC, [] { return GetDC(nullptr); },
       [](void* h) { return ReleaseDC(nullptr, static_cast<HDC>(h)) != 0; }},
      {"GetWindowDC of the screen", GdiKind::WindowDC, [] { return GetWindowDC(nullptr); },
       [](void* h) { return ReleaseDC(nullptr, static_cast<HDC>(h)) != 0; }},
      {"CreateIconIndirect", GdiKind::Icon, [] { return MakeIcon(); },
       [](void* h) { return DestroyIcon(static_cast<HICON>(h)) != FALSE; }},
      {"ImageList_Create", GdiKind::ImageList,
       [] { return ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1); },
       [](void* h) { return ImageList_Destroy(static_cast<HIMAGELIST>(h)) != FALSE; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GdiLeakScope scope;
    void* handle = c.make();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Show(scope.Growth()), Show(Only(c.kind, 1)));
    // Before the release the handle is a leak, so NothingGrew must fail.
    EXPECT_FALSE(scope.NothingGrew());
    ASSERT_TRUE(c.release(handle));
    EXPECT_TRUE(scope.NothingGrew());
    const auto now = CurrentGdiTally();
    const auto& then = scope.Start();
    // Equal created and released deltas mean the release was booked under the same kind as the
    // creation; an unchanged unmatchedReleases means the counter recognised the handle it was
    // freeing.
    EXPECT_EQ(now.Created(c.kind) - then.Created(c.kind),
              now.Released(c.kind) - then.Released(c.kind));
    EXPECT_EQ(now.unmatchedReleases, then.unmatchedReleases);
  }
}

// Five creating calls build seven handles, and the selections and the combine in between must not
// count as new handles.
TEST(GdiCounter, AKnownSequenceIsCountedExactly) {
  const GdiLeakScope scope;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  HBRUSH brushes[3] = {CreateSolidBrush(0), CreateSolidBrush(RGB(255, 0, 0)),
                       CreateHatchBrush(HS_BDIAGONAL, 0)};
  HRGN a = CreateRectRgn(0, 0, 4, 4);
  HRGN b = CreateEllipticRgn(0, 0, 8, 8);
  // Selecting and combining make nothing new.
  HGDIOBJ old = SelectObject(dc, bitmap);
  SelectObject(dc, brushes[1]);
  CombineRgn(a, a, b, RGN_OR);
  GdiKindCounts expected{};
  expected[Index(GdiKind::DC)] = 1;
  expected[Index(GdiKind::Bitmap)] = 1;
  expected[Index(GdiKind::Brush)] = 3;
  expected[Index(GdiKind::Region)] = 2;
  EXPECT_EQ(Show(scope.Growth()), Show(expected));

  // The DC's original bitmap goes back in first, so the test's bitmap is no longer selected into
  // it when deleted.
  SelectObject(dc, old);
  for (HBRUSH brush : brushes) DeleteObject(brush);
  DeleteObject(bitmap);
  DeleteObject(a);
  DeleteObject(b);
  DeleteDC(dc);
  EXPECT_TRUE(scope.NothingGrew());
  const auto now = CurrentGdiTally();
  const auto& then = scope.Start();
  EXPECT_EQ(now.Created(GdiKind::Brush) - then.Created(GdiKind::Brush), 3);
  EXPECT_EQ(now.Released(GdiKind::Brush) - then.Released(GdiKind::Brush), 3);
  EXPECT_EQ(now.Released(GdiKind::Region) - then.Released(GdiKind::Region), 2);
  // 1 DC + 1 bitmap + 3 brushes + 2 regions = 7; serial still shows 7 after all seven releases, so
  // it advances on creations only.
  EXPECT_EQ(now.serial - then.serial, 7u);
}

TEST(GdiCounter, ALeakIsReportedWithItsKindAndCreatingCall) {
  const GdiLeakScope scope;
  HBRUSH kept = CreateSolidBrush(RGB(4, 5, 6));
  HDC screen = GetDC(nullptr);
  // The failure message must name each grown kind with its count and each creating call with its
  // kind.
  const ::testing::AssertionResult result = scope.NothingGrew();
  EXPECT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("Brush +1"), std::string::npos) << message;
  EXPECT_NE(message.find("WindowDC +1"), std::string::npos) << message;
  EXPECT_NE(message.find("1 x CreateSolidBrush (Brush)"), std::string::npos) << message;
  EXPECT_NE(message.find("1 x GetDC (WindowDC)"), std::string::npos) << message;
  DeleteObject(kept);
  ReleaseDC(nullptr, screen);
  // Once both are given back, the same scope passes again.
  EXPECT_TRUE(scope.NothingGrew());
}

TEST(GdiCounter, ARegionGivenToSetWindowRgnIsNotReported) {
  HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  const GdiLeakScope scope;
  HRGN region = CreateRoundRectRgn(0, 0, 60, 40, 8, 8);
  // Once SetWindowRgn succeeds the region belongs to the window: it is counted as handed over, not
  // as a leak.
  ASSERT_NE(SetWindowRgn(window, region, FALSE), 0);
  EXPECT_TRUE(scope.NothingGrew());
  EXPECT_EQ(
      CurrentGdiTally().HandedOver(GdiKind::Region) - scope.Start().HandedOver(GdiKind::Region), 1);
  // The window's region is a copy the caller must delete.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(window, copy), ERROR);
  // The copy GetWindowRgn filled was made by CreateRectRgn in this scope and is still alive here,
  // so the scope reports growth.
  EXPECT_FALSE(scope.NothingGrew());
  DeleteObject(copy);
  DestroyWindow(window);
  // The system deleted the region with the window.
  EXPECT_EQ(GetObjectType(region), 0u);
  EXPECT_TRUE(scope.NothingGrew());
}

// Registers a class of this module with a background brush, by one of the four calls.
template <class Class, class Char>
ATOM RegisterWithBrush(ATOM(WINAPI* registerClass)(const Class*), WNDPROC proc, const Char* name,
                       HBRUSH brush) {
  Class wc{};
  // Only the Ex structures have cbSize, so the requires-expression sets it for RegisterClassExA
  // and RegisterClassExW and skips it for the plain ones.
  if constexpr (requires { wc.cbSize; }) wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = brush;
  wc.lpszClassName = name;
  return registerClass(&wc);
}

// Each of the four ways to register a class hands its background brush to the class.
TEST(GdiCounter, AClassBackgroundBrushBelongsToTheClass) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  const struct {
    const char* what;
    std::function<ATOM(HBRUSH)> registerClass;
    std::function<void()> unregisterClass;
  } cases[] = {
      {"RegisterClassA",
       [](HBRUSH b) { return RegisterWithBrush(&RegisterClassA, DefWindowProcA, "voded_cb_a", b); },
       [&] { UnregisterClassA("voded_cb_a", instance); }},
      {"RegisterClassW",
       [](HBRUSH b) {
         return RegisterWithBrush(&RegisterClassW, DefWindowProcW, L"voded_cb_w", b);
       },
       [&] { UnregisterClassW(L"voded_cb_w", instance); }},
      {"RegisterClassExA",
       [](HBRUSH b) {
         return RegisterWithBrush(&RegisterClassExA, DefWindowProcA, "voded_cb_exa", b);
       },
       [&] { UnregisterClassA("voded_cb_exa", instance); }},
      {"RegisterClassExW",
       [](HBRUSH b) {
         return RegisterWithBrush(&RegisterClassExW, DefWindowProcW, L"voded_cb_exw", b);
       },
       [&] { UnregisterClassW(L"voded_cb_exw", instance); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GdiLeakScope scope;
    // The brush is never deleted by the test: registering hands it to the class, so it counts as
    // handed over and the scope sees no growth.
    ASSERT_NE(c.registerClass(CreateSolidBrush(RGB(7, 8, 9))), 0);
    EXPECT_TRUE(scope.NothingGrew());
    EXPECT_EQ(
        CurrentGdiTally().HandedOver(GdiKind::Brush) - scope.Start().HandedOver(GdiKind::Brush), 1);
    // Unregistering each class leaves its name free for any later run in the same process.
    c.unregisterClass();
  }
}

TEST(GdiCounter, SharedAndStockHandlesAreNotCounted) {
  const GdiLeakScope scope;
  EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
  EXPECT_NE(LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, 0, 0, LR_SHARED), nullptr);
  HGDIOBJ stock = GetStockObject(BLACK_BRUSH);
  EXPECT_NE(GetSysColorBrush(COLOR_WINDOW), nullptr);
  // Deleting a stock object is harmless; it is only noted as unmatched when it succeeds.
  DeleteObject(stock);
  EXPECT_TRUE(scope.NothingGrew());
  EXPECT_EQ(Show(scope.Growth()), Show(GdiKindCounts{}));
  // An unchanged serial shows that none of these calls was recorded as a creation.
  EXPECT_EQ(CurrentGdiTally().serial, scope.Start().serial);
}

TEST(GdiCounter, FailedReleasesChangeNothing) {
  // Made before the scope starts, so its deletion later shows as growth -1.
  HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  const GdiLeakScope scope;
  // Releases of null handles fail and must leave every count untouched.
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_FALSE(DeleteDC(nullptr));
  EXPECT_FALSE(ImageList_Destroy(nullptr));
  EXPECT_TRUE(scope.NothingGrew());
  ASSERT_TRUE(DeleteObject(brush));
  // A second delete of the same handle fails on a dead handle.
  EXPECT_FALSE(DeleteObject(brush));
  const auto now = CurrentGdiTally();
  EXPECT_EQ(now.Released(GdiKind::Brush) - scope.Start().Released(GdiKind::Brush), 1);
  // Neither the good release nor the failed second one is booked as unmatched.
  EXPECT_EQ(now.unmatchedReleases, scope.Start().unmatchedReleases);
  EXPECT_EQ(scope.Growth()[Index(GdiKind::Brush)], -1);
}

TEST(GdiCounter, IconBitmapsAndImageCopiesAreTheCallersToRelease) {
  HICON icon = MakeIcon();
  ASSERT_NE(icon, nullptr);
  const GdiLeakScope scope;
  ICONINFO ii{};
  // GetIconInfo hands out fresh copies of both icon bitmaps, which the caller must delete: two
  // bitmaps.
  ASSERT_TRUE(GetIconInfo(icon, &ii));
  EXPECT_EQ(Show(scope.Growth()), Show(Only(GdiKind::Bitmap, 2)));
  // A copy that deletes its original: the copy is counted, the original handed over.
  HANDLE copy = CopyImage(ii.hbmColor, IMAGE_BITMAP, 8, 8, LR_COPYDELETEORG);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(GetObjectType(ii.hbmColor), 0u);
  // Still two: the copy is one new bitmap and the deleted original counts as handed over, not
  // released.
  EXPECT_EQ(Show(scope.Growth()), Show(Only(GdiKind::Bitmap, 2)));
  HICON iconCopy = CopyIcon(icon);
  HANDLE imageCopy = CopyImage(icon, IMAGE_ICON, 0, 0, 0);
  GdiKindCounts expected = Only(GdiKind::Bitmap, 2);
  expected[Index(GdiKind::Icon)] = 2;
  // CopyIcon and CopyImage of an icon each make an icon the caller owns.
  EXPECT_EQ(Show(scope.Growth()), Show(expected));
  DestroyIcon(iconCopy);
  DestroyIcon(static_cast<HICON>(imageCopy));
  DeleteObject(copy);
  // Of the three bitmaps, only the copy and the mask remain to delete; LR_COPYDELETEORG already
  // removed the colour original.
  DeleteObject(ii.hbmMask);
  EXPECT_TRUE(scope.NothingGrew());
  // The original icon predates the scope, so it is destroyed only after the check.
  DestroyIcon(icon);
}

TEST(GdiCounter, ImageListsCopyWhatIsAddedAndGiveOutIcons) {
  const GdiLeakScope scope;
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  HBITMAP picture = CreateBitmap(16, 16, 1, 32, nullptr);
  // Returns 0, the index of the first image added.
  ASSERT_EQ(ImageList_Add(list, picture, nullptr), 0);
  // The list copied the picture: the caller's bitmap is still the caller's.
  EXPECT_EQ(Show(scope.Growth()), Show([] {
              GdiKindCounts c{};
              c[Index(GdiKind::ImageList)] = 1;
              c[Index(GdiKind::Bitmap)] = 1;
              return c;
            }()));
  // The list's own copy stays inside the list, so deleting the caller's bitmap takes the Bitmap
  // count back to zero.
  DeleteObject(picture);
  HICON icon = ImageList_GetIcon(list, 0, ILD_NORMAL);
  ASSERT_NE(icon, nullptr);
  HIMAGELIST twin = ImageList_Duplicate(list);
  GdiKindCounts expected = Only(GdiKind::ImageList, 2);
  expected[Index(GdiKind::Icon)] = 1;
  // Two lists, the original and its duplicate, plus the icon ImageList_GetIcon made.
  EXPECT_EQ(Show(scope.Growth()), Show(expected));
  DestroyIcon(icon);
  ImageList_Destroy(twin);
  ImageList_Destroy(list);
  EXPECT_TRUE(scope.NothingGrew());
}

TEST(GdiCounter, ADCStillLentWhenItsWindowGoesIsReported) {
  HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  const GdiLeakScope scope;
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  DestroyWindow(window);
  // The system took the DC back with the window: the late release fails, and the borrower
  // never gave it back while it could.
  EXPECT_EQ(ReleaseDC(window, dc), 0);
  // The loan is still counted, because the only release came after the window was gone and failed.
  EXPECT_EQ(Show(scope.Growth()), Show(Only(GdiKind::WindowDC, 1)));
}

// Paints through BeginPaint/EndPaint and lends its own DC twice.
LRESULT CALLBACK OwnDcProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(GdiCounter, WindowAndPaintDCsAreLoansCountedEachTime) {
  WNDCLASSA wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = OwnDcProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "voded_counter_own_dc";
  RegisterClassA(&wc);
  HWND window = MakeWindow(wc.lpszClassName);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  // The first paint happens before the scope starts, so only the repaint forced below counts.
  UpdateWindow(window);
  const GdiLeakScope scope;
  HDC first = GetDC(window);
  HDC second = GetDC(window);
  EXPECT_EQ(first, second);  // a class with its own DC lends the same one
  // Each GetDC is a separate loan even when both return one handle, and each ReleaseDC settles
  // one.
  EXPECT_EQ(Show(scope.Growth()), Show(Only(GdiKind::WindowDC, 2)));
  ReleaseDC(window, first);
  EXPECT_EQ(Show(scope.Growth()), Show(Only(GdiKind::WindowDC, 1)));
  ReleaseDC(window, second);
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  EXPECT_TRUE(scope.NothingGrew());
  const auto now = CurrentGdiTally();
  // The forced repaint went through OwnDcProc once: one paint DC taken, one given back.
  EXPECT_EQ(now.Created(GdiKind::PaintDC) - scope.Start().Created(GdiKind::PaintDC), 1);
  EXPECT_EQ(now.Released(GdiKind::PaintDC) - scope.Start().Released(GdiKind::PaintDC), 1);
  DestroyWindow(window);
  UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

TEST(GdiCounter, CallsFromSeveralThreadsAreAllCounted) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 500;
  const GdiLeakScope scope;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      // Each thread makes and deletes 500 pens; i & 255 keeps the red part within 0 to 255.
      for (int i = 0; i < kRounds; ++i) DeleteObject(CreatePen(PS_SOLID, 1, RGB(i & 255, 0, 0)));
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(scope.NothingGrew());
  const auto now = CurrentGdiTally();
  // 4 x 500 = 2000 creations and 2000 releases must all be counted; any update lost between
  // threads would show here.
  EXPECT_EQ(now.Created(GdiKind::Pen) - scope.Start().Created(GdiKind::Pen), kThreads * kRounds);
  EXPECT_EQ(now.Released(GdiKind::Pen) - scope.Start().Released(GdiKind::Pen), kThreads * kRounds);
}

}  // namespace
