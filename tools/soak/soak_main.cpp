// soak-probe: runs VoDED Monitor against the controller simulator for a given time, the
// simulator going through every status, silences, floods and bad replies in turn, and
// samples what the monitor holds once a second. Ends with a verdict per counter: exit code
// 1 when any keeps growing, when the monitor ends or stops answering, 2 on bad usage.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "process_counters.h"
#include "soak_trend.h"

namespace voded::soak {
namespace {

// Printed to stderr with exit code 2 when ParseOptions rejects the command line.
const char kUsage[] =
    "usage: soak-probe --monitor EXE --sim EXE --minutes N [--csv FILE] [--warmup SECONDS]\n";

// Filled by ParseOptions. `monitor`, `sim` and `minutes` are required, and `minutes` lies in (0,
// 1440].
struct Options {
  std::string monitor;
  std::string sim;
  std::string csv;
  double minutes = 0;
  long warmup_seconds = -1;  // default: a quarter of the run, at most 120 s
};

// The simulator's phases, in a loop; each starts a fresh simulator (none for "absent").
struct Phase {
  const char* name;
  const char* arguments;  // nullptr: no simulator at all
  // How long the phase lasts, measured on the run's own clock in Run.
  DWORD seconds;
};
// One pass through the list takes 205 s. Run goes round it with a modulo, so a 10-minute run
// passes through it about three times.
const Phase kPhases[] = {
    {"cycle", "", 40},
    {"idle", "--status IDLE", 12},
    {"busy", "--status BUSY", 12},
    {"error", "--status ERROR", 12},
    {"message", "--status MESSAGE", 12},
    {"unknown-status", "--status PARKED", 8},
    {"silence", "--silent-after 20", 25},
    {"absent", nullptr, 15},
    {"flood", "--burst 25", 20},
    {"slow", "--delay 700", 15},
    {"oversized", "--oversized", 12},
    {"malformed", "--malformed", 12},
    {"other-computer", "--computer FARAWAY", 10},
};

// Each option takes a value. A trailing option with no value fails, and so does any unknown
// option. A repeated option keeps its last value.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (option == "--monitor") {
      options.monitor = value;
    } else if (option == "--sim") {
      options.sim = value;
    } else if (option == "--csv") {
      options.csv = value;
    } else if (option == "--minutes") {
      char* end = nullptr;
      options.minutes = std::strtod(value, &end);
      // `end` must reach the terminator, so "5x" is rejected. The negated test also rejects NaN.
      if (*end != '\0' || !(options.minutes > 0) || options.minutes > 24 * 60) return false;
    } else if (option == "--warmup") {
      char* end = nullptr;
      options.warmup_seconds = std::strtol(value, &end, 10);
      if (*end != '\0' || options.warmup_seconds < 0) return false;
    } else {
      return false;
    }
  }
  return !options.monitor.empty() && !options.sim.empty() && options.minutes > 0;
}

// Owns one handle and closes it in Reset or in the destructor. Copying is deleted so that two
// owners can never close the same handle.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() { Reset(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  void Reset(HANDLE handle = nullptr) {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = handle;
  }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

struct Child {
  OwnedHandle process;
  DWORD id = 0;
};

// The command line goes into a writable buffer because CreateProcessA may modify it. On failure
// the function returns false and leaves `child` as it was, and GetLastError holds the reason that
// Run prints.
bool StartChild(const std::string& exe, const std::string& arguments, Child& child) {
  std::string command = "\"" + exe + "\" " + arguments;
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  // The program's own folder is its working folder: the monitor keeps its settings there.
  std::string folder = exe.substr(0, exe.find_last_of("\\/") + 1);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    return false;
  }
  // Only the process handle is kept. Reset closes any handle that `child` held before.
  CloseHandle(info.hThread);
  child.process.Reset(info.hProcess);
  child.id = info.dwProcessId;
  return true;
}

