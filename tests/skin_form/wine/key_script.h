// Real key input for the form skin tests: keys typed through SendInput, and a script of steps
// run from a timer while the application's own message loop (and any menu loop the keys start
// inside it) handles them.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "Forms.h"
#include "hang_bound.h"

namespace keytest {

inline void Key(WORD Vk, bool Up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = Vk;
  input.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

// Presses and releases the keys in order, holding each until the later ones are released.
inline void Chord(std::initializer_list<WORD> Keys) {
  for (WORD k : Keys) Key(k, false);
  for (auto k = std::rbegin(Keys); k != std::rend(Keys); ++k) Key(*k, true);
}

// Nothing of what was typed is still waiting in the queue.
inline bool InputHandled() {
  return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE)) == 0;
}

// Steps run one after the other from a timer, each once its condition holds, while the thread
// runs the application's message loop. A step that does not become ready within the bound ends
// the script as failed.
class KeyScript {
 public:
  struct Step {
    std::function<bool()> Ready;
    std::function<void()> Act;
  };

  // True when every step ran.
  static bool Run(std::vector<Step> Steps) {
    S().Steps = std::move(Steps);
    S().Next = 0;
    S().Failed = false;
    S().Since = GetTickCount();
    UINT_PTR timer = SetTimer(nullptr, 0, 20, &Tick);
    const DWORD start = GetTickCount();
    while (S().Next < S().Steps.size() && !S().Failed &&
           GetTickCount() - start < 3 * voded::test::kHangBoundMs) {
      Application->ProcessMessages();
      Sleep(5);
    }
    KillTimer(nullptr, timer);
    Application->ProcessMessages();
    return S().Next == S().Steps.size() && !S().Failed;
  }

 private:
  struct State {
    std::vector<Step> Steps;
    size_t Next = 0;
    bool Failed = false;
    DWORD Since = 0;
  };
  static State& S() {
    static State state;
    return state;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    State& s = S();
    if (s.Failed || s.Next >= s.Steps.size()) return;
    Step& step = s.Steps[s.Next];
    if (!step.Ready || step.Ready()) {
      ++s.Next;
      s.Since = GetTickCount();
      if (step.Act) step.Act();
      return;
    }
    if (GetTickCount() - s.Since > voded::test::kHangBoundMs) {
      // Whatever loop is running is ended, so the test can report.
      s.Failed = true;
      EndMenu();
      Chord({VK_ESCAPE});
    }
  }
};

}  // namespace keytest
