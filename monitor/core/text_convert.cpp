/*
 * Small byte conversions: cutting a version value down to its first line of plain characters,
 * reading a leading decimal integer with saturation, and mapping user-name bytes to characters a
 * file name may hold.
 */
#include "text_convert.h"

#include <climits>

namespace voded {

void CopyFirstPlainLine(const char* value, char* out, std::size_t size) {
  if (size == 0) return;
  // Leaves room for size - 2 characters and the terminator; a size of 1 gives an empty string.
  const std::size_t limit = size >= 2 ? size - 2 : 0;
  std::size_t n = 0;
  while (n < limit && value[n] != '\0') {
    const auto b = static_cast<unsigned char>(value[n]);
    if (b < 32 || b > 127) break;
    out[n] = value[n];
    ++n;
  }
  out[n] = '\0';
}

int ParseIntPrefix(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // The value is capped at INT_MAX + 1, which the sign then turns into INT_MIN or clamps to
    // INT_MAX: "-99999999999" gives INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

char MapUserNameChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  switch (c) {
    case '\\':
    case '/':
      return '-';
    case '"':
      return '\'';
    case '?':
    case '*':
    case ' ':
    case '<':
    case '>':
      return '_';
    default:
      break;
  }
  if ((b >= 1 && b <= 13) || b >= 128) return '_';
  return c;
}

void MapUserNameForFile(char* name) {
  for (; *name != '\0'; ++name) *name = MapUserNameChar(*name);
}

}  // namespace voded
