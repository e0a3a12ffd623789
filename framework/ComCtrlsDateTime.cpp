// TDateTimePicker: the system date and time picker under the framework's class name.
#include <windows.h>

#include <commctrl.h>

#include <cmath>

#include "ComCtrls.h"
#include "Messages.h"

VODED_BEGIN_CLASS(TDateTimePicker)
    .Property("Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind)
    .Property("DateMode", &TDateTimePicker::DateMode, &TDateTimePicker::SetDateMode)
    .Property("DateTime", &TDateTimePicker::DateTime, &TDateTimePicker::SetDateTime)
    .Property("OnChange", &TDateTimePicker::OnChange)
    .Property("OnDropDown", &TDateTimePicker::OnDropDown)
    .Property("OnCloseUp", &TDateTimePicker::OnCloseUp) VODED_END_CLASS

    namespace {
  // FILETIME counts 100 ns from 1601-01-01; TDateTime days from 1899-12-30.
  constexpr double TicksPerDay = 864000000000.0;
  // TicksPerDay is 86400 seconds of 10^7 ticks each.
  constexpr double DaysFrom1601To1899 = 109205.0;

}  // namespace

TDateTime SystemTimeToDateTime(const SYSTEMTIME& Time) {
  FILETIME file{};
  // A SYSTEMTIME the system rejects gives 0, which is itself a valid value: midnight, 30 December
  // 1899.
  if (!SystemTimeToFileTime(&Time, &file)) return 0;
  const ULONGLONG ticks = (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  // Noon on 30 December 1899 is 109205.5 days of ticks; less the offset, that gives 0.5.
  return static_cast<double>(ticks) / TicksPerDay - DaysFrom1601To1899;
}

SYSTEMTIME DateTimeToSystemTime(TDateTime Value) {
  SYSTEMTIME time{};
  const double days = Value + DaysFrom1601To1899;
  // The negated test also catches NaN, for which every comparison is false; the result is then an
  // all-zero SYSTEMTIME.
  if (!(days >= 0)) return time;  // before 1601, or not a number
  // Whole milliseconds, so 12:00 does not come back as 11:59:59.999.
  const auto ms = static_cast<ULONGLONG>(std::llround(days * 86400000.0));
  // For 0.5: days is 109205.5, ms is 9435355200000 and ticks is 94353552000000000, which converts
  // back to noon on 30 December 1899.
  const ULONGLONG ticks = ms * 10000;
  const FILETIME file{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
  FileTimeToSystemTime(&file, &time);
  return time;
}

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 186, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // The initial value is today, with the time of day dropped.
  now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
  FDateTime = SystemTimeToDateTime(now);
}

void TDateTimePicker::CreateParams(TCreateParams& Params) {
  EnsureCommonControl(ICC_DATE_CLASSES);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = DATETIMEPICK_CLASSA;
  // DateMode matters only for a date picker; a time picker always uses the time format.
  if (FKind == dtkTime)
    Params.Style |= DTS_TIMEFORMAT;
  else if (FDateMode == dmUpDown)
    Params.Style |= DTS_UPDOWN;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDateTimePicker::CreateWindowDone() {
  SYSTEMTIME time = DateTimeToSystemTime(FDateTime);
  // The new window shows its own default, so the stored value is pushed once it exists, including
  // after RecreateWnd.
  SendMessageA(FHandle, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

void TDateTimePicker::SetKind(TDateTimeKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  // Styles are chosen only in CreateParams, so the window is rebuilt.
  RecreateWnd();
}

void TDateTimePicker::SetDateMode(TDTDateMode Value) {
  if (FDateMode == Value) return;
  FDateMode = Value;
  RecreateWnd();
}

TDateTime TDateTimePicker::DateTime() {
  if (HandleAllocated()) {
    SYSTEMTIME time{};
    // The cache is refreshed only when the window reports a valid date; otherwise, or without a
    // window, the cached value is returned.
    if (SendMessageA(FHandle, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) == GDT_VALID)
      FDateTime = SystemTimeToDateTime(time);
  }
  return FDateTime;
}

void TDateTimePicker::SetDateTime(TDateTime Value) {
  FDateTime = Value;
  if (!HandleAllocated()) return;
  SYSTEMTIME time = DateTimeToSystemTime(Value);
  SendMessageA(FHandle, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

HWND TDateTimePicker::CalendarHandle() {
  if (!HandleAllocated()) return nullptr;
  const auto calendar = reinterpret_cast<HWND>(SendMessageA(FHandle, DTM_GETMONTHCAL, 0, 0));
  // The calendar is reported only while it is shown, which DroppedDown relies on.
  return calendar && IsWindowVisible(calendar) ? calendar : nullptr;
}

void TDateTimePicker::Dispatch(TMessage& Message) {
  // CN_NOTIFY is the notification reflected back to this control; the three picker codes end here,
  // and anything else goes to the base class.
  if (Message.Msg == CN_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
    switch (header ? header->code : 0) {
      case DTN_DATETIMECHANGE:
        if (OnChange) OnChange(this);
        return;
      case DTN_DROPDOWN:
        if (OnDropDown) OnDropDown(this);
        return;
      case DTN_CLOSEUP:
        if (OnCloseUp) OnCloseUp(this);
        return;
      default:
        break;
    }
  }
  TWinControl::Dispatch(Message);
}
