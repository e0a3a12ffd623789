// Whether a counter sampled once a second keeps growing: a robust trend after a warm-up,
// so that one spike or a cache filled once does not count, and a slow leak does.
#pragma once

#include <cstddef>
#include <vector>

namespace voded::soak {

struct TrendFigures {
  std::size_t samples = 0;  // samples judged (after the warm-up)
  double first = 0;         // median of the first quarter of those
  double last = 0;          // median of the last quarter
  double min = 0;
  double max = 0;
  double slope_per_hour = 0;  // Theil-Sen slope over the judged span
  double rise = 0;            // slope projected over the judged span
  bool grows = false;
};

// `values` holds one sample per second; the first `warmup` are not judged. The counter grows
// when both the robust slope projected over the judged span and the rise of the last
// quarter's median over the first quarter's exceed `tolerance`. Fewer than 8 judged
// samples never grow.
TrendFigures JudgeTrend(const std::vector<double>& values, std::size_t warmup, double tolerance);

// Median of `values` (the mean of the middle two for an even count); 0 when empty.
double Median(std::vector<double> values);

}  // namespace voded::soak
