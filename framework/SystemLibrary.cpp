#include "SystemLibrary.h"

TSystemLibrary::TSystemLibrary(const char* Name)
    : FModule(LoadLibraryExA(Name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
  // Systems without the safe search flag refuse it: fall back to the system folder by path.
  if (!FModule && GetLastError() == ERROR_INVALID_PARAMETER) {
    char path[MAX_PATH];
    const UINT n = GetSystemDirectoryA(path, MAX_PATH);
    if (n > 0 && n + 1 + lstrlenA(Name) < MAX_PATH) {
      lstrcatA(path, "\\");
      lstrcatA(path, Name);
      FModule = LoadLibraryA(path);
    }
  }
}

TSystemLibrary::~TSystemLibrary() {
  if (FModule) FreeLibrary(FModule);
}
