// The monitor program's run from its entry point, with its steps passed in so that tests
// can drive every path: the listener first, then the window and its message loop.
#pragma once

#include <functional>

#include "Forms.h"

namespace voded {

struct MonitorProgramSteps {
  std::function<bool()> start_listener;
  std::function<void()> stop_listener;
  // Creates the main form (the framework frees it when it closes).
  std::function<TCustomForm*()> create_main_form;
};

// Without a listener the program leaves at once, silently, having stopped it. Otherwise it
// creates the main form and runs the message loop until the form closes; an exception from
// either is shown in the application's exception message box (one that is not a framework
// exception as an empty message). The listener is left polling. Returns 0 in every case.
int RunMonitorProgram(const MonitorProgramSteps& steps);

}  // namespace voded
