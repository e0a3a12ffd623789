// The status history the window writes on each change it shows: quoting of the computer
// name, the month's file, the real clock, and a file that cannot be written.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "history_test_support.h"
#include "settings.h"
#include "window_fixture.h"

namespace voded::test {
namespace {

// The window's normal caption, which the notice title replaces when the history file cannot be
// written.
constexpr char kTitle[] = "VoDED Monitor";
constexpr char kNoticeTitle[] = "VoDED Monitor - the status history cannot be written";

// Mode 1 is logged as "CNC"; y, z and rpm are left at zero and appear as 0.00000 and 0.
StatusSnapshot Snap(std::int32_t status, double x) {
  StatusSnapshot s;
  s.status = status;
  s.mode = 1;
  s.x = x;
  return s;
}

// Months 1, 2 and 6 of 2026 are the months the fake clocks write to, so their files are removed on
// both sides of each test.
class HistoryLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteFileA(SettingsFilePath());
    for (int month : {1, 2, 6}) Forget(HistoryPath(2026, month));
  }
  void TearDown() override {
    delete form_;
    DeleteFileA(SettingsFilePath());
    for (int month : {1, 2, 6}) Forget(HistoryPath(2026, month));
  }
  // The read-only attribute is cleared first, because DeleteFileA fails on a read-only file.
  static void Forget(const std::string& path) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
  }
  // The timer is stopped so that only published snapshots reach the window, and pending creation
  // messages are handled before the test goes on.
  void Open() {
    form_ = new TFormMonitor(Application, link_);
    form_->Timer1->SetEnabled(false);
    Application->ProcessMessages();
  }
  // The post is handled by ProcessMessages before Publish returns, so the caption, labels and
  // history can be checked right after.
  void Publish(const StatusSnapshot& snapshot) {
    link_.snapshot_ = snapshot;
    PostMessageA(link_.window_, kWmStatusChanged, 1, 0);
    Application->ProcessMessages();
  }

  ScriptedLink link_;
  TFormMonitor* form_ = nullptr;
};

TEST_F(HistoryLogTest, QuotesTheComputerNameAndLogsOnlyChangesOfStatus) {
  // The stepping clock is reset to its first reading, so the stamps start at 10:00:00 as expected.
  SteppingClock::readings = 0;
  ScopedHistoryClock clock(&SteppingClock::Now);
  // A name with a comma and a quote: the CSV field is wrapped in quotes and the inner quote
  // doubled, so A,B"C is written as "A,B""C".
  WriteSettingsText("RemoteComputerName", "A,B\"C");
  Open();
  Publish(Snap(kStatusBusy, 1.5));
  // Only x changes here, so no line is written; the next line, caused by the change of status,
  // carries the newest x, 2.50000.
  Publish(Snap(kStatusBusy, 2.5));  // numbers alone: no line
  Publish(Snap(kStatusUnreachable, 2.5));
  EXPECT_EQ(ReadHistoryBytes(HistoryPath(2026, 6)),
            "time,status,mode,x,y,z,rpm,computer\r\n"
            "2026-06-15T10:00:00+02:00,busy,CNC,1.50000,0.00000,0.00000,0,\"A,B\"\"C\"\r\n"
            "2026-06-15T10:00:01+02:00,unreachable,CNC,2.50000,0.00000,0.00000,0,"
            "\"A,B\"\"C\"\r\n");
  EXPECT_EQ(form_->Caption(), kTitle);
}

// The last field is the offset in minutes; 60 is written as +01:00.
HistoryTime LastOfJanuary() {
  return {2026, 1, 31, 23, 59, 59, 60};
}
HistoryTime FirstOfFebruary() {
  return {2026, 2, 1, 0, 0, 0, 60};
}

TEST_F(HistoryLogTest, ANewMonthStartsANewFile) {
  Open();
  {
    ScopedHistoryClock clock(&LastOfJanuary);
    Publish(Snap(kStatusIdle, 0));
  }
  {
    ScopedHistoryClock clock(&FirstOfFebruary);
    Publish(Snap(kStatusError, 0));
  }
  // No name was stored, so each line ends with the form's own computer name, quoted.
  const std::string computer = std::string(",\"") + form_->RemoteComputerName() + "\"\r\n";
  EXPECT_EQ(ReadHistoryBytes(HistoryPath(2026, 1)),
            "time,status,mode,x,y,z,rpm,computer\r\n"
            "2026-01-31T23:59:59+01:00,idle,CNC,0.00000,0.00000,0.00000,0" +
                computer);
  EXPECT_EQ(ReadHistoryBytes(HistoryPath(2026, 2)),
            "time,status,mode,x,y,z,rpm,computer\r\n"
            "2026-02-01T00:00:00+01:00,error,CNC,0.00000,0.00000,0.00000,0" +
                computer);
}

