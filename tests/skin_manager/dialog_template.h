// Standard dialogs ("#32770") made from an in-memory template.
#pragma once

#include <windows.h>

namespace managertest {

// A modeless dialog with a caption, one push button (IDOK) and a static text; ExtraStyle is
// added to its style (DS_SETFOREGROUND, WS_VISIBLE). Procedure nullptr: one that closes on
// IDOK and IDCANCEL.
HWND CreateDialogFromTemplate(DWORD ExtraStyle, DLGPROC Procedure);

}  // namespace managertest
