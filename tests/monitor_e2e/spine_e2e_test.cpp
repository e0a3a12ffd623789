// The monitor's spine (listener, poll, request, notices) against the controller simulator
// in its own process, over real mailslots.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <string>
#include <vector>

#include "../monitor/wine/mailslot_test_support.h"
#include "child_process.h"
#include "status_listener.h"

namespace voded {
namespace {

using test::ChildProcess;
using test::NoticeRecorder;
using test::UniqueMailslotName;

class SpineAgainstSimulator : public testing::Test {
 protected:
  void SetUp() override { listener_.SetWindow(recorder_.Window()); }

  // Starts the simulator on a mailslot of its own and the listener.
  void StartBoth(const std::string& sim_options) {
    ASSERT_TRUE(sim_.Start(VODED_SIM_EXE, "--mailslot " + sim_mailslot_ + " " + sim_options));
    ASSERT_TRUE(sim_.WaitForOutput("answering on", 60000)) << sim_.Output();
    ASSERT_TRUE(listener_.Start());
  }

  // Plays the window's 100 ms timer while pumping, until `done` or `timeout_ms`.
  template <typename Done>
  bool RequestUntil(Done done, DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    DWORD last_tick = 0;
    return recorder_.PumpUntil(
               [&] {
                 if (done()) return true;
                 if (GetTickCount() - last_tick >= 100) {
                   last_tick = GetTickCount();
                   listener_.SendStatusRequest(OwnComputer().netbios, OwnComputer().netbios,
                                               sim_mailslot_.c_str());
                 }
                 return GetTickCount() - start > timeout_ms;
               },
               timeout_ms + 1000) &&
           done();
  }

  std::string sim_mailslot_ = UniqueMailslotName("sim");
  NoticeRecorder recorder_;
  StatusListener listener_{UniqueMailslotName("monitor")};
  ChildProcess sim_;
};

TEST_F(SpineAgainstSimulator, ReadsTheControllersStatus) {
  StartBoth("--status BUSY --computer CNCSIM");
  ASSERT_TRUE(RequestUntil([&] { return listener_.WindowSnapshot().status == kStatusBusy; }, 60000))
      << sim_.Output();
  EXPECT_EQ(TheReplyComputer().Get(), "CNCSIM");
  const std::vector<WPARAM> notices = recorder_.Take();
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices[0], 2u);
  EXPECT_EQ(notices[1], 1u);
  SetReplyComputer(nullptr);
}

TEST_F(SpineAgainstSimulator, SilenceLeadsToUnreachable) {
  StartBoth("--status IDLE --silent-after 3");
  ASSERT_TRUE(RequestUntil([&] { return listener_.WindowSnapshot().status == kStatusIdle; }, 60000))
      << sim_.Output();
  const DWORD answered = GetTickCount();
  // The bound only guards against a hang: on a loaded machine the poll may come late.
  ASSERT_TRUE(
      RequestUntil([&] { return listener_.WindowSnapshot().status == kStatusUnreachable; }, 60000));
  // Three answers at most 100 ms apart, then one unanswered request for 1250 ms.
  EXPECT_GE(GetTickCount() - answered, 1250u);
  // And it stays so while the requests go unanswered.
  EXPECT_FALSE(
      RequestUntil([&] { return listener_.WindowSnapshot().status != kStatusUnreachable; }, 1500));
}

TEST_F(SpineAgainstSimulator, OversizedMessageThenValidReply) {
  StartBoth("--status MESSAGE --oversized");
  ASSERT_TRUE(RequestUntil([&] { return listener_.MessagesRead() >= 3; }, 60000)) << sim_.Output();
  EXPECT_EQ(listener_.WindowSnapshot().status, kStatusMessage);
  EXPECT_GE(listener_.MessagesDropped(), 3u);
  EXPECT_NE(TheReplyComputer().Get(), "OVERSIZED") << "the oversized message was never parsed";
  SetReplyComputer(nullptr);
}

// The process's commit charge. Wine leaves PrivateUsage at 0; PagefileUsage is the same
// figure on Windows and filled in by Wine.
SIZE_T CommittedBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PagefileUsage;
}

TEST_F(SpineAgainstSimulator, FloodOf10000MessagesIsDrained) {
  StartBoth("--status IDLE --burst 10000 --exit-after 1");
  const SIZE_T before = CommittedBytes();
  ASSERT_GT(before, 0u) << "no memory counters";
  listener_.SendStatusRequest(OwnComputer().netbios, OwnComputer().netbios, sim_mailslot_.c_str());
  // The window keeps pumping, as the monitor's would; every reply differs, so each posts.
  EXPECT_TRUE(recorder_.PumpUntil([&] { return listener_.MessagesRead() >= 10000; }, 120000))
      << "read " << listener_.MessagesRead();
  EXPECT_TRUE(sim_.WaitForExit(10000));
  EXPECT_EQ(sim_.ExitCode(), 0u) << sim_.Output();
  Sleep(100);
  recorder_.Take();
  EXPECT_EQ(listener_.MessagesRead(), 10000u);
  EXPECT_TRUE(listener_.Running());
  EXPECT_EQ(listener_.WindowSnapshot().status, kStatusIdle);
  const SIZE_T after = CommittedBytes();
  EXPECT_LT(after, before + 8u * 1024 * 1024)
      << "committed bytes grew from " << before << " to " << after;
}

}  // namespace
}  // namespace voded
