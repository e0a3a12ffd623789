// TProgressBar, TTrackBar and TUpDown: the common controls that show or pick a position in a
// range.
#include "ComCtrls.h"

#include <commctrl.h>

#include "Messages.h"

// --- The shared range ----------------------------------------------------------------------------

VODED_CLASS(TRangeControl)

TRangeControl::TRangeControl(TComponent* AOwner, int AMax, bool Reversible)
    : TWinControl(AOwner), FMax(AMax), FReversible(Reversible) {}

// Values out of order are treated by the Reversible flag. When it is false, a maximum below the
// minimum is raised to it, so SetRange(5, 2) gives 5..5. When it is true, which only TUpDown
// passes here, SetMax(-10) with a minimum of 0 keeps the range 0..-10. SetMin and SetMax both pass
// through here and keep the other end as it is.
void TRangeControl::SetRange(int AMin, int AMax) {
  // This runs before anything is stored, so RangeChanged only ever sees the range that was finally
  // accepted.
  if (!FReversible && AMax < AMin) AMax = AMin;
  FMin = AMin;
  FMax = AMax;
  RangeChanged();
}

// This expects FMin <= FMax, which SetRange guarantees unless the control is Reversible. With
// 0..10, a value of -3 gives 0 and 12 gives 10.
int TRangeControl::Clamped(int Value) const {
  if (Value < FMin) return FMin;
  return Value > FMax ? FMax : Value;
}

// --- Progress bars -----------------------------------------------------------------------------

