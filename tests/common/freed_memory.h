// Freed memory made visible: while a PoisonFreedMemory scope lasts, every block given back
// through operator delete is filled with kFreedByte and held instead of being reused, so code
// that reads an object after it was freed reads the poison (and a pointer it follows faults)
// rather than the old values that would let it run on by luck. The blocks are freed for real
// when the scope ends.
//
// An executable that links freed_memory.cpp replaces the global operator new and delete.
#pragma once

#include <cstddef>

namespace voded::test {

constexpr unsigned char kFreedByte = 0xDD;

class PoisonFreedMemory {
 public:
  PoisonFreedMemory();
  ~PoisonFreedMemory();
  PoisonFreedMemory(const PoisonFreedMemory&) = delete;
  PoisonFreedMemory& operator=(const PoisonFreedMemory&) = delete;
  // Blocks given back and held since the scope began.
  static std::size_t Held();
  // The block given back last, nullptr when none is held.
  static const void* LastHeld();
};

// True when the Size bytes at Block all hold kFreedByte.
bool IsPoisoned(const void* Block, std::size_t Size);

}  // namespace voded::test
