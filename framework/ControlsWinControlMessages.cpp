// TWinControl: how messages are routed: to windowless children, back to the controls that sent
// them (CN_ messages), and on to the system's procedure.
#include <windowsx.h>

#include "ControlsWinControlShared.h"
#include "Forms.h"

using wincontrol_detail::IsWinControl;

// Sends a notification back to the framework control that sent it, as the same message plus
// CN_BASE, and stores that control's answer. Returns false when the handle belongs to no framework
// control or to this control itself.
bool TWinControl::DoControlMsg(HWND ControlHandle, TMessage& Message) {
  TWinControl* control = FindControl(ControlHandle);
  if (!control || control == this) return false;
  Message.Result = control->Perform(Message.Msg + CN_BASE, Message.WParam, Message.LParam);
  return true;
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  TControl* target = nullptr;
  TControl* capture = GetCaptureControl();
  POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  // A windowless child that holds mouse capture gets every mouse message. With no capture, or
  // capture on this window, the child under the point gets it. When capture is held anywhere else,
  // no child gets it.
  if (capture && capture->Parent() == this && !IsWinControl(capture))
    target = capture;
  else if (!capture || capture == this)
    target = ControlAtPos(p, false);
  if (!target) return false;
  if (Message.Msg == WM_MOUSEMOVE) SetMouseControl(target);
  // Coordinates are moved into the child's own space. A click at (50, 30) on a child with Left 40
  // and Top 20 arrives as (10, 10).
  Message.Result = target->Perform(Message.Msg, Message.WParam,
                                   MAKELPARAM(p.x - target->Left(), p.y - target->Top()));
  return true;
}

void TWinControl::WndProc(TMessage& Message) {
  UINT msg = Message.Msg;
  // Wheel messages are left out because their coordinates are screen coordinates, not client
  // coordinates.
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL &&
      msg != WM_MOUSEHWHEEL) {
    if (IsControlMouseMsg(Message)) return;
    if (msg == WM_MOUSEMOVE && FHandle) {
      SetMouseControl(this);
      // TrackMouseEvent asks for one WM_MOUSELEAVE. The flag stops the request being repeated on
      // every move, and WMMouseLeave clears it when the leave message arrives.
      if (!FTrackingMouse) {
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, FHandle, 0};
        FTrackingMouse = TrackMouseEvent(&tme) != FALSE;
      }
    }
  } else if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) {
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
      if (DoKeyDown(Message)) return;
    } else if (msg == WM_KEYUP || msg == WM_SYSKEYUP) {
      if (DoKeyUp(Message)) return;
    } else if (msg == WM_CHAR) {
      if (DoKeyPress(Message)) return;
    }
  }
  TControl::WndProc(Message);
}

