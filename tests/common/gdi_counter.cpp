// The import table wrappers behind gdi_counter.h. Each wrapper calls the function the loader
// bound, then records what the call made or released; nothing here throws or changes a result.
#include "gdi_counter.h"

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <utility>

namespace voded::test {
namespace {

// Every wrapped entry point: (DLL, function). Adding one needs its wrapper below too.
#define VODED_COUNTED_IMPORTS(X)      \
  X(gdi32, CreateBitmap)              \
  X(gdi32, CreateBitmapIndirect)      \
  X(gdi32, CreateCompatibleBitmap)    \
  X(gdi32, CreateDIBitmap)            \
  X(gdi32, CreateDIBSection)          \
  X(gdi32, CreateDiscardableBitmap)   \
  X(gdi32, CreateSolidBrush)          \
  X(gdi32, CreateHatchBrush)          \
  X(gdi32, CreatePatternBrush)        \
  X(gdi32, CreateBrushIndirect)       \
  X(gdi32, CreateDIBPatternBrush)     \
  X(gdi32, CreateDIBPatternBrushPt)   \
  X(gdi32, CreatePen)                 \
  X(gdi32, CreatePenIndirect)         \
  X(gdi32, ExtCreatePen)              \
  X(gdi32, CreateFontA)               \
  X(gdi32, CreateFontW)               \
  X(gdi32, CreateFontIndirectA)       \
  X(gdi32, CreateFontIndirectW)       \
  X(gdi32, CreateFontIndirectExA)     \
  X(gdi32, CreateFontIndirectExW)     \
  X(gdi32, CreateRectRgn)             \
  X(gdi32, CreateRectRgnIndirect)     \
  X(gdi32, CreateEllipticRgn)         \
  X(gdi32, CreateEllipticRgnIndirect) \
  X(gdi32, CreateRoundRectRgn)        \
  X(gdi32, CreatePolygonRgn)          \
  X(gdi32, CreatePolyPolygonRgn)      \
  X(gdi32, ExtCreateRegion)           \
  X(gdi32, PathToRegion)              \
  X(gdi32, CreatePalette)             \
  X(gdi32, CreateHalftonePalette)     \
  X(gdi32, CreateCompatibleDC)        \
  X(gdi32, CreateDCA)                 \
  X(gdi32, CreateDCW)                 \
  X(gdi32, CreateICA)                 \
  X(gdi32, CreateICW)                 \
  X(gdi32, DeleteObject)              \
  X(gdi32, DeleteDC)                  \
  X(user32, GetDC)                    \
  X(user32, GetDCEx)                  \
  X(user32, GetWindowDC)              \
  X(user32, ReleaseDC)                \
  X(user32, BeginPaint)               \
  X(user32, EndPaint)                 \
  X(user32, CreateIcon)               \
  X(user32, CreateIconIndirect)       \
  X(user32, CreateIconFromResource)   \
  X(user32, CreateIconFromResourceEx) \
  X(user32, CreateCursor)             \
  X(user32, CopyIcon)                 \
  X(user32, GetIconInfo)              \
  X(user32, GetIconInfoExA)           \
  X(user32, GetIconInfoExW)           \
  X(user32, DestroyIcon)              \
  X(user32, DestroyCursor)            \
  X(user32, LoadBitmapA)              \
  X(user32, LoadBitmapW)              \
  X(user32, LoadImageA)               \
  X(user32, LoadImageW)               \
  X(user32, CopyImage)                \
  X(user32, SetWindowRgn)             \
  X(user32, RegisterClassA)           \
  X(user32, RegisterClassW)           \
  X(user32, RegisterClassExA)         \
  X(user32, RegisterClassExW)         \
  X(comctl32, ImageList_Create)       \
  X(comctl32, ImageList_Duplicate)    \
  X(comctl32, ImageList_Merge)        \
  X(comctl32, ImageList_LoadImageA)   \
  X(comctl32, ImageList_LoadImageW)   \
  X(comctl32, ImageList_GetIcon)      \
  X(comctl32, ImageList_Destroy)

enum class Slot {
#define VODED_SLOT(dll, name) name,
  VODED_COUNTED_IMPORTS(VODED_SLOT)
#undef VODED_SLOT
      Count
};

constexpr std::size_t kSlots = static_cast<std::size_t>(Slot::Count);

struct SlotName {
  const char* dll;
  const char* function;
};

constexpr SlotName kSlotNames[kSlots] = {
#define VODED_SLOT_NAME(dll, name) {#dll ".dll", #name},
    VODED_COUNTED_IMPORTS(VODED_SLOT_NAME)
#undef VODED_SLOT_NAME
};

// The addresses the loader bound, kept before the table entries are pointed elsewhere.
std::uintptr_t g_real[kSlots] = {};

template <class F>
F Real(Slot slot) {
  return reinterpret_cast<F>(g_real[static_cast<std::size_t>(slot)]);
}

#define VODED_REAL(name) Real<decltype(&::name)>(Slot::name)

std::size_t Index(GdiKind kind) {
  return static_cast<std::size_t>(kind);
}

// DCs lent by a window may come back again (a class or own DC): each loan counts.
bool IsLoanKind(GdiKind kind) {
  return kind == GdiKind::WindowDC || kind == GdiKind::PaintDC;
}

struct Entry {
  Slot creator;
  std::uint64_t serial;
  long loans;
};

using Key = std::pair<std::uintptr_t, GdiKind>;

struct State {
  std::mutex lock;
  std::map<Key, Entry> handles;
  GdiTally tally;
  bool active = false;
};

// Never destroyed: wrappers may run in destructors of other statics at exit.
State& TheState() {
  static State* state = new State;
  return *state;
}

std::uintptr_t Bits(const void* handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}

void Made(const void* handle, GdiKind kind, Slot creator) noexcept {
  if (!handle) return;
  try {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    const std::uint64_t serial = ++s.tally.serial;
    auto [it, inserted] = s.handles.try_emplace(Key{Bits(handle), kind}, Entry{creator, serial, 1});
    if (!inserted) {
      if (IsLoanKind(kind)) {
        ++it->second.loans;
        it->second.serial = serial;
      } else {
        // The old handle went by a path the counter does not see; the value was reused.
        s.tally.live[Index(kind)] -= it->second.loans;
        it->second = Entry{creator, serial, 1};
      }
    }
    ++s.tally.live[Index(kind)];
    ++s.tally.created[Index(kind)];
  } catch (...) {
  }
}

// Forgets one loan (or the whole object) of handle under one of the kinds given.
// handedOver: the system took it rather than the caller releasing it.
template <std::size_t N>
void Gone(const void* handle, const GdiKind (&kinds)[N], bool handedOver) noexcept {
  if (!handle) return;
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  for (GdiKind kind : kinds) {
    auto it = s.handles.find(Key{Bits(handle), kind});
    if (it == s.handles.end()) continue;
    if (--it->second.loans == 0) s.handles.erase(it);
    --s.tally.live[Index(kind)];
    ++(handedOver ? s.tally.handedOver : s.tally.released)[Index(kind)];
    return;
  }
  if (!handedOver) ++s.tally.unmatchedReleases;
}

constexpr GdiKind kObjectKinds[] = {GdiKind::Bitmap, GdiKind::Brush,  GdiKind::Pen,
                                    GdiKind::Font,   GdiKind::Region, GdiKind::Palette};
constexpr GdiKind kDC[] = {GdiKind::DC};
constexpr GdiKind kWindowDC[] = {GdiKind::WindowDC};
constexpr GdiKind kPaintDC[] = {GdiKind::PaintDC};
constexpr GdiKind kIcon[] = {GdiKind::Icon};
constexpr GdiKind kImageList[] = {GdiKind::ImageList};
constexpr GdiKind kBitmap[] = {GdiKind::Bitmap};
constexpr GdiKind kRegion[] = {GdiKind::Region};
constexpr GdiKind kBrush[] = {GdiKind::Brush};

GdiKind ImageKind(UINT type) {
  return type == IMAGE_BITMAP ? GdiKind::Bitmap : GdiKind::Icon;
}

bool IsImageType(UINT type) {
  return type == IMAGE_BITMAP || type == IMAGE_ICON || type == IMAGE_CURSOR;
}

template <class T>
T Object(T handle, GdiKind kind, Slot creator) {
  Made(handle, kind, creator);
  return handle;
}

// ---- gdi32: objects ----

HBITMAP WINAPI HookCreateBitmap(int w, int h, UINT planes, UINT bits, const void* data) {
  return Object(VODED_REAL(CreateBitmap)(w, h, planes, bits, data), GdiKind::Bitmap,
                Slot::CreateBitmap);
}
HBITMAP WINAPI HookCreateBitmapIndirect(const BITMAP* bm) {
  return Object(VODED_REAL(CreateBitmapIndirect)(bm), GdiKind::Bitmap, Slot::CreateBitmapIndirect);
}
HBITMAP WINAPI HookCreateCompatibleBitmap(HDC dc, int w, int h) {
  return Object(VODED_REAL(CreateCompatibleBitmap)(dc, w, h), GdiKind::Bitmap,
                Slot::CreateCompatibleBitmap);
}
HBITMAP WINAPI HookCreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init,
                                  const void* bits, const BITMAPINFO* info, UINT usage) {
  return Object(VODED_REAL(CreateDIBitmap)(dc, header, init, bits, info, usage), GdiKind::Bitmap,
                Slot::CreateDIBitmap);
}
HBITMAP WINAPI HookCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                    HANDLE section, DWORD offset) {
  return Object(VODED_REAL(CreateDIBSection)(dc, info, usage, bits, section, offset),
                GdiKind::Bitmap, Slot::CreateDIBSection);
}
HBITMAP WINAPI HookCreateDiscardableBitmap(HDC dc, int w, int h) {
  return Object(VODED_REAL(CreateDiscardableBitmap)(dc, w, h), GdiKind::Bitmap,
                Slot::CreateDiscardableBitmap);
}
HBRUSH WINAPI HookCreateSolidBrush(COLORREF colour) {
  return Object(VODED_REAL(CreateSolidBrush)(colour), GdiKind::Brush, Slot::CreateSolidBrush);
}
HBRUSH WINAPI HookCreateHatchBrush(int hatch, COLORREF colour) {
  return Object(VODED_REAL(CreateHatchBrush)(hatch, colour), GdiKind::Brush,
                Slot::CreateHatchBrush);
}
HBRUSH WINAPI HookCreatePatternBrush(HBITMAP bitmap) {
  return Object(VODED_REAL(CreatePatternBrush)(bitmap), GdiKind::Brush, Slot::CreatePatternBrush);
}
HBRUSH WINAPI HookCreateBrushIndirect(const LOGBRUSH* lb) {
  return Object(VODED_REAL(CreateBrushIndirect)(lb), GdiKind::Brush, Slot::CreateBrushIndirect);
}
HBRUSH WINAPI HookCreateDIBPatternBrush(HGLOBAL packed, UINT usage) {
  return Object(VODED_REAL(CreateDIBPatternBrush)(packed, usage), GdiKind::Brush,
                Slot::CreateDIBPatternBrush);
}
HBRUSH WINAPI HookCreateDIBPatternBrushPt(const void* packed, UINT usage) {
  return Object(VODED_REAL(CreateDIBPatternBrushPt)(packed, usage), GdiKind::Brush,
                Slot::CreateDIBPatternBrushPt);
}
HPEN WINAPI HookCreatePen(int style, int width, COLORREF colour) {
  return Object(VODED_REAL(CreatePen)(style, width, colour), GdiKind::Pen, Slot::CreatePen);
}
HPEN WINAPI HookCreatePenIndirect(const LOGPEN* lp) {
  return Object(VODED_REAL(CreatePenIndirect)(lp), GdiKind::Pen, Slot::CreatePenIndirect);
}
HPEN WINAPI HookExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD count,
                             const DWORD* dashes) {
  return Object(VODED_REAL(ExtCreatePen)(style, width, lb, count, dashes), GdiKind::Pen,
                Slot::ExtCreatePen);
}
HFONT WINAPI HookCreateFontA(int h, int w, int esc, int orient, int weight, DWORD italic,
                             DWORD underline, DWORD strike, DWORD charset, DWORD out, DWORD clip,
                             DWORD quality, DWORD pitch, LPCSTR face) {
  return Object(VODED_REAL(CreateFontA)(h, w, esc, orient, weight, italic, underline, strike,
                                        charset, out, clip, quality, pitch, face),
                GdiKind::Font, Slot::CreateFontA);
}
HFONT WINAPI HookCreateFontW(int h, int w, int esc, int orient, int weight, DWORD italic,
                             DWORD underline, DWORD strike, DWORD charset, DWORD out, DWORD clip,
                             DWORD quality, DWORD pitch, LPCWSTR face) {
  return Object(VODED_REAL(CreateFontW)(h, w, esc, orient, weight, italic, underline, strike,
                                        charset, out, clip, quality, pitch, face),
                GdiKind::Font, Slot::CreateFontW);
}
HFONT WINAPI HookCreateFontIndirectA(const LOGFONTA* lf) {
  return Object(VODED_REAL(CreateFontIndirectA)(lf), GdiKind::Font, Slot::CreateFontIndirectA);
}
HFONT WINAPI HookCreateFontIndirectW(const LOGFONTW* lf) {
  return Object(VODED_REAL(CreateFontIndirectW)(lf), GdiKind::Font, Slot::CreateFontIndirectW);
}
HFONT WINAPI HookCreateFontIndirectExA(const ENUMLOGFONTEXDVA* lf) {
  return Object(VODED_REAL(CreateFontIndirectExA)(lf), GdiKind::Font, Slot::CreateFontIndirectExA);
}
HFONT WINAPI HookCreateFontIndirectExW(const ENUMLOGFONTEXDVW* lf) {
  return Object(VODED_REAL(CreateFontIndirectExW)(lf), GdiKind::Font, Slot::CreateFontIndirectExW);
}
HRGN WINAPI HookCreateRectRgn(int l, int t, int r, int b) {
  return Object(VODED_REAL(CreateRectRgn)(l, t, r, b), GdiKind::Region, Slot::CreateRectRgn);
}
HRGN WINAPI HookCreateRectRgnIndirect(const RECT* rect) {
  return Object(VODED_REAL(CreateRectRgnIndirect)(rect), GdiKind::Region,
                Slot::CreateRectRgnIndirect);
}
HRGN WINAPI HookCreateEllipticRgn(int l, int t, int r, int b) {
  return Object(VODED_REAL(CreateEllipticRgn)(l, t, r, b), GdiKind::Region,
                Slot::CreateEllipticRgn);
}
HRGN WINAPI HookCreateEllipticRgnIndirect(const RECT* rect) {
  return Object(VODED_REAL(CreateEllipticRgnIndirect)(rect), GdiKind::Region,
                Slot::CreateEllipticRgnIndirect);
}
HRGN WINAPI HookCreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
  return Object(VODED_REAL(CreateRoundRectRgn)(l, t, r, b, w, h), GdiKind::Region,
                Slot::CreateRoundRectRgn);
}
HRGN WINAPI HookCreatePolygonRgn(const POINT* points, int count, int mode) {
  return Object(VODED_REAL(CreatePolygonRgn)(points, count, mode), GdiKind::Region,
                Slot::CreatePolygonRgn);
}
HRGN WINAPI HookCreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons,
                                     int mode) {
  return Object(VODED_REAL(CreatePolyPolygonRgn)(points, counts, polygons, mode), GdiKind::Region,
                Slot::CreatePolyPolygonRgn);
}
HRGN WINAPI HookExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data) {
  return Object(VODED_REAL(ExtCreateRegion)(xform, size, data), GdiKind::Region,
                Slot::ExtCreateRegion);
}
HRGN WINAPI HookPathToRegion(HDC dc) {
  return Object(VODED_REAL(PathToRegion)(dc), GdiKind::Region, Slot::PathToRegion);
}
HPALETTE WINAPI HookCreatePalette(const LOGPALETTE* lp) {
  return Object(VODED_REAL(CreatePalette)(lp), GdiKind::Palette, Slot::CreatePalette);
}
HPALETTE WINAPI HookCreateHalftonePalette(HDC dc) {
  return Object(VODED_REAL(CreateHalftonePalette)(dc), GdiKind::Palette,
                Slot::CreateHalftonePalette);
}
BOOL WINAPI HookDeleteObject(HGDIOBJ object) {
  const BOOL ok = VODED_REAL(DeleteObject)(object);
  if (ok) Gone(object, kObjectKinds, false);
  return ok;
}

