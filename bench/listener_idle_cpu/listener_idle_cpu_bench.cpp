// CPU time of a listener polling an empty mailslot for 10 s: its own thread, and the
// whole process (which also pays for nothing else while this runs).
#include <windows.h>

#include <cstdio>
#include <string>

#include "status_listener.h"

namespace {

constexpr DWORD kIdleMs = 10000;

double Ms(const FILETIME& kernel, const FILETIME& user) {
  auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

double ThreadMs(HANDLE thread) {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return -1.0;
  return Ms(kernel, user);
}

double ProcessMs() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1.0;
  return Ms(kernel, user);
}

}  // namespace

int main() {
  using namespace voded;
  StatusListener listener("VodedBenchIdle_" + std::to_string(GetCurrentProcessId()));
  if (!listener.Start()) {
    std::fprintf(stderr, "listener_idle_cpu: cannot start the listener\n");
    return 1;
  }
  const double thread_before = ThreadMs(listener.Thread());
  const double process_before = ProcessMs();
  const DWORD start = GetTickCount();
  Sleep(kIdleMs);
  const double wall = GetTickCount() - start;
  const double thread_used = ThreadMs(listener.Thread()) - thread_before;
  const double process_used = ProcessMs() - process_before;
  listener.Stop();
  std::printf(
      "listener_idle_cpu: over %.1f s the listener thread used %.1f ms CPU (%.3f%% of one core), "
      "the process %.1f ms (%.3f%%) (target < 1%%)\n",
      wall / 1000.0, thread_used, 100.0 * thread_used / wall, process_used,
      100.0 * process_used / wall);
  return 0;
}
