// The title strip's mouse handling and the caption bar's entry points. Caption text, icon,
// caption buttons and the skinned system menu are drawn by their own unit later; until then
// the entry points draw nothing and the window's own procedure keeps the clicks.
#include "FormManagerLink.h"
#include "Vuvadidform.h"

// --- Non-client objects -----------------------------------------------------------------------

void TNCObject::MouseEnter() {
  TNCObject*& hot = FSkinForm->FHotObject;
  if (hot && hot != this) hot->MouseLeave();
  if (hot == this || !FVisible) return;
  hot = this;
  FDrawState = 3;
  Draw();
}

void TNCObject::MouseLeave() {
  if (!FVisible) return;
  FSkinForm->FHotObject = nullptr;
  FDrawState = 1;
  Draw();
}

void TNCObject::MouseDown() {
  TNCObject*& hot = FSkinForm->FHotObject;
  if (hot && hot != this) hot->MouseLeave();
  if (!FVisible) return;
  hot = this;
  FDrawState = 2;
  Draw();
}

void TNCObject::MouseUp() {
  if (!FVisible) return;
  FDrawState = 3;
  Draw();
}

void TWinSysButton::Draw() {
  FSkinForm->DrawSysbtn(this, FDrawState);
}

// --- Caption buttons --------------------------------------------------------------------------

void TVuvAdidForm::DeleteSysbtn() {
  for (auto& button : FSysButtons)
    if (FHotObject == button.get()) FHotObject = nullptr;
  FSysButtons.clear();
  FSysButtonCount = 0;
}

void TVuvAdidForm::CreateSysbtn() {
  DeleteSysbtn();
}

bool TVuvAdidForm::SysBtnVisible(int Index) {
  if (Index < 0 || Index >= static_cast<int>(FSysButtons.size())) return false;
  return FSysButtons[Index]->FVisible != 0;
}

void TVuvAdidForm::SetSysbtnRect() {}

void TVuvAdidForm::DrawAllSysbtn(TCanvas*, const RECT&) {}

void TVuvAdidForm::DrawSysbtn(TWinSysButton*, int) {}

TWinSysButton* TVuvAdidForm::FindBtn(POINT P) {
  for (auto& button : FSysButtons)
    if (button->FVisible && button->FData && button->FData->Action >= 0 &&
        PtInRect(&button->FRect, P))
      return button.get();
  return nullptr;
}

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

void TVuvAdidForm::WMNCHitTest(TMessage& Message) {
  Default(Message);
  if (Message.Result != HTNOWHERE && Message.Result != HTCAPTION) return;
  POINT p = GetWinXY(MessageX(Message.LParam), MessageY(Message.LParam));
  if (p.y > 3) Message.Result = HTCAPTION;
  if (p.y > FTopHeight && FMenuHeight > 0) Message.Result = HTMENU;
}

void TVuvAdidForm::WMNCMouseMove(TMessage& Message) {
  if (!FActive) {
    Message.Result = 0;
    return;
  }
  POINT p = GetWinXY(MessageX(Message.LParam), MessageY(Message.LParam));
  if (TWinSysButton* button = FindBtn(p)) {
    button->MouseEnter();
    Message.Result = 0;
    return;
  }
  if (FHotObject) FHotObject->MouseLeave();
  FHotObject = nullptr;
  Default(Message);
}

void TVuvAdidForm::WMNCLButtonDown(TMessage& Message) {
  POINT p = GetWinXY(MessageX(Message.LParam), MessageY(Message.LParam));
  if (TWinSysButton* button = FindBtn(p)) {
    if (!FActive) SetForegroundWindow(FHandle);
    button->MouseDown();
    Message.Result = 0;
    return;
  }
  // A maximised window cannot be dragged by its caption.
  if (FWindowState == swsMax && FActive && Message.WParam == HTCAPTION) Message.WParam = HTMENU;
  Default(Message);
}

void TVuvAdidForm::WMNCLButtonUp(TMessage& Message) {
  POINT p = GetWinXY(MessageX(Message.LParam), MessageY(Message.LParam));
  if (TWinSysButton* button = FindBtn(p)) {
    if (FHotObject == button) button->MouseUp();
    Message.Result = 0;
    return;
  }
  Default(Message);
}

void TVuvAdidForm::WMNCRButtonUp(TMessage& Message) {
  // The skinned system menu comes with the caption bar; the system keeps the click until then.
  Default(Message);
}

void TVuvAdidForm::WMNCLBUTTONDBLCLK(TMessage& Message) {
  POINT p = GetWinXY(MessageX(Message.LParam), MessageY(Message.LParam));
  if (TWinSysButton* button = FindBtn(p)) {
    if (button->FData->Action == 3 || button->FData->Action == 11) {
      if (FTimer) FTimer->SetEnabled(false);
      PostMessageA(FHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    Message.Result = 0;
    return;
  }
  if (FWindowState == swsMax || FWindowState == swsMin)
    Restore();
  else if (FFormIcons.Contains(sbiMax))
    Maximize();
  else
    Default(Message);
}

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

void TVuvAdidForm::Maximize() {
  if (FWindowState == swsMax) {
    Restore();
    return;
  }
  if (IsMDIChild())
    if (TFormManagerLink* manager = FormManagerLink()) manager->SetMDIMax(true);
  FWindowState = swsMax;
  PostMessageA(FHandle, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  FHotObject = nullptr;
}

void TVuvAdidForm::Restore() {
  FWindowState = swsNormal;
  PostMessageA(FHandle, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void TVuvAdidForm::Minimize() {
  if (FWindowState == swsMin) {
    Restore();
    return;
  }
  FWindowState = swsMin;
  UpdateStyle(false);
  PostMessageA(FHandle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

// --- Caption text and icon --------------------------------------------------------------------

void TVuvAdidForm::DrawLine(TCanvas*, const RECT&) {}

void TVuvAdidForm::CreateCaptionFont() {
  FCaptionFont = std::make_unique<TFont>();
  // The structure of the pre-Vista layout: every system answers that size.
  struct {
    NONCLIENTMETRICSA Metrics;
  } m{};
  constexpr UINT kClassicSize = 340;
  static_assert(sizeof(NONCLIENTMETRICSA) >= kClassicSize);
  m.Metrics.cbSize = kClassicSize;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kClassicSize, &m.Metrics, 0))
    FCaptionFont->SetLogFont(m.Metrics.lfCaptionFont);
}

void TVuvAdidForm::GetIcon(TBitmap*) {}

void TVuvAdidForm::DrawIcon(HDC, const RECT&) {}
