// The gallery's MDI sample: a frame of plain Win32 windows (the framework has no MDI forms)
// with a menu and two children, the second maximised, so the skinned menu strip shows that
// child's minimise, restore and close buttons.
#pragma once

#include <windows.h>

// Opens a new sample frame and returns it (nullptr when it could not be made).
HWND OpenMdiSample();
