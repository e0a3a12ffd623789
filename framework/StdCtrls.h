// StdCtrls: labels, edits and push buttons.
#pragma once

#include "Controls.h"

VODED_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)

// "&x" marks x as the accelerator of Caption; true when Key is it.
bool IsAccel(WPARAM Key, const String& Caption);

class TCustomLabel : public TGraphicControl {
  VODED_DECLARE_CLASS(TCustomLabel, TGraphicControl)
 public:
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  // On: the label takes the size of its text.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // On: the parent shows through around the text.
  bool Transparent() const { return !FControlStyle.Contains(csOpaque); }
  void SetTransparent(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);

 protected:
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Draws the caption into Rect with DrawText Flags (DT_CALCRECT measures only).
  virtual void DoDrawText(RECT& Rect, UINT Flags);
  virtual void AdjustBounds();

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FAutoSize = true;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  VODED_DECLARE_CLASS(TLabel, TCustomLabel)
 public:
  using TCustomLabel::TCustomLabel;
};

// ---------------------------------------------------------------------------------------------

class TCustomEdit : public TWinControl {
  VODED_DECLARE_CLASS(TCustomEdit, TWinControl)
 public:
  explicit TCustomEdit(TComponent* AOwner);

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char Value);
  bool Modified();
  void SetModified(bool Value);
  int SelStart();
  void SetSelStart(int Value);
  int SelLength();
  void SetSelLength(int Value);
  void SelectAll();
  void Clear() { SetText(String()); }

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  virtual void Change();

 private:
  TFormBorderStyle FBorderStyle = bsSingle;
  bool FReadOnly = false;
  int FMaxLength = 0;
  char FPasswordChar = 0;
};

class TEdit : public TCustomEdit {
  VODED_DECLARE_CLASS(TEdit, TCustomEdit)
 public:
  using TCustomEdit::TCustomEdit;
};

// ---------------------------------------------------------------------------------------------

class TButtonControl : public TWinControl {
  VODED_DECLARE_CLASS(TButtonControl, TWinControl)
 public:
  using TWinControl::TWinControl;
};

class TButton : public TButtonControl {
  VODED_DECLARE_CLASS(TButton, TButtonControl)
 public:
  explicit TButton(TComponent* AOwner);

  // Enter on the form clicks the default button, Escape the cancel button.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  // Given to the form on a click; a modal form then closes with it.
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int Value) { FModalResult = Value; }
  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Dispatch(TMessage& Message) override;

 private:
  bool FDefault = false;
  bool FCancel = false;
  int FModalResult = 0;
};

// ---------------------------------------------------------------------------------------------

VODED_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

// A check box over the system's three-state button; the control keeps the state and toggles
// it on a click (unchecked, grayed when AllowGrayed, checked).
class TCustomCheckBox : public TButtonControl {
  VODED_DECLARE_CLASS(TCustomCheckBox, TButtonControl)
 public:
  explicit TCustomCheckBox(TComponent* AOwner);

  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState Value);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  // taRightJustify (the default): the caption right of the box; taLeftJustify: left of it.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  virtual void Toggle();

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
  VODED_DECLARE_CLASS(TCheckBox, TCustomCheckBox)
 public:
  using TCustomCheckBox::TCustomCheckBox;
};

// A radio button; checking it unchecks the radio buttons beside it under the same parent.
class TRadioButton : public TButtonControl {
  VODED_DECLARE_CLASS(TRadioButton, TButtonControl)
 public:
  explicit TRadioButton(TComponent* AOwner);

  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;

 private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};
