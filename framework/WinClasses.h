// WinClasses: the Win32 half of Classes. Window procedures bound to objects (thunks),
// hidden utility windows, and the sink for exceptions caught at window procedure boundaries.
#pragma once

#include <windows.h>

#include "Classes.h"
#include "Messages.h"

using TWndMethod = TDelegate<void(TMessage& Message)>;

// A window procedure that calls Method with the message (the window handle is not passed:
// the object knows its window). Free it with FreeObjectInstance once no window uses it.
// Exceptions never leave it; they go to HandleCallbackException.
WNDPROC MakeObjectInstance(TWndMethod Method);
void FreeObjectInstance(WNDPROC Instance);

// A hidden window whose messages go to Method (timers, posted notifications).
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND Wnd);

// Where exceptions caught in window procedures, hooks and timer callbacks go. The application
// object installs its HandleException here; without one they are dropped.
using TExceptionSink = void (*)(TObject* Sender);
void SetExceptionSink(TExceptionSink Sink);
// Call from inside a catch block: hands the exception being handled to the sink.
void HandleCallbackException(TObject* Sender);
