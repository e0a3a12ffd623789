/*
 * Writes and reads the monthly status-history CSV. FormatHistoryLine builds one CRLF line from a
 * record: the local time with its UTC offset, the lower-case status word, the mode, fixed-point
 * numbers, and a computer name that is always quoted. ParseHistory walks a file's bytes line by
 * line and keeps only the lines ParseRecord accepts, so the header, a torn last line and malformed
 * lines drop out silently. The status-word table serves both directions.
 */
#include "status_history.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "monitor_view.h"

namespace voded {
namespace {

// Columns per line: time, status, mode, x, y, z, rpm, computer.
constexpr std::size_t kFieldCount = 8;

struct StatusWord {
  std::int32_t status;
  const char* word;
};
constexpr StatusWord kStatusWords[] = {{kStatusUnreachable, "unreachable"},
                                       {kStatusIdle, "idle"},
                                       {kStatusBusy, "busy"},
                                       {kStatusError, "error"},
                                       {kStatusMessage, "message"}};

// 400 bytes hold the widest fixed-format double (309 integer digits) with its sign and a few
// decimals. to_chars ignores the process locale, so the decimal point is always '.'.
void AppendFixed(std::string& out, double value, int decimals) {
  char text[400];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  out.append(text, result.ptr);
}

// The whole field must be consumed, so "1.5x", " 1.5" and an empty field all fail. from_chars
// accepts inf and nan, so such values written by AppendFixed read back.
bool ParseNumber(std::string_view text, double& out) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// `digits` decimal digits at `at`, no sign.
bool Digits(std::string_view text, std::size_t at, std::size_t digits, int& out) {
  // The caller must keep at + digits within `text`; ParseHistoryTime checks the length of 25
  // before any call.
  out = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year, 1900 is not. `month` must be 1..12 before it indexes
  // kDays.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// RFC 4180 fields of one line (its line end removed); false when it is not well formed.
// `last_quoted` tells whether the last field was quoted.
bool SplitFields(std::string_view line, std::vector<std::string>& fields, bool& last_quoted) {
  fields.clear();
  std::size_t i = 0;
  while (true) {
    std::string field;
    // A field counts as quoted only when its first character is a quote.
    last_quoted = i < line.size() && line[i] == '"';
    if (last_quoted) {
      ++i;
      while (true) {
        if (i >= line.size()) return false;  // unclosed quote
        if (line[i] == '"') {
          // Inside a quoted field a doubled quote stands for one quote character, and a single
          // quote closes the field.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      // After the closing quote only a comma or the end of the line may follow.
      if (i < line.size() && line[i] != ',') return false;
    } else {
      while (i < line.size() && line[i] != ',') {
        // A quote inside an unquoted field rejects the line, and so does a carriage return left
        // after ParseHistory stripped the last one.
        if (line[i] == '"' || line[i] == '\r') return false;
        field += line[i++];
      }
    }
    // A ninth field rejects the line at once instead of collecting the rest.
    if (fields.size() == kFieldCount) return false;
    fields.push_back(std::move(field));
    // A trailing comma gives one more, empty field: "a," splits into "a" and "".
    if (i >= line.size()) return true;
    ++i;  // the comma
  }
}

bool ParseRecord(std::string_view line, HistoryRecord& out) {
  std::vector<std::string> f;
  bool last_quoted = false;
  // The computer is always written quoted: without its closing quote the line was cut short.
  if (!SplitFields(line, f, last_quoted) || f.size() != kFieldCount || !last_quoted) {
    return false;
  }
  // On a false return `out` may already hold some parsed fields; ParseHistory discards the record
  // in that case.
  if (!ParseHistoryTime(f[0], out.time)) return false;
  bool known = false;
  for (const StatusWord& w : kStatusWords) {
    if (f[1] == w.word) {
      out.snapshot.status = w.status;
      known = true;
    }
  }
  if (!known) return false;
  // The mode must be exactly upper-case "CNC" or "CAM".
  if (f[2] == "CNC") {
    out.snapshot.mode = 1;
  } else if (f[2] == "CAM") {
    out.snapshot.mode = 0;
  } else {
    return false;
  }
  if (!ParseNumber(f[3], out.snapshot.x) || !ParseNumber(f[4], out.snapshot.y) ||
      !ParseNumber(f[5], out.snapshot.z) || !ParseNumber(f[6], out.snapshot.rpm)) {
    return false;
  }
  // Control characters are refused, matching FormatHistoryLine, which writes '?' for them.
  for (char c : f[7]) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  out.computer = std::move(f[7]);
  return true;
}

}  // namespace

std::string HistoryFileName(int year, int month) {
  char name[64];
  // The month is padded to two digits: year 2026, month 3 gives "history-2026-03.csv".
  std::snprintf(name, sizeof name, "history-%04d-%02d.csv", year, month);
  return name;
}

std::string FormatHistoryTime(const HistoryTime& t) {
  // The sign and the magnitude are written separately: -330 minutes gives "-05:30".
  const int offset = t.offset_minutes < 0 ? -t.offset_minutes : t.offset_minutes;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, t.offset_minutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

bool ParseHistoryTime(std::string_view text, HistoryTime& out) {
  // YYYY-MM-DDTHH:MM:SS+HH:MM
  if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || (text[19] != '+' && text[19] != '-') || text[22] != ':') {
    return false;
  }
  HistoryTime t;
  int offset_hours = 0, offset_minutes = 0;
  if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
      !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) ||
      !Digits(text, 17, 2, t.second) || !Digits(text, 20, 2, offset_hours) ||
      !Digits(text, 23, 2, offset_minutes)) {
    return false;
  }
  // Every part is range-checked, the day against its own month. Offsets up to 14:59 pass. The
  // month is checked before the day, so DaysInMonth only ever sees months 1..12.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 59 || offset_hours > 14 || offset_minutes > 59) {
    return false;
  }
  // "-05:30" gives 5 * 60 + 30 = 330, which the sign then turns into -330.
  t.offset_minutes = offset_hours * 60 + offset_minutes;
  if (text[19] == '-') t.offset_minutes = -t.offset_minutes;
  out = t;
  return true;
}

const char* HistoryStatusWord(std::int32_t status) {
  for (const StatusWord& w : kStatusWords) {
    if (w.status == status) return w.word;
  }
  return nullptr;
}

std::string FormatHistoryLine(const HistoryRecord& r) {
  std::string line = FormatHistoryTime(r.time);
  line += ',';
  const char* word = HistoryStatusWord(r.snapshot.status);
  // A code without a word is written as "unknown". ParseRecord does not accept that word, so such
  // a line is skipped when the file is read back.
  line += word != nullptr ? word : "unknown";
  line += ',';
  line += ModeText(r.snapshot.mode);
  for (double axis : {r.snapshot.x, r.snapshot.y, r.snapshot.z}) {
    line += ',';
    AppendFixed(line, axis, kAxisDecimals);
  }
  line += ',';
  AppendFixed(line, r.snapshot.rpm, kRpmDecimals);
  // Inner quotes are doubled, and control characters below 0x20 become '?', so a line break can
  // never split a record.
  line += ",\"";
  for (char c : r.computer) {
    if (c == '"') {
      line += "\"\"";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      line += '?';
    } else {
      line += c;
    }
  }
  line += "\"\r\n";
  return line;
}

std::vector<HistoryRecord> ParseHistory(std::string_view text) {
  std::vector<HistoryRecord> records;
  std::size_t start = 0;
  while (start < text.size()) {
    // Only lines ended by '\n' are taken; the carriage return of a CRLF is removed next, and a
    // bare LF also works.
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;  // torn: no line end yet
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    HistoryRecord record;
    // A line that fails to parse, such as the header, is dropped without stopping the scan.
    if (ParseRecord(line, record)) records.push_back(std::move(record));
    start = end + 1;
  }
  return records;
}

}  // namespace voded
