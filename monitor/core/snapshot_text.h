// A status snapshot as one line of text, for consoles and logs.
#pragma once

#include <cstddef>

#include "status_snapshot.h"

namespace voded {

// The status word ("IDLE", "BUSY", "ERROR", "MESSAGE", or "UNREACHABLE" for -1 and codes
// no reply produces).
const char* StatusWord(int status);

// "BUSY        X=12.50000 Y=-3.00000 Z=0.00000 RPM=18000 CNC": numbers as the window shows
// them; the mode only while the controller is reachable. Returns the length written.
std::size_t FormatSnapshotLine(const StatusSnapshot& snapshot, char* buffer, std::size_t size);

}  // namespace voded
