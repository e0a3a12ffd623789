// The buttons section: push buttons normal, default, disabled and focused; speed buttons up,
// down (a group of two) and disabled.
#include "Buttons.h"
#include "StdCtrls.h"
#include "gallery_sections.h"

namespace {

// Makes an 80 x 26 push button on Parent at Left, Top and returns it, so that the caller can put
// one state on it.
TButton* PushButton(TWinControl* Parent, const char* Caption, int Left, int Top) {
  auto* button = new TButton(Parent);
  button->SetParent(Parent);
  button->SetBounds(Left, Top, 80, 26);
  button->SetCaption(Caption);
  return button;
}

// The speed-button counterpart of PushButton, 60 pixels wide so that three fit in the row under
// the push buttons.
TSpeedButton* SpeedButton(TWinControl* Parent, const char* Caption, int Left, int Top) {
  auto* button = new TSpeedButton(Parent);
  button->SetParent(Parent);
  button->SetBounds(Left, Top, 60, 26);
  button->SetCaption(Caption);
  return button;
}

}  // namespace

int AddButtonSection(TWinControl* Parent, int Left, int Top) {
  PushButton(Parent, "Normal", Left, Top);
  PushButton(Parent, "Default", Left + 86, Top)->SetDefault(true);
  PushButton(Parent, "Disabled", Left + 172, Top)->SetEnabled(false);
  // Tab order 0 puts this button first in Parent's tab order.
  PushButton(Parent, "Focused", Left + 258, Top)->SetTabOrder(0);

  TSpeedButton* up = SpeedButton(Parent, "Up", Left, Top + 34);
  TSpeedButton* down = SpeedButton(Parent, "Down", Left + 66, Top + 34);
  // Both buttons share group index 1, so at most one of them is down; putting Down down leaves Up
  // up.
  up->SetGroupIndex(1);
  down->SetGroupIndex(1);
  down->SetDown(true);
  SpeedButton(Parent, "Off", Left + 132, Top + 34)->SetEnabled(false);
  // The second row starts at Top + 34 and is 26 high, so the section is 60 high.
  return 60;
}