VODED_BEGIN_CLASS(TProgressBar)
    .Property("Min", &TProgressBar::Min, &TProgressBar::SetMin)
    .Property("Max", &TProgressBar::Max, &TProgressBar::SetMax)
    .Property("Position", &TProgressBar::Position, &TProgressBar::SetPosition)
    .Property("Step", &TProgressBar::Step, &TProgressBar::SetStep)
    .Property("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation)
    .Property("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth) VODED_END_CLASS

    TProgressBar::TProgressBar(TComponent* AOwner)
    : TRangeControl(AOwner, 100, false) {
  // The base constructor gives a range of 0..100 that is not reversible, with the position at 0.
  SetBounds(0, 0, 150, 16);
}

// The common-control class has to be registered before the base builds the window from Params.
// Orientation and Smooth exist only as creation styles, which is why their setters rebuild the
// window.
void TProgressBar::CreateParams(TCreateParams& Params) {
  EnsureCommonControl(ICC_PROGRESS_CLASS);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = PROGRESS_CLASSA;
  if (FOrientation == pbVertical) Params.Style |= PBS_VERTICAL;
  if (FSmooth) Params.Style |= PBS_SMOOTH;
}

// The window starts with its own defaults. The stored range goes first so that the position set
// after it is taken against the stored range.
void TProgressBar::CreateWindowDone() {
  SendMessageA(FHandle, PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
  SendMessageA(FHandle, PBM_SETSTEP, static_cast<WPARAM>(FStep), 0);
  SendMessageA(FHandle, PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

// The stored position is pulled into the new range, so a position of 80 becomes 50 after
// SetMax(50).
void TProgressBar::RangeChanged() {
  FPosition = Clamped(FPosition);
  if (HandleAllocated()) SendMessageA(FHandle, PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
}

// The window can move on its own through PBM_STEPIT, so while one exists its position is read back
// and stored. Without a window, the stored value is returned.
int TProgressBar::Position() {
  if (HandleAllocated()) FPosition = static_cast<int>(SendMessageA(FHandle, PBM_GETPOS, 0, 0));
  return FPosition;
}

void TProgressBar::SetPosition(int Value) {
  // The value is clamped before it is stored, so with a range of 0..100, SetPosition(150) keeps
  // 100 both here and in the window.
  FPosition = Clamped(Value);
  if (HandleAllocated()) SendMessageA(FHandle, PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::SetStep(int Value) {
  // The step is kept even without a window so that CreateWindowDone can hand it over later.
  FStep = Value;
  if (HandleAllocated()) SendMessageA(FHandle, PBM_SETSTEP, static_cast<WPARAM>(Value), 0);
}

void TProgressBar::StepIt() {
  if (HandleAllocated()) {
    // The window advances by its own step, and Position() then copies the result into FPosition.
    SendMessageA(FHandle, PBM_STEPIT, 0, 0);
    Position();
  } else {
    // The window wraps to the minimum past the maximum; so does the stored value.
    FPosition += FStep;
    // With a range of 0..100, a position of 95 and a step of 10, the sum is 105 and wraps to 0 + 5
    // = 5. Clamped catches what the wrap cannot: a step of 250 from 95 gives 345, wraps to 245,
    // and ends at 100, while a negative step below the minimum ends at FMin.
    if (FPosition > FMax) FPosition = FMin + (FPosition - FMax);
    FPosition = Clamped(FPosition);
  }
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  // Returning early on an unchanged value avoids rebuilding the window for nothing. Without a
  // window, the new style is simply picked up by CreateParams when the window is first made.
  if (FOrientation == Value) return;
  FOrientation = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TProgressBar::SetSmooth(bool Value) {
  if (FSmooth == Value) return;
  FSmooth = Value;
  if (HandleAllocated()) RecreateWnd();
}

// --- Track bars --------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TTrackBar)
    .Property("Min", &TTrackBar::Min, &TTrackBar::SetMin)
    .Property("Max", &TTrackBar::Max, &TTrackBar::SetMax)
    .Property("Position", &TTrackBar::Position, &TTrackBar::SetPosition)
    .Property("Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation)
    .Property("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency)
    .Property("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize)
    .Property("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize)
    .Property("TickMarks", &TTrackBar::TickMarks, &TTrackBar::SetTickMarks)
    .Property("TickStyle", &TTrackBar::TickStyle, &TTrackBar::SetTickStyle)
    .Property("OnChange", &TTrackBar::OnChange) VODED_END_CLASS

    TTrackBar::TTrackBar(TComponent* AOwner)
    : TRangeControl(AOwner, 10, false) {
  // The base gives a range of 0..10 that is not reversible. The tab stop lets the keyboard reach
  // the bar.
  SetBounds(0, 0, 150, 45);
  SetTabStop(true);
}

void TTrackBar::CreateParams(TCreateParams& Params) {
  EnsureCommonControl(ICC_BAR_CLASSES);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = TRACKBAR_CLASSA;
  Params.Style |= FOrientation == trVertical ? TBS_VERT : TBS_HORZ;
  // For tsManual, neither NOTICKS nor AUTOTICKS is set. For tsAuto, the tick frequency is sent
  // later by CreateWindowDone.
  switch (FTickStyle) {
    case tsNone:
      Params.Style |= TBS_NOTICKS;
      break;
    case tsAuto:
      Params.Style |= TBS_AUTOTICKS;
      break;
    case tsManual:
      break;
  }
  switch (FTickMarks) {
    case tmBoth:
      Params.Style |= TBS_BOTH;
      break;
    case tmTopLeft:
      Params.Style |= TBS_TOP;  // TBS_LEFT for a vertical bar: the same bit
      break;
    // Bottom/right placement is the track bar's default (TBS_BOTTOM and TBS_RIGHT are zero), so no
    // bit is added.
    case tmBottomRight:
      break;
  }
}

void TTrackBar::CreateWindowDone() {
  // Both ends are sent without a redraw, because the last TBM_SETPOS passes TRUE and repaints once
  // with everything in place.
  SendMessageA(FHandle, TBM_SETRANGEMIN, FALSE, FMin);
  SendMessageA(FHandle, TBM_SETRANGEMAX, FALSE, FMax);
  SendMessageA(FHandle, TBM_SETLINESIZE, 0, FLineSize);
  SendMessageA(FHandle, TBM_SETPAGESIZE, 0, FPageSize);
  // A tick frequency only has an effect on a bar with TBS_AUTOTICKS, which is the style tsAuto
  // adds.
  if (FTickStyle == tsAuto)
    SendMessageA(FHandle, TBM_SETTICFREQ, static_cast<WPARAM>(FFrequency), 0);
  // The position goes last so that it lands inside the range just sent.
  SendMessageA(FHandle, TBM_SETPOS, TRUE, FPosition);
}

void TTrackBar::RangeChanged() {
  if (HandleAllocated()) {
    // The minimum is sent without a redraw and the maximum with one, so the window is repainted
    // after both ends have changed.
    SendMessageA(FHandle, TBM_SETRANGEMIN, FALSE, FMin);
    SendMessageA(FHandle, TBM_SETRANGEMAX, TRUE, FMax);
  }
  // This clamps the stored position into the new range, resends it to the window, and fires
  // OnChange only if the clamping moved it. With the position at 8, SetMax(5) moves it to 5 and
  // reports the change.
  SetPosition(FPosition);
}

void TTrackBar::SetPosition(int Value) {
  Value = Clamped(Value);
  // The position is sent even when it has not changed, so that the window matches after a range
  // change.
  if (HandleAllocated()) SendMessageA(FHandle, TBM_SETPOS, TRUE, Value);
  // OnChange fires only for a real change, whether the program or the user made it.
  if (FPosition == Value) return;
  FPosition = Value;
  Changed();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  // A bar turned on its side; a description gives the size it already has.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  // The rebuilt window takes the new TBS_VERT or TBS_HORZ style from CreateParams.
  if (HandleAllocated()) RecreateWnd();
}

void TTrackBar::SetFrequency(int Value) {
  // The frequency is stored and, if there is a window, sent whatever the tick style.
  FFrequency = Value;
  if (HandleAllocated()) SendMessageA(FHandle, TBM_SETTICFREQ, static_cast<WPARAM>(Value), 0);
}

void TTrackBar::SetLineSize(int Value) {
  FLineSize = Value;
  if (HandleAllocated()) SendMessageA(FHandle, TBM_SETLINESIZE, 0, Value);
}

void TTrackBar::SetPageSize(int Value) {
  FPageSize = Value;
  if (HandleAllocated()) SendMessageA(FHandle, TBM_SETPAGESIZE, 0, Value);
}

void TTrackBar::SetTickMarks(TTickMark Value) {
  // Tick placement and tick style are creation styles, so a change needs a new window.
  if (FTickMarks == Value) return;
  FTickMarks = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TTrackBar::SetTickStyle(TTickStyle Value) {
  if (FTickStyle == Value) return;
  FTickStyle = Value;
  if (HandleAllocated()) RecreateWnd();
}

// This is the one place OnChange is raised, both from SetPosition and from the scroll notices in
// Dispatch.
void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

void TTrackBar::Dispatch(TMessage& Message) {
  // The scroll notices arrive while the user drags or steps the thumb. The window's position is
  // read back, and OnChange fires only when it differs from the stored one. The message is
  // answered with 0 here and not passed on to the base.
  if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) {
    const int position = static_cast<int>(SendMessageA(FHandle, TBM_GETPOS, 0, 0));
    if (position != FPosition) {
      FPosition = position;
      Changed();
    }
    Message.Result = 0;
    return;
  }
  TWinControl::Dispatch(Message);
}

// --- Up-down controls --------------------------------------------------------------------------

VODED_BEGIN_CLASS(TUpDown)
    .Property("Min", &TUpDown::Min, &TUpDown::SetMin)
    .Property("Max", &TUpDown::Max, &TUpDown::SetMax)
    .Property("Position", &TUpDown::Position, &TUpDown::SetPosition)
    .Property("Increment", &TUpDown::Increment, &TUpDown::SetIncrement)
    .Property("Orientation", &TUpDown::Orientation, &TUpDown::SetOrientation)
    .Property("Associate", &TUpDown::Associate, &TUpDown::SetAssociate)
    .Property("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap)
    .Property("ArrowKeys", &TUpDown::ArrowKeys, &TUpDown::SetArrowKeys)
    .Property("Thousands", &TUpDown::Thousands, &TUpDown::SetThousands) VODED_END_CLASS

    TUpDown::TUpDown(TComponent* AOwner)
    : TRangeControl(AOwner, 100, true) {
  // The range is 0..100 and reversible, so SetMax below Min keeps the order it is given.
  SetBounds(0, 0, 17, 25);
}

void TUpDown::CreateParams(TCreateParams& Params) {
  EnsureCommonControl(ICC_UPDOWN_CLASS);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = UPDOWN_CLASSA;
  // With an Associate, the buddy's text shows the position as a number and the arrows sit at its
  // right edge. All of these are creation styles, so each setter rebuilds the window.
  if (FAssociate) Params.Style |= UDS_SETBUDDYINT | UDS_ALIGNRIGHT;
  if (FOrientation == udHorizontal) Params.Style |= UDS_HORZ;
  if (FArrowKeys) Params.Style |= UDS_ARROWKEYS;
  if (FWrap) Params.Style |= UDS_WRAP;
  if (!FThousands) Params.Style |= UDS_NOTHOUSANDS;
}

void TUpDown::CreateWindowDone() {
  SendMessageA(FHandle, UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
  // A single acceleration entry with 0 seconds makes every step, auto-repeat included, move by the
  // size of Increment. Its sign is dropped, so an Increment of -5 steps by 5.
  UDACCEL accel{0, static_cast<UINT>(FIncrement < 0 ? -FIncrement : FIncrement)};
  SendMessageA(FHandle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
  // The buddy is attached before the position is set, so UDS_SETBUDDYINT can write the number into
  // its text.
  if (FAssociate)
    SendMessageA(FHandle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->Handle()), 0);
  SendMessageA(FHandle, UDM_SETPOS32, 0, FPosition);
}

// Unlike the other two controls, the up-down control does not clamp its stored position here. Only
// the window receives the new range.
void TUpDown::RangeChanged() {
  if (HandleAllocated()) SendMessageA(FHandle, UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
}

int TUpDown::Position() {
  if (HandleAllocated()) {
    BOOL failed = FALSE;
    // The last argument receives the failure flag. With a buddy, a failure leaves the stored
    // position as it was.
    const int position =
        static_cast<int>(SendMessageA(FHandle, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    // Without a buddy Wine reports a failure for the position it returns.
    if (!failed || !FAssociate) FPosition = position;
  }
  return FPosition;
}

void TUpDown::SetPosition(int Value) {
  // The value is stored as given, without Clamped, and sent to the window as is.
  FPosition = Value;
  if (HandleAllocated()) SendMessageA(FHandle, UDM_SETPOS32, 0, Value);
}

void TUpDown::SetIncrement(int Value) {
  // The increment only reaches the window through UDM_SETACCEL in CreateWindowDone, so the window
  // is rebuilt, even for the same value.
  FIncrement = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TUpDown::SetOrientation(TUDOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TUpDown::SetAssociate(TWinControl* Value) {
  if (FAssociate == Value) return;
  // The free notification is moved to the new control, so that Notification can clear the pointer
  // if that control is destroyed first.
  if (FAssociate) FAssociate->RemoveFreeNotification(this);
  FAssociate = Value;
  if (Value) Value->FreeNotification(this);
  // The buddy styles in CreateParams depend on whether there is an Associate, so the window is
  // rebuilt.
  if (HandleAllocated()) RecreateWnd();
}

void TUpDown::SetWrap(bool Value) {
  if (FWrap == Value) return;
  FWrap = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TUpDown::SetArrowKeys(bool Value) {
  if (FArrowKeys == Value) return;
  FArrowKeys = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TUpDown::SetThousands(bool Value) {
  if (FThousands == Value) return;
  FThousands = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // Only the pointer and the window's buddy are dropped. The buddy styles stay until the window is
  // next rebuilt.
  if (Operation == opRemove && AComponent == FAssociate) {
    FAssociate = nullptr;
    if (HandleAllocated()) SendMessageA(FHandle, UDM_SETBUDDY, 0, 0);
  }
}

void TUpDown::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_NOTIFY) {
    // The base sees the notice first, then the arrow is remembered for the scroll notice that
    // follows it.
    TWinControl::Dispatch(Message);
    // The proposed step tells the arrow, even where the position cannot move (a limit) or
    // wraps to the other end; a reversed range steps down for the up arrow.
    const auto* notice = reinterpret_cast<const NMUPDOWN*>(Message.LParam);
    if (notice && notice->hdr.code == UDN_DELTAPOS && notice->iDelta != 0)
      FClickedArrow = (notice->iDelta > 0) == (FMax >= FMin) ? btNext : btPrev;
    return;
  }
  if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) {
    // SB_THUMBPOSITION comes after each step. Position() copies the window's new value into
    // FPosition before the handler runs.
    if (LOWORD(Message.WParam) == SB_THUMBPOSITION) {
      Position();
      const int arrow = FClickedArrow;
      // The arrow is cleared before the handler is called, so a scroll notice without a delta
      // notice before it reports no arrow, and so does a step started inside the handler. Other
      // scroll codes are answered with 0 and report nothing.
      FClickedArrow = -1;
      if (OnArrowClick && arrow >= 0) OnArrowClick(this, static_cast<TUDBtnType>(arrow));
    }
    Message.Result = 0;
    return;
  }
  TWinControl::Dispatch(Message);
}
