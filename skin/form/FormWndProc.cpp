// The form skin in front of its window: the window-level and framework-level procedures, the
// last step of skinning, activation and size states, skin changes and letting go again.
#include "FormManagerLink.h"
#include "SkinMessages.h"
#include "Vuvadidform.h"

namespace {

// Restores a byte flag on every way out of a scope, exceptions included.
class TRestoreByte {
 public:
  TRestoreByte(uint8_t& Flag, uint8_t Value) : FFlag(Flag), FSaved(Flag) { FFlag = Value; }
  ~TRestoreByte() { FFlag = FSaved; }
  TRestoreByte(const TRestoreByte&) = delete;
  TRestoreByte& operator=(const TRestoreByte&) = delete;

 private:
  uint8_t& FFlag;
  uint8_t FSaved;
};

// Sends WM_SETREDRAW FALSE now and WM_SETREDRAW TRUE on every way out.
class TRedrawOff {
 public:
  explicit TRedrawOff(HWND Window) : FWindow(Window) {
    SendMessageA(FWindow, WM_SETREDRAW, FALSE, 0);
  }
  ~TRedrawOff() { SendMessageA(FWindow, WM_SETREDRAW, TRUE, 0); }
  TRedrawOff(const TRedrawOff&) = delete;
  TRedrawOff& operator=(const TRedrawOff&) = delete;

 private:
  HWND FWindow;
};

// The skinned menu bar takes a menu put back on the window off it again and shows its entries;
// without the bar the window keeps it.
void TakeMenuOff(TVuvAdidForm* Form) {
  if (!Form->FMenuBar || !GetMenu(Form->FHandle)) return;
  SetMenu(Form->FHandle, nullptr);
  if (Form->FSkinData->MenuUpdate) Form->UpdateMainMenu();
}

uint8_t LowByte(WPARAM Value) {
  return static_cast<uint8_t>(Value & 0xFF);
}

}  // namespace

void TVuvAdidForm::Default(TMessage& Message) {
  Message.Result =
      CallWindowProcA(FOldWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// --- Window level -----------------------------------------------------------------------------

void TVuvAdidForm::WinWndProc(TMessage& Message) {
  // Same number as the framework's CN_NOTIFY reflection: only the signature tells them apart,
  // and either kind goes on to the window unchanged.
  if (Message.Msg == CN_SkinAfterSkin) {
    Default(Message);
    return;
  }
  if (Message.Msg == WM_NCPAINT && FState == fsCreated) {
    Message.Result = 0;
    return;
  }
  if (WndProcStage1(Message)) return;
  if ((FStyle & WS_CHILD) && !IsMDIChild()) {
    Default(Message);
    return;
  }
  bool handled = WndProcStage2(Message);
  if ((IsMDIChild() && FWindowState == swsMax) || FState == fsCreated || FState == fsDestroyed) {
    if (!handled) Default(Message);
    return;
  }
  WndProcStage3(Message, handled);
}

bool TVuvAdidForm::WndProcStage1(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      WMERASEBKGND(Message);
      return true;
    case WM_NCDESTROY:
      FState = fsDestroying;
      UnSubclass3();
      Default(Message);
      FState = fsDestroyed;
      if (TFormManagerLink* manager = FormManagerLink()) manager->FormDestroyed();
      return true;
    case WM_NCACTIVATE:
      if (FState == fsCreated && !IsMDIChild()) {
        // Nothing may paint the frame yet; answering TRUE still lets the activation change
        // (FALSE to a deactivation would keep this window active).
        Message.Result = TRUE;
        return true;
      }
      if (!FSkinFrame) {
        Default(Message);
        return true;
      }
      return false;
    case 0xAE:  // the system's themed caption drawing
      Message.Result = 0;
      return true;
    case WM_INITMENUPOPUP:
      if (TFormManagerLink* manager = FormManagerLink())
        manager->SetMenuKind(IsSystemMenu(reinterpret_cast<HMENU>(Message.WParam)) ? 2 : 1);
      Default(Message);
      return true;
    case WM_CTLCOLORBTN:
      Default(Message);
      if (!FForm) SetBkMode(reinterpret_cast<HDC>(Message.WParam), TRANSPARENT);
      return true;
    case WM_CTLCOLORSTATIC:
      WMCtlcolor(Message);
      return true;
    case CN_SkinActive:
      CNSkinActive(Message);
      return true;
    case CN_SkinRecreate:
      WMReCreateWnd(Message);
      return true;
    case CN_SkinQuery:
      Message.Result = 1;
      PostMessageA(FHandle, CN_SkinAfterSkin, 0, SkinSignature);
      return true;
    default:
      if (!FSkinFrame) {
        Default(Message);
        return true;
      }
      return false;
  }
}

bool TVuvAdidForm::WndProcStage2(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      WMSize(Message);
      return true;
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
      FActive = LowByte(Message.WParam);
      return false;
    case WM_GETMINMAXINFO:
      WMGetMinMaxInfo(Message);
      return true;
    case WM_WINDOWPOSCHANGED:
      WMWINDOWPOSCHANGED(Message);
      return true;
    case WM_COMMAND:
      WMCommand(Message);
      return true;
    case WM_SYSCOMMAND:
      WMSysCommand(Message);
      return true;
    case CN_SkinMenuSelect:
      MenuSelect(Message);
      return true;
    case WM_MENUSELECT:
      RecordMenuSelect(Message);
      return false;
    case CM_MENUCHANGED:
      CMMenuChanged(Message);
      return true;
    case WM_SETTEXT:
      // A maximised MDI child's title stands in the frame's: the frame repaints in full.
      if (!IsMDIChild() || FWindowState != swsMax) return false;
      Default(Message);
      if (FState != fsDestroyed) PostMDIUpdate();
      return true;
    default:
      return false;
  }
}

