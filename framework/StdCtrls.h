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

// The messages of a system list that holds its entries (a list box's or a combo box's).
struct TListMessages {
  UINT GetCount, GetTextLen, GetText, AddString, InsertString, DeleteString, ResetContent,
      GetCurSel, SetCurSel, GetItemData, SetItemData;
  DWORD SortStyle;
};

// The entries of a system list: the window's while it exists, so they read in the window's
// order (sorted when it sorts), and kept here while there is no window. Each change reaches
// the window as the one entry it adds, removes or replaces; the user's pick stays on its entry.
class TListControlStrings : public TStrings {
 public:
  TListControlStrings(TWinControl* Control, const TListMessages& Messages);
  ~TListControlStrings() override;

  int Count() const override;
  String Get(int Index) const override;
  void Put(int Index, const String& S) override;
  TObject* Objects(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;
  int Add(const String& S) override;
  int AddObject(const String& S, TObject* AObject) override;
  void Insert(int Index, const String& S) override;
  void InsertObject(int Index, const String& S, TObject* AObject) override;
  void Delete(int Index) override;
  void Clear() override;

  // The pick: the window's, or the one kept for the next window (-1: none).
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // Moves the entries and the pick into a new window, or out of one about to go.
  void FillWindow();
  void SaveWindow();

 private:
  bool HasWindow() const { return FControl->HandleAllocated(); }
  HWND Window() const { return FControl->HandleAllocated() ? FControl->Handle() : nullptr; }
  LRESULT Send(UINT Msg, WPARAM WParam, LPARAM LParam) const;
  // Puts S into the window at Index (or where a sorting window places it): its index there.
  int InsertEntry(int Index, const String& S, TObject* AObject);
  void CheckIndex(int Index, int Limit) const;

  TWinControl* FControl;
  const TListMessages& FMessages;
  std::unique_ptr<TStringList> FSaved;
  int FSavedIndex = -1;
};

// The system combo box; Items are its entries.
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
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;

 private:
  std::unique_ptr<TListControlStrings> FItems;
  TComboBoxStyle FStyle = csDropDown;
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

// ---------------------------------------------------------------------------------------------

// A system group box (BUTTON, BS_GROUPBOX) that holds controls: the frame and caption are the
// system's; windowless children are painted over it.
class TCustomGroupBox : public TWinControl {
  VODED_DECLARE_CLASS(TCustomGroupBox, TWinControl)
 public:
  explicit TCustomGroupBox(TComponent* AOwner);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void AdjustClientRect(RECT& Rect) override;
  void Dispatch(TMessage& Message) override;
};

class TGroupBox : public TCustomGroupBox {
  VODED_DECLARE_CLASS(TGroupBox, TCustomGroupBox)
 public:
  using TCustomGroupBox::TCustomGroupBox;
};

// ---------------------------------------------------------------------------------------------
// Memos, list boxes and scroll bars.

VODED_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)
VODED_ENUM(TScrollBarKind, sbHorizontal, sbVertical)
VODED_ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop,
           scBottom, scEndScroll)

using TScrollEvent = TDelegate<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TCustomMemo : public TCustomEdit {
  VODED_DECLARE_CLASS(TCustomMemo, TCustomEdit)
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  // The text line by line; lines are read from and written to the window.
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Dispatch(TMessage& Message) override;

 private:
  std::unique_ptr<TStrings> FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  bool FWantReturns = true;
};

class TMemo : public TCustomMemo {
  VODED_DECLARE_CLASS(TMemo, TCustomMemo)
 public:
  using TCustomMemo::TCustomMemo;
};

class TCustomListBox : public TWinControl {
  VODED_DECLARE_CLASS(TCustomListBox, TWinControl)
 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  // The entries; held by the window while it exists, kept across a window's re-creation.
  TStrings* Items() const;
  void SetItems(TStrings* Value);
  int ItemIndex();
  void SetItemIndex(int Value);
  int TopIndex();
  void SetTopIndex(int Value);
  int Count() const { return Items()->Count(); }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool Value);
  void Clear() { Items()->Clear(); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;

 private:
  std::unique_ptr<TListControlStrings> FItems;
  bool FSorted = false;
  bool FIntegralHeight = false;
  TBorderStyle FBorderStyle = bsSingle;
};

class TListBox : public TCustomListBox {
  VODED_DECLARE_CLASS(TListBox, TCustomListBox)
 public:
  using TCustomListBox::TCustomListBox;
};

class TScrollBar : public TWinControl {
  VODED_DECLARE_CLASS(TScrollBar, TWinControl)
 public:
  explicit TScrollBar(TComponent* AOwner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  int Min() const { return FMin; }
  void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
  int Position() const { return FPosition; }
  void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
  // The thumb's share of the range; 0 gives a thumb of fixed size.
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value);
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int Value) { FSmallChange = Value; }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int Value) { FLargeChange = Value; }
  // Position is clamped to the range; a maximum below the minimum raises.
  void SetParams(int APosition, int AMin, int AMax);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);

 private:
  void UpdateInfo();
  void DoScroll(TMessage& Message);
  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FPageSize = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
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
