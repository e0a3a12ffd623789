// TScrollBar: a thin wrapper over the system's SCROLLBAR control.
#include "StdCtrls.h"

VODED_BEGIN_CLASS(TScrollBar)
    .Property("Kind", &TScrollBar::Kind, &TScrollBar::SetKind)
    .Property("Min", &TScrollBar::Min, &TScrollBar::SetMin)
    .Property("Max", &TScrollBar::Max, &TScrollBar::SetMax)
    .Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition)
    .Property("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize)
    .Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange)
    .Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange)
    .Property("OnChange", &TScrollBar::OnChange)
    .Property("OnScroll", &TScrollBar::OnScroll) VODED_END_CLASS

    TScrollBar::TScrollBar(TComponent* AOwner)
    : TWinControl(AOwner) {
  FControlStyle = {csDoubleClicks};
  // The height is the system's height for a horizontal scroll bar.
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  SetTabStop(true);
}

void TScrollBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SubClassOf = "SCROLLBAR";
  Params.Style |= FKind == sbHorizontal ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::CreateWindowDone() {
  UpdateInfo();
}

// Pushes range, page and position to the window in one call. It does nothing before the window
// exists, and CreateWindowDone calls it once the window is made.
void TScrollBar::UpdateInfo() {
  if (!HandleAllocated()) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  info.nMin = FMin;
  info.nMax = FMax;
  info.nPage = static_cast<UINT>(FPageSize);
  info.nPos = FPosition;
  SetScrollInfo(FHandle, SB_CTL, &info, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  // Width and height are swapped so the bar turns with its kind, except while loading.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  RecreateWnd();
}

void TScrollBar::SetPageSize(int Value) {
  // Values outside 0 to the size of the range are ignored; for example, Min 0 and Max 99 allow a
  // page of at most 100.
  if (FPageSize == Value || Value < 0 || Value > FMax - FMin + 1) return;
  FPageSize = Value;
  UpdateInfo();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  // The position is clamped into the new range and the page trimmed to fit it; Change runs only if
  // the position actually moved.
  if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
  if (APosition < AMin) APosition = AMin;
  if (APosition > AMax) APosition = AMax;
  const bool moved = APosition != FPosition;
  FMin = AMin;
  FMax = AMax;
  if (FPageSize > FMax - FMin + 1) FPageSize = FMax - FMin + 1;
  FPosition = APosition;
  UpdateInfo();
  if (moved) Change();
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(TMessage& Message) {
  const int code = LOWORD(Message.WParam);
  // Scroll codes past SB_ENDSCROLL are ignored; SB_ENDSCROLL itself keeps the position but still
  // reaches OnScroll.
  if (code > SB_ENDSCROLL) return;
  int pos = FPosition;
  // This is the highest position the thumb can take with a page: Min 0, Max 100 and PageSize 10
  // give 91.
  const int top = FMax - (FPageSize > 0 ? FPageSize - 1 : 0);
  switch (code) {
    case SB_LINEUP:
      pos -= FSmallChange;
      break;
    case SB_LINEDOWN:
      pos += FSmallChange;
      break;
    case SB_PAGEUP:
      pos -= FLargeChange;
      break;
    case SB_PAGEDOWN:
      pos += FLargeChange;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The 16-bit position of the message cuts large ranges short: ask for the 32-bit one.
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      pos = GetScrollInfo(FHandle, SB_CTL, &info) ? info.nTrackPos : HIWORD(Message.WParam);
      break;
    }
    case SB_TOP:
      pos = FMin;
      break;
    case SB_BOTTOM:
      pos = top;
      break;
    default:
      break;
  }
  if (pos < FMin) pos = FMin;
  if (pos > top) pos = top;
  // OnScroll gets the clamped position by reference and may change it before SetPosition applies
  // it.
  Scroll(static_cast<TScrollCode>(code), pos);
  SetPosition(pos);
}

void TScrollBar::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL:
      DoScroll(Message);
      Message.Result = 0;
      return;
    default:
      break;
  }
  TWinControl::Dispatch(Message);
}
