// The console line of a snapshot.
#include <gtest/gtest.h>

#include <string>

#include "snapshot_text.h"

namespace voded {
namespace {

// The status word is padded to 11 characters, the length of UNREACHABLE, plus a space. Coordinates
// get five decimals and RPM none (18000.4 prints as 18000). Mode 1 shows CNC and mode 0 shows CAM,
// and the mode word is left out when the status is unreachable.
TEST(SnapshotText, Lines) {
  StatusSnapshot busy;
  busy.status = kStatusBusy;
  busy.mode = 1;
  busy.x = 12.5;
  busy.y = -3;
  busy.rpm = 18000.4;
  StatusSnapshot lost = busy;
  lost.status = kStatusUnreachable;
  StatusSnapshot cam = busy;
  cam.status = kStatusMessage;
  cam.mode = 0;
  const struct {
    StatusSnapshot snapshot;
    const char* line;
  } cases[] = {
      {busy, "BUSY        X=12.50000 Y=-3.00000 Z=0.00000 RPM=18000 CNC"},
      {lost, "UNREACHABLE X=12.50000 Y=-3.00000 Z=0.00000 RPM=18000"},
      {cam, "MESSAGE     X=12.50000 Y=-3.00000 Z=0.00000 RPM=18000 CAM"},
  };
  for (const auto& c : cases) {
    char line[128];
    const std::size_t n = FormatSnapshotLine(c.snapshot, line, sizeof line);
    EXPECT_STREQ(line, c.line);
    EXPECT_EQ(n, std::string(c.line).size());
  }
  // A 5-byte buffer takes 4 characters and the terminator; the return value is what was written,
  // 4, not the length of the full line.
  char tiny[5];
  EXPECT_EQ(FormatSnapshotLine(busy, tiny, sizeof tiny), 4u);
  EXPECT_STREQ(tiny, "BUSY");
  EXPECT_STREQ(StatusWord(3), "UNREACHABLE");
}

}  // namespace
}  // namespace voded
