/*
 * Turns the simulator's command line into SimOptions and holds the usage text for it.
 * ParseSimOptions walks argv once from the left; options with a value take the next argument, and
 * numbers go through ToNumber. Parsing stops at the first bad option and leaves a message in
 * error, with options seen before it already set.
 */
#include "sim_options.h"

#include <charconv>
#include <cstring>

namespace voded::sim {

const char kSimUsage[] =
    "usage: controller-sim [options]\n"
    "Answers status requests of VoDED Monitor like a CNC controller.\n"
    "  --mailslot NAME     mailslot to own (default RaVazirAde)\n"
    "  --computer NAME     COMPUTER value of the replies (default: this computer)\n"
    "  --status WORD       always answer this status (IDLE, BUSY, ERROR, MESSAGE, ...)\n"
    "  --delay MS          wait MS milliseconds before answering\n"
    "  --silent-after N    stop answering after N answers (the monitor shows unreachable)\n"
    "  --at MS             play the machine as it is MS milliseconds in, not by the clock\n"
    "  --step MS           with --at: move the machine on MS milliseconds per answer\n"
    "  --burst N           answer each request with N replies\n"
    "  --malformed         answer with replies the monitor cannot read\n"
    "  --oversized         send a message over 384 bytes before each reply\n"
    "  --exit-after N      end after N requests\n"
    "  --verbose           print each request and answer\n";

namespace {

template <typename Number>
bool ToNumber(const char* text, Number& value) {
  const char* end = text + std::strlen(text);
  const auto result = std::from_chars(text, end, value);
  // Both checks are needed: from_chars stops at the first non-digit, so "12ms" parses 12 but
  // leaves ptr short of end and is refused. Empty text, a leading '+' or space, and values out of
  // the type's range also fail; for the unsigned fields a minus sign fails.
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = option + " needs a value";
        return nullptr;
      }
      // Advancing i here makes the loop skip the consumed value.
      return argv[++i];
    };
    auto number = [&](auto& target) {
      const char* text = value();
      if (text == nullptr) return false;
      if (!ToNumber(text, target)) {
        error = option + ": not a number: " + text;
        return false;
      }
      return true;
    };
    bool ok = true;
    if (option == "--mailslot") {
      const char* text = value();
      // Only the mailslot must be non-empty; an empty --computer or --status is accepted and
      // leaves the field empty.
      ok = text != nullptr && *text != '\0';
      if (ok) options.mailslot = text;
    } else if (option == "--computer") {
      const char* text = value();
      ok = text != nullptr;
      if (ok) options.computer = text;
    } else if (option == "--status") {
      const char* text = value();
      ok = text != nullptr;
      if (ok) options.fixed_status = text;
    } else if (option == "--delay") {
      ok = number(options.delay_ms);
    } else if (option == "--silent-after") {
      // The range checks run after the value is stored, so a refused value such as -3 is left in
      // options while false is returned.
      ok = number(options.silent_after) && options.silent_after >= 0;
    } else if (option == "--at") {
      ok = number(options.at_ms) && options.at_ms >= 0;
    } else if (option == "--step") {
      ok = number(options.step_ms);
    } else if (option == "--burst") {
      ok = number(options.burst) && options.burst >= 1;
    } else if (option == "--exit-after") {
      ok = number(options.exit_after) && options.exit_after >= 0;
    } else if (option == "--malformed") {
      options.malformed = true;
    } else if (option == "--oversized") {
      options.oversized = true;
    } else if (option == "--verbose") {
      options.verbose = true;
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else {
      error = "unknown option " + option;
      return false;
    }
    if (!ok) {
      // error is still empty when the number parsed but failed its range check, or the mailslot
      // was empty: "--burst 0" gives "bad value for --burst".
      if (error.empty()) error = "bad value for " + option;
      return false;
    }
  }
  return true;
}

}  // namespace voded::sim
