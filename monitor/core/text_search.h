// Byte-string searches shared by the file, launch and settings utilities.
#pragma once

#include <cstddef>

namespace voded {

// Longest extension FindExtension stores, dot included.
inline constexpr std::size_t kMaxExtensionChars = 127;

// Index of the first occurrence of `pattern` that lies wholly within the first `length`
// bytes of `text`, or -1. Letters a-z match without regard to case, other bytes exactly.
// An empty pattern is found at 0.
int FindTextNoCase(const char* text, const char* pattern, std::size_t length);

// Finds the extension of the file part of `name`: on success `extension` receives the
// text from the last dot to the end (at most kMaxExtensionChars characters) and the dot's
// index is returned. When a backslash, a colon or the start of the name comes before any
// dot, `extension` is empty and the name's length is returned. `extension` must hold
// kMaxExtensionChars + 1 bytes.
std::size_t FindExtension(const char* name, char* extension);

}  // namespace voded
