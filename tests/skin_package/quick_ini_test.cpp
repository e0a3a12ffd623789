// TQuickIni: the dialect, queries, changes and packed files.
#include "Lzh.h"
#include "Vuvadidini.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Builds a TQuickIni by loading text through a TStringStream.
std::unique_ptr<TQuickIni> Ini(const std::string& text) {
  auto ini = std::make_unique<TQuickIni>();
  TStringStream stream(text);
  ini->LoadFromStream(&stream);
  return ini;
}

// Joins the list's items with '|', e.g. "One|Two"; an empty list gives "".
std::string Joined(TStrings& list) {
  std::string s;
  for (int i = 0; i < list.Count(); ++i) {
    if (i) s += '|';
    s += list.Get(i);
  }
  return s;
}

// The text SaveToStream writes; the expected values below show every line ending in CR LF.
std::string Saved(const TQuickIni& ini) {
  TStringStream out;
  ini.SaveToStream(&out);
  return out.DataString();
}

std::string Sections(const TQuickIni& ini) {
  TStringList list;
  ini.ReadSections(&list);
  return Joined(list);
}

// Two sections of two keys each, the base for the write, delete and file tests.
const char* const kTwoSections =
    "[First]\r\nAlpha=1\r\nBeta=2\r\n[Second]\r\nGamma=3\r\nDelta=4\r\n";

}  // namespace

// Each row: a definition, a query or change on it, and what it must give.
TEST(QuickIni, DialectAndQueries) {
  // run gets the loaded ini and returns a string to compare with expected.
  struct Case {
    const char* name;
    std::string text;
    std::function<std::string(TQuickIni&)> run;
    std::string expected;
  };
  // Five lines: a header with blanks around it, a key, a comment, an empty line and a key with
  // blanks around '='. The first case shows that only three of them are kept.
  const std::string fiveLines =
      "   [Buttons]   \r\nTopHeight=4\r\n; a comment\r\n\r\n  BottomHeight  =  7  \r\n";
  // Among the rules shown: names match without regard to case, the first matching section or key
  // wins, an empty value counts as missing, and ';' or '#' inside a value or name is kept as text.
  const Case cases[] = {
      {"three of five lines stay", fiveLines,
       [](TQuickIni& i) { return std::to_string(i.Lines().size()); }, "3"},
      {"blanks around = are trimmed", fiveLines,
       [](TQuickIni& i) { return i.ReadString("Buttons", "BottomHeight", "-"); }, "7"},
      {"section in lower case, key in capitals", fiveLines,
       [](TQuickIni& i) { return i.ReadString("buttons", "TOPHEIGHT", "-"); }, "4"},
      {"missing section gives the default", fiveLines,
       [](TQuickIni& i) { return i.ReadString("Nope", "TopHeight", "dflt"); }, "dflt"},
      {"missing key gives the default", fiveLines,
       [](TQuickIni& i) { return i.ReadString("Buttons", "Nope", "dflt"); }, "dflt"},
      {"empty value stops the search", "[S]\nKey=\nKey=late\n",
       [](TQuickIni& i) { return i.ReadString("S", "key", "dflt"); }, "dflt"},
      {"first of two equal keys counts", "[S]\nKey=one\nkey=two\n",
       [](TQuickIni& i) { return i.ReadString("S", "Key", "-"); }, "one"},
      {"first of two equal sections counts", "[S]\nKey=one\n[s]\nKey=two\nOther=x\n",
       [](TQuickIni& i) { return i.ReadString("S", "Other", "none"); }, "none"},
      {"a semicolon after the value is part of it", "[S]\nKey=5 ; five\n",
       [](TQuickIni& i) { return i.ReadString("S", "Key", "-"); }, "5 ; five"},
      {"lines starting with # stay", "[S]\n#Key=1\n",
       [](TQuickIni& i) { return i.ReadString("S", "#key", "-"); }, "1"},
      {"spaces inside brackets belong to the name", "[ Spaced ]\nKey=1\n",
       [](TQuickIni& i) {
         // Only the name with its inner spaces is found, so the second lookup gives its default
         // and the result is "1-".
         return i.ReadString(" Spaced ", "Key", "-") + i.ReadString("Spaced", "Key", "-");
       },
       "1-"},
      {"a zero byte ends the text", std::string("[S]\nKey=1\n\0[T]\nKey=2\n", 22),
       [](TQuickIni& i) { return Sections(i) + "," + i.ReadString("T", "Key", "-"); }, "S,-"},
      {"CR, LF and CR LF all end lines", "[S]\rA=1\nB=2\r\nC=3",
       [](TQuickIni& i) {
         // Each missing key adds only the empty default, so "123" means all three lines were split
         // apart.
         return i.ReadString("S", "a", "") + i.ReadString("S", "b", "") +
                i.ReadString("S", "c", "");
       },
       "123"},
      {"0x prefix reads hexadecimal", "[S]\nV=0x1F\n",
       [](TQuickIni& i) { return std::to_string(i.ReadInteger("S", "V", -1)); }, "31"},
      {"$ prefix reads hexadecimal", "[S]\nV=$ff\n",
       [](TQuickIni& i) { return std::to_string(i.ReadInteger("S", "V", -1)); }, "255"},
      {"trailing letters give the default", "[S]\nV=12px\n",
       [](TQuickIni& i) { return std::to_string(i.ReadInteger("S", "V", -1)); }, "-1"},
      {"negative decimal", "[S]\nV=-42\n",
       [](TQuickIni& i) { return std::to_string(i.ReadInteger("S", "V", 0)); }, "-42"},
      {"bare 0x gives the default", "[S]\nV=0x\n",
       [](TQuickIni& i) { return std::to_string(i.ReadInteger("S", "V", 7)); }, "7"},
      {"bools read through integers", "[S]\nA=0\nB=2\nC=yes\n",
       [](TQuickIni& i) {
         // A=0 is false, B=2 is true, and "yes" is no integer, so C gives its default true: "011".
         return std::string(i.ReadBool("S", "A", true) ? "1" : "0") +
                (i.ReadBool("S", "B", false) ? "1" : "0") +
                (i.ReadBool("S", "C", true) ? "1" : "0");
       },
       "011"},
      {"ReadSection lower-cases the names",
       "[Buttons]\nBitmap=b.bmp\nTopHeight=4\nno equals\nTopHeight=5\n",
       [](TQuickIni& i) {
         // The section is found as "BUTTONS". The line without '=' is dropped, the repeated name
         // is kept, and all names come back lower-cased.
         TStringList l;
         i.ReadSection("BUTTONS", &l);
         return Joined(l);
       },
       "bitmap|topheight|topheight"},
      {"ReadSectionValues gives whole lines", "[S]\nA = 1\nfree text\n[T]\nB=2\n",
       [](TQuickIni& i) {
         // "s" finds [S]; the lines come back unchanged, "free text" included, up to the [T]
         // header.
         TStringList l;
         i.ReadSectionValues("s", &l);
         return Joined(l);
       },
       "A = 1|free text"},
      {"ReadSections drops brackets and blanks", "[ One ]\n[Two]\nx\n",
       [](TQuickIni& i) { return Sections(i); }, "One|Two"},
  };
  // Each case loads its own ini, so no change carries over to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ini = Ini(c.text);
    EXPECT_EQ(c.run(*ini), c.expected);
  }
}

