// SkinFormLink: what a control skin asks of the form skin whose list holds it.
//
// Control skins sit below the form skins, so they reach their form skin only through this
// interface; TVuvAdidForm implements it.
#pragma once

#include <windows.h>

class TCanvas;
class TComponent;
class TSkinControl;

class TSkinFormLink {
 public:
  // Appends Control to the form skin's list; true when it was listed already (nothing done).
  virtual bool AddControlList(TSkinControl* Control) = 0;
  // Removes Control from the list (searched from the end); does not free it.
  virtual void DeleteControl(TSkinControl* Control) = 0;
  // The skinned window, which takes the private messages control skins post.
  virtual HWND FormHandle() const = 0;
  // The form skin's state (0 created, 1 skinned, 3 skin changing, 4 being destroyed,
  // 5 initial resize, 6 destroyed).
  virtual int FormState() const = 0;
  // The canvas control skins draw with when they paint item by item.
  virtual TCanvas* ControlCanvas() const = 0;
  // The component that owns windows a control skin adds beside its control.
  virtual TComponent* FormComponent() = 0;

 protected:
  ~TSkinFormLink() = default;
};
