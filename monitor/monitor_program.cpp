#include "monitor_program.h"

namespace voded {

int RunMonitorProgram(const MonitorProgramSteps& steps) {
  // A second copy cannot own the mailslot: it leaves at once, silently, with 0.
  if (!steps.start_listener()) {
    steps.stop_listener();
    return 0;
  }
  try {
    Application->Initialize();
    Application->SetMainForm(steps.create_main_form());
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

}  // namespace voded
