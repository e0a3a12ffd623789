/*
 * Tests WinsockSession::HostNameOfAddress against the system resolver. Loopback must give the same
 * name that getnameinfo reports. Texts that the tests treat as no address, and null, must return
 * false and leave the buffer untouched. A buffer too small for the name must get its leading
 * characters. Each test gets its own session from the fixture.
 */
#include "host_lookup.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace voded {
namespace {

class HostLookupTest : public ::testing::Test {
 protected:
  // Made before each test body and destroyed after it, so no session is shared between tests.
  WinsockSession winsock_;
};

TEST_F(HostLookupTest, LoopbackResolvesToTheNameTheSystemReports) {
  char name[128] = "unchanged";
  ASSERT_TRUE(winsock_.HostNameOfAddress("127.0.0.1", name, sizeof name));

  // The same question through the other resolver interface.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  char expected[NI_MAXHOST];
  // NI_NAMEREQD makes getnameinfo fail instead of falling back to the numeric text, so `expected`
  // is always a real host name.
  ASSERT_EQ(getnameinfo(reinterpret_cast<sockaddr*>(&address), sizeof address, expected,
                        sizeof expected, nullptr, 0, NI_NAMEREQD),
            0);
  EXPECT_STREQ(name, expected);
  EXPECT_STRNE(name, "127.0.0.1");
}

TEST_F(HostLookupTest, TextsThatAreNoAddressLeaveTheNameAlone) {
  // Each text starts from the same "unchanged" buffer, so a failed call that still wrote to it is
  // caught.
  for (const char* text : {"", "CNC1", "255.255.255.255", "1.2.3.4.5", "localhost"}) {
    char name[16] = "unchanged";
    EXPECT_FALSE(winsock_.HostNameOfAddress(text, name, sizeof name)) << text;
    EXPECT_STREQ(name, "unchanged") << text;
  }
  char name[16] = "unchanged";
  EXPECT_FALSE(winsock_.HostNameOfAddress(nullptr, name, sizeof name));
}

TEST_F(HostLookupTest, LongHostNamesAreCutToTheBuffer) {
  char full[128];
  ASSERT_TRUE(winsock_.HostNameOfAddress("127.0.0.1", full, sizeof full));
  // Four bytes hold three characters and the terminator, so the result must be the first 3
  // characters of the full name.
  char cut[4];
  ASSERT_TRUE(winsock_.HostNameOfAddress("127.0.0.1", cut, sizeof cut));
  EXPECT_EQ(std::string(cut), std::string(full).substr(0, 3));
}

}  // namespace
}  // namespace voded
