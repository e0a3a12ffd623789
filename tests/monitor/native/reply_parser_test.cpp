// The reply parser: key lookup, status words, numbers in the C locale, MODE.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "reply_parser.h"

namespace voded {
namespace {

// One row of the FindReplyValue table: name becomes the test's suffix, text is the reply with its
// exact length (so it may hold zero bytes), and max_chars is the most characters copied into the
// destination.
struct LookupCase {
  const char* name;
  std::string text;
  const char* key;
  std::size_t max_chars;
  const char* expected;  // nullptr: not found
};

class FindReplyValueTest : public testing::TestWithParam<LookupCase> {};

TEST_P(FindReplyValueTest, FindsTheValue) {
  const LookupCase& c = GetParam();
  // Filling dest with 'Z' makes a missing terminator show up as trailing Z's in EXPECT_STREQ; 300
  // bytes leaves room for the largest limit, 255, plus its terminator.
  char dest[300];
  std::memset(dest, 'Z', sizeof dest);
  const char* found = FindReplyValue(c.text.data(), c.text.size(), c.key, dest, c.max_chars);
  if (c.expected == nullptr) {
    EXPECT_EQ(found, nullptr);
  } else {
    // On success the result must be dest itself, not a pointer into the reply text.
    ASSERT_EQ(found, dest);
    EXPECT_STREQ(dest, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, FindReplyValueTest,
    testing::Values(LookupCase{"plain", R"(STATUS="IDLE" X="1.5")", "X", 63, "1.5"},
                    LookupCase{"key_ignores_case", R"(status="IDLE")", "STATUS", 255, "IDLE"},
                    LookupCase{"mixed_case_key", R"(rPm="1200")", "RPM", 63, "1200"},
                    LookupCase{"first_occurrence_wins", R"(X="1" X="2")", "X", 63, "1"},
                    LookupCase{"inside_other_text", R"(MAX="7")", "X", 63, "7"},
                    LookupCase{"unclosed_takes_rest", R"(X="12.5 Y="3)", "X", 63, "12.5 Y="},
                    LookupCase{"empty_value", R"(X="")", "X", 63, ""},
                    LookupCase{"missing", R"(Y="1")", "X", 63, nullptr},
                    LookupCase{"needs_quote", R"(X=1.5)", "X", 63, nullptr},
                    LookupCase{"space_before_equals", R"(X ="1")", "X", 63, nullptr},
                    LookupCase{"cut_at_max", R"(COMPUTER="ABCDEFGHIJ")", "COMPUTER", 4, "ABCD"},
                    LookupCase{"pattern_past_length", std::string("X=", 2), "X", 63, nullptr},
                    LookupCase{"zero_bytes_are_text", std::string("\0\0X=\"4\0\"", 8), "X", 63,
                               "4"},
                    LookupCase{"non_ascii_exact", "\xC4=\"1\"", "\xE4", 63, nullptr},
                    LookupCase{"only_pattern", R"(X=")", "X", 63, ""}),
    [](const testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// With length 6 only X="123 is visible, so the value is 123. With length 2 the three-character
// pattern X=" cannot fit.
TEST(FindReplyValue, StopsAtTheGivenLength) {
  const char text[] = R"(X="123456")";
  char dest[64];
  // The value ends where the length ends, even without a closing quote there.
  ASSERT_NE(FindReplyValue(text, 6, "X", dest, 63), nullptr);
  EXPECT_STREQ(dest, "123");
  // The whole pattern must lie within the length.
  EXPECT_EQ(FindReplyValue(text, 2, "X", dest, 63), nullptr);
}

// The match is exact and case-sensitive, with no trimming: IDLE, BUSY, ERROR and MESSAGE give 0,
// 1, 2 and 4, and every other text, including a longer word that starts with one of them, gives
// -1.
TEST(MapStatusWord, OnlyTheFourExactWords) {
  const struct {
    const char* word;
    std::int32_t code;
  } cases[] = {{"IDLE", 0},  {"BUSY", 1},  {"ERROR", 2},    {"MESSAGE", 4},
               {"idle", -1}, {"Busy", -1}, {"IDLE ", -1},   {" IDLE", -1},
               {"", -1},     {"WARN", -1}, {"MESSAGES", -1}};
  // The word is printed in quotes so that a failing row shows its leading or trailing spaces.
  for (const auto& c : cases) EXPECT_EQ(MapStatusWord(c.word), c.code) << '"' << c.word << '"';
}

struct NumberCase {
  const char* text;
  double value;
};

TEST(ParseReplyNumber, ConvertsLikeStrtodInTheCLocale) {
  // Leading blanks are skipped and the number ends at the first character the grammar cannot take:
  // "12.5 Y=" gives 12.5, "1,5" gives 1, and "1e" gives 1 because an exponent mark with no digit
  // after it is left out. Hex works too: 0x1p-2 is 1×2⁻² = 0.25 and -0x.8 is -8/16 = -0.5. A text
  // with no digits gives 0, and so does "0x", which reads only as the leading 0.
  const NumberCase cases[] = {
      {"1.5", 1.5},
      {"  -2.25", -2.25},
      {"\t+3", 3.0},
      {"12.5 Y=", 12.5},
      {"1e3", 1000.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"", 0.0},
      {"abc", 0.0},
      {"-", 0.0},
      {"1,5", 1.0},
      {"0x10", 16.0},
      {"0x1p-2", 0.25},
      {"0x", 0.0},
      {"0xg", 0.0},
      {"-0x.8", -0.5},
      {"1e-400", 0.0},
      {"007", 7.0},
      {"123456.78901", 123456.78901},
      {"-0.00001", -0.00001},
  };
  // EXPECT_EQ compares doubles exactly, so the parser must round each text to the same double the
  // compiler gives the matching literal.
  for (const auto& c : cases) EXPECT_EQ(ParseReplyNumber(c.text), c.value) << '"' << c.text << '"';
  // Too large a value gives infinity with its sign, as strtod's overflow does.
  EXPECT_EQ(ParseReplyNumber("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseReplyNumber("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseReplyNumber("0x1p99999"), std::numeric_limits<double>::infinity());
  // A tiny mantissa with a huge negative exponent must give 0; the exponent's size must not wrap
  // into a large positive one.
  EXPECT_EQ(ParseReplyNumber("0.0000001e-999999999999"), 0.0);
  // Like strtod, INF and nan are read without regard to case.
  EXPECT_EQ(ParseReplyNumber("INF"), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(ParseReplyNumber("nan")));
}

// strtod takes one sign: a second one (or a sign where a digit must follow) ends the number
// before it starts, and an exponent mark whose exponent has no digit is not part of it.
TEST(ParseReplyNumber, ReadsOnlyWhatTheStandardGrammarReads) {
  // Worked examples: in 0x8p+-3 the p+ has no digit after it, so only 0x8 = 8 is read. 0x.p1 has
  // no hex digit, so only the 0 counts. In 1.5e3.5 the number stops at the second dot, giving
  // 1500. 12e2e2 stops at the second e, giving 1200.
  const NumberCase cases[] = {
      {"--5", 0.0},        {"+-5", 0.0},      {"-+5", 0.0},         {"++5", 0.0},
      {" - 5", 0.0},       {"-.5", -0.5},     {"1e+-5", 1.0},       {"1e--5", 1.0},
      {"2E+", 2.0},        {"0x8p+-3", 8.0},  {"0X8p+-24558", 8.0}, {"0x8p", 8.0},
      {"0x.p1", 0.0},      {"0x-1", 0.0},     {".e1", 0.0},         {"-.", 0.0},
      {"1.5e3.5", 1500.0}, {"0x1.8p1x", 3.0}, {"12e2e2", 1200.0},   {"1.e1", 10.0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseReplyNumber(c.text), c.value) << '"' << c.text << '"';
}

// The C library's own conversion is a second implementation of the same grammar: on texts
// at the edges of it, the results must be the same bits (for NaN, the same sign).
TEST(ParseReplyNumber, AgreesWithStrtodAtTheEdges) {
  // strtod is the reference, so it must run in the C locale, where the decimal point is '.'.
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  // These texts sit at the edges of double: -0 carries a sign bit; 4.9e-324 is the smallest
  // subnormal; 2.4e-324 lies below half of it and rounds to 0, while 2.5e-324 rounds up to it.
  // 0x1p-1075 is exactly half and rounds to even, which is 0. 1.8e308 overflows. The rest probe
  // NaN payloads, spelled-out infinities, an extra hex bit past the mantissa, long zero runs and
  // huge exponents.
  const char* texts[] = {"--5",
                         "+-5",
                         "-0",
                         "-1e-400",
                         "4.9e-324",
                         "2.4e-324",
                         "2.5e-324",
                         "1.7976931348623157e308",
                         "1.8e308",
                         "-nan",
                         "nan(12ab)",
                         "+INFINITY",
                         "-infinit",
                         "0x1p-1074",
                         "0x1p-1075",
                         "0x1.fffffffffffff8p1023",
                         "0x.8",
                         "0x1P",
                         "00000000000000000000000000000000000000001e-30",
                         "-0x0p99999999999"};
  for (const char* text : texts) {
    const double expected = std::strtod(text, nullptr);
    const double got = ParseReplyNumber(text);
    // NaN never compares equal, so only NaN-ness and the sign are checked, not the payload.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
      EXPECT_EQ(std::signbit(got), std::signbit(expected)) << '"' << text << '"';
    } else {
      // memcmp compares the bits themselves, so -0 and +0 count as different here, which == would
      // miss.
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
          << '"' << text << "\" gives " << got << ", strtod " << expected;
    }
  }
}

// A locale whose decimal separator is a comma must not change what a reply means. The build
// makes de_DE.UTF-8 and ctest points LOCPATH at it.
TEST(ParseReplyNumber, IgnoresTheProcessLocale) {
  // ASSERT stops the test here if the locale is missing; setlocale leaves the locale unchanged
  // when it fails.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "no de_DE.UTF-8 locale (LOCPATH=" << (std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "")
      << ")";
  // Under a comma locale, strtod stops at the '.' in "12.5" and reads 12, which shows the locale
  // really changed conversion.
  const bool comma_locale = std::strtod("12.5", nullptr) == 12.0;
  EXPECT_TRUE(comma_locale) << "the locale did not change strtod; the test proves little";
  // The parser must still read '.' as the decimal point and stop at ',', whatever the process
  // locale.
  EXPECT_EQ(ParseReplyNumber("12.5"), 12.5);
  EXPECT_EQ(ParseReplyNumber("12,5"), 12.0);
  // The C locale is restored so that later tests in the same process are not affected; the EXPECTs
  // above do not return early, so this line is always reached.
  std::setlocale(LC_ALL, "C");
}

// The reading is decimal: "0x10" reads as 0 and so is false, and "010" reads as ten. Reading stops
// at a dot, so "1.0" is 1 and "0.5" is 0. A value too large to fit still counts as non-zero.
TEST(ParseReplyNonZeroInteger, ReadsLikeStrtol) {
  const struct {
    const char* text;
    bool non_zero;
  } cases[] = {{"1", true},   {" +7", true}, {"-3", true},   {"0", false},
               {"00", false}, {"", false},   {"x1", false},  {"0x10", false},
               {"010", true}, {"1.0", true}, {"0.5", false}, {"99999999999999999999999", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(ParseReplyNonZeroInteger(c.text), c.non_zero) << '"' << c.text << '"';
  }
}

TEST(ReplaceApostrophes, OnlyWithinTheLength) {
  // The swap works in place, and only the first 5 bytes, A='1', are changed; B='2' keeps its
  // apostrophes.
  char text[] = "A='1' B='2'";
  ReplaceApostrophes(text, 5);
  EXPECT_STREQ(text, "A=\"1\" B='2'");
}

// One ReadReplyFields row: the snapshot going in, the one expected out, and the COMPUTER text
// expected.
struct FieldsCase {
  const char* name;
  std::string reply;
  StatusSnapshot before;
  StatusSnapshot after;
  const char* computer;  // nullptr: no COMPUTER
};

// Fields that Snap does not set keep StatusSnapshot's defaults.
StatusSnapshot Snap(std::int32_t status, std::uint8_t mode, double x, double y, double z,
                    double rpm) {
  StatusSnapshot s;
  s.status = status;
  s.mode = mode;
  s.x = x;
  s.y = y;
  s.z = z;
  s.rpm = rpm;
  return s;
}

class ReadReplyFieldsTest : public testing::TestWithParam<FieldsCase> {};

TEST_P(ReadReplyFieldsTest, ReadsTheReply) {
  const FieldsCase& c = GetParam();
  StatusSnapshot snapshot = c.before;
  // The buffer is preset to "junk" and sized for the most COMPUTER characters plus a terminator;
  // its contents are checked only when a COMPUTER value is expected.
  char computer[kComputerValueChars + 1] = "junk";
  const bool has_computer = ReadReplyFields(c.reply.data(), c.reply.size(), snapshot, computer);
  EXPECT_TRUE(SameSnapshot(snapshot, c.after))
      << "status " << snapshot.status << " mode " << int(snapshot.mode) << " x " << snapshot.x
      << " y " << snapshot.y << " z " << snapshot.z << " rpm " << snapshot.rpm;
  EXPECT_EQ(has_computer, c.computer != nullptr);
  if (c.computer) EXPECT_STREQ(computer, c.computer);
}

// Every number starts out non-zero and distinct (mode 1, x to rpm 1 to 4), so each case shows
// which fields a reply overwrote.
const StatusSnapshot kBusyAt = Snap(1, 1, 1, 2, 3, 4);

// With a known status word, x, y, z and rpm are all rewritten, and missing keys become 0; mode
// becomes 0 without MODE, and MODE="CNC" also gives 0. An unknown or lowercase word gives status
// -1, keeps the old numbers, and still reads COMPUTER and MODE. With no STATUS at all, only status
// changes. COMPUTER is cut at 40 characters and is not found past a zero byte, though X still is.
// Numbers are cut at 63 characters: 62 zeros and "12" read as 1. The STATUS value is cut at 255
// characters, leaving "IDLE" plus spaces, which is not an exact word.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReadReplyFieldsTest,
    testing::Values(
        FieldsCase{"status_and_x", R"(STATUS="IDLE" X="1.5")", kBusyAt, Snap(0, 0, 1.5, 0, 0, 0),
                   nullptr},
        FieldsCase{"full",
                   R"(STATUS="BUSY",X="-1.25",Y="2",Z="3.5",RPM="12000",COMPUTER="CNC1",MODE="1")",
                   StatusSnapshot{}, Snap(1, 1, -1.25, 2, 3.5, 12000), "CNC1"},
        FieldsCase{"lowercase_word_keeps_numbers", R"(status="idle" X="9" MODE="0")", kBusyAt,
                   Snap(-1, 0, 1, 2, 3, 4), nullptr},
        FieldsCase{"no_status_touches_nothing_else", R"(X="9" MODE="0" COMPUTER="A")", kBusyAt,
                   Snap(-1, 1, 1, 2, 3, 4), nullptr},
        FieldsCase{"unknown_word_reads_computer_and_mode", R"(STATUS="WARN" COMPUTER="C2")",
                   kBusyAt, Snap(-1, 0, 1, 2, 3, 4), "C2"},
        FieldsCase{"computer_cut_at_40",
                   R"(STATUS="IDLE" COMPUTER=")" + std::string(50, 'C') + "\"", StatusSnapshot{},
                   Snap(0, 0, 0, 0, 0, 0), "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC"},
        FieldsCase{"computer_stops_at_zero_byte",
                   std::string("STATUS=\"IDLE\"\0COMPUTER=\"C3\"", 27), StatusSnapshot{},
                   Snap(0, 0, 0, 0, 0, 0), nullptr},
        FieldsCase{"numbers_after_zero_byte", std::string("STATUS=\"IDLE\"\0X=\"5\"", 20),
                   StatusSnapshot{}, Snap(0, 0, 5, 0, 0, 0), nullptr},
        FieldsCase{"bad_numbers_are_zero", R"(STATUS="ERROR" X="abc" Y="" RPM="1,5")", kBusyAt,
                   Snap(2, 0, 0, 0, 0, 1), nullptr},
        FieldsCase{"long_number_cut_at_63", R"(STATUS="IDLE" X=")" + std::string(62, '0') + "12\"",
                   StatusSnapshot{}, Snap(0, 0, 1, 0, 0, 0), nullptr},
        FieldsCase{"status_value_cut_at_255", R"(STATUS="IDLE)" + std::string(300, ' ') + "\"",
                   kBusyAt, Snap(-1, 0, 1, 2, 3, 4), nullptr},
        FieldsCase{"mode_text", R"(STATUS="MESSAGE" MODE="CNC")", StatusSnapshot{},
                   Snap(4, 0, 0, 0, 0, 0), nullptr}),
    [](const testing::TestParamInfo<FieldsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace voded
