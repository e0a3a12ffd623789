// The listener thread, the poll and the change notices, over real mailslots and a window.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "hang_bound.h"
#include "mailslot_test_support.h"
#include "status_listener.h"

namespace voded {
namespace {

using test::NoticeRecorder;
using test::SideBySide;
using test::UniqueMailslotName;
using test::WriteRaw;
using Notices = std::vector<WPARAM>;

class Listener : public testing::Test {
 protected:
  void SetUp() override { listener_.SetWindow(recorder_.Window()); }

  // Polls on this thread (no listener thread): writes one reply, takes it, returns the
  // notices it posted.
  Notices PollReply(const std::string& reply) {
    recorder_.Take();
    EXPECT_TRUE(WriteRaw(listener_.MailslotName(), reply));
    EXPECT_TRUE(listener_.PollStatus()) << reply;
    return recorder_.Take();
  }

  // Waits for the listener thread's notices until `count` arrived.
  bool WaitForNotices(std::size_t count, DWORD timeout_ms = test::kHangBoundMs) {
    return recorder_.PumpUntil([&] { return recorder_.Seen().size() >= count; }, timeout_ms);
  }

  NoticeRecorder recorder_;
  StatusListener listener_{UniqueMailslotName("listener")};
};

TEST_F(Listener, StartAndStopHandshake) {
  EXPECT_TRUE(listener_.Stop()) << "no thread: returns at once";
  EXPECT_EQ(listener_.Mailslot(), INVALID_HANDLE_VALUE);

  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(listener_.Start());
    EXPECT_TRUE(listener_.Started()) << "Start returns only after the thread began";
    EXPECT_TRUE(listener_.Running());
    EXPECT_NE(listener_.Mailslot(), INVALID_HANDLE_VALUE);
    EXPECT_NE(listener_.Thread(), nullptr);

    ASSERT_TRUE(listener_.Stop());
    EXPECT_FALSE(listener_.Running());
    EXPECT_TRUE(listener_.Ended());
    EXPECT_EQ(listener_.Mailslot(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(listener_.Thread(), nullptr);
  }
}

TEST_F(Listener, StopWithoutThreadLeavesTheMailslotOpen) {
  ASSERT_TRUE(listener_.Open());
  const HANDLE slot = listener_.Mailslot();
  EXPECT_TRUE(listener_.Stop());
  EXPECT_EQ(listener_.Mailslot(), slot);
  EXPECT_TRUE(PollReply("STATUS='IDLE'").size() == 2) << "still readable";
}

TEST_F(Listener, SecondListenerOnTheSameNameFails) {
  ASSERT_TRUE(listener_.Start());
  StatusListener second(listener_.MailslotName());
  EXPECT_FALSE(second.Start());
  EXPECT_TRUE(second.Stop());
  EXPECT_TRUE(listener_.Running()) << "the first keeps running";
  ASSERT_TRUE(WriteRaw(listener_.MailslotName(), "STATUS='IDLE'"));
  EXPECT_TRUE(WaitForNotices(2));
  EXPECT_EQ(listener_.WindowSnapshot().status, kStatusIdle);
}

TEST_F(Listener, NoticesPostedForEachReply) {
  ASSERT_TRUE(listener_.Open());
  const struct {
    const char* reply;
    Notices notices;
  } steps[] = {
      {"STATUS='IDLE' X='1.5'", {2, 1}},                  // -1 -> 0
      {"STATUS='IDLE' X='1.5'", {}},                      // identical
      {"STATUS='IDLE' X='2.5'", {0}},                     // one number
      {"STATUS='IDLE' X='2.5' MODE='1'", {0}},            // the mode
      {"status='BUSY' x='2.5' mode='1'", {2, 1}},         // keys ignore case
      {"STATUS=\"BUSY\" X=\"2.5\" MODE=\"1\"", {}},       // quotes or apostrophes
      {"STATUS='busy' X='9'", {2, 1}},                    // words are exact: -1
      {"STATUS='ERROR' X='2.5' X='7' MODE='1'", {2, 1}},  // the first X counts
      {"STATUS='ERROR' X='2.5' MODE='1'", {}},
      {"STATUS='ERROR' MODE='0' X='12.5", {0}},  // unclosed: the rest is X
  };
  for (const auto& step : steps) {
    const Notices got = PollReply(step.reply);
    EXPECT_EQ(got, step.notices) << step.reply << "\n" << SideBySide(step.notices, got);
  }
  const StatusSnapshot last = listener_.WindowSnapshot();
  EXPECT_EQ(last.status, kStatusError);
  EXPECT_EQ(last.x, 12.5);
  EXPECT_EQ(last.mode, 0);
}

TEST_F(Listener, NothingToReadPostsNothing) {
  ASSERT_TRUE(listener_.Open());
  EXPECT_FALSE(listener_.PollStatus());
  EXPECT_TRUE(recorder_.Take().empty());
}

TEST_F(Listener, RequestGoesToTheControllerAndWaitsForItsAnswer) {
  ASSERT_TRUE(listener_.Open());
  const std::string controller_name = UniqueMailslotName("controller");
  HANDLE controller = MailslotCreate(controller_name.c_str());
  ASSERT_NE(controller, INVALID_HANDLE_VALUE);

  ASSERT_TRUE(listener_.SendStatusRequest("PC7", ".", controller_name.c_str()));
  char buffer[kMaxMessageBytes];
  DWORD received = 0;
  ASSERT_TRUE(MailslotRead(controller, buffer, received));
  EXPECT_EQ(std::string(buffer, received),
            "zoMONITOR(COMPUTER='PC7',MAILSLOT='" + listener_.MailslotName() + "')");

  EXPECT_FALSE(listener_.SendStatusRequest("PC7", ".", controller_name.c_str()))
      << "one request at a time";
  EXPECT_EQ(MailslotCount(controller), 0u);

  PollReply("STATUS='IDLE'");
  EXPECT_TRUE(listener_.SendStatusRequest("PC7", ".", controller_name.c_str()))
      << "the answer frees the next request";
  MailslotClose(controller);
}

// The listener's tick while a test holds it: it moves only when the test says.
std::atomic<DWORD> g_fake_tick{0};
DWORD WINAPI FakeTick() {
  return g_fake_tick.load();
}

TEST_F(Listener, SilenceMakesUnreachableAndALateReplyRestores) {
  ASSERT_TRUE(listener_.Open());
  listener_.SetClock(&FakeTick);
  g_fake_tick = 5000;
  EXPECT_EQ(PollReply("STATUS='BUSY' X='3' MODE='1'"), (Notices{2, 1}));

  ASSERT_TRUE(listener_.SendStatusRequest("PC7", ".", "VodedNobodyListens"));
  // Unanswered: nothing changes until the clock is past 1250 ms after the send.
  for (DWORD t : {5000u, 5500u, 6249u, 6250u}) {
    g_fake_tick = t;
    EXPECT_FALSE(listener_.PollStatus());
    EXPECT_TRUE(recorder_.Take().empty()) << "at " << t;
    EXPECT_EQ(listener_.WindowSnapshot().status, kStatusBusy) << "at " << t;
  }
  g_fake_tick = 6251;
  EXPECT_FALSE(listener_.PollStatus());
  EXPECT_EQ(recorder_.Take(), Notices{1});
  const StatusSnapshot lost = listener_.WindowSnapshot();
  EXPECT_EQ(lost.status, kStatusUnreachable);
  EXPECT_EQ(lost.x, 3.0);
  EXPECT_EQ(lost.mode, 1);
  g_fake_tick = 9000;
  EXPECT_FALSE(listener_.PollStatus());
  EXPECT_TRUE(recorder_.Take().empty()) << "it stays unreachable without a new notice";

  // A reply after the deadline still counts.
  EXPECT_EQ(PollReply("STATUS='BUSY' X='3' MODE='1'"), (Notices{2, 1}));
  EXPECT_EQ(listener_.WindowSnapshot().status, kStatusBusy);
  listener_.SetClock(nullptr);
}

// The same on the listener's own thread and the real clock: the notice comes no earlier than
// the deadline (how much later depends on the machine, so that is not checked).
TEST_F(Listener, SilenceOnTheListenerThread) {
  ASSERT_TRUE(listener_.Start());
  ASSERT_TRUE(WriteRaw(listener_.MailslotName(), "STATUS='BUSY' X='3' MODE='1'"));
  ASSERT_TRUE(WaitForNotices(2));
  recorder_.Take();

  const DWORD sent = GetTickCount();
  ASSERT_TRUE(listener_.SendStatusRequest("PC7", ".", "VodedNobodyListens"));
  ASSERT_TRUE(WaitForNotices(1));
  EXPECT_GE(GetTickCount() - sent, 1250u);
  EXPECT_EQ(recorder_.Take(), Notices{1});
  EXPECT_EQ(listener_.WindowSnapshot().status, kStatusUnreachable);
}

// The window's 100 ms timer against a silent controller: one request is pending at a time,
// so the next goes out on the first tick after its deadline expired, 1300 ms later.
TEST_F(Listener, RequestsKeepGoingOutWhileTheControllerIsSilent) {
  ASSERT_TRUE(listener_.Open());
  listener_.SetClock(&FakeTick);
  const std::string controller_name = UniqueMailslotName("silent");
  HANDLE controller = MailslotCreate(controller_name.c_str());
  ASSERT_NE(controller, INVALID_HANDLE_VALUE);

  std::vector<DWORD> sent_at;
  const DWORD start = 20000;
  // Ten seconds of the window's timer, with the listener polling every 10 ms between ticks.
  for (DWORD t = start; t <= start + 10000; t += 10) {
    g_fake_tick = t;
    listener_.PollStatus();
    if ((t - start) % 100 == 0 &&
        listener_.SendStatusRequest("PC7", ".", controller_name.c_str())) {
      sent_at.push_back(t);
    }
  }
  // Each request that went out reached the controller (read once they have all arrived).
  std::size_t received_count = 0;
  const DWORD waited_from = GetTickCount();
  while (received_count < sent_at.size() && GetTickCount() - waited_from < 60000) {
    char buffer[kMaxMessageBytes];
    DWORD received = 0;
    if (MailslotCount(controller) > 0 && MailslotRead(controller, buffer, received)) {
      ++received_count;
    } else {
      Sleep(10);
    }
  }
  EXPECT_EQ(received_count, sent_at.size());
  MailslotClose(controller);
  listener_.SetClock(nullptr);

  // A 1250 ms deadline seen by the poll 10 ms later, and the next tick on the 100 ms grid.
  const std::vector<DWORD> expected = {start,        start + 1300, start + 2600, start + 3900,
                                       start + 5200, start + 6500, start + 7800, start + 9100};
  EXPECT_EQ(sent_at, expected) << SideBySide(expected, sent_at);
  EXPECT_EQ(listener_.WindowSnapshot().status, kStatusUnreachable);
  EXPECT_EQ(recorder_.Take(), Notices{}) << "never reachable, so no change to post";
}

TEST_F(Listener, OversizedMessageIsDroppedAndTheNextReplyRead) {
  ASSERT_TRUE(listener_.Start());
  // Were it cut to 384 bytes instead of dropped, this would read as ERROR.
  std::string oversized = "STATUS='ERROR' X='99' ";
  oversized.resize(1000, ' ');
  ASSERT_TRUE(WriteRaw(listener_.MailslotName(), oversized));
  ASSERT_TRUE(WriteRaw(listener_.MailslotName(), "STATUS='MESSAGE' X='1'"));
  ASSERT_TRUE(WaitForNotices(2));
  Sleep(50);
  EXPECT_EQ(recorder_.Take(), (Notices{2, 1}));
  EXPECT_EQ(listener_.WindowSnapshot().status, kStatusMessage);
  EXPECT_EQ(listener_.WindowSnapshot().x, 1.0);
  EXPECT_EQ(listener_.MessagesDropped(), 1u);
  EXPECT_EQ(listener_.MessagesRead(), 1u);
}

TEST_F(Listener, GarbageNeverStopsTheListener) {
  ASSERT_TRUE(listener_.Start());
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> size(0, 600);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 300; ++i) {
    std::string junk(static_cast<std::size_t>(size(random)), '\0');
    for (char& c : junk) c = static_cast<char>(byte(random));
    ASSERT_TRUE(WriteRaw(listener_.MailslotName(), junk));
  }
  ASSERT_TRUE(WriteRaw(listener_.MailslotName(), "STATUS='IDLE' X='4.25' COMPUTER='' MODE='1'"));
  EXPECT_TRUE(recorder_.PumpUntil(
      [&] { return listener_.MessagesRead() + listener_.MessagesDropped() == 301; },
      test::kHangBoundMs));
  recorder_.Take();
  const StatusSnapshot last = listener_.WindowSnapshot();
  EXPECT_EQ(last.status, kStatusIdle);
  EXPECT_EQ(last.x, 4.25);
  EXPECT_TRUE(listener_.Running());
}

// msvcrt's own strtod would read "12.5" as 12 under a locale with a decimal comma. Wine
// knows "German" from its own locale data, whatever locales the host has.
TEST_F(Listener, NumbersIgnoreTheProcessLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "German"), nullptr);
  const bool comma_locale = std::strtod("12.5", nullptr) == 12.0;
  ASSERT_TRUE(listener_.Open());
  PollReply("STATUS='IDLE' X='12.5' Y='-0.125' RPM='1e4'");
  std::setlocale(LC_ALL, "C");
  EXPECT_TRUE(comma_locale) << "the locale did not change strtod; the test proves little";
  const StatusSnapshot s = listener_.WindowSnapshot();
  EXPECT_EQ(s.x, 12.5);
  EXPECT_EQ(s.y, -0.125);
  EXPECT_EQ(s.rpm, 10000.0);
}

}  // namespace
}  // namespace voded
