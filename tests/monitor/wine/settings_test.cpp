// Choosing the settings path by probing folders, and reading and writing values.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "file_system.h"
#include "settings.h"
#include "test_support.h"

namespace voded {
namespace {

using test::ScratchFolder;

// A program folder, common folders and a user name inside one scratch folder; folders
// listed as read-only refuse the write probe.
class FakeSystem : public SettingsSystem {
 public:
  // The program folder ends in a backslash, so tests append the file name directly; the common
  // folders have none, so tests add "\\~Temp" themselves.
  explicit FakeSystem(const std::string& root)
      : program(root + "\\prog\\"), appdata(root + "\\appdata"), documents(root + "\\docs") {}

  bool ProgramFolder(char* out, std::size_t size) override { return Give(program, out, size); }
  bool CommonFolder(int csidl, char* out, std::size_t size) override {
    // Every csidl other than CSIDL_COMMON_APPDATA is answered with the documents folder.
    const std::string& folder = csidl == CSIDL_COMMON_APPDATA ? appdata : documents;
    // The check comes before CreateDirectoryA, so an unavailable common data folder is never made
    // on disk.
    if (csidl == CSIDL_COMMON_APPDATA && !appdata_available) return false;
    // The folder is created on each request; the tests use whether appdata exists afterwards to
    // tell whether it was asked for at all.
    CreateDirectoryA(folder.c_str(), nullptr);
    return Give(folder, out, size);
  }
  bool LogonName(char* out, std::size_t size) override { return Give(user, out, size); }
  // Each probe path is recorded, and a probe is refused when its path starts with any read-only
  // prefix. A prefix such as root_ therefore refuses every folder beneath it.
  bool MayWrite(const char* probe_file) override {
    const std::string probe = probe_file;
    probes.push_back(probe);
    for (const auto& folder : read_only) {
      if (probe.compare(0, folder.size(), folder) == 0) return false;
    }
    return true;
  }

  // The per-user test expects this name as the folder "A_B-C".
  std::string program, appdata, documents, user = "A B/C";
  bool appdata_available = true;
  std::vector<std::string> read_only;  // folder prefixes
  std::vector<std::string> probes;

