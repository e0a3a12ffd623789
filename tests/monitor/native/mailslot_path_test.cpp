// Mailslot path forms and the own-computer rule.
#include <gtest/gtest.h>

#include <string>

#include "mailslot_path.h"

namespace voded {
namespace {

// Either own name, in any letter case, or "." gives the local form; a name that is only a prefix
// or extension of one, as "V" or "VM2", keeps its own.
TEST(MailslotPath, Forms) {
  const OwnComputerNames own{"VM", "vm.example"};
  char path[kMailslotPathSize];
  const struct {
    const char* computer;
    const char* expected;
  } cases[] = {
      {"CNC1", R"(\\CNC1\mailslot\RaVazirAde)"}, {"VM", R"(\\.\mailslot\RaVazirAde)"},
      {"vm", R"(\\.\mailslot\RaVazirAde)"},      {"Vm.Example", R"(\\.\mailslot\RaVazirAde)"},
      {".", R"(\\.\mailslot\RaVazirAde)"},       {"VM2", R"(\\VM2\mailslot\RaVazirAde)"},
      {"V", R"(\\V\mailslot\RaVazirAde)"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ComputerMailslotPath(path, c.computer, "RaVazirAde", own)) << c.computer;
    EXPECT_STREQ(path, c.expected);
  }
  ASSERT_TRUE(OwnMailslotPath(path, "RaZEVUdurera"));
  EXPECT_STREQ(path, R"(\\.\mailslot\RaZEVUdurera)");
  ASSERT_TRUE(BroadcastMailslotPath(path, "RaVazirAde"));
  EXPECT_STREQ(path, R"(\\*\mailslot\RaVazirAde)");
}

// Empty own names never match, not even an empty or null computer name.
TEST(MailslotPath, EmptyOwnNamesMatchNothing) {
  EXPECT_FALSE(IsOwnComputer("", OwnComputerNames{}));
  EXPECT_FALSE(IsOwnComputer("X", OwnComputerNames{}));
  EXPECT_FALSE(IsOwnComputer(nullptr, OwnComputerNames{"X", ""}));
}

TEST(MailslotPath, PathsOver127CharactersAreNotFormed) {
  char path[kMailslotPathSize];
  // The local prefix is 13 characters, so 114 letters give a path of exactly 127.
  const std::string fits(127 - std::string(R"(\\.\mailslot\)").size(), 'm');
  EXPECT_TRUE(OwnMailslotPath(path, fits.c_str()));
  EXPECT_EQ(std::string(path).size(), 127u);
  EXPECT_FALSE(OwnMailslotPath(path, (fits + "m").c_str()));
  // A path that does not fit leaves the buffer empty.
  EXPECT_STREQ(path, "");
  const std::string computer(120, 'c');
  // Two backslashes, 120 letters and the ten-character "\mailslot\" plus the ten-character name
  // give 142 characters, past 127.
  EXPECT_FALSE(ComputerMailslotPath(path, computer.c_str(), "RaVazirAde", OwnComputerNames{}));
  EXPECT_FALSE(OwnMailslotPath(path, nullptr));
  EXPECT_FALSE(ComputerMailslotPath(path, nullptr, "X", OwnComputerNames{}));
}

}  // namespace
}  // namespace voded
