#include "tick_count.h"

#include <windows.h>

#include <atomic>

#include "tick_total.h"

namespace voded {
namespace {

// The last halved tick and the total, packed so that every thread sees one consistent pair.
std::atomic<std::uint64_t> g_ticks{0};
std::atomic<TickCount2msSource> g_source{nullptr};

}  // namespace

TickCount2msSource SetTickCount2msSource(TickCount2msSource source) {
  return g_source.exchange(source);
}

std::uint32_t TickCount2ms() {
  if (TickCount2msSource source = g_source.load()) return source();
  std::uint64_t packed = g_ticks.load(std::memory_order_acquire);
  for (;;) {
    // Read after the state it advances, so no thread stores an older tick than the last.
    const DWORD now = GetTickCount();
    TickTotal state{static_cast<std::uint32_t>(packed >> 32), static_cast<std::uint32_t>(packed)};
    const std::uint32_t total = AdvanceTickTotal(state, now);
    const std::uint64_t next = (static_cast<std::uint64_t>(state.last) << 32) | state.total;
    if (g_ticks.compare_exchange_weak(packed, next, std::memory_order_acq_rel,
                                      std::memory_order_acquire))
      return total;
  }
}

}  // namespace voded