// ---- gdi32: DCs ----

HDC WINAPI HookCreateCompatibleDC(HDC dc) {
  return Object(VODED_REAL(CreateCompatibleDC)(dc), GdiKind::DC, Slot::CreateCompatibleDC);
}
HDC WINAPI HookCreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode) {
  return Object(VODED_REAL(CreateDCA)(driver, device, port, mode), GdiKind::DC, Slot::CreateDCA);
}
HDC WINAPI HookCreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode) {
  return Object(VODED_REAL(CreateDCW)(driver, device, port, mode), GdiKind::DC, Slot::CreateDCW);
}
HDC WINAPI HookCreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode) {
  return Object(VODED_REAL(CreateICA)(driver, device, port, mode), GdiKind::DC, Slot::CreateICA);
}
HDC WINAPI HookCreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode) {
  return Object(VODED_REAL(CreateICW)(driver, device, port, mode), GdiKind::DC, Slot::CreateICW);
}
BOOL WINAPI HookDeleteDC(HDC dc) {
  const BOOL ok = VODED_REAL(DeleteDC)(dc);
  if (ok) Gone(dc, kDC, false);
  return ok;
}

// ---- user32: window and paint DCs ----

HDC WINAPI HookGetDC(HWND window) {
  return Object(VODED_REAL(GetDC)(window), GdiKind::WindowDC, Slot::GetDC);
}
HDC WINAPI HookGetDCEx(HWND window, HRGN clip, DWORD flags) {
  // With DCX_INTERSECTRGN or DCX_EXCLUDERGN the system takes the clip region and deletes it.
  HDC dc = VODED_REAL(GetDCEx)(window, clip, flags);
  if (dc && clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) Gone(clip, kRegion, true);
  return Object(dc, GdiKind::WindowDC, Slot::GetDCEx);
}
HDC WINAPI HookGetWindowDC(HWND window) {
  return Object(VODED_REAL(GetWindowDC)(window), GdiKind::WindowDC, Slot::GetWindowDC);
}
int WINAPI HookReleaseDC(HWND window, HDC dc) {
  const int released = VODED_REAL(ReleaseDC)(window, dc);
  if (released) Gone(dc, kWindowDC, false);
  return released;
}
HDC WINAPI HookBeginPaint(HWND window, PAINTSTRUCT* ps) {
  return Object(VODED_REAL(BeginPaint)(window, ps), GdiKind::PaintDC, Slot::BeginPaint);
}
BOOL WINAPI HookEndPaint(HWND window, const PAINTSTRUCT* ps) {
  HDC dc = ps ? ps->hdc : nullptr;
  const BOOL ok = VODED_REAL(EndPaint)(window, ps);
  Gone(dc, kPaintDC, false);
  return ok;
}

