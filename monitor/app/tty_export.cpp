// The program exports the terminal window procedure for hosts that load it; this reference
// links its unit, which carries the export, into the program.
#include "tty_window.h"

extern const WNDPROC kExportedTtyWindowProcedure = TTY_ControlWndProc;
