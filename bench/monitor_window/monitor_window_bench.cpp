// Under Wine: how long the monitor takes from process start to its first painted window,
// how long its form description takes to read, and how much private memory it holds.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FormText.h"
#include "form_monitor.h"

namespace {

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

std::string MonitorCopy() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string built = path;
  built = built.substr(0, built.find_last_of('\\')) + "\\..\\..\\monitor\\app\\VoDEDMonitor.exe";
  // A copy in a folder of its own, so the runs leave the build's settings alone.
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "voded-monitor-bench";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string copy = folder + "\\VoDEDMonitor.exe";
  if (!CopyFileA(built.c_str(), copy.c_str(), FALSE)) return std::string();
  DeleteFileA((folder + "\\RaZEVUdurera.INI").c_str());
  return copy;
}

HWND FindMonitorWindow(DWORD process_id) {
  struct Search {
    DWORD pid;
    HWND found;
  } search{process_id, nullptr};
  EnumWindows(
      [](HWND wnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        char title[32];
        if (pid == s->pid && GetWindowTextA(wnd, title, sizeof title) &&
            std::string(title) == "VoDED Monitor") {
          s->found = wnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

SIZE_T PrivateBytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters))
    return 0;
  // Wine leaves PrivateUsage at 0; the commit charge is the same figure on Windows.
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

void BenchStartUp() {
  const std::string exe = MonitorCopy();
  if (exe.empty()) {
    std::printf("start-up: VoDEDMonitor.exe not found beside the benchmark's tree\n");
    return;
  }
  Figures first_paint, private_start, private_running;
  for (int run = 0; run < 5; ++run) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string command = "\"" + exe + "\"";
    const double t0 = NowMs();
    if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
      std::printf("start-up: CreateProcess failed (%lu)\n", GetLastError());
      return;
    }
    HWND window = nullptr;
    double painted = -1;
    while (NowMs() - t0 < 30000) {
      if (!window) window = FindMonitorWindow(pi.dwProcessId);
      if (window && IsWindowVisible(window) && !GetUpdateRect(window, nullptr, FALSE)) {
        painted = NowMs() - t0;
        break;
      }
      if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    if (painted < 0) {
      std::printf("start-up: no painted window within 30 s\n");
    } else {
      first_paint.Add(painted);
      private_start.Add(static_cast<double>(PrivateBytes(pi.hProcess)) / 1024.0);
      Sleep(3000);  // a few seconds of timer ticks and requests
      private_running.Add(static_cast<double>(PrivateBytes(pi.hProcess)) / 1024.0);
      PostMessageA(window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  if (first_paint.values.empty()) return;
  first_paint.Print("process start to first paint", "ms");
  private_start.Print("private bytes at first paint", "KiB");
  private_running.Print("private bytes after 3 s running", "KiB");
}

}  // namespace

int main() {
  BenchFormReading();
  BenchStartUp();
  return 0;
}