// ---- user32: icons, cursors and loaded images ----

HICON WINAPI HookCreateIcon(HINSTANCE instance, int w, int h, BYTE planes, BYTE bits,
                            const BYTE* andBits, const BYTE* xorBits) {
  return Object(VODED_REAL(CreateIcon)(instance, w, h, planes, bits, andBits, xorBits),
                GdiKind::Icon, Slot::CreateIcon);
}
HICON WINAPI HookCreateIconIndirect(ICONINFO* info) {
  return Object(VODED_REAL(CreateIconIndirect)(info), GdiKind::Icon, Slot::CreateIconIndirect);
}
HICON WINAPI HookCreateIconFromResource(BYTE* bits, DWORD size, BOOL icon, DWORD version) {
  return Object(VODED_REAL(CreateIconFromResource)(bits, size, icon, version), GdiKind::Icon,
                Slot::CreateIconFromResource);
}
HICON WINAPI HookCreateIconFromResourceEx(BYTE* bits, DWORD size, BOOL icon, DWORD version, int w,
                                          int h, UINT flags) {
  HICON made = VODED_REAL(CreateIconFromResourceEx)(bits, size, icon, version, w, h, flags);
  // A shared icon belongs to the system.
  if (flags & LR_SHARED) return made;
  return Object(made, GdiKind::Icon, Slot::CreateIconFromResourceEx);
}
HCURSOR WINAPI HookCreateCursor(HINSTANCE instance, int x, int y, int w, int h, const void* andBits,
                                const void* xorBits) {
  return Object(VODED_REAL(CreateCursor)(instance, x, y, w, h, andBits, xorBits), GdiKind::Icon,
                Slot::CreateCursor);
}
HICON WINAPI HookCopyIcon(HICON icon) {
  return Object(VODED_REAL(CopyIcon)(icon), GdiKind::Icon, Slot::CopyIcon);
}
// The caller owns the two bitmaps GetIconInfo fills in.
template <class Info>
void MadeIconBitmaps(const Info* info, Slot creator) {
  Made(info->hbmMask, GdiKind::Bitmap, creator);
  Made(info->hbmColor, GdiKind::Bitmap, creator);
}
BOOL WINAPI HookGetIconInfo(HICON icon, ICONINFO* info) {
  const BOOL ok = VODED_REAL(GetIconInfo)(icon, info);
  if (ok && info) MadeIconBitmaps(info, Slot::GetIconInfo);
  return ok;
}
BOOL WINAPI HookGetIconInfoExA(HICON icon, ICONINFOEXA* info) {
  const BOOL ok = VODED_REAL(GetIconInfoExA)(icon, info);
  if (ok && info) MadeIconBitmaps(info, Slot::GetIconInfoExA);
  return ok;
}
BOOL WINAPI HookGetIconInfoExW(HICON icon, ICONINFOEXW* info) {
  const BOOL ok = VODED_REAL(GetIconInfoExW)(icon, info);
  if (ok && info) MadeIconBitmaps(info, Slot::GetIconInfoExW);
  return ok;
}
BOOL WINAPI HookDestroyIcon(HICON icon) {
  const BOOL ok = VODED_REAL(DestroyIcon)(icon);
  if (ok) Gone(icon, kIcon, false);
  return ok;
}
BOOL WINAPI HookDestroyCursor(HCURSOR cursor) {
  const BOOL ok = VODED_REAL(DestroyCursor)(cursor);
  if (ok) Gone(cursor, kIcon, false);
  return ok;
}
HBITMAP WINAPI HookLoadBitmapA(HINSTANCE instance, LPCSTR name) {
  return Object(VODED_REAL(LoadBitmapA)(instance, name), GdiKind::Bitmap, Slot::LoadBitmapA);
}
HBITMAP WINAPI HookLoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  return Object(VODED_REAL(LoadBitmapW)(instance, name), GdiKind::Bitmap, Slot::LoadBitmapW);
}
HANDLE Loaded(HANDLE image, UINT type, UINT flags, Slot creator) {
  if (IsImageType(type) && !(flags & LR_SHARED)) Made(image, ImageKind(type), creator);
  return image;
}
HANDLE WINAPI HookLoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int w, int h, UINT flags) {
  return Loaded(VODED_REAL(LoadImageA)(instance, name, type, w, h, flags), type, flags,
                Slot::LoadImageA);
}
HANDLE WINAPI HookLoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int w, int h,
                             UINT flags) {
  return Loaded(VODED_REAL(LoadImageW)(instance, name, type, w, h, flags), type, flags,
                Slot::LoadImageW);
}
HANDLE WINAPI HookCopyImage(HANDLE image, UINT type, int w, int h, UINT flags) {
  HANDLE copy = VODED_REAL(CopyImage)(image, type, w, h, flags);
  // LR_COPYRETURNORG may give the original back: nothing new then.
  if (!copy || copy == image || !IsImageType(type)) return copy;
  const GdiKind kind = ImageKind(type);
  if (flags & LR_COPYDELETEORG) {
    const GdiKind kinds[] = {kind};
    Gone(image, kinds, true);
  }
  Made(copy, kind, Slot::CopyImage);
  return copy;
}

