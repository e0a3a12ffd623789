#include "monitor_view.h"

#include <cstdio>
#include <cstring>

#include "status_snapshot.h"

namespace voded {

int PlaceWindowEdge(int saved, int extent, int screen_extent) {
  int edge = saved < 0 ? 0 : saved;
  // In 64 bits: a saved edge near INT_MAX must not wrap into a "fitting" one.
  if (static_cast<long long>(edge) + extent > screen_extent) edge = (screen_extent - extent) / 2;
  return edge;
}

int ConnectorPictureIndex(std::int32_t status) {
  return status == kStatusUnreachable ? 1 : 0;
}

int StatusPictureIndex(std::int32_t status) {
  switch (status) {
    case kStatusUnreachable:
      return -1;
    case kStatusBusy:
      return 2;
    case kStatusError:
      return 1;
    case kStatusMessage:
      return 3;
    default:
      return 0;
  }
}

namespace {
// More decimals than any label shows; keeps the text within its buffer.
constexpr int kMaxDecimals = 20;
}  // namespace

std::string NumberText(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  // Enough for the widest double in fixed notation (309 digits and a sign) and the decimals.
  char text[352];
  const int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return n < 0 ? std::string() : std::string(text);
}

std::string AxisText(double value) {
  return NumberText(value, kAxisDecimals);
}
std::string RpmText(double value) {
  return NumberText(value, kRpmDecimals);
}

std::string FittedNumberText(double value, int decimals,
                             const std::function<bool(const std::string&)>& fits) {
  std::string text = NumberText(value, decimals);
  while (decimals > 0 && !fits(text)) text = NumberText(value, --decimals);
  return text;
}
const char* ModeText(std::uint8_t mode) {
  return mode == 1 ? "CNC" : "CAM";
}

bool TakeRemoteName(const char* typed, char (&remote)[kComputerNameBytes]) {
  if (!typed || !*typed) return false;
  const std::size_t n = strnlen(typed, kRemoteNameChars);
  std::memcpy(remote, typed, n);
  remote[n] = '\0';
  return true;
}

}  // namespace voded
