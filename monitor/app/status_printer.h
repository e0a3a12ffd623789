// Stands in for the monitor window until it exists: a hidden window that drives the
// status requests and prints each published snapshot on stdout.
#pragma once

namespace voded {

// Runs the printer's message loop until WM_QUIT.
void RunStatusPrinter();

}  // namespace voded
