// The form skin's menu messages: system commands chosen from skinned menus, the queued
// opening of a menu bar entry, and Alt+accelerator keys.
#include "FormManagerLink.h"
#include "Vuvadidform.h"

void TVuvAdidForm::WMCommand(TMessage& Message) {
  // System commands chosen from a skinned menu arrive as commands.
  switch (LOWORD(Message.WParam)) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
    case SC_RESTORE:
      if (Message.LParam == 0) {
        PostMessageA(FHandle, WM_SYSCOMMAND, LOWORD(Message.WParam), 0);
        Message.Result = 0;
        return;
      }
      break;
  }
  Default(Message);
}

void TVuvAdidForm::MenuSelect(TMessage& Message) {
  Message.Result = 0;
  if (!FMenuBar) return;
  POINT p = GetWinXY(LOWORD(Message.LParam), HIWORD(Message.LParam));
  if (TMenuBtn* button = FMenuBar->FindBtn(p)) CheckMenu(button);
}

void TVuvAdidForm::CMDialogChar(TMessage& Message) {
  std::weak_ptr<bool> alive = FLifeToken;
  FOldWindowProc(Message);
  if (Message.Result || alive.expired() || FState == fsDestroyed) return;
  const bool altOnly =
      GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0;
  if (altOnly && FMenuBar)
    if (TMenuBtn* button = FindButtonFromAccel(static_cast<wchar_t>(Message.WParam))) {
      ClickButton(button);
      Message.Result = 1;
      return;
    }
  // The menu the key is meant for may be another window's: an MDI child has none of its own
  // (its entries are merged into the frame's), and a tool window's keys reach the main form.
  TCustomForm* target = nullptr;
  TFormManagerLink* manager = FormManagerLink();
  if (IsMDIChild()) {
    target = manager ? manager->MDIForm() : nullptr;
  } else if (FForm && Application) {
    TCustomForm* main = Application->MainForm();
    // A modal form keeps its keys: the main form is disabled under it.
    if (main && main != FForm && main->HandleAllocated() && IsWindowEnabled(main->Handle()))
      target = main;
  }
  Message.Result = 0;
  if (!target || target == FForm || !target->HandleAllocated()) return;
  LRESULT result = target->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam);
  if (IsMDIChild() && result) Message.Result = result;
}
