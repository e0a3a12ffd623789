// Entry point of VoDED Monitor: the listener first, then the window.
#include <windows.h>

#include "Forms.h"
#include "form_monitor.h"
#include "monitor_program.h"
#include "status_listener.h"

namespace {

// The window's side of the program's listener.
class ListenerLink : public voded::MonitorLink {
 public:
  void SetStatusWindow(HWND window) override { voded::SetStatusWindow(window); }
  voded::StatusSnapshot Snapshot() override { return voded::GetStatusSnapshot(); }
  void SendStatusRequest(const char* own_computer, const char* remote_computer) override {
    voded::SendStatusRequest(own_computer, remote_computer);
  }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Outlives the window, which is freed when it closes.
  static ListenerLink link;
  return voded::RunMonitorProgram({
      [] { return voded::StartListener(); },
      [] { voded::StopListener(); },
      [] { return static_cast<TCustomForm*>(new TFormMonitor(Application, link)); },
  });
}
