// A running CNC machine as the simulator plays it: the status cycles IDLE, BUSY, ERROR,
// MESSAGE; the axes move and the spindle turns while busy; the mode switches each cycle.
#pragma once

#include <cstdint>
#include <string>

namespace voded::sim {

struct MachineState {
  const char* status = "IDLE";
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double rpm = 0.0;
  int mode = 1;
};

// One cycle lasts this long: 3 s idle, 5 s busy, 2 s error, 2 s message.
inline constexpr std::uint64_t kCycleMs = 12000;

// The machine `elapsed_ms` after the simulator started.
MachineState MachineAt(std::uint64_t elapsed_ms);

// The reply text for `state`, with apostrophes as the controller writes them.
std::string FormatReply(const MachineState& state, const std::string& computer);

// The n-th of a set of replies the monitor cannot read as a status.
std::string MalformedReply(std::uint64_t n);

// A message longer than the 384 bytes a reply may have; read cut short it would say ERROR.
std::string OversizedMessage();

}  // namespace voded::sim
