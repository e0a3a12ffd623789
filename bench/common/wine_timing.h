// Timing for the benchmarks that run as plain programs under Wine: one printed line per
// case, microseconds per call (median of 5 rounds).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace voded::bench {

inline double Seconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart / frequency;
}

// Runs `Body` `Calls` times a round after a short warm-up; GDI's batch is flushed inside
// each round so that queued drawing is paid for where it was asked for. Returns the median
// microseconds per call.
inline double Run(const char* Name, int Calls, const std::function<void()>& Body) {
  for (int i = 0; i < Calls / 10 + 1; ++i) Body();  // warm up
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) {
    const double start = Seconds();
    for (int i = 0; i < Calls; ++i) Body();
    GdiFlush();
    rounds.push_back((Seconds() - start) / Calls * 1e6);
  }
  std::sort(rounds.begin(), rounds.end());
  std::printf("%-52s %9.2f us/call  (min %.2f, max %.2f, %d calls x 5)\n", Name, rounds[2],
              rounds[0], rounds[4], Calls);
  return rounds[2];
}

}  // namespace voded::bench