void TVuvAdidForm::PostMDIUpdate() {
  TFormManagerLink* manager = FormManagerLink();
  if (manager && manager->MDIClient())
    PostMessageA(manager->MDIClient(), CN_SkinMdiUpdate, reinterpret_cast<WPARAM>(FHandle), 0);
}

void TVuvAdidForm::WndProcStage3(TMessage& Message, bool Handled) {
  switch (Message.Msg) {
    case WM_DRAWITEM:
      if (!SysMenuItemMessage(Message)) WMDRAWITEM(Message);
      return;
    case WM_MEASUREITEM:
      if (!SysMenuItemMessage(Message)) WMMEASUREITEM(Message);
      return;
    case WM_WINDOWPOSCHANGING:
      WMWindowPosChanging(Message);
      return;
    case WM_NCCALCSIZE:
      WMNCCalcSize(Message);
      return;
    case WM_NCHITTEST:
      WMNCHitTest(Message);
      return;
    case WM_NCPAINT:
      WMNCPaint(Message);
      return;
    case WM_NCACTIVATE:
      WMNCActive(Message);
      return;
    case WM_NCMOUSEMOVE:
      if (!MenuBarMouseMove(Message)) WMNCMouseMove(Message);
      return;
    case WM_NCLBUTTONDOWN:
      if (!MenuBarButtonDown(Message)) WMNCLButtonDown(Message);
      return;
    case WM_NCLBUTTONUP:
      WMNCLButtonUp(Message);
      return;
    case WM_NCLBUTTONDBLCLK:
      WMNCLBUTTONDBLCLK(Message);
      return;
    case WM_NCRBUTTONDOWN:
      WMNCRButtonUp(Message);
      return;
    case WM_SETTEXT:
      WMSetText(Message);
      return;
    case WM_SETICON:
      WMSetIcon(Message);
      return;
    case CN_SkinUpdateNc:
      UpdateNc(nullptr);
      return;
    default:
      if (!Handled) Default(Message);
  }
}

// --- Framework level --------------------------------------------------------------------------

