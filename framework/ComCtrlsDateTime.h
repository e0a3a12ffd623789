// Date and time pickers (ComCtrlsDateTime.cpp).
#pragma once

#include "ComCtrlsCommon.h"

VODED_ENUM(TDateTimeKind, dtkDate, dtkTime)
VODED_ENUM(TDTDateMode, dmComboBox, dmUpDown)

// Days since 30 December 1899, the fraction being the time of day.
using TDateTime = double;

// The system date and time picker (SysDateTimePick32); the calendar drops down from it.
class TDateTimePicker : public TWinControl {
  VODED_DECLARE_CLASS(TDateTimePicker, TWinControl)
 public:
  explicit TDateTimePicker(TComponent* AOwner);

  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind Value);
  TDTDateMode DateMode() const { return FDateMode; }
  void SetDateMode(TDTDateMode Value);
  TDateTime DateTime();
  void SetDateTime(TDateTime Value);
  // The calendar that drops down, nullptr while it is closed.
  HWND CalendarHandle();
  bool DroppedDown() { return CalendarHandle() != nullptr; }

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;

 private:
  TDateTimeKind FKind = dtkDate;
  TDTDateMode FDateMode = dmComboBox;
  TDateTime FDateTime = 0;
};

// SYSTEMTIME and TDateTime both ways (whole milliseconds).
TDateTime SystemTimeToDateTime(const SYSTEMTIME& Time);
SYSTEMTIME DateTimeToSystemTime(TDateTime Value);
