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
std::string Formatted(const char* format, double value) {
  // Enough for the widest double in fixed notation (309 digits) and five decimals.
  char text[352];
  const int n = std::snprintf(text, sizeof text, format, value);
  return n < 0 ? std::string() : std::string(text);
}
}  // namespace

std::string AxisText(double value) {
  return Formatted("%.5f", value);
}
std::string RpmText(double value) {
  return Formatted("%.0f", value);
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
