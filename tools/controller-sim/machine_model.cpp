/*
 * Plays a simulated machine as a pure function of elapsed time, keeping no state between calls, so
 * one time always gives one state. MachineAt splits the time into cycles and phases and asks
 * Cutting for the busy path. FormatReply writes a state as quoted reply text, and MalformedReply
 * and OversizedMessage return fixed bad replies.
 */
#include "machine_model.h"

#include <cmath>
#include <cstdio>

namespace voded::sim {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The tool's path while busy, `t` seconds into the busy phase.
MachineState Cutting(double t) {
  MachineState s;
  // Periods of 5 s and 2.5 s fit the 5 s busy phase whole, so t = 5 lands where t = 0 starts: x
  // 120, y 60, z -2.5.
  s.x = 120.0 + 80.0 * std::sin(kTwoPi * t / 5.0);
  s.y = 60.0 + 45.0 * std::sin(kTwoPi * t / 2.5);
  s.z = -4.0 + 1.5 * std::cos(kTwoPi * t / 5.0);
  s.rpm = std::round(18000.0 + 1500.0 * std::sin(kTwoPi * t / 1.7));
  return s;
}

}  // namespace

MachineState MachineAt(std::uint64_t elapsed_ms) {
  const std::uint64_t cycle = elapsed_ms / kCycleMs;
  const std::uint64_t in_cycle = elapsed_ms % kCycleMs;
  MachineState s;
  if (in_cycle < 3000) {
    s.status = "IDLE";
    s.x = 0.0;
    s.y = 0.0;
    s.z = 25.0;
  } else if (in_cycle < 8000) {
    // in_cycle 3000 to 7999 gives t from 0 to 4.999 s; 5500 gives t = 2.5.
    s = Cutting((in_cycle - 3000) / 1000.0);
    s.status = "BUSY";
  } else {
    // Stopped where the cut ended.
    s = Cutting(5.0);
    s.rpm = 0.0;
    // 8000 to 9999 is ERROR, 10000 to 11999 MESSAGE.
    s.status = in_cycle < 10000 ? "ERROR" : "MESSAGE";
  }
  // Even cycles give mode 1: elapsed 13000 is cycle 1, so mode 0.
  s.mode = cycle % 2 == 0 ? 1 : 0;
  return s;
}

std::string FormatReply(const MachineState& state, const std::string& computer) {
  char text[384 + 1];
  // snprintf cuts the text at 384 bytes, and %.38s keeps at most 38 characters of the computer
  // name.
  std::snprintf(text, sizeof text,
                "STATUS='%s' X='%.5f' Y='%.5f' Z='%.5f' RPM='%.0f' COMPUTER='%.38s' MODE='%d'",
                state.status, state.x, state.y, state.z, state.rpm, computer.c_str(), state.mode);
  return text;
}

std::string MalformedReply(std::uint64_t n) {
  switch (n % 5) {
    case 0:
      return "X='1.00000' Y='2.00000' MODE='1'";  // no STATUS
    case 1:
      return "STATUS='busy' X='1.00000'";  // status words are exact
    case 2:
      return "STATUS=BUSY X=1.0";  // values without quotes
    case 3:
      return std::string("\0\x01\xfe'STATUS\0='", 11);  // binary
    default:
      return "STATUS='WARNING' X='3.00000'";  // no such word
  }
}

std::string OversizedMessage() {
  std::string text = "STATUS='ERROR' X='-1.00000' COMPUTER='OVERSIZED'";
  text.resize(1000, ' ');
  return text;
}

}  // namespace voded::sim
