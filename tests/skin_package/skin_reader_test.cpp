// TSkinReader: the six versions, lookups, and damaged packages.
#include "Lzh.h"
#include "Skinread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies each character of the text as one byte, with no terminating zero.
Bytes ToBytes(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Four members in package order: a 300-byte picture whose byte i is i * 7 cut to eight bits (byte
// 40 is 280 - 256 = 24), a 40-byte run, an empty member and a definition. The mixed-case names let
// the tests check that the reader lower-cases them.
std::vector<TSkinMember> SampleMembers() {
  Bytes picture(300);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7);
  return {{"VoDED__Buttons.bmp", picture},
          {"checkbox.bmp", Bytes(40, 0xAB)},
          {"empty.bmp", {}},
          {"Skin.ini", ToBytes("[Buttons]\r\nBitmap=VoDED__Buttons.bmp\r\n")}};
}

// The stream is rewound after writing, so the reader starts at the first byte. An empty vector
// leaves the stream cleared with nothing written.
void Fill(TMemoryStream& stream, const Bytes& bytes) {
  stream.Clear();
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  stream.SetPosition(0);
}

// Copies all Size() bytes from the start of the memory, wherever the position stands.
Bytes Contents(TMemoryStream& stream) {
  const auto* p = static_cast<const std::uint8_t*>(stream.Memory());
  return Bytes(p, p + stream.Size());
}

// Records the notices shown while it lives.
class NoticeRecorder {
 public:
  // The hook captures this, so the recorder has to stay in place while the hook is installed. The
  // destructor puts back whichever hook was installed before.
  NoticeRecorder() {
    FPrevious = SetSkinNoticeHook([this](const String& text) { Notices.push_back(text); });
  }
  ~NoticeRecorder() { SetSkinNoticeHook(std::move(FPrevious)); }
  std::vector<String> Notices;

 private:
  TSkinNoticeHook FPrevious;
};

class SkinReaderTest : public ::testing::Test {
 protected:
  // The stream is local, so the reader has to take what it needs during Loadfromstream.
  bool LoadBytes(const Bytes& packageStream) {
    TMemoryStream stream;
    Fill(stream, packageStream);
    return Reader.Loadfromstream(&stream);
  }
  // Also checks that readfile leaves the destination rewound to 0, ready for whoever reads the
  // member next.
  Bytes Member(const String& name) {
    TMemoryStream out;
    Reader.readfile(name, &out);
    EXPECT_EQ(out.Position(), 0);
    return Contents(out);
  }

  // Declared before Reader, so it is built first and destroyed last, and it records every notice
  // the reader gives.
  NoticeRecorder Recorder;
  TSkinReader Reader;
};

}  // namespace

TEST_F(SkinReaderTest, EveryVersionLoadsFromAStream) {
  const auto members = SampleMembers();
  // PackSkinPackage output is loaded as it stands, while the literal packages below go through
  // LzhCompress first. Names come back lower-cased in package order, and Sizes(1) is the 40-byte
  // checkbox.
  for (std::int32_t version : TSkinReader::KnownVersions) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(LoadBytes(PackSkinPackage(version, members))) << Reader.LastError();
    EXPECT_EQ(Reader.Version(), version);
    ASSERT_EQ(Reader.Count(), 4);
    EXPECT_EQ(Reader.Names()->Get(0), "voded__buttons.bmp");
    EXPECT_EQ(Reader.Names()->Get(3), "skin.ini");
    EXPECT_EQ(Reader.Sizes(1), 40);
    // Compares every member, including the empty one.
    for (const TSkinMember& m : members) EXPECT_EQ(Member(m.Name), m.Data) << m.Name;
  }
  // A successful load gives no notice.
  EXPECT_TRUE(Recorder.Notices.empty());
}

