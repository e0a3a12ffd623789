// The caption buttons: made from the skin's button list, shown or hidden by their visibility
// codes, placed, drawn in their normal, pressed, hot and disabled looks, and the title strip's
// mouse handling that presses and releases them.
#include "FormManagerLink.h"
#include "SkinDraw.h"
#include "SkinMessages.h"
#include "Vuvadidform.h"

// --- Non-client objects -----------------------------------------------------------------------

void TNCObject::MouseEnter() {
  // hot is a reference to the form's own field, so the MouseLeave call below, which clears that
  // field, is seen here at once. A different hot object is left first and redrawn normal. Entering
  // again while already hot returns without a redraw, so repeated moves over one button do not
  // repaint it. Otherwise this object becomes the one hot object and draws in state 3, the hot
  // look.
  TNCObject*& hot = FSkinForm->FHotObject;
  if (hot && hot != this) hot->MouseLeave();
  if (hot == this || !FVisible) return;
  hot = this;
  FDrawState = 3;
  Draw();
}

// Leaving clears the form's hot object and redraws in state 1, the normal look. An invisible
// object returns before either step, so it stays hot if it was.
void TNCObject::MouseLeave() {
  if (!FVisible) return;
  FSkinForm->FHotObject = nullptr;
  FDrawState = 1;
  Draw();
}

// The same handover as MouseEnter, but this draws state 2, the pressed look, even when the object
// is already hot, so every press repaints.
void TNCObject::MouseDown() {
  TNCObject*& hot = FSkinForm->FHotObject;
  if (hot && hot != this) hot->MouseLeave();
  if (!FVisible) return;
  hot = this;
  FDrawState = 2;
  Draw();
}

// A release goes back to the hot look (3), not the normal one. It leaves the hot object as it is.
void TNCObject::MouseUp() {
  if (!FVisible) return;
  FDrawState = 3;
  Draw();
}

// The draw state is the frame PaintSysbtn picks: 1 normal, 2 pressed, 3 hot.
void TWinSysButton::Draw() {
  FSkinForm->DrawSysbtn(this, FDrawState);
}

// --- Caption buttons --------------------------------------------------------------------------

void TVuvAdidForm::DeleteSysbtn() {
  // The buttons are owned by FSysButtons, so the hot and pressed pointers are cleared before
  // clear(). Otherwise the mouse handlers and OnTimer would keep pointers to deleted buttons.
  for (auto& button : FSysButtons) {
    if (FHotObject == button.get()) FHotObject = nullptr;
    if (FPressedObject == button.get()) FPressedObject = nullptr;
  }
  FSysButtons.clear();
  FSysButtonCount = 0;
}

namespace {

// Actions 3 and 11 draw the window's icon instead of the button image. Action 12 shares their
// system-menu click in SysBtnAction but draws from its bitmap.
bool IsIconAction(int Action) {
  return Action == 3 || Action == 11;
}

// A frame count below 1 counts as 1, so the width division in PlaceSysbtns never divides by zero.
int FrameCountOf(const TDataSkinSysButton* Data) {
  return Data->FrameCount < 1 ? 1 : Data->FrameCount;
}

bool HasImage(const TDataSkinSysButton* Data) {
  return Data->Bitmap && !Data->Bitmap->Empty();
}

}  // namespace

// The list is rebuilt from scratch, with one button per skin entry and every button enabled.
// SysBtnVisible later disables the maximise and minimise buttons when their icons are missing. For
// an icon button the icon bitmap is filled and copied into that entry's empty Bitmap and into the
// skin's empty AppIcon. Its FrameCount is forced to 1, since an icon has a single look.
void TVuvAdidForm::CreateSysbtn() {
  DeleteSysbtn();
  if (!FSkinData) return;
  FSysButtonCount = static_cast<int>(FSkinData->SysButtons.size());
  for (auto& data : FSkinData->SysButtons) {
    auto button = std::make_unique<TWinSysButton>(this, data.get());
    button->FEnabled = 1;
    if (IsIconAction(data->Action)) {
      // The manager may skin a window of another thread from its own; that window's icon is
      // taken on its own thread at CN_SkinActive, only the size is needed now.
      if (GetWindowThreadProcessId(FHandle, nullptr) == GetCurrentThreadId())
        GetIcon(FIconBitmap.get());
      else
        SizeIconBitmap(FIconBitmap.get());
      if (data->Bitmap->Empty()) data->Bitmap->Assign(FIconBitmap.get());
      if (FSkinData->AppIcon->Empty()) FSkinData->AppIcon->Assign(FIconBitmap.get());
      data->FrameCount = 1;
    }
    FSysButtons.push_back(std::move(button));
  }
}

