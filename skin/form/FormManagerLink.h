// FormManagerLink: what a form skin asks of the process-wide skin manager.
//
// The manager sits above the form skins, so they reach it only through this interface: the
// manager's unit derives from it and registers its instance while it exists. Every call is a
// no-op (or answers a neutral value) while no manager is registered.
#pragma once

#include <windows.h>

class TBitmap;
class TCustomForm;

class TFormManagerLink {
 public:
  virtual ~TFormManagerLink() = default;

  // The manager's run state (1 once a form skin has been set up).
  virtual void SetRunState(int Value) = 0;
  // Kind of the popup menu about to open: 0 context menu, 1 menu bar, 2 system menu.
  virtual void SetMenuKind(int Value) = 0;
  // The MDI frame's client window and form, recorded when a form skin finds one.
  virtual void SetMDIClient(HWND Client, TCustomForm* Form) = 0;
  virtual HWND MDIClient() const = 0;
  // The framework form of that frame (nullptr for a bare frame window or none).
  virtual TCustomForm* MDIForm() const { return nullptr; }
  // MDI children follow the maximised state.
  virtual bool MDIMaximized() const = 0;
  virtual void SetMDIMax(bool Value) = 0;
  // Drops the window's entry without freeing it (the form skin is destroying itself).
  virtual void DeleteForm2(HWND Window) = 0;
  // A form skin marked itself destroyed, on its window's thread (which need not be the
  // manager's): the manager frees it soon, on its own thread.
  virtual void FormDestroyed() {}
  // The item painter draws an item of Menu: the newest skinned menu window without a menu
  // takes it, unless a window already shows Menu.
  virtual void SetHMenu(HMENU Menu) { (void)Menu; }
  // The skin's picture of the popup menu window that ItemDC draws on, else of the one showing
  // Menu; ClientOffset is where that window's client area starts in it. nullptr when none.
  virtual TBitmap* GetMenuBg(HMENU Menu, HDC ItemDC, POINT& ClientOffset) const {
    (void)Menu, (void)ItemDC;
    ClientOffset = {0, 0};
    return nullptr;
  }
};

// The registered manager, nullptr while none exists.
TFormManagerLink* FormManagerLink();
// The manager registers itself when it is created and passes nullptr when it goes.
void SetFormManagerLink(TFormManagerLink* Link);
