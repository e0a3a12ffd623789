// The listener's side of the status protocol: the reply deadline, the listener's snapshot,
// the window's copy and the change notices. Platform-neutral; the Win32 listener supplies
// the clock, the mailslot and the window.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "status_snapshot.h"

namespace voded {

// Window message posted when the window's copy changed; wParam 2 or 1 when the status
// changed, 0 when only the numbers or the mode did.
inline constexpr unsigned kStatusChangedMessage = 6024;
inline constexpr int kChangeStatusParsed = 2;
inline constexpr int kChangeStatusPublished = 1;
inline constexpr int kChangeValues = 0;

// Milliseconds a request waits for its reply before the controller counts as unreachable.
inline constexpr std::uint32_t kReplyTimeoutMs = 1250;

// Reply deadline on the 32-bit millisecond tick; 0 means no request is pending. Armed by
// the sending thread, cleared or expired by the listener. Comparisons survive the tick's
// wrap every 49.7 days.
class ReplyDeadline {
 public:
  // Arms the deadline at `now` + `timeout_ms` unless a request is pending; true when armed.
  bool Arm(std::uint32_t now, std::uint32_t timeout_ms = kReplyTimeoutMs);
  void Clear() { value_.store(0, std::memory_order_release); }
  bool Pending() const { return value_.load(std::memory_order_acquire) != 0; }
  std::uint32_t Value() const { return value_.load(std::memory_order_acquire); }
  // Clears the deadline when `now` is past it; true when it expired here.
  bool Expire(std::uint32_t now);

 private:
  std::atomic<std::uint32_t> value_{0};
};

// The window's copy of the snapshot. Published by the listener thread, read by the window;
// the lock makes a reader see either the old or the new snapshot, never a mix.
class SnapshotExchange {
 public:
  // Copies `snapshot` when it differs from the copy; returns the wParam to post
  // (1 status changed, 0 only other fields), or nothing when all fields were equal.
  std::optional<int> Publish(const StatusSnapshot& snapshot);
  StatusSnapshot Read() const;

 private:
  mutable std::mutex lock_;
  StatusSnapshot copy_;
};

// The computer named by the last reply (at most 38 characters), the default destination of
// sends that name no computer. Written by the listener thread, read by senders.
class ReplyComputer {
 public:
  static constexpr std::size_t kMaxChars = 38;
  // nullptr empties it; otherwise the first kMaxChars characters are kept.
  void Set(const char* name);
  std::string Get() const;

 private:
  mutable std::mutex lock_;
  std::array<char, kMaxChars + 1> name_{};
};

class StatusTracker {
 public:
  // `notify` receives the wParam of each change notice; it runs on the listener thread.
  using Notify = std::function<void(int wparam)>;

  StatusTracker(ReplyComputer& reply_computer, Notify notify);

  // One message read from the mailslot (terminated after `length` bytes): apostrophes to
  // quotes, parse, and the pending request counts as answered.
  void ReplyReceived(char* text, std::size_t length);
  // Parses a reply into the listener's snapshot, notifies a status change (2), publishes.
  void ParseStatusReply(char* text, std::size_t length);
  // Publishes the listener's snapshot to the window's copy, notifying 1 or 0 on a change.
  void PublishSnapshot();
  void MarkUnreachable() { listener_.status = kStatusUnreachable; }
  // An expired deadline makes the controller unreachable and publishes that.
  void CheckDeadline(std::uint32_t now);

  ReplyDeadline& Deadline() { return deadline_; }
  StatusSnapshot WindowSnapshot() const { return window_.Read(); }

 private:
  ReplyComputer& reply_computer_;
  Notify notify_;
  ReplyDeadline deadline_;
  StatusSnapshot listener_;
  SnapshotExchange window_;
};

}  // namespace voded
