// What the common-control wrappers share: the class registration and a few names.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <vector>

#include "Controls.h"

// Registers the common control classes of Classes (ICC_* flags) once per process.
void EnsureCommonControl(DWORD Classes);

class TImageList;
using TCustomImageList = TImageList;
using TRect = RECT;