TEST(QuickIni, WriteStringKeepsHeadersInStep) {
  // A new key goes at the end of its section, before [Second], under a lower-cased name. The next
  // read finds Gamma, so the section positions moved along with the insert.
  auto ini = Ini(kTwoSections);
  ini->WriteString("first", "NewKey", "v");
  EXPECT_EQ(Saved(*ini),
            "[First]\r\nAlpha=1\r\nBeta=2\r\nnewkey=v\r\n[Second]\r\nGamma=3\r\nDelta=4\r\n");
  EXPECT_EQ(ini->ReadString("Second", "Gamma", "-"), "3");
  ini->WriteString("Second", "Epsilon", "5");  // the last section: appended at the end
  ini->WriteString("First", "Alpha", "one");   // replaced in place, key lower-cased
  // Integers are written in decimal, e.g. -3 as "-3"; true is written as "1".
  ini->WriteInteger("First", "Count", -3);
  ini->WriteBool("Second", "Flag", true);
  EXPECT_EQ(Saved(*ini),
            "[First]\r\nalpha=one\r\nBeta=2\r\nnewkey=v\r\ncount=-3\r\n[Second]\r\nGamma=3\r\n"
            "Delta=4\r\nepsilon=5\r\nflag=1\r\n");
  // Reading with lower-case names finds the original "Second" and "Delta".
  EXPECT_EQ(ini->ReadInteger("second", "delta", 0), 4);
}

