// The controller's state as the monitor last learned it.
#pragma once

#include <cstdint>

namespace voded {

// Status codes of a snapshot; 3 is never produced.
inline constexpr std::int32_t kStatusUnreachable = -1;
inline constexpr std::int32_t kStatusIdle = 0;
inline constexpr std::int32_t kStatusBusy = 1;
inline constexpr std::int32_t kStatusError = 2;
inline constexpr std::int32_t kStatusMessage = 4;

struct StatusSnapshot {
  std::int32_t status = kStatusUnreachable;
  std::uint8_t mode = 0;  // 1 CNC, 0 CAM
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double rpm = 0.0;
};

// Field by field, doubles by exact value. A NaN equals a NaN: an identical reply that
// carries "nan" must not look like a change on every poll.
bool SameSnapshot(const StatusSnapshot& a, const StatusSnapshot& b);

}  // namespace voded
