// The window on a real listener, answered by the controller simulator over mailslots.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../monitor_e2e/child_process.h"
#include "history_test_support.h"
#include "settings.h"
#include "status_listener.h"
#include "window_fixture.h"

namespace voded::test {
namespace {

// Names of their own, so a monitor or simulator running elsewhere is not disturbed.
constexpr char kMonitorSlot[] = "RaZEVUwindowtest";
constexpr char kControllerSlot[] = "RaVazirAdeWindowTest";

class ListenerLink : public MonitorLink {
 public:
  explicit ListenerLink(StatusListener& listener) : listener_(listener) {}
  void SetStatusWindow(HWND window) override { listener_.SetWindow(window); }
  StatusSnapshot Snapshot() override { return listener_.WindowSnapshot(); }
  void SendStatusRequest(const char* own, const char* remote) override {
    listener_.SendStatusRequest(own, remote, kControllerSlot);
  }

 private:
  StatusListener& listener_;
};

bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeout_ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    Application->ProcessMessages();
  }
  return true;
}

TEST(MonitorWindowSimulator, ShowsTheControllerAndNoticesItFallSilent) {
  DeleteFileA(SettingsFilePath());
  ChildProcess sim;
  ASSERT_TRUE(sim.Start(VODED_SIM_EXE, std::string("--status BUSY --mailslot ") + kControllerSlot));
  ASSERT_TRUE(sim.WaitForOutput("answering on", 60000)) << sim.Output();

  StatusListener listener(kMonitorSlot);
  ASSERT_TRUE(listener.Start());
  ListenerLink link(listener);
  auto* form = new TFormMonitor(Application, link);
  EXPECT_FALSE(form->LabelX->Enabled());

  ASSERT_TRUE(PumpUntil([&] { return form->ShownSnapshot().status == kStatusBusy; }, 60000));
  EXPECT_TRUE(form->LabelX->Enabled());
  EXPECT_TRUE(form->LabelMode->Visible());
  auto printed = PrintClient(form);
  const RECT status_box = FormRect(form->PaintBoxStatus);
  EXPECT_GT(printed->CountNear(status_box, RGB(245, 150, 30), 40), 400);  // "BUSY" on orange

  // The controller goes away: 1250 ms later the window shows it unreachable.
  sim.Kill();
  ASSERT_TRUE(PumpUntil([&] { return form->ShownSnapshot().status == kStatusUnreachable; }, 60000));
  EXPECT_FALSE(form->LabelX->Enabled());
  EXPECT_FALSE(form->LabelMode->Visible());
  printed = PrintClient(form);
  EXPECT_EQ(printed->CountOther(status_box, ColorToRGB(form->Color())), 0);

  delete form;
  EXPECT_EQ(listener.Window(), nullptr);
  listener.Stop();
  DeleteFileA(SettingsFilePath());
}

// The simulator plays its machine 500 ms further on with each answer, so the run repeats
// exactly: idle, busy at 3 s, error at 8 s, message at 10 s, idle in CAM at 12 s; silent
// after 26 answers; then a second one answers busy, 4 s into the cycle.
TEST(MonitorWindowSimulator, LogsEachChangeOfStatusWithItsValues) {
  DeleteFileA(SettingsFilePath());
  const std::string log = HistoryPath(2026, 6);
  DeleteFileA(log.c_str());
  SteppingClock::readings = 0;
  ScopedHistoryClock clock(&SteppingClock::Now);
  char own[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof own;
  ASSERT_TRUE(GetComputerNameA(own, &size));
  const std::string name = std::string(",\"") + own + "\"\r\n";

  ChildProcess sim;
  ASSERT_TRUE(sim.Start(VODED_SIM_EXE, std::string("--at 0 --step 500 --silent-after 26 "
                                                   "--mailslot ") +
                                           kControllerSlot));
  ASSERT_TRUE(sim.WaitForOutput("answering on", 60000)) << sim.Output();
  StatusListener listener(kMonitorSlot);
  ASSERT_TRUE(listener.Start());
  ListenerLink link(listener);
  auto* form = new TFormMonitor(Application, link);
  auto lines = [&] {
    const std::string bytes = ReadHistoryBytes(log);
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  };
  // The header and six changes, the last of them the silence.
  EXPECT_TRUE(PumpUntil([&] { return lines() == 7; }, 120000)) << ReadHistoryBytes(log);
  sim.Kill();

  ChildProcess second;
  ASSERT_TRUE(second.Start(VODED_SIM_EXE, std::string("--at 4000 --mailslot ") + kControllerSlot));
  ASSERT_TRUE(second.WaitForOutput("answering on", 60000)) << second.Output();
  EXPECT_TRUE(PumpUntil([&] { return lines() == 8; }, 60000)) << ReadHistoryBytes(log);
  const std::string expected =
      "time,status,mode,x,y,z,rpm,computer\r\n"
      "2026-06-15T10:00:00+02:00,idle,CNC,0.00000,0.00000,25.00000,0" +
      name + "2026-06-15T10:00:01+02:00,busy,CNC,120.00000,60.00000,-2.50000,18000" + name +
      "2026-06-15T10:00:02+02:00,error,CNC,120.00000,60.00000,-2.50000,0" + name +
      "2026-06-15T10:00:03+02:00,message,CNC,120.00000,60.00000,-2.50000,0" + name +
      "2026-06-15T10:00:04+02:00,idle,CAM,0.00000,0.00000,25.00000,0" + name +
      "2026-06-15T10:00:05+02:00,unreachable,CAM,0.00000,0.00000,25.00000,0" + name +
      "2026-06-15T10:00:06+02:00,busy,CNC,196.08452,86.45034,-3.53647,17210" + name;
  EXPECT_EQ(ReadHistoryBytes(log), expected);

  delete form;
  listener.Stop();
  second.Kill();
  DeleteFileA(log.c_str());
  DeleteFileA(SettingsFilePath());
}

}  // namespace
}  // namespace voded::test
