// The program's version text, read from its version record.
#pragma once

#include <cstddef>

namespace voded {

// Size of the version text buffer, terminator included.
inline constexpr std::size_t kVersionTextBytes = 48;

// The running program's FileVersion ("1.0.0.0" without a version record), read once.
const char* ProgramVersionText();

// Reads FileVersion of the US English / code page 1252 string table of the file's version
// record into `out` (kVersionTextBytes bytes), keeping its first plain line; "Error n" when
// the record lacks the value. False, leaving `out` alone, when the file has no record.
bool FileVersionText(const char* path, char* out);

}  // namespace voded
