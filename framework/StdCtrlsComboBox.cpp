// TCustomComboBox: the system combo box under the framework's class name.
#include <windows.h>

#include "Messages.h"
#include "StdCtrls.h"

namespace {

// The fields are filled in TListMessages' declaration order, with CBS_SORT as the style that makes
// the window sort.
const TListMessages kComboMessages{CB_GETCOUNT,     CB_GETLBTEXTLEN, CB_GETLBTEXT,    CB_ADDSTRING,
                                   CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCURSEL,
                                   CB_SETCURSEL,    CB_GETITEMDATA,  CB_SETITEMDATA,  CBS_SORT};

}  // namespace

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
FItems(std::make_unique<TListControlStrings>(this, kComboMessages)) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

TCustomComboBox::~TCustomComboBox() = default;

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
  // The entries and the pick kept while there was no window go into the new window first.
  FItems->FillWindow();
  // A drop-down style's typed text: the system's edit does not take the window's caption.
  if (FStyle != csDropDownList && FItems->ItemIndex() < 0) {
    const String text = TControl::GetText();
    if (!text.empty()) SetWindowTextA(FHandle, text.c_str());
  }
}

void TCustomComboBox::DestroyWnd() {
  // The window takes its entries with it: keep them for the next one.
  FItems->SaveWindow();
  TWinControl::DestroyWnd();
}

TStrings* TCustomComboBox::Items() const {
  return FItems.get();
}

void TCustomComboBox::SetItems(TStrings* Value) {
  // A null value leaves the items unchanged, and otherwise the entries are copied in.
  if (Value) FItems->Assign(Value);
}

int TCustomComboBox::ItemIndex() {
  return FItems->ItemIndex();
}

void TCustomComboBox::SetItemIndex(int Value) {
  FItems->SetItemIndex(Value);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int Value) {
  // Values below 1 become 1. The count is read only by CreateParams, so it affects the next
  // window's list height.
  FDropDownCount = Value < 1 ? 1 : Value;
}

void TCustomComboBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  RecreateWnd();
}

bool TCustomComboBox::DroppedDown() {
  // Without a window the list reports as closed.
  return HandleAllocated() && SendMessageA(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  SendMessageA(Handle(), CB_SHOWDROPDOWN, Value, 0);
}

void TCustomComboBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND) {
    switch (HIWORD(Message.WParam)) {
      case CBN_SELCHANGE:
      // Both a picked entry and typed text raise OnChange. Other notification codes go on to the
      // inherited handler.
      case CBN_EDITCHANGE:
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
