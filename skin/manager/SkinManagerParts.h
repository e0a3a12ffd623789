// What the skin manager's units share: the messages of its window and small window helpers.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "SkinManager.h"

namespace managerparts {

// Posted to the manager's window.
constexpr UINT WM_MANAGER_PURGE = WM_APP + 0x310;       // free what was marked destroyed
constexpr UINT WM_MANAGER_FREE_MENUS = WM_APP + 0x311;  // free menu objects of gone windows
constexpr UINT WM_MANAGER_ADMIT = WM_APP + 0x312;       // AddForm for the window in wParam

inline String WindowClassName(HWND Window) {
  char name[256] = {};
  int n = GetClassNameA(Window, name, sizeof name);
  return String(name, n > 0 ? static_cast<size_t>(n) : 0);
}

inline String Lower(String Text) {
  for (char& ch : Text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return Text;
}

// CN_SkinQuery: 1 from a window that is skinned or skins itself. A window of another thread is
// asked with a bound, so that a busy thread cannot stall the GUI thread.
inline bool AnswersSkinQuery(HWND Window) {
  if (GetWindowThreadProcessId(Window, nullptr) == GetCurrentThreadId())
    return SendMessageA(Window, CN_SkinQuery, 0, 0) == 1;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(Window, CN_SkinQuery, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000,
                           &answer))
    return true;  // no answer: leave the window alone
  return answer == 1;
}

template <class T>
void Remove(std::vector<T*>& List, T* Item) {
  auto it = std::find(List.rbegin(), List.rend(), Item);
  if (it != List.rend()) List.erase(std::next(it).base());
}

}  // namespace managerparts
