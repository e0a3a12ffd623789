// TCustomCheckBox and TRadioButton: system buttons whose check state the control owns.
#include "StdCtrls.h"

namespace {

// BS_LEFTTEXT puts the caption left of the box. Any other alignment gives the system's
// caption-right layout.
DWORD TextSideStyle(TAlignment Alignment) {
  return Alignment == taLeftJustify ? BS_LEFTTEXT : 0;
}

}  // namespace

VODED_BEGIN_CLASS(TCustomCheckBox)
    .Property("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState)
    .Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked)
    .Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed)
    .Property("Alignment", &TCustomCheckBox::Alignment,
              &TCustomCheckBox::SetAlignment) VODED_END_CLASS

    VODED_CLASS(TCheckBox)

        TCustomCheckBox::TCustomCheckBox(TComponent* AOwner)
    : TButtonControl(AOwner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  Params.SubClassOf = "BUTTON";
  // The three-state style without the automatic toggle: Toggle decides the next state.
  Params.Style |= BS_3STATE | TextSideStyle(FAlignment);
}

void TCustomCheckBox::CreateWindowDone() {
  // The cast works because cbUnchecked, cbChecked and cbGrayed are declared in the same order as
  // BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE.
  SendMessageA(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
  if (FState == Value) return;
  FState = Value;
  if (HandleAllocated()) SendMessageA(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
  // A state streamed in while loading does not fire a click. Each later change does, whether it
  // came from the user or from code.
  if (!ComponentState().Contains(csLoading)) Click();
}

void TCustomCheckBox::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  // The text side is a creation style, so a live window is rebuilt to apply it.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked:
      // With AllowGrayed the cycle is unchecked, grayed, checked and back to unchecked. Without it
      // the box alternates between unchecked and checked.
      SetState(FAllowGrayed ? cbGrayed : cbChecked);
      break;
    case cbChecked:
      SetState(cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbChecked);
      break;
  }
}

void TCustomCheckBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND) {
    // Every CN_COMMAND stops here. Only a click toggles, and the new state then reaches the window
    // through SetState.
    if (HIWORD(Message.WParam) == BN_CLICKED) Toggle();
    return;
  }
  TButtonControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TRadioButton)
    .Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked)
    .Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment) VODED_END_CLASS

    TRadioButton::TRadioButton(TComponent* AOwner)
    : TButtonControl(AOwner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  Params.SubClassOf = "BUTTON";
  Params.Style |= BS_RADIOBUTTON | TextSideStyle(FAlignment);
}

void TRadioButton::CreateWindowDone() {
  SendMessageA(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  // Only the checked button is a tab stop, which is why the constructor sets none.
  SetTabStop(Value);
  if (HandleAllocated()) SendMessageA(FHandle, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
  // Unchecking stops here, so when siblings are cleared below they neither recurse nor click.
  if (!Value) return;
  if (TWinControl* parent = Parent()) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
      if (sibling && sibling != this) sibling->SetChecked(false);
    }
  }
  // The click fires once, for the button that became checked.
  if (!ComponentState().Contains(csLoading)) Click();
}

void TRadioButton::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TRadioButton::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND) {
    switch (HIWORD(Message.WParam)) {
      case BN_CLICKED:
        // BS_RADIOBUTTON does not check itself on a click, so the control checks it and clears its
        // siblings.
        SetChecked(true);
        break;
      case BN_DOUBLECLICKED:
        DblClick();
        break;
    }
    return;
  }
  TButtonControl::Dispatch(Message);
}