TEST(QuickIni, WriteToMissingSectionAppendsHeaderAndKey) {
  auto ini = Ini(kTwoSections);
  // A missing section is appended as a header followed by its key.
  ini->WriteString("Third", "SomeKey", "x");
  // An empty key for a missing section adds only the header.
  ini->WriteString("Fourth", "", "ignored");
  // An empty key for an existing section changes nothing.
  ini->WriteString("First", "", "ignored");
  EXPECT_EQ(Saved(*ini), std::string(kTwoSections) + "[Third]\r\nsomekey=x\r\n[Fourth]\r\n");
  EXPECT_EQ(Sections(*ini), "First|Second|Third|Fourth");
  EXPECT_EQ(ini->ReadString("third", "SOMEKEY", "-"), "x");
}

TEST(QuickIni, DeleteKeyMatchesOnlyAsGiven) {
  auto ini = Ini(kTwoSections);
  ini->DeleteKey("First", "Alpha");  // the name is "alpha": no match
  EXPECT_EQ(ini->ReadString("First", "Alpha", "-"), "1");
  // The lower-case name matches, and the line is removed.
  ini->DeleteKey("First", "alpha");
  EXPECT_EQ(ini->ReadString("First", "Alpha", "-"), "-");
  EXPECT_EQ(ini->ReadString("Second", "Gamma", "-"), "3");
  // Zeta goes after Beta, now the last line of [First].
  ini->WriteString("First", "Zeta", "z");
  EXPECT_EQ(Saved(*ini), "[First]\r\nBeta=2\r\nzeta=z\r\n[Second]\r\nGamma=3\r\nDelta=4\r\n");
}

TEST(QuickIni, EraseSectionLeavesABlankUnlessFirst) {
  auto ini = Ini(std::string(kTwoSections) + "[Third]\r\nEta=7\r\n");
  // The section's header and keys are removed and one empty line stays in their place.
  ini->EraseSection("second");
  EXPECT_EQ(Saved(*ini), "[First]\r\nAlpha=1\r\nBeta=2\r\n\r\n[Third]\r\nEta=7\r\n");
  EXPECT_EQ(Sections(*ini), "First|Third");
  EXPECT_EQ(ini->ReadString("Third", "Eta", "-"), "7");
  ini->EraseSection("First");  // its lines run up to [Third], the blank included
  EXPECT_EQ(Saved(*ini), "[Third]\r\nEta=7\r\n");
  ini->WriteString("Third", "Theta", "8");
  EXPECT_EQ(ini->ReadString("Third", "Theta", "-"), "8");
  // Erasing a missing section does nothing.
  ini->EraseSection("Missing");
  EXPECT_EQ(Sections(*ini), "Third");
}

TEST(QuickIni, SetIniFileAndClear) {
  TStringList list;
  list.Add("[A]");
  list.Add("k=v");
  list.Add("[B]");
  TQuickIni ini;
  // Lines come from the list given, so the sections and keys are read from it.
  ini.SetIniFile(&list);
  EXPECT_EQ(Sections(ini), "A|B");
  EXPECT_EQ(ini.ReadString("a", "K", "-"), "v");
  ini.Clear();
  EXPECT_EQ(Sections(ini), "");
  EXPECT_TRUE(ini.Lines().empty());
  ini.LoadFromStream(nullptr);  // nothing happens
  // The name is only stored and read back; nothing is loaded.
  ini.SetFileName("skin.ini");
  EXPECT_EQ(ini.FileName(), "skin.ini");
}

TEST(QuickIni, LoadStartsAtTheStreamPosition) {
  TStringStream stream("[Skip]\r\n[Keep]\r\nk=1\r\n");
  // "[Skip]\r\n" is 8 bytes, so loading starts at "[Keep]".
  stream.SetPosition(8);
  TQuickIni ini;
  ini.LoadFromStream(&stream);
  EXPECT_EQ(Sections(ini), "Keep");
}

class QuickIniFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's address keeps each test's folder apart, and TearDown removes the folder.
    FDir = std::filesystem::temp_directory_path() /
           ("quick_ini_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  // Full path of a file inside this test's folder.
  String Path(const char* name) const { return (FDir / name).string(); }

  std::filesystem::path FDir;
};

