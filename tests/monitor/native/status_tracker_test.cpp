// The listener's side of the protocol: change notices, the window's copy, the deadline
// and the reply computer.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "status_tracker.h"

namespace voded {
namespace {

// Prints expected and received notices side by side.
std::string SideBySide(const std::vector<int>& expected, const std::vector<int>& got) {
  std::ostringstream out;
  out << "  expected | received\n";
  // Where one list is shorter, its column shows '-'.
  for (std::size_t i = 0; i < std::max(expected.size(), got.size()); ++i) {
    out << "  " << (i < expected.size() ? std::to_string(expected[i]) : "-") << "        | "
        << (i < got.size() ? std::to_string(got[i]) : "-") << "\n";
  }
  return out.str();
}

// tracker_ is declared last because members are built in declaration order, and it needs computer_
// and the callback that captures this to exist first.
class Tracker : public testing::Test {
 protected:
  // Feeds one reply the way the poll does and returns the notices it caused.
  std::vector<int> Reply(std::string text) {
    // The notices are cleared first, so each call returns only the notices from its own reply.
    notices_.clear();
    tracker_.ReplyReceived(text.data(), text.size());
    return notices_;
  }

  ReplyComputer computer_;
  std::vector<int> notices_;
  StatusTracker tracker_{computer_, [this](int wparam) { notices_.push_back(wparam); }};
};

TEST_F(Tracker, NoticesFollowTheChanges) {
  // Seen across the steps: a status change gives 2 then 1, a change only in the numbers or mode
  // gives 0, and an identical reply gives nothing. A NaN coordinate counts as unchanged when it
  // repeats. A reply with no STATUS makes the status unreachable. Apostrophe-quoted values are
  // read.
  const struct {
    const char* reply;
    std::vector<int> notices;
  } steps[] = {
      {R"(STATUS='IDLE' X='1')", {2, 1}},           // -1 -> 0
      {R"(STATUS='IDLE' X='1')", {}},               // identical
      {R"(STATUS='IDLE' X='2')", {0}},              // a number
      {R"(STATUS='IDLE' X='2' MODE='1')", {0}},     // the mode
      {R"(STATUS='BUSY' X='2' MODE='1')", {2, 1}},  // 0 -> 1
      {R"(STATUS='BUSY' X='nan' MODE='1')", {0}},
      {R"(STATUS='BUSY' X='nan' MODE='1')", {}},  // NaN equals NaN
      {R"(garbage)", {2, 1}},                     // no STATUS: unreachable
      {R"(garbage)", {}},
  };
  for (const auto& step : steps) {
    const std::vector<int> got = Reply(step.reply);
    EXPECT_EQ(got, step.notices) << step.reply << "\n" << SideBySide(step.notices, got);
  }
}

TEST_F(Tracker, WindowCopyFollowsThePublish) {
  // Before any reply, the copy reports unreachable.
  EXPECT_EQ(tracker_.WindowSnapshot().status, kStatusUnreachable);
  Reply(R"(STATUS="BUSY" X="1.5" Y="-2" Z="3" RPM="8000" MODE="1")");
  const StatusSnapshot copy = tracker_.WindowSnapshot();
  EXPECT_EQ(copy.status, kStatusBusy);
  EXPECT_EQ(copy.mode, 1);
  EXPECT_EQ(copy.x, 1.5);
  EXPECT_EQ(copy.y, -2.0);
  EXPECT_EQ(copy.z, 3.0);
  EXPECT_EQ(copy.rpm, 8000.0);
}

TEST_F(Tracker, ReplyComputerIsStoredAndCut) {
  Reply("STATUS='IDLE' COMPUTER='CNC1'");
  // The tracker stores at most 38 characters of the reply's COMPUTER value; 50 N's become 38.
  EXPECT_EQ(computer_.Get(), "CNC1");
  Reply("STATUS='IDLE' COMPUTER='" + std::string(50, 'N') + "'");
  EXPECT_EQ(computer_.Get(), std::string(38, 'N'));
  // A reply without COMPUTER leaves it alone.
  Reply("STATUS='IDLE'");
  EXPECT_EQ(computer_.Get(), std::string(38, 'N'));
}

TEST(ReplyComputer, SetCutsAndEmpties) {
  ReplyComputer computer;
  EXPECT_EQ(computer.Get(), "");
  computer.Set(std::string(50, 'A').c_str());
  EXPECT_EQ(computer.Get(), std::string(38, 'A'));
  computer.Set("B");
  EXPECT_EQ(computer.Get(), "B");
  // Passing nullptr empties the stored name.
  computer.Set(nullptr);
  EXPECT_EQ(computer.Get(), "");
}

TEST_F(Tracker, DeadlineExpiresToUnreachableAndALateReplyRestores) {
  Reply("STATUS='BUSY' X='7' MODE='1'");
  const std::uint32_t sent = 5000;
  // Arm fails while a request is pending. The deadline is 1250 ticks after the send: at +1250 it
  // has not passed, and at +1251 it has expired. Expiry gives the single notice 1, marks the
  // status unreachable and keeps the last numbers and mode. A later reply that matches the old
  // data still brings back busy, with 2 and 1.
  ASSERT_TRUE(tracker_.Deadline().Arm(sent));
  EXPECT_FALSE(tracker_.Deadline().Arm(sent + 100)) << "a pending request blocks the next";

  notices_.clear();
  tracker_.CheckDeadline(sent + 1250);  // not yet: the deadline must be passed
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(tracker_.Deadline().Pending());

  tracker_.CheckDeadline(sent + 1251);
  EXPECT_EQ(notices_, std::vector<int>{1}) << "expiry posts once, from the publish";
  EXPECT_FALSE(tracker_.Deadline().Pending());
  const StatusSnapshot lost = tracker_.WindowSnapshot();
  EXPECT_EQ(lost.status, kStatusUnreachable);
  EXPECT_EQ(lost.x, 7.0) << "the numbers keep their last values";
  EXPECT_EQ(lost.mode, 1);

  notices_.clear();
  tracker_.CheckDeadline(sent + 5000);
  EXPECT_TRUE(notices_.empty()) << "an expired deadline fires once";

  EXPECT_EQ(Reply("STATUS='BUSY' X='7' MODE='1'"), (std::vector<int>{2, 1}));
  EXPECT_EQ(tracker_.WindowSnapshot().status, kStatusBusy);
}

// Any message, even one with no fields, clears the pending request.
TEST_F(Tracker, AnyMessageAnswersThePendingRequest) {
  ASSERT_TRUE(tracker_.Deadline().Arm(100));
  Reply("not a reply at all");
  EXPECT_FALSE(tracker_.Deadline().Pending());
}

TEST(ReplyDeadline, SurvivesTheTickWrap) {
  // Times are 32-bit tick counts that wrap. 0xFFFFFB1E + 1250 is exactly 2³², which wraps to 0, so
  // the deadline is stored as 1: tick 1 is not yet expired, and tick 2 is. A now earlier than the
  // send does not expire, while a now 0x7FFFFFFF ticks after the send does.
  const struct {
    std::uint32_t sent;
    std::uint32_t now;
    bool expired;
  } cases[] = {
      {0xFFFFFF00u, 0xFFFFFF00u + 1250, false},
      {0xFFFFFF00u, 0xFFFFFF00u + 1251, true},  // wraps past zero
      {0xFFFFFF00u, 0x00000010u, false},        // after the wrap, not yet due
      {0xFFFFFB1Eu, 0x00000001u, false},        // deadline exactly 0 is stored as 1
      {0xFFFFFB1Eu, 0x00000002u, true},
      {10, 5, false},  // the clock read before the send
      {10, 10 + 0x7FFFFFFFu, true},
  };
  for (const auto& c : cases) {
    ReplyDeadline deadline;
    ASSERT_TRUE(deadline.Arm(c.sent));
    EXPECT_TRUE(deadline.Pending());
    EXPECT_EQ(deadline.Expire(c.now), c.expired) << std::hex << c.sent << " " << c.now;
    EXPECT_EQ(deadline.Pending(), !c.expired);
  }
}

}  // namespace
}  // namespace voded
