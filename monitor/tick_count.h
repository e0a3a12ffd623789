// The process-wide coarse clock for retry and pause deadlines.
#pragma once

#include <cstdint>

namespace voded {

// Milliseconds since the first call, in units of 2 ms; carried across the 49-day wrap of
// the system tick. Compare deadlines with TickPassed, which survives the total's own wrap.
std::uint32_t TickCount2ms();

// Test seam: a clock that TickCount2ms returns instead of the system's (already in 2 ms
// units), so deadlines can pass without waiting. nullptr goes back to the system tick.
using TickCount2msSource = std::uint32_t (*)();
// Returns the previous source.
TickCount2msSource SetTickCount2msSource(TickCount2msSource source);

// True once `now` has passed `deadline` (both TickCount2ms values).
inline bool TickPassed(std::uint32_t now, std::uint32_t deadline) {
  return static_cast<std::int32_t>(now - deadline) > 0;
}

}  // namespace voded
