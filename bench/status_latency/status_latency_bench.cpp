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
  std::thread writer([&] {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause_us(0, 20000);
    for (int i = 1; i <= kSamples; ++i) {
      // X carries the sample number, so each reply is a change and names itself.
      char reply[128];
      const int n = std::snprintf(reply, sizeof reply, "STATUS='BUSY' X='%d' MODE='1'", i);
      written[i] = Now();
      MailslotWrite(".", name.c_str(), reply, static_cast<DWORD>(n));
      while (acknowledged.load() < i) Sleep(1);
      const double until = Now() + pause_us(random) / 1000.0;
      while (Now() < until) Sleep(1);
    }
  });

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

  std::sort(latency.begin(), latency.end());
  const auto at = [&](double q) {
    return latency[std::min(latency.size() - 1, static_cast<std::size_t>(q * latency.size()))];
  };
  std::printf(
      "status_latency: write to published snapshot and WM_STATUS_CHANGED, %zu samples: "
      "median %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms, min %.2f ms "
      "(targets: median < 7 ms, max < 12 ms)\n",
      latency.size(), at(0.5), at(0.9), at(0.99), latency.back(), latency.front());
  return 0;
}
