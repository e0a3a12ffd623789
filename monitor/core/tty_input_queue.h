// The ring of characters typed into a terminal window, waiting for its host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace voded {

class TtyInputQueue {
 public:
  static constexpr std::uint32_t kSlots = 32000;  // holds at most kSlots - 1 characters

  // Queues `c`; false (dropped) when the queue is full.
  bool Push(char c);
  // Takes up to `size` waiting characters into `out`; returns how many.
  std::size_t Take(char* out, std::size_t size);
  std::uint32_t Waiting() const;
  void Clear() { read_ = write_ = 0; }

 private:
  char slots_[kSlots] = {};
  std::uint32_t read_ = 0;
  std::uint32_t write_ = 0;
};

}  // namespace voded
