/*
 * Keeps one atomic counter per GDI kind, indexed by the enum value, which the owning wrappers
 * raise and lower. Relaxed ordering is enough because nothing else depends on these counts. The
 * total sums all kinds.
 */
#include "GdiHandles.h"

#include <array>
#include <atomic>

namespace {

std::array<std::atomic<int>, static_cast<std::size_t>(TGdiKind::Count)> gLive{};

std::atomic<int>& Counter(TGdiKind Kind) {
  return gLive[static_cast<std::size_t>(Kind)];
}

}  // namespace

namespace GdiCount {

void Created(TGdiKind Kind) noexcept {
  Counter(Kind).fetch_add(1, std::memory_order_relaxed);
}

void Destroyed(TGdiKind Kind) noexcept {
  Counter(Kind).fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace GdiCount

int LiveGdiObjects(TGdiKind Kind) {
  return Counter(Kind).load(std::memory_order_relaxed);
}

int LiveGdiObjects() {
  int total = 0;
  for (const auto& c : gLive) total += c.load(std::memory_order_relaxed);
  return total;
}
