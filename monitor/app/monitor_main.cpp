// Entry point of VoDED Monitor: the listener first, then the window.
#include <windows.h>

#include "Forms.h"
#include "form_monitor.h"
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
  // A second copy cannot own the mailslot: it leaves at once, silently, with 0.
  if (!voded::StartListener()) {
    voded::StopListener();
    return 0;
  }
  // Outlives the window, which is freed when it closes.
  static ListenerLink link;
  try {
    Application->Initialize();
    Application->SetMainForm(new TFormMonitor(Application, link));
    Application->Run();
  } catch (Exception& e) {
    Application->ShowException(&e);
  } catch (...) {
    Exception unknown{String()};
    Application->ShowException(&unknown);
  }
  // The listener is still polling; the process ends it.
  return 0;
}
