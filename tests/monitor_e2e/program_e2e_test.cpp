// VoDEDMonitor.exe against the controller simulator, and a second copy of it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "child_process.h"

namespace voded {
namespace {

using test::ChildProcess;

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

TEST(MonitorProgram, ShowsItsWindowAndASecondCopyLeavesAtOnce) {
  ChildProcess sim;
  ASSERT_TRUE(sim.Start(VODED_SIM_EXE, "--status BUSY"));
  if (!sim.WaitForOutput("answering on", 15000)) {
    GTEST_SKIP() << "a controller already owns RaVazirAde: " << sim.Output();
  }
  ChildProcess first;
  ASSERT_TRUE(first.Start(VODED_MONITOR_EXE, ""));
  const HWND window = WaitForMonitorWindow(GetProcessId(first.Handle()), 20000);
  ASSERT_NE(window, nullptr);

  ChildProcess second;
  const DWORD started = GetTickCount();
  ASSERT_TRUE(second.Start(VODED_MONITOR_EXE, ""));
  ASSERT_TRUE(second.WaitForExit(10000));
  EXPECT_EQ(second.ExitCode(), 0u);
  EXPECT_LT(GetTickCount() - started, 5000u);
  EXPECT_EQ(WaitForMonitorWindow(GetProcessId(second.Handle()), 0), nullptr);
  second.Kill();
  EXPECT_EQ(second.Output(), "") << "a second copy shows nothing";

  // The first keeps running; closing its window ends it with 0 while its listener polls.
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(IsWindow(window));
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(first.WaitForExit(15000));
  EXPECT_EQ(first.ExitCode(), 0u);
}

}  // namespace
}  // namespace voded
