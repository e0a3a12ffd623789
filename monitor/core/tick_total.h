// The running tick total behind TickCount2ms, kept apart from the system clock.
#pragma once

#include <cstdint>

namespace voded {

// Running total of a millisecond tick count in 2 ms units, carried across the tick
// count's 32-bit wrap.
struct TickTotal {
  std::uint32_t last = 0;   // the last halved tick (31 bits)
  std::uint32_t total = 0;  // units of 2 ms since the first reading
};

// Adds the time since the last reading of `tick_ms` to the total and returns it. The
// first reading adds the whole halved tick. A wrap adds 0x7FFFFFFF, one unit short of 2^31.
std::uint32_t AdvanceTickTotal(TickTotal& state, std::uint32_t tick_ms);

}  // namespace voded
