// SkinMessages: the engine's private window messages. The numbers are fixed; every sender and
// receiver is inside the engine.
//
// The 0xBC4x family carries the signature SkinSignature in lParam and answers with it.
// CN_SkinAfterSkin shares its number with the framework's CN_NOTIFY reflection (CN_BASE +
// WM_NOTIFY), so a receiver tests the signature before anything else and hands every other
// message of that number on untouched.
#pragma once

#include <windows.h>

constexpr UINT CN_SkinChange = 13313;         // 0x3401: apply a changed skin
constexpr UINT CN_SkinUpdateNc = 13570;       // 0x3502: repaint the skinned frame
constexpr UINT CN_SkinActive = 13571;         // 0x3503: finish skinning (posted by the manager)
constexpr UINT CN_SkinEnable = 13574;         // 0x3506: wParam > 0 switches a control skin on
constexpr UINT CN_SkinTabClose = 13575;       // 0x3507
constexpr UINT CN_SkinButtonAction = 13588;   // 0x3514
constexpr UINT CN_SkinButtonVisible = 13589;  // 0x3515
constexpr UINT CN_SkinMdiUpdate = 13590;      // 0x3516: wParam = the maximised child
constexpr UINT CN_SkinRecreate = 13591;       // 0x3517: wParam = the recreated window
constexpr UINT CN_SkinMenuSelect = 13592;     // 0x3518
constexpr UINT CN_SkinQuery = 13603;          // 0x3523: answered 1 by a skinned window
constexpr UINT CN_SkinPaintClient = 48202;    // 0xBC4A
constexpr UINT CN_SkinPaintNC = 48203;        // 0xBC4B: wParam = a DC for the whole frame
constexpr UINT CN_SkinFormQuery = 48205;      // 0xBC4D
constexpr UINT CN_SkinAfterSkin = 48206;      // 0xBC4E: the form skin to its own window

// The engine's signature in lParam (and the answer) of the 0xBC4x family.
constexpr LPARAM SkinSignature = 16802;  // 0x41A2
