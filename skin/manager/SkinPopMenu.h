// SkinPopMenu: the object that stands in front of one popup menu window ("#32768"). The
// manager attaches one to each menu window it admits and frees it when the window goes. It
// answers the engine's query and lets go at WM_DESTROY; painting the menu frame from the skin
// comes with the menu painter, until then every message reaches the menu's own procedure.
#pragma once

#include <windows.h>

#include <memory>

#include "Classes.h"
#include "Messages.h"
#include "SkinMessages.h"

class TBitmap;
class TSkinData;

class TVuvAdidPopMenu : public TObject {
  VODED_DECLARE_CLASS(TVuvAdidPopMenu, TObject)

 public:
  TVuvAdidPopMenu();
  ~TVuvAdidPopMenu() override;
  TVuvAdidPopMenu(const TVuvAdidPopMenu&) = delete;
  TVuvAdidPopMenu& operator=(const TVuvAdidPopMenu&) = delete;

  // Attaches to the menu window (Menu is 0 here; the item painter tells it later).
  void InitSkin(HWND Window, TSkinData* SkinData, HMENU Menu);
  // Puts the menu's procedure back; harmless when not attached.
  void UnSubClass();
  void WinWndProc(TMessage& Message);
  void Default(TMessage& Message);

  WNDPROC OldWndProc = nullptr;
  WNDPROC NewWndProc = nullptr;
  HWND MenuWnd = nullptr;
  TSkinData* SkinData = nullptr;
  const std::unique_ptr<TBitmap> Background;
  HMENU MenuHandle = nullptr;

 private:
  bool FDetached = true;
  bool FInChain = false;  // detached, but a later subclass still calls our thunk
};
