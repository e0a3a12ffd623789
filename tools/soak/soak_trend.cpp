/*
 * Decides whether a once-a-second counter keeps growing by first cutting the warm-up off the
 * series, then taking the min, the max and the medians of the first and last quarters. After that
 * it reduces the judged samples to at most 240 bucket medians and takes the Theil-Sen slope, which
 * is the median of every pairwise slope. Growth must show both in that slope projected over the
 * span and in the quarter medians, so a single spike or one step up is not enough.
 */
#include "soak_trend.h"

#include <algorithm>

namespace voded::soak {

namespace {

// At most this many points enter the pairwise slopes: bucket medians keep the work small
// for an hour of samples and make single outliers vanish before the slopes are taken.
constexpr std::size_t kMaxPoints = 240;

// One bucket: `t` is the sample index at the bucket's centre, `v` is the bucket's median.
struct Point {
  double t;
  double v;
};

// Splits the n = size - from samples into min(n, 240) near-equal buckets. Example: 3600 samples
// give 240 buckets of 15, and bucket 0 has t = (0 + 15 - 1) / 2 = 7. Each bucket holds at least
// one sample, so the t values strictly increase. The caller must make sure that n is above zero.
std::vector<Point> BucketMedians(const std::vector<double>& values, std::size_t from) {
  const std::size_t n = values.size() - from;
  const std::size_t buckets = std::min(n, kMaxPoints);
  std::vector<Point> points;
  points.reserve(buckets);
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::size_t begin = from + b * n / buckets;
    const std::size_t end = from + (b + 1) * n / buckets;
    std::vector<double> bucket(values.begin() + static_cast<std::ptrdiff_t>(begin),
                               values.begin() + static_cast<std::ptrdiff_t>(end));
    points.push_back({(static_cast<double>(begin + end) - 1.0) / 2.0, Median(bucket)});
  }
  return points;
}

}  // namespace

// The argument is taken by value because nth_element reorders it. For an even count, the lower
// middle is the largest value left of `mid`. Example: {4,1,3,2} gives upper 3 and lower 2, so the
// result is 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const std::size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
  const double upper = values[mid];
  if (values.size() % 2 == 1) return upper;
  const double lower =
      *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
  return (lower + upper) / 2.0;
}

TrendFigures JudgeTrend(const std::vector<double>& values, std::size_t warmup, double tolerance) {
  TrendFigures figures;
  if (values.size() <= warmup) return figures;
  const auto begin = values.begin() + static_cast<std::ptrdiff_t>(warmup);
  const std::size_t n = values.size() - warmup;
  figures.samples = n;
  figures.min = *std::min_element(begin, values.end());
  figures.max = *std::max_element(begin, values.end());
  // A quarter is at least one sample, so with 1 to 3 judged samples first and last each come from
  // a single sample.
  const std::size_t quarter = std::max<std::size_t>(1, n / 4);
  figures.first = Median(std::vector<double>(begin, begin + static_cast<std::ptrdiff_t>(quarter)));
  figures.last = Median(
      std::vector<double>(values.end() - static_cast<std::ptrdiff_t>(quarter), values.end()));
  if (n < 8) return figures;

  const std::vector<Point> points = BucketMedians(values, warmup);
  std::vector<double> slopes;
  // With 240 points this gives 28,680 slopes. The denominator is never zero because the t values
  // differ.
  slopes.reserve(points.size() * (points.size() - 1) / 2);
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      slopes.push_back((points[j].v - points[i].v) / (points[j].t - points[i].t));
    }
  }
  const double per_second = Median(std::move(slopes));
  figures.slope_per_hour = per_second * 3600.0;
  // A one-handle-a-minute leak over 3600 judged samples gives a slope of 1/60 per second and a
  // rise of about 60, which is far above a tolerance of 4.
  figures.rise = per_second * static_cast<double>(n - 1);
  figures.grows = figures.rise > tolerance && figures.last - figures.first > tolerance;
  return figures;
}

}  // namespace voded::soak
