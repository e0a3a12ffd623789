// The listener thread and the status protocol around it: the monitor's mailslot, the
// poll, the status request, and the change notices posted to the monitor window.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "mailslot.h"
#include "status_snapshot.h"
#include "status_tracker.h"

namespace voded {

// WM_STATUS_CHANGED: wParam 2 or 1 when the status changed, 0 when only numbers or the
// mode did; lParam 0.
inline constexpr UINT WM_STATUS_CHANGED = kStatusChangedMessage;
// Stack of the listener thread.
inline constexpr unsigned kListenerStackBytes = 0x20000;
// Pause of the listener after a poll that found nothing, and of the start/stop handshake.
inline constexpr DWORD kListenerPollMs = 10;

class StatusListener {
 public:
  // Listens on `mailslot_name` of this computer; tests pass a name of their own.
  explicit StatusListener(std::string mailslot_name = kMonitorMailslot);
  ~StatusListener();
  StatusListener(const StatusListener&) = delete;
  StatusListener& operator=(const StatusListener&) = delete;

  // Creates the mailslot unless it is open; false when the name is taken. Start does this
  // first; tests call it alone to drive PollStatus on their own thread.
  bool Open();
  // Creates the mailslot and starts the thread; returns once the thread began its loop
  // (or already ended). False when the mailslot cannot be created (the name is taken) or
  // the thread cannot be started.
  bool Start();
  // Stops a running thread (waiting for it to leave its loop) and closes the mailslot.
  // Without a running thread it returns at once and leaves the mailslot alone.
  bool Stop();

  bool Running() const { return running_.load(std::memory_order_acquire); }
  bool Started() const { return started_.load(std::memory_order_acquire); }
  bool Ended() const { return ended_.load(std::memory_order_acquire); }
  HANDLE Mailslot() const { return mailslot_; }
  const std::string& MailslotName() const { return mailslot_name_; }

  // Target of WM_STATUS_CHANGED; nullptr posts nothing.
  void SetWindow(HWND window) { window_.store(window, std::memory_order_release); }
  HWND Window() const { return window_.load(std::memory_order_acquire); }
  // The window's copy of the snapshot, whole.
  StatusSnapshot WindowSnapshot() const { return tracker_.WindowSnapshot(); }

  // Main thread: unless a request is pending, arms the reply deadline and sends the
  // request naming `own_computer` and this listener's mailslot to `controller_mailslot`
  // on `remote_computer`. True when a request went out (whether it arrived is not known).
  bool SendStatusRequest(const char* own_computer, const char* remote_computer,
                         const char* controller_mailslot = kControllerMailslot);

  // One step of the listener loop: reads at most one message, then checks the deadline.
  // True when a message was taken, so the loop goes straight on to the next.
  bool PollStatus();

  // Test seam: the millisecond tick the reply deadline is armed and checked on (nullptr:
  // the system's GetTickCount), so the silence of a controller can pass without waiting.
  using Clock = DWORD(WINAPI*)();
  void SetClock(Clock clock) { clock_.store(clock != nullptr ? clock : &GetTickCount); }

  StatusTracker& Tracker() { return tracker_; }
  std::uint64_t MessagesRead() const { return read_.load(std::memory_order_relaxed); }
  std::uint64_t MessagesDropped() const { return dropped_.load(std::memory_order_relaxed); }
  // The thread's handle while it runs (for measuring it), else nullptr.
  HANDLE Thread() const { return thread_; }

 private:
  static unsigned __stdcall ThreadMain(void* self);
  void Run();
  void Notify(int wparam);

  const std::string mailslot_name_;
  HANDLE mailslot_ = INVALID_HANDLE_VALUE;
  HANDLE thread_ = nullptr;
  std::atomic<bool> running_{false};
  std::atomic<bool> started_{false};
  std::atomic<bool> ended_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> polling_{false};
  std::atomic<HWND> window_{nullptr};
  std::atomic<Clock> clock_{&GetTickCount};
  std::atomic<std::uint64_t> read_{0};
  std::atomic<std::uint64_t> dropped_{0};
  StatusTracker tracker_;
};

// The program's listener on "RaZEVUdurera". Never destroyed: at exit the process ends the
// thread, nothing waits for it.
StatusListener& MonitorListener();

bool StartListener();
bool StopListener();
// Registers the monitor window as the target of WM_STATUS_CHANGED.
void SetStatusWindow(HWND window);
// The window's copy of the snapshot.
StatusSnapshot GetStatusSnapshot();
// The window's timer: one request to "RaVazirAde" on `remote_computer` unless one is
// pending. The caller skips it while the user edits the computer name.
bool SendStatusRequest(const char* own_computer, const char* remote_computer);

}  // namespace voded
