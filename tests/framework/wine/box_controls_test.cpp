// Group boxes, bit buttons, status bars and tool bars: each the system control under its own
// class name, read from a form description with its published properties.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

std::unique_ptr<TForm> FormFrom(const char* Text) {
  auto form = std::make_unique<TForm>(nullptr);
  form->ReadFormText(Text);
  form->HandleNeeded();
  return form;
}

std::string WindowClass(HWND Window) {
  char name[64] = {};
  GetClassNameA(Window, name, sizeof name);
  return name;
}

TEST(BoxControls, GroupBoxIsTheSystemGroupBoxAndHoldsControls) {
  auto form = FormFrom(R"(object F: TForm
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 150
    Height = 90
    Caption = 'Axes'
    object Button1: TButton
      Left = 10
      Top = 20
      Width = 60
      Height = 25
      Caption = 'Go'
    end
    object Panel1: TPanel
      Align = alBottom
      Height = 20
    end
  end
end)");
  auto* group = dynamic_cast<TGroupBox*>(form->FindComponent("GroupBox1"));
  auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
  ASSERT_NE(group, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(WindowClass(group->Handle()), "TGroupBox");
  EXPECT_EQ(GetWindowLongPtrA(group->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
  EXPECT_EQ(group->Caption(), "Axes");
  EXPECT_EQ(button->Parent(), group);
  EXPECT_EQ(GetParent(button->Handle()), group->Handle());
  // A click inside the group box reaches the button's handler through the group box.
  int clicks = 0;
  struct TCounter {
    int* Count;
    void Click(TObject*) { ++*Count; }
  } counter{&clicks};
  button->OnClick = MakeMethod<&TCounter::Click>(&counter);
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  // Aligned children stay inside the frame lines.
  auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Top() + panel->Height(), group->Height() - 1);
  EXPECT_EQ(panel->Left(), 1);
}

}  // namespace
