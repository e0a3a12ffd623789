// The status history files the window writes, read back as bytes, and a clock for them.
#pragma once

#include <cstdio>
#include <string>

#include "status_history_log.h"

namespace voded::test {

inline std::string HistoryPath(int year, int month) {
  return HistoryFolder() + HistoryFileName(year, month);
}

// The file's bytes; empty when it is missing.
inline std::string ReadHistoryBytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

// A clock that starts at 2026-06-15T10:00:00+02:00 and moves one second per reading.
struct SteppingClock {
  static inline int readings = 0;
  static HistoryTime Now() {
    HistoryTime t{2026, 6, 15, 10, 0, readings % 60, 120};
    t.minute = readings / 60;
    ++readings;
    return t;
  }
};

// Installs a clock for its lifetime.
class ScopedHistoryClock {
 public:
  explicit ScopedHistoryClock(HistoryClock clock) : previous_(SetHistoryClock(clock)) {}
  ~ScopedHistoryClock() { SetHistoryClock(previous_); }

 private:
  HistoryClock previous_;
};

}  // namespace voded::test