// Each version's package written byte by byte from the format: the version word, the
// length of the name text, two words, the extra header of that version, the names, the
// sizes and the contents. Neither the writer nor the reader's own offsets are consulted.
namespace {

struct LiteralVersion {
  std::int32_t version;
  std::uint8_t word[4];  // the version, little-endian
  std::size_t extra;     // bytes between the 16-byte header and the names
};
// The extra column moves the start of the names to 16 + extra, for example 16 + 69 = 85 for 70000.
// That is the offset the damaged-package test uses.
const LiteralVersion kLiteralVersions[] = {
    {20000, {0x20, 0x4E, 0x00, 0x00}, 0},   {30000, {0x30, 0x75, 0x00, 0x00}, 256},
    {40000, {0x40, 0x9C, 0x00, 0x00}, 80},  {50000, {0x50, 0xC3, 0x00, 0x00}, 48},
    {60000, {0x60, 0xEA, 0x00, 0x00}, 117}, {70000, {0x70, 0x11, 0x01, 0x00}, 69},
};

// "Pic.bmp" (3 bytes) and "skin.ini" (5 bytes); `filler` fills the unread words and the
// extra header.
Bytes LiteralPackage(const LiteralVersion& v, std::uint8_t filler) {
  // Layout: the version word, the names length, 8 + extra filler bytes, the 19 name bytes, two
  // 4-byte sizes (3 and 5), then the 3 + 5 content bytes. For 70000 that is 16 + 69 + 19 + 8 + 8 =
  // 120 bytes.
  Bytes p(v.word, v.word + 4);
  // "Pic.bmp\r\n" is 9 bytes and "skin.ini\r\n" is 10, so 19.
  const std::uint8_t names_length[] = {19, 0, 0, 0};  // "Pic.bmp\r\nskin.ini\r\n"
  p.insert(p.end(), names_length, names_length + 4);
  // The 8 bytes are the two words after the length. The extra bytes are the version's own header.
  p.insert(p.end(), 8 + v.extra, filler);
  const std::string names = "Pic.bmp\r\nskin.ini\r\n";
  p.insert(p.end(), names.begin(), names.end());
  const std::uint8_t sizes[] = {3, 0, 0, 0, 5, 0, 0, 0};
  p.insert(p.end(), sizes, sizes + 8);
  const std::uint8_t contents[] = {0x01, 0x02, 0x03, '[', 'S', ']', '\r', '\n'};
  p.insert(p.end(), contents, contents + 8);
  return p;
}

}  // namespace

// The filler 0xEE shows that the reader takes nothing from the unread words or the extra header.
// "PIC.BMP" shows that lookup matches the lower-cased names.
TEST_F(SkinReaderTest, EveryVersionReadsAPackageWrittenFromTheFormat) {
  for (const LiteralVersion& v : kLiteralVersions) {
    SCOPED_TRACE(v.version);
    const Bytes literal = LiteralPackage(v, 0xEE);
    ASSERT_EQ(literal.size(), 16 + v.extra + 19 + 8 + 8);
    ASSERT_TRUE(LoadBytes(LzhCompress(literal))) << Reader.LastError();
    EXPECT_EQ(Reader.Version(), v.version);
    ASSERT_EQ(Reader.Count(), 2);
    EXPECT_EQ(Reader.Names()->Get(0), "pic.bmp");
    EXPECT_EQ(Reader.Names()->Get(1), "skin.ini");
    EXPECT_EQ(Member("PIC.BMP"), (Bytes{1, 2, 3}));
    EXPECT_EQ(Member("skin.ini"), ToBytes("[S]\r\n"));
  }
  EXPECT_TRUE(Recorder.Notices.empty());
}

// BuildSkinPackage gives the uncompressed layout. It must match the literal with zero filler, so
// the writer leaves the unread words and the extra header zeroed.
TEST(SkinPackageWriter, WritesEachVersionAsTheFormatSays) {
  const std::vector<TSkinMember> members = {{"Pic.bmp", {1, 2, 3}}, {"skin.ini", ToBytes("[S]\r\n")}};
  for (const LiteralVersion& v : kLiteralVersions) {
    EXPECT_EQ(BuildSkinPackage(v.version, members), LiteralPackage(v, 0x00)) << v.version;
  }
}

TEST_F(SkinReaderTest, ExtraHeaderIsNotRead) {
  for (std::int32_t version : TSkinReader::KnownVersions) {
    Bytes package = BuildSkinPackage(version, SampleMembers());
    // Bytes 4 to 7 hold the names length and are left alone. Everything from byte 8 up to the
    // names is overwritten.
    for (std::int32_t i = 8; i < TSkinReader::NamesOffset(version); ++i) package[i] = 0xEE;
    EXPECT_TRUE(LoadBytes(LzhCompress(package))) << version;
  }
}

