// ComCtrls: thin wrappers over the common controls (comctl32): status bars, tool bars and
// their buttons, progress and track bars, up-down controls, date pickers, tab and page
// controls, headers and list views.
//
// Each class subclasses its system control under its own class name (CreateParams'
// SubClassOf); the common control class is registered first with EnsureCommonControl.
// Each kind has a header and files of its own (ComCtrls<Kind>.h, ComCtrls<Kind>.cpp); this
// header brings them all.
#pragma once

#include "ComCtrlsCommon.h"
#include "ComCtrlsDateTime.h"
#include "ComCtrlsHeader.h"
#include "ComCtrlsListView.h"
#include "ComCtrlsRanges.h"
#include "ComCtrlsStatusBar.h"
#include "ComCtrlsTabs.h"
#include "ComCtrlsToolBar.h"
