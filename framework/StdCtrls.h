// StdCtrls: labels, edits, combo boxes and push buttons.
#pragma once

#include <memory>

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

VODED_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList)

class TStringList;

// The system combo box; Items is the list of record, copied into the window when it is made.
class TCustomComboBox : public TWinControl {
  VODED_DECLARE_CLASS(TCustomComboBox, TWinControl)
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  TStrings* Items() const;
  void SetItems(TStrings* Value);
  // -1 when nothing is selected.
  int ItemIndex();
  void SetItemIndex(int Value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool DroppedDown();
  void SetDroppedDown(bool Value);

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;

 private:
  void ItemsChanged(TObject* Sender);

  std::unique_ptr<TStringList> FItems;
  TComboBoxStyle FStyle = csDropDown;
  int FItemIndex = -1;
  int FDropDownCount = 8;
  bool FSorted = false;
};

class TComboBox : public TCustomComboBox {
  VODED_DECLARE_CLASS(TComboBox, TCustomComboBox)
 public:
  using TCustomComboBox::TCustomComboBox;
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
