// The listener's floating-point set-up: flags cleared, exceptions masked, rounding kept.
#include <gtest/gtest.h>

#include "thread_fpu.h"

#if defined(__x86_64__)
#include <xmmintrin.h>

namespace voded {
namespace {

TEST(SetupThreadFpu, ClearsFlagsMasksExceptionsKeepsRounding) {
  const unsigned saved = _mm_getcsr();
  const struct {
    unsigned before;
    unsigned after;
  } cases[] = {
      {0x1F80, 0x1F80},                  // the default stays
      {0x0000 | 0x3F, 0x1F80},           // all unmasked, all flags raised
      {0x6000 | 0x0A00 | 0x01, 0x7F80},  // round toward zero kept
      {0x2000 | 0x8000 | 0x40, 0xBFC0},  // round down, FTZ and DAZ kept
  };
  for (const auto& c : cases) {
    _mm_setcsr(c.before & ~0x3Fu);  // raising flags with unmasked exceptions would trap
    _mm_setcsr(c.before);
    SetupThreadFpu();
    EXPECT_EQ(_mm_getcsr(), c.after) << std::hex << c.before;
  }
  _mm_setcsr(saved);
}

}  // namespace
}  // namespace voded
#endif
