// Small text conversions of the monitor's utilities: version values, integer settings and
// user names used as folder names.
#pragma once

#include <cstddef>

namespace voded {

// Copies at most `size` - 2 characters of `value` (46 for the 48-byte version buffer) and
// cuts the copy at the first byte below 32 or above 127, leaving the first plain line.
void CopyFirstPlainLine(const char* value, char* out, std::size_t size);

// Converts like strtol in base 10: leading white space, an optional sign, digits; 0 when
// there are none. Values beyond the int range saturate.
int ParseIntPrefix(const char* text);

// Maps one byte of a user name for use in a file name: backslash and '/' become '-', a
// double quote an apostrophe, ?*<> and space '_', and so do bytes 1-13 and 128-255.
char MapUserNameChar(char c);

// Maps every byte of `name` in place with MapUserNameChar.
void MapUserNameForFile(char* name);

}  // namespace voded
