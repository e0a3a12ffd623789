// TVuvAdidPopMenu: attach, detach and the window procedure of a skinned popup menu window.
#include "SkinPopMenu.h"

#include "Graphics.h"
#include "SkinManager.h"
#include "WinClasses.h"

VODED_CLASS(TVuvAdidPopMenu)

TVuvAdidPopMenu::TVuvAdidPopMenu() : Background(std::make_unique<TBitmap>()) {}

TVuvAdidPopMenu::~TVuvAdidPopMenu() {
  // Still attached when the manager goes while a menu is open.
  UnSubClass();
  // A procedure installed after ours may still call our thunk while the window lives: the
  // thunk is then left to the process rather than freed under it.
  if (NewWndProc && (!FInChain || !IsWindow(MenuWnd))) FreeObjectInstance(NewWndProc);
}

void TVuvAdidPopMenu::InitSkin(HWND Window, TSkinData* Data, HMENU Menu) {
  if (NewWndProc) return;  // attached once
  MenuWnd = Window;
  SkinData = Data;
  MenuHandle = Menu;
  FDetached = false;
  FInChain = false;
  NewWndProc = MakeObjectInstance(MakeMethod<&TVuvAdidPopMenu::WinWndProc>(this));
  OldWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Window, GWLP_WNDPROC));
  SetWindowLongPtrA(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NewWndProc));
}

void TVuvAdidPopMenu::UnSubClass() {
  if (!NewWndProc || FDetached) return;
  FDetached = true;
  Background->SetSize(0, 0);
  // The thunk itself is freed with the object, never while a message may be running in it.
  // Someone who subclassed after us keeps their place: their chain still runs through our
  // thunk, which from now on only passes messages on.
  if (!IsWindow(MenuWnd)) return;
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(MenuWnd, GWLP_WNDPROC)) == NewWndProc)
    SetWindowLongPtrA(MenuWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OldWndProc));
  else
    FInChain = true;
}

void TVuvAdidPopMenu::Default(TMessage& Message) {
  Message.Result =
      CallWindowProcA(OldWndProc, MenuWnd, Message.Msg, Message.WParam, Message.LParam);
}

void TVuvAdidPopMenu::WinWndProc(TMessage& Message) {
  if (FDetached) {
    Default(Message);
    return;
  }
  if (Message.Msg == CN_SkinQuery) {
    Message.Result = 1;
    return;
  }
  if (!SkinManager || !SkinManager->Enabled()) {
    Default(Message);
    return;
  }
  if (Message.Msg == WM_DESTROY) {
    // The menu's own procedure still gets WM_DESTROY, through the saved procedure.
    UnSubClass();
    Default(Message);
    return;
  }
  // The frame and background painting come with the menu painter.
  Default(Message);
}
