/*
 * Keeps a terminal's scrollback as one buffer of lines separated by zero bytes. Append filters and
 * stores incoming text, first dropping whole lines from the front when the text would come near
 * the capacity, and shifts top_ by what was dropped. The line-navigation methods walk the zero
 * bytes to find line boundaries, and ExportCrLf turns them back into CRLF.
 */
#include "tty_text.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace voded {
namespace {

// Room kept free at the end of the capacity before old text is dropped.
constexpr std::uint32_t kHeadroom = 16;
// Bytes allocated beyond the capacity: the headroom and a terminating zero.
constexpr std::uint32_t kSlack = 17;

}  // namespace

// The trailing () zero-fills all capacity + 17 bytes, so the text is terminated even when it fills
// the capacity.
TtyText::TtyText(std::uint32_t capacity)
    : bytes_(new (std::nothrow) char[static_cast<std::size_t>(capacity) + kSlack]()),
      capacity_(capacity) {}

std::uint32_t TtyText::DropFront(std::uint32_t count) {
  std::uint32_t cut = std::min(count, length_);
  char* b = bytes_.get();
  // Up to the next line end; that zero byte stays as the new first byte.
  while (cut < length_ && b[cut] != '\0') ++cut;
  // The kept bytes move to the front and the freed tail is zeroed: with length 100 and cut 30,
  // bytes 30..99 move to 0..69 and bytes 70..99 become zero.
  std::memmove(b, b + cut, length_ - cut);
  std::memset(b + (length_ - cut), 0, cut);
  length_ -= cut;
  return cut;
}

TtyText::AppendResult TtyText::Append(const char* text, std::size_t count) {
  AppendResult result;
  if (!Valid() || text == nullptr || count == 0) return result;
  // Space is made when twice the new count plus the length and the headroom would reach the
  // capacity. A tenth of the capacity plus the count is then dropped, extended to the next line
  // end.
  if (2 * static_cast<std::uint64_t>(count) + length_ + kHeadroom >= capacity_) {
    const std::uint64_t want = capacity_ / 10 + static_cast<std::uint64_t>(count);
    const std::uint32_t dropped =
        DropFront(static_cast<std::uint32_t>(std::min<std::uint64_t>(want, length_)));
    // top_ stays an offset into the shifted text; when its line was dropped it moves to 0 and the
    // caller is told.
    if (dropped >= top_) {
      top_ = 0;
      result.dropped_top = true;
    } else {
      top_ -= dropped;
    }
  }
  result.start = length_;
  char* b = bytes_.get();
  for (std::size_t i = 0; i < count && text[i] != '\0' && length_ < capacity_; ++i) {
    const char c = text[i];
    // Carriage returns and bytes 27 and 31 are skipped, and '\n' becomes the zero separator.
    // Copying stops at a zero byte or when the capacity is full.
    if (c == '\r' || c == 27 || c == 31) continue;
    b[length_++] = c == '\n' ? '\0' : c;
  }
  b[length_] = '\0';
  result.added = length_ > result.start;
  return result;
}

void TtyText::Clear() {
  if (Valid()) std::memset(bytes_.get(), 0, static_cast<std::size_t>(capacity_) + kSlack);
  length_ = 0;
  top_ = 0;
}

std::uint32_t TtyText::PreviousLineEnd(std::uint32_t from) const {
  const char* b = bytes_.get();
  std::uint32_t p = std::min(from, length_);
  if (p == 0) return 0;
  --p;
  while (p > 0 && b[p] != '\0') --p;
  return p;
}

std::uint32_t TtyText::NextLineEnd(std::uint32_t from) const {
  const char* b = bytes_.get();
  std::uint32_t p = from + 1;
  while (p < length_ && b[p] != '\0') ++p;
  // Returns `from` itself when no line end follows it.
  return p < length_ ? p : from;
}

std::uint32_t TtyText::LineEndAtOrAfter(std::int64_t offset, std::uint32_t fallback) const {
  const char* b = bytes_.get();
  auto p = static_cast<std::uint32_t>(std::clamp<std::int64_t>(offset, 0, length_));
  while (p < length_ && b[p] != '\0') ++p;
  // When no line end lies at or after the clamped offset, the caller's fallback is returned.
  return p < length_ ? p : fallback;
}

std::uint32_t TtyText::PastLineEnds(std::uint32_t from, std::uint32_t count) const {
  const char* b = bytes_.get();
  std::uint32_t p = from;
  for (; p < length_ && count > 0; ++p) {
    // The index stops just past the count-th line end, or at the length when there are fewer.
    if (b[p] == '\0') --count;
  }
  return p;
}

std::uint32_t TtyText::LineEndsFrom(std::uint32_t from) const {
  if (!Valid() || from >= length_) return 0;
  return static_cast<std::uint32_t>(std::count(bytes_.get() + from, bytes_.get() + length_, '\0'));
}

std::size_t TtyText::ExportCrLf(char* out) const {
  std::size_t n = 0;
  const char* b = bytes_.get();
  for (std::uint32_t i = 0; i < length_; ++i) {
    if (b[i] == '\0') {
      out[n++] = '\r';
      out[n++] = '\n';
    } else {
      out[n++] = b[i];
    }
  }
  return n;
}

}  // namespace voded
