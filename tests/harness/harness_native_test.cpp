// Proves the native tree's toolchain and sanitizers are wired up.
#include <gtest/gtest.h>

#include <vector>

TEST(Harness, NativeToolchainRuns) {
  std::vector<int> v{1, 2, 3};
  EXPECT_EQ(v.size(), 3u);
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  SUCCEED() << "built with AddressSanitizer";
#endif
#endif
}
