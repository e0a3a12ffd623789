/*
 * Reports the running Windows version from a query of RtlGetVersion in ntdll, looked up at run
 * time and cached. A process-wide override takes precedence while it is set.
 */
#include "Platform.h"

#include <optional>

namespace {
std::optional<TPlatformVersion>& Override() {
  static std::optional<TPlatformVersion> value;
  return value;
}

// If ntdll, the export or the call fails, the default version 0.0, build 0, with NT set, comes
// back.
TPlatformVersion RealVersion() {
  TPlatformVersion v;
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  auto fn = ntdll ? reinterpret_cast<RtlGetVersionFn>(
                        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                  : nullptr;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (fn && fn(&info) == 0) {
    v.Major = info.dwMajorVersion;
    v.Minor = info.dwMinorVersion;
    v.Build = info.dwBuildNumber;
    v.NT = info.dwPlatformId == VER_PLATFORM_WIN32_NT;
  }
  return v;
}
}  // namespace

TPlatformVersion PlatformVersion() {
  if (Override()) return *Override();
  // The real version is queried once, on the first call made without an override.
  static const TPlatformVersion real = RealVersion();
  return real;
}

void OverridePlatformVersion(const TPlatformVersion* Version) {
  if (Version)
    Override() = *Version;
  else
    Override().reset();
}

// Version 6.2 passes checks for 6.1 and 5.0 but fails one for 6.3; version 10.0 passes the check
// for 6.3.
bool CheckWin32Version(DWORD Major, DWORD Minor) {
  TPlatformVersion v = PlatformVersion();
  return v.Major > Major || (v.Major == Major && v.Minor >= Minor);
}