// Does nothing for a child that was never started. A running child is terminated and waited on for
// up to 10 s. The handle and id are then cleared, so the same Child can serve the next phase.
void EndChild(Child& child) {
  if (child.process.Get() == nullptr) return;
  if (WaitForSingleObject(child.process.Get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(child.process.Get(), 0);
    WaitForSingleObject(child.process.Get(), 10000);
  }
  child.process.Reset();
  child.id = 0;
}

// `values` and `tolerance` are in sample units, and `scale` is used only for printing. The commit
// tolerance of 2 MiB prints as 2048 KiB.
struct Series {
  const char* name;
  const char* unit;
  double scale;      // sample units per printed unit
  double tolerance;  // in sample units
  std::vector<double> values;
};

int Run(const Options& options) {
  Child monitor;
  if (!StartChild(options.monitor, "", monitor)) {
    std::printf("soak: cannot start %s (%lu)\n", options.monitor.c_str(), GetLastError());
    return 1;
  }
  HWND window = nullptr;
  // Polls 600 times at 100 ms, which is about a minute. It stops early if the monitor exits.
  for (int i = 0; i < 600 && window == nullptr; ++i) {
    if (WaitForSingleObject(monitor.process.Get(), 100) == WAIT_OBJECT_0) break;
    window = FindProcessWindow(monitor.id, "VoDED Monitor");
  }
  if (window == nullptr) {
    std::printf("soak: the monitor showed no window\n");
    EndChild(monitor);
    return 1;
  }

  std::FILE* csv = options.csv.empty() ? nullptr : std::fopen(options.csv.c_str(), "w");
  if (csv) std::fprintf(csv, "second,phase,handles,gdi_objects,commit_kib,working_set_kib\n");

  // Commit charge moves with heap growth in pages; a leak of one object per request over an
  // hour shows far above these.
  std::vector<Series> series = {
      {"handles", "", 1, 4, {}},
      {"GDI objects", "", 1, 4, {}},
      {"commit charge", "KiB", 1024, 2 * 1024 * 1024, {}},
  };
  std::vector<double> working_set;

  const ULONGLONG total_ms = static_cast<ULONGLONG>(options.minutes * 60000.0);
  const ULONGLONG start = GetTickCount64();
  Child sim;
  std::size_t phase = 0;
  std::size_t phases_run = 0;
  ULONGLONG phase_end = 0;
  int unresponsive = 0;
  int worst_unresponsive = 0;
  const char* failure = nullptr;
  // Each pass takes one sample, so `second` counts samples. The sleep at the end waits for the
  // next whole second since `start`. A pass that overruns skips the sleep instead of dropping a
  // sample.
  for (ULONGLONG second = 0;; ++second) {
    const ULONGLONG now = GetTickCount64() - start;
    if (now >= total_ms) break;
    // The old simulator is ended before the next one starts, so only one runs at a time. For
    // "absent" the sim stays empty.
    if (now >= phase_end) {
      EndChild(sim);
      phase = phases_run++ % (sizeof kPhases / sizeof kPhases[0]);
      if (kPhases[phase].arguments != nullptr &&
          !StartChild(options.sim, kPhases[phase].arguments, sim)) {
        failure = "cannot start the simulator";
        break;
      }
      phase_end = now + kPhases[phase].seconds * 1000;
    }
    // The counters are read before the exit check, so a read that fails because the monitor has
    // gone is reported as the monitor ending.
    const ProcessCounters counters = ReadProcessCounters(monitor.process.Get(), monitor.id);
    if (WaitForSingleObject(monitor.process.Get(), 0) == WAIT_OBJECT_0) {
      failure = "the monitor ended during the soak";
      break;
    }
    if (!counters.ok) {
      failure = "cannot read the monitor's counters";
      break;
    }
    DWORD_PTR ignored = 0;
    // Each probe waits up to 5 s. Six unanswered probes in a row abort the run, and any answer
    // resets the count.
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored)) {
      worst_unresponsive = std::max(worst_unresponsive, ++unresponsive);
      if (unresponsive >= 6) {
        failure = "the monitor's window stopped answering";
        break;
      }
    } else {
      unresponsive = 0;
    }
    // These indices follow the order in which `series` is declared.
    series[0].values.push_back(static_cast<double>(counters.handles));
    series[1].values.push_back(static_cast<double>(counters.gdi_objects));
    series[2].values.push_back(static_cast<double>(counters.commit_bytes));
    working_set.push_back(static_cast<double>(counters.working_set_bytes));
    if (csv) {
      std::fprintf(csv, "%llu,%s,%lld,%lld,%llu,%llu\n", second, kPhases[phase].name,
                   static_cast<long long>(counters.handles),
                   static_cast<long long>(counters.gdi_objects),
                   static_cast<unsigned long long>(counters.commit_bytes / 1024),
                   static_cast<unsigned long long>(counters.working_set_bytes / 1024));
      std::fflush(csv);
    }
    // Prints at samples 0, 60, 120 and so on.
    if (second % 60 == 0) {
      std::printf(
          "soak: %3llu min  handles %lld  GDI %lld  commit %llu KiB  working set %llu KiB\n",
          second / 60, static_cast<long long>(counters.handles),
          static_cast<long long>(counters.gdi_objects),
          static_cast<unsigned long long>(counters.commit_bytes / 1024),
          static_cast<unsigned long long>(counters.working_set_bytes / 1024));
      std::fflush(stdout);
    }
    const ULONGLONG next = (second + 1) * 1000;
    const ULONGLONG after = GetTickCount64() - start;
    if (after < next) Sleep(static_cast<DWORD>(next - after));
  }
  EndChild(sim);
  if (csv) std::fclose(csv);

  // The monitor is asked to close only after a clean run, and it must then exit with 0. After a
  // failure, EndChild terminates it.
  DWORD exit_code = STILL_ACTIVE;
  if (failure == nullptr) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(monitor.process.Get(), 20000) != WAIT_OBJECT_0) {
      failure = "the monitor did not end after WM_CLOSE";
    } else {
      GetExitCodeProcess(monitor.process.Get(), &exit_code);
      if (exit_code != 0) failure = "the monitor ended with a non-zero exit code";
    }
  }
  EndChild(monitor);

  const std::size_t samples = series[0].values.size();
  // By default 10 minutes gives 600 samples, and 600 / 4 = 150 is capped at 120. Four minutes
  // gives 60.
  const std::size_t warmup = options.warmup_seconds >= 0
                                 ? static_cast<std::size_t>(options.warmup_seconds)
                                 : std::min<std::size_t>(120, samples / 4);
  std::printf(
      "soak: %zu samples over %.1f min, %zu simulator phases, warm-up %zu s, "
      "longest unanswered stretch %d s\n",
      samples, static_cast<double>(samples) / 60.0, phases_run, warmup, worst_unresponsive);
  std::printf("%-14s %12s %12s %12s %12s %14s %12s  %s\n", "counter", "min", "max", "first 1/4",
              "last 1/4", "slope per h", "tolerance", "verdict");
  bool grows = false;
  for (const Series& s : series) {
    const TrendFigures f = JudgeTrend(s.values, warmup, s.tolerance);
    grows = grows || f.grows;
    std::printf("%-14s %12.0f %12.0f %12.0f %12.0f %14.1f %12.0f  %s %s\n", s.name, f.min / s.scale,
                f.max / s.scale, f.first / s.scale, f.last / s.scale, f.slope_per_hour / s.scale,
                s.tolerance / s.scale, f.grows ? "GROWS" : "steady", s.unit);
  }
  // A tolerance of 0 still fills every figure, but the result never feeds into `grows`.
  const TrendFigures ws = JudgeTrend(working_set, warmup, 0);
  std::printf("%-14s %12.0f %12.0f %12.0f %12.0f %14.1f %12s  (not judged) KiB\n", "working set",
              ws.min / 1024, ws.max / 1024, ws.first / 1024, ws.last / 1024,
              ws.slope_per_hour / 1024, "-");
  // A failure decides the exit code even when every counter is steady.
  if (failure != nullptr) {
    std::printf("soak: FAILED: %s\n", failure);
    return 1;
  }
  std::printf(grows ? "soak: FAILED: a counter keeps growing\n" : "soak: passed\n");
  return grows ? 1 : 0;
}

}  // namespace
}  // namespace voded::soak

int main(int argc, char** argv) {
  voded::soak::Options options;
  if (!voded::soak::ParseOptions(argc, argv, options)) {
    std::fputs(voded::soak::kUsage, stderr);
    return 2;
  }
  // Exceptions such as std::bad_alloc from the strings or vectors are reported and give exit code
  // 1.
  try {
    return voded::soak::Run(options);
  } catch (const std::exception& e) {
    std::printf("soak: %s\n", e.what());
    return 1;
  }
}
