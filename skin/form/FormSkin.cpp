// The form skin's life: construction, classification of its window, border sizes, resizing for
// the skinned frame and the style bits it toggles.
#include <algorithm>
#include <cstring>

#include "FormManagerLink.h"
#include "Platform.h"
#include "SkinDraw.h"
#include "SkinMessages.h"
#include "TypInfo.h"
#include "Vuvadidform.h"

VODED_CLASS(TNCObject)
VODED_CLASS(TWinSysButton)
VODED_CLASS(TVuvAdidForm)

namespace {
// A process-wide link that stays null until SetFormManagerLink is called; every caller here checks
// for null before using it.
TFormManagerLink* gFormManager = nullptr;
}

TFormManagerLink* FormManagerLink() {
  return gFormManager;
}

void SetFormManagerLink(TFormManagerLink* Link) {
  gFormManager = Link;
}

bool CaptionStyleToggled() {
  // Only Windows 2000 (5.0) drew the caption itself from WS_CAPTION; later versions must not
  // match, which a plain "major >= 5" test did.
  TPlatformVersion v = PlatformVersion();
  return v.Major == 5 && v.Minor == 0;
}

// ---------------------------------------------------------------------------------------------

TVuvAdidForm::TVuvAdidForm(TComponent* AOwner) : TComponent(AOwner) {
  FCaptionPrefix = L"  ";
  FCaptionSuffix = L" ";
  // Read once at construction, so a later change to the system double-click time is not seen.
  FDoubleClickTime = static_cast<int>(GetDoubleClickTime());
  CreateCaptionFont();
  FWindowCanvas = std::make_unique<TCanvas>();
  FControlCanvas = std::make_unique<TCanvas>();
  FControls = std::make_unique<TList>();
  FIconBitmap = std::make_unique<TBitmap>();
  FFrameBuffer = std::make_unique<TBitmap>();
}

// Teardown unhooks the window first, so no message reaches this object while it is freed. It then
// releases the owned objects and finally asks the manager to drop FHandle.
TVuvAdidForm::~TVuvAdidForm() {
  // Freed while its window still runs through it: the window must not call into freed memory.
  if (FObjectInstance && IsWindow(FHandle)) {
    // While the form itself is being destroyed, clearing FOldWindowProc makes RestoreWndProc leave
    // the form's WindowProc alone and restore only the raw window procedure.
    if (FForm && FForm->ComponentState().Contains(csDestroying)) FOldWindowProc = nullptr;
    RestoreWndProc();
  }
  ForgetMenuLoop();
  // Exceptions from DeleteControls are swallowed, because one escaping a destructor would
  // terminate the program.
  try {
    DeleteControls();
  } catch (...) {
  }
  DeleteSysbtn();
  FFrameBuffer.reset();
  FTimer.reset();
  FSysMenuPopup.reset();
  FCaptionFont.reset();
  FControls.reset();
  FIconBitmap.reset();
  if (TFormManagerLink* manager = FormManagerLink()) manager->DeleteForm2(FHandle);
  FWindowCanvas.reset();
  FControlCanvas.reset();
}

// Drops a component that is being removed from both toolbar lists, so neither list keeps a pointer
// to it. The erase-remove idiom removes every occurrence.
void TVuvAdidForm::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  FToolbarMenus.erase(std::remove(FToolbarMenus.begin(), FToolbarMenus.end(), AComponent),
                      FToolbarMenus.end());
  FToolbarOwnerDrawn.erase(
      std::remove(FToolbarOwnerDrawn.begin(), FToolbarOwnerDrawn.end(), AComponent),
      FToolbarOwnerDrawn.end());
}

// ---------------------------------------------------------------------------------------------
// Skinning a window

void TVuvAdidForm::InitTform(TSkinData* SkinData, TCustomForm* Form) {
  // FForm must be set before InitSkin, because its GetFormstyle passes FForm to the manager.
  FForm = Form;
  if (SkinData->OnBeforeSkinForm) SkinData->OnBeforeSkinForm(Form, FHandle, FFormName);
  if (SkinData->SkinControls.Contains(xcMenuItem)) SetPropValue(Form, "AutoScroll", "False");
  InitSkin(SkinData);
  if (FSkinFrame && Form) {
    // Hooks the form's WindowProc only when the frame is skinned. The previous handler stays in
    // FOldWindowProc so RestoreWndProc can put it back.
    FOldWindowProc = Form->WindowProc;
    Form->WindowProc = MakeMethod<&TVuvAdidForm::NewWndProc>(this);
  }
  // The original colour is kept before the skin's button-face colour replaces it.
  FSavedColor = Form->Color();
  Form->SetColor(SkinData->Colors[csButtonFace]);
  if (SkinData->SkinControls.Contains(xcMenuItem)) InitMainMenu(true);
}

