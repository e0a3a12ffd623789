/*
 * Builds and parses the status request text. FormatStatusRequest fills a fixed 256-byte buffer
 * with the computer and mailslot names. ParseStatusRequest matches the whole text against the same
 * template piece by piece, taking literals and apostrophe-ended names off the front of a view, and
 * writes the request only when every check passed.
 */
#include "status_request.h"

#include <cstdio>
#include <string_view>

namespace voded {

std::size_t FormatStatusRequest(char (&buffer)[kRequestBufferSize], const char* own_computer,
                                const char* own_mailslot) {
  // %.126s cuts the computer name to kMaxComputerChars, and a null name prints as empty. A long
  // mailslot name is cut only by the buffer's size.
  const int n = std::snprintf(buffer, sizeof buffer, "zoMONITOR(COMPUTER='%.126s',MAILSLOT='%s')",
                              own_computer ? own_computer : "", own_mailslot ? own_mailslot : "");
  if (n < 0) {
    buffer[0] = '\0';
    return 0;
  }
  // snprintf reports the untruncated length, so the result is capped at the bytes actually in the
  // buffer.
  return static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n)
                                                     : sizeof buffer - 1;
}

namespace {

// Takes `literal` off the front of `text`.
bool Take(std::string_view& text, std::string_view literal) {
  if (text.substr(0, literal.size()) != literal) return false;
  text.remove_prefix(literal.size());
  return true;
}

// Takes a name up to the next apostrophe, and the apostrophe.
bool TakeName(std::string_view& text, std::string& name) {
  const std::size_t end = text.find('\'');
  if (end == std::string_view::npos) return false;
  name.assign(text.substr(0, end));
  text.remove_prefix(end + 1);
  // A zero byte inside a name makes the parse fail.
  return name.find('\0') == std::string::npos;
}

}  // namespace

bool ParseStatusRequest(const char* text, std::size_t length, StatusRequest& request) {
  if (text == nullptr) return false;
  std::string_view rest(text, length);
  StatusRequest parsed;
  // A name ends at its first apostrophe, so it cannot contain one. Trailing text, an empty
  // mailslot or a computer name over 126 characters also fail the parse.
  if (!Take(rest, "zoMONITOR(COMPUTER='") || !TakeName(rest, parsed.computer) ||
      !Take(rest, ",MAILSLOT='") || !TakeName(rest, parsed.mailslot) || !Take(rest, ")") ||
      !rest.empty() || parsed.mailslot.empty() || parsed.computer.size() > kMaxComputerChars) {
    return false;
  }
  request = std::move(parsed);
  return true;
}

}  // namespace voded
