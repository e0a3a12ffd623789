// A system library loaded for as long as one object lives, for calls a program makes rarely.
// Linking a library at load time maps it (and what it pulls in) for the whole run: shell32,
// ws2_32 and comctl32 each cost a megabyte or so resident under Wine.
#pragma once

#include <windows.h>

class TSystemLibrary {
 public:
  // Loads `Name` from the system folder only, so a file of that name beside the program
  // cannot stand in for it.
  explicit TSystemLibrary(const char* Name);
  ~TSystemLibrary();
  TSystemLibrary(const TSystemLibrary&) = delete;
  TSystemLibrary& operator=(const TSystemLibrary&) = delete;

  bool Loaded() const { return FModule != nullptr; }

  // The library's function `Name` as a pointer of type F, or nullptr.
  template <class F>
  F* Find(const char* Name) const {
    if (!FModule) return nullptr;
    // Through a plain pointer: a FARPROC is not convertible to F* directly.
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(FModule, Name)));
  }

 private:
  HMODULE FModule = nullptr;
};
