#include "monitor_view.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "status_snapshot.h"

namespace voded {
namespace {

struct EdgeCase {
  int saved, extent, screen, expected;
};

TEST(MonitorViewTest, PlaceWindowEdge) {
  const EdgeCase cases[] = {
      {kUnsetWindowEdge, 168, 1024, 428},  // first start: centred
      {-50, 168, 1024, 0},                 // off the left edge: pulled to 0
      {100, 168, 1024, 100},               // fits: kept
      {856, 168, 1024, 856},               // touches the right edge exactly: kept
      {857, 168, 1024, 428},               // one pixel past it: centred
      {INT_MAX, 168, 1024, 428},           // no overflow into a fitting edge
      {INT_MIN, 168, 1024, 0},
      {0, 1100, 1024, -38},  // wider than the screen: centred, hangs over
      {0, 169, 1024, 0},
      {5, 211, 200, -5},  // odd difference truncates towards zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceWindowEdge(c.saved, c.extent, c.screen), c.expected)
        << "saved " << c.saved << " extent " << c.extent << " screen " << c.screen;
  }
}

TEST(MonitorViewTest, PicturesForEachStatus) {
  struct {
    std::int32_t status;
    int connector, picture;
  } const cases[] = {
      {kStatusUnreachable, 1, -1}, {kStatusIdle, 0, 0}, {kStatusBusy, 0, 2}, {kStatusError, 0, 1},
      {kStatusMessage, 0, 3},      {3, 0, 0},           {-2, 0, 0},          {INT_MAX, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConnectorPictureIndex(c.status), c.connector) << c.status;
    EXPECT_EQ(StatusPictureIndex(c.status), c.picture) << c.status;
  }
}

TEST(MonitorViewTest, CentredOffsetTruncatesTowardsZero) {
  EXPECT_EQ(CentredOffset(65, 64), 0);
  EXPECT_EQ(CentredOffset(60, 60), 0);
  EXPECT_EQ(CentredOffset(24, 24), 0);
  EXPECT_EQ(CentredOffset(30, 24), 3);
  EXPECT_EQ(CentredOffset(61, 64), -1);  // -3 / 2
}

TEST(MonitorViewTest, LabelTexts) {
  EXPECT_EQ(AxisText(0.0), "0.00000");
  EXPECT_EQ(AxisText(-12.345678), "-12.34568");
  EXPECT_EQ(AxisText(1e20), "100000000000000000000.00000");
  EXPECT_EQ(AxisText(-1.7976931348623157e308).size(), 316u);
  EXPECT_EQ(RpmText(12000.4), "12000");
  EXPECT_EQ(RpmText(0.5), "0");  // the C library rounds half to even
  EXPECT_STREQ(ModeText(1), "CNC");
  EXPECT_STREQ(ModeText(0), "CAM");
}

// A label that holds `room` characters, for the fitting rule alone.
std::function<bool(const std::string&)> Holds(std::size_t room) {
  return [room](const std::string& text) { return text.size() <= room; };
}

TEST(MonitorViewTest, NumbersTooWideLoseDecimalsNeverLeadingDigits) {
  struct Case {
    double value;
    std::size_t room;
    const char* shown;
  } const cases[] = {
      {12.0, 8, "12.00000"},    // fits as designed
      {1000.0, 8, "1000.000"},  // not "00.00000"
      {-999.5, 8, "-999.500"},  // the sign stays
      {-12345.678, 8, "-12345.7"}, {123456.789, 8, "123456.8"},
      {123456.789, 6, "123457"},  // no decimals left: rounded, still whole
      {123456.789, 3, "123457"},  // wider than the label even so: the font must shrink
      {-0.000004, 2, "-0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittedNumberText(c.value, kAxisDecimals, Holds(c.room)), c.shown)
        << c.value << " in " << c.room;
  }
  EXPECT_EQ(FittedNumberText(1e6, kRpmDecimals, Holds(3)), "1000000");
  EXPECT_EQ(NumberText(2.5, -1), "2") << "negative decimals count as none";
}

TEST(MonitorViewTest, RemoteNameKeepsFifteenCharacters) {
  char remote[kComputerNameBytes] = "OLDNAME";
  EXPECT_FALSE(TakeRemoteName("", remote));
  EXPECT_STREQ(remote, "OLDNAME");
  EXPECT_FALSE(TakeRemoteName(nullptr, remote));
  EXPECT_STREQ(remote, "OLDNAME");

  EXPECT_TRUE(TakeRemoteName("ABCDEFGHIJKLMNOPQRST", remote));
  EXPECT_STREQ(remote, "ABCDEFGHIJKLMNO");
  EXPECT_TRUE(TakeRemoteName("CNC1", remote));
  EXPECT_STREQ(remote, "CNC1");
  EXPECT_TRUE(TakeRemoteName("EXACTLYFIFTEEN1", remote));
  EXPECT_STREQ(remote, "EXACTLYFIFTEEN1");
}

}  // namespace
}  // namespace voded
