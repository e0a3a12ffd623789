// The version text and opening documents with their associated programs.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "document_launch.h"
#include "launch_command.h"
#include "test_support.h"
#include "version_text.h"

namespace voded {
namespace {

using test::BesideTests;
using test::ScratchFolder;

// Each case fills the buffer with "untouched" before the call, so a pass shows that
// FileVersionText returned true and also replaced the whole buffer with only the leading plain
// part of the module's version value.
TEST(VersionText, ReadsTheFirstPlainLineOfFileVersion) {
  const struct {
    const char* module;
    const char* expected;
  } cases[] = {
      {"..\\..\\monitor\\app\\VoDEDMonitor.exe", "1.0.1.35"},
      {"version_multiline.dll", "2.5.0.0"},
      {"version_accent.dll", "3.1 b"},
  };
  for (const auto& c : cases) {
    char text[kVersionTextBytes] = "untouched";
    ASSERT_TRUE(FileVersionText(BesideTests(c.module).c_str(), text)) << c.module;
    EXPECT_STREQ(text, c.expected) << c.module;
  }
}

// Relative to the test folder and resolved through BesideTests; both program image tests below
// read this same image.
const std::string kProgram = "..\\..\\monitor\\app\\VoDEDMonitor.exe";

TEST(ProgramImage, VersionRecordNamesTheProduct) {
  const std::string path = BesideTests(kProgram);
  DWORD ignored = 0;
  // GetFileVersionInfoSizeA gives 0 when the file has no version record, so the assertion stops
  // before a zero-sized buffer is made.
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  auto record = std::make_unique<char[]>(size);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, record.get()));
  char* product = nullptr;
  UINT length = 0;
  // VerQueryValueA sets product to point inside record, so record must stay alive while product is
  // read.
  ASSERT_TRUE(VerQueryValueA(record.get(), "\\StringFileInfo\\040904E4\\ProductName",
                             reinterpret_cast<void**>(&product), &length));
  EXPECT_STREQ(product, "VoDED");
  VS_FIXEDFILEINFO* fixed = nullptr;
  ASSERT_TRUE(VerQueryValueA(record.get(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00010023u);
}

TEST(ProgramImage, ExportsTheTerminalWindowProcedure) {
  // DONT_RESOLVE_DLL_REFERENCES maps the program without running its entry point or loading its
  // imports, so the export can be looked up without starting the monitor.
  HMODULE program =
      LoadLibraryExA(BesideTests(kProgram).c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(program, nullptr) << GetLastError();
  EXPECT_NE(GetProcAddress(program, "TTY_ControlWndProc"), nullptr);
  FreeLibrary(program);
}

TEST(VersionText, MissingValueAndMissingRecord) {
  char text[kVersionTextBytes] = "untouched";
  // A module that has a version record but lacks the value still returns true, and the buffer then
  // starts with "Error " rather than being left alone.
  ASSERT_TRUE(FileVersionText(BesideTests("version_lacking.dll").c_str(), text));
  EXPECT_EQ(std::strncmp(text, "Error ", 6), 0) << text;

  // The buffer is reset so the next checks can show that a false return leaves it unchanged.
  std::strcpy(text, "untouched");
  EXPECT_FALSE(FileVersionText(BesideTests("monitor_test_helper.exe").c_str(), text));
  EXPECT_STREQ(text, "untouched");
  EXPECT_FALSE(FileVersionText(BesideTests("no-such-module.dll").c_str(), text));
  // This test program carries no version record.
  EXPECT_STREQ(ProgramVersionText(), "1.0.0.0");
  // EXPECT_EQ on two const char* compares addresses, so this requires every call to return the
  // same storage.
  EXPECT_EQ(ProgramVersionText(), ProgramVersionText());
}

// File classes registered for the length of one test. Wine's HKEY_CLASSES_ROOT does not show
// per-user classes, so they go to the machine's root of file classes.
class TestAssociations {
 public:
  // The extension's default value names the class, and the class's open command is written only
  // when command is non-empty. This lets a test make a class that has no command. Both key names
  // are kept for the destructor.
  void Register(const char* extension, const char* file_class, const std::string& command) {
    SetDefault(extension, file_class);
    if (!command.empty()) {
      SetDefault(std::string(file_class) + "\\shell\\open\\command", command);
    }
    keys_.push_back(extension);
    keys_.push_back(file_class);
  }
  // Each remembered key is deleted together with its subkeys, such as shell\open\command, whether
  // or not the test passed.
  ~TestAssociations() {
    for (const auto& key : keys_) RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
  }

 private:
  static void SetDefault(const std::string& key, const std::string& value) {
    // A null value name sets the key's default value, and the size counts the terminating null
    // that REG_SZ data carries.
    RegSetKeyValueA(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                    static_cast<DWORD>(value.size() + 1));
  }
  std::vector<std::string> keys_;
};

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

TEST(DocumentLaunch, CommandLinesFollowTheAssociation) {
  TestAssociations classes;
  classes.Register(".vdtq", "VodedTest.Quoted", "ed.exe \"%1\" /x");
  classes.Register(".vdtp", "VodedTest.Plain", "ed.exe /view");
  classes.Register(".vdts", "VodedTest.Start", "%1 ed.exe");
  classes.Register(".vdtn", "VodedTest.NoCommand", "");

  const struct {
    const char* name;
    bool formed;
    const char* line;
  } cases[] = {
      {"C:\\docs\\a b.vdtq", true, "ed.exe \"C:\\docs\\a b.vdtq\" /x"},
      {"C:\\docs\\a.VDTP", true, "ed.exe /view C:\\docs\\a.VDTP"},
      {"C:\\docs\\a.vdts", true, "%1 ed.exe C:\\docs\\a.vdts"},
      {"C:\\docs\\a.vdtn", false, ""},        // class without an open command
      {"C:\\docs\\a.vdtunknown", false, ""},  // extension not registered
      {"C:\\docs.d\\readme", true, "NOTEPAD.EXE \"C:\\docs.d\\readme\""},
      {"C:\\tools.exe.d\\notes.vdtq", true, "C:\\tools.exe.d\\notes.vdtq"},
      {"run.EXE -fast", true, "run.EXE -fast"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // The buffer starts as "junk", so the failing cases, which expect "", show that the line is
    // emptied on failure.
    char line[kCommandLineBytes] = "junk";
    EXPECT_EQ(DocumentCommandLine(c.name, line, sizeof line), c.formed) << c.name;
    EXPECT_STREQ(line, c.line) << c.name;
  }
  // The name alone is kMaxDocumentNameChars long before the drive and extension are added, so
  // formation fails even though .vdtq is registered.
  const std::string long_name = "C:\\" + std::string(kMaxDocumentNameChars, 'n') + ".vdtq";
  char line[kCommandLineBytes];
  EXPECT_FALSE(DocumentCommandLine(long_name.c_str(), line, sizeof line));
  // A class without an open command cannot be run, and OpenDocument refuses an empty or null name.
  EXPECT_FALSE(RunWithAssociation("C:\\docs\\a.vdtn"));
  EXPECT_FALSE(OpenDocument(nullptr, "", SW_SHOWNORMAL));
  EXPECT_FALSE(OpenDocument(nullptr, nullptr, SW_SHOWNORMAL));

  char command[kAssociationBytes];
  // ReadAssociation returns the stored command with %1 still unexpanded. For a class without a
  // command it returns false and leaves an empty string.
  ASSERT_TRUE(ReadAssociation(".vdtq", command));
  EXPECT_STREQ(command, "ed.exe \"%1\" /x");
  EXPECT_FALSE(ReadAssociation(".vdtn", command));
  EXPECT_STREQ(command, "");
}

// The helper records its command line; the association runs it for a document. A started
// program can take many seconds under load, so a test waits for the helper's own signal
// that it has recorded, with a generous bound.
class LaunchRecorder : public ::testing::Test {
 protected:
  ~LaunchRecorder() override {
    if (recorded_ != nullptr) CloseHandle(recorded_);
  }
  std::string Helper() const { return BesideTests("monitor_test_helper.exe"); }
  // Made before the launch: the helper sets it once `out` is written.
  void ExpectRecord(const std::string& out) {
    // Kernel object names cannot hold backslashes, so the path's backslashes become slashes before
    // it names the event.
    std::string name = "voded-recorded-" + out;
    std::replace(name.begin(), name.end(), '\\', '/');
    // A manual-reset event stays set once the helper signals it, so a late wait still sees it.
    recorded_ = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_NE(recorded_, nullptr) << GetLastError();
  }
  std::string Recorded(const std::string& out) const {
    // The wait is bounded at 120000 ms. On a timeout the returned marker fails the caller's find
    // check and appears in the failure message.
    if (WaitForSingleObject(recorded_, 120000) != WAIT_OBJECT_0) return "(nothing recorded)";
    return test::ReadText(out);
  }
  ScratchFolder dir_;
  TestAssociations classes_;
  HANDLE recorded_ = nullptr;
};

TEST_F(LaunchRecorder, RunWithAssociationStartsTheRegisteredCommand) {
  const std::string out = dir_ / "quoted.out";
  // The helper path, the output path and %1 are each quoted, so the space in "my doc.vdtr" keeps
  // the document one argument. The check then looks for it in quotes.
  classes_.Register(".vdtr", "VodedTest.Record",
                    Quoted(Helper()) + " record " + Quoted(out) + " \"%1\"");
  // The document is never written. RunWithAssociation succeeds from the name and its extension
  // alone.
  const std::string doc = dir_ / "my doc.vdtr";
  ExpectRecord(out);
  ASSERT_TRUE(RunWithAssociation(doc.c_str()));
  const std::string recorded = Recorded(out);
  EXPECT_NE(recorded.find(Quoted(doc)), std::string::npos) << recorded;
}

TEST_F(LaunchRecorder, NameWithExeIsStartedAsTheCommandLine) {
  const std::string out = dir_ / "direct.out";
  // The line holds ".exe", so RunWithAssociation starts it as a command line, as in the "run.EXE
  // -fast" case above. It is unquoted, so it relies on paths without spaces.
  const std::string line = Helper() + " record " + out + " direct";
  ExpectRecord(out);
  ASSERT_TRUE(RunWithAssociation(line.c_str()));
  const std::string recorded = Recorded(out);
  EXPECT_NE(recorded.find("direct"), std::string::npos) << recorded;
}

TEST_F(LaunchRecorder, OpenDocumentGoesThroughTheShell) {
  const std::string out = dir_ / "shell.out";
  classes_.Register(".vdto", "VodedTest.Open",
                    Quoted(Helper()) + " record " + Quoted(out) + " \"%1\"");
  const std::string doc = dir_ / "opened.vdto";
  // The document is written first so that it exists when the shell is asked to open it.
  ASSERT_TRUE(test::WriteText(doc, "text"));
  ExpectRecord(out);
  ASSERT_TRUE(OpenDocument(nullptr, doc.c_str(), SW_SHOWNORMAL));
  const std::string recorded = Recorded(out);
  EXPECT_NE(recorded.find("opened.vdto"), std::string::npos) << recorded;
}

}  // namespace
}  // namespace voded
