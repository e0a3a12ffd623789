// Command line of the controller simulator.
#pragma once

#include <cstdint>
#include <string>

namespace voded::sim {

struct SimOptions {
  std::string mailslot = "RaVazirAde";  // the mailslot the simulator owns
  std::string computer;                 // COMPUTER of the replies; empty: this computer
  std::string fixed_status;             // empty: the status cycles
  std::uint32_t delay_ms = 0;           // wait before each answer
  std::int64_t silent_after = -1;       // stop answering after this many answers
  std::int64_t at_ms = -1;              // the machine's time; -1: the clock's
  std::uint32_t step_ms = 0;            // with at_ms: added per answer, so runs repeat exactly
  std::uint32_t burst = 1;              // replies per request
  bool malformed = false;               // replies the monitor cannot read
  bool oversized = false;               // a message over 384 bytes before each reply
  std::int64_t exit_after = -1;         // end after this many requests
  bool verbose = false;                 // one line per request on stdout
  bool help = false;
};

// Parses argv; false with a message in `error` for an unknown option or a bad value.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);

extern const char kSimUsage[];

}  // namespace voded::sim
