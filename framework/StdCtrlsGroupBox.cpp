// TCustomGroupBox: the system's group box as a container.
#include <cstdlib>

#include "StdCtrls.h"

VODED_CLASS(TCustomGroupBox)
VODED_CLASS(TGroupBox)

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                   csSetCaption,      csDoubleClicks, csReplicatable};
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SubClassOf = "BUTTON";
  Params.Style |= BS_GROUPBOX;
  Params.Style &= ~static_cast<DWORD>(WS_TABSTOP);
}

void TCustomGroupBox::AdjustClientRect(RECT& Rect) {
  TWinControl::AdjustClientRect(Rect);
  // The caption sits on the top line: children start below it.
  const int font = std::abs(Font()->Height());
  Rect.top += font > 0 ? font : 8;
  InflateRect(&Rect, -1, -1);
}

void TCustomGroupBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    // The system's group box lets the mouse through to its parent; the windowless children
    // inside need it.
    Message.Result = HTCLIENT;
    return;
  }
  TWinControl::Dispatch(Message);
}
