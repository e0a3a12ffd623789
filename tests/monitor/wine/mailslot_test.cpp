// The mailslot transport over real mailslots.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <string>

#include "mailslot.h"
#include "mailslot_test_support.h"

namespace voded {
namespace {

using test::UniqueMailslotName;
using test::WriteRaw;

// Each test gets a freshly created, uniquely named mailslot, which TearDown closes.
class Mailslot : public testing::Test {
 protected:
  void SetUp() override {
    name_ = UniqueMailslotName("slot");
    slot_ = MailslotCreate(name_.c_str());
    ASSERT_NE(slot_, INVALID_HANDLE_VALUE);
  }
  void TearDown() override { MailslotClose(slot_); }

  // The next message as text, or "<none>".
  std::string Next() {
    // kMaxMessageBytes is the buffer size every read in these tests passes in.
    char buffer[kMaxMessageBytes];
    DWORD received = 0;
    if (!MailslotRead(slot_, buffer, received)) return "<none>";
    return std::string(buffer, received);
  }

  std::string name_;
  HANDLE slot_ = INVALID_HANDLE_VALUE;
};

TEST_F(Mailslot, CreateTwiceFails) {
  // The name fails a second time because the fixture's slot already holds it. Null and
  // 200-character names fail too.
  EXPECT_EQ(MailslotCreate(name_.c_str()), INVALID_HANDLE_VALUE);
  EXPECT_EQ(MailslotCreate(nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(MailslotCreate(std::string(200, 'n').c_str()), INVALID_HANDLE_VALUE);
}

TEST_F(Mailslot, SendsUpTo384CharactersAndRefusesMore) {
  const struct {
    std::size_t length;
    bool sent;
  } cases[] = {{0, true}, {1, true}, {383, true}, {384, true}, {385, false}, {4000, false}};
  // Texts of 384 characters or fewer arrive intact. At 385 and beyond the send is refused and
  // nothing reaches the slot.
  for (const auto& c : cases) {
    const std::string text(c.length, 'a');
    EXPECT_EQ(MailslotSendText(text.c_str(), ".", name_.c_str(), false), c.sent) << c.length;
    if (c.sent) {
      EXPECT_EQ(MailslotCount(slot_), 1u) << c.length;
      EXPECT_EQ(Next(), text) << c.length;
    }
    // This checks that a refused send wrote nothing, and that Next drained the message a
    // successful send delivered.
    EXPECT_EQ(MailslotCount(slot_), 0u) << "nothing else reached the mailslot: " << c.length;
  }
  EXPECT_FALSE(MailslotSendText(nullptr, ".", name_.c_str(), false));
}

TEST_F(Mailslot, OwnComputerByAnyOfItsNamesIsReached) {
  const OwnComputerNames& own = OwnComputer();
  ASSERT_STRNE(own.netbios, "");
  std::string lower = own.netbios;
  // The casts through unsigned char keep tolower and toupper defined for bytes above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string upper = own.netbios;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& computer :
       {std::string(own.netbios), lower, upper, std::string(own.dns_host), std::string(".")}) {
    // The DNS host name may be empty, and an empty computer name is not tried.
    if (computer.empty()) continue;
    ASSERT_TRUE(MailslotSendText("hello", computer.c_str(), name_.c_str(), false)) << computer;
    EXPECT_EQ(Next(), "hello") << computer;
  }
}

TEST_F(Mailslot, UnknownComputerOrMailslotFails) {
  EXPECT_FALSE(MailslotSendText("x", "NOSUCHCOMPUTER42", name_.c_str(), false));
  EXPECT_FALSE(MailslotSendText("x", ".", "VodedNoSuchMailslot", false));
  // MailslotWrite with a null mailslot name fails without writing anything.
  EXPECT_FALSE(MailslotWrite(".", nullptr, "x", 1));
  EXPECT_EQ(MailslotCount(slot_), 0u);
}

TEST_F(Mailslot, InvalidHandles) {
  char buffer[kMaxMessageBytes];
  DWORD received = 7;
  EXPECT_EQ(MailslotCount(INVALID_HANDLE_VALUE), 0u);
  EXPECT_FALSE(MailslotRead(INVALID_HANDLE_VALUE, buffer, received));
  // A failed read on an invalid handle resets `received` to 0, even though it started at 7.
  EXPECT_EQ(received, 0u);
  EXPECT_TRUE(MailslotClose(INVALID_HANDLE_VALUE));
}

TEST_F(Mailslot, EmptyQueueReadsNothing) {
  char buffer[kMaxMessageBytes];
  DWORD received = 0;
  EXPECT_EQ(MailslotReceive(slot_, buffer, received), MailslotReceipt::kEmpty);
  EXPECT_FALSE(MailslotRead(slot_, buffer, received));
}

// No message may block the ones behind it: oversized, empty, binary.
TEST_F(Mailslot, OddMessagesDoNotBlockTheQueue) {
  const struct {
    const char* what;
    std::string bytes;
    MailslotReceipt receipt;
  } cases[] = {
      {"385 bytes", std::string(385, 'o'), MailslotReceipt::kDropped},
      {"1000 bytes", std::string(1000, 'o'), MailslotReceipt::kDropped},
      {"64 KiB", std::string(65536, 'o'), MailslotReceipt::kDropped},
      {"empty", std::string(), MailslotReceipt::kMessage},
      {"binary", std::string("\0\xff\x01'\"=\0", 7), MailslotReceipt::kMessage},
  };
  for (const auto& c : cases) {
    // Each odd message is followed by "after", so the later read proves the queue still moves past
    // it.
    ASSERT_TRUE(WriteRaw(name_, c.bytes)) << c.what;
    ASSERT_TRUE(WriteRaw(name_, "after")) << c.what;
    EXPECT_GE(MailslotCount(slot_), 1u) << c.what;
    char buffer[kMaxMessageBytes];
    DWORD received = 0;
    // Oversized messages come back as kDropped without their bytes. Empty and binary messages
    // arrive byte for byte, zeros included.
    EXPECT_EQ(MailslotReceive(slot_, buffer, received), c.receipt) << c.what;
    if (c.receipt == MailslotReceipt::kMessage) {
      EXPECT_EQ(std::string(buffer, received), c.bytes) << c.what;
    }
    EXPECT_EQ(Next(), "after") << c.what;
    EXPECT_EQ(MailslotCount(slot_), 0u) << c.what;
  }
}

class DefaultDestination : public Mailslot {
 protected:
  void SetUp() override {
    Mailslot::SetUp();
    // The fixture also holds the default controller mailslot so that sends with no computer can be
    // seen arriving.
    controller_ = MailslotCreate(kControllerMailslot);
    // Under the test's own wineserver nothing else can hold it.
    ASSERT_NE(controller_, INVALID_HANDLE_VALUE) << "a controller holds RaVazirAde";
  }
  void TearDown() override {
    MailslotClose(controller_);
    // The reply computer is cleared so that no later test starts with one set.
    SetReplyComputer(nullptr);
    Mailslot::TearDown();
  }
  HANDLE controller_ = INVALID_HANDLE_VALUE;
};

TEST_F(DefaultDestination, FollowsTheReplyComputer) {
  SetReplyComputer(nullptr);
  // No computer, no reply computer: the controller's mailslot here; the mailslot argument
  // is ignored.
  ASSERT_TRUE(MailslotSendText("one", nullptr, name_.c_str(), false));
  EXPECT_EQ(MailslotCount(controller_), 1u);
  EXPECT_EQ(MailslotCount(slot_), 0u);
  char buffer[kMaxMessageBytes];
  DWORD received = 0;
  ASSERT_TRUE(MailslotRead(controller_, buffer, received));
  EXPECT_EQ(std::string(buffer, received), "one");

  // A reply named CNC1, which does not exist here.
  SetReplyComputer("CNC1");
  // "CNC1" does not resolve, so the send fails and the controller gets nothing.
  EXPECT_FALSE(MailslotSendText("two", nullptr, nullptr, false));
  EXPECT_EQ(MailslotCount(controller_), 0u);

  // A reply named this computer.
  SetReplyComputer(OwnComputer().netbios);
  EXPECT_TRUE(MailslotSendText("three", nullptr, nullptr, false));
  EXPECT_EQ(MailslotCount(controller_), 1u);
}

TEST(ReplyComputerStore, KeepsTheFirst38Characters) {
  // The stored name is cut to 38 characters, and a null argument clears it to "".
  SetReplyComputer(std::string(50, 'R').c_str());
  EXPECT_EQ(TheReplyComputer().Get(), std::string(38, 'R'));
  SetReplyComputer(nullptr);
  EXPECT_EQ(TheReplyComputer().Get(), "");
}

}  // namespace
}  // namespace voded