bool TVuvAdidForm::SysBtnVisible(int Index) {
  if (Index < 0 || Index >= static_cast<int>(FSysButtons.size())) return false;
  TWinSysButton* button = FSysButtons[Index].get();
  const TDataSkinSysButton* data = button->FData;
  const bool max = FFormIcons.Contains(sbiMax), min = FFormIcons.Contains(sbiMin);
  const bool system = FFormIcons.Contains(sbisystem);
  auto holds = [&](int Code, bool First) {
    if (Code >= 10 && Code <= 99) return false;
    if (Code >= 201 && Code <= 999) return true;
    if (Code >= 1000 && Code <= 2000)
      return !First || SendMessageA(FHandle, CN_SkinButtonVisible, static_cast<WPARAM>(Code),
                                    static_cast<LPARAM>(data->Action)) > 0;
    switch (Code) {
      case 0:
        return true;
      case 1:
        return FWindowState == swsMax;
      case 2:
        return FWindowState != swsMax;
      case 3:
        return FActive != 0;
      case 4:
        return FActive == 0;
      case 6:
      case 8:
        // Codes 6 and 8 need a minimise or maximise icon; as the first code they also need the
        // system icon.
        return (min || max) && (system || !First);
      case 7:
        return !max;
      case 9:
        return !min;
      case 100:
        return MDIChildMax() && FMenuBar != nullptr;
      case 200:
        return !FDialogClass && FBorderStyle == sbsDialog;
      default:  // -1, 5, anything above 2000 or below -1
        return false;
    }
  };
  // Visibility1 is tested with First false. For it, codes 6 and 8 skip the system-icon check, and
  // codes 1000..2000 hold without asking the window.
  bool visible = holds(data->Visibility, true) && holds(data->Visibility1, false);
  // The close button (0) hides without the system icon. Maximise (1) and minimise (2) stay visible
  // but are disabled without their icon. The icon and menu buttons (3, 11, 12) hide on dialog
  // borders.
  switch (data->Action) {
    case 0:
      visible = visible && system;
      break;
    case 1:
      button->FEnabled = max && system;
      break;
    case 2:
      button->FEnabled = min && system;
      break;
    case 3:
    case 11:
    case 12:
      visible = visible && FBorderStyle != sbsDialog;
      break;
  }
  button->FVisible = visible;
  return visible;
}

namespace {
// Aligns 2, 3, 8 and 9 place a button against the caption text, so they need the FCaptionRect that
// DrawLine sets. The other aligns go by the window edges.
bool FollowsCaption(int Align) {
  return Align == 2 || Align == 3 || Align == 8 || Align == 9;
}
}  // namespace

// Only the group that matches Caption is placed. Each rect is emptied first, so a hidden or
// imageless button keeps an empty rect that FindBtn never hits. The width is one frame of the
// image: 60 pixels with 3 frames gives a 20-pixel button.
void TVuvAdidForm::PlaceSysbtns(bool Caption) {
  // The text must stop before every right-aligned button: the clip is their leftmost edge.
  int clipRight = 0;
  for (int i = 0; i < static_cast<int>(FSysButtons.size()); ++i) {
    TWinSysButton* button = FSysButtons[i].get();
    const TDataSkinSysButton* data = button->FData;
    if (FollowsCaption(data->Align) != Caption) continue;
    button->FRect = RECT{};
    if (!SysBtnVisible(i) || !HasImage(data)) continue;
    const int w = data->Bitmap->Width() / FrameCountOf(data), h = data->Bitmap->Height();
    int x = 0, y = 0;
    switch (data->Align) {
      case 0:
        x = data->Xcoord;
        y = data->Ycoord;
        break;
      case 1:
        // Align 1 counts Xcoord from the right window edge: width 400 with Xcoord 30 gives x 370.
        // clipRight starts at 0, meaning none yet, and then keeps the smallest such x.
        x = FWindowWidth - data->Xcoord;
        y = data->Ycoord;
        clipRight = clipRight > 0 ? Min(clipRight, x) : x;
        break;
      case 2:
      case 8:
        // Align 2/8 sits Xcoord pixels left of the caption text, and 3/9 sits Xcoord pixels right
        // of it.
        x = FCaptionRect.left - w - data->Xcoord;
        y = data->Ycoord;
        break;
      case 3:
      case 9:
        x = FCaptionRect.right + data->Xcoord;
        y = data->Ycoord;
        break;
      case 100:
        // Align 100 sits in the menu bar, inside the right border and the menu image's left
        // margin, centred vertically. With FMenuHeight 20 and h 14 it lands 3 pixels below
        // FTopHeight.
        x = FWindowWidth - data->Xcoord - FRightWidth;
        if (FSkinData->MenuBar && FSkinData->MenuBar->Bitmap &&
            !FSkinData->MenuBar->Bitmap->Empty())
          x -= FSkinData->MenuBar->Margins.left;
        y = FTopHeight + (FMenuHeight - h) / 2;
        break;
    }
    button->FRect = RECT{x, y, x + w, y + h};
  }
  // With no align-1 button placed in this call, the earlier clip stays. Calls with Caption true
  // never place align 1.
  if (clipRight > 0) FCaptionClipRight = clipRight;
}

