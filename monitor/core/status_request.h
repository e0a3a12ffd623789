// The status request text "zoMONITOR(COMPUTER='...',MAILSLOT='...')": formatted by the
// monitor, parsed by a controller.
#pragma once

#include <cstddef>
#include <string>

namespace voded {

inline constexpr std::size_t kRequestBufferSize = 256;
// Longest computer name the system reports and the request carries.
inline constexpr std::size_t kMaxComputerChars = 126;

// Formats the request naming the monitor's computer (at most kMaxComputerChars characters
// of it) and mailslot into `buffer`; returns the text's length, cut to fit the buffer.
std::size_t FormatStatusRequest(char (&buffer)[kRequestBufferSize], const char* own_computer,
                                const char* own_mailslot);

struct StatusRequest {
  std::string computer;
  std::string mailslot;
};

// Parses a request of exactly that form (the whole text, names without apostrophes, a
// non-empty mailslot); false for anything else.
bool ParseStatusRequest(const char* text, std::size_t length, StatusRequest& request);

}  // namespace voded
