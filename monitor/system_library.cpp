#include "system_library.h"

namespace voded {

SystemLibrary::SystemLibrary(const char* name)
    : module_(LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
  // Systems without the safe search flag refuse it: fall back to the system folder by path.
  if (!module_ && GetLastError() == ERROR_INVALID_PARAMETER) {
    char path[MAX_PATH];
    const UINT n = GetSystemDirectoryA(path, MAX_PATH);
    if (n > 0 && n + 1 + lstrlenA(name) < MAX_PATH) {
      lstrcatA(path, "\\");
      lstrcatA(path, name);
      module_ = LoadLibraryA(path);
    }
  }
}

SystemLibrary::~SystemLibrary() {
  if (module_) FreeLibrary(module_);
}

}  // namespace voded