// DrawLine runs PlaceSysbtns(false) and sets the flag, so this call skips that repeat. Clearing
// the flag makes the next call without a caption draw place them again.
void TVuvAdidForm::SetSysbtnRect() {
  // The caption placed the buttons that do not follow its text already (to clip the text
  // before them); only the ones placed beside the text are left.
  if (!FFixedButtonsPlaced) PlaceSysbtns(false);
  FFixedButtonsPlaced = false;
  PlaceSysbtns(true);
}

// A visible button draws frame 1 when the form is active and the button enabled, else frame 4, the
// disabled look. Images with fewer than 4 frames always draw frame 1. Visibility-100 buttons are
// skipped here, though PaintSysbtn still draws them.
void TVuvAdidForm::DrawAllSysbtn(TCanvas* Canvas, const RECT&) {
  for (auto& button : FSysButtons) {
    const TDataSkinSysButton* data = button->FData;
    if (!button->FVisible || !HasImage(data) || data->Visibility == 100) continue;
    int frame = FActive && button->FEnabled ? 1 : 4;
    if (FrameCountOf(data) < 4) frame = 1;
    if (IsIconAction(data->Action))
      DrawIcon(Canvas->Handle(), button->FRect);
    else
      DrawRect1(Canvas->Handle(), button->FRect, data->Bitmap.get(), frame, FrameCountOf(data),
                true);
  }
}

// The frame follows the draw state, with values below 1 becoming 1. A disabled button takes 4. A
// visibility-100 button turns its hot look (3) into 4. A frame beyond the image falls back to 1: a
// 3-frame image that is disabled draws frame 1.
void TVuvAdidForm::PaintSysbtn(HDC DC, TWinSysButton* Button, int DrawState) {
  const TDataSkinSysButton* data = Button->FData;
  if (!HasImage(data)) return;
  const int count = FrameCountOf(data);
  int frame = DrawState < 1 ? 1 : DrawState;
  if (!Button->FEnabled) frame = 4;
  if (data->Visibility == 100 && frame == 3) frame = 4;
  if (frame > count) frame = 1;
  if (IsIconAction(data->Action))
    DrawIcon(DC, Button->FRect);
  else
    DrawRect1(DC, Button->FRect, data->Bitmap.get(), frame, count, true);
}

// Paints straight onto the window frame DC, so hover and press repaint only one button. This
// happens only while skinned or changing skin, and only for a placed button.
void TVuvAdidForm::DrawSysbtn(TWinSysButton* Button, int DrawState) {
  if (!Button || !Button->FVisible) return;
  if (FState != fsSkinned && FState != fsSkinChanging) return;
  if (Button->FRect.right <= Button->FRect.left) return;
  TWindowFrameDC dc(FHandle);
  if (dc.Get()) PaintSysbtn(dc.Get(), Button, DrawState);
}

// Returns the first match in list order. Buttons with a negative action are never hit, so the
// mouse passes through them.
TWinSysButton* TVuvAdidForm::FindBtn(POINT P) {
  for (auto& button : FSysButtons)
    if (button->FVisible && button->FData && button->FData->Action >= 0 &&
        PtInRect(&button->FRect, P))
      return button.get();
  return nullptr;
}

