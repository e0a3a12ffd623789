// Message pumping for Wine tests of windows: everything waiting now, or until a condition
// holds, with a generous bound that only guards against a hang (never a timing).
#pragma once

#include <windows.h>

#include "hang_bound.h"

namespace voded::test {

inline void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Pumps until Done() holds; false when it still does not after BoundMs.
template <class F>
bool PumpMessagesUntil(F Done, DWORD BoundMs = kHangBoundMs) {
  const DWORD start = GetTickCount();
  while (!Done()) {
    if (GetTickCount() - start > BoundMs) return false;
    PumpMessages();
    Sleep(5);
  }
  return true;
}

}  // namespace voded::test
