// TToolBar: the system tool bar as a bare strip.
#include <windows.h>

#include <commctrl.h>

#include "ComCtrls.h"

VODED_BEGIN_CLASS(TToolBar).Property("Flat", &TToolBar::Flat, &TToolBar::SetFlat) VODED_END_CLASS

    TToolBar::TToolBar(TComponent* AOwner)
    : TWinControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
  SetColor(clBtnFace);
  SetParentColor(false);
}

void TToolBar::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  if (HandleAllocated()) {
    const LONG_PTR style = GetWindowLongPtrA(FHandle, GWL_STYLE);
    SetWindowLongPtrA(FHandle, GWL_STYLE, Value ? style | TBSTYLE_FLAT : style & ~TBSTYLE_FLAT);
    Invalidate();
  }
}

void TToolBar::CreateParams(TCreateParams& Params) {
  EnsureCommonControl(ICC_BAR_CLASSES);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = TOOLBARCLASSNAMEA;
  // The framework places the bar; the system must not move or size it.
  Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  if (FFlat) Params.Style |= TBSTYLE_FLAT;
}
