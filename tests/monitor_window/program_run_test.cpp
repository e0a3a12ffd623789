// The program's run from its entry point: a listener that does not start, and exceptions
// from creating the window, which are shown in a message box before the program ends with 0.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "monitor_program.h"

namespace voded::test {
namespace {

// Notes the text of every message box this thread shows and closes it with OK.
class MessageBoxCatcher {
 public:
  // texts_ is static and shared by every catcher, so each new catcher clears it and a case sees
  // only its own boxes. The hook covers only this thread.
  MessageBoxCatcher() {
    texts_.clear();
    hook_ = SetWindowsHookExA(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
  }
  ~MessageBoxCatcher() {
    // Unhooks only when installing succeeded.
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  MessageBoxCatcher(const MessageBoxCatcher&) = delete;
  MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

  bool Hooked() const { return hook_ != nullptr; }
  static const std::vector<std::string>& Texts() { return texts_; }

 private:
  // The CBT hook sees each window of this thread as it is activated. "#32770" is the dialog class
  // that message boxes use.
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
      HWND window = reinterpret_cast<HWND>(wparam);
      char name[16] = {};
      GetClassNameA(window, name, sizeof name);
      if (std::string(name) == "#32770") {
        // The message text is the static control 0xFFFF of the box.
        char text[512] = {};
        GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
        texts_.push_back(text);
        // Posted rather than sent, so OK closes the box from its own modal loop and the program
        // under test returns instead of waiting.
        PostMessageA(window, WM_COMMAND, IDOK, 0);
      }
    }
    // Passes every code on, so other hooks still run.
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }

  static inline std::vector<std::string> texts_;
  HHOOK hook_ = nullptr;
};

struct Calls {
  int start = 0, stop = 0, create = 0;
};

// The three steps count their calls into `calls`, which is captured by reference and must outlive
// the returned steps. The first returns `listener_starts`, and the third hands back whatever
// `create` returns or throws.
MonitorProgramSteps Steps(Calls& calls, bool listener_starts,
                          std::function<TCustomForm*()> create) {
  return {[&calls, listener_starts] {
            ++calls.start;
            return listener_starts;
          },
          [&calls] { ++calls.stop; },
          [&calls, create] {
            ++calls.create;
            return create();
          }};
}

// When the listener fails to start, the program stops it, creates no window, shows nothing and
// returns 0.
TEST(MonitorProgramRun, WithoutAListenerItLeavesSilentlyWithZero) {
  MessageBoxCatcher boxes;
  ASSERT_TRUE(boxes.Hooked());
  Calls calls;
  const int code = RunMonitorProgram(Steps(calls, false, [] { return nullptr; }));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(calls.start, 1);
  EXPECT_EQ(calls.stop, 1) << "the listener is stopped (it returns at once when none runs)";
  EXPECT_EQ(calls.create, 0) << "no window";
  EXPECT_TRUE(boxes.Texts().empty()) << "nothing shown";
}

// A framework Exception is shown with a full stop added. Any other thrown value, even a
// non-exception, gives one box with empty text.
TEST(MonitorProgramRun, AnExceptionIsShownAndTheProgramEndsWithZero) {
  struct Case {
    const char* name;
    std::function<TCustomForm*()> create;
    const char* shown;
  } const cases[] = {
      {"framework exception",
       []() -> TCustomForm* { throw Exception("Resource TFORMMONITOR not found"); },
       "Resource TFORMMONITOR not found."},
      {"anything else", []() -> TCustomForm* { throw std::runtime_error("not shown"); }, ""},
      {"not even an exception", []() -> TCustomForm* { throw 42; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh catcher per case resets the shared texts.
    MessageBoxCatcher boxes;
    ASSERT_TRUE(boxes.Hooked());
    Calls calls;
    const int code = RunMonitorProgram(Steps(calls, true, c.create));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(calls.create, 1);
    // Once the listener has started, a failed window creation never calls stop.
    EXPECT_EQ(calls.stop, 0) << "the listener is left polling";
    ASSERT_EQ(boxes.Texts().size(), 1u) << "one message box";
    EXPECT_EQ(boxes.Texts()[0], c.shown);
  }
}

}  // namespace
}  // namespace voded::test