// The 16-bit cast keeps negative screen coordinates on multi-monitor set-ups negative. The client
// point is shifted by the left border and the title and menu heights, into the space of the
// buttons' FRect. A minimised MDI child returns the client point unshifted.
POINT TVuvAdidForm::GetWinXY(int X, int Y) {
  POINT p{static_cast<int16_t>(X), static_cast<int16_t>(Y)};
  ScreenToClient(FHandle, &p);
  if (IsMDIChild() && FWindowState == swsMin) return p;
  p.x += FLeftWidth;
  p.y += FTopHeight + FMenuHeight;
  return p;
}

namespace {
int MessageX(LPARAM LParam) {
  return static_cast<int16_t>(LOWORD(LParam));
}
int MessageY(LPARAM LParam) {
  return static_cast<int16_t>(HIWORD(LParam));
}
}  // namespace

// Only the default answers "nowhere" and "caption" are changed. Points more than 3 pixels down
// become caption, and points below the title strip become menu when a menu shows. With FTopHeight
// 30 and FMenuHeight 20, y 10 gives HTCAPTION and y 35 gives HTMENU.
void TVuvAdidForm::WMNCHitTest(TMessage& Message) {
  Default(Message);
  if (Message.Result != HTNOWHERE && Message.Result != HTCAPTION) return;
  POINT p = GetWinXY(MessageX(Message.LParam), MessageY(Message.LParam));
  if (p.y > 3) Message.Result = HTCAPTION;
  if (p.y > FTopHeight && FMenuHeight > 0) Message.Result = HTMENU;
}

// An inactive window tracks no hot button and passes nothing to Default.
void TVuvAdidForm::WMNCMouseMove(TMessage& Message) {
  if (!FActive) {
    Message.Result = 0;
    return;
  }
  // A press whose release went elsewhere (outside the window) is forgotten once the button is up.
  if (FPressedObject && GetKeyState(VK_LBUTTON) >= 0) FPressedObject = nullptr;
  POINT p = GetWinXY(MessageX(Message.LParam), MessageY(Message.LParam));
  if (TWinSysButton* button = FindBtn(p)) {
    button->MouseEnter();
    Message.Result = 0;
    return;
  }
  // Away from every button the hot one is left before default handling.
  if (FHotObject) FHotObject->MouseLeave();
  FHotObject = nullptr;
  Default(Message);
}

// A press on a button brings an inactive window to the front, draws the pressed look and remembers
// the button in FPressedObject. The message does not reach Default.
void TVuvAdidForm::WMNCLButtonDown(TMessage& Message) {
  POINT p = GetWinXY(MessageX(Message.LParam), MessageY(Message.LParam));
  FPressedObject = nullptr;
  if (TWinSysButton* button = FindBtn(p)) {
    if (!FActive) SetForegroundWindow(FHandle);
    button->MouseDown();
    FPressedObject = button;
    Message.Result = 0;
    return;
  }
  // A maximised window cannot be dragged by its caption.
  if (FWindowState == swsMax && FActive && Message.WParam == HTCAPTION) Message.WParam = HTMENU;
  Default(Message);
}

// The pressed button is forgotten on every release. A release over a button that is not hot does
// nothing, but the message is still kept from Default.
void TVuvAdidForm::WMNCLButtonUp(TMessage& Message) {
  POINT p = GetWinXY(MessageX(Message.LParam), MessageY(Message.LParam));
  TNCObject* pressed = FPressedObject;
  FPressedObject = nullptr;
  if (TWinSysButton* button = FindBtn(p)) {
    if (FHotObject == button) {
      button->MouseUp();
      // Only the button the press went down on acts: a press on one button and a release
      // over another does nothing.
      if (pressed == button) SysBtnAction(MessageX(Message.LParam), MessageY(Message.LParam));
    }
    Message.Result = 0;
    return;
  }
  Default(Message);
}

// A right click on the caption opens the system menu at the cursor's screen point; MDI children
// get the default handling.
void TVuvAdidForm::WMNCRButtonUp(TMessage& Message) {
  if (Message.WParam == HTCAPTION && !IsMDIChild()) {
    PopSysmenu(POINT{MessageX(Message.LParam), MessageY(Message.LParam)});
    Message.Result = 0;
    return;
  }
  Default(Message);
}