TEST_F(QuickIniFiles, PlainAndPackedFilesRoundTrip) {
  auto ini = Ini(kTwoSections);
  ini->WriteString("Second", "Added", "yes");
  ini->SaveToFile(Path("plain.ini"));
  ini->SavetoZip(Path("packed.ini"));

  TQuickIni plain, packed;
  plain.LoadFromFile(Path("plain.ini"));
  packed.LoadFromZip(Path("packed.ini"));
  EXPECT_EQ(plain.Lines(), ini->Lines());
  EXPECT_EQ(packed.Lines(), ini->Lines());

  // The packed file is the length word and the code of the saved text.
  TMemoryStream file;
  file.LoadFromFile(Path("packed.ini"));
  const std::string text = Saved(*ini);
  // The file must hold exactly the LzhCompress output of the saved text.
  const auto expected =
      LzhCompress({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  ASSERT_EQ(file.Size(), static_cast<std::int64_t>(expected.size()));
  EXPECT_EQ(std::memcmp(file.Memory(), expected.data(), expected.size()), 0);
}

// The packed form's bytes as the separate reference coder (lzh_reference.py pack) gives
// them for this text: the length word 57, then the code.
const std::uint8_t kPackedColoursAndSkins[] = {
    0x39, 0x00, 0x00, 0x00, 0xf3, 0xf3, 0xff, 0x7f, 0x8c, 0x30, 0x1f, 0xf7, 0xff, 0xd3, 0x99,
    0xcb, 0x7b, 0xb0, 0x40, 0x2e, 0xae, 0x7e, 0xbe, 0x5e, 0xdf, 0x7f, 0xc7, 0x93, 0xbe, 0xad,
    0xe1, 0xeb, 0x2a, 0xef, 0xf8, 0x95, 0xb5, 0xf8, 0x35, 0x97, 0xb7, 0x98, 0xbd, 0xff, 0xbf,
    0xd6, 0xde, 0x34, 0x40, 0x05, 0x67, 0x81, 0x7f, 0x4f, 0x72, 0x5d, 0x94, 0x5b, 0xca, 0x2a,
    0x13, 0xc0};
// 11 + 24 + 9 + 13 = 57 bytes, the length word at the start of the table above.
const char kColoursAndSkins[] =
    "[Colours]\r\nbuttonface=227 238 253\r\n[Skins]\r\nversion=200\r\n";

TEST_F(QuickIniFiles, PackedFileHoldsTheReferenceCodersBytes) {
  // Checks both ways: saving gives the reference bytes, and loading those bytes gives the same
  // lines.
  auto ini = Ini(kColoursAndSkins);
  ini->SavetoZip(Path("reference.ini"));
  TMemoryStream file;
  file.LoadFromFile(Path("reference.ini"));
  ASSERT_EQ(file.Size(), static_cast<std::int64_t>(sizeof kPackedColoursAndSkins));
  EXPECT_EQ(std::memcmp(file.Memory(), kPackedColoursAndSkins, sizeof kPackedColoursAndSkins), 0);

  std::FILE* f = std::fopen(Path("given.ini").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(kPackedColoursAndSkins, 1, sizeof kPackedColoursAndSkins, f);
  std::fclose(f);
  TQuickIni given;
  given.LoadFromZip(Path("given.ini"));
  // "ButtonFace" finds the stored "buttonface", and "skins" finds [Skins].
  EXPECT_EQ(given.ReadString("Colours", "ButtonFace", "-"), "227 238 253");
  EXPECT_EQ(given.ReadInteger("skins", "Version", 0), 200);
  EXPECT_EQ(given.Lines(), ini->Lines());
}

TEST_F(QuickIniFiles, PackedFileWithLongerLengthStillLoads) {
  // A length word larger than the code: the text is followed by bytes decoded
  // from zero bits, and the parse sees them as more lines.
  const std::string text = "[S]\r\nKey=1\r\n";
  auto packed = LzhCompress({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  // The text is 12 bytes; setting the low byte of the length word to 200 states 200, so 188 more
  // bytes follow the text. The key is still found first.
  packed[0] = 200;
  std::FILE* f = std::fopen(Path("long.ini").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(packed.data(), 1, packed.size(), f);
  std::fclose(f);
  TQuickIni ini;
  ini.LoadFromZip(Path("long.ini"));
  EXPECT_EQ(ini.ReadString("S", "Key", "-"), "1");
}

TEST_F(QuickIniFiles, OversizedPackedLengthIsRefused) {
  const std::uint8_t bad[] = {0x00, 0x00, 0x00, 0x10, 0xE6, 0x80};  // 256 MiB stated
  std::FILE* f = std::fopen(Path("big.ini").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bad, 1, sizeof bad, f);
  std::fclose(f);
  TQuickIni ini;
  EXPECT_THROW(ini.LoadFromZip(Path("big.ini")), ElzhException);
  // A missing file throws EFOpenError rather than loading nothing.
  EXPECT_THROW(ini.LoadFromFile(Path("missing.ini")), EFOpenError);
}
