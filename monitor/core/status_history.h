// The status history file: one CSV line per change of the controller's status, one file per
// month. Formatting and reading; the Win32 side (monitor/status_history_log) writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "status_snapshot.h"

namespace voded {

// Local time of a change with its offset from UTC.
struct HistoryTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int offset_minutes = 0;  // local minus UTC
};

struct HistoryRecord {
  HistoryTime time;
  StatusSnapshot snapshot;
  std::string computer;
};

// The first line of every file, CRLF included.
inline constexpr char kHistoryHeader[] = "time,status,mode,x,y,z,rpm,computer\r\n";

// "history-YYYY-MM.csv".
std::string HistoryFileName(int year, int month);

// "2026-12-13T17:55:01+01:00".
std::string FormatHistoryTime(const HistoryTime& time);
bool ParseHistoryTime(std::string_view text, HistoryTime& out);

// The status as a word ("unreachable", "idle", "busy", "error", "message"); nullptr for a
// code that has none.
const char* HistoryStatusWord(std::int32_t status);

// One whole line, CRLF included. Numbers in the C locale as the window shows them (axes to
// 5 decimals, RPM to none); the computer always quoted (RFC 4180), so a line cut short is
// never complete, and control characters in it become '?', so a record is one line.
std::string FormatHistoryLine(const HistoryRecord& record);

// The records of a file's bytes. The header, a last line without its line end (torn by a
// crash) and every line that is not a whole record are skipped.
std::vector<HistoryRecord> ParseHistory(std::string_view text);

}  // namespace voded
