// Appending to the status history in the settings folder (history-YYYY-MM.csv).
#pragma once

#include <string>

#include "status_history.h"
#include "status_snapshot.h"

namespace voded {

// The local time now with its UTC offset.
HistoryTime LocalHistoryTime();

// The folder the history goes to: the settings file's, with its trailing backslash.
std::string HistoryFolder();

// Appends the line of `snapshot` and `computer` at the clock's time to that month's file
// (with the header when the file is new), as one write, flushed before it returns. The file
// is opened for each line, so nothing stays open and a file another program holds fails at
// once instead of stalling the window. False when the line could not be written whole.
bool AppendStatusHistory(const StatusSnapshot& snapshot, const char* computer) noexcept;

// Test seam: the clock of AppendStatusHistory (nullptr: LocalHistoryTime); returns the
// previous one.
using HistoryClock = HistoryTime (*)();
HistoryClock SetHistoryClock(HistoryClock clock);

}  // namespace voded
