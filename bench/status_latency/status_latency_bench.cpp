// End-to-end latency of one reply: a writer thread writes a reply into the listener's
// mailslot as the controller would; the window's thread notes when WM_STATUS_CHANGED for
// it arrives and the snapshot carries it. Writes are spread over the 10 ms poll period.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "mailslot.h"
#include "status_listener.h"

namespace {

constexpr int kSamples = 400;

double Now() {
  static const double period = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 / static_cast<double>(frequency.QuadPart);
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * period;
}

// Writes kSamples replies into `name`, each after the previous one was seen, at a random
// phase of the poll period; notes the time of each write in `written`.
void RunWriter(const std::string& name, std::vector<double>& written,
               const std::atomic<int>& acknowledged) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pause_us(0, 20000);
  for (int i = 1; i <= kSamples; ++i) {
    // X carries the sample number, so each reply is a change and names itself.
    char reply[128];
    const int n = std::snprintf(reply, sizeof reply, "STATUS='BUSY' X='%d' MODE='1'", i);
    written[i] = Now();
    voded::MailslotWrite(".", name.c_str(), reply, static_cast<DWORD>(n));
    while (acknowledged.load() < i) Sleep(1);
    const double until = Now() + pause_us(random) / 1000.0;
    while (Now() < until) Sleep(1);
  }
}

void Report(const char* what, std::vector<double>& latency) {
  std::sort(latency.begin(), latency.end());
  const auto at = [&](double q) {
    return latency[std::min(latency.size() - 1, static_cast<std::size_t>(q * latency.size()))];
  };
  std::printf(
      "%s, %zu samples: median %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms, min %.2f ms\n", what,
      latency.size(), at(0.5), at(0.9), at(0.99), latency.back(), latency.front());
}

// The floor: a bare reader that polls with GetMailslotInfo and sleeps 10 ms when empty.
void BareReader() {
  const std::string name = "VodedBenchBare_" + std::to_string(GetCurrentProcessId());
  HANDLE slot = voded::MailslotCreate(name.c_str());
  std::vector<double> written(kSamples + 1, 0.0);
  std::vector<double> latency;
  std::atomic<int> acknowledged{0};
  std::thread writer([&] { RunWriter(name, written, acknowledged); });
  char text[512];
  while (acknowledged.load() < kSamples) {
    DWORD next = 0;
    DWORD count = 0;
    DWORD got = 0;
    if (!GetMailslotInfo(slot, nullptr, &next, &count, nullptr) || next == MAILSLOT_NO_MESSAGE ||
        !ReadFile(slot, text, voded::kMaxMessageBytes, &got, nullptr)) {
      Sleep(10);
      continue;
    }
    const double arrived = Now();
    text[got] = '\0';
    int sample = 0;
    if (std::sscanf(text, "STATUS='BUSY' X='%d'", &sample) != 1 || sample < 1 ||
        sample > kSamples) {
      continue;
    }
    latency.push_back(arrived - written[sample]);
    acknowledged.store(sample);
  }
  writer.join();
  voded::MailslotClose(slot);
  Report("status_latency: floor, a bare mailslot reader (write to read)", latency);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int main() {
  using namespace voded;
  const std::string name = "VodedBenchLatency_" + std::to_string(GetCurrentProcessId());
  StatusListener listener(name);
  WNDCLASSA wc{};
  wc.lpfnWndProc = &Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "VodedLatencyBench";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
  listener.SetWindow(window);
  if (!listener.Start()) {
    std::fprintf(stderr, "status_latency: cannot start the listener\n");
    return 1;
  }

  std::vector<double> written(kSamples + 1, 0.0);
  std::vector<double> latency;
  latency.reserve(kSamples);
  std::atomic<int> acknowledged{0};
  std::thread writer([&] { RunWriter(name, written, acknowledged); });

  MSG msg;
  while (acknowledged.load() < kSamples && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message != WM_STATUS_CHANGED || msg.hwnd != window) {
      DispatchMessageA(&msg);
      continue;
    }
    const double arrived = Now();
    const int sample = static_cast<int>(listener.WindowSnapshot().x);
    if (sample > acknowledged.load() && sample <= kSamples) {
      latency.push_back(arrived - written[sample]);
      acknowledged.store(sample);
    }
  }
  writer.join();
  listener.Stop();
  DestroyWindow(window);

  Report("status_latency: write to published snapshot and WM_STATUS_CHANGED", latency);
  std::printf("status_latency: targets median < 7 ms, max < 12 ms\n");
  BareReader();
  return 0;
}
