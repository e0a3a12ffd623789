// Reading the controller's status reply: key lookup, status words and numbers.
// Platform-neutral and independent of the process locale.
#pragma once

#include <cstddef>
#include <cstdint>

#include "status_snapshot.h"

namespace voded {

// Longest value kept for each key of the reply.
inline constexpr std::size_t kStatusValueChars = 255;
inline constexpr std::size_t kNumberValueChars = 63;
inline constexpr std::size_t kComputerValueChars = 40;

// Finds `key` followed by `="` in the first `length` bytes of `text` (letters a-z without
// regard to case, other bytes exactly; the first occurrence counts, anywhere in the text).
// The value runs up to the next '"', the end of the `length` bytes or `max_chars`
// characters, whichever comes first, and is stored terminated in `dest`, which must hold
// `max_chars` + 1 bytes. Returns `dest`, or nullptr when the key is not there.
const char* FindReplyValue(const char* text, std::size_t length, const char* key, char* dest,
                           std::size_t max_chars);

// "IDLE" 0, "BUSY" 1, "ERROR" 2, "MESSAGE" 4, compared exactly; anything else -1.
std::int32_t MapStatusWord(const char* word);

// Like strtod in the C locale: leading white space skipped, the longest valid prefix
// (decimal, hexadecimal, inf, nan) used, 0.0 when there is none; +-HUGE_VAL on overflow.
double ParseReplyNumber(const char* text);

// Like strtol in base 10, reduced to what the mode needs: true when the text starts
// (after white space and a sign) with digits that are not all zero.
bool ParseReplyNonZeroInteger(const char* text);

// Turns every apostrophe of the first `length` bytes into a double quote.
void ReplaceApostrophes(char* text, std::size_t length);

// The fields one reply carries, read into `snapshot` as the monitor reads a reply: a
// missing STATUS gives -1 and stops; an unknown STATUS word gives -1 and keeps the
// numbers; COMPUTER (looked up up to the first zero byte) is stored in `computer`
// (kComputerValueChars + 1 bytes, empty when absent) and MODE read whenever STATUS was
// found. Apostrophes must already be double quotes. Returns true when COMPUTER was found.
bool ReadReplyFields(const char* text, std::size_t length, StatusSnapshot& snapshot,
                     char* computer);

}  // namespace voded
