// Opening files with sharing modes and the locked-file retry, the handle wrappers and the
// whole-file reads and writes.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "file_access.h"
#include "file_system.h"
#include "test_support.h"
#include "tick_count.h"

namespace voded {
namespace {

using test::ScratchFolder;

struct MissingFileCase {
  unsigned mode;
  bool creates;
};

TEST(OpenFileShared, MissingFileFailsForReadingAndIsCreatedForWriting) {
  const MissingFileCase cases[] = {
      {kOpenRead, false},
      {kOpenRead | kOpenSequential, false},
      {kOpenRead | kOpenExclusive, false},
      {kOpenWrite, true},
      {kOpenWrite | kOpenExclusive, true},
      {kOpenReadWrite, true},
      {kOpenCreate | kOpenWrite, true},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    const std::string path = dir / ("missing-" + std::to_string(c.mode));
    const DWORD start = GetTickCount();
    UniqueFile file(OpenFileShared(path.c_str(), c.mode));
    const DWORD took = GetTickCount() - start;
    EXPECT_EQ(file.Valid(), c.creates) << "mode 0x" << std::hex << c.mode;
    EXPECT_EQ(PathExists(path.c_str()), c.creates) << "mode 0x" << std::hex << c.mode;
    EXPECT_LT(took, 250u) << "mode 0x" << std::hex << c.mode << " waited";
  }
}

TEST(OpenFileShared, SharingFollowsTheModeTable) {
  ScratchFolder dir;
  const std::string path = dir / "shared.txt";
  ASSERT_TRUE(test::WriteText(path, "abc"));

  // A plain reader lets others read and write; a writer lets others only read.
  UniqueFile reader(OpenFileShared(path.c_str(), kOpenRead));
  ASSERT_TRUE(reader.Valid());
  UniqueFile second(OpenFileShared(path.c_str(), kOpenRead | kOpenSequential));
  EXPECT_TRUE(second.Valid());
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  UniqueFile writer_owner(writer);

  // The created file shares nothing.
  const std::string created = dir / "created.txt";
  UniqueFile fresh(OpenFileShared(created.c_str(), kOpenCreate));
  ASSERT_TRUE(fresh.Valid());
  HANDLE other = CreateFileA(created.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);
  UniqueFile other_owner(other);
}

TEST(OpenFileShared, UnknownAccessAndOverlongPathsFailAtOnce) {
  ScratchFolder dir;
  const std::string path = dir / "exists.txt";
  ASSERT_TRUE(test::WriteText(path, "x"));
  const DWORD start = GetTickCount();
  EXPECT_EQ(OpenFileShared(path.c_str(), 0x0003), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenFileShared(path.c_str(), 0x0000), INVALID_HANDLE_VALUE);
  const std::string long_path = dir / std::string(300, 'x');
  EXPECT_EQ(OpenFileShared(long_path.c_str(), kOpenWrite), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenFileShared(nullptr, kOpenRead), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenFileShared("", kOpenWrite), INVALID_HANDLE_VALUE);
  EXPECT_LT(GetTickCount() - start, 250u);
}

std::vector<unsigned> g_retry_sleeps;
void NoteRetrySleep(unsigned ms) {
  g_retry_sleeps.push_back(ms);
}

// Starts the helper that holds `path` exclusively for `ms` and waits until it does.
class HeldFile {
 public:
  HeldFile(const std::string& path, DWORD ms) {
    const std::string event_name = "voded-held-" + std::to_string(GetCurrentProcessId());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event_name.c_str());
    std::string line = "\"";
    line += test::BesideTests("monitor_test_helper.exe");
    line += "\" hold \"" + path + "\" " + event_name + " " + std::to_string(ms);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &si, &process_) != FALSE;
    held_ = started_ && WaitForSingleObject(ready, 15000) == WAIT_OBJECT_0;
    CloseHandle(ready);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile() {
    if (!started_) return;
    WaitForSingleObject(process_.hProcess, 30000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  bool Held() const { return held_; }

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
  bool held_ = false;
};

TEST(OpenFileShared, FileHeldByAnotherProcessFailsAfterTheRetryTime) {
  ScratchFolder dir;
  const std::string path = dir / "held.bin";
  HeldFile holder(path, 8000);
  ASSERT_TRUE(holder.Held());

  g_retry_sleeps.clear();
  const OpenRetryObserver previous = SetOpenRetryObserver(NoteRetrySleep);
  const DWORD start = GetTickCount();
  UniqueFile file(OpenFileShared(path.c_str(), kOpenRead));
  const DWORD took = GetTickCount() - start;
  SetOpenRetryObserver(previous);

  EXPECT_FALSE(file.Valid());
  EXPECT_GE(took, 4500u);
  EXPECT_LE(took, 5600u);
  ASSERT_GE(g_retry_sleeps.size(), 10u);
  for (unsigned ms : g_retry_sleeps) {
    EXPECT_EQ(ms, g_retry_sleeps.front()) << "every retry of one call sleeps alike";
    EXPECT_GE(ms, 300u);
    EXPECT_LE(ms, 347u);
  }
}

TEST(FileHandles, InvalidHandlesNeverReachTheSystem) {
  char byte = 0;
  EXPECT_EQ(FileReadBytes(INVALID_HANDLE_VALUE, &byte, 1), -1);
  EXPECT_EQ(FileWriteBytes(INVALID_HANDLE_VALUE, &byte, 1), -1);
  EXPECT_EQ(FileCloseHandle(INVALID_HANDLE_VALUE), 0);
  EXPECT_EQ(FileSeek(INVALID_HANDLE_VALUE, 0, FILE_BEGIN), -1);
}

TEST(FileHandles, ReadWriteSeekAndClose) {
  ScratchFolder dir;
  const std::string path = dir / "rw.bin";
  UniqueFile file(OpenFileShared(path.c_str(), kOpenCreate));
  ASSERT_TRUE(file.Valid());
  EXPECT_EQ(FileWriteBytes(file.Get(), "hello", 5), 5);
  EXPECT_EQ(FileSeek(file.Get(), 1, FILE_BEGIN), 1);
  char buffer[8] = {};
  EXPECT_EQ(FileReadBytes(file.Get(), buffer, 8), 4);
  EXPECT_STREQ(buffer, "ello");
  EXPECT_EQ(FileReadBytes(file.Get(), buffer, 8), 0);  // at the end
  EXPECT_EQ(FileSeek(file.Get(), 0, FILE_END), 5);
  EXPECT_EQ(FileSeek(file.Get(), -10, FILE_BEGIN), -1);
  EXPECT_EQ(file.Reset(), 0);
}

TEST(WholeFile, EmptyFileGivesLengthZeroAndAZeroByte) {
  ScratchFolder dir;
  const std::string path = dir / "empty.txt";
  ASSERT_TRUE(test::WriteText(path, ""));
  WholeFile whole;
  ASSERT_TRUE(ReadWholeFile(path.c_str(), whole));
  EXPECT_EQ(whole.length, 0u);
  ASSERT_NE(whole.bytes, nullptr);
  EXPECT_EQ(whole.bytes[0], '\0');
}

TEST(WholeFile, WritesAndReadsBackWithATerminator) {
  ScratchFolder dir;
  const std::string path = dir / "data.bin";
  const std::string data("a\0b\r\nc", 6);
  ASSERT_TRUE(test::WriteText(path, "an older and longer content"));
  EXPECT_EQ(WriteWholeFile(path.c_str(), data.data(), data.size()), kWrittenWhole);
  WholeFile whole;
  ASSERT_TRUE(ReadWholeFile(path.c_str(), whole));
  EXPECT_EQ(std::string(whole.bytes.get(), whole.length), data);
  EXPECT_EQ(whole.bytes[whole.length], '\0');
}

TEST(WholeFile, FailuresAreReported) {
  ScratchFolder dir;
  WholeFile whole;
  whole.length = 7;
  EXPECT_FALSE(ReadWholeFile((dir / "missing.txt").c_str(), whole));
  EXPECT_EQ(whole.bytes, nullptr);
  EXPECT_EQ(whole.length, 0u);

  const std::string in_missing_folder = dir / "no\\such\\file.txt";
  EXPECT_EQ(WriteWholeFile(in_missing_folder.c_str(), "x", 1), kWriteNotOpened);
  EXPECT_FALSE(WriteWholeFileOk(in_missing_folder.c_str(), "x", 1));
  EXPECT_FALSE(WriteFileBytes(in_missing_folder.c_str(), "x", 1));
  EXPECT_TRUE(WriteWholeFileOk((dir / "ok.txt").c_str(), "x", 1));
}

TEST(WriteFileBytes, CreatesAndTruncates) {
  ScratchFolder dir;
  const std::string path = dir / "probe.bin";
  ASSERT_TRUE(test::WriteText(path, "0123456789"));
  ASSERT_TRUE(WriteFileBytes(path.c_str(), "abc", 3));
  EXPECT_EQ(test::ReadText(path), "abc");
  EXPECT_EQ(ListedFileSize(path.c_str()), 3);
}

TEST(FileSystem, ExistenceSizeAndFolders) {
  ScratchFolder dir;
  const std::string file = dir / "f.txt";
  ASSERT_TRUE(test::WriteText(file, "12345"));
  const std::string sub = dir / "sub";

  EXPECT_TRUE(PathExists(file.c_str()));
  EXPECT_TRUE(PathExists((dir / "*.txt").c_str()));
  EXPECT_FALSE(PathExists((dir / "*.none").c_str()));
  EXPECT_FALSE(PathExists(""));
  EXPECT_FALSE(PathExists(nullptr));
  EXPECT_EQ(ListedFileSize(file.c_str()), 5);
  EXPECT_EQ(ListedFileSize((dir / "gone").c_str()), -1);

  EXPECT_TRUE(IsFolder(dir.Path().c_str()));
  EXPECT_TRUE(IsFolder((dir.Path() + "\\").c_str()));
  EXPECT_FALSE(IsFolder(file.c_str()));
  EXPECT_FALSE(IsFolder(sub.c_str()));
  EXPECT_FALSE(IsFolder(""));
  EXPECT_TRUE(EnsureFolder(sub.c_str()));
  EXPECT_TRUE(IsFolder(sub.c_str()));
  EXPECT_TRUE(EnsureFolder(sub.c_str()));
  EXPECT_FALSE(EnsureFolder((dir / "a\\b\\c").c_str()));  // one level only
  EXPECT_FALSE(EnsureFolder(file.c_str()));

  const std::string too_long = dir / std::string(280, 'y');
  EXPECT_FALSE(PathExists(too_long.c_str()));
  EXPECT_FALSE(IsFolder(too_long.c_str()));
  EXPECT_FALSE(EnsureFolder(too_long.c_str()));
  EXPECT_EQ(ListedFileSize(too_long.c_str()), -1);
}

TEST(FileSystem, RemoveFileClearsReadOnly) {
  ScratchFolder dir;
  EXPECT_FALSE(RemoveFile(""));
  EXPECT_FALSE(RemoveFile(nullptr));
  EXPECT_TRUE(RemoveFile((dir / "never-there").c_str()));

  const std::string plain = dir / "plain.txt";
  ASSERT_TRUE(test::WriteText(plain, "x"));
  EXPECT_TRUE(RemoveFile(plain.c_str()));
  EXPECT_FALSE(PathExists(plain.c_str()));

  const std::string locked = dir / "readonly.txt";
  ASSERT_TRUE(test::WriteText(locked, "x"));
  ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(RemoveFile(locked.c_str()));
  EXPECT_FALSE(PathExists(locked.c_str()));
}

TEST(FileSystem, SpecialFolders) {
  char path[MAX_PATH];
  ASSERT_TRUE(SpecialFolderPath(CSIDL_COMMON_APPDATA, path, sizeof path, false));
  EXPECT_TRUE(IsFolder(path));
  char tiny[4];
  EXPECT_FALSE(SpecialFolderPath(CSIDL_COMMON_APPDATA, tiny, sizeof tiny, false));
  EXPECT_STREQ(tiny, "");
}

TEST(TickCount2ms, CountsTwoMillisecondUnits) {
  const std::uint32_t before = TickCount2ms();
  Sleep(200);
  const std::uint32_t after = TickCount2ms();
  EXPECT_GE(after - before, 80u);
  EXPECT_LE(after - before, 200u);
  EXPECT_TRUE(TickPassed(after, before));
  EXPECT_FALSE(TickPassed(before, after));
  EXPECT_FALSE(TickPassed(after, after));
  EXPECT_TRUE(TickPassed(5, 0xFFFFFFF0u));  // across the total's own wrap
}

}  // namespace
}  // namespace voded
