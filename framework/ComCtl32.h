// ComCtl32: the common controls library, loaded when a program first needs it (a common
// control, or an image list handle for a control) rather than imported. Imported, it is mapped
// into every program at start, and under Wine it registers its classes and makes bitmaps as it
// loads: about 1.85 MB resident in a program that may never show a common control.
#pragma once

#include <windows.h>
#include <commctrl.h>

// The library's entry points that the framework and the skin call.
struct TComCtl32 {
  decltype(&::InitCommonControlsEx) InitCommonControlsEx = nullptr;
  decltype(&::ImageList_Create) ImageList_Create = nullptr;
  decltype(&::ImageList_Destroy) ImageList_Destroy = nullptr;
  decltype(&::ImageList_Add) ImageList_Add = nullptr;
  decltype(&::ImageList_Remove) ImageList_Remove = nullptr;
  decltype(&::ImageList_SetBkColor) ImageList_SetBkColor = nullptr;
  decltype(&::ImageList_SetIconSize) ImageList_SetIconSize = nullptr;
  decltype(&::ImageList_GetIconSize) ImageList_GetIconSize = nullptr;
  decltype(&::ImageList_Draw) ImageList_Draw = nullptr;
};

// The table, with the library loaded from the system folder on the first call and kept for
// the rest of the process. Throws EOSError naming the library, or the entry point it lacks.
const TComCtl32& ComCtl32();

// Destroys an image list made through the table; for owners that must not throw.
void DestroyImageList(HIMAGELIST List) noexcept;
