/*
 * Case-insensitive bounded substring search and file-extension lookup, both byte by byte and
 * independent of the locale.
 */
#include "text_search.h"

#include <algorithm>
#include <cstring>

namespace voded {
namespace {

char FoldAsciiLetter(char c) {
  // Only a-z are folded, to upper case; every other byte, including non-ASCII, is compared
  // exactly.
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

}  // namespace

int FindTextNoCase(const char* text, const char* pattern, std::size_t length) {
  const std::size_t n = std::strlen(pattern);
  if (n == 0) return 0;
  if (n > length) return -1;
  for (std::size_t at = 0; at + n <= length; ++at) {
    std::size_t i = 0;
    while (i < n && FoldAsciiLetter(text[at + i]) == FoldAsciiLetter(pattern[i])) ++i;
    if (i == n) return static_cast<int>(at);
  }
  return -1;
}

std::size_t FindExtension(const char* name, char* extension) {
  const std::size_t length = std::strlen(name);
  extension[0] = '\0';
  // Scans backwards, so the last dot wins: "a.b.txt" gives ".txt" at index 3.
  for (std::size_t i = length; i-- > 0;) {
    const char c = name[i];
    if (c == '\\' || c == ':') break;
    if (c == '.') {
      // `length - i` counts the dot, so a longer extension is cut to its first 127 characters.
      std::size_t n = std::min(length - i, kMaxExtensionChars);
      std::memcpy(extension, name + i, n);
      extension[n] = '\0';
      return i;
    }
  }
  return length;
}

}  // namespace voded