void TVuvAdidForm::InitDlg(TSkinData* SkinData) {
  InitSkin(SkinData);
}

void TVuvAdidForm::InitSkin(TSkinData* SkinData) {
  // A non-null FObjectInstance means Subclass has already run. A repeat call does nothing, so the
  // skin data, timer and subclassing are set up only once.
  if (FObjectInstance) return;
  if (TFormManagerLink* manager = FormManagerLink()) manager->SetRunState(1);
  FSkinData = SkinData;
  FTimer = std::make_unique<TTimer>(nullptr);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(250);
  FTimer->SetOnTimer(MakeMethod<&TVuvAdidForm::OnTimer>(this));
  // The frame is skinned only when the skin includes xcMainMenu. Later steps can still clear this
  // for MDI child borders or a missing title strip.
  FSkinFrame = SkinData->SkinControls.Contains(xcMainMenu);

  FStyle = GetWindowLongA(FHandle, GWL_STYLE);
  LONG exStyle = GetWindowLongA(FHandle, GWL_EXSTYLE);
  FRightToLeft = (exStyle & WS_EX_LEFTSCROLLBAR) != 0;
  FChildWindow = (FStyle & WS_CHILD) != 0;
  FClassName = GetWindowClassname(FHandle);
  FOwnerWindow = GetWindow(FHandle, GW_OWNER);

  FFormIcons = TSkinFormIcons();
  if ((FStyle & WS_SYSMENU) || FSystemMenu) FFormIcons.Include(sbisystem);
  if (FStyle & WS_MINIMIZEBOX) FFormIcons.Include(sbiMin);
  if (FStyle & WS_MAXIMIZEBOX) FFormIcons.Include(sbiMax);

  GetWindowstate();
  GetFormstyle();
  if (exStyle & WS_EX_MDICHILD) {
    FFormStyle = sfsMDIChild;
    if (SkinData->Options.Contains(xoMDIChildBorder)) FSkinFrame = 0;
  }

  FBorderStyle = sbsSingle;
  // WS_CAPTION is two style bits, and both must be set; a window with only WS_BORDER counts as
  // sbsNone. Otherwise a thick frame means sizeable, a modal frame means dialog, and anything else
  // is single. The extended dialog frame and the dialog classes later force dialog.
  if ((FStyle & WS_CAPTION) != WS_CAPTION)
    FBorderStyle = sbsNone;
  else if (FStyle & WS_THICKFRAME)
    FBorderStyle = sbsSizeable;
  else if (FStyle & DS_MODALFRAME)
    FBorderStyle = sbsDialog;
  if (exStyle & WS_EX_DLGMODALFRAME) FBorderStyle = sbsDialog;

  TPlatformVersion version = PlatformVersion();
  // The caption icon is set only where CaptionStyleToggled holds, for NT app windows or for
  // unowned windows that are not MDI children. Its presence decides whether EnableSysbtn or
  // UpdateStyle may rewrite the style bits.
  if (CaptionStyleToggled() &&
      (((exStyle & WS_EX_APPWINDOW) && version.NT) || (!FOwnerWindow && !IsMDIChild())))
    FFormIcons.Include(sbicaption);

  FUnicode = IsWindowUnicode(FHandle) != FALSE;
  FDialogClass = FClassName == "#32770" || FClassName == "TMessageForm";
  if (FDialogClass) FBorderStyle = sbsDialog;

  if (!version.NT) SkinData->SkinControls.Exclude(xcSystemMenu);

  if (FFormStyle == sfsMDIform) {
    FMenuUpdate = SkinData->MenuUpdate;
    // An MDI frame subclasses its client window before the frame itself is subclassed.
    SubclassMDI();
  }
  Subclass();

  if (FSkinFrame) {
    FMenuHandle = GetMenu(FHandle);
    InitSkinData();
    // A skin without a title strip leaves the whole frame to the system, menu bar included.
    if (FBorderStyle != sbsNone && FTopHeight <= 0) FSkinFrame = 0;
  }
  // The window's menu moves into the skinned menu strip.
  if (FSkinFrame) CreateMenuBar();
  if (FSkinFrame) {
    // The caption style is stripped unless the window is a maximized MDI child or is minimized.
    bool mdiMax = FormManagerLink() && FormManagerLink()->MDIMaximized();
    if (!(IsMDIChild() && mdiMax) && FWindowState != swsMin) EnableSysbtn(false);
  } else {
    // Without a skinned frame the window counts as skinned immediately.
    FState = fsSkinned;
  }

  if (IsMDIChild()) {
    // An MDI child's top area must be at least one system caption plus one frame tall, and the
    // shortfall goes into FMenuHeight. For example, a caption of 22 and a frame of 4 with
    // FTopHeight 20 gives FMenuHeight 6.
    int least = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME);
    if (FTopHeight < least) FMenuHeight = least - FTopHeight;
    if (FWindowState == swsMax && FormManagerLink() && !FormManagerLink()->MDIMaximized())
      FormManagerLink()->SetMDIMax(true);
  }
}

