// TDateTimePicker: the system date and time picker's modes, its date both ways, and reading
// one from a form description.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "ComCtrls.h"
#include "FormText.h"
#include "Forms.h"
#include "form_test_support.h"

namespace {

using voded::test::HostForm;

// Each case sets Kind and DateMode before the window exists; only the two style bits named in the
// mask are compared, and the date-with-combo case expects neither.
TEST(DateTimePicker, ModesBecomeTheSystemStyles) {
  struct TCase {
    TDateTimeKind Kind;
    TDTDateMode Mode;
    DWORD Style;
  };
  const TCase cases[] = {{dtkDate, dmComboBox, 0},
                         {dtkDate, dmUpDown, DTS_UPDOWN},
                         {dtkTime, dmComboBox, DTS_TIMEFORMAT}};
  auto form = HostForm();
  for (const TCase& c : cases) {
    auto* picker = new TDateTimePicker(form.get());
    picker->SetKind(c.Kind);
    picker->SetDateMode(c.Mode);
    picker->SetParent(form.get());
    const HWND w = picker->Handle();
    char name[32] = {};
    GetClassNameA(w, name, sizeof name);
    EXPECT_STREQ(name, "TDateTimePicker");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(w, GWL_STYLE)) & (DTS_UPDOWN | DTS_TIMEFORMAT),
              c.Style);
    delete picker;
  }
}

// Day 45000 after 30 December 1899 is 15 March 2023; half a day is noon.
TEST(DateTimePicker, DateReachesTheWindowAndComesBack) {
  auto form = HostForm();
  auto* picker = new TDateTimePicker(form.get());
  // The value is set with no window yet and has to be applied when the window is created.
  picker->SetDateTime(45000.5);  // before the window exists
  picker->SetParent(form.get());
  SYSTEMTIME shown{};
  // GDT_VALID means the picker holds a date rather than none.
  ASSERT_EQ(SendMessageA(picker->Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)),
            GDT_VALID);
  EXPECT_EQ(shown.wYear, 2023);
  EXPECT_EQ(shown.wMonth, 3);
  EXPECT_EQ(shown.wDay, 15);
  EXPECT_EQ(shown.wHour, 12);
  // SYSTEMTIME fields run year, month, day of week, day, hour, minute, second, milliseconds; 4 is
  // Thursday.
  SYSTEMTIME later{2024, 2, 4, 29, 6, 30, 0, 0};
  SendMessageA(picker->Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&later));
  // 29 February 2024 is day 45351; 06:30 is 0.2708333 of a day.
  EXPECT_NEAR(picker->DateTime(), 45351 + 6.5 / 24, 1e-7);
}

TEST(DateTimePicker, ReadFromAFormDescription) {
  RegisterFrameworkClasses();
  TComponent root(nullptr);
  ReadComponentText(R"(object Holder: TComponent
  object Picker: TDateTimePicker
    Kind = dtkTime
    DateMode = dmUpDown
    DateTime = 45000.25
  end
end
)",
                    &root);
  auto* picker = dynamic_cast<TDateTimePicker*>(root.FindComponent("Picker"));
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->Kind(), dtkTime);
  EXPECT_EQ(picker->DateMode(), dmUpDown);
  // 45000.25 is 06:00 on 15 March 2023; a quarter is exact in binary, so the value read back
  // compares exactly.
  EXPECT_DOUBLE_EQ(picker->DateTime(), 45000.25);
}

}  // namespace
