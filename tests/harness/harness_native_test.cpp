// The native tree's sanitizers are wired up: a heap overflow and a signed overflow each end the
// process with the sanitizer's report. Without them every other native test would pass over
// such faults unseen.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

int ReadPastTheEnd(int Count) {
  auto block = std::make_unique<int[]>(static_cast<std::size_t>(Count));
  volatile int* p = block.get();
  return p[Count];
}

int AddOne(int Value) {
  volatile int one = 1;
  return Value + one;
}

TEST(HarnessDeathTest, SanitizersStopOnFaults) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ReadPastTheEnd(3), "AddressSanitizer: heap-buffer-overflow");
  EXPECT_DEATH(AddOne(INT_MAX), "runtime error: signed integer overflow");
}

}  // namespace
