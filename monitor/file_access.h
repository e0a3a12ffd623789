// File access of the monitor: opening with sharing modes and a retry while another program
// holds the file, thin handle wrappers, and whole-file reads and writes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace voded {

// Longest path the file utilities accept; longer paths fail without touching the system.
inline constexpr std::size_t kMaxPathChars = 260;

// Mode words of OpenFileShared: one access in the low 4 bits plus flags.
enum OpenMode : unsigned {
  kOpenRead = 0x0001,
  kOpenWrite = 0x0002,
  kOpenReadWrite = 0x0004,
  kOpenSequential = 0x2000,  // with read: hint sequential reading
  kOpenExclusive = 0x4000,   // share nothing with other openers
  kOpenCreate = 0x8000,      // create anew, replacing an existing file
};

// Opens `path` as `mode` says. A missing file opened for writing is created; a missing file
// opened for reading fails at once. A file that exists but cannot be opened (another program
// holds it) is retried for about 4.9 s, sleeping 300-347 ms (the same for every retry of one
// call) between tries. Returns INVALID_HANDLE_VALUE on failure.
HANDLE OpenFileShared(const char* path, unsigned mode);

// Test seam: called instead of the system's Sleep for each retry sleep of OpenFileShared,
// with its length; with a clock set through SetTickCount2msSource, tests count the retries
// without waiting for them.
using OpenRetrySleep = void (*)(unsigned sleep_ms);
// Sets the sleep (nullptr for the system's) and returns the previous one.
OpenRetrySleep SetOpenRetrySleep(OpenRetrySleep sleep);

// Handle wrappers; an invalid handle never reaches the system.
// Count read, 0 when the read fails, -1 for an invalid handle.
int FileReadBytes(HANDLE file, void* buffer, int count);
// Count written, -1 on failure or for an invalid handle.
int FileWriteBytes(HANDLE file, const void* data, int count);
// 0, or -1 when closing fails; an invalid handle is ignored (0).
int FileCloseHandle(HANDLE file);
// The new position, or -1. `origin` is FILE_BEGIN, FILE_CURRENT or FILE_END.
std::int64_t FileSeek(HANDLE file, std::int64_t distance, DWORD origin);

// Owns a file handle; closes it on destruction.
class UniqueFile {
 public:
  UniqueFile() = default;
  explicit UniqueFile(HANDLE handle) : handle_(handle) {}
  UniqueFile(UniqueFile&& other) noexcept : handle_(other.Release()) {}
  UniqueFile& operator=(UniqueFile&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;
  ~UniqueFile() { Reset(); }

  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() {
    HANDLE h = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return h;
  }
  // Closes the handle held; returns what FileCloseHandle returned.
  int Reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    const int result = FileCloseHandle(handle_);
    handle_ = handle;
    return result;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// A whole file in memory; bytes[length] is a zero byte.
struct WholeFile {
  std::unique_ptr<char[]> bytes;
  std::size_t length = 0;
};

// Reads the whole file (opened for sequential reading). On failure `out` is empty.
bool ReadWholeFile(const char* path, WholeFile& out);

// Results of WriteWholeFile.
enum WriteWholeResult : int { kWrittenWhole = 0, kWriteNotOpened = 1, kWriteShort = 2 };

// Creates the file anew and writes `length` bytes.
int WriteWholeFile(const char* path, const void* data, std::size_t length);
inline bool WriteWholeFileOk(const char* path, const void* data, std::size_t length) {
  return WriteWholeFile(path, data, length) == kWrittenWhole;
}

// Creates or truncates the file through the run time's buffered calls ("wb"), writes,
// flushes and closes; true when all bytes were written and the close succeeded.
bool WriteFileBytes(const char* path, const void* data, std::size_t count);

}  // namespace voded