void TWinControl::WMMouseLeave(TMessage& Message) {
  FTrackingMouse = false;
  TControl* mouse = MouseControl();
  // The mouse control is cleared only when it is this window or one of its windowless children.
  // Any other control keeps its own state.
  if (mouse == this || (mouse && mouse->Parent() == this && !IsWinControl(mouse)))
    SetMouseControl(nullptr);
  DefaultHandler(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_COMMAND:
      // A nonzero lParam is the window of the sending control. Commands with 0 there, such as menu
      // commands, go on to the normal handlers.
      if (Message.LParam && DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) return;
      break;
    case WM_NOTIFY:
      if (auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
          hdr && DoControlMsg(hdr->hwndFrom, Message))
        return;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Message.LParam && DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) return;
      break;
    case WM_DRAWITEM:
      if (auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
          d && d->CtlType != ODT_MENU && DoControlMsg(d->hwndItem, Message))
        return;
      break;
    case WM_MEASUREITEM:
      // WM_MEASUREITEM names no window, so the item is found by its control ID among this window's
      // children. Menu items are not sent back to a control.
      if (auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
          m && m->CtlType != ODT_MENU && FHandle &&
          DoControlMsg(GetDlgItem(FHandle, static_cast<int>(m->CtlID)), Message))
        return;
      break;
    case WM_DELETEITEM:
      if (auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
          d && DoControlMsg(d->hwndItem, Message))
        return;
      break;
    case WM_COMPAREITEM:
      if (auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(Message.LParam);
          c && DoControlMsg(c->hwndItem, Message))
        return;
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      WMCtlColor(Message);
      return;
    case WM_PAINT:
      WMPaint(Message);
      return;
    case WM_PRINTCLIENT:
      WMPrintClient(Message);
      return;
    case WM_ERASEBKGND:
      WMEraseBkgnd(Message);
      return;
    case WM_SETFOCUS:
      WMSetFocus(Message);
      return;
    case WM_KILLFOCUS:
      WMKillFocus(Message);
      return;
    case WM_WINDOWPOSCHANGED:
      WMWindowPosChanged(Message);
      return;
    case WM_SIZE:
      DefaultHandler(Message);
      Realign();
      return;
    case WM_NCDESTROY:
      WMNCDestroy(Message);
      return;
    case WM_MOUSELEAVE:
      WMMouseLeave(Message);
      return;
    case WM_CAPTURECHANGED:
      // When capture moves to another window, the capture held by a windowless child is dropped.
      // The message then continues to TControl::Dispatch.
      if (GetCaptureControl() && GetCaptureControl()->Parent() == this &&
          reinterpret_cast<HWND>(Message.LParam) != FHandle)
        SetCaptureControl(nullptr);
      break;
    case CM_RECREATEWND:
      CMRecreateWnd(Message);
      return;
    case CM_DIALOGKEY:
      CMDialogKey(Message);
      return;
    case CM_DIALOGCHAR:
      CMDialogChar(Message);
      return;
    case CM_FOCUSCHANGED:
      CMFocusChanged(Message);
      return;
    case CM_ENTER:
      CMEnter(Message);
      return;
    case CM_EXIT:
      CMExit(Message);
      return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
      CNKeyDown(Message);
      return;
    case CN_KEYUP:
      CNKeyUp(Message);
      return;
    case CN_CHAR:
      CNChar(Message);
      return;
    case CN_SYSCHAR: {
      TCustomForm* form = GetParentForm(this);
      // System characters always go to the form as CM_DIALOGCHAR, whatever the control's dialog
      // code.
      Message.Result = form ? form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) : 0;
      return;
    }
  }
  TControl::Dispatch(Message);
}

void TWinControl::DefaultHandler(TMessage& Message) {
  // Reflected color messages are answered here. The DC takes the font and brush colors, and the
  // returned brush is what the system paints the control's background with.
  if (Message.Msg >= CN_CTLCOLORMSGBOX && Message.Msg <= CN_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, ColorToRGB(Font()->Color()));
    SetBkColor(dc, ColorToRGB(FBrush->Color()));
    Message.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
    return;
  }
  if (!FHandle) {
    Message.Result = 0;
    return;
  }
  // FDefWndProc is used when it is set; otherwise DefWindowProcA is.
  Message.Result = CallWindowProcA(FDefWndProc ? FDefWndProc : DefWindowProcA, FHandle, Message.Msg,
                                   Message.WParam, Message.LParam);
}

void TWinControl::WMCtlColor(TMessage& Message) {
  // A child's color request goes to that child first. Windows that belong to no framework control
  // get the default handling.
  if (DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) return;
  DefaultHandler(Message);
}

void TWinControl::WMNCDestroy(TMessage& Message) {
  DefaultHandler(Message);
  // WM_NCDESTROY is the last message a window gets, so the property under ControlAtom() is removed
  // and the handle is forgotten. Mouse tracking starts fresh for any later window.
  if (FHandle) RemovePropA(FHandle, MAKEINTATOM(ControlAtom()));
  FHandle = nullptr;
  FTrackingMouse = false;
}

void TWinControl::WMWindowPosChanged(TMessage& Message) {
  DefaultHandler(Message);
  int oldW = FWidth, oldH = FHeight;
  UpdateBounds();
  // Resize fires only when the size changes, not when the window only moves.
  if (oldW != FWidth || oldH != FHeight) Resize();
}