void TVuvAdidForm::Subclass() {
  // Installs the thunk with the W or A setter matching the window's Unicode state, so the window
  // procedure is replaced consistently. FOldWndProc keeps the previous procedure for
  // RestoreWndProc.
  FObjectInstance = MakeObjectInstance(MakeMethod<&TVuvAdidForm::WinWndProc>(this));
  LONG_PTR instance = reinterpret_cast<LONG_PTR>(FObjectInstance);
  if (FUnicode)
    FOldWndProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(FHandle, GWLP_WNDPROC, instance));
  else
    FOldWndProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(FHandle, GWLP_WNDPROC, instance));
}

// Undoes Subclass in reverse order: the form's WindowProc, then the raw window procedure, and only
// then frees the thunk, once the window no longer calls it.
void TVuvAdidForm::RestoreWndProc() {
  if (!FObjectInstance) return;
  if (FForm && FOldWindowProc) {
    FForm->WindowProc = FOldWindowProc;
    FOldWindowProc = nullptr;
  }
  LONG_PTR old = reinterpret_cast<LONG_PTR>(FOldWndProc);
  if (FUnicode)
    SetWindowLongPtrW(FHandle, GWLP_WNDPROC, old);
  else
    SetWindowLongPtrA(FHandle, GWLP_WNDPROC, old);
  FreeObjectInstance(FObjectInstance);
  FObjectInstance = nullptr;
}

namespace {
// The size of one frame of a border image across its strip; a frame count below 1 counts as 1.
int FrameExtent(const TDataSkinObject* Border, bool Stacked) {
  if (!Border || !Border->Bitmap) return 0;
  // Stacked frames divide the height and side-by-side frames divide the width. A top bitmap 120
  // tall with FrameCount 4 gives 30.
  int count = Border->FrameCount < 1 ? 1 : Border->FrameCount;
  return Stacked ? Border->Bitmap->Height() / count : Border->Bitmap->Width() / count;
}
}  // namespace

void TVuvAdidForm::InitSkinData() {
  if (!FSkinData || FSkinData->Empty) return;
  // Cached border maps are dropped because the border extents may change below.
  for (TBorderMap& cached : FBorderMaps) cached.Map.reset();
  if (FBorderStyle == sbsNone) {
    FLeftWidth = FTopHeight = FRightWidth = FBottomHeight = 0;
    FMenuHeight = 0;
  } else {
    // The top and bottom borders use stacked frames; the left and right borders sit side by side.
    FTopHeight = FrameExtent(FSkinData->BorderTop.get(), true);
    FLeftWidth = FrameExtent(FSkinData->BorderLeft.get(), false);
    FRightWidth = FrameExtent(FSkinData->BorderRight.get(), false);
    FBottomHeight = FrameExtent(FSkinData->BorderBottom.get(), true);
  }
  CreateSysbtn();
}

bool TVuvAdidForm::HasSkinnedFrame() const {
  // A skin without a title strip or borders leaves the frame to the system.
  return FSkinFrame && (FTopHeight > 0 || FLeftWidth > 0 || FRightWidth > 0 || FBottomHeight > 0);
}

void TVuvAdidForm::GetBorderSize() {
  RECT client{}, window{};
  GetClientRect(FHandle, &client);
  GetWindowRect(FHandle, &window);
  FClientRect = client;
  // The standard frame is the difference between window and client size. A window of 816x639 with
  // a client of 800x600 gives 16 and 39.
  FStdFrameSize = RECT{0, 0, (window.right - window.left) - (client.right - client.left),
                       (window.bottom - window.top) - (client.bottom - client.top)};
  FFrameChanged = FSkinFrame;
}

void TVuvAdidForm::GetWindowstate() {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(FHandle, &wp)) return;
  // All three minimized show commands map to swsMin, only SW_SHOWMAXIMIZED maps to swsMax, and
  // everything else is normal.
  switch (wp.showCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      FWindowState = swsMin;
      break;
    case SW_SHOWMAXIMIZED:
      FWindowState = swsMax;
      break;
    default:
      FWindowState = swsNormal;
  }
}

void TVuvAdidForm::GetFormstyle() {
  FFormStyle = sfsNormal;
  // The first child of class MDIClient makes this an MDI frame and is registered with the manager.
  // Without one the style stays normal.
  for (HWND child = GetTopWindow(FHandle); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowClassname(child) == "MDIClient") {
      FFormStyle = sfsMDIform;
      FMDIClient = child;
      if (TFormManagerLink* manager = FormManagerLink()) manager->SetMDIClient(child, FForm);
      break;
    }
  }
}

