// A system library loaded for as long as one object lives, for calls the program makes
// rarely. Linking shell32 or ws2_32 at load time maps them (and what they pull in) for the
// whole run: about 1 MB resident under Wine for two calls made once.
#pragma once

#include <windows.h>

namespace voded {

class SystemLibrary {
 public:
  // Loads `name` from the system folder only, so a file of that name beside the program
  // cannot stand in for it.
  explicit SystemLibrary(const char* name);
  ~SystemLibrary();
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  bool Loaded() const { return module_ != nullptr; }

  // The library's function `name` as a pointer of type F, or nullptr.
  template <class F>
  F* Find(const char* name) const {
    if (!module_) return nullptr;
    // Through a plain pointer: a FARPROC is not convertible to F* directly.
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace voded
