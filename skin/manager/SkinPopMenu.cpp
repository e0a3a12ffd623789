// TVuvAdidPopMenu: attach, detach, the window procedure of a skinned popup menu window and
// the painting of its frame and background.
#include "SkinPopMenu.h"

#include "GdiHandles.h"
#include "Graphics.h"
#include "Platform.h"
#include "SkinDraw.h"
#include "SkinManager.h"
#include "WinClasses.h"

VODED_CLASS(TVuvAdidPopMenu)

bool PopupFrameInClient(HWND MenuWindow) {
  RECT window{}, client{};
  if (!GetWindowRect(MenuWindow, &window) || !GetClientRect(MenuWindow, &client)) return false;
  return client.right == window.right - window.left && client.bottom == window.bottom - window.top;
}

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

POINT TVuvAdidPopMenu::ClientOffset() const {
  RECT window{};
  POINT origin{0, 0};
  if (!GetWindowRect(MenuWnd, &window) || !ClientToScreen(MenuWnd, &origin)) return {0, 0};
  return {origin.x - window.left, origin.y - window.top};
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
  switch (Message.Msg) {
    case WM_DESTROY:
      // The menu's own procedure still gets WM_DESTROY, through the saved procedure.
      UnSubClass();
      Default(Message);
      return;
    case WM_ERASEBKGND:
      if (PlatformVersion().NT)
        WMERASEBKGND(Message);
      else
        Message.Result = 1;
      return;
    case WM_NCPAINT:
      NcPaint(Message);
      return;
    case WM_PRINT:
      WMPrint(Message);
      return;
    case WM_PAINT:
      if (PopupFrameInClient(MenuWnd)) {
        PaintInClient(Message);
        return;
      }
      Default(Message);
      return;
    default:
      Default(Message);
  }
}

bool TVuvAdidPopMenu::Skinned() const {
  if (!SkinData || SkinData->Empty || !SkinData->MenuBackground) return false;
  TBitmap* image = SkinData->MenuBackground->Bitmap.get();
  return image && !image->Empty();
}

bool TVuvAdidPopMenu::BuildBackground() {
  RECT window{};
  if (!GetWindowRect(MenuWnd, &window)) return false;
  RECT target{0, 0, window.right - window.left, window.bottom - window.top};
  if (target.right <= 0 || target.bottom <= 0) return false;
  TDataSkinObject* piece = SkinData->MenuBackground.get();
  try {
    std::unique_ptr<TBitmap> map =
        GetHMap(target, piece->Bitmap.get(), piece->Margins, 1, 1, piece->Tile != 0, false);
    if (!map || map->Empty()) return false;
    Background->Assign(map.get());
  } catch (const Exception&) {
    // Out of GDI resources: the menu paints itself as the system would.
    return false;
  }
  return Background->Width() == target.right && Background->Height() == target.bottom;
}

void TVuvAdidPopMenu::WMERASEBKGND(TMessage& Message) {
  // With xoMenuBG the skin's background stays under the items: nothing is erased.
  if (!SkinData || !SkinData->Options.Contains(xoMenuBG)) Default(Message);
  Message.Result = 1;
}

void TVuvAdidPopMenu::NcPaint(TMessage& Message) {
  if (!Skinned() || !BuildBackground()) {
    Default(Message);
    return;
  }
  Message.Result = 0;
  TWindowFrameDC dc(MenuWnd);
  if (!dc.Get()) return;
  // The update region is in screen coordinates (1: the whole window). A copy limits the
  // drawing, so the system's region is never handed over or changed.
  if (Message.WParam > 1) {
    TOwnedRegion clip(CreateRectRgn(0, 0, 0, 0));
    RECT window{};
    if (clip && GetWindowRect(MenuWnd, &window) &&
        CombineRgn(clip.Get(), reinterpret_cast<HRGN>(Message.WParam), nullptr, RGN_COPY) !=
            ERROR) {
      OffsetRgn(clip.Get(), -window.left, -window.top);
      ExtSelectClipRgn(dc.Get(), clip.Get(), RGN_AND);
    }
  }
  BitBlt(dc.Get(), 0, 0, Background->Width(), Background->Height(), Background->Canvas()->Handle(),
         0, 0, SRCCOPY);
}

void TVuvAdidPopMenu::WMPrint(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc || !Skinned() || !BuildBackground()) {
    Default(Message);
    return;
  }
  const int w = Background->Width(), h = Background->Height();
  BitBlt(dc, 0, 0, w, h, Background->Canvas()->Handle(), 0, 0, SRCCOPY);
  // The menu draws its contents inside the frame; the caller's own clip region is given back
  // afterwards, not wiped.
  TOwnedRegion saved(CreateRectRgn(0, 0, 0, 0));
  const bool hadClip = saved && GetClipRgn(dc, saved.Get()) == 1;
  TOwnedRegion inner(
      CreateRectRgn(MenuFrameWidth, MenuFrameWidth, w - MenuFrameWidth, h - MenuFrameWidth));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  if (inner) ExtSelectClipRgn(dc, inner.Get(), RGN_AND);
  Default(Message);
  SelectClipRgn(dc, hadClip ? saved.Get() : nullptr);
  SetBkMode(dc, oldMode);
}

void TVuvAdidPopMenu::PaintInClient(TMessage& Message) {
  // The items copy their background from the picture: it must exist before they draw.
  const bool skinned = Skinned() && BuildBackground();
  Default(Message);
  if (!skinned) return;
  const int w = Background->Width(), h = Background->Height();
  TWindowDC dc(MenuWnd);
  if (!dc.Get()) return;
  ExcludeClipRect(dc.Get(), MenuFrameWidth, MenuFrameWidth, w - MenuFrameWidth, h - MenuFrameWidth);
  BitBlt(dc.Get(), 0, 0, w, h, Background->Canvas()->Handle(), 0, 0, SRCCOPY);
}
