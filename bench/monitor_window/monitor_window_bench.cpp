// Under Wine: how long the monitor's form description takes to read, and the monitor against
// a plain Win32 window of its size (the baseline, started in turns in the same run): from
// process start to its titled window painted on the display, and resident memory and commit
// charge after 3 s.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FormText.h"
#include "process_counters.h"
#include "form_monitor.h"

namespace {

using voded::soak::FindProcessWindow;

double NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Figures {
  std::vector<double> values;
  void Add(double v) { values.push_back(v); }
  double Median() {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
  }
  void Print(const char* what, const char* unit) {
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values) sum += v;
    std::printf("%-44s median %9.2f %s  min %9.2f  max %9.2f  (n=%zu, mean %.2f)\n", what,
                values[values.size() / 2], unit, values.front(), values.back(), values.size(),
                sum / static_cast<double>(values.size()));
  }
};

class NullLink : public voded::MonitorLink {
 public:
  void SetStatusWindow(HWND) override {}
  voded::StatusSnapshot Snapshot() override { return {}; }
  void SendStatusRequest(const char*, const char*) override {}
};

String FormResourceText() {
  HRSRC res = FindResourceA(nullptr, "TFORMMONITOR", MAKEINTRESOURCEA(10));
  HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
  const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
  return bytes ? String(bytes, SizeofResource(nullptr, res)) : String();
}

void BenchFormReading() {
  const String text = FormResourceText();
  std::printf("form description: %zu bytes\n", text.size());
  Figures parse, build;
  for (int i = 0; i < 50; ++i) {
    const double t0 = NowMs();
    const TFormObject tree = ParseFormText(text);
    parse.Add(NowMs() - t0);
  }
  NullLink link;
  for (int i = 0; i < 20; ++i) {
    const double t0 = NowMs();
    auto* form = new TFormMonitor(Application, link);
    build.Add(NowMs() - t0);
    delete form;
  }
  parse.Print("parse the form description", "ms");
  build.Print("build TFormMonitor (read + constructor)", "ms");
}

std::string Folder(const std::string& path) {
  return path.substr(0, path.find_last_of('\\'));
}

std::string OwnFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return Folder(path);
}

// A copy of the monitor in a folder of its own, so the runs leave the build's settings
// alone; `built` empty: the one in this tree.
std::string MonitorCopy(std::string built) {
  if (built.empty()) built = OwnFolder() + "\\..\\..\\monitor\\app\\VoDEDMonitor.exe";
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "voded-monitor-bench";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string copy = folder + "\\VoDEDMonitor.exe";
  if (!CopyFileA(built.c_str(), copy.c_str(), FALSE)) return std::string();
  DeleteFileA((folder + "\\RaZEVUdurera.INI").c_str());
  return copy;
}

struct Memory {
  double resident_kib = 0;
  double commit_kib = 0;
};

Memory MemoryOf(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters))
    return {};
  // Wine leaves PrivateUsage at 0 and gives anonymous resident memory as PagefileUsage; on
  // Windows both are the commit charge.
  const SIZE_T commit = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
  return {counters.WorkingSetSize / 1024.0, commit / 1024.0};
}

struct Program {
  const char* name;
  std::string exe;
  std::string arguments;
  const char* title;
  Figures launch, resident, commit;
};

// One start: from CreateProcess until the titled window is visible with nothing left to
// paint, then the memory after 3 s of running; closed with WM_CLOSE.
bool LaunchOnce(Program& program) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string command = "\"" + program.exe + "\" " + program.arguments;
  const std::string folder = Folder(program.exe);
  const double t0 = NowMs();
  if (!CreateProcessA(program.exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &si, &pi)) {
    std::printf("%s: CreateProcess failed (%lu)\n", program.name, GetLastError());
    return false;
  }
  HWND window = nullptr;
  double shown = -1;
  while (NowMs() - t0 < 30000) {
    if (!window) window = FindProcessWindow(pi.dwProcessId, program.title);
    if (window && IsWindowVisible(window) && !GetUpdateRect(window, nullptr, FALSE)) {
      shown = NowMs() - t0;
      break;
    }
    if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  if (shown < 0) {
    std::printf("%s: no painted window within 30 s\n", program.name);
  } else {
    program.launch.Add(shown);
    Sleep(3000);  // a few seconds of timer ticks and requests
    const Memory memory = MemoryOf(pi.hProcess);
    program.resident.Add(memory.resident_kib);
    program.commit.Add(memory.commit_kib);
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return shown >= 0;
}

RECT ClientSizeOf(const std::string& exe) {
  RECT client{0, 0, 162, 183};
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string command = "\"" + exe + "\"";
  if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      Folder(exe).c_str(), &si, &pi))
    return client;
  HWND window = nullptr;
  for (int i = 0; i < 3000 && !window; ++i) {
    if (WaitForSingleObject(pi.hProcess, 10) == WAIT_OBJECT_0) break;
    window = FindProcessWindow(pi.dwProcessId, "VoDED Monitor");
  }
  if (window) {
    GetClientRect(window, &client);
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return client;
}

double Ratio(Figures& a, Figures& b) {
  return a.Median() / b.Median();
}

// The monitor against a plain window of its size, started in turns in one run.
void BenchStartUp(const std::string& monitor_exe) {
  const std::string exe = MonitorCopy(monitor_exe);
  if (exe.empty()) {
    std::printf("start-up: VoDEDMonitor.exe not found\n");
    return;
  }
  const RECT client = ClientSizeOf(exe);
  Program plain{"plain window",
                OwnFolder() + "\\..\\..\\bench-helpers\\plain-window.exe",
                std::to_string(client.right) + " " + std::to_string(client.bottom),
                "Plain Window",
                {},
                {},
                {}};
  Program monitor{"monitor", exe, "", "VoDED Monitor", {}, {}, {}};
  std::printf(
      "start-up: client area %ldx%ld; the baseline is a plain window of that size with "
      "12 statics, an edit and a button\n",
      client.right, client.bottom);
  for (int round = 0; round < 7; ++round) {
    if (!LaunchOnce(plain) || !LaunchOnce(monitor)) return;
  }
  plain.launch.Print("plain window: start to painted titled window", "ms");
  monitor.launch.Print("monitor: start to painted titled window", "ms");
  plain.resident.Print("plain window: resident after 3 s", "KiB");
  monitor.resident.Print("monitor: resident after 3 s", "KiB");
  plain.commit.Print("plain window: commit charge after 3 s", "KiB");
  monitor.commit.Print("monitor: commit charge after 3 s", "KiB");
  std::printf(
      "ratio monitor / plain window (medians): start-up %.2fx, resident %.2fx, "
      "commit %.2fx  (goal <= 1.3x start-up and resident)\n",
      Ratio(monitor.launch, plain.launch), Ratio(monitor.resident, plain.resident),
      Ratio(monitor.commit, plain.commit));
  // On a shared, loaded machine the fastest start of each is the least disturbed one.
  std::printf("ratio monitor / plain window (fastest starts): start-up %.2fx\n",
              monitor.launch.values.front() / plain.launch.values.front());
}

}  // namespace

// monitor_window_bench [MONITOR.EXE]: another build of the monitor may be named.
int main(int argc, char** argv) {
  BenchFormReading();
  BenchStartUp(argc > 1 ? argv[1] : "");
  return 0;
}
