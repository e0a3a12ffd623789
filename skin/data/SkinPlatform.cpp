// The unit's platform helpers: user32 entry points that older systems lack, and the
// conversions between 8-bit and wide text the painters use.
#include "Controls.h"
#include "Vuvadiddata.h"

namespace {

// user32 stays loaded while the entry points below may be called.
class TUser32 {
 public:
  // The module stays null when LoadLibraryA fails, and Entry then answers nullptr for every name.
  // The destructor releases the reference this load took.
  TUser32() : FModule(LoadLibraryA("user32.dll")) {}
  ~TUser32() {
    if (FModule) FreeLibrary(FModule);
  }
  TUser32(const TUser32&) = delete;
  TUser32& operator=(const TUser32&) = delete;

  // Resolves Name with GetProcAddress and casts it to the pointer type F, giving nullptr when the
  // export is absent, so each caller tests the pointer before calling.
  template <class F>
  F Entry(const char* Name) const {
    return FModule ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(FModule, Name)))
                   : nullptr;
  }

 private:
  HMODULE FModule;
};

// A function-local static is built on first use, so the pointer initialisers below can call it
// during static initialisation whatever the order across units.
const TUser32& User32() {
  static const TUser32 user32;
  return user32;
}

}  // namespace

bool Win32PlatformIsUnicode = true;  // every supported system is of the NT family
UINT DefaultUserCodePage = CP_ACP;

// These four are filled during static initialisation, before main runs.
TGetScrollBarInfo pGetScrollBarInfo = User32().Entry<TGetScrollBarInfo>("GetScrollBarInfo");
TTrackMouseEvent pTrackMouseEvent = User32().Entry<TTrackMouseEvent>("TrackMouseEvent");
TGetComboBoxInfo pGetComboBoxInfo = User32().Entry<TGetComboBoxInfo>("GetComboBoxInfo");
TDisableProcessWindowsGhosting pDisableProcessWindowsGhosting =
    User32().Entry<TDisableProcessWindowsGhosting>("DisableProcessWindowsGhosting");

// Two passes: the first call, with no buffer, returns the needed count of wide characters, and the
// second fills a string of exactly that size. A failed first call (0) gives an empty result.
WideString StrToWideStr(const String& Text) {
  if (Text.empty()) return WideString();
  const int size = static_cast<int>(Text.size());
  int length = MultiByteToWideChar(DefaultUserCodePage, 0, Text.data(), size, nullptr, 0);
  WideString result(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0)
    MultiByteToWideChar(DefaultUserCodePage, 0, Text.data(), size, result.data(), length);
  return result;
}

String WideStringToStringEx(const WideString& Text) {
  if (Text.empty()) return String();
  const int size = static_cast<int>(Text.size());
  int length =
      WideCharToMultiByte(DefaultUserCodePage, 0, Text.data(), size, nullptr, 0, nullptr, nullptr);
  String result(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0)
    WideCharToMultiByte(DefaultUserCodePage, 0, Text.data(), size, result.data(), length, nullptr,
                        nullptr);
  return result;
}

// A Count of -1 reads up to the terminator. Any other negative Count gives an empty string.
WideString _WStr(const wchar_t* Text, int Count) {
  if (!Text) return WideString();
  if (Count == -1) return WideString(Text);
  return WideString(Text, static_cast<size_t>(Count > 0 ? Count : 0));
}

// The narrow branch passes -1, so DrawTextA reads the converted copy up to its terminator.
int Tnt_DrawTextW(HDC DC, const WideString& Text, RECT& Rect, UINT Format) {
  if (Win32PlatformIsUnicode)
    return DrawTextW(DC, Text.c_str(), static_cast<int>(Text.size()), &Rect, Format);
  String narrow = WideStringToStringEx(Text);
  return DrawTextA(DC, narrow.c_str(), -1, &Rect, Format);
}

// TME_LEAVE asks for a single WM_MOUSELEAVE. Once it arrives, tracking ends, so this must be
// called again to hear of the next leave.
void DoTrackMouse(HWND Window) {
  if (!pTrackMouseEvent) return;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = Window;
  pTrackMouseEvent(&track);
}

TControl* FindControlx(HWND Window) {
  // The framework stores its control under the same atom the manager names (ControlAtom).
  return Window ? FindControl(Window) : nullptr;
}
