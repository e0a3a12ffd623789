// TWinControl: tab order, focus and keys (dialog keys and menu shortcuts go to the form).
#include <algorithm>

#include "Controls.h"
#include "Forms.h"
#include "Menus.h"

// Returns this control's position in its parent's FTabList. Returns -1 when it has no parent or is
// not in that list.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Moves this control within its parent's FTabList, and a Value below 0 or past the end puts it
// last. With [A, B, C], C.SetTabOrder(0) erases C to give [A, B] and then inserts it at 0, giving
// [C, A, B]. SetTabOrder(7) is clamped to 2, so C goes last. A control that is not in the list
// stays out of it.
void TWinControl::SetTabOrder(int Value) {
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (Value < 0 || Value > static_cast<int>(list.size())) Value = static_cast<int>(list.size());
  list.insert(list.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  // A live window gets its WS_TABSTOP bit set or cleared to match. Without a window, only the
  // field changes.
  if (FHandle) {
    LONG_PTR style = GetWindowLongPtrA(FHandle, GWL_STYLE);
    SetWindowLongPtrA(FHandle, GWL_STYLE, Value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

// Appends the tab-listed controls depth first, in FTabList order. Each control comes directly
// before its own descendants, so the result is the whole tab sequence below this control.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* c : FTabList) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

// Walks the flattened tab sequence in a circle from CurControl, for at most one lap, and returns
// the first control that can take focus. With CheckTabStop set it must also have TabStop, and with
// CheckParent set it must be a direct child. Coming back to CurControl ends the walk with no
// result.
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  auto it = std::find(list.begin(), list.end(), CurControl);
  // An unknown CurControl starts just past an end. Going forward it starts from n - 1, so the
  // first step wraps to 0; going backward it starts from 0, so it lands on n - 1. With n = 4 and
  // CurControl at 2 going backward, the tries are 1, 0, 3.
  int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
  int i = start;
  for (int step = 0; step < n; ++step) {
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c == CurControl) break;
    if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this) && c->CanFocus())
      return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, false))
    next->SetFocus();
}

// ---------------------------------------------------------------------------------------------
// Focus

bool TWinControl::Focused() {
  return FHandle && GetFocus() == FHandle;
}

// Focus needs this control and every ancestor to be visible and enabled, and the containing form,
// if any, to be visible.
bool TWinControl::CanFocus() {
  for (TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  TCustomForm* form = GetParentForm(this);
  return !form || form->Visible();
}

// Inside a form, the form does the focusing through FocusControl. A form itself, or a control with
// no form, calls the system directly.
void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this); form && form != this)
    form->FocusControl(this);
  else
    ::SetFocus(Handle());
}

void TWinControl::WMSetFocus(TMessage& Message) {
  // The default procedure runs first, and then the form is told which control now holds focus.
  DefaultHandler(Message);
  if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& Message) {
  DefaultHandler(Message);
}

void TWinControl::CMFocusChanged(TMessage& Message) {
  Broadcast(Message);
}

void TWinControl::CMEnter(TMessage&) {
  DoEnter();
}
void TWinControl::CMExit(TMessage&) {
  DoExit();
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// ---------------------------------------------------------------------------------------------
// Keyboard

bool TWinControl::DoKeyDown(TMessage& Message) {
  // With csNoStdEvents set, no handler runs and false lets the message go on.
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  WORD key = static_cast<WORD>(Message.WParam);
  // Handlers get the key by reference, and setting it to 0 swallows it. The changed key is written
  // back, and true tells WndProc to stop.
  KeyDown(key, KeyDataToShiftState(Message.LParam));
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  WORD key = static_cast<WORD>(Message.WParam);
  KeyUp(key, KeyDataToShiftState(Message.LParam));
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  char key = static_cast<char>(Message.WParam);
  KeyPress(key);
  // Stored through unsigned char so that a character above 127 becomes 128..255 in WParam and is
  // not sign-extended.
  Message.WParam = static_cast<unsigned char>(key);
  return key == 0;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

// Sent by the message loop before a key message is dispatched: dialog keys go to the form.
void TWinControl::CNKeyDown(TMessage& Message) {
  // Result 1 tells the message loop the key was used here and must not be dispatched. Every path
  // that ends by setting 0 passes the key on.
  Message.Result = 1;
  WPARAM key = Message.WParam;
  // Menu shortcuts of the form's main menu come before the control sees the key.
  // In an MDI child the frame's menu, which holds the child's merged in, comes after it.
  TCustomForm* form = GetParentForm(this);
  TCustomForm* frame = form ? form->MDIFrame() : nullptr;
  if ((form && form->Menu()) || (frame && frame->Menu())) {
    // The shortcut is the low byte of the virtual key, plus scShift, scCtrl or scAlt for each
    // modifier held down now. GetKeyState reports a held key as a negative value.
    int shortcut = static_cast<int>(key & 0xFF);
    if (GetKeyState(VK_SHIFT) < 0) shortcut |= scShift;
    if (GetKeyState(VK_CONTROL) < 0) shortcut |= scCtrl;
    if (GetKeyState(VK_MENU) < 0) shortcut |= scAlt;
    // Only Ctrl or Alt combinations, F1 to F24, Delete and Insert are offered to the menus, so
    // plain typing reaches the control.
    if ((shortcut & (scCtrl | scAlt)) || (key >= VK_F1 && key <= VK_F24) || key == VK_DELETE ||
        key == VK_INSERT) {
      if (form->Menu() && form->Menu()->DispatchShortCut(shortcut)) return;
      if (frame && frame->Menu() && frame->Menu()->DispatchShortCut(shortcut)) return;
    }
  }
  UINT mask = 0;
  switch (key) {
    case VK_TAB:
      mask = DLGC_WANTTAB;
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      mask = DLGC_WANTARROWS;
      break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
      mask = DLGC_WANTALLKEYS;
      break;
  }
  // The form gets CM_DIALOGKEY only when the control's WM_GETDLGCODE answer lacks the flag for
  // this key. A nonzero reply from the form consumes the key.
  if (mask && !(Perform(WM_GETDLGCODE) & mask)) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0) return;
  }
  Message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& Message) {
  // Key releases are never claimed.
  Message.Result = 0;
}

void TWinControl::CNChar(TMessage& Message) {
  Message.Result = 1;
  // Characters the control does not ask for go to the form as CM_DIALOGCHAR, and a nonzero reply
  // consumes them.
  if (!(Perform(WM_GETDLGCODE) & DLGC_WANTCHARS)) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) return;
  }
  Message.Result = 0;
}

void TWinControl::CMDialogKey(TMessage& Message) {
  Broadcast(Message);
}
void TWinControl::CMDialogChar(TMessage& Message) {
  Broadcast(Message);
}
