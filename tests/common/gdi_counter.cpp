// The import table wrappers behind gdi_counter.h. Each wrapper calls the function the loader
// bound, then records what the call made or released; nothing here throws or changes a result.
#include "gdi_counter.h"

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <utility>

namespace voded::test {
namespace {

// Every wrapped entry point. MADE(dll, function, kind): returns a new handle of that kind.
// GONE(dll, function, kind): releases its one handle argument, returning nonzero on success.
// OWN(dll, function): its wrapper below is written out.
#define VODED_COUNTED_IMPORTS(MADE, GONE, OWN)    \
  MADE(gdi32, CreateBitmap, Bitmap)               \
  MADE(gdi32, CreateBitmapIndirect, Bitmap)       \
  MADE(gdi32, CreateCompatibleBitmap, Bitmap)     \
  MADE(gdi32, CreateDIBitmap, Bitmap)             \
  MADE(gdi32, CreateDIBSection, Bitmap)           \
  MADE(gdi32, CreateDiscardableBitmap, Bitmap)    \
  MADE(gdi32, CreateSolidBrush, Brush)            \
  MADE(gdi32, CreateHatchBrush, Brush)            \
  MADE(gdi32, CreatePatternBrush, Brush)          \
  MADE(gdi32, CreateBrushIndirect, Brush)         \
  MADE(gdi32, CreateDIBPatternBrush, Brush)       \
  MADE(gdi32, CreateDIBPatternBrushPt, Brush)     \
  MADE(gdi32, CreatePen, Pen)                     \
  MADE(gdi32, CreatePenIndirect, Pen)             \
  MADE(gdi32, ExtCreatePen, Pen)                  \
  MADE(gdi32, CreateFontA, Font)                  \
  MADE(gdi32, CreateFontW, Font)                  \
  MADE(gdi32, CreateFontIndirectA, Font)          \
  MADE(gdi32, CreateFontIndirectW, Font)          \
  MADE(gdi32, CreateFontIndirectExA, Font)        \
  MADE(gdi32, CreateFontIndirectExW, Font)        \
  MADE(gdi32, CreateRectRgn, Region)              \
  MADE(gdi32, CreateRectRgnIndirect, Region)      \
  MADE(gdi32, CreateEllipticRgn, Region)          \
  MADE(gdi32, CreateEllipticRgnIndirect, Region)  \
  MADE(gdi32, CreateRoundRectRgn, Region)         \
  MADE(gdi32, CreatePolygonRgn, Region)           \
  MADE(gdi32, CreatePolyPolygonRgn, Region)       \
  MADE(gdi32, ExtCreateRegion, Region)            \
  MADE(gdi32, PathToRegion, Region)               \
  MADE(gdi32, CreatePalette, Palette)             \
  MADE(gdi32, CreateHalftonePalette, Palette)     \
  MADE(gdi32, CreateCompatibleDC, DC)             \
  MADE(gdi32, CreateDCA, DC)                      \
  MADE(gdi32, CreateDCW, DC)                      \
  MADE(gdi32, CreateICA, DC)                      \
  MADE(gdi32, CreateICW, DC)                      \
  OWN(gdi32, DeleteObject)                        \
  GONE(gdi32, DeleteDC, DC)                       \
  MADE(user32, GetDC, WindowDC)                   \
  OWN(user32, GetDCEx)                            \
  MADE(user32, GetWindowDC, WindowDC)             \
  OWN(user32, ReleaseDC)                          \
  MADE(user32, BeginPaint, PaintDC)               \
  OWN(user32, EndPaint)                           \
  MADE(user32, CreateIcon, Icon)                  \
  MADE(user32, CreateIconIndirect, Icon)          \
  MADE(user32, CreateIconFromResource, Icon)      \
  OWN(user32, CreateIconFromResourceEx)           \
  MADE(user32, CreateCursor, Icon)                \
  MADE(user32, CopyIcon, Icon)                    \
  OWN(user32, GetIconInfo)                        \
  OWN(user32, GetIconInfoExA)                     \
  OWN(user32, GetIconInfoExW)                     \
  GONE(user32, DestroyIcon, Icon)                 \
  GONE(user32, DestroyCursor, Icon)               \
  MADE(user32, LoadBitmapA, Bitmap)               \
  MADE(user32, LoadBitmapW, Bitmap)               \
  OWN(user32, LoadImageA)                         \
  OWN(user32, LoadImageW)                         \
  OWN(user32, CopyImage)                          \
  OWN(user32, SetWindowRgn)                       \
  OWN(user32, RegisterClassA)                     \
  OWN(user32, RegisterClassW)                     \
  OWN(user32, RegisterClassExA)                   \
  OWN(user32, RegisterClassExW)                   \
  MADE(comctl32, ImageList_Create, ImageList)     \
  MADE(comctl32, ImageList_Duplicate, ImageList)  \
  MADE(comctl32, ImageList_Merge, ImageList)      \
  MADE(comctl32, ImageList_LoadImageA, ImageList) \
  MADE(comctl32, ImageList_LoadImageW, ImageList) \
  MADE(comctl32, ImageList_GetIcon, Icon)         \
  GONE(comctl32, ImageList_Destroy, ImageList)    \
  OWN(kernel32, GetProcAddress)

#define VODED_SLOT(dll, name, ...) name,
enum class Slot { VODED_COUNTED_IMPORTS(VODED_SLOT, VODED_SLOT, VODED_SLOT) Count };

constexpr std::size_t kSlots = static_cast<std::size_t>(Slot::Count);

struct SlotName {
  const char* dll;
  const char* function;
};

#define VODED_SLOT_NAME(dll, name, ...) {#dll ".dll", #name},
constexpr SlotName kSlotNames[kSlots] = {
    VODED_COUNTED_IMPORTS(VODED_SLOT_NAME, VODED_SLOT_NAME, VODED_SLOT_NAME)};

// The addresses the loader bound, kept before the table entries are pointed elsewhere (or
// found by GetProcAddress, for functions the program looks up at run time).
std::atomic<std::uintptr_t> g_real[kSlots] = {};

template <class F>
F Real(Slot slot) {
  return reinterpret_cast<F>(g_real[static_cast<std::size_t>(slot)].load());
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

// One loan of a handle (or the whole object) taken off the books before the call that releases
// it: once the system frees a handle it may give the same value to another thread's creation
// at once, before this thread could note the release, and that creation would then be lost.
struct Withdrawal {
  std::uintptr_t handle = 0;
  Key key{};
  Entry entry{};
  bool taken = false;
  bool handedOver = false;
};

// Takes one loan (or the whole object) of handle under the first of kinds the counter holds.
// handedOver: the system takes it rather than the caller releasing it.
template <std::size_t N>
Withdrawal Withdraw(const void* handle, const GdiKind (&kinds)[N], bool handedOver) noexcept {
  Withdrawal w;
  w.handle = Bits(handle);
  w.handedOver = handedOver;
  if (!handle) return w;
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  for (GdiKind kind : kinds) {
    auto it = s.handles.find(Key{w.handle, kind});
    if (it == s.handles.end()) continue;
    w.key = it->first;
    w.entry = it->second;
    w.taken = true;
    if (--it->second.loans == 0) s.handles.erase(it);
    --s.tally.live[Index(kind)];
    ++(handedOver ? s.tally.handedOver : s.tally.released)[Index(kind)];
    break;
  }
  return w;
}

// Once the release call returned: a failed one puts the loan back (the handle was not freed,
// so its value cannot have been given out again meanwhile).
void Settle(const Withdrawal& w, bool released) noexcept {
  if (!w.handle) return;
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  if (released) {
    if (!w.taken && !w.handedOver) ++s.tally.unmatchedReleases;
    return;
  }
  if (!w.taken) return;
  try {
    auto [it, inserted] = s.handles.try_emplace(w.key, Entry{w.entry.creator, w.entry.serial, 1});
    if (!inserted) ++it->second.loans;
  } catch (...) {
    return;
  }
  const std::size_t kind = Index(w.key.second);
  ++s.tally.live[kind];
  --(w.handedOver ? s.tally.handedOver : s.tally.released)[kind];
}

// Forgets one loan (or the whole object) of handle under one of the kinds given, after a call
// that kept the handle alive (the system holds it now).
template <std::size_t N>
void Gone(const void* handle, const GdiKind (&kinds)[N], bool handedOver) noexcept {
  Settle(Withdraw(handle, kinds, handedOver), true);
}

// Calls Release(), which frees handle when it returns nonzero, with the handle withdrawn first.
template <std::size_t N, class Release>
auto Releasing(const void* handle, const GdiKind (&kinds)[N], Release release) {
  const Withdrawal w = Withdraw(handle, kinds, false);
  const auto result = release();
  Settle(w, result != 0);
  return result;
}

constexpr GdiKind kObjectKinds[] = {GdiKind::Bitmap, GdiKind::Brush,  GdiKind::Pen,
                                    GdiKind::Font,   GdiKind::Region, GdiKind::Palette};
constexpr GdiKind kWindowDC[] = {GdiKind::WindowDC};
constexpr GdiKind kPaintDC[] = {GdiKind::PaintDC};
constexpr GdiKind kRegion[] = {GdiKind::Region};
constexpr GdiKind kBrush[] = {GdiKind::Brush};

GdiKind ImageKind(UINT type) {
  return type == IMAGE_BITMAP ? GdiKind::Bitmap : GdiKind::Icon;
}

bool IsImageType(UINT type) {
  return type == IMAGE_BITMAP || type == IMAGE_ICON || type == IMAGE_CURSOR;
}

// Wrappers of the functions that return a new handle of one kind.
template <Slot S, GdiKind K, class F>
struct Maker;
template <Slot S, GdiKind K, class R, class... A>
struct Maker<S, K, R(WINAPI*)(A...)> {
  static R WINAPI Hook(A... args) {
    const R handle = Real<R(WINAPI*)(A...)>(S)(args...);
    Made(handle, K, S);
    return handle;
  }
};

// Wrappers of the functions that release their one handle argument.
template <Slot S, GdiKind K, class F>
struct Releaser;
template <Slot S, GdiKind K, class R, class H>
struct Releaser<S, K, R(WINAPI*)(H)> {
  static R WINAPI Hook(H handle) {
    const GdiKind kinds[] = {K};
    return Releasing(handle, kinds, [&] { return Real<R(WINAPI*)(H)>(S)(handle); });
  }
};

// ---- the wrappers with rules of their own ----

BOOL WINAPI HookDeleteObject(HGDIOBJ object) {
  return Releasing(object, kObjectKinds, [&] { return VODED_REAL(DeleteObject)(object); });
}

HDC WINAPI HookGetDCEx(HWND window, HRGN clip, DWORD flags) {
  // With DCX_INTERSECTRGN or DCX_EXCLUDERGN the system takes the clip region and deletes it.
  HDC dc = VODED_REAL(GetDCEx)(window, clip, flags);
  if (dc && clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) Gone(clip, kRegion, true);
  Made(dc, GdiKind::WindowDC, Slot::GetDCEx);
  return dc;
}
int WINAPI HookReleaseDC(HWND window, HDC dc) {
  return Releasing(dc, kWindowDC, [&] { return VODED_REAL(ReleaseDC)(window, dc); });
}
BOOL WINAPI HookEndPaint(HWND window, const PAINTSTRUCT* ps) {
  // The paint DC goes back whatever EndPaint answers.
  const Withdrawal w = Withdraw(ps ? ps->hdc : nullptr, kPaintDC, false);
  const BOOL ok = VODED_REAL(EndPaint)(window, ps);
  Settle(w, true);
  return ok;
}

// ---- user32: icons, cursors and loaded images ----

HICON WINAPI HookCreateIconFromResourceEx(BYTE* bits, DWORD size, BOOL icon, DWORD version, int w,
                                          int h, UINT flags) {
  HICON made = VODED_REAL(CreateIconFromResourceEx)(bits, size, icon, version, w, h, flags);
  // A shared icon belongs to the system.
  if (flags & LR_SHARED) return made;
  Made(made, GdiKind::Icon, Slot::CreateIconFromResourceEx);
  return made;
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
HANDLE WINAPI HookCopyImage(HANDLE image, UINT type, int width, int height, UINT flags) {
  if (!IsImageType(type)) return VODED_REAL(CopyImage)(image, type, width, height, flags);
  const GdiKind kinds[] = {ImageKind(type)};
  // LR_COPYDELETEORG deletes the original inside the call.
  const Withdrawal original = Withdraw((flags & LR_COPYDELETEORG) ? image : nullptr, kinds, true);
  HANDLE copy = VODED_REAL(CopyImage)(image, type, width, height, flags);
  // LR_COPYRETURNORG may give the original back: nothing new then, nothing deleted.
  const bool made = copy && copy != image;
  Settle(original, made);
  if (made) Made(copy, kinds[0], Slot::CopyImage);
  return copy;
}

// ---- user32: handles the system takes over ----

int WINAPI HookSetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  const int ok = VODED_REAL(SetWindowRgn)(window, region, redraw);
  if (ok) Gone(region, kRegion, true);
  return ok;
}
// A class background brush is deleted by the system with the class.
template <Slot S, class Class>
ATOM WINAPI HookRegisterClass(const Class* wc) {
  const ATOM atom = Real<ATOM(WINAPI*)(const Class*)>(S)(wc);
  if (atom && wc) Gone(wc->hbrBackground, kBrush, true);
  return atom;
}
constexpr auto& HookRegisterClassA = HookRegisterClass<Slot::RegisterClassA, WNDCLASSA>;
constexpr auto& HookRegisterClassW = HookRegisterClass<Slot::RegisterClassW, WNDCLASSW>;
constexpr auto& HookRegisterClassExA = HookRegisterClass<Slot::RegisterClassExA, WNDCLASSEXA>;
constexpr auto& HookRegisterClassExW = HookRegisterClass<Slot::RegisterClassExW, WNDCLASSEXW>;

// ---- kernel32: functions looked up at run time ----

int FindSlot(const char* dll, const char* function);
std::uintptr_t HookOf(int slot);

// A library the program loads on demand is reached through GetProcAddress, not the import
// table: the counted functions it looks up get their wrappers too.
FARPROC WINAPI HookGetProcAddress(HMODULE module, LPCSTR name) {
  const FARPROC found = VODED_REAL(GetProcAddress)(module, name);
  // An ordinal has no name to match.
  if (!found || !module || IS_INTRESOURCE(name)) return found;
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return found;
  const char* file = path + length;
  while (file > path && file[-1] != '\\' && file[-1] != '/') --file;
  const int slot = FindSlot(file, name);
  if (slot < 0 || slot == static_cast<int>(Slot::GetProcAddress)) return found;
  g_real[slot].store(reinterpret_cast<std::uintptr_t>(found));
  return reinterpret_cast<FARPROC>(HookOf(slot));
}

#undef VODED_REAL

#define VODED_MADE(dll, name, kind) \
  reinterpret_cast<std::uintptr_t>(&Maker<Slot::name, GdiKind::kind, decltype(&::name)>::Hook),
#define VODED_GONE(dll, name, kind) \
  reinterpret_cast<std::uintptr_t>(&Releaser<Slot::name, GdiKind::kind, decltype(&::name)>::Hook),
#define VODED_OWN(dll, name) reinterpret_cast<std::uintptr_t>(&Hook##name),
const std::uintptr_t kHooks[kSlots] = {VODED_COUNTED_IMPORTS(VODED_MADE, VODED_GONE, VODED_OWN)};
#undef VODED_MADE
#undef VODED_GONE
#undef VODED_OWN
#undef VODED_SLOT
#undef VODED_SLOT_NAME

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

std::uintptr_t HookOf(int slot) {
  return kHooks[slot];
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
      g_real[slot].store(static_cast<std::uintptr_t>(bound->u1.Function));
      bound->u1.Function = kHooks[slot];
      VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, old, &old);
    }
  }
  return true;
}

// Before main, so that objects made by other statics' constructors are seen too (those made
// earlier are not: their releases count as unmatched), and again on first use in case this
// unit's statics are not set up yet. VODED_GDI_COUNTER=off leaves the import table alone, to
// rule the counter out.
void Install() {
  static const bool patched = [] {
    const char* setting = std::getenv("VODED_GDI_COUNTER");
    if (setting && std::string_view(setting) == "off") return false;
    return PatchImportTable();
  }();
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  s.active = patched;
}

struct Installer {
  Installer() { Install(); }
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
  Install();
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.active;
}

GdiTally CurrentGdiTally() {
  Install();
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
