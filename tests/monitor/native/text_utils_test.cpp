// The platform-neutral text helpers behind the file, launch, settings and version utilities.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "launch_command.h"
#include "text_convert.h"
#include "text_search.h"
#include "tick_total.h"

namespace voded {
namespace {

struct SearchCase {
  const char* text;
  const char* pattern;
  std::size_t length;
  int expected;
};

// Each row shows part of FindTextNoCase's contract. The result is the match's index from the text
// start, or -1. A match must end within `length`: "def" in "abcdef" is found at 3 with length 6
// but not with length 5. An empty pattern matches at 0 even when length is 0.
TEST(FindTextNoCase, FindsWithinLength) {
  const SearchCase cases[] = {
      {"C:\\Tools\\App.exe", ".EXE", 16, 12},
      {"app.ExE", ".exe", 7, 3},
      {"abc", "", 0, 0},
      {"abc", "", 3, 0},
      {"abcdef", "def", 5, -1},  // would end past the length
      {"abcdef", "def", 6, 3},
      {"ab", "abc", 2, -1},
      {"[a]", "{A}", 3, -1},          // only letters fold: '{' is not '['
      {"\xE9t\xE9", "\xC9T", 3, -1},  // accented letters compare exactly
      {"\xE9t\xE9", "\xE9T", 3, 0},
      {"aaab", "aab", 4, 1},
  };
  // The streamed text names the failing row's inputs, because EXPECT_EQ alone prints only the two
  // indexes.
  for (const auto& c : cases) {
    EXPECT_EQ(FindTextNoCase(c.text, c.pattern, c.length), c.expected)
        << "text \"" << c.text << "\" pattern \"" << c.pattern << "\" length " << c.length;
  }
}

// One row: the name, the index FindExtension returns and the extension text it should copy out.
struct ExtensionCase {
  const char* name;
  std::size_t index;
  const char* extension;
};

// Only the part after the last backslash or drive colon is searched, so the folder's dot in
// "C:\\dir.d\\readme" is ignored. With no extension, the returned index is the name's length (15,
// 8, 0, 5). With several dots the last one wins: "archive.tar.gz" gives 11.
TEST(FindExtension, TakesOnlyTheFilePart) {
  const ExtensionCase cases[] = {
      {"readme.txt", 6, ".txt"},
      {"C:\\dir.d\\readme", 15, ""},  // the folder's dot is not an extension
      {"C:readme", 8, ""},
      {"C:.profile", 2, ".profile"},
      {"archive.tar.gz", 11, ".gz"},
      {"trailing.", 8, "."},
      {"", 0, ""},
      {"noext", 5, ""},
  };
  for (const auto& c : cases) {
    // The buffer is filled with "junk" so that rows without an extension prove FindExtension
    // writes an empty string rather than leaving the buffer as it was.
    char ext[kMaxExtensionChars + 1] = "junk";
    EXPECT_EQ(FindExtension(c.name, ext), c.index) << c.name;
    EXPECT_STREQ(ext, c.extension) << c.name;
  }
}

TEST(FindExtension, CutsALongExtensionToItsBuffer) {
  // "a." followed by 300 'x' bytes puts the dot at index 1 and makes the extension far longer than
  // any buffer.
  const std::string name = "a." + std::string(300, 'x');
  char ext[kMaxExtensionChars + 1];
  // The index still points at the dot, but the copy stops at kMaxExtensionChars characters, which
  // leaves the last byte of the kMaxExtensionChars + 1 buffer for the terminator.
  EXPECT_EQ(FindExtension(name.c_str(), ext), 1u);
  EXPECT_EQ(std::strlen(ext), kMaxExtensionChars);
  EXPECT_EQ(ext[0], '.');
}

// Any ".exe" in any case counts, even inside a folder name or before arguments; "exe.txt" fails
// because the dot must come first.
TEST(LaunchCommand, ExeAnywhereInTheName) {
  EXPECT_TRUE(NamesProgram("tool.exe"));
  EXPECT_TRUE(NamesProgram("C:\\bin.EXE.d\\notes.txt"));
  EXPECT_TRUE(NamesProgram("run.Exe -x"));
  EXPECT_FALSE(NamesProgram("notes.ex"));
  EXPECT_FALSE(NamesProgram("exe.txt"));
}

struct CommandCase {
  const char* command;
  const char* expected;
};

// The first "%1" past the very start is replaced by the name exactly as given, with no quotes
// added; later ones stay. When the command has no usable "%1", a space and the name are appended,
// as the "%1 ed.exe" and "ed.exe %" rows show.
TEST(LaunchCommand, PutsTheNameInTheAssociation) {
  const CommandCase cases[] = {
      {"\"C:\\ed.exe\" \"%1\"", "\"C:\\ed.exe\" \"D:\\a b.txt\""},
      {"ed.exe /open %1 /ro %1", "ed.exe /open D:\\a b.txt /ro %1"},  // the first only
      {"ed.exe", "ed.exe D:\\a b.txt"},
      {"%1 ed.exe", "%1 ed.exe D:\\a b.txt"},  // "%1" at the very start does not count
      {"ed.exe %", "ed.exe % D:\\a b.txt"},
  };
  for (const auto& c : cases) {
    char out[kCommandLineBytes];
    ASSERT_TRUE(FormatAssociationCommand(c.command, "D:\\a b.txt", out, sizeof out)) << c.command;
    EXPECT_STREQ(out, c.expected);
  }
}

TEST(LaunchCommand, FailsCleanlyWhenTheLineDoesNotFit) {
  // A name as long as the whole output buffer cannot fit with any command in front of it.
  const std::string longName(kCommandLineBytes, 'n');
  char out[kCommandLineBytes];
  EXPECT_FALSE(FormatAssociationCommand("ed.exe \"%1\"", longName.c_str(), out, sizeof out));
  // On failure the output is left as an empty string, not as a partly written line.
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(FormatNotepadCommand(longName.c_str(), out, sizeof out));
  char tiny[8];
  // "ed.exe x" needs 8 characters plus a terminator, which is 9 bytes, so the 8-byte buffer is
  // refused.
  EXPECT_FALSE(FormatAssociationCommand("ed.exe", "x", tiny, sizeof tiny));
  // Unlike the association form, the Notepad form puts the name in quotes itself.
  ASSERT_TRUE(FormatNotepadCommand("a b", out, sizeof out));
  EXPECT_STREQ(out, "NOTEPAD.EXE \"a b\"");
}

TEST(CopyFirstPlainLine, KeepsTheFirstPlainLineOnly) {
  const struct {
    const char* value;
    const char* expected;
  } cases[] = {
      {"1.0.1.35", "1.0.1.35"}, {"1.0.1.35\r\nsecond line", "1.0.1.35"},
      {"1.0 b\xE9ta", "1.0 b"}, {"1.0\x7F", "1.0\x7F"},  // 127 is still kept
      {"\tindented", ""},       {"", ""},
  };
  // Copying stops at the first byte below 32 or above 127, such as CR, tab or 0xE9. A leading tab
  // therefore yields "", and 127 is kept.
  for (const auto& c : cases) {
    char out[48];
    CopyFirstPlainLine(c.value, out, sizeof out);
    EXPECT_STREQ(out, c.expected) << c.value;
  }
  // 100 digits into the 48-byte buffer keep 46 characters, so at most size minus 2 characters are
  // copied.
  const std::string longValue(100, '7');
  char out[48];
  CopyFirstPlainLine(longValue.c_str(), out, sizeof out);
  EXPECT_EQ(std::string(out), std::string(46, '7'));
}

// The conversion works in base 10. It skips leading whitespace, takes an optional sign and stops
// at the first non-digit, so "0x10" gives 0 and "12 34" gives 12. Values outside int clamp to
// INT_MAX or INT_MIN instead of wrapping.
TEST(ParseIntPrefix, ConvertsLikeStrtol) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"1000000", 1000000},
      {"abc", 0},
      {" -12", -12},
      {"\t+7x", 7},
      {"", 0},
      {"-", 0},
      {"12 34", 12},
      {"0x10", 0},
      {"2147483647", INT_MAX},
      {"99999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIntPrefix(c.text), c.expected) << '"' << c.text << '"';
}

// MapUserNameForFile rewrites the string in place, byte by byte, as MapUserNameChar maps each one:
// space becomes '_' and slash becomes '-'.
TEST(MapUserName, FollowsTheFileNameTable) {
  char name[] = "A B/C";
  MapUserNameForFile(name);
  EXPECT_STREQ(name, "A_B-C");

  // The table follows no single range rule. 0x01 and CR become '_' while 0x0E stays, ':' and '|'
  // pass through, and every byte from 0x80 up becomes '_'.
  const struct {
    char in;
    char out;
  } cases[] = {
      {'\\', '-'},      {'/', '-'},    {'"', '\''},   {'?', '_'},    {'*', '_'},
      {' ', '_'},       {'<', '_'},    {'>', '_'},    {'\x01', '_'}, {'\r', '_'},
      {'\x0E', '\x0E'}, {':', ':'},    {'|', '|'},    {'a', 'a'},    {'~', '~'},
      {'\x7F', '\x7F'}, {'\x80', '_'}, {'\xE9', '_'}, {'\xFF', '_'},
  };
  for (const auto& c : cases) {
    // The mask prints the byte as 0 to 255 even where char is signed.
    EXPECT_EQ(MapUserNameChar(c.in), c.out) << "byte " << (static_cast<int>(c.in) & 0xFF);
  }
}

// Each reading is halved before counting: 1000 gives 500, 1001 also gives 500 so nothing is added,
// and 1002 adds one unit to make 501.
TEST(TickTotal, CountsTwoMillisecondUnitsAcrossTheWrap) {
  TickTotal t;
  EXPECT_EQ(AdvanceTickTotal(t, 1000), 500u);  // the first reading counts whole
  EXPECT_EQ(AdvanceTickTotal(t, 1001), 500u);
  EXPECT_EQ(AdvanceTickTotal(t, 1002), 501u);
  EXPECT_EQ(AdvanceTickTotal(t, 1002), 501u);

  TickTotal w;
  AdvanceTickTotal(w, 0xFFFFFFF0u);  // half: 0x7FFFFFF8
  // The total is taken after the first reading so that the check below measures only the step
  // across the wrap.
  const std::uint32_t before = w.total;
  // 32 ms later the tick count wrapped to 0x10 (half 8): 16 units, less the one unit the
  // wrap rule leaves out.
  EXPECT_EQ(AdvanceTickTotal(w, 0x10u) - before, 15u);
  // `last` holds the halved reading, 8, which is the base for the next difference.
  EXPECT_EQ(w.last, 8u);
}

}  // namespace
}  // namespace voded
