// Opening files with sharing modes and the locked-file retry, the handle wrappers and the
// whole-file reads and writes.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "file_access.h"
#include "file_system.h"
#include "hang_bound.h"
#include "test_support.h"
#include "tick_count.h"

namespace voded {
namespace {

using test::FakeTickCount2ms;
using test::ScratchFolder;

// OpenFileShared's retries against a clock of their own while it lives: each retry sleep
// advances the clock by its length instead of waiting.
class RetryClock {
 public:
  // Installs Advance as the sleep OpenFileShared uses between retries and keeps the previous sleep
  // so the destructor can put it back. Copying is deleted so that the restore happens once.
  RetryClock() { previous_sleep_ = SetOpenRetrySleep(&Advance); }
  ~RetryClock() { SetOpenRetrySleep(previous_sleep_); }
  RetryClock(const RetryClock&) = delete;
  RetryClock& operator=(const RetryClock&) = delete;

  // Sets the clock to `units` (2 ms each) and forgets the sleeps so far.
  void Reset(std::uint32_t units) {
    // clock_ is a FakeTickCount2ms, so TickCount2ms reads this value while the RetryClock lives.
    clock_.Set(units);
    // Clearing the leftover half unit keeps an odd millisecond from an earlier case from shifting
    // this case's count.
    odd_ms_ = 0;
    sleeps_.clear();
  }
  // Static, because OpenFileShared calls Advance through a plain function pointer that has no
  // object to reach.
  static const std::vector<unsigned>& Sleeps() { return sleeps_; }

 private:
  // Converts milliseconds to 2 ms units and carries an odd millisecond forward. For example, two
  // 301 ms sleeps advance 150 units (remainder 1), then 151 units (remainder 0), giving 301 units
  // for 602 ms.
  static void Advance(unsigned ms) {
    sleeps_.push_back(ms);
    const unsigned total = odd_ms_ + ms;
    FakeTickCount2ms::Advance(total / 2);
    odd_ms_ = total % 2;
  }

