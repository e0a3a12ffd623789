// What the files of TWinControl share, private to them: ControlsWinControl.cpp and the
// ControlsWinControl*.cpp beside it.
#pragma once

#include "Controls.h"

namespace wincontrol_detail {

inline bool IsWinControl(TControl* c) {
  return dynamic_cast<TWinControl*>(c) != nullptr;
}

}  // namespace wincontrol_detail
