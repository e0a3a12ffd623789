/*
 * Tests JudgeTrend, which decides whether a series of samples is growing after skipping the
 * warm-up samples at its start, and Median. The series model an hour of one sample a second, so a
 * slope of 1 per sample shows as 3600 per hour. Steady growth must be caught, while jitter, lone
 * spikes, growth only in the warm-up, one early step, shrinking, a sawtooth and growth under the
 * tolerance must not count. The figures of the span that is judged are also checked.
 */
#include "soak_trend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace voded::soak {
namespace {

// A reproducible small jitter in [-amplitude, amplitude], so that flat series are not
// perfectly flat.
double Jitter(std::size_t i, double amplitude) {
  // Multiplying by 2654435761 scatters consecutive i. Bits 16 to 31 of the product give 0 to
  // 65535, and dividing by 32767.5 maps that to 0 to 2. Subtracting 1 gives -1 to 1 before
  // scaling, so i = 0 gives exactly -amplitude.
  const unsigned x = static_cast<unsigned>(i) * 2654435761u;
  return amplitude * (static_cast<double>(x >> 16 & 0xFFFF) / 32767.5 - 1.0);
}

// Value i is at(i) for i from 0 to n - 1.
std::vector<double> Make(std::size_t n, const std::function<double(std::size_t)>& at) {
  std::vector<double> values(n);
  for (std::size_t i = 0; i < n; ++i) values[i] = at(i);
  return values;
}

struct TrendCase {
  std::string name;
  std::vector<double> values;
  std::size_t warmup;
  double tolerance;
  bool grows;
};

TEST(SoakTrend, JudgesGrowthByTrendNotBySingleSamples) {
  const std::size_t hour = 3600;
  const TrendCase cases[] = {
      {"flat with jitter", Make(hour, [](std::size_t i) { return 200 + Jitter(i, 2); }), 120, 4,
       false},
      {"one object a minute", Make(hour, [](std::size_t i) { return 200.0 + i / 60; }), 120, 4,
       true},
      {"one object every five minutes",
       Make(hour, [](std::size_t i) { return 200.0 + i / 300 + Jitter(i, 1); }), 120, 4, true},
      {"one spike of a thousand",
       Make(hour, [](std::size_t i) { return i == 2000 ? 1200.0 : 200.0; }), 120, 4, false},
      {"a minute of spikes near the end",
       Make(hour, [](std::size_t i) { return i >= 3400 && i < 3460 ? 900.0 : 200.0; }), 120, 4,
       false},
      {"growth only in the warm-up",
       Make(hour, [](std::size_t i) { return i < 120 ? 100.0 + i : 220.0; }), 120, 4, false},
      {"a cache filled once, early",
       Make(hour, [](std::size_t i) { return i < 1000 ? 200.0 : 230.0; }), 120, 4, false},
      {"shrinking", Make(hour, [](std::size_t i) { return 500.0 - i / 30; }), 120, 4, false},
      {"sawtooth freed every five minutes",
       Make(hour, [](std::size_t i) { return 200.0 + static_cast<double>(i % 300) / 3; }), 120, 4,
       false},
      {"slow growth within tolerance", Make(hour, [](std::size_t i) { return 200.0 + i / 1200; }),
       120, 4, false},
      {"ten-minute run leaking every 20 s", Make(600, [](std::size_t i) { return 50.0 + i / 20; }),
       60, 4, true},
      {"commit drifting 4 MiB over an hour",
       Make(hour, [](std::size_t i) { return 30e6 + 4.0 * 1048576 * i / 3600 + Jitter(i, 300e3); }),
       120, 2 * 1048576, true},
      {"commit wandering 1 MiB without trend",
       Make(hour,
            [](std::size_t i) { return 30e6 + 1048576 * std::sin(i / 200.0) + Jitter(i, 1e5); }),
       120, 2 * 1048576, false},
      {"too few samples", {1, 2, 3, 4, 5, 6, 7}, 0, 0.5, false},
  };
  for (const TrendCase& c : cases) {
    const TrendFigures f = JudgeTrend(c.values, c.warmup, c.tolerance);
    EXPECT_EQ(f.grows, c.grows) << c.name << ": slope/h " << f.slope_per_hour << ", rise " << f.rise
                                << ", first " << f.first << ", last " << f.last;
  }
}

// The 400 judged samples give a first median over 0 to 99 and a last median over 300 to 399. Their
// slope of 1 per sample is 3600 per hour, and the rise from 0 to 399 is 399.
TEST(SoakTrend, ReportsTheFiguresOfTheJudgedSpan) {
  // 100 warm-up samples at 999, then 0..399: a line of slope 1 per second.
  std::vector<double> values(100, 999.0);
  for (int i = 0; i < 400; ++i) values.push_back(i);
  const TrendFigures f = JudgeTrend(values, 100, 10);
  EXPECT_EQ(f.samples, 400u);
  EXPECT_EQ(f.min, 0);
  EXPECT_EQ(f.max, 399);
  EXPECT_DOUBLE_EQ(f.first, 49.5);  // median of 0..99
  EXPECT_DOUBLE_EQ(f.last, 349.5);  // median of 300..399
  EXPECT_NEAR(f.slope_per_hour, 3600.0, 1e-6);
  EXPECT_NEAR(f.rise, 399.0, 1e-6);
  EXPECT_TRUE(f.grows);
}

// When the warm-up covers every sample, or there are none at all, nothing is judged and growth is
// false.
TEST(SoakTrend, NothingToJudgeWhenAllIsWarmUp) {
  const TrendFigures f = JudgeTrend({1, 2, 3}, 3, 0);
  EXPECT_EQ(f.samples, 0u);
  EXPECT_FALSE(f.grows);
  EXPECT_FALSE(JudgeTrend({}, 0, 0).grows);
}

// An even count averages the two middle values, so {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. An empty
// list gives 0.
TEST(SoakTrend, Median) {
  EXPECT_EQ(Median({}), 0);
  EXPECT_EQ(Median({7}), 7);
  EXPECT_EQ(Median({3, 1, 2}), 2);
  EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
  EXPECT_EQ(Median({5, 5, 1, 9, 5}), 5);
}

}  // namespace
}  // namespace voded::soak
