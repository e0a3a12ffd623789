// The window on a real listener, answered by the controller simulator over mailslots.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "../monitor_e2e/child_process.h"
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

}  // namespace
}  // namespace voded::test
