/*
 * Checks the monthly CSV status history: file names, times with a UTC offset, how
 * FormatHistoryLine writes a record and how ParseHistory reads a file back. Record builds each
 * test record through ParseHistoryTime, so every literal time is also checked as valid.
 * ParseHistory keeps only lines that match the written shape exactly, dropping torn, malformed or
 * binary lines while still reading the good lines around them. Numbers are written and read with
 * '.' whatever LC_NUMERIC says.
 */
#include "status_history.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <string>

namespace voded {
namespace {

// EXPECT is used rather than ASSERT because gtest's ASSERT macros cannot be used in a function
// that returns a value.
HistoryRecord Record(const char* time, std::int32_t status, std::uint8_t mode, double x, double y,
                     double z, double rpm, const char* computer) {
  HistoryRecord r;
  EXPECT_TRUE(ParseHistoryTime(time, r.time)) << time;
  r.snapshot.status = status;
  r.snapshot.mode = mode;
  r.snapshot.x = x;
  r.snapshot.y = y;
  r.snapshot.z = z;
  r.snapshot.rpm = rpm;
  r.computer = computer;
  return r;
}

TEST(StatusHistoryTest, FileNameAndTimeText) {
  // The month is zero-padded to two digits.
  EXPECT_EQ(HistoryFileName(2026, 1), "history-2026-01.csv");
  EXPECT_EQ(HistoryFileName(2026, 12), "history-2026-12.csv");

  struct Case {
    HistoryTime time;
    const char* text;
  };
  // The last field is the offset in minutes: 60 becomes +01:00, -330 becomes -05:30 and 840
  // becomes +14:00. The leap day 2024-02-29 must be accepted.
  const Case cases[] = {
      {{2026, 12, 13, 17, 55, 1, 60}, "2026-12-13T17:55:01+01:00"},
      {{2026, 3, 1, 0, 0, 0, 0}, "2026-03-01T00:00:00+00:00"},
      {{2025, 7, 4, 9, 5, 59, -330}, "2025-07-04T09:05:59-05:30"},
      {{2024, 2, 29, 23, 59, 59, 840}, "2024-02-29T23:59:59+14:00"},
  };
  // Each text is parsed back and formatted again, and the offset must come back unchanged.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatHistoryTime(c.time), c.text);
    HistoryTime back;
    ASSERT_TRUE(ParseHistoryTime(c.text, back)) << c.text;
    EXPECT_EQ(FormatHistoryTime(back), c.text);
    EXPECT_EQ(back.offset_minutes, c.time.offset_minutes) << c.text;
  }
}

TEST(StatusHistoryTest, BadTimesAreRefused) {
  // Refused: a space in place of T, a Z suffix, an offset with no colon, month 13 or 00, 29
  // February in a non-leap year, 31 April, hour 24, minute or second 60, offsets past +14:00 or
  // with 60 minutes, a non-digit in the day, a sign before the year, and trailing text.
  for (const char* text :
       {"", "2026-12-13 17:55:01+01:00", "2026-12-13T17:55:01Z", "2026-12-13T17:55:01+0100",
        "2026-13-13T17:55:01+01:00", "2026-00-13T17:55:01+01:00", "2025-02-29T17:55:01+01:00",
        "2026-04-31T17:55:01+01:00", "2026-12-13T24:00:00+01:00", "2026-12-13T17:60:01+01:00",
        "2026-12-13T17:55:60+01:00", "2026-12-13T17:55:01+15:00", "2026-12-13T17:55:01+01:60",
        "2026-12-1aT17:55:01+01:00", "+026-12-13T17:55:01+01:00", "2026-12-13T17:55:01+01:00 "}) {
    HistoryTime t;
    EXPECT_FALSE(ParseHistoryTime(text, t)) << text;
  }
}

TEST(StatusHistoryTest, LinesAsWritten) {
  struct Case {
    HistoryRecord record;
    const char* line;
  };
  // Worked values: -0.000004 prints as -0.00000 and keeps its sign, rpm 17210.4 prints as 17210,
  // and rpm 0.5 prints as 0. The computer is always quoted, with inner quotes doubled: A,B"C
  // becomes "A,B""C", and two quotes become six in all. CR, LF and tab each become '?'.
  const Case cases[] = {
      {Record("2026-12-13T17:55:01+01:00", 1, 1, 120.0, 60.0, -2.5, 18000.0, "MILL7"),
       "2026-12-13T17:55:01+01:00,busy,CNC,120.00000,60.00000,-2.50000,18000,\"MILL7\"\r\n"},
      {Record("2026-12-13T18:00:00+01:00", -1, 0, 0.0, 0.0, 25.0, 0.0, "MILL7"),
       "2026-12-13T18:00:00+01:00,unreachable,CAM,0.00000,0.00000,25.00000,0,\"MILL7\"\r\n"},
      {Record("2026-12-13T18:00:00-05:30", 2, 1, 196.084521, -0.000004, 1e6, 17210.4, "A"),
       "2026-12-13T18:00:00-05:30,error,CNC,196.08452,-0.00000,1000000.00000,17210,\"A\"\r\n"},
      {Record("2026-12-13T18:00:00+00:00", 4, 1, 0.5, 0.25, 0.125, 0.5, ""),
       "2026-12-13T18:00:00+00:00,message,CNC,0.50000,0.25000,0.12500,0,\"\"\r\n"},
      {Record("2026-12-13T18:00:00+00:00", 0, 1, 0, 0, 0, 0, "A,B\"C"),
       "2026-12-13T18:00:00+00:00,idle,CNC,0.00000,0.00000,0.00000,0,\"A,B\"\"C\"\r\n"},
      {Record("2026-12-13T18:00:00+00:00", 0, 1, 0, 0, 0, 0, "\"\""),
       "2026-12-13T18:00:00+00:00,idle,CNC,0.00000,0.00000,0.00000,0,\"\"\"\"\"\"\r\n"},
      // A line end in a name would split the record.
      {Record("2026-12-13T18:00:00+00:00", 0, 1, 0, 0, 0, 0, "A\r\nB\tC"),
       "2026-12-13T18:00:00+00:00,idle,CNC,0.00000,0.00000,0.00000,0,\"A??B?C\"\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatHistoryLine(c.record), c.line);
}

TEST(StatusHistoryTest, NumbersIgnoreTheLocale) {
  // The locale name is copied into a std::string because the pointer setlocale returns may be
  // overwritten by the next setlocale call.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old != nullptr ? old : "C";
  // The native build makes de_DE.UTF-8 and ctest points LOCPATH at it.
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
      << "no de_DE.UTF-8 locale (LOCPATH=" << (std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "")
      << ")";
  const std::string line =
      FormatHistoryLine(Record("2026-12-13T18:00:00+00:00", 1, 1, 1.5, 0, 0, 2.0, "M"));
  const auto records = ParseHistory(line);
  // The locale is restored before the ASSERT below, because a failed ASSERT returns at once and
  // would leave de_DE set for later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(line, "2026-12-13T18:00:00+00:00,busy,CNC,1.50000,0.00000,0.00000,2,\"M\"\r\n");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].snapshot.x, 1.5);
}

TEST(StatusHistoryTest, ReadsWhatWasWritten) {
  const HistoryRecord written[] = {
      Record("2026-12-13T17:55:01+01:00", 1, 1, 120.0, 60.0, -2.5, 18000.0, "A,B\"C"),
      Record("2026-12-13T17:56:00+01:00", -1, 0, 0.25, -1.0, 25.0, 0.0, ""),
  };
  // The header comes first, as in a real file; ParseHistory must skip it and return only the two
  // records.
  std::string file = kHistoryHeader;
  for (const HistoryRecord& r : written) file += FormatHistoryLine(r);
  const auto read = ParseHistory(file);
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(FormatHistoryTime(read[i].time), FormatHistoryTime(written[i].time));
    EXPECT_EQ(read[i].snapshot.status, written[i].snapshot.status);
    EXPECT_EQ(read[i].snapshot.mode, written[i].snapshot.mode);
    EXPECT_EQ(read[i].snapshot.x, written[i].snapshot.x);
    EXPECT_EQ(read[i].snapshot.y, written[i].snapshot.y);
    EXPECT_EQ(read[i].snapshot.z, written[i].snapshot.z);
    EXPECT_EQ(read[i].snapshot.rpm, written[i].snapshot.rpm);
    EXPECT_EQ(read[i].computer, written[i].computer);
  }
}

// Each input holds the good lines `kGood` and the test counts which survive; the expected
// computers are written out per case.
constexpr char kGood1[] =
    "2026-12-13T08:00:00+01:00,idle,CNC,0.00000,0.00000,25.00000,0,\"M1\"\r\n";
// This line ends with a bare LF, not CRLF, and must still be read.
constexpr char kGood2[] = "2026-12-13T08:05:00+01:00,busy,CAM,1.00000,2.00000,3.00000,4,\"M2\"\n";

TEST(StatusHistoryTest, SkipsTornAndMalformedLines) {
  const std::string good = std::string(kHistoryHeader) + kGood1 + kGood2;
  std::string binary;
  // 4096 fixed non-text bytes; no record may come out of them.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  // A 1 MiB line must be dropped without losing the line after it; at the end of the file it is
  // dropped as a torn line.
  const std::string megabyte_line(1 << 20, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> computers;
  };
  const std::string full = kGood1;
  // Each torn case cuts the end off a copy of kGood1. Even a line missing only its final LF is
  // dropped. Once a line end is added, what remains still fails: an unclosed quote, an empty last
  // field, or too few fields. A line must have exactly eight fields, numbers must not be quoted, a
  // quote ends at the end of the line rather than running on, and anything after the closing
  // quote, a stray quote, a lone CR or a control character rejects the line.
  const Case cases[] = {
      {"whole file", good, {"M1", "M2"}},
      {"empty", "", {}},
      {"header only", kHistoryHeader, {}},
      {"no header", std::string(kGood1) + kGood2, {"M1", "M2"}},
      // A crash mid-line leaves any prefix of a line; none of them is taken.
      {"torn in the name", good + full.substr(0, full.size() - 5), {"M1", "M2"}},
      {"torn before the quote", good + full.substr(0, full.size() - 3), {"M1", "M2"}},
      {"torn before the line end", good + full.substr(0, full.size() - 2), {"M1", "M2"}},
      {"torn between CR and LF", good + full.substr(0, full.size() - 1), {"M1", "M2"}},
      {"torn line ended by the next run",
       good + full.substr(0, 30) + "\r\n" + kGood1,
       {"M1", "M2", "M1"}},
      {"torn after the last comma, ended",
       good + full.substr(0, full.size() - 6) + "\r\n",
       {"M1", "M2"}},
      {"torn in the name, ended", good + full.substr(0, full.size() - 4) + "\r\n", {"M1", "M2"}},
      {"torn in the rpm, ended", good + full.substr(0, full.size() - 8) + "\r\n", {"M1", "M2"}},
      {"garbage between",
       std::string(kGood1) + "hello,world\r\n,,,,,,,\r\n" + kGood2,
       {"M1", "M2"}},
      {"unknown status",
       std::string(kGood1) +
           "2026-12-13T08:01:00+01:00,paused,CNC,0.00000,0.00000,0.00000,0,\"X\"\r\n",
       {"M1"}},
      {"bad mode",
       std::string(kGood1) +
           "2026-12-13T08:01:00+01:00,idle,cnc,0.00000,0.00000,0.00000,0,\"X\"\r\n",
       {"M1"}},
      {"bad number",
       std::string(kGood1) + "2026-12-13T08:01:00+01:00,idle,CNC,0.0.0,0.00000,0.00000,0,\"X\"\r\n",
       {"M1"}},
      {"number with a comma inside quotes",
       std::string(kGood1) +
           "2026-12-13T08:01:00+01:00,idle,CNC,\"0,5\",0.00000,0.00000,0,\"X\"\r\n",
       {"M1"}},
      {"bad time",
       std::string(kGood1) +
           "2026-02-30T08:01:00+01:00,idle,CNC,0.00000,0.00000,0.00000,0,\"X\"\r\n",
       {"M1"}},
      {"nine fields",
       std::string(kGood1) + "2026-12-13T08:01:00+01:00,idle,CNC,0,0,0,0,\"X\",\"Y\"\r\n",
       {"M1"}},
      {"seven fields",
       std::string(kGood1) + "2026-12-13T08:01:00+01:00,idle,CNC,0,0,0,\"X\"\r\n",
       {"M1"}},
      {"unclosed quote does not swallow the next line",
       std::string("2026-12-13T08:01:00+01:00,idle,CNC,0,0,0,0,\"X\r\n") + kGood1,
       {"M1"}},
      {"text after the closing quote",
       std::string("2026-12-13T08:01:00+01:00,idle,CNC,0,0,0,0,\"X\"Y\r\n") + kGood2,
       {"M2"}},
      {"stray quote in a field",
       std::string("2026-12-13T08:01:00+01:00,idle,CNC,0,0,0,0,X\"Y\r\n") + kGood2,
       {"M2"}},
      {"lone CR inside a line",
       std::string("2026-12-13T08:01:00+01:00,idle,CNC,0\r,0,0,0,\"X\"\r\n") + kGood2,
       {"M2"}},
      {"control character in the name",
       std::string("2026-12-13T08:01:00+01:00,idle,CNC,0,0,0,0,\"X\x01\"\r\n") + kGood2,
       {"M2"}},
      {"a 1 MB line", std::string(kGood1) + megabyte_line + "\r\n" + kGood2, {"M1", "M2"}},
      {"a 1 MB torn last line", std::string(kGood1) + megabyte_line, {"M1"}},
      {"binary bytes", binary, {}},
      {"binary then a line", binary + "\n" + kGood2, {"M2"}},
      {"NUL bytes in a line",
       std::string(kGood1) + std::string("2026-12-13\0T08", 14) + "\r\n" + kGood2,
       {"M1", "M2"}},
  };
  // The list of computer names shows, in order, which lines survived.
  for (const Case& c : cases) {
    const auto records = ParseHistory(c.text);
    std::vector<std::string> computers;
    for (const auto& r : records) computers.push_back(r.computer);
    EXPECT_EQ(computers, c.computers) << c.name;
  }
}

TEST(StatusHistoryTest, ReadsNumbersExactly) {
  // Coordinates accept nan and inf, the -03:00 offset becomes -180 minutes, error maps to 2 and
  // CAM to mode 0, and the quoted field """M""" decodes to "M".
  const auto records =
      ParseHistory("2026-12-13T08:05:00-03:00,error,CAM,-1.25000,nan,inf,17210,\"\"\"M\"\"\"\r\n");
  ASSERT_EQ(records.size(), 1u);
  const HistoryRecord& r = records[0];
  EXPECT_EQ(r.time.year, 2026);
  EXPECT_EQ(r.time.month, 12);
  EXPECT_EQ(r.time.day, 13);
  EXPECT_EQ(r.time.hour, 8);
  EXPECT_EQ(r.time.minute, 5);
  EXPECT_EQ(r.time.offset_minutes, -180);
  EXPECT_EQ(r.snapshot.status, 2);
  EXPECT_EQ(r.snapshot.mode, 0);
  EXPECT_EQ(r.snapshot.x, -1.25);
  EXPECT_TRUE(std::isnan(r.snapshot.y));
  EXPECT_TRUE(std::isinf(r.snapshot.z));
  EXPECT_EQ(r.snapshot.rpm, 17210.0);
  EXPECT_EQ(r.computer, "\"M\"");
}

}  // namespace
}  // namespace voded
