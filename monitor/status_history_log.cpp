#include "status_history_log.h"

#include <windows.h>

#include <atomic>
#include <cstring>

#include "file_access.h"
#include "settings.h"

namespace voded {
namespace {

std::atomic<HistoryClock> g_clock{&LocalHistoryTime};

std::int64_t FileTimeValue(const SYSTEMTIME& time) {
  FILETIME file_time;
  if (!SystemTimeToFileTime(&time, &file_time)) return 0;
  return (static_cast<std::int64_t>(file_time.dwHighDateTime) << 32) | file_time.dwLowDateTime;
}

// True when the file's last byte ends a line (or the file is empty).
bool EndsWithLineEnd(HANDLE file, std::int64_t size) {
  if (size == 0) return true;
  if (FileSeek(file, size - 1, FILE_BEGIN) != size - 1) return false;
  char last = 0;
  return FileReadBytes(file, &last, 1) == 1 && last == '\n';
}

bool AppendLine(const std::string& path, const std::string& line) {
  // Shared for reading only: a reader may look, a second writer must not interleave.
  UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) return false;
  std::string bytes;
  if (size.QuadPart == 0) {
    bytes = kHistoryHeader;
  } else if (!EndsWithLineEnd(file.Get(), size.QuadPart)) {
    // A line torn by a crash is ended here, so it stays a skipped line of its own.
    bytes = "\r\n";
  }
  bytes += line;
  if (FileSeek(file.Get(), 0, FILE_END) < 0) return false;
  DWORD written = 0;
  if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size()) {
    return false;
  }
  return FlushFileBuffers(file.Get()) && file.Reset() == 0;
}

}  // namespace

HistoryTime LocalHistoryTime() {
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  HistoryTime t;
  t.year = local.wYear;
  t.month = local.wMonth;
  t.day = local.wDay;
  t.hour = local.wHour;
  t.minute = local.wMinute;
  t.second = local.wSecond;
  // 100 ns units to whole minutes; both times carry the same milliseconds.
  t.offset_minutes = static_cast<int>((FileTimeValue(local) - FileTimeValue(utc)) / 600000000);
  return t;
}

std::string HistoryFolder() {
  const std::string settings = SettingsFilePath();
  const std::size_t slash = settings.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : settings.substr(0, slash + 1);
}

bool AppendStatusHistory(const StatusSnapshot& snapshot, const char* computer) noexcept {
  try {
    HistoryRecord record;
    record.time = g_clock.load()();
    record.snapshot = snapshot;
    record.computer = computer != nullptr ? computer : "";
    const std::string path = HistoryFolder() + HistoryFileName(record.time.year, record.time.month);
    if (path.size() > kMaxPathChars) return false;
    return AppendLine(path, FormatHistoryLine(record));
  } catch (...) {
    return false;
  }
}

HistoryClock SetHistoryClock(HistoryClock clock) {
  return g_clock.exchange(clock != nullptr ? clock : &LocalHistoryTime);
}

}  // namespace voded
