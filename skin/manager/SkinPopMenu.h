// SkinPopMenu: the object that stands in front of one popup menu window ("#32768"). The
// manager attaches one to each menu window it admits and frees it when the window goes. It
// paints the menu's frame and background from the skin's MenuBackground, nine-sliced to the
// window's size, and keeps that picture for the owner-drawn items, which copy the part behind
// each item from it.
//
// Where the frame lives differs between systems: Windows gives menu windows a 3-pixel
// non-client frame, Wine gives them none and draws its border inside the client area.
// PopupFrameInClient() tells the two apart; every difference goes through it.
#pragma once

#include <windows.h>

#include <memory>

#include "Classes.h"
#include "Messages.h"
#include "SkinMessages.h"

class TBitmap;
class TSkinData;

// Width of the frame the skin paints around a menu's items.
constexpr int MenuFrameWidth = 3;

// The menu window has no non-client area of its own (Wine): its frame is drawn in the client
// area, and the menu's own WM_PAINT covers it.
bool PopupFrameInClient(HWND MenuWindow);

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
  void WMERASEBKGND(TMessage& Message);
  void NcPaint(TMessage& Message);
  void WMPrint(TMessage& Message);
  // Where the client area starts inside the window, and so inside Background.
  POINT ClientOffset() const;

  WNDPROC OldWndProc = nullptr;
  WNDPROC NewWndProc = nullptr;
  HWND MenuWnd = nullptr;
  TSkinData* SkinData = nullptr;
  const std::unique_ptr<TBitmap> Background;
  HMENU MenuHandle = nullptr;

 private:
  // The skin has a usable menu background.
  bool Skinned() const;
  // Rebuilds Background at the window's size; false when it could not.
  bool BuildBackground();
  // Under Wine: the menu's own WM_PAINT first, then the frame ring over its border.
  void PaintInClient(TMessage& Message);

  bool FDetached = true;
  bool FInChain = false;  // detached, but a later subclass still calls our thunk
};