// Double clicking the icon button closes the window, with the timer stopped first. Double clicks
// on other buttons are swallowed.
void TVuvAdidForm::WMNCLBUTTONDBLCLK(TMessage& Message) {
  POINT p = GetWinXY(MessageX(Message.LParam), MessageY(Message.LParam));
  if (TWinSysButton* button = FindBtn(p)) {
    // SC_CLOSE goes through the system-menu check in WMSysCommand.
    if (IsIconAction(button->FData->Action)) {
      if (FTimer) FTimer->SetEnabled(false);
      PostMessageA(FHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    Message.Result = 0;
    return;
  }
  // Elsewhere a maximised or minimised window is restored, and a normal one is maximised when it
  // has the maximise icon.
  if (FWindowState == swsMax || FWindowState == swsMin)
    Restore();
  else if (FFormIcons.Contains(sbiMax))
    Maximize();
  else
    Default(Message);
}

// Acts on the hot button, not on X and Y; the coordinates only place the system menu one pixel
// right of and below the click. Each action has a second code with the same effect. Non-negative
// actions not listed are posted as CN_SkinButtonAction, with the action in WParam.
void TVuvAdidForm::SysBtnAction(int X, int Y) {
  auto* button = dynamic_cast<TWinSysButton*>(FHotObject);
  if (!button || !button->FData) return;
  const int action = button->FData->Action;
  switch (action) {
    case 0:
      // A failed CheckSysmenu returns without closing; otherwise the timer stops before SC_CLOSE
      // is posted.
      if (!CheckSysmenu()) return;
      if (FTimer) FTimer->SetEnabled(false);
      PostMessageA(FHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    case 1:
    case 22:
      if (button->FEnabled) Maximize();
      return;
    case 2:
    case 23:
      if (button->FEnabled) Minimize();
      return;
    case 3:
    case 11:
    case 12:
      PopSysmenu(POINT{X + 1, Y + 1});
      return;
    case 7:
    case 60:
      MDIChildAction(SC_MINIMIZE);
      return;
    case 8:
    case 61:
      MDIChildAction(SC_RESTORE);
      return;
    case 9:
    case 62:
      MDIChildAction(SC_CLOSE);
      return;
    default:
      if (action >= 0) PostMessageA(FHandle, CN_SkinButtonAction, static_cast<WPARAM>(action), 0);
  }
}

// Works only on an MDI frame with a client window. The command goes to the active child, and with
// no active child nothing happens.
void TVuvAdidForm::MDIChildAction(WPARAM Command) {
  if (FFormStyle != sfsMDIform || !FMDIClient) return;
  HWND active = reinterpret_cast<HWND>(SendMessageA(FMDIClient, WM_MDIGETACTIVE, 0, 0));
  if (active) SendMessageA(active, WM_SYSCOMMAND, Command, 0);
}

// Polls the cursor and leaves the hot button once the cursor is outside it, which covers a cursor
// that left the window without another non-client move. This is skipped during a menu loop.
void TVuvAdidForm::OnTimer(TObject*) {
  if (FMenuLoop || !FHotObject) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT p = GetWinXY(cursor.x, cursor.y);
  if (!PtInRect(&FHotObject->FRect, p)) {
    FHotObject->MouseLeave();
    FHotObject = nullptr;
  }
}

// Maximising an already maximised window restores it. The state is set before SC_MAXIMIZE is
// posted, because the command runs later, and the hot object is cleared.
void TVuvAdidForm::Maximize() {
  if (FWindowState == swsMax) {
    Restore();
    return;
  }
  if (IsMDIChild()) {
    // The other children's frames change under it: their procedures may destroy this one.
    std::weak_ptr<bool> alive = FLifeToken;
    if (TFormManagerLink* manager = FormManagerLink()) manager->SetMDIMax(true);
    if (alive.expired() || FState == fsDestroyed) return;
  }
  FWindowState = swsMax;
  PostMessageA(FHandle, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  FHotObject = nullptr;
}

// The state is normal at once, before the posted SC_RESTORE runs.
void TVuvAdidForm::Restore() {
  FWindowState = swsNormal;
  PostMessageA(FHandle, WM_SYSCOMMAND, SC_RESTORE, 0);
}

// Minimising an already minimised window restores it; otherwise UpdateStyle(false) runs before
// SC_MINIMIZE is posted.
void TVuvAdidForm::Minimize() {
  if (FWindowState == swsMin) {
    Restore();
    return;
  }
  FWindowState = swsMin;
  UpdateStyle(false);
  PostMessageA(FHandle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}