  // Shared by every RetryClock, because Advance is static and can reach no instance state.
  static inline unsigned odd_ms_ = 0;
  static inline std::vector<unsigned> sleeps_;
  test::FakeTickCount2ms clock_;
  OpenRetrySleep previous_sleep_;
};

// One row: the open mode flags, and whether that mode creates a missing file.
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
  RetryClock clock;
  // The mode number goes into each file name so that a file created by an earlier row is never
  // seen as existing by a later row. An empty sleep list shows that a missing file is never
  // retried.
  for (const auto& c : cases) {
    const std::string path = dir / ("missing-" + std::to_string(c.mode));
    clock.Reset(0);
    UniqueFile file(OpenFileShared(path.c_str(), c.mode));
    EXPECT_EQ(file.Valid(), c.creates) << "mode 0x" << std::hex << c.mode;
    EXPECT_EQ(PathExists(path.c_str()), c.creates) << "mode 0x" << std::hex << c.mode;
    EXPECT_TRUE(clock.Sleeps().empty()) << "mode 0x" << std::hex << c.mode << " waited";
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
  // This write open succeeds only if both earlier read handles allow writing by others. Its own
  // share flags admit those existing readers.
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  UniqueFile writer_owner(writer);

  // The created file shares nothing.
  const std::string created = dir / "created.txt";
  UniqueFile fresh(OpenFileShared(created.c_str(), kOpenCreate));
  ASSERT_TRUE(fresh.Valid());
  // Even a request that shares everything is refused, which shows the kOpenCreate handle allows no
  // sharing. other_owner closes the handle in case the open did succeed.
  HANDLE other = CreateFileA(created.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);
  UniqueFile other_owner(other);
}

TEST(OpenFileShared, UnknownAccessAndOverlongPathsFailAtOnce) {
  ScratchFolder dir;
  const std::string path = dir / "exists.txt";
  ASSERT_TRUE(test::WriteText(path, "x"));
  RetryClock clock;
  // Both values are refused as access modes on the first attempt. The empty sleep list at the end
  // shows that none of these five calls retried.
  EXPECT_EQ(OpenFileShared(path.c_str(), 0x0003), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenFileShared(path.c_str(), 0x0000), INVALID_HANDLE_VALUE);
  const std::string long_path = dir / std::string(300, 'x');
  EXPECT_EQ(OpenFileShared(long_path.c_str(), kOpenWrite), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenFileShared(nullptr, kOpenRead), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenFileShared("", kOpenWrite), INVALID_HANDLE_VALUE);
  EXPECT_TRUE(clock.Sleeps().empty()) << "nothing to wait for";
}

// Starts the helper that holds `path` exclusively and waits until it does; the helper
// holds it until Release (or its own ten minutes run out).
class HeldFile {
 public:
  // The process id in the event name keeps concurrently running test processes from sharing one
  // event. The event is manual-reset and starts unset, and the helper signals it once it holds the
  // file.
  explicit HeldFile(const std::string& path) {
    const std::string event_name = "voded-held-" + std::to_string(GetCurrentProcessId());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event_name.c_str());
    std::string line = "\"";
    line += test::BesideTests("monitor_test_helper.exe");
    // Arguments: the quoted path, the event name and 600000 ms, the helper's ten-minute limit.
    line += "\" hold \"" + path + "\" " + event_name + " 600000";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // line.data() supplies the writable char buffer that CreateProcessA takes for its command
    // line.
    started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &si, &process_) != FALSE;
    // Held is true only if the helper started and signalled within the hang bound; otherwise the
    // test's ASSERT stops it before any open is attempted.
    held_ = started_ && WaitForSingleObject(ready, test::kHangBoundMs) == WAIT_OBJECT_0;
    CloseHandle(ready);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile() { Release(); }
  bool Held() const { return held_; }
  // Ends the helper, which lets the file go.
  void Release() {
    if (!started_) return;
    // started_ is cleared first, so the destructor's Release after an explicit Release does
    // nothing.
    started_ = false;
    TerminateProcess(process_.hProcess, 0);
    // Waiting for the helper to exit makes sure its handle on the file is gone before the next
    // open.
    WaitForSingleObject(process_.hProcess, test::kHangBoundMs);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
  bool held_ = false;
};

TEST(OpenFileShared, FileHeldByAnotherProcessFailsAfterTheRetryTime) {
  ScratchFolder dir;
  const std::string path = dir / "held.bin";
  HeldFile holder(path);
  ASSERT_TRUE(holder.Held());

  // Retries go on while the clock has not passed start + 2450 units (4.9 s), each sleeping
  // (deadline & 0x2F) + 300 ms. The starts give the shortest and the longest sleep, and a
  // deadline past the wrap of the 32-bit total.
  struct Case {
    std::uint32_t start;
    unsigned sleep_ms;
  } const cases[] = {
      {0, 302},            // deadline 0x992
      {45, 347},           // deadline 0x9BF
      {0xFFFFFF00u, 302},  // deadline 0x892, after the wrap
  };
  RetryClock clock;
  for (const Case& c : cases) {
    clock.Reset(c.start);
    UniqueFile file(OpenFileShared(path.c_str(), kOpenRead));
    EXPECT_FALSE(file.Valid()) << c.start;
    const std::vector<unsigned>& sleeps = clock.Sleeps();
    ASSERT_FALSE(sleeps.empty()) << c.start;
    // The sleep length depends only on the deadline, which is fixed for the call, so every sleep
    // in one call matches.
    for (unsigned ms : sleeps) EXPECT_EQ(ms, c.sleep_ms) << "start " << c.start;
    // The last sleep is the one that carried the clock past the deadline, and only it.
    const std::uint64_t n = sleeps.size();
    // Each sleep of sleep_ms advances the clock by sleep_ms / 2 units, with the odd millisecond
    // carried. For start 0 each 302 ms sleep is 151 units: 16 sleeps reach 2416, which is not past
    // 2450, and the 17th reaches 2567, which is.
    EXPECT_LE((n - 1) * c.sleep_ms / 2, 2450u) << "start " << c.start << ", " << n << " sleeps";
    EXPECT_GT(n * c.sleep_ms / 2, 2450u) << "start " << c.start << ", " << n << " sleeps";
  }

  // Once the holder lets go, the same call opens the file without a sleep.
  holder.Release();
  // Reset also empties the sleep list, so the check below covers only this call.
  clock.Reset(0);
  UniqueFile file(OpenFileShared(path.c_str(), kOpenRead));
  EXPECT_TRUE(file.Valid());
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST(FileHandles, InvalidHandlesNeverReachTheSystem) {
  char byte = 0;
  // An invalid handle gives -1 from read, write and seek, and 0 from close.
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
  // The seek returns the new position. The zeroed buffer lets STREQ stop after the 4 bytes read.
  EXPECT_EQ(FileSeek(file.Get(), 1, FILE_BEGIN), 1);
  char buffer[8] = {};
  EXPECT_EQ(FileReadBytes(file.Get(), buffer, 8), 4);
  EXPECT_STREQ(buffer, "ello");
  // At the end of the file a read returns 0, not -1.
  EXPECT_EQ(FileReadBytes(file.Get(), buffer, 8), 0);  // at the end
  EXPECT_EQ(FileSeek(file.Get(), 0, FILE_END), 5);
  // A seek to a position before the start fails with -1.
  EXPECT_EQ(FileSeek(file.Get(), -10, FILE_BEGIN), -1);
  // Reset closes the owned handle; 0 is its result here.
  EXPECT_EQ(file.Reset(), 0);
}

TEST(WholeFile, EmptyFileGivesLengthZeroAndAZeroByte) {
  ScratchFolder dir;
  const std::string path = dir / "empty.txt";
  ASSERT_TRUE(test::WriteText(path, ""));
  WholeFile whole;
  // An empty file still gets a buffer, holding a single zero byte, so bytes can always be read as
  // a C string.
  ASSERT_TRUE(ReadWholeFile(path.c_str(), whole));
  EXPECT_EQ(whole.length, 0u);
  ASSERT_NE(whole.bytes, nullptr);
  EXPECT_EQ(whole.bytes[0], '\0');
}

TEST(WholeFile, WritesAndReadsBackWithATerminator) {
  ScratchFolder dir;
  const std::string path = dir / "data.bin";
  // The embedded zero and CR LF check that the length comes from the file, not from strlen, and
  // that no line ends are changed.
  const std::string data("a\0b\r\nc", 6);
  ASSERT_TRUE(test::WriteText(path, "an older and longer content"));
  // Writing over the longer old content leaves only the 6 new bytes, so the file is truncated.
  EXPECT_EQ(WriteWholeFile(path.c_str(), data.data(), data.size()), kWrittenWhole);
  WholeFile whole;
  ASSERT_TRUE(ReadWholeFile(path.c_str(), whole));
  EXPECT_EQ(std::string(whole.bytes.get(), whole.length), data);
  EXPECT_EQ(whole.bytes[whole.length], '\0');
}

TEST(WholeFile, FailuresAreReported) {
  ScratchFolder dir;
  WholeFile whole;
  // length is set to 7 to prove that a failed read resets both fields.
  whole.length = 7;
  EXPECT_FALSE(ReadWholeFile((dir / "missing.txt").c_str(), whole));
  EXPECT_EQ(whole.bytes, nullptr);
  EXPECT_EQ(whole.length, 0u);

  const std::string in_missing_folder = dir / "no\\such\\file.txt";
  // The status form reports kWriteNotOpened, while the two bool forms just report false.
  EXPECT_EQ(WriteWholeFile(in_missing_folder.c_str(), "x", 1), kWriteNotOpened);
  EXPECT_FALSE(WriteWholeFileOk(in_missing_folder.c_str(), "x", 1));
  EXPECT_FALSE(WriteFileBytes(in_missing_folder.c_str(), "x", 1));
  EXPECT_TRUE(WriteWholeFileOk((dir / "ok.txt").c_str(), "x", 1));
}

TEST(WriteFileBytes, CreatesAndTruncates) {
  ScratchFolder dir;
  const std::string path = dir / "probe.bin";
  ASSERT_TRUE(test::WriteText(path, "0123456789"));
  // The 10-byte file shrinks to 3 bytes, so WriteFileBytes truncates as well as writes.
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
  // PathExists treats wildcards as a pattern, so "*.txt" matches f.txt.
  EXPECT_TRUE(PathExists((dir / "*.txt").c_str()));
  EXPECT_FALSE(PathExists((dir / "*.none").c_str()));
  EXPECT_FALSE(PathExists(""));
  EXPECT_FALSE(PathExists(nullptr));
  EXPECT_EQ(ListedFileSize(file.c_str()), 5);
  EXPECT_EQ(ListedFileSize((dir / "gone").c_str()), -1);

  EXPECT_TRUE(IsFolder(dir.Path().c_str()));
  // A trailing backslash still counts as a folder.
  EXPECT_TRUE(IsFolder((dir.Path() + "\\").c_str()));
  EXPECT_FALSE(IsFolder(file.c_str()));
  EXPECT_FALSE(IsFolder(sub.c_str()));
  EXPECT_FALSE(IsFolder(""));
  EXPECT_TRUE(EnsureFolder(sub.c_str()));
  EXPECT_TRUE(IsFolder(sub.c_str()));
  // EnsureFolder also succeeds when the folder already exists. It fails when a parent is missing
  // or when the path is a file.
  EXPECT_TRUE(EnsureFolder(sub.c_str()));
  EXPECT_FALSE(EnsureFolder((dir / "a\\b\\c").c_str()));  // one level only
  EXPECT_FALSE(EnsureFolder(file.c_str()));

  // Past MAX_PATH, every helper reports absence: false, or -1 for the size.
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
  // A file that is already absent counts as removed; only an empty or null path fails.
  EXPECT_TRUE(RemoveFile((dir / "never-there").c_str()));

  const std::string plain = dir / "plain.txt";
  ASSERT_TRUE(test::WriteText(plain, "x"));
  EXPECT_TRUE(RemoveFile(plain.c_str()));
  EXPECT_FALSE(PathExists(plain.c_str()));

  const std::string locked = dir / "readonly.txt";
  ASSERT_TRUE(test::WriteText(locked, "x"));
  // A read-only, hidden file is still removed.
  ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(RemoveFile(locked.c_str()));
  EXPECT_FALSE(PathExists(locked.c_str()));
}

TEST(FileSystem, SpecialFolders) {
  char path[MAX_PATH];
  ASSERT_TRUE(SpecialFolderPath(CSIDL_COMMON_APPDATA, path, sizeof path, false));
  EXPECT_TRUE(IsFolder(path));
  char tiny[4];
  // When the path does not fit, the call fails and leaves an empty string rather than a cut path.
  EXPECT_FALSE(SpecialFolderPath(CSIDL_COMMON_APPDATA, tiny, sizeof tiny, false));
  EXPECT_STREQ(tiny, "");
}

TEST(TickCount2ms, CountsTwoMillisecondUnits) {
  // Bracketed by the system's own tick: the units between two readings lie between half
  // the ticks inside and half the ticks around them (one unit either way for the halving).
  const DWORD outer_start = GetTickCount();
  const std::uint32_t before = TickCount2ms();
  const DWORD inner_start = GetTickCount();
  Sleep(200);
  const DWORD inner_end = GetTickCount();
  const std::uint32_t after = TickCount2ms();
  const DWORD outer_end = GetTickCount();
  // Adding 1 on each side allows for the halving, which can lose a unit at either reading.
  EXPECT_GE(after - before + 1, (inner_end - inner_start) / 2);
  EXPECT_LE(after - before, (outer_end - outer_start) / 2 + 1);
  EXPECT_GE(after - before, 80u) << "Sleep(200) lasts at least 160 ms";
  EXPECT_TRUE(TickPassed(after, before));
  EXPECT_FALSE(TickPassed(before, after));
  EXPECT_FALSE(TickPassed(after, after));
  // The unsigned difference 5 - 0xFFFFFFF0 wraps to 21, so 5 counts as later even though it is
  // numerically smaller.
  EXPECT_TRUE(TickPassed(5, 0xFFFFFFF0u));  // across the total's own wrap
}

TEST(TickCount2ms, ASetSourceReplacesTheSystemClock) {
  {
    FakeTickCount2ms clock(0x12345678u);
    EXPECT_EQ(TickCount2ms(), 0x12345678u);
    // Advance adds whole 2 ms units: 3 units moves the reading from ...78 to ...7B.
    clock.Advance(3);
    EXPECT_EQ(TickCount2ms(), 0x1234567Bu);
  }
  const std::uint32_t a = TickCount2ms();
  Sleep(20);
  // 20 ms is about 10 units, so 5 leaves slack while still proving the count moves again after the
  // fake ends.
  EXPECT_GE(TickCount2ms() - a, 5u) << "the system clock runs again";
}

}  // namespace
}  // namespace voded