TEST_F(HistoryLogTest, TheRealClockGivesLocalTimeWithItsOffset) {
  SYSTEMTIME before;
  GetLocalTime(&before);
  // Other window tests log on the real clock too.
  Forget(HistoryPath(before.wYear, before.wMonth));
  Open();
  Publish(Snap(kStatusBusy, 0));
  SYSTEMTIME after;
  GetLocalTime(&after);
  TIME_ZONE_INFORMATION zone;
  const DWORD kind = GetTimeZoneInformation(&zone);
  // Bias is UTC minus local time, in minutes, so the written offset is its negative. For example,
  // a zone one hour ahead of UTC in standard time gives Bias -60 and StandardBias 0, so -60 and an
  // offset of +60.
  const LONG bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT   ? zone.DaylightBias
                                 : kind == TIME_ZONE_ID_STANDARD ? zone.StandardBias
                                                                 : 0);
  std::string bytes;
  // If the clock crossed into a new month between the two readings, the line is in before's month
  // or in after's month, so both files are tried.
  for (const SYSTEMTIME& t : {before, after}) {
    bytes = ReadHistoryBytes(HistoryPath(t.wYear, t.wMonth));
    if (!bytes.empty()) break;
  }
  const auto records = ParseHistory(bytes);
  ASSERT_EQ(records.size(), 1u) << bytes;
  const HistoryTime& t = records[0].time;
  EXPECT_EQ(t.offset_minutes, -bias);
  const int minute_of_day = t.hour * 60 + t.minute;
  // The minute bounds are checked only on the day they belong to, since a crossing of midnight
  // makes the other bound meaningless.
  if (t.day == before.wDay) {
    EXPECT_GE(minute_of_day, before.wHour * 60 + before.wMinute);
  }
  if (t.day == after.wDay) {
    EXPECT_LE(minute_of_day, after.wHour * 60 + after.wMinute);
  }
  EXPECT_TRUE(t.day == before.wDay || t.day == after.wDay);
  for (const SYSTEMTIME& s : {before, after}) Forget(HistoryPath(s.wYear, s.wMonth));
}

// The month's file held by another program without sharing, or a folder in its place (Wine
// lets root write a read-only file): the title tells once, the window goes on showing
// changes, and lines resume once the file can be written.
TEST_F(HistoryLogTest, AFileThatCannotBeWrittenGivesOneNotice) {
  // Both ways of blocking the file go through the same checks.
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "a folder in the file's place");
    link_.snapshot_ = StatusSnapshot();
    SteppingClock::readings = 0;
    ScopedHistoryClock clock(&SteppingClock::Now);
    const std::string path = HistoryPath(2026, 6);
    const std::string before = "time,status,mode,x,y,z,rpm,computer\r\n";
    HANDLE holder = INVALID_HANDLE_VALUE;
    // The file gets its header and is then held open with no sharing, so the window cannot open it
    // to append.
    if (locked) {
      FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(before.data(), 1, before.size(), f);
      std::fclose(f);
      holder = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    } else {
      ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    }
    Open();
    // The caption must change exactly once over the four changes: the notice is shown a single
    // time, not once per failed write.
    int title_changes = 0;
    std::string last_title = form_->Caption();
    const StatusSnapshot changes[] = {Snap(kStatusBusy, 1), Snap(kStatusError, 2),
                                      Snap(kStatusIdle, 3), Snap(kStatusBusy, 4)};
    for (const StatusSnapshot& s : changes) {
      Publish(s);
      if (form_->Caption() != last_title) ++title_changes;
      last_title = form_->Caption();
      EXPECT_EQ(form_->ShownSnapshot().status, s.status);
      // The labels keep showing each change even though none of them is logged, for example x of 3
      // is shown as 3.00000.
      EXPECT_EQ(form_->LabelX->Caption(), std::to_string(static_cast<int>(s.x)) + ".00000");
    }
    EXPECT_EQ(title_changes, 1);
    EXPECT_EQ(form_->Caption(), kNoticeTitle);
    if (locked) {
      CloseHandle(holder);
      // The window wrote nothing while the file was held, so only the header remains.
      EXPECT_EQ(ReadHistoryBytes(path), before);
    } else {
      ASSERT_TRUE(RemoveDirectoryA(path.c_str()));
    }
    // The first change after the block is lifted is logged. The single record shows that the
    // blocked changes were not kept and written later.
    Publish(Snap(kStatusMessage, 5));
    const auto records = ParseHistory(ReadHistoryBytes(path));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].snapshot.status, kStatusMessage);
    EXPECT_EQ(form_->Caption(), kNoticeTitle);
    delete form_;
    form_ = nullptr;
    Forget(path);
  }
}

}  // namespace
}  // namespace voded::test
