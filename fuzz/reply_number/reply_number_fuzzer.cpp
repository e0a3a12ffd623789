// Differential: the reply's number conversion against the C library's strtod and strtol in
// the C locale, on the same text. Both results must be the same bits (NaNs: both NaN, same
// sign), and the mode test must agree with strtol's value being non-zero.
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reply_parser.h"

namespace {

bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The text up to its first zero byte, as the parser sees a stored value.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* c = text.c_str();

  const double expected = std::strtod(c, nullptr);
  const double got = voded::ParseReplyNumber(c);
  if (!SameDouble(expected, got)) {
    std::fprintf(stderr, "ParseReplyNumber(\"%s\") = %a, strtod gives %a\n", c, got, expected);
    std::abort();
  }
  const bool non_zero = std::strtol(c, nullptr, 10) != 0;
  if (voded::ParseReplyNonZeroInteger(c) != non_zero) {
    std::fprintf(stderr, "ParseReplyNonZeroInteger(\"%s\") != (strtol != 0) = %d\n", c, non_zero);
    std::abort();
  }
  return 0;
}
