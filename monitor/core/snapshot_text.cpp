/*
 * Turns a status snapshot into one line of text with a fixed layout. StatusWord picks the word,
 * and FormatSnapshotLine writes it with the axes, the RPM and, only while the controller is
 * reachable, the mode.
 */
#include "snapshot_text.h"

#include <cstdio>

namespace voded {

const char* StatusWord(int status) {
  switch (status) {
    case kStatusIdle:
      return "IDLE";
    case kStatusBusy:
      return "BUSY";
    case kStatusError:
      return "ERROR";
    case kStatusMessage:
      return "MESSAGE";
    default:
      return "UNREACHABLE";
  }
}

std::size_t FormatSnapshotLine(const StatusSnapshot& snapshot, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  const bool reachable = snapshot.status != kStatusUnreachable;
  // The word is left-aligned in 11 columns, the length of "UNREACHABLE", so the numbers line up
  // whatever the status.
  const int n =
      std::snprintf(buffer, size, "%-11s X=%.5f Y=%.5f Z=%.5f RPM=%.0f%s",
                    StatusWord(snapshot.status), snapshot.x, snapshot.y, snapshot.z, snapshot.rpm,
                    !reachable      ? ""
                    : snapshot.mode ? " CNC"
                                    : " CAM");
  if (n < 0) {
    buffer[0] = '\0';
    return 0;
  }
  // snprintf returns the length it would have written, so when the text was cut only size - 1
  // bytes sit before the terminator.
  return static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : size - 1;
}

}  // namespace voded