// ---- user32: handles the system takes over ----

int WINAPI HookSetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  const int ok = VODED_REAL(SetWindowRgn)(window, region, redraw);
  if (ok) Gone(region, kRegion, true);
  return ok;
}
// A class background brush is deleted by the system with the class.
template <class Class>
void ClassTakesBrush(ATOM atom, const Class* wc) {
  if (atom && wc) Gone(wc->hbrBackground, kBrush, true);
}
ATOM WINAPI HookRegisterClassA(const WNDCLASSA* wc) {
  const ATOM atom = VODED_REAL(RegisterClassA)(wc);
  ClassTakesBrush(atom, wc);
  return atom;
}
ATOM WINAPI HookRegisterClassW(const WNDCLASSW* wc) {
  const ATOM atom = VODED_REAL(RegisterClassW)(wc);
  ClassTakesBrush(atom, wc);
  return atom;
}
ATOM WINAPI HookRegisterClassExA(const WNDCLASSEXA* wc) {
  const ATOM atom = VODED_REAL(RegisterClassExA)(wc);
  ClassTakesBrush(atom, wc);
  return atom;
}
ATOM WINAPI HookRegisterClassExW(const WNDCLASSEXW* wc) {
  const ATOM atom = VODED_REAL(RegisterClassExW)(wc);
  ClassTakesBrush(atom, wc);
  return atom;
}