void TVuvAdidForm::NewWndProc(TMessage& Message) {
  if (Message.Msg == CN_SkinAfterSkin) {  // signed or a CN_NOTIFY: the form's own handling
    FOldWindowProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_SETTEXT:
      if (IsWindowVisible(FHandle) && !FUnicode && !IsMDIChild()) {
        // The system draws its own caption on WM_SETTEXT; with redrawing off it cannot. The
        // window level repaints the skinned title once the text is set.
        TRedrawOff redrawOff(FHandle);
        FOldWindowProc(Message);
      } else {
        FOldWindowProc(Message);
      }
      return;
    case CN_SkinChange:
      SkinChange();
      return;
    case CM_DIALOGCHAR:
      CMDialogChar(Message);
      return;
    case CM_MENUCHANGED: {
      // The framework puts a changed main menu back on the window without a window message.
      {
        TRestoreByte noFramePaint(FSkinData->NcPaintEnabled, 0);
        FOldWindowProc(Message);
      }
      if (FState != fsDestroyed) TakeMenuOff(this);
      return;
    }
    case CN_SkinPaintNC:
      if (Message.LParam == SkinSignature) {
        if (Message.WParam) UpdateNc(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = SkinSignature;
      }
      return;
    case CN_SkinFormQuery:
      Message.Result = Message.LParam == SkinSignature ? SkinSignature : 1;
      return;
    default:
      FOldWindowProc(Message);
  }
}

// --- Handlers ---------------------------------------------------------------------------------

void TVuvAdidForm::DefaultNoCaption(TMessage& Message) {
  if (IsWindowVisible(FHandle) && !IsMDIChild()) {
    // The system draws its own caption over the skinned one on WM_SETTEXT and WM_SETICON
    // unless redrawing is off; switching it off validates the window (Wine), so what was
    // waiting to be painted is invalidated again.
    TOwnedRegion pending(CreateRectRgn(0, 0, 0, 0));
    bool hadUpdate = pending && GetUpdateRgn(FHandle, pending.Get(), FALSE) > NULLREGION;
    {
      TRedrawOff redrawOff(FHandle);
      Default(Message);
    }
    if (hadUpdate && FState != fsDestroyed && IsWindow(FHandle))
      InvalidateRgn(FHandle, pending.Get(), FALSE);
  } else {
    Default(Message);
  }
}

void TVuvAdidForm::WMSetText(TMessage& Message) {
  DefaultNoCaption(Message);
  if (FState == fsDestroyed || !IsWindowVisible(FHandle)) return;
  if (FWindowState == swsMax) PostMDIUpdate();
  // Repainted here, not through a message pump: the text may have been set from inside a
  // handler that must not see other messages run under it.
  UpdateNc(nullptr);
}

void TVuvAdidForm::CNSkinActive(TMessage&) {
  FSystemMenu = GetSystemMenu(FHandle, FALSE);
  GetIcon(FIconBitmap.get());
  GetBorderSize();
  if (FForm)
    InitControls(FForm);
  else
    InitHwndControls(FHandle);
  if (FState == fsDestroyed) return;
  if (FState == fsCreated) {
    if (IsMDIChild()) {
      if (FWindowState == swsMax) {
        PostMDIUpdate();
      } else if (FWindowState == swsNormal) {
        FState = fsInitialResize;
        ResizeForm(0);
        FState = fsSkinned;
        Cropwindow();
      } else {
        EnableSysbtn(true);
      }
    } else if (!FChildWindow && FBorderStyle != sbsNone && FWindowState != swsMin) {
      FState = fsInitialResize;
      ResizeForm(0);
      if (FState == fsDestroyed) return;
      FState = fsSkinned;
      if (FWindowState == swsNormal)
        Cropwindow();
      else if (FWindowState == swsMax)
        Refresh();
    }
  }
  if (FState == fsDestroyed) return;
  AfterSkin();
  if (FState == fsDestroyed) return;
  FState = fsSkinned;
  doLog("*****Skin Active finish");
  if (FTimer) FTimer->SetEnabled(true);
}

void TVuvAdidForm::AfterSkin() {
  SendMessageA(FHandle, CN_SkinAfterSkin, 0, SkinSignature);
  if (FSkinData && FSkinData->OnAfterSkinForm)
    FSkinData->OnAfterSkinForm(FForm, FHandle, FFormName);
}

void TVuvAdidForm::WMNCActive(TMessage& Message) {
  FActive = LowByte(Message.WParam);
  if (FTimer) FTimer->SetEnabled(FActive != 0);
  if (FFormStyle == sfsMDIform) {
    if (FMDIClient) SendMessageA(FMDIClient, WM_NCACTIVATE, Message.WParam, 0);
  } else if (IsMDIChild()) {
    Default(Message);
    if (FState == fsDestroyed) return;
  }
  UpdateNc(nullptr);
  Message.Result = 1;
}

void TVuvAdidForm::WMSize(TMessage& Message) {
  Default(Message);
  switch (Message.WParam) {
    case SIZE_RESTORED:
      FWindowState = swsNormal;
      break;
    case SIZE_MINIMIZED:
      FWindowState = swsMin;
      break;
    case SIZE_MAXIMIZED:
      FWindowState = swsMax;
      break;
  }
  if (FWindowState == swsMin) {
    // A minimised MDI child shows its title strip: the normal frame's region would cut it.
    if (IsMDIChild() && FRegionSet) Uncropwindow();
    return;
  }
  if (FState == fsDestroyed) return;
  if (IsMDIChild()) {
    TFormManagerLink* manager = FormManagerLink();
    if (manager && (FState == fsSkinned || FState == fsSkinChanging)) {
      // Maximised or restored by any way (the client, the keyboard, the Window menu): every
      // child follows. The other children change under it and may take this one with them.
      std::weak_ptr<bool> alive = FLifeToken;
      if (FWindowState == swsMax && !manager->MDIMaximized())
        manager->SetMDIMax(true);
      else if (FWindowState == swsNormal && manager->MDIMaximized() && !ClientChildMaximised())
        manager->SetMDIMax(false);
      if (alive.expired() || FState == fsDestroyed) return;
    }
    if ((manager && manager->MDIMaximized()) || FWindowState != swsNormal) return;
  }
  if (FState == fsSkinned || FState == fsSkinChanging) Cropwindow();
}

bool TVuvAdidForm::ClientChildMaximised() const {
  BOOL maximised = FALSE;
  HWND active = reinterpret_cast<HWND>(
      SendMessageA(GetParent(FHandle), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
  return active && maximised;
}

void TVuvAdidForm::WMGetMinMaxInfo(TMessage& Message) {
  Default(Message);
  GetWindowstate();
  EnableSysbtn(FWindowState == swsMin || (IsMDIChild() && FWindowState == swsMax));
}

void TVuvAdidForm::WMWINDOWPOSCHANGED(TMessage& Message) {
  GetWindowstate();
  Default(Message);
  // The client's scroll bars follow a moved child too; the system recalculates them only for
  // a new size (Wine).
  auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  if (IsMDIChild() && pos && !(pos->flags & SWP_NOMOVE) && FState != fsDestroyed &&
      FSkinData->Options.Contains(xoMDIScrollbar))
    PostMessageA(GetParent(FHandle), kMDICalcChildScroll, 0, 0);
}

void TVuvAdidForm::WMWindowPosChanging(TMessage& Message) {
  Default(Message);
}

void TVuvAdidForm::WMSysCommand(TMessage& Message) {
  if ((Message.WParam & 0xFFF0) == SC_KEYMENU && MenuBarKeyMenu(Message)) return;
  // Every way of closing (button, icon, keyboard, menu) ends here: a window whose system menu
  // forbids closing stays open.
  if ((Message.WParam & 0xFFF0) == SC_CLOSE && FFormIcons.Contains(sbisystem) && !CheckSysmenu()) {
    Message.Result = 0;
    return;
  }
  // Alt+Space: the skinned system menu at the client origin (the system has none to show
  // while WS_SYSMENU is off the window).
  if ((Message.WParam & 0xFFF0) == SC_KEYMENU && Message.LParam == ' ' && FSkinFrame) {
    POINT origin{0, 0};
    ClientToScreen(FHandle, &origin);
    FLastPopupTick = GetTickCount() - static_cast<DWORD>(FDoubleClickTime) - 1;
    PopSysmenu(origin);
    Message.Result = 0;
    return;
  }
  switch (Message.WParam) {
    case SC_MINIMIZE:
      FWindowState = swsMin;
      if (IsMDIChild()) EnableSysbtn(true);
      break;
    case SC_MAXIMIZE:
      FWindowState = swsMax;
      break;
    case SC_RESTORE:
      FWindowState = swsNormal;
      if (IsMDIChild()) {
        EnableSysbtn(false);
        TFormManagerLink* manager = FormManagerLink();
        if (manager && manager->MDIMaximized()) manager->SetMDIMax(false);
      }
      break;
  }
  Default(Message);
}

void TVuvAdidForm::WMERASEBKGND(TMessage& Message) {
  Default(Message);
  if (FForm || !FSkinData || FState == fsDestroyed) return;
  RECT client{};
  GetClientRect(FHandle, &client);
  FillRect(reinterpret_cast<HDC>(Message.WParam), &client, FSkinData->FaceBrush.Get());
  Message.Result = 1;
}

void TVuvAdidForm::WMCtlcolor(TMessage& Message) {
  Default(Message);
  if (FForm || !FSkinData) return;
  SetBkMode(reinterpret_cast<HDC>(Message.WParam), TRANSPARENT);
  Message.Result = reinterpret_cast<LRESULT>(FSkinData->FaceBrush.Get());
}

void TVuvAdidForm::CMMenuChanged(TMessage& Message) {
  {
    TRestoreByte noFramePaint(FSkinData->NcPaintEnabled, 0);
    Default(Message);
  }
  if (FState == fsDestroyed) return;
  TakeMenuOff(this);
}

// --- Skin change ------------------------------------------------------------------------------

void TVuvAdidForm::SkinChange() {
  if (FForm) {
    TColor face = FSkinData->Colors[csButtonFace];
    FForm->SetColor(face);
    for (int i = 0; i < FForm->ComponentCount(); ++i)
      if (auto* form = dynamic_cast<TCustomForm*>(FForm->Components(i))) form->SetColor(face);
  }
  SkinChangeControls();
  FState = fsSkinChanging;
  if (FSkinFrame) {
    if (FForm) {
      InitPopMenu(true);
      ResizeForm(1);
      // Two real size changes: the region is rebuilt for the new frame pieces.
      int height = FForm->Height();
      FForm->SetHeight(height + 1);
      FForm->SetHeight(height);
    } else {
      // A bare window's frame changes size too: recalculate it and cut the new region.
      ResizeForm(1);
      Cropwindow();
    }
  }
  if (FState == fsDestroyed) return;
  AfterSkin();
  if (FState == fsDestroyed) return;
  FState = fsSkinned;
}

// --- Letting go -------------------------------------------------------------------------------

bool TVuvAdidForm::LetGo() {
  if (!FSkinFrame) {
    UnSubclass2();
    return false;
  }
  FSysMenuPopup.reset();
  if (FTimer) FTimer->SetEnabled(false);
  if (!FObjectInstance) return false;
  RestoreWndProc();
  return true;
}

void TVuvAdidForm::UnSubclass() {
  if (!LetGo()) return;
  DeleteControls();
  if (FForm) {
    InitPopMenu(false);
    if (FSkinData->SkinControls.Contains(xcMenuItem)) InitMainMenu(false);
    if (FState != fsDestroying) FForm->SetColor(FSavedColor);
  }
  UpdateStyle(false);
  EnableSysbtn(true);
  if (FMDIInstance) UnSubclassMDI();
  // A maximised or minimised MDI child already has the system's frame.
  GetWindowstate();
  const bool systemFramed = IsMDIChild() && FWindowState != swsNormal;
  if (FState != fsDestroying && FFrameChanged && !systemFramed &&
      (IsMDIChild() || !(FStyle & WS_CHILD))) {
    RECT wr{};
    GetWindowRect(FHandle, &wr);
    POINT origin{wr.left, wr.top};
    if (IsMDIChild()) {
      TFormManagerLink* manager = FormManagerLink();
      HWND client = manager ? manager->MDIClient() : GetParent(FHandle);
      MapWindowPoints(nullptr, client, &origin, 1);
    }
    int width = (wr.right - wr.left) - FLeftWidth - FRightWidth + FStdFrameSize.right;
    int height =
        (wr.bottom - wr.top) - FTopHeight - FBottomHeight - FMenuHeight + FStdFrameSize.bottom;
    SetWindowPos(FHandle, nullptr, origin.x, origin.y, width, height,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  FreeMenuBar();
  SetWindowRgn(FHandle, nullptr, TRUE);
  FRegion = nullptr;
  FRegionSet = 0;
}

void TVuvAdidForm::UnSubclass3() {
  if (!LetGo()) return;
  FreeMenuBar();
  if (FMDIInstance) UnSubclassMDI();
  DeleteControls();
}

void TVuvAdidForm::UnSubclass2() {
  if (FTimer) FTimer->SetEnabled(false);
  DeleteControls();
  // Whatever was taken off the window goes back (a frame found unskinnable takes nothing).
  FreeMenuBar();
  if (FForm) {
    InitPopMenu(false);
    if (FSkinData && FSkinData->SkinControls.Contains(xcMenuItem)) InitMainMenu(false);
    if (FState != fsDestroying) FForm->SetColor(FSavedColor);
  }
  RestoreWndProc();
  if (FMDIInstance) UnSubclassMDI();
  if (FForm && FState != fsDestroying)
    for (int i = 0; i < FForm->ComponentCount(); ++i)
      if (auto* control = dynamic_cast<TControl*>(FForm->Components(i))) control->Invalidate();
}
