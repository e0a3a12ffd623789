// TCustomForm: showing and hiding, closing, the modal loop, and the control that has the focus.
#include <vector>

#include "Forms.h"
#include "Menus.h"

// Centres the form in a chosen rectangle; each rectangle starts as the whole screen.
// poMainFormCenter and poOwnerFormCenter both use the main form's window, but only when the main
// form is another form with a window; otherwise they keep the screen. Positions not listed return
// without moving the form. Example: on a 1920-pixel-wide screen with FWidth 800, x = (1920 - 800)
// / 2 = 560.
void TCustomForm::ApplyPosition() {
  RECT area{0, 0, Screen->Width(), Screen->Height()};
  switch (FPosition) {
    case poScreenCenter:
      break;
    case poDesktopCenter:
      area = Screen->WorkAreaRect();
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* main = Application->MainForm();
      if (main && main != this && main->HandleAllocated()) GetWindowRect(main->Handle(), &area);
      break;
    }
    default:
      return;
  }
  int x = area.left + (area.right - area.left - FWidth) / 2;
  int y = area.top + (area.bottom - area.top - FHeight) / 2;
  SetBounds(x, y, FWidth, FHeight);
}

// An MDI child skips ApplyPosition and the WindowState show command, and is shown here only if the
// client has not already made it visible.
void TCustomForm::CMVisibleChanged(TMessage&) {
  if (Visible() && FFormStyle == fsMDIChild) {
    // The client makes its children visible, in the state the frame's children are in.
    DoShow();
    HandleNeeded();
    FShownOnce = true;
    if (!IsWindowVisible(FHandle)) ShowWindow(FHandle, SW_SHOW);
    if (!FActiveControl) {
      if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FActiveControl = first;
    }
    return;
  }
  if (Visible()) {
    DoShow();
    HandleNeeded();
    // The position is applied on the first show only, so later shows keep wherever the form was
    // moved.
    if (!FShownOnce) {
      FShownOnce = true;
      ApplyPosition();
    }
    int cmd = FWindowState == wsMaximized   ? SW_SHOWMAXIMIZED
              : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                            : SW_SHOWNORMAL;
    ShowWindow(FHandle, cmd);
    // A frame picks no active control of its own; other forms take the first control
    // FindNextControl returns when none was set.
    if (!FActiveControl && FFormStyle != fsMDIForm) {
      if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FActiveControl = first;
    }
  } else {
    // Hiding before the window exists calls only OnHide.
    if (FHandle) ShowWindow(FHandle, SW_HIDE);
    DoHide();
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

bool TCustomForm::CloseQuery() {
  if (FFormStyle == fsMDIForm) {
    // Every child may refuse; a child's handler may close others, so each is found again.
    std::vector<HWND> children;
    // Handles are gathered first and each is looked up again. A child freed by another child's
    // handler is then skipped instead of being used after it is gone.
    for (int i = 0; i < MDIChildCount(); ++i) children.push_back(MDIChildren(i)->Handle());
    for (HWND w : children)
      if (auto* child = dynamic_cast<TCustomForm*>(FindControl(w)); child && !child->CloseQuery())
        return false;
  }
  // The form's own OnCloseQuery runs only after every child has agreed; it starts from true.
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::Close() {
  // While modal, closing only sets IDCANCEL. ShowModal's loop then runs CloseQuery and ends the
  // modal state.
  if (FModal) {
    FModalResult = IDCANCEL;
    return;
  }
  if (!CloseQuery()) return;
  // OnClose may change this default or set caNone to cancel.
  TCloseAction action = FFormStyle == fsMDIChild ? caFree : caHide;
  DoClose(action);
  if (action == caNone) return;
  // An MDI child cannot hide: it goes down to an icon instead.
  if (FFormStyle == fsMDIChild && action == caHide) action = caMinimize;
  // The children of a closing frame are freed before it.
  if (FFormStyle == fsMDIForm && action != caMinimize) CloseMDIChildren();
  // Closing the main form ends the message loop instead of hiding it, and frees the form only for
  // caFree.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    if (action == caFree) Release();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
}

void TCustomForm::Release() {
  // Freeing is posted, so the messages already queued are handled before the form goes.
  PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

int TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || FFormStyle == fsMDIChild)
    throw EInvalidOperation("Cannot make a visible window modal");
  // Every other enabled top-level window of this thread waits for the form.
  std::vector<HWND> disabled;
  // The form is still hidden here, so its own window is not collected and disabled.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) -> BOOL {
        if (IsWindowVisible(w) && IsWindowEnabled(w)) {
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  for (HWND w : disabled) EnableWindow(w, FALSE);
  FModal = true;
  FModalResult = 0;
  try {
    Show();
    // The loop also ends when the application terminates; the form then returns 0.
    while (FModalResult == 0 && !Application->Terminated()) {
      Application->HandleMessage();
      // A nonzero result that CloseQuery refuses is reset to 0, so the form stays open.
      if (FModalResult != 0 && !CloseQuery()) FModalResult = 0;
    }
  } catch (...) {
    FModal = false;
    for (HWND w : disabled) EnableWindow(w, TRUE);
    throw;
  }
  FModal = false;
  for (HWND w : disabled) EnableWindow(w, TRUE);
  TCloseAction action = caHide;
  // The action OnClose sets is not used; a modal form is always hidden.
  DoClose(action);
  Hide();
  return FModalResult;
}

// ---------------------------------------------------------------------------------------------
// Focus

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  if (Control && !ContainsControl(Control))
    throw EInvalidOperation("Cannot focus a control of another form");
  FActiveControl = Control;
  // Without a visible window, while loading, or when the control cannot take the focus, the
  // control is only recorded and gets the focus later.
  if (Control && FHandle && IsWindowVisible(FHandle) && !ComponentState().Contains(csLoading) &&
      Control->CanFocus())
    ::SetFocus(Control->Handle());
}

void TCustomForm::FocusControl(TWinControl* Control) {
  // Unlike SetActiveControl, this does not check that the control belongs to this form.
  if (!Control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  if (FHandle && IsWindowVisible(FHandle)) ::SetFocus(Control->Handle());
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (FFocusedControl == Control) return true;
  TWinControl* old = FFocusedControl;
  // The new control is recorded before CM_EXIT is sent. If the exit handler moves the focus
  // elsewhere, FFocusedControl changes and CM_ENTER is skipped for Control.
  FFocusedControl = Control;
  if (Control != this) FActiveControl = Control;
  if (old && old != this) old->Perform(CM_EXIT);
  if (Control && Control != this && FFocusedControl == Control) Control->Perform(CM_ENTER);
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
  return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  (void)Removing;
  // Removing is ignored. Both references are cleared when Control contains them, so neither is
  // left pointing into a removed control.
  if (!Control) return;
  if (FFocusedControl && Control->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
  if (FActiveControl && Control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
}

void TCustomForm::CMDialogKey(TMessage& Message) {
  switch (Message.WParam) {
    case VK_TAB:
      // A negative key state means the key is down. Tab moves through the whole form, and
      // Shift+Tab moves backwards; Ctrl+Tab is left to the base class.
      if (GetKeyState(VK_CONTROL) >= 0) {
        SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
        Message.Result = 1;
        return;
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      // Arrow keys move only among the siblings in the active control's parent: right and down go
      // forward. A result of 1 marks the key as handled.
      if (FActiveControl && FActiveControl->Parent()) {
        FActiveControl->Parent()->SelectNext(
            FActiveControl, Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
        Message.Result = 1;
        return;
      }
      break;
  }
  TWinControl::CMDialogKey(Message);
}