// A null stream is refused with exactly one notice.
TEST_F(SkinReaderTest, NullStreamIsRefused) {
  EXPECT_FALSE(Reader.Loadfromstream(nullptr));
  EXPECT_EQ(Recorder.Notices, std::vector<String>{"invalid skin!"});
}

TEST_F(SkinReaderTest, LookupIgnoresCaseAndMissingMembersAreEmpty) {
  ASSERT_TRUE(LoadBytes(PackSkinPackage(70000, SampleMembers())));
  const Bytes expected = SampleMembers()[0].Data;
  EXPECT_EQ(Member("VoDED__Buttons.bmp"), expected);
  EXPECT_EQ(Member("VODED__BUTTONS.BMP"), expected);
  EXPECT_EQ(Member("voded__buttons.bmp"), expected);
  EXPECT_TRUE(Member("absent.bmp").empty());
  EXPECT_TRUE(Member("empty.bmp").empty());
  // A name without its extension finds nothing, because only whole names match.
  EXPECT_TRUE(Member("voded__buttons").empty()) << "names match whole";

  // Even when the member is absent, the destination loses its earlier contents.
  TMemoryStream out;
  Fill(out, ToBytes("old content"));
  Reader.readfile("absent.bmp", &out);
  EXPECT_EQ(out.Size(), 0) << "the destination is cleared";
}

// "Skin.ini.bak" is inserted at index 1, ahead of "Skin.ini" at index 4. Both contain ".ini", and
// the first in package order wins. The lower-cased name is returned through name.
TEST_F(SkinReaderTest, ReadIniTakesTheFirstNameContainingTheText) {
  auto members = SampleMembers();
  members.insert(members.begin() + 1, {"Skin.ini.bak", ToBytes("backup")});
  ASSERT_TRUE(LoadBytes(PackSkinPackage(70000, members)));
  TMemoryStream out;
  String name = "unchanged";
  Reader.readIni(".ini", &out, name);
  EXPECT_EQ(name, "skin.ini.bak");
  EXPECT_EQ(Contents(out), ToBytes("backup"));

  // The member names are lower-case, so ".INI" matches none of them. The output is emptied and
  // name keeps its earlier value.
  Reader.readIni(".INI", &out, name);  // the text itself is not lower-cased
  EXPECT_EQ(out.Size(), 0);
  EXPECT_EQ(name, "skin.ini.bak");
}

// An empty 20000 package ends where the names begin, so the names, sizes and contents can be
// appended directly. Only byte 4 is set, and the names length of 6 + 6 + 7 = 19 fits in it.
TEST_F(SkinReaderTest, NameLinesEndAtCrLfCrOrLf) {
  Bytes package = BuildSkinPackage(20000, {});
  const std::string names = "A.bmp\rB.bmp\nC.ini\r\n";
  package.insert(package.end(), names.begin(), names.end());
  package[4] = static_cast<std::uint8_t>(names.size());
  // Sizes 1, 2 and 3 give the contents "a", "bb" and "ccc".
  for (std::uint8_t size : {1, 2, 3}) package.insert(package.end(), {size, 0, 0, 0});
  package.insert(package.end(), {'a', 'b', 'b', 'c', 'c', 'c'});
  ASSERT_TRUE(LoadBytes(LzhCompress(package))) << Reader.LastError();
  ASSERT_EQ(Reader.Count(), 3);
  // A lone CR and a lone LF each end a name. CR LF counts as one break, which is why Count is 3
  // and not 4.
  EXPECT_EQ(Member("b.bmp"), ToBytes("bb"));
  EXPECT_EQ(Member("C.INI"), ToBytes("ccc"));
}

// The names run m0.bmp to m1499.bmp, and each member holds its number as text. Reading the last
// one checks that nothing past the first thousand is lost.
TEST_F(SkinReaderTest, MoreThan1001MembersLoad) {
  std::vector<TSkinMember> members;
  for (int i = 0; i < 1500; ++i)
    members.push_back(
        {std::string("m").append(std::to_string(i)).append(".bmp"), ToBytes(std::to_string(i))});
  ASSERT_TRUE(LoadBytes(PackSkinPackage(70000, members)));
  EXPECT_EQ(Reader.Count(), 1500);
  EXPECT_EQ(Member("m1499.bmp"), ToBytes("1499"));
}

