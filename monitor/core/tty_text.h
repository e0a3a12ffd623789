// The text of a terminal window: lines ended by zero bytes in a fixed buffer that drops
// its oldest lines to make room, and the walk that lays the lines out in 8-pixel rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace voded {

class TtyText {
 public:
  static constexpr std::uint32_t kDefaultCapacity = 16384;

  // Allocates capacity + 17 zeroed bytes; Valid() is false when that fails.
  explicit TtyText(std::uint32_t capacity = kDefaultCapacity);

  bool Valid() const { return bytes_ != nullptr; }
  std::uint32_t Capacity() const { return capacity_; }
  std::uint32_t Length() const { return length_; }
  const char* Bytes() const { return bytes_.get(); }

  // Offset from which the view is drawn: 0 or a line end.
  std::uint32_t Top() const { return top_; }
  void SetTop(std::uint32_t top) { top_ = top <= length_ ? top : length_; }

  struct AppendResult {
    bool added = false;        // something was stored
    bool dropped_top = false;  // the drop reached the view's top: repaint everything
    std::uint32_t start = 0;   // where the new text begins
  };
  // Appends up to `count` bytes of `text`, stopping at a zero byte: LF ends a line, CR, ESC
  // and 31 are dropped. When 2 * count + length reaches capacity - 16, the oldest tenth of
  // the capacity plus `count` bytes are dropped first, up to a line end. Text that does not
  // fit even then is cut.
  AppendResult Append(const char* text, std::size_t count);

  // Empties the text and zeroes the buffer.
  void Clear();

  // Line navigation for scrolling; each returns an offset of a line end or 0.
  std::uint32_t PreviousLineEnd(std::uint32_t from) const;
  // The next line end after `from`, or `from` when none lies before the end.
  std::uint32_t NextLineEnd(std::uint32_t from) const;
  // The first line end at or after `offset` (clamped to the text), or `fallback`.
  std::uint32_t LineEndAtOrAfter(std::int64_t offset, std::uint32_t fallback) const;
  // The offset just past `count` line ends counted from `from`; the length when fewer remain.
  std::uint32_t PastLineEnds(std::uint32_t from, std::uint32_t count) const;
  // Zero bytes in [from, length).
  std::uint32_t LineEndsFrom(std::uint32_t from) const;

  // Bytes ExportCrLf needs at most.
  std::size_t ExportBytes() const { return 2 * static_cast<std::size_t>(length_) + 4; }
  // The whole text with CR LF line ends; returns the bytes written (no terminator).
  std::size_t ExportCrLf(char* out) const;

 private:
  // Drops the front up to a line end; returns the bytes dropped.
  std::uint32_t DropFront(std::uint32_t count);

  std::unique_ptr<char[]> bytes_;
  std::uint32_t capacity_;
  std::uint32_t length_ = 0;
  std::uint32_t top_ = 0;
};

// Where drawing from an offset puts the text, in 8-pixel cells.
struct TtyLayout {
  bool end_reached = false;  // the whole rest of the text fits
  int caret_column = 0;
  int caret_row = 0;
  bool overflow = false;             // a row did not fit; then:
  std::uint32_t line_ends_left = 0;  // line ends from the first row that did not fit
};

// Lays out the text from its top, drawing from `start` on: `draw_line(row, column, bytes,
// count)` is called for each visible piece; `fits(row)` tells whether a row fits the view.
template <typename Fits, typename DrawLine>
TtyLayout LayOutTty(const TtyText& text, std::uint32_t start, Fits fits, DrawLine draw_line) {
  TtyLayout layout;
  const char* bytes = text.Bytes();
  const std::uint32_t length = text.Length();
  std::uint32_t p = text.Top();
  int row = 0;
  int column = 0;
  // Walk to the first non-zero byte at or after `start`; each zero byte opens a row.
  while (p < length && (p < start || bytes[p] == '\0')) {
    if (bytes[p] == '\0') {
      ++row;
      column = 0;
    } else {
      ++column;
    }
    ++p;
  }
  for (;;) {
    if (!fits(row)) {
      layout.overflow = true;
      layout.line_ends_left = text.LineEndsFrom(p);
      return layout;
    }
    std::uint32_t end = p;
    while (end < length && bytes[end] != '\0') ++end;
    if (end > p) draw_line(row, column, bytes + p, end - p);
    column += static_cast<int>(end - p);
    if (end >= length) {
      layout.end_reached = true;
      layout.caret_column = column;
      layout.caret_row = row;
      return layout;
    }
    p = end + 1;
    ++row;
    column = 0;
  }
}

}  // namespace voded
