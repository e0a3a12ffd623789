// Progress bars, track bars and up-down controls (ComCtrlsRanges.cpp). Each keeps its range
// and position and hands them to its window when the window is made.
#pragma once

#include "ComCtrlsCommon.h"

// What the three share: the range's ends and the position kept while there is no window.
class TRangeControl : public TWinControl {
  VODED_DECLARE_CLASS(TRangeControl, TWinControl)
 public:
  int Min() const { return FMin; }
  void SetMin(int Value) { SetRange(Value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetRange(FMin, Value); }

 protected:
  // Reversible: the maximum may lie below the minimum (else it is raised to the minimum).
  TRangeControl(TComponent* AOwner, int AMax, bool Reversible);
  void SetRange(int AMin, int AMax);
  // The range has changed: the control hands it to its window and keeps its position inside.
  virtual void RangeChanged() = 0;
  // Value held inside the range.
  int Clamped(int Value) const;

  int FMin = 0;
  int FMax;
  int FPosition = 0;

 private:
  bool FReversible;
};

VODED_ENUM(TProgressBarOrientation, pbHorizontal, pbVertical)

class TProgressBar : public TRangeControl {
  VODED_DECLARE_CLASS(TProgressBar, TRangeControl)
 public:
  explicit TProgressBar(TComponent* AOwner);

  // Position as the window holds it (clamped to the range).
  int Position();
  void SetPosition(int Value);
  int Step() const { return FStep; }
  void SetStep(int Value);
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation Value);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool Value);
  void StepIt();
  void StepBy(int Delta) { SetPosition(Position() + Delta); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void RangeChanged() override;

 private:
  int FStep = 10;
  TProgressBarOrientation FOrientation = pbHorizontal;
  bool FSmooth = false;
};

VODED_ENUM(TTrackBarOrientation, trHorizontal, trVertical)
VODED_ENUM(TTickMark, tmBottomRight, tmTopLeft, tmBoth)
VODED_ENUM(TTickStyle, tsNone, tsAuto, tsManual)

class TTrackBar : public TRangeControl {
  VODED_DECLARE_CLASS(TTrackBar, TRangeControl)
 public:
  explicit TTrackBar(TComponent* AOwner);

  int Position() const { return FPosition; }
  void SetPosition(int Value);
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation Value);
  int Frequency() const { return FFrequency; }
  void SetFrequency(int Value);
  int LineSize() const { return FLineSize; }
  void SetLineSize(int Value);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value);
  TTickMark TickMarks() const { return FTickMarks; }
  void SetTickMarks(TTickMark Value);
  TTickStyle TickStyle() const { return FTickStyle; }
  void SetTickStyle(TTickStyle Value);

  // The position changed, by the user or by the program.
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  virtual void Changed();
  void RangeChanged() override;

 private:
  int FFrequency = 1;
  int FLineSize = 1;
  int FPageSize = 2;
  TTrackBarOrientation FOrientation = trHorizontal;
  TTickMark FTickMarks = tmBottomRight;
  TTickStyle FTickStyle = tsAuto;
};

VODED_ENUM(TUDOrientation, udHorizontal, udVertical)
VODED_ENUM(TUDBtnType, btNext, btPrev)

using TUDClickEvent = TDelegate<void(TObject* Sender, TUDBtnType Button)>;

// Two arrow buttons that step Position; with an Associate the system keeps its text as the
// number.
class TUpDown : public TRangeControl {
  VODED_DECLARE_CLASS(TUpDown, TRangeControl)
 public:
  explicit TUpDown(TComponent* AOwner);

  int Position();
  void SetPosition(int Value);
  int Increment() const { return FIncrement; }
  void SetIncrement(int Value);
  TUDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TUDOrientation Value);
  TWinControl* Associate() const { return FAssociate; }
  void SetAssociate(TWinControl* Value);
  bool Wrap() const { return FWrap; }
  void SetWrap(bool Value);
  bool ArrowKeys() const { return FArrowKeys; }
  void SetArrowKeys(bool Value);
  bool Thousands() const { return FThousands; }
  void SetThousands(bool Value);

  // An arrow was clicked (also on every auto-repeat step).
  TUDClickEvent OnArrowClick;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void RangeChanged() override;

 private:
  int FIncrement = 1;
  TUDOrientation FOrientation = udVertical;
  TWinControl* FAssociate = nullptr;
  bool FWrap = false;
  bool FArrowKeys = true;
  bool FThousands = true;
  // The arrow the system is stepping for, from its notice before the step; reported with the
  // position after it.
  int FClickedArrow = -1;
};
