// Entry point of VoDED Monitor: the listener first, then the user interface.
#include <windows.h>

#include "status_listener.h"
#include "status_printer.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // A second copy cannot own the mailslot: it leaves at once, silently, with 0.
  if (!voded::StartListener()) {
    voded::StopListener();
    return 0;
  }
  try {
    voded::RunStatusPrinter();
  } catch (...) {
  }
  // The listener is still polling; the process ends it.
  return 0;
}
