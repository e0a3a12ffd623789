/*
 * Runs a background thread that reads status messages from this program's mailslot and hands them
 * to a StatusTracker, whose callback posts WM_STATUS_CHANGED to the registered window. Start opens
 * the mailslot, spawns the thread and waits on the flags that Run sets. Stop raises stop_, waits
 * for running_ to drop, joins the thread and closes the mailslot. Each loop step, PollStatus,
 * takes at most one message and then checks the reply deadline that SendStatusRequest arms before
 * sending. The free functions at the end forward to one process-wide listener.
 */
#include "status_listener.h"

#include <process.h>

#include "status_request.h"
#include "thread_fpu.h"

namespace voded {
namespace {

// Tests first, then sleeps in kListenerPollMs steps.
template <typename Done>
void WaitUntil(Done done) {
  while (!done()) Sleep(kListenerPollMs);
}

}  // namespace

StatusListener::StatusListener(std::string mailslot_name)
    : mailslot_name_(std::move(mailslot_name)),
      tracker_(TheReplyComputer(), [this](int wparam) { Notify(wparam); }) {}

StatusListener::~StatusListener() {
  Stop();
  // Stop closes the mailslot only when a thread ran; this covers a mailslot opened by Open alone
  // or left open by a failed Start.
  MailslotClose(mailslot_);
}

bool StatusListener::Open() {
  if (mailslot_ == INVALID_HANDLE_VALUE) mailslot_ = MailslotCreate(mailslot_name_.c_str());
  return mailslot_ != INVALID_HANDLE_VALUE;
}

bool StatusListener::Start() {
  if (Running()) return true;
  if (!Open()) return false;
  started_.store(false);
  ended_.store(false);
  stop_.store(false);
  // Set before the thread exists, so Running() is already true and a second Start returns at once;
  // Run clears it as its last step.
  running_.store(true);
  const std::uintptr_t thread =
      _beginthreadex(nullptr, kListenerStackBytes, &StatusListener::ThreadMain, this, 0, nullptr);
  if (thread == 0) {
    running_.store(false);
    return false;  // the mailslot stays open
  }
  thread_ = reinterpret_cast<HANDLE>(thread);
  WaitUntil([this] { return Started() || Ended(); });
  return true;
}

bool StatusListener::Stop() {
  if (thread_ == nullptr) return true;
  stop_.store(true, std::memory_order_release);
  WaitUntil([this] { return !Running(); });
  // running_ drops just before Run returns, so the handle wait makes sure the thread has exited
  // before its handle is closed and the mailslot it reads is destroyed.
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  MailslotClose(mailslot_);
  mailslot_ = INVALID_HANDLE_VALUE;
  return true;
}

unsigned __stdcall StatusListener::ThreadMain(void* self) {
  static_cast<StatusListener*>(self)->Run();
  return 0;
}

void StatusListener::Run() {
  SetupThreadFpu();
  stop_.store(false);
  ended_.store(false);
  started_.store(true, std::memory_order_release);
  while (!stop_.load(std::memory_order_acquire)) {
    if (!PollStatus()) Sleep(kListenerPollMs);
  }
  ended_.store(true, std::memory_order_release);
  running_.store(false, std::memory_order_release);
}

bool StatusListener::PollStatus() {
  // polling_ admits one caller at a time: while another thread (such as a test driving PollStatus)
  // is mid-poll, the exchange returns true and this call reports nothing taken.
  if (mailslot_ == INVALID_HANDLE_VALUE || polling_.exchange(true, std::memory_order_acquire)) {
    return false;
  }
  bool took = false;
  if (MailslotCount(mailslot_) > 0) {
    // Room for the terminator after a full message.
    char text[512];
    DWORD received = 0;
    switch (MailslotReceive(mailslot_, text, received)) {
      case MailslotReceipt::kMessage:
        text[received] = '\0';
        tracker_.ReplyReceived(text, received);
        read_.fetch_add(1, std::memory_order_relaxed);
        took = true;
        break;
      case MailslotReceipt::kDropped:
        dropped_.fetch_add(1, std::memory_order_relaxed);
        took = true;
        break;
      case MailslotReceipt::kEmpty:
      case MailslotReceipt::kFailed:
        break;
    }
  }
  // Checked on every poll, including empty ones, so a silent controller still runs the deadline
  // out; clock_ holds GetTickCount or a test clock.
  tracker_.CheckDeadline(clock_.load()());
  polling_.store(false, std::memory_order_release);
  return took;
}

bool StatusListener::SendStatusRequest(const char* own_computer, const char* remote_computer,
                                       const char* controller_mailslot) {
  // Armed before the send: a quick reply must find the request pending.
  if (!tracker_.Deadline().Arm(clock_.load()())) return false;
  char request[kRequestBufferSize];
  FormatStatusRequest(request, own_computer, mailslot_name_.c_str());
  MailslotSendText(request, remote_computer, controller_mailslot, false);
  return true;
}

void StatusListener::Notify(int wparam) {
  if (HWND window = Window()) {
    PostMessageA(window, WM_STATUS_CHANGED, static_cast<WPARAM>(wparam), 0);
  }
}

StatusListener& MonitorListener() {
  // The function-local static runs the allocation once, on the first call, even when several
  // threads reach it together.
  static StatusListener* const listener = new StatusListener(kMonitorMailslot);
  return *listener;
}

bool StartListener() {
  return MonitorListener().Start();
}
bool StopListener() {
  return MonitorListener().Stop();
}
void SetStatusWindow(HWND window) {
  MonitorListener().SetWindow(window);
}
StatusSnapshot GetStatusSnapshot() {
  return MonitorListener().WindowSnapshot();
}
bool SendStatusRequest(const char* own_computer, const char* remote_computer) {
  return MonitorListener().SendStatusRequest(own_computer, remote_computer);
}

}  // namespace voded
