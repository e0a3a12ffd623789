// ComCtrls: thin wrappers over the common controls (comctl32): status bars, tool bars,
// progress and track bars, up-down controls, date pickers.
//
// Each class subclasses its system control under its own class name (CreateParams'
// SubClassOf); the common control class is registered first with EnsureCommonControl.
// Classes may live in files of their own (ComCtrls<Kind>.cpp); all are declared here.
#pragma once

#include <windows.h>

#include "Controls.h"

// Registers the common control classes of Classes (ICC_* flags) once per process.
void EnsureCommonControl(DWORD Classes);
