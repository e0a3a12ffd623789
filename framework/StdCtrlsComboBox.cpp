// TCustomComboBox: the system combo box under the framework's class name.
#include <windows.h>

#include "Messages.h"
#include "StdCtrls.h"

VODED_BEGIN_CLASS(TCustomComboBox)
    .Property("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle)
    .Property("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems)
    .Property("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex)
    .Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount)
    .Property("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted)
    .Property("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText)
    .Property("OnChange", &TCustomComboBox::OnChange)
    .Property("OnDropDown", &TCustomComboBox::OnDropDown)
    .Property("OnCloseUp", &TCustomComboBox::OnCloseUp) VODED_END_CLASS

    VODED_CLASS(TComboBox)

        TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner),
FItems(std::make_unique<TStringList>()) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  FItems->OnChange = MakeMethod<&TCustomComboBox::ItemsChanged>(this);
}

TCustomComboBox::~TCustomComboBox() {
  FItems->OnChange = TNotifyEvent();
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SubClassOf = "COMBOBOX";
  Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
  switch (FStyle) {
    case csSimple:
      Params.Style |= CBS_SIMPLE;
      break;
    case csDropDownList:
      Params.Style |= CBS_DROPDOWNLIST;
      break;
    default:
      Params.Style |= CBS_DROPDOWN;
      break;
  }
  if (FSorted) Params.Style |= CBS_SORT;
  // A drop-down style's window height at creation is the height with its list dropped.
  if (FStyle != csSimple) Params.Height += FDropDownCount * 16 + 2;
}

void TCustomComboBox::CreateWindowDone() {
  const int index = FItemIndex;
  ItemsChanged(nullptr);
  if (index >= 0) SendMessageA(FHandle, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

TStrings* TCustomComboBox::Items() const {
  return FItems.get();
}

void TCustomComboBox::SetItems(TStrings* Value) {
  if (Value) FItems->Assign(Value);
}

void TCustomComboBox::ItemsChanged(TObject*) {
  if (!HandleAllocated()) return;
  SendMessageA(FHandle, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < FItems->Count(); ++i)
    SendMessageA(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems->Get(i).c_str()));
}

int TCustomComboBox::ItemIndex() {
  if (!HandleAllocated()) return FItemIndex;
  return static_cast<int>(SendMessageA(FHandle, CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int Value) {
  FItemIndex = Value;
  if (HandleAllocated()) SendMessageA(FHandle, CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int Value) {
  FDropDownCount = Value < 1 ? 1 : Value;
}

void TCustomComboBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  RecreateWnd();
}

bool TCustomComboBox::DroppedDown() {
  return HandleAllocated() && SendMessageA(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  SendMessageA(Handle(), CB_SHOWDROPDOWN, Value, 0);
}

void TCustomComboBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND) {
    switch (HIWORD(Message.WParam)) {
      case CBN_SELCHANGE:
      case CBN_EDITCHANGE:
        if (HIWORD(Message.WParam) == CBN_SELCHANGE) FItemIndex = ItemIndex();
        if (OnChange) OnChange(this);
        return;
      case CBN_DROPDOWN:
        if (OnDropDown) OnDropDown(this);
        return;
      case CBN_CLOSEUP:
        if (OnCloseUp) OnCloseUp(this);
        return;
      default:
        break;
    }
  }
  TWinControl::Dispatch(Message);
}
