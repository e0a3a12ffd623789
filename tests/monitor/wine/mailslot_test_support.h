// Fixtures of the mailslot and listener tests: mailslot names of their own, so a running
// monitor or controller is never disturbed, and a window that records status notices.
#pragma once

#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "status_listener.h"

namespace voded::test {

// A mailslot name no other test process uses.
inline std::string UniqueMailslotName(const char* what) {
  static int serial = 0;
  return std::string("VodedTest_") + what + "_" + std::to_string(GetCurrentProcessId()) + "_" +
         std::to_string(++serial);
}

// Sends raw bytes to `name` on this computer through the own-computer path.
inline bool WriteRaw(const std::string& name, const std::string& bytes) {
  return MailslotWrite(".", name.c_str(), bytes.data(), static_cast<DWORD>(bytes.size()));
}

// A message-only window that notes the wParam of every WM_STATUS_CHANGED it gets.
class NoticeRecorder {
 public:
  NoticeRecorder() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &NoticeRecorder::Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VodedNoticeRecorder";
    RegisterClassA(&wc);  // fails harmlessly when already registered
    window_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~NoticeRecorder() { DestroyWindow(window_); }
  NoticeRecorder(const NoticeRecorder&) = delete;
  NoticeRecorder& operator=(const NoticeRecorder&) = delete;

  HWND Window() const { return window_; }

  // Delivers what is queued and hands over what arrived since the last call.
  std::vector<WPARAM> Take() {
    Pump();
    std::vector<WPARAM> got;
    got.swap(notices_);
    return got;
  }

  // Pumps until `done` or `timeout_ms`; true when done.
  template <typename Done>
  bool PumpUntil(Done done, DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    for (;;) {
      Pump();
      if (done()) return true;
      if (GetTickCount() - start > timeout_ms) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
  }

  const std::vector<WPARAM>& Seen() const { return notices_; }

 private:
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, window_, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_STATUS_CHANGED) {
      auto* self = reinterpret_cast<NoticeRecorder*>(GetWindowLongPtrA(window, GWLP_USERDATA));
      if (self) self->notices_.push_back(wparam);
      return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
  }

  HWND window_ = nullptr;
  std::vector<WPARAM> notices_;
};

// Expected and received notices side by side, for failure messages.
template <typename T>
std::string SideBySide(const std::vector<T>& expected, const std::vector<T>& got) {
  std::ostringstream out;
  out << "  expected | received\n";
  for (std::size_t i = 0; i < std::max(expected.size(), got.size()); ++i) {
    out << "  " << (i < expected.size() ? std::to_string(expected[i]) : "-") << "        | "
        << (i < got.size() ? std::to_string(got[i]) : "-") << "\n";
  }
  return out.str();
}

}  // namespace voded::test
