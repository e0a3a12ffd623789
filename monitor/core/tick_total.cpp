/*
 * Keeps a running total of a millisecond tick in 2 ms units by adding the difference between
 * successive halved readings.
 */
#include "tick_total.h"

namespace voded {

std::uint32_t AdvanceTickTotal(TickTotal& state, std::uint32_t tick_ms) {
  const std::uint32_t half = tick_ms >> 1;
  if (half >= state.last) {
    state.total += half - state.last;
  } else {
    state.total += half - state.last + 0x7FFFFFFFu;
  }
  state.last = half;
  return state.total;
}

}  // namespace voded
