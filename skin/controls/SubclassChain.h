// SubclassChain: standing in front of a window's procedure, or of a framework control's
// WindowProc, so that leaving again works in any order.
//
// Whoever subclassed after us saved our procedure and will call it for as long as it lives.
// So a link that is asked to leave while something else sits on top of it stays in the chain
// as a plain pass-through, and takes itself out when it finds itself on top again (the next
// message after the others have left) or when the window is destroyed. A link that is on top
// when asked to leave puts the saved procedure back at once.
#pragma once

#include <windows.h>

#include "Controls.h"

// Window level: a procedure of our own installed with SetWindowLongPtr.
class TWindowSubclass {
 public:
  // Installs Target in front of Window's procedure (W functions for a Unicode window).
  TWindowSubclass(HWND Window, TWndMethod Target);
  ~TWindowSubclass();  // leaves, as Release does
  TWindowSubclass(const TWindowSubclass&) = delete;
  TWindowSubclass& operator=(const TWindowSubclass&) = delete;

  // The procedure that was installed before ours.
  WNDPROC OldProc() const;
  // The procedure we installed.
  WNDPROC Proc() const;
  HWND Window() const;
  bool Unicode() const;
  // Calls the saved procedure with the message and stores its answer in Result.
  void CallOld(TMessage& Message) const;

 private:
  struct TLink;
  TLink* FLink;  // outlives this object while it must stay in the chain
};

// Framework level: a method of our own installed in a control's WindowProc.
class TControlSubclass {
 public:
  TControlSubclass(TControl* Control, TWndMethod Target);
  ~TControlSubclass();  // leaves, unless the control is being destroyed
  TControlSubclass(const TControlSubclass&) = delete;
  TControlSubclass& operator=(const TControlSubclass&) = delete;

  // Calls the WindowProc that was installed before ours.
  void CallOld(TMessage& Message) const;

 private:
  class TLink;
  TLink* FLink;  // owned by the control; outlives this object while it must stay in the chain
};