 private:
  static bool Give(const std::string& value, char* out, std::size_t size) {
    // The terminator needs room too: a 10-character value with size 10 fails.
    if (value.size() >= size) return false;
    std::memcpy(out, value.c_str(), value.size() + 1);
    return true;
  }
};

// Every file left anywhere under `folder` whose name ends in ".WRTST".
std::vector<std::string> ProbeFilesLeft(const std::string& folder) {
  std::vector<std::string> left;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return left;
  do {
    const std::string name = data.cFileName;
    // Skipping "." and ".." keeps the recursion from looping on the folder itself or its parent.
    if (name == "." || name == "..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (auto& f : ProbeFilesLeft(folder + "\\" + name)) left.push_back(f);
    } else if (name.size() > 6 && name.compare(name.size() - 6, 6, ".WRTST") == 0) {
      left.push_back(folder + "\\" + name);
    }
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return left;
}

class SettingsLocation : public ::testing::Test {
 protected:
  // The program folder must exist before probing, because FakeSystem creates only common folders.
  // Resetting with the fake makes the next SettingsFilePath choose again through it.
  SettingsLocation() : system_(root_.Path()) {
    CreateDirectoryA(system_.program.c_str(), nullptr);
    ResetSettingsLocation(&system_);
  }
  // Switching back to the real system keeps later code from using a fake whose scratch folder is
  // about to be deleted.
  ~SettingsLocation() override { ResetSettingsLocation(nullptr); }

  void ProgramFolderReadOnly() { system_.read_only.push_back(system_.program); }
  std::string Chosen() { return SettingsFilePath(); }

  ScratchFolder root_;
  FakeSystem system_;
};

TEST_F(SettingsLocation, WritableProgramFolderHoldsTheFile) {
  // Exactly one probe, beside the file, is expected. It must be removed, appdata must never be
  // asked for, and the INI itself must not be created by choosing.
  EXPECT_EQ(Chosen(), system_.program + "RaZEVUdurera.INI");
  EXPECT_EQ(system_.probes, std::vector<std::string>{system_.program + "RaZEVUdurera.INI.WRTST"});
  EXPECT_TRUE(ProbeFilesLeft(root_.Path()).empty());
  EXPECT_FALSE(IsFolder(system_.appdata.c_str()));
  EXPECT_FALSE(PathExists((system_.program + "RaZEVUdurera.INI").c_str()));  // not created yet

  // Chosen once: later calls do not probe again.
  system_.read_only.push_back(system_.program);
  // The program folder is now refused, yet the path and the probe count stay the same, because the
  // choice is kept until the next reset.
  EXPECT_EQ(Chosen(), system_.program + "RaZEVUdurera.INI");
  EXPECT_EQ(system_.probes.size(), 1u);
}

TEST_F(SettingsLocation, ReadOnlyProgramFolderFallsBackToAllUsersInDocuments) {
  ProgramFolderReadOnly();
  // With the program folder refused and no ~Temp in common data, the documents folder gets ~Temp
  // and All Users created.
  EXPECT_EQ(Chosen(), system_.documents + "\\~Temp\\All Users\\RaZEVUdurera.INI");
  EXPECT_TRUE(IsFolder((system_.documents + "\\~Temp").c_str()));
  EXPECT_TRUE(IsFolder((system_.documents + "\\~Temp\\All Users").c_str()));
  EXPECT_FALSE(IsFolder((system_.appdata + "\\~Temp").c_str()));
  EXPECT_TRUE(ProbeFilesLeft(root_.Path()).empty());
}

TEST_F(SettingsLocation, ExistingTempInCommonDataGetsAllUsers) {
  ProgramFolderReadOnly();
  CreateDirectoryA(system_.appdata.c_str(), nullptr);
  CreateDirectoryA((system_.appdata + "\\~Temp").c_str(), nullptr);
  // An existing ~Temp in common data wins over the documents folder, which is then left untouched.
  EXPECT_EQ(Chosen(), system_.appdata + "\\~Temp\\All Users\\RaZEVUdurera.INI");
  EXPECT_FALSE(IsFolder((system_.documents + "\\~Temp").c_str()));
}

TEST_F(SettingsLocation, ExistingPerUserFolderIsUsed) {
  ProgramFolderReadOnly();
  CreateDirectoryA(system_.appdata.c_str(), nullptr);
  CreateDirectoryA((system_.appdata + "\\~Temp").c_str(), nullptr);
  CreateDirectoryA((system_.appdata + "\\~Temp\\A_B-C").c_str(), nullptr);
  // An existing per-user folder is preferred over All Users, which is not created.
  EXPECT_EQ(Chosen(), system_.appdata + "\\~Temp\\A_B-C\\RaZEVUdurera.INI");
  EXPECT_FALSE(IsFolder((system_.appdata + "\\~Temp\\All Users").c_str()));
  EXPECT_TRUE(ProbeFilesLeft(root_.Path()).empty());
}

TEST_F(SettingsLocation, NoWritableFolderStillFormsAPathAndReadsDefaults) {
  system_.read_only = {root_.Path()};
  // When every probe fails, a path is still formed in documents\~Temp without All Users, and reads
  // return their defaults.
  EXPECT_EQ(Chosen(), system_.documents + "\\~Temp\\RaZEVUdurera.INI");
  EXPECT_EQ(ReadSettingInt("Window", "Left", 1000000), 1000000);
  EXPECT_TRUE(ProbeFilesLeft(root_.Path()).empty());
}

TEST_F(SettingsLocation, WithoutCommonDataTheProgramFolderStays) {
  ProgramFolderReadOnly();
  system_.appdata_available = false;
  // Without common data, the read-only program folder is kept.
  EXPECT_EQ(Chosen(), system_.program + "RaZEVUdurera.INI");
}

TEST_F(SettingsLocation, OverlongProgramFolderGivesAnInvalidNameOrAFallback) {
  // This builds a program folder of 222 characters: root plus backslash plus (220 minus root
  // length) 'p' characters plus the trailing backslash.
  system_.program = root_.Path() + "\\" + std::string(220 - root_.Path().size(), 'p') + "\\";
  CreateDirectoryA(system_.program.c_str(), nullptr);
  // No room for the name: "?" fails the probe, so the shared folder is used.
  EXPECT_EQ(Chosen(), system_.documents + "\\~Temp\\All Users\\RaZEVUdurera.INI");

  // A second reset forces a fresh choice. With every folder refused and no common data, the
  // program folder stays, and the name ends in '?' but still fits.
  ResetSettingsLocation(&system_);
  system_.read_only = {root_.Path()};
  system_.appdata_available = false;
  const std::string chosen = Chosen();
  EXPECT_LT(chosen.size(), kSettingsPathBytes);
  EXPECT_EQ(chosen.back(), '?');
  char text[32];
  EXPECT_TRUE(ReadSettingsText("RemoteComputerName", text, sizeof text, "HOST"));
  EXPECT_STREQ(text, "HOST");
}

TEST_F(SettingsLocation, ReadOnlySettingsFileIsMadeWritable) {
  const std::string ini = system_.program + "RaZEVUdurera.INI";
  ASSERT_TRUE(test::WriteText(ini, "[Settings]\r\nRemoteComputerName=OLD\r\n"));
  ASSERT_TRUE(SetFileAttributesA(
      ini.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ASSERT_EQ(Chosen(), ini);
  // Choosing the file strips read-only, hidden and system, leaving only ARCHIVE, so the write
  // below succeeds.
  EXPECT_EQ(GetFileAttributesA(ini.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(WriteSettingsText("RemoteComputerName", "NEW"));
  char name[127];
  EXPECT_TRUE(ReadSettingsText("RemoteComputerName", name, sizeof name, "x"));
  EXPECT_STREQ(name, "NEW");
}

TEST_F(SettingsLocation, IntegersAndTheirDefaults) {
  const std::string ini = system_.program + "RaZEVUdurera.INI";
  ASSERT_TRUE(test::WriteText(ini, "[Window]\r\nLeft=abc\r\nTop= -12\r\nRight=+7px\r\n"));
  const struct {
    const char* key;
    int expected;
  } cases[] = {{"Left", 0}, {"Top", -12}, {"Right", 7}, {"Bottom", 1000000}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReadSettingInt("Window", c.key, 1000000), c.expected) << c.key;
  }
  WriteSettingInt("Window", "Left", -3);
  WriteSettingInt("Window", "Fresh", 2147483647);
  EXPECT_EQ(ReadSettingInt("Window", "Left", 1000000), -3);
  EXPECT_EQ(ReadSettingInt("Window", "Fresh", 0), 2147483647);
  EXPECT_EQ(ReadSettingInt("Missing section", "Left", 1000000), 1000000);
}

TEST_F(SettingsLocation, MissingFileIsCreatedWithItsSection) {
  char text[16] = "junk";
  // A failed read still writes the default "" over "junk".
  EXPECT_FALSE(ReadSetting("Settings", "RemoteComputerName", text, sizeof text, ""));
  EXPECT_STREQ(text, "");
  EXPECT_TRUE(WriteSettingsText("RemoteComputerName", "CNC-7"));
  EXPECT_TRUE(ReadSettingsText("RemoteComputerName", text, sizeof text, "x"));
  EXPECT_STREQ(text, "CNC-7");
  const std::string content = test::ReadText(system_.program + "RaZEVUdurera.INI");
  EXPECT_NE(content.find("[Settings]"), std::string::npos) << content;
  // A short destination gets a cut, terminated value.
  char tiny[4];
  // A 4-byte buffer keeps three characters and the terminator: "CNC-7" becomes "CNC".
  EXPECT_TRUE(ReadSettingsText("RemoteComputerName", tiny, sizeof tiny, "x"));
  EXPECT_STREQ(tiny, "CNC");
}

TEST_F(SettingsLocation, CorruptFileGivesDefaults) {
  std::string garbage;
  // This fills the file with 4096 bytes of pseudo-random content that no read should take values
  // from.
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
  ASSERT_TRUE(test::WriteText(system_.program + "RaZEVUdurera.INI", garbage));
  EXPECT_EQ(ReadSettingInt("Window", "Left", 1000000), 1000000);
  char text[127];
  ReadSettingsText("RemoteComputerName", text, sizeof text, "HOST");
  EXPECT_STREQ(text, "HOST");
}

TEST_F(SettingsLocation, ProbesCleanUpAfterThemselves) {
  const std::string base = system_.program + "x";
  // A stale probe file, even a read-only one, is removed first.
  ASSERT_TRUE(test::WriteText(base + ".WRTST", "stale"));
  ASSERT_TRUE(SetFileAttributesA((base + ".WRTST").c_str(), FILE_ATTRIBUTE_READONLY));
  // The stale probe file is deleted, read-only attribute and all, before the probe writes.
  EXPECT_TRUE(ProbeWritable(base.c_str()));
  EXPECT_FALSE(PathExists((base + ".WRTST").c_str()));

  EXPECT_FALSE(ProbeFolder(""));
  EXPECT_FALSE(ProbeFolder(nullptr));
  const std::string fresh = root_ / "fresh";
  EXPECT_TRUE(ProbeFolder(fresh.c_str()));
  EXPECT_TRUE(IsFolder(fresh.c_str()));
  // ProbeFolder creates only the last level, so a missing parent fails.
  EXPECT_FALSE(ProbeFolder((root_ / "no\\such").c_str()));  // one level only
  // A 280-character name makes the probe path too long, so the probe fails.
  EXPECT_FALSE(ProbeWritable((root_ / std::string(280, 'z')).c_str()));
  system_.read_only = {fresh};
  EXPECT_FALSE(ProbeFolder(fresh.c_str()));
  EXPECT_TRUE(ProbeFilesLeft(root_.Path()).empty());
}

TEST(SettingsOnTheRealSystem, TestProgramFolderIsWritable) {
  // Resetting before and after ensures this test and later ones use the real system rather than a
  // fixture's fake.
  ResetSettingsLocation(nullptr);
  EXPECT_EQ(std::string(SettingsFilePath()), test::BesideTests("RaZEVUdurera.INI"));
  EXPECT_FALSE(PathExists(test::BesideTests("RaZEVUdurera.INI.WRTST").c_str()));
  ResetSettingsLocation(nullptr);
}

}  // namespace
}  // namespace voded