// ---- comctl32: image lists (ImageList_Add and friends copy: the caller keeps its bitmaps) ----

HIMAGELIST WINAPI HookImageList_Create(int w, int h, UINT flags, int initial, int grow) {
  return Object(VODED_REAL(ImageList_Create)(w, h, flags, initial, grow), GdiKind::ImageList,
                Slot::ImageList_Create);
}
HIMAGELIST WINAPI HookImageList_Duplicate(HIMAGELIST list) {
  return Object(VODED_REAL(ImageList_Duplicate)(list), GdiKind::ImageList,
                Slot::ImageList_Duplicate);
}
HIMAGELIST WINAPI HookImageList_Merge(HIMAGELIST a, int ia, HIMAGELIST b, int ib, int dx, int dy) {
  return Object(VODED_REAL(ImageList_Merge)(a, ia, b, ib, dx, dy), GdiKind::ImageList,
                Slot::ImageList_Merge);
}
HIMAGELIST WINAPI HookImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int cx, int grow,
                                           COLORREF mask, UINT type, UINT flags) {
  return Object(VODED_REAL(ImageList_LoadImageA)(instance, name, cx, grow, mask, type, flags),
                GdiKind::ImageList, Slot::ImageList_LoadImageA);
}
HIMAGELIST WINAPI HookImageList_LoadImageW(HINSTANCE instance, LPCWSTR name, int cx, int grow,
                                           COLORREF mask, UINT type, UINT flags) {
  return Object(VODED_REAL(ImageList_LoadImageW)(instance, name, cx, grow, mask, type, flags),
                GdiKind::ImageList, Slot::ImageList_LoadImageW);
}
HICON WINAPI HookImageList_GetIcon(HIMAGELIST list, int index, UINT flags) {
  return Object(VODED_REAL(ImageList_GetIcon)(list, index, flags), GdiKind::Icon,
                Slot::ImageList_GetIcon);
}
BOOL WINAPI HookImageList_Destroy(HIMAGELIST list) {
  const BOOL ok = VODED_REAL(ImageList_Destroy)(list);
  if (ok) Gone(list, kImageList, false);
  return ok;
}

