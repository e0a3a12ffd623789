// The request text: formatted by the monitor, read back by the controller simulator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "status_request.h"

namespace voded {
namespace {

// The returned length must equal the text's strlen.
TEST(StatusRequest, FormatsTheRequest) {
  char buffer[kRequestBufferSize];
  const std::size_t n = FormatStatusRequest(buffer, "PC1", "RaZEVUdurera");
  EXPECT_STREQ(buffer, "zoMONITOR(COMPUTER='PC1',MAILSLOT='RaZEVUdurera')");
  EXPECT_EQ(n, std::strlen(buffer));
}

TEST(StatusRequest, ComputerNameIsCutAt126) {
  char buffer[kRequestBufferSize];
  // Of 200 P's, only the first 126 go into the request.
  const std::string long_name(200, 'P');
  FormatStatusRequest(buffer, long_name.c_str(), "M");
  EXPECT_EQ(std::string(buffer),
            "zoMONITOR(COMPUTER='" + std::string(126, 'P') + "',MAILSLOT='M')");
}

TEST(StatusRequest, ParsesWhatItFormats) {
  char buffer[kRequestBufferSize];
  // The request is parsed with the exact length returned by the format call.
  const std::size_t n = FormatStatusRequest(buffer, "vm", "RaZEVUdurera");
  StatusRequest request;
  ASSERT_TRUE(ParseStatusRequest(buffer, n, request));
  EXPECT_EQ(request.computer, "vm");
  EXPECT_EQ(request.mailslot, "RaZEVUdurera");
}

TEST(StatusRequest, RefusesAnythingElse) {
  // Refused: a missing or extra closing parenthesis, a change in the prefix's case, an empty
  // MAILSLOT, a space before the comma, double quotes, a zero byte inside a value (the text is
  // given as 37 bytes so the zero stays in), and a 127-character computer.
  const std::string bad[] = {
      "",
      "zoMONITOR(COMPUTER='A',MAILSLOT='B'",
      "zoMONITOR(COMPUTER='A',MAILSLOT='B'))",
      "ZOMONITOR(COMPUTER='A',MAILSLOT='B')",
      "zoMONITOR(COMPUTER='A',MAILSLOT='')",
      "zoMONITOR(COMPUTER='A' ,MAILSLOT='B')",
      "zoMONITOR(COMPUTER=\"A\",MAILSLOT=\"B\")",
      std::string("zoMONITOR(COMPUTER='A\0',MAILSLOT='B')", 37),
      "zoMONITOR(COMPUTER='" + std::string(127, 'C') + "',MAILSLOT='B')",
  };
  for (const std::string& text : bad) {
    StatusRequest request;
    EXPECT_FALSE(ParseStatusRequest(text.data(), text.size(), request)) << text;
  }
  // An empty COMPUTER is accepted even though an empty MAILSLOT is not.
  StatusRequest empty_computer;
  const std::string ok = "zoMONITOR(COMPUTER='',MAILSLOT='B')";
  EXPECT_TRUE(ParseStatusRequest(ok.data(), ok.size(), empty_computer));
}

}  // namespace
}  // namespace voded
