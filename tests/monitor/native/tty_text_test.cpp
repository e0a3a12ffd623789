// The terminal window's text buffer, its layout walk and its input queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tty_input_queue.h"
#include "tty_text.h"

namespace voded {
namespace {

std::string Content(const TtyText& t) {
  return std::string(t.Bytes(), t.Length());
}

TtyText::AppendResult Append(TtyText& t, const std::string& s) {
  return t.Append(s.data(), s.size());
}

TEST(TtyText, StoresLinesAsZeroEndedRuns) {
  const struct {
    const char* in;
    std::string stored;
  } cases[] = {
      {"a\nb", std::string("a\0b", 3)}, {"a\r\nb", std::string("a\0b", 3)},  // CR LF equals LF
      {"a\x1b[1mb\x1f", "a[1mb"},  // ESC and 31 are dropped
      {"\n", std::string("\0", 1)},     {"\r", ""},
  };
  for (const auto& c : cases) {
    TtyText t;
    ASSERT_TRUE(t.Valid());
    const auto r = Append(t, c.in);
    EXPECT_EQ(Content(t), c.stored) << c.in;
    EXPECT_EQ(r.added, !c.stored.empty()) << c.in;
    EXPECT_EQ(t.Bytes()[t.Length()], '\0');
  }
}

TEST(TtyText, StopsAtAZeroByteAndAtTheCount) {
  TtyText t;
  const char text[] = "ab\0cd";
  t.Append(text, 5);
  EXPECT_EQ(Content(t), "ab");
  t.Append("xyz", 2);
  EXPECT_EQ(Content(t), "abxy");
  EXPECT_FALSE(t.Append("q", 0).added);
  EXPECT_FALSE(t.Append(nullptr, 4).added);
  EXPECT_EQ(Content(t), "abxy");
}

// Fills the text with 1817 numbered 9-byte lines ("L0000000" + LF): 16353 bytes, the most
// such lines that fit before a drop.
void FillLines(TtyText& t) {
  for (int i = 0; i < 1817; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "L%07d\n", i);
    ASSERT_FALSE(Append(t, line).dropped_top);
  }
  ASSERT_EQ(t.Length(), 16353u);
}

TEST(TtyText, DropsTheOldestTenthAtALineBoundary) {
  TtyText t;
  FillLines(t);
  const std::uint32_t before = t.Length();
  ASSERT_LT(2 * 1 + before + 16, 16384u);
  Append(t, "x");
  EXPECT_EQ(t.Length(), before + 1);

  // Now 2 * 9 + 16354 reaches 16384 - 16: drop 1638 + 9 bytes, extended to a line end.
  t.SetTop(9 * 100);
  const auto r = Append(t, "L-new!!!\n");
  // 1647 lands on the start of line 183; the cut goes on to that line's end at 1655.
  EXPECT_EQ(before + 1 + 9 - t.Length(), 1655u);
  EXPECT_EQ(t.Bytes()[0], '\0');  // the kept line end is the new first byte
  EXPECT_EQ(std::string(t.Bytes() + 1, 8), "L0000184");
  EXPECT_TRUE(r.dropped_top);  // the top (900) was inside the dropped part
  EXPECT_EQ(t.Top(), 0u);
  EXPECT_EQ(r.start, t.Length() - 9);
  EXPECT_EQ(std::string(t.Bytes() + r.start, 8), "L-new!!!");
}

TEST(TtyText, TopBelowTheDropMovesBack) {
  TtyText t;
  FillLines(t);
  t.SetTop(9 * 1000 - 1);
  const auto r = Append(t, "next line");
  EXPECT_FALSE(r.dropped_top);
  EXPECT_EQ(t.Top(), 9u * 1000 - 1 - 1655);
  EXPECT_EQ(t.Bytes()[t.Top()], '\0');
}

TEST(TtyText, TextLargerThanTheCapacityIsCut) {
  TtyText t(100);
  Append(t, "old\n");
  const std::string big(250, 'B');
  const auto r = Append(t, big);
  EXPECT_TRUE(r.added);
  EXPECT_EQ(t.Length(), 100u);
  EXPECT_EQ(Content(t), std::string(100, 'B'));
  EXPECT_EQ(t.Bytes()[100], '\0');
  Append(t, "more");
  EXPECT_LE(t.Length(), 100u);
}

TEST(TtyText, ClearEmptiesEverything) {
  TtyText t;
  Append(t, "a\nb\nc");
  t.SetTop(3);
  t.Clear();
  EXPECT_EQ(t.Length(), 0u);
  EXPECT_EQ(t.Top(), 0u);
  EXPECT_EQ(t.Bytes()[0], '\0');
  EXPECT_EQ(t.Bytes()[4], '\0');
}

TEST(TtyText, LineNavigation) {
  TtyText t;
  Append(t, "ab\ncd\nef");  // line ends at 2 and 5; length 8
  EXPECT_EQ(t.NextLineEnd(0), 2u);
  EXPECT_EQ(t.NextLineEnd(2), 5u);
  EXPECT_EQ(t.NextLineEnd(5), 5u);  // none before the end
  EXPECT_EQ(t.PreviousLineEnd(5), 2u);
  EXPECT_EQ(t.PreviousLineEnd(2), 0u);
  EXPECT_EQ(t.PreviousLineEnd(0), 0u);
  EXPECT_EQ(t.LineEndAtOrAfter(3, 99), 5u);
  EXPECT_EQ(t.LineEndAtOrAfter(2, 99), 2u);
  EXPECT_EQ(t.LineEndAtOrAfter(-4, 99), 2u);
  EXPECT_EQ(t.LineEndAtOrAfter(6, 99), 99u);
  EXPECT_EQ(t.LineEndAtOrAfter(1000, 99), 99u);
  EXPECT_EQ(t.PastLineEnds(0, 1), 3u);
  EXPECT_EQ(t.PastLineEnds(0, 2), 6u);
  EXPECT_EQ(t.PastLineEnds(0, 3), 8u);
  EXPECT_EQ(t.LineEndsFrom(0), 2u);
  EXPECT_EQ(t.LineEndsFrom(3), 1u);
}

TEST(TtyText, ExportsWithCrLf) {
  TtyText t;
  Append(t, "one\r\ntwo\n\nthree\n");
  std::vector<char> out(t.ExportBytes());
  const std::size_t n = t.ExportCrLf(out.data());
  EXPECT_EQ(std::string(out.data(), n), "one\r\ntwo\r\n\r\nthree\r\n");
}

struct Piece {
  int row, column;
  std::string text;
  bool operator==(const Piece&) const = default;
};

TtyLayout Lay(const TtyText& t, std::uint32_t start, int rows, std::vector<Piece>* pieces) {
  return LayOutTty(
      t, start, [rows](int row) { return row < rows; },
      [pieces](int row, int column, const char* b, std::uint32_t n) {
        pieces->push_back({row, column, std::string(b, n)});
      });
}

TEST(TtyLayout, TwoLinesAndTheCaret) {
  TtyText t;
  Append(t, "a\nb");
  std::vector<Piece> pieces;
  TtyLayout l = Lay(t, 0, 10, &pieces);
  EXPECT_EQ(pieces, (std::vector<Piece>{{0, 0, "a"}, {1, 0, "b"}}));
  EXPECT_TRUE(l.end_reached);
  EXPECT_EQ(l.caret_column, 1);
  EXPECT_EQ(l.caret_row, 1);

  // Drawing from the old length draws only the new text.
  const std::uint32_t old = t.Length();
  Append(t, "cd\n");
  pieces.clear();
  l = Lay(t, old, 10, &pieces);
  EXPECT_EQ(pieces, (std::vector<Piece>{{1, 1, "cd"}}));
  EXPECT_EQ(l.caret_column, 0);  // a final LF puts the caret at the next row's start
  EXPECT_EQ(l.caret_row, 2);
}

TEST(TtyLayout, OverflowCountsTheLineEndsLeft) {
  TtyText t;
  Append(t, "a\nb\nc\nd");
  std::vector<Piece> pieces;
  const TtyLayout l = Lay(t, 0, 2, &pieces);
  EXPECT_FALSE(l.end_reached);
  EXPECT_TRUE(l.overflow);
  EXPECT_EQ(l.line_ends_left, 1u);  // rows "c" and "d" are missing: scroll by 2
  EXPECT_EQ(t.PastLineEnds(t.Top(), l.line_ends_left + 1), 4u);

  TtyText empty;
  pieces.clear();
  const TtyLayout e = Lay(empty, 0, 1, &pieces);
  EXPECT_TRUE(e.end_reached);
  EXPECT_EQ(e.caret_column, 0);
  EXPECT_EQ(e.caret_row, 0);
  EXPECT_TRUE(pieces.empty());
}

TEST(TtyInputQueue, HoldsAllButOneSlotAndWraps) {
  static TtyInputQueue q;  // 32000 bytes: off the stack
  q.Clear();
  for (std::uint32_t i = 0; i < TtyInputQueue::kSlots - 1; ++i) ASSERT_TRUE(q.Push('a'));
  EXPECT_FALSE(q.Push('b'));
  EXPECT_EQ(q.Waiting(), TtyInputQueue::kSlots - 1);
  std::vector<char> out(TtyInputQueue::kSlots);
  EXPECT_EQ(q.Take(out.data(), 31990), 31990u);
  for (char c : {'x', 'y', 'z'}) EXPECT_TRUE(q.Push(c));  // the write index wraps to 0
  EXPECT_EQ(q.Waiting(), 12u);
  EXPECT_EQ(q.Take(out.data(), out.size()), 12u);
  EXPECT_EQ(std::string(out.data() + 9, 3), "xyz");
  EXPECT_EQ(q.Waiting(), 0u);
}

}  // namespace
}  // namespace voded