#undef VODED_REAL

const std::uintptr_t kHooks[kSlots] = {
#define VODED_HOOK(dll, name) reinterpret_cast<std::uintptr_t>(&Hook##name),
    VODED_COUNTED_IMPORTS(VODED_HOOK)
#undef VODED_HOOK
};

bool SameNameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(*a) != lower(*b)) return false;
  }
  return *a == *b;
}

int FindSlot(const char* dll, const char* function) {
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (SameNameIgnoringCase(kSlotNames[i].dll, dll) &&
        std::string_view(kSlotNames[i].function) == function)
      return static_cast<int>(i);
  }
  return -1;
}

// Points the executable's import entries of the counted functions at the wrappers.
bool PatchImportTable() {
  const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (!base || dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return false;
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress) return false;
  const auto* descriptor =
      reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
  for (; descriptor->Name; ++descriptor) {
    const char* dll = reinterpret_cast<const char*>(base + descriptor->Name);
    // Without the name table the entries cannot be told apart.
    if (!descriptor->OriginalFirstThunk) continue;
    const auto* names =
        reinterpret_cast<const IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
    auto* bound =
        reinterpret_cast<IMAGE_THUNK_DATA*>(const_cast<BYTE*>(base) + descriptor->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++bound) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      const int slot = FindSlot(dll, reinterpret_cast<const char*>(byName->Name));
      if (slot < 0) continue;
      DWORD old = 0;
      if (!VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, PAGE_READWRITE, &old))
        return false;
      g_real[slot] = static_cast<std::uintptr_t>(bound->u1.Function);
      bound->u1.Function = kHooks[slot];
      VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, old, &old);
    }
  }
  return true;
}

