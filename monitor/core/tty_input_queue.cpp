/*
 * A fixed ring of characters: Push writes at write_, Take reads from read_, and both wrap at
 * kSlots. One slot always stays free, so equal indices mean the queue is empty.
 */
#include "tty_input_queue.h"

namespace voded {

std::uint32_t TtyInputQueue::Waiting() const {
  return write_ >= read_ ? write_ - read_ : write_ + kSlots - read_;
}

bool TtyInputQueue::Push(char c) {
  if (Waiting() >= kSlots - 1) return false;
  slots_[write_] = c;
  write_ = write_ + 1 == kSlots ? 0 : write_ + 1;
  return true;
}

std::size_t TtyInputQueue::Take(char* out, std::size_t size) {
  std::size_t n = 0;
  while (n < size && read_ != write_) {
    out[n++] = slots_[read_];
    read_ = read_ + 1 == kSlots ? 0 : read_ + 1;
  }
  return n;
}

}  // namespace voded
