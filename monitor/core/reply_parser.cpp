/*
 * Reads replies made of KEY="value" pairs. FindReplyValue searches a length-bounded buffer for a
 * key, ignoring case, and copies its value into a caller buffer. ReadReplyFields fills a
 * StatusSnapshot from it: the status word first, then the coordinates and speed for a known status
 * only, then the computer name and the mode. ReplaceApostrophes turns single quotes into the
 * double quote that is the only delimiter the lookup knows. SameSnapshot compares snapshots field
 * by field.
 */
#include "reply_parser.h"

#include <cstring>

namespace voded {
namespace {

// Folds A-Z to a-z and leaves every other byte alone, whatever the locale says.
inline unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Does `key` followed by `="` start at `at`? The caller guarantees the room.
bool PatternAt(const unsigned char* at, const unsigned char* key, std::size_t key_length) {
  for (std::size_t i = 0; i < key_length; ++i) {
    if (FoldAscii(at[i]) != FoldAscii(key[i])) return false;
  }
  // The loop in FindReplyValue keeps start + key_length + 2 within length, so both bytes lie
  // inside the text.
  return at[key_length] == '=' && at[key_length + 1] == '"';
}

}  // namespace

const char* FindReplyValue(const char* text, std::size_t length, const char* key, char* dest,
                           std::size_t max_chars) {
  if (text == nullptr || key == nullptr || dest == nullptr) return nullptr;
  const std::size_t key_length = std::strlen(key);
  const std::size_t pattern_length = key_length + 2;
  // Also refuses a text too short for the pattern; even an empty key needs the two bytes ="
  if (pattern_length > length) return nullptr;

  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const auto* key_bytes = reinterpret_cast<const unsigned char*>(key);
  for (std::size_t start = 0; start + pattern_length <= length; ++start) {
    // The first position where the pattern matches wins, and later occurrences of the key are
    // ignored.
    if (!PatternAt(bytes + start, key_bytes, key_length)) continue;
    std::size_t from = start + pattern_length;
    std::size_t n = 0;
    while (from + n < length && n < max_chars && text[from + n] != '"') ++n;
    std::memcpy(dest, text + from, n);
    dest[n] = '\0';
    return dest;
  }
  return nullptr;
}

std::int32_t MapStatusWord(const char* word) {
  // A null or unknown word counts as unreachable, and the comparison is case-sensitive, unlike the
  // key lookup.
  if (word == nullptr) return kStatusUnreachable;
  if (std::strcmp(word, "IDLE") == 0) return kStatusIdle;
  if (std::strcmp(word, "BUSY") == 0) return kStatusBusy;
  if (std::strcmp(word, "ERROR") == 0) return kStatusError;
  if (std::strcmp(word, "MESSAGE") == 0) return kStatusMessage;
  return kStatusUnreachable;
}

void ReplaceApostrophes(char* text, std::size_t length) {
  if (text == nullptr) return;
  for (std::size_t i = 0; i < length; ++i) {
    // Bounded by length, so zero bytes inside the text do not stop the replacement.
    if (text[i] == '\'') text[i] = '"';
  }
}

bool ReadReplyFields(const char* text, std::size_t length, StatusSnapshot& snapshot,
                     char* computer) {
  // Cleared first, so the name is empty when STATUS is missing; computer needs kComputerValueChars
  // + 1 bytes.
  computer[0] = '\0';
  char status[kStatusValueChars + 1];
  if (FindReplyValue(text, length, "STATUS", status, kStatusValueChars) == nullptr) {
    snapshot.status = kStatusUnreachable;
    return false;
  }
  snapshot.status = MapStatusWord(status);

  char number[kNumberValueChars + 1];
  auto read_number = [&](const char* key) {
    return FindReplyValue(text, length, key, number, kNumberValueChars) != nullptr
               ? ParseReplyNumber(number)
               : 0.0;
  };
  // An unreachable status, which includes an unknown word, leaves x, y, z and rpm as the caller
  // had them.
  if (snapshot.status != kStatusUnreachable) {
    snapshot.x = read_number("X");
    snapshot.y = read_number("Y");
    snapshot.z = read_number("Z");
    snapshot.rpm = read_number("RPM");
  }

  // The computer's lookup stops at the first zero byte of the text.
  const void* zero = std::memchr(text, '\0', length);
  // For a 100-byte text with a zero at offset 40, COMPUTER is searched in the first 40 bytes only,
  // while the other keys search all 100.
  const std::size_t text_length =
      zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length;
  const bool has_computer =
      FindReplyValue(text, text_length, "COMPUTER", computer, kComputerValueChars) != nullptr;

  // Mode is 1 only when MODE is present and its integer part has a non-zero digit, so "0.5" gives
  // 0 and "-3" gives 1.
  snapshot.mode = FindReplyValue(text, length, "MODE", number, kNumberValueChars) != nullptr &&
                          ParseReplyNonZeroInteger(number)
                      ? 1
                      : 0;
  // The result reports only whether COMPUTER was found, and the snapshot is filled either way.
  return has_computer;
}

bool SameSnapshot(const StatusSnapshot& a, const StatusSnapshot& b) {
  // p != p holds only for NaN, so two NaNs count as the same value; == also treats 0.0 and -0.0 as
  // the same.
  auto same = [](double p, double q) { return p == q || (p != p && q != q); };
  return a.status == b.status && a.mode == b.mode && same(a.x, b.x) && same(a.y, b.y) &&
         same(a.z, b.z) && same(a.rpm, b.rpm);
}

}  // namespace voded
