/*
 * Implements the listener's bookkeeping: a lock-free reply deadline shared by the sending and
 * listening threads, a mutex-guarded window copy of the snapshot, and the last reply's computer
 * name. A reply is parsed into the listener's own snapshot and then published to the window copy,
 * and each step that changes something calls the notify callback. An expired deadline marks the
 * snapshot unreachable and publishes it instead.
 */
#include "status_tracker.h"

#include <algorithm>
#include <cstring>

#include "reply_parser.h"

namespace voded {

bool ReplyDeadline::Arm(std::uint32_t now, std::uint32_t timeout_ms) {
  std::uint32_t deadline = now + timeout_ms;
  // A sum that wraps to exactly 0 moves to 1: now 0xFFFFFB1E plus 1250 is 2^32, which wraps to 0.
  if (deadline == 0) deadline = 1;  // 0 is "nothing pending"
  std::uint32_t idle = 0;
  // The exchange succeeds only from 0, so an Arm while a request is pending fails and keeps the
  // first deadline.
  return value_.compare_exchange_strong(idle, deadline, std::memory_order_acq_rel);
}

bool ReplyDeadline::Expire(std::uint32_t now) {
  std::uint32_t deadline = value_.load(std::memory_order_acquire);
  // The signed difference survives the wrap: deadline 0xFFFFFF00 and now 0x10 differ by 0x110 > 0,
  // so the deadline has passed. When now equals the deadline, it has not yet expired.
  if (deadline == 0 || static_cast<std::int32_t>(now - deadline) <= 0) return false;
  // This succeeds only if the value is still the one read, so a Clear or a new Arm in between
  // takes precedence.
  return value_.compare_exchange_strong(deadline, 0, std::memory_order_acq_rel);
}

std::optional<int> SnapshotExchange::Publish(const StatusSnapshot& snapshot) {
  std::lock_guard<std::mutex> hold(lock_);
  if (SameSnapshot(snapshot, copy_)) return std::nullopt;
  const bool status_changed = snapshot.status != copy_.status;
  copy_ = snapshot;
  return status_changed ? kChangeStatusPublished : kChangeValues;
}

StatusSnapshot SnapshotExchange::Read() const {
  std::lock_guard<std::mutex> hold(lock_);
  return copy_;
}

void ReplyComputer::Set(const char* name) {
  std::lock_guard<std::mutex> hold(lock_);
  if (name == nullptr) {
    name_[0] = '\0';
    return;
  }
  // Longer names keep their first 38 characters; the array's last byte is left for the terminator.
  const std::size_t n = std::min(std::strlen(name), kMaxChars);
  std::memcpy(name_.data(), name, n);
  name_[n] = '\0';
}

std::string ReplyComputer::Get() const {
  std::lock_guard<std::mutex> hold(lock_);
  return std::string(name_.data());
}

StatusTracker::StatusTracker(ReplyComputer& reply_computer, Notify notify)
    : reply_computer_(reply_computer), notify_(std::move(notify)) {}

void StatusTracker::ReplyReceived(char* text, std::size_t length) {
  ReplaceApostrophes(text, length);
  ParseStatusReply(text, length);
  deadline_.Clear();
}

void StatusTracker::ParseStatusReply(char* text, std::size_t length) {
  // Notice 2 is sent before publishing, so a status change may then also produce notice 1 from
  // PublishSnapshot.
  const std::int32_t before = listener_.status;
  ReplaceApostrophes(text, length);
  char computer[kComputerValueChars + 1];
  // The name is stored only when the reply carried COMPUTER, so a reply without it keeps the
  // previous name.
  if (ReadReplyFields(text, length, listener_, computer)) reply_computer_.Set(computer);
  if (listener_.status != before && notify_) notify_(kChangeStatusParsed);
  PublishSnapshot();
}

void StatusTracker::PublishSnapshot() {
  if (auto wparam = window_.Publish(listener_); wparam && notify_) notify_(*wparam);
}

void StatusTracker::CheckDeadline(std::uint32_t now) {
  // Expire clears the deadline, so a pending request leads to at most one MarkUnreachable.
  if (!deadline_.Expire(now)) return;
  MarkUnreachable();
  PublishSnapshot();
}

}  // namespace voded