// Flag 1 re-reads the client rectangle, while other flags take the client size from the form. Flag
// 0 on a dialog class also widens the window to fit its caption.
void TVuvAdidForm::ResizeForm(int Flag) {
  // A maximized window keeps its size and only has its frame recalculated.
  if (FWindowState == swsMax) {
    Refresh();
    return;
  }
  if (FDialogClass || FState == fsSkinChanging) GetClientRect(FHandle, &FClientRect);
  int L = FLeftWidth, T = FTopHeight, R = FRightWidth, B = FBottomHeight;
  int width = FClientRect.right + L + R;
  if (Flag == 1) {
    GetClientRect(FHandle, &FClientRect);
  } else if (FForm) {
    width = FForm->ClientWidth() + L + R;
    // For a window that is not an MDI child, the menu height is subtracted here because it is
    // added back into the height below.
    FClientRect.bottom = IsMDIChild() ? FForm->ClientHeight() : FForm->ClientHeight() - FMenuHeight;
  }
  // For example, a client of 300 with T 30, B 8 and a menu of 20 gives a height of 358.
  int height = FClientRect.bottom + T + B + FMenuHeight;
  if (Flag == 0 && FDialogClass) {
    FCaptionText = GetFormCaption(FHandle);
    TWindowFrameDC dc(FHandle);
    int needed = width;
    if (dc.Get() && FCaptionFont) {
      HGDIOBJ old = SelectObject(dc.Get(), FCaptionFont->Handle());
      SIZE extent{};
      GetTextExtentPoint32W(dc.Get(), FCaptionText.c_str(), static_cast<int>(FCaptionText.size()),
                            &extent);
      SelectObject(dc.Get(), old);
      FCaptionWidth = extent.cx;
      needed = FSkinData->Title->Margins.left + FCaptionWidth + FSkinData->Title->Margins.right;
    }
    if (width < needed) {
      // Children shift right by half the widening so they stay centred. A width of 200 needing 260
      // shifts each child by 30.
      int shift = (needed - width) / 2;
      for (HWND child = GetTopWindow(FHandle); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, FHandle, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(
            child, nullptr, r.left + shift, r.top, 0, 0,
            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING | SWP_NOOWNERZORDER);
      }
      width = needed;
    }
  }
  SetWindowPos(FHandle, nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TVuvAdidForm::EnableSysbtn(bool Show) {
  if (!FFormIcons.Contains(sbicaption)) return;
  // The current style is re-read so that only WS_CAPTION changes, and FStyle caches the result.
  FStyle = GetWindowLongA(FHandle, GWL_STYLE);
  if (Show)
    FStyle |= WS_CAPTION;
  else
    FStyle &= ~WS_CAPTION;
  SetWindowLongA(FHandle, GWL_STYLE, FStyle);
}

void TVuvAdidForm::UpdateStyle(bool Hide) {
  // The guard is the opposite of EnableSysbtn's: WS_SYSMENU is touched only on windows without the
  // caption icon.
  if (FFormIcons.Contains(sbicaption)) return;
  LONG style = GetWindowLongA(FHandle, GWL_STYLE);
  LONG wanted = style;
  if (Hide)
    wanted &= ~WS_SYSMENU;
  else if (FSystemMenu)
    wanted |= WS_SYSMENU;
  FStyle = wanted;
  // Writing an unchanged style would still cost a server round trip per frame paint.
  if (wanted != style) SetWindowLongA(FHandle, GWL_STYLE, wanted);
}

void TVuvAdidForm::Refresh() {
  // SWP_FRAMECHANGED makes the system recompute the non-client area without moving or resizing the
  // window.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TVuvAdidForm::RePaint(HWND Window) {
  InvalidateRect(Window, nullptr, TRUE);
  UpdateWindow(Window);
}

void TVuvAdidForm::KeepClient() {
  if (!FForm) return;
  // The client size is read before anything is set, because setting the height may change it. The
  // outer size is then the client plus the skinned borders and menu.
  int clientWidth = FForm->ClientWidth();
  int clientHeight = FForm->ClientHeight();
  FForm->SetHeight(clientHeight + FTopHeight + FBottomHeight + FMenuHeight);
  FForm->SetWidth(clientWidth + FLeftWidth + FRightWidth);
}

// --- Link of the control skins ----------------------------------------------------------------

HWND TVuvAdidForm::FormHandle() const {
  return FHandle;
}

int TVuvAdidForm::FormState() const {
  return FState;
}

TCanvas* TVuvAdidForm::ControlCanvas() const {
  return FControlCanvas.get();
}

TComponent* TVuvAdidForm::FormComponent() {
  return this;
}
