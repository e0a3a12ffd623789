// CPU time of a listener polling an empty mailslot for 10 s under Wine: its own thread, the
// whole process, and the wineserver's share. Every poll (GetMailslotInfo) is a call into
// the wineserver, a separate Linux process whose CPU no Windows counter of ours includes,
// so the share is taken from the server's /proc figures: the server's CPU while the
// listener polls, less its CPU over an equally long stretch without a listener (the
// baseline, measured first in the same run: the prefix's own services keep it a little
// busy).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "status_listener.h"

namespace {

constexpr DWORD kIdleMs = 10000;
// Linux reports process times in USER_HZ ticks, 100 a second on every architecture Wine
// runs on.
constexpr double kLinuxTickMs = 10.0;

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

// The wineserver's Linux process id: scripts/lib.sh exports it when it starts the server.
long WineserverPid() {
  char text[32];
  const DWORD got = GetEnvironmentVariableA("VODED_WINESERVER_PID", text, sizeof text);
  if (got == 0 || got >= sizeof text) return -1;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  return *end == '\0' && pid > 0 ? pid : -1;
}

// User plus system CPU of a Linux process, from /proc (Wine shows it as drive Z:); -1 when
// it cannot be read.
double LinuxProcessMs(long pid) {
  if (pid <= 0) return -1.0;
  std::ifstream stat("Z:\\proc\\" + std::to_string(pid) + "\\stat");
  std::string line;
  if (!std::getline(stat, line)) return -1.0;
  // Fields after the parenthesised name: state is field 3, utime 14, stime 15.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
    if (index == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
  }
  return static_cast<double>(utime + stime) * kLinuxTickMs;
}

}  // namespace

int main() {
  using namespace voded;
  const long server = WineserverPid();
  const bool have_server = LinuxProcessMs(server) >= 0;

  // Baseline: the same stretch with no listener.
  const double server_quiet_before = LinuxProcessMs(server);
  const double process_quiet_before = ProcessMs();
  const DWORD quiet_start = GetTickCount();
  Sleep(kIdleMs);
  const double quiet_wall = GetTickCount() - quiet_start;
  const double server_quiet = LinuxProcessMs(server) - server_quiet_before;
  const double process_quiet = ProcessMs() - process_quiet_before;

  StatusListener listener("VodedBenchIdle_" + std::to_string(GetCurrentProcessId()));
  if (!listener.Start()) {
    std::fprintf(stderr, "listener_idle_cpu: cannot start the listener\n");
    return 1;
  }
  const double thread_before = ThreadMs(listener.Thread());
  const double process_before = ProcessMs();
  const double server_before = LinuxProcessMs(server);
  const DWORD start = GetTickCount();
  Sleep(kIdleMs);
  const double wall = GetTickCount() - start;
  const double thread_used = ThreadMs(listener.Thread()) - thread_before;
  const double process_used = ProcessMs() - process_before;
  const double server_used = LinuxProcessMs(server) - server_before;
  listener.Stop();

  auto percent = [](double ms, double wall_ms) { return 100.0 * ms / wall_ms; };
  char quiet_server_text[32] = "not measured";
  if (have_server) {
    std::snprintf(quiet_server_text, sizeof quiet_server_text, "%.1f ms", server_quiet);
  }
  std::printf(
      "listener_idle_cpu: baseline without a listener over %.1f s: process %.1f ms, "
      "wineserver %s\n",
      quiet_wall / 1000.0, process_quiet, quiet_server_text);
  std::printf(
      "listener_idle_cpu: with the listener polling over %.1f s: listener thread %.1f ms "
      "(%.3f%% of one core), process %.1f ms (%.3f%%)\n",
      wall / 1000.0, thread_used, percent(thread_used, wall), process_used,
      percent(process_used, wall));
  if (!have_server) {
    std::printf(
        "listener_idle_cpu: the wineserver's share is NOT counted "
        "(VODED_WINESERVER_PID unset or unreadable; run through scripts/bench)\n");
    return 0;
  }
  // The server's extra CPU scaled to the same wall time as the baseline.
  const double server_share = server_used - server_quiet * wall / quiet_wall;
  const double total = process_used + server_share;
  std::printf(
      "listener_idle_cpu: wineserver %.1f ms with the listener, %.1f ms without: its "
      "share of the polls %.1f ms (%.3f%%)\n",
      server_used, server_quiet, server_share, percent(server_share, wall));
  std::printf(
      "listener_idle_cpu: idle listener including the wineserver's share: %.1f ms "
      "(%.3f%% of one core; target < 1%%), %.2fx the process's own CPU\n",
      total, percent(total, wall), process_used > 0 ? total / process_used : 0.0);
  return 0;
}
