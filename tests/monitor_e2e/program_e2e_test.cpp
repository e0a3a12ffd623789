// VoDEDMonitor.exe against the controller simulator, and a second copy of it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "child_process.h"

namespace voded {
namespace {

using test::ChildProcess;

TEST(MonitorProgram, ShowsTheControllerAndASecondCopyLeavesAtOnce) {
  ChildProcess sim;
  ASSERT_TRUE(sim.Start(VODED_SIM_EXE, "--status BUSY"));
  if (!sim.WaitForOutput("answering on", 15000)) {
    GTEST_SKIP() << "a controller already owns RaVazirAde: " << sim.Output();
  }
  ChildProcess first;
  ASSERT_TRUE(first.Start(VODED_MONITOR_EXE, ""));
  ASSERT_TRUE(first.WaitForOutput("UNREACHABLE", 15000)) << first.Output();
  ASSERT_TRUE(first.WaitForOutput("BUSY", 10000)) << first.Output();

  ChildProcess second;
  const DWORD started = GetTickCount();
  ASSERT_TRUE(second.Start(VODED_MONITOR_EXE, ""));
  ASSERT_TRUE(second.WaitForExit(10000));
  EXPECT_EQ(second.ExitCode(), 0u);
  EXPECT_LT(GetTickCount() - started, 5000u);
  second.Kill();
  EXPECT_EQ(second.Output(), "") << "a second copy shows nothing";

  // The first keeps running and keeps hearing the controller.
  EXPECT_TRUE(first.Running());
  const std::size_t printed = first.Output().size();
  sim.Kill();
  EXPECT_TRUE(first.WaitForOutput("UNREACHABLE", 5000, printed)) << first.Output();
  EXPECT_TRUE(first.Running());
}

}  // namespace
}  // namespace voded
