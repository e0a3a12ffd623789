// Platform: the running Windows version. Every version check of the program goes through
// PlatformVersion(), which tests can override.
#pragma once

#include <windows.h>

struct TPlatformVersion {
  DWORD Major = 0;
  DWORD Minor = 0;
  DWORD Build = 0;
  bool NT = true;  // the NT family (Unicode platform)
};

// The real version (RtlGetVersion, which no compatibility shim rewrites) unless overridden.
TPlatformVersion PlatformVersion();
// Replaces what PlatformVersion() reports; nullptr goes back to the real version.
void OverridePlatformVersion(const TPlatformVersion* Version);
// Major.Minor at least as given.
bool CheckWin32Version(DWORD Major, DWORD Minor = 0);