// Before main, so that objects made by other statics' constructors are seen too (those that
// run earlier are not: their releases count as unmatched).
struct Installer {
  Installer() {
    const bool patched = PatchImportTable();
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.active = patched;
  }
} g_installer;

}  // namespace

const char* GdiKindName(GdiKind kind) {
  static constexpr const char* kNames[kGdiKinds] = {"Bitmap",  "Brush",   "Pen",      "Font",
                                                    "Region",  "Palette", "DC",       "WindowDC",
                                                    "PaintDC", "Icon",    "ImageList"};
  const std::size_t i = Index(kind);
  return i < kGdiKinds ? kNames[i] : "?";
}

long GdiTally::LiveTotal() const {
  long total = 0;
  for (long n : live) total += n;
  return total;
}

bool GdiCountingActive() {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.active;
}

GdiTally CurrentGdiTally() {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.tally;
}

GdiLeakScope::GdiLeakScope() : start_(CurrentGdiTally()) {}

GdiKindCounts GdiLeakScope::Growth() const {
  const GdiTally now = CurrentGdiTally();
  GdiKindCounts growth{};
  for (std::size_t i = 0; i < kGdiKinds; ++i) growth[i] = now.live[i] - start_.live[i];
  return growth;
}

long GdiLeakScope::TotalGrowth() const {
  long total = 0;
  for (long n : Growth()) total += n;
  return total;
}

::testing::AssertionResult GdiLeakScope::NothingGrew() const {
  if (!GdiCountingActive())
    return ::testing::AssertionFailure() << "GDI counting is not active in this executable";
  const GdiKindCounts growth = Growth();
  std::ostringstream grew;
  for (std::size_t i = 0; i < kGdiKinds; ++i) {
    if (growth[i] > 0) grew << ' ' << GdiKindName(static_cast<GdiKind>(i)) << " +" << growth[i];
  }
  if (grew.str().empty()) return ::testing::AssertionSuccess();

  // Which calls made the handles of this scope that are still alive.
  std::map<std::string, long> alive;
  {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    for (const auto& [key, entry] : s.handles) {
      if (entry.serial <= start_.serial) continue;
      alive[std::string(kSlotNames[static_cast<std::size_t>(entry.creator)].function) + " (" +
            GdiKindName(key.second) + ")"] += entry.loans;
    }
  }
  std::ostringstream report;
  report << "GDI objects grew:" << grew.str() << "\n  made in this scope and still alive:";
  if (alive.empty()) report << " none";
  for (const auto& [creator, count] : alive) report << "\n    " << count << " x " << creator;
  return ::testing::AssertionFailure() << report.str();
}

}  // namespace voded::test
