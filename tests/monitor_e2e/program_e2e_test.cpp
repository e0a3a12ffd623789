// VoDEDMonitor.exe against the controller simulator, and a second copy of it.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "child_process.h"
#include "colour_family.h"
#include "hang_bound.h"
#include "memory_dib.h"

namespace voded {
namespace {

using test::ChildProcess;
using test::ColourFamily;
using test::CountFamilies;
using test::Describe;
using test::kHangBoundMs;
using test::MainFamily;
using test::MemoryDib;

// The top-level window titled "VoDED Monitor" of process `pid`, waited for up to `timeout_ms`.
HWND WaitForMonitorWindow(DWORD pid, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  do {
    struct Search {
      DWORD pid;
      HWND found;
    } search{pid, nullptr};
    EnumWindows(
        [](HWND wnd, LPARAM param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          DWORD owner = 0;
          GetWindowThreadProcessId(wnd, &owner);
          char title[32] = {};
          GetWindowTextA(wnd, title, sizeof title);
          if (owner != s->pid || !IsWindowVisible(wnd) || std::string(title) != "VoDED Monitor")
            return TRUE;
          s->found = wnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(50);
  } while (GetTickCount() - start < timeout_ms);
  return nullptr;
}

// The status picture's place in the window's client area (the paint box at 65, 7 of
// 65 x 24, the 64 x 24 picture centred in it).
constexpr RECT kStatusPicture{65, 7, 129, 31};

// The window's client area as it paints itself into a memory DIB of the test process
// (PrintWindow), or, when that printed nothing, as the display shows it: under Wine
// PrintWindow on another process's window returns TRUE and prints nothing.
std::unique_ptr<MemoryDib> PrintedClient(HWND window, std::string& how) {
  RECT client{};
  GetClientRect(window, &client);
  auto dib = std::make_unique<MemoryDib>(client.right, client.bottom);
  dib->Fill(RGB(1, 2, 3));
  const BOOL printed = PrintWindow(window, dib->Dc(), PW_CLIENTONLY);
  int touched = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) touched += dib->At(x, y) != RGB(1, 2, 3);
  how = "PrintWindow returned " + std::to_string(printed) + ", " + std::to_string(touched) +
        " pixels printed";
  if (touched > 0) return dib;
  HDC screen = GetDC(window);
  BitBlt(dib->Dc(), 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
  ReleaseDC(window, screen);
  how += "; read from the display";
  return dib;
}

// Waits, generously, until the status picture of the window shows `family`; returns the
// colour counts seen last.
std::string WaitForStatusColour(HWND window, ColourFamily family, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  std::string seen = "nothing printed";
  do {
    std::string how;
    const auto dib = PrintedClient(window, how);
    const auto counts = CountFamilies(kStatusPicture, [&](int x, int y) { return dib->At(x, y); });
    if (MainFamily(counts, 64 * 24 / 3) == family) {
      testing::Test::RecordProperty("capture", how);
      return "";
    }
    seen = Describe(counts) + "(" + how + ")";
    Sleep(100);
  } while (GetTickCount() - start < timeout_ms);
  return seen;
}

TEST(MonitorProgram, ShowsTheSimulatorsStatusAndASecondCopyLeavesAtOnce) {
  ChildProcess sim;
  ASSERT_TRUE(sim.Start(VODED_SIM_EXE, "--status BUSY"));
  ASSERT_TRUE(sim.WaitForOutput("answering on", kHangBoundMs))
      << "the simulator never answered (does a controller own RaVazirAde?): " << sim.Output();
  ChildProcess first;
  ASSERT_TRUE(first.Start(VODED_MONITOR_EXE, ""));
  const HWND window = WaitForMonitorWindow(GetProcessId(first.Handle()), kHangBoundMs);
  ASSERT_NE(window, nullptr);

  // The production wiring, listener to window: the running program paints BUSY (orange).
  const std::string busy = WaitForStatusColour(window, ColourFamily::kOrange, kHangBoundMs);
  EXPECT_EQ(busy, "") << "the window never showed BUSY; last seen: " << busy << "\n"
                      << sim.Output();

  // A second copy finds the mailslot taken and leaves by itself, with 0 and no window.
  ChildProcess second;
  ASSERT_TRUE(second.Start(VODED_MONITOR_EXE, ""));
  ASSERT_TRUE(second.WaitForExit(kHangBoundMs));
  EXPECT_EQ(second.ExitCode(), 0u);
  EXPECT_EQ(WaitForMonitorWindow(GetProcessId(second.Handle()), 0), nullptr);
  second.Kill();
  EXPECT_EQ(second.Output(), "") << "a second copy shows nothing";

  // The first keeps running and showing; closing its window ends it with 0 while its
  // listener polls.
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(WaitForStatusColour(window, ColourFamily::kOrange, kHangBoundMs), "");
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(first.WaitForExit(kHangBoundMs));
  EXPECT_EQ(first.ExitCode(), 0u);
}

}  // namespace
}  // namespace voded
