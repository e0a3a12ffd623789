/*
 * Opens, reads and writes files through Win32 handles. OpenFileShared turns a mode word into
 * access and sharing in TryOpen, creates a missing file for writers, and retries a held file until
 * a deadline on TickCount2ms. Between tries it sleeps through a replaceable function kept in
 * g_retry_sleep. The handle wrappers turn an invalid handle into an error value before any system
 * call. ReadWholeFile and WriteWholeFile build on them with UniqueFile, so the handle is closed on
 * every return, and move data in slices of 1 GiB because ReadFile and WriteFile take 32-bit
 * counts. WriteFileBytes goes through the C run time instead.
 */
#include "file_access.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>

#include "file_system.h"
#include "tick_count.h"

namespace voded {
namespace {

// About 4.9 s in TickCount2ms units.
constexpr std::uint32_t kLockedRetryUnits = 2450;

// Atomic so that tests may swap the sleep while another thread is inside OpenFileShared; nullptr
// means the system's Sleep.
std::atomic<OpenRetrySleep> g_retry_sleep{nullptr};

bool PathFits(const char* path) {
  return path != nullptr && path[0] != '\0' && std::strlen(path) <= kMaxPathChars;
}

bool WantsWrite(unsigned mode) {
  // The low 4 bits hold the one access; flags such as kOpenExclusive live above them and are
  // masked off.
  const unsigned access = mode & 0xF;
  return access == kOpenWrite || access == kOpenReadWrite;
}

// Create counts as known whatever the low bits hold, because TryOpen then ignores them.
bool KnownAccess(unsigned mode) {
  const unsigned access = mode & 0xF;
  return (mode & kOpenCreate) != 0 || access == kOpenRead || access == kOpenWrite ||
         access == kOpenReadWrite;
}

HANDLE TryOpen(const char* path, unsigned mode) {
  if (mode & kOpenCreate) {
    // Create asks for read and write and shares nothing, whatever the access bits say.
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  const bool exclusive = (mode & kOpenExclusive) != 0;
  DWORD access = 0;
  DWORD share = 0;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  // Readers let others read and write, writers let others only read, and exclusive shares nothing;
  // any other access value opens nothing.
  switch (mode & 0xF) {
    case kOpenRead:
      access = GENERIC_READ;
      share = exclusive ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
      if (mode & kOpenSequential) flags |= FILE_FLAG_SEQUENTIAL_SCAN;
      break;
    case kOpenWrite:
      access = GENERIC_WRITE;
      share = exclusive ? 0 : FILE_SHARE_READ;
      break;
    case kOpenReadWrite:
      access = GENERIC_READ | GENERIC_WRITE;
      share = exclusive ? 0 : FILE_SHARE_READ;
      break;
    default:
      return INVALID_HANDLE_VALUE;
  }
  return CreateFileA(path, access, share, nullptr, OPEN_EXISTING, flags, nullptr);
}

}  // namespace

OpenRetrySleep SetOpenRetrySleep(OpenRetrySleep sleep) {
  return g_retry_sleep.exchange(sleep);
}

HANDLE OpenFileShared(const char* path, unsigned mode) {
  // An unknown access opens nothing, so waiting for the file would only cost 4.9 s.
  if (!PathFits(path) || !KnownAccess(mode)) return INVALID_HANDLE_VALUE;
  // Unsigned arithmetic, so the deadline wraps along with the counter; it is compared through
  // TickPassed rather than with <.
  const std::uint32_t deadline = TickCount2ms() + kLockedRetryUnits;
  // Masking with 0x2F keeps 0..47, so each sleep lasts 300..347 ms. For example, deadline 1000
  // (0x3E8) & 0x2F = 40 gives 340 ms, which then holds for every retry of this call.
  const unsigned sleep_ms = (deadline & 0x2F) + 300;
  bool first_failure = true;
  for (;;) {
    HANDLE file = TryOpen(path, mode);
    if (file != INVALID_HANDLE_VALUE) return file;
    // A failed create, whether asked for or added below, ends the call at once.
    if (mode & kOpenCreate) return INVALID_HANDLE_VALUE;
    // The first failure decides the case. An existing file is tried again at once, without
    // sleeping. A missing file fails a reader and turns a writer's open into a create.
    if (first_failure) {
      first_failure = false;
      if (PathExists(path)) continue;
      if (!WantsWrite(mode)) return INVALID_HANDLE_VALUE;
      mode |= kOpenCreate;
      continue;
    }
    // Only later failures wait, so a file held by another program costs about 4.9 s before the
    // call gives up.
    if (TickPassed(TickCount2ms(), deadline)) return INVALID_HANDLE_VALUE;
    if (OpenRetrySleep sleep = g_retry_sleep.load()) {
      sleep(sleep_ms);
    } else {
      Sleep(sleep_ms);
    }
  }
}

int FileReadBytes(HANDLE file, void* buffer, int count) {
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return -1;
  if (count <= 0) return 0;
  DWORD read = 0;
  // A failed read gives 0, the same value as end of file.
  if (!ReadFile(file, buffer, static_cast<DWORD>(count), &read, nullptr)) return 0;
  return static_cast<int>(read);
}

int FileWriteBytes(HANDLE file, const void* data, int count) {
  if (file == INVALID_HANDLE_VALUE || file == nullptr || count < 0) return -1;
  DWORD written = 0;
  if (!WriteFile(file, data, static_cast<DWORD>(count), &written, nullptr)) return -1;
  return static_cast<int>(written);
}

int FileCloseHandle(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return 0;
  return CloseHandle(file) ? 0 : -1;
}

std::int64_t FileSeek(HANDLE file, std::int64_t distance, DWORD origin) {
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return -1;
  LARGE_INTEGER move;
  move.QuadPart = distance;
  LARGE_INTEGER position;
  if (!SetFilePointerEx(file, move, &position, origin)) return -1;
  return position.QuadPart;
}

bool ReadWholeFile(const char* path, WholeFile& out) {
  // Reset first so that any failure leaves an empty result.
  out = WholeFile{};
  UniqueFile file(OpenFileShared(path, kOpenRead | kOpenSequential));
  if (!file.Valid()) return false;
  const std::int64_t end = FileSeek(file.Get(), 0, FILE_END);
  // A size equal to the size_t maximum is refused so that length + 1 below cannot wrap, and the
  // seek back must land at 0.
  if (end < 0 || static_cast<std::uint64_t>(end) >= std::numeric_limits<std::size_t>::max() ||
      FileSeek(file.Get(), 0, FILE_BEGIN) != 0) {
    return false;
  }
  const auto length = static_cast<std::size_t>(end);
  // One extra byte for the terminating zero.
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[length + 1]);
  if (!bytes) return false;
  // ReadFile takes 32-bit counts; read big files in slices.
  constexpr std::size_t kSlice = 1u << 30;
  for (std::size_t done = 0; done < length;) {
    const int want = static_cast<int>(std::min(kSlice, length - done));
    const int got = FileReadBytes(file.Get(), bytes.get() + done, want);
    // A zero count before length is reached ends the read as a failure instead of looping.
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  bytes[length] = '\0';
  out.bytes = std::move(bytes);
  out.length = length;
  return true;
}

int WriteWholeFile(const char* path, const void* data, std::size_t length) {
  UniqueFile file(OpenFileShared(path, kOpenCreate | kOpenWrite));
  if (!file.Valid()) return kWriteNotOpened;
  constexpr std::size_t kSlice = 1u << 30;
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < length) {
    const int want = static_cast<int>(std::min(kSlice, length - done));
    const int wrote = FileWriteBytes(file.Get(), bytes + done, want);
    // A failed or empty write stops the loop; the short count then gives kWriteShort.
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  // Closed here rather than in the destructor, so that a failing close also gives kWriteShort.
  const bool closed = file.Reset() == 0;
  return done == length && closed ? kWrittenWhole : kWriteShort;
}

bool WriteFileBytes(const char* path, const void* data, std::size_t count) {
  if (!PathFits(path)) return false;
  std::FILE* stream = std::fopen(path, "wb");
  if (stream == nullptr) return false;
  const bool all = std::fwrite(data, 1, count, stream) == count;
  // Flushed only after a full write; fclose's result counts in every case.
  const bool flushed = all && std::fflush(stream) == 0;
  const bool closed = std::fclose(stream) == 0;
  return all && flushed && closed;
}

}  // namespace voded