// Offsets below are in the uncompressed package. Only the low byte of the names length is used,
// which holds because the four sample names with their CR LFs total 20 + 14 + 11 + 10 = 55 bytes.
// So sizes is 140.
TEST_F(SkinReaderTest, DamagedPackagesAreRefused) {
  const Bytes good = BuildSkinPackage(70000, SampleMembers());
  // The size table follows the names, which begin at 85 and are L bytes long.
  const std::size_t sizes = 85 + good[4];
  struct Case {
    const char* name;
    std::function<Bytes()> stream;
  };
  // Writes value as a little-endian 32-bit word at `at`, then compresses the result.
  const auto patched = [&](std::size_t at, std::uint32_t value) {
    Bytes p = good;
    for (int k = 0; k < 4; ++k) p[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
    return LzhCompress(p);
  };
  const Case cases[] = {
      {"empty stream", [] { return Bytes{}; }},
      {"length word only",
       [] {
         // These four bytes are passed raw, not through LzhCompress.
         return Bytes{0, 0, 0, 0};
       }},
      {"shorter than the header",
       [&] { return LzhCompress(Bytes(good.begin(), good.begin() + 10)); }},
      {"unknown version", [&] { return patched(0, 65000); }},
      {"negative name length", [&] { return patched(4, 0xFFFFFFF0u); }},
      {"names past the end", [&] { return patched(4, static_cast<std::uint32_t>(good.size())); }},
      {"sizes past the end",
       [&] {
         return LzhCompress(
             Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(sizes + 6)));
       }},
      {"negative member size", [&] { return patched(sizes + 4, 0xFFFFFFFFu); }},
      {"member past the end", [&] { return patched(sizes, 0x7FFFFFFFu); }},
      {"sizes adding up past the end",
       [&] { return patched(sizes + 8, static_cast<std::uint32_t>(good.size())); }},
      {"stated length above 64 MiB", [] { return Bytes{0x01, 0x00, 0x00, 0x04, 0xE6, 0x80}; }},
  };
  // Each case first loads a good package, so the checks below prove that a failed load drops the
  // previous contents. The notices are cleared after that load, so only the refusal's notice is
  // counted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadBytes(PackSkinPackage(70000, SampleMembers())));
    Recorder.Notices.clear();
    EXPECT_FALSE(LoadBytes(c.stream()));
    EXPECT_EQ(Recorder.Notices, std::vector<String>{"invalid skin!"});
    EXPECT_FALSE(Reader.LastError().empty());
    EXPECT_EQ(Reader.Count(), 0) << "nothing of the previous package stays";
    EXPECT_TRUE(Member("checkbox.bmp").empty());
  }
}

// The temporary folder is named by this object's address. TearDown removes it together with
// anything written into it.
class SkinReaderFiles : public SkinReaderTest {
 protected:
  void SetUp() override {
    FDir = std::filesystem::temp_directory_path() /
           ("skin_reader_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  // The path is returned even when the file cannot be opened, and loadfromfile then fails on it.
  String Write(const char* name, const Bytes& bytes) {
    const String path = (FDir / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path;
  }

  std::filesystem::path FDir;
};

// Each version overwrites the same skin.skn. A file of 50000 or 60000 gives false and exactly one
// notice, while the other versions load with none.
TEST_F(SkinReaderFiles, FilesOfVersions50000And60000AreRefused) {
  for (std::int32_t version : TSkinReader::KnownVersions) {
    SCOPED_TRACE(version);
    Recorder.Notices.clear();
    const String path = Write("skin.skn", PackSkinPackage(version, SampleMembers()));
    const bool fileVersion = version != 50000 && version != 60000;
    EXPECT_EQ(Reader.loadfromfile(path), fileVersion);
    EXPECT_EQ(Recorder.Notices.size(), fileVersion ? 0u : 1u);
    if (fileVersion) {
      EXPECT_EQ(Member("checkbox.bmp"), Bytes(40, 0xAB));
    }
  }
}

// A missing file and a folder both give false without any notice, unlike a damaged package.
TEST_F(SkinReaderFiles, MissingFileOrFolderIsFalseWithoutNotice) {
  EXPECT_FALSE(Reader.loadfromfile((FDir / "absent.skn").string()));
  EXPECT_FALSE(Reader.loadfromfile(FDir.string()));
  EXPECT_TRUE(Recorder.Notices.empty());
}
