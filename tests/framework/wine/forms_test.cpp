// Forms built from descriptions: linking, events, alignment with margins, client size,
// scaling, Loaded order, painting of labels and panels, speed buttons, timers, GDI balance.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "gdi_counter.h"
#include "memory_dib.h"
#include "StdCtrls.h"
#include "TypInfo.h"

namespace {

// This is the description the sample form reads. Nested objects give Panel1 its three children,
// each On... value names a method registered with the class, and every size is given for 96 pixels
// per inch, which the scaling test relies on.
const char kDescription[] = R"(object SampleForm: TSampleForm
  Left = 10
  Top = 20
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'Sample'
  ClientHeight = 183
  ClientWidth = 162
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'Tahoma'
  OnClose = FormClose
  PixelsPerInch = 96
  object PaintBox1: TPaintBox
    Left = 3
    Top = 7
    Width = 60
    Height = 24
    OnPaint = PaintBox1Paint
  end
  object LabelX: TLabel
    Left = 56
    Top = 37
    Width = 91
    Height = 22
    Alignment = taRightJustify
    AutoSize = False
    Caption = '12.0000'
    Layout = tlCenter
    Font.Height = -19
    Font.Style = [fsBold]
    ParentFont = False
  end
  object LabelVersion: TLabel
    Left = 0
    Top = 127
    Width = 162
    Height = 13
    Align = alBottom
    Alignment = taCenter
  end
  object Panel1: TPanel
    Left = 0
    Top = 140
    Width = 162
    Height = 43
    Align = alBottom
    BevelOuter = bvLowered
    object SpeedButtonSetup: TSpeedButton
      Left = 116
      Top = 17
      Width = 42
      Height = 24
      Align = alRight
      AlignWithMargins = True
      Margins.Left = 1
      Margins.Top = 1
      Margins.Bottom = 1
      AllowAllUp = True
      GroupIndex = 3333
      OnClick = SpeedButtonSetupClick
    end
    object LabelComputer: TLabel
      Left = 4
      Top = 2
      Width = 142
      Height = 13
      Align = alTop
      AlignWithMargins = True
      Margins.Top = 1
      Margins.Bottom = 1
      Caption = 'Computer name:'
    end
    object EditRemoteComputerName: TEdit
      Left = 4
      Top = 19
      Width = 108
      Height = 20
      Align = alClient
      AlignWithMargins = True
      Enabled = False
      TabOrder = 0
      OnKeyDown = EditKeyDown
    end
  end
  object Timer1: TTimer
    Interval = 10
    OnTimer = Timer1Timer
  end
end
)";

// Reads kDescription, or the Text a test passes in, inside its constructor, so every test starts
// with linked children and handler counters at zero.
class TSampleForm : public TForm {
  VODED_DECLARE_CLASS(TSampleForm, TForm)
 public:
  explicit TSampleForm(TComponent* AOwner, const char* Text = kDescription) : TForm(AOwner) {
    ReadFormText(Text);
  }
  // Each field stays null until reading finds the object with the same name; the first test checks
  // that two of them were set.
  TPaintBox* PaintBox1 = nullptr;
  TLabel* LabelX = nullptr;
  TLabel* LabelVersion = nullptr;
  TPanel* Panel1 = nullptr;
  TSpeedButton* SpeedButtonSetup = nullptr;
  TLabel* LabelComputer = nullptr;
  TEdit* EditRemoteComputerName = nullptr;
  TTimer* Timer1 = nullptr;

  // The handlers below bump these counters, so tests can see which events fired and how often.
  int Paints = 0, Clicks = 0, Ticks = 0, Keys = 0;
  // This is the value FormClose hands back; the close test switches it between caNone and caFree.
  TCloseAction CloseAction = caHide;
  void FormClose(TObject*, TCloseAction& Action) { Action = CloseAction; }
  // Fills the whole box red, so a snapshot of the form shows both that the handler ran and where
  // it painted.
  void PaintBox1Paint(TObject*) {
    ++Paints;
    PaintBox1->Canvas()->Brush()->SetColor(clRed);
    RECT r{0, 0, PaintBox1->Width(), PaintBox1->Height()};
    PaintBox1->Canvas()->FillRect(r);
  }
  void SpeedButtonSetupClick(TObject*) { ++Clicks; }
  void Timer1Timer(TObject*) { ++Ticks; }
  void EditKeyDown(TObject*, WORD& Key, TShiftState) {
    ++Keys;
    Key = 0;
  }
};

}  // namespace

// Publishes the fields and handlers under the names the description uses, such as PaintBox1 and
// FormClose, so reading can match each object and each event to a member.
VODED_BEGIN_CLASS(TSampleForm)
    .Field("PaintBox1", &TSampleForm::PaintBox1)
    .Field("LabelX", &TSampleForm::LabelX)
    .Field("LabelVersion", &TSampleForm::LabelVersion)
    .Field("Panel1", &TSampleForm::Panel1)
    .Field("SpeedButtonSetup", &TSampleForm::SpeedButtonSetup)
    .Field("LabelComputer", &TSampleForm::LabelComputer)
    .Field("EditRemoteComputerName", &TSampleForm::EditRemoteComputerName)
    .Field("Timer1", &TSampleForm::Timer1)
    .Method<&TSampleForm::FormClose>("FormClose")
    .Method<&TSampleForm::PaintBox1Paint>("PaintBox1Paint")
    .Method<&TSampleForm::SpeedButtonSetupClick>("SpeedButtonSetupClick")
    .Method<&TSampleForm::Timer1Timer>("Timer1Timer")
    .Method<&TSampleForm::EditKeyDown>("EditKeyDown") VODED_END_CLASS

    namespace {
  using Snapshot = voded::test::MemoryDib;

  // After each test, sets Screen's density back to 0, because FormDesignedAtAnotherDensityIsScaled
  // sets it to 120. It also handles waiting messages so that none posted by one test reach the
  // next.
  struct FormsTest : testing::Test {
    void TearDown() override {
      Screen->SetPixelsPerInch(0);
      Application->ProcessMessages();
    }
  };

}  // namespace

TEST_F(FormsTest, DescriptionBuildsLinkedComponentsWithTheirProperties) {
  TSampleForm form(nullptr);
  ASSERT_NE(form.Panel1, nullptr);
  ASSERT_NE(form.EditRemoteComputerName, nullptr);
  EXPECT_EQ(form.Name(), "SampleForm");
  EXPECT_EQ(form.Caption(), "Sample");
  EXPECT_EQ(form.BorderStyle(), bsSingle);
  EXPECT_EQ(form.BorderIcons(), TBorderIcons{biSystemMenu});
  // The parent follows the nesting in the description (Panel1), while the owner is the form that
  // read it.
  EXPECT_EQ(form.SpeedButtonSetup->Parent(), form.Panel1);
  EXPECT_EQ(form.SpeedButtonSetup->Owner(), &form);
  EXPECT_EQ(form.LabelX->Alignment(), taRightJustify);
  EXPECT_EQ(form.LabelX->Layout(), tlCenter);
  EXPECT_EQ(form.LabelX->Font()->Height(), -19);
  EXPECT_TRUE(form.LabelX->Font()->Style().Contains(fsBold));
  EXPECT_FALSE(form.EditRemoteComputerName->Enabled());
  EXPECT_EQ(form.SpeedButtonSetup->GroupIndex(), 3333);
  EXPECT_TRUE(form.SpeedButtonSetup->AllowAllUp());
  EXPECT_EQ(form.Timer1->Interval(), 10u);
  // Fonts follow the parent unless set: the version label has the form's Tahoma -11.
  EXPECT_EQ(form.LabelVersion->Font()->Name(), "Tahoma");
  EXPECT_EQ(form.LabelVersion->Font()->Height(), -11);
  EXPECT_TRUE(form.LabelVersion->ParentFont());
  // The engine's by-name access works on these classes.
  EXPECT_EQ(GetEnumProp(form.LabelX, "Alignment"), "taRightJustify");
  EXPECT_EQ(GetOrdProp(form.SpeedButtonSetup, "NumGlyphs"), 1);
  EXPECT_EQ(GetEnumProp(form.EditRemoteComputerName, "Enabled"), "False");
  // With TBitmap as the class filter, GetObjectProp returns the very object the Glyph getter
  // returns.
  EXPECT_EQ(GetObjectProp(form.SpeedButtonSetup, "Glyph", TBitmap::StaticClass()),
            form.SpeedButtonSetup->Glyph());
}

TEST_F(FormsTest, AlignmentWithMarginsLaysOutTheBottomPanel) {
  TSampleForm form(nullptr);
  // Gives a control's bounds as {left, top, width, height}.
  auto bounds = [](TControl* c) {
    return std::vector<int>{c->Left(), c->Top(), c->Width(), c->Height()};
  };
  // Client 162 x 183 before the window exists, and the same once it does.
  EXPECT_EQ(form.ClientWidth(), 162);
  EXPECT_EQ(form.ClientHeight(), 183);
  // Both controls are alBottom. Panel1 takes the bottom 43 of 183, so its top is 183 - 43 = 140;
  // the version label sits above it at 140 - 13 = 127.
  EXPECT_EQ(bounds(form.Panel1), (std::vector<int>{0, 140, 162, 43}));
  EXPECT_EQ(bounds(form.LabelVersion), (std::vector<int>{0, 127, 162, 13}));
  // Inside the lowered bevel: the label takes the top, the button the right, the edit the
  // rest, each inside its margins (3 where none is given).
  EXPECT_EQ(bounds(form.LabelComputer), (std::vector<int>{4, 2, 154, 13}));
  // alRight with margins of 1 on the left and 3 on the right puts the right edge at 162 - 1 - 3 =
  // 158 and the left at 158 - 42 = 116. The top lies below the label at 2 + 13 + 1 + 1 = 17, and a
  // bottom of 43 - 1 - 1 = 41 gives a height of 24.
  EXPECT_EQ(bounds(form.SpeedButtonSetup), (std::vector<int>{116, 17, 42, 24}));
  // alClient takes what is left inside margins of 3: left 4, top 16 + 3 = 19, right 116 - 1 - 3 =
  // 112 for a width of 108, and bottom 42 - 3 = 39 for a height of 20.
  EXPECT_EQ(bounds(form.EditRemoteComputerName), (std::vector<int>{4, 19, 108, 20}));
  form.HandleNeeded();
  RECT client;
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, 162);
  EXPECT_EQ(client.bottom, 183);
  RECT edit;
  GetWindowRect(form.EditRemoteComputerName->Handle(), &edit);
  // Turns the edit's screen rectangle into Panel1 client coordinates, passing the RECT as its two
  // corner points.
  MapWindowPoints(nullptr, form.Panel1->Handle(), reinterpret_cast<POINT*>(&edit), 2);
  EXPECT_EQ(edit.left, 4);
  EXPECT_EQ(edit.top, 19);
  // Resizing the form realigns: the panel stays at the bottom.
  form.SetClientHeight(200);
  EXPECT_EQ(form.Panel1->Top(), 157);
  EXPECT_EQ(form.LabelVersion->Top(), 144);
}

TEST_F(FormsTest, FormDesignedAtAnotherDensityIsScaled) {
  // The description says PixelsPerInch = 96, so at 120 every size is scaled by 120 / 96 with
  // MulDiv rounding; for example, client height 183 becomes 229.
  Screen->SetPixelsPerInch(120);
  TSampleForm form(nullptr);
  EXPECT_EQ(form.PixelsPerInch(), 120);
  EXPECT_EQ(form.ClientWidth(), MulDiv(162, 120, 96));
  EXPECT_EQ(form.ClientHeight(), MulDiv(183, 120, 96));
  EXPECT_EQ(form.PaintBox1->Left(), MulDiv(3, 120, 96));
  // The width comes from the scaled right edge (3 + 60 = 63 becomes 79) minus the scaled left edge
  // (3 becomes 4), so the edges are scaled and the width follows from them.
  EXPECT_EQ(form.PaintBox1->Width(), MulDiv(63, 120, 96) - MulDiv(3, 120, 96));
  // The font height -11 becomes -14, which is -13.75 rounded.
  EXPECT_EQ(form.Font()->Height(), MulDiv(-11, 120, 96));
  EXPECT_EQ(form.LabelX->Font()->Height(), MulDiv(-19, 120, 96));
  // LabelVersion keeps ParentFont, so it takes the form's scaled font rather than scaling a font
  // of its own.
  EXPECT_EQ(form.LabelVersion->Font()->Height(), form.Font()->Height());
  // The panel stays at the bottom of the scaled client area.
  EXPECT_EQ(form.Panel1->Top() + form.Panel1->Height(), form.ClientHeight());
}

TEST_F(FormsTest, PanelBevelsAndLabelsPaintIntoAMemoryDib) {
  TSampleForm form(nullptr);
  form.HandleNeeded();
  TPanel* panel = form.Panel1;
  TLabel* label = form.LabelComputer;
  // Black text on an opaque white background, so counting each colour inside the label's rectangle
  // shows that both were painted.
  label->Font()->SetColor(clBlack);
  label->SetColor(clWhite);
  label->SetTransparent(false);
  Snapshot shot(panel->Width(), panel->Height());
  // The snapshot is the panel's size and is taken from the panel's window, so the label's
  // BoundsRect can be used without shifting it.
  shot.PrintClient(panel->Handle());
  // Lowered bevel: shadow at the top-left, highlight at the bottom-right.
  EXPECT_EQ(shot.At(0, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(shot.At(panel->Width() - 1, panel->Height() - 1), ColorToRGB(clBtnHighlight));
  // x = 2 lies left of every child's margin, so the panel's own face shows there.
  EXPECT_EQ(shot.At(2, panel->Height() - 2), ColorToRGB(clBtnFace));
  RECT area = label->BoundsRect();
  EXPECT_GT(shot.Count(area, RGB(0, 0, 0)), 10);
  EXPECT_GT(shot.Count(area, RGB(255, 255, 255)), 10);
  // Disabled: no black text any more; a shadow copy over a highlight copy instead.
  label->SetEnabled(false);
  shot.PrintClient(panel->Handle());
  EXPECT_EQ(shot.Count(area, RGB(0, 0, 0)), 0);
  EXPECT_GT(shot.Count(area, ColorToRGB(clBtnShadow)), 10);
  // A paint box runs its handler with a canvas on the parent's DC.
  Snapshot whole(form.ClientWidth(), form.ClientHeight());
  whole.PrintClient(form.Handle());
  EXPECT_GE(form.Paints, 1);
  EXPECT_EQ(whole.At(form.PaintBox1->Left() + 5, form.PaintBox1->Top() + 5), RGB(255, 0, 0));
  EXPECT_EQ(whole.At(1, 1), ColorToRGB(clBtnFace));
}

TEST_F(FormsTest, SpeedButtonTogglesInItsGroupAndClicks) {
  TSampleForm form(nullptr);
  TSpeedButton* button = form.SpeedButtonSetup;
  HWND panel = form.Panel1->Handle();
  // The button is clicked through Panel1's window at a point inside its bounds, which are in panel
  // coordinates; here the point is (121, 22).
  LPARAM inside = MAKELPARAM(button->Left() + 5, button->Top() + 5);
  auto click = [&] {
    SendMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    SendMessageA(panel, WM_LBUTTONUP, 0, inside);
  };
  click();
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(form.Clicks, 1);
  click();
  EXPECT_FALSE(button->Down());  // AllowAllUp lets the only button of the group rise
  EXPECT_EQ(form.Clicks, 2);
  // A press that ends outside does not click.
  SendMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, inside);
  // (2, 2) lies left of the button's x = 116, so the release happens outside the button.
  SendMessageA(panel, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageA(panel, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(form.Clicks, 2);
  EXPECT_FALSE(button->Down());
  // A second button of the group: pressing one raises the other.
  auto* other = new TSpeedButton(&form);
  other->SetGroupIndex(3333);
  other->SetParent(form.Panel1);
  button->SetDown(true);
  // Setting the second button down raises the first, because a group keeps only one button down.
  other->SetDown(true);
  EXPECT_FALSE(button->Down());
  EXPECT_TRUE(other->Down());
  EXPECT_TRUE(other->AllowAllUp());  // shared in the group
  // With AllowAllUp, the last down button can be raised, leaving no button in the group down.
  other->SetDown(false);
  EXPECT_FALSE(other->Down());
}

TEST_F(FormsTest, TimerFiresWhileMessagesAreHandledAndStopsWhenDisabled) {
  TSampleForm form(nullptr);
  DWORD start = GetTickCount();
  // Ticks only arrive while ProcessMessages runs. GetTickCount counts milliseconds, so the loop
  // gives up after a minute, and the unsigned subtraction stays correct if the count wraps around.
  while (form.Ticks < 3 && GetTickCount() - start < 60000) {
    Application->ProcessMessages();
    Sleep(5);
  }
  EXPECT_GE(form.Ticks, 3);
  form.Timer1->SetEnabled(false);
  // This round of messages drains any tick already queued before the count is taken. The 50 ms
  // that follow, five intervals of 10, must then add no ticks.
  Application->ProcessMessages();
  int ticks = form.Ticks;
  Sleep(50);
  Application->ProcessMessages();
  EXPECT_EQ(form.Ticks, ticks);
}

TEST_F(FormsTest, CloseActionsHideOrFreeTheForm) {
  // Made with new because caFree makes the form free itself; the test never deletes it.
  auto* form = new TSampleForm(nullptr);
  form->HandleNeeded();
  // Watch learns that the form was destroyed through FreeNotification, which arrives as an
  // opRemove Notification.
  struct Watch : TComponent {
    using TComponent::TComponent;
    bool gone = false;
    void Notification(TComponent* c, TOperation op) override {
      TComponent::Notification(c, op);
      if (op == opRemove) gone = true;
    }
  } watch(nullptr);
  form->FreeNotification(&watch);
  form->CloseAction = caNone;
  // With caNone, closing keeps both the form and its window.
  SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
  Application->ProcessMessages();
  EXPECT_FALSE(watch.gone);
  EXPECT_TRUE(IsWindow(form->Handle()));
  form->CloseAction = caFree;
  form->Close();
  // Messages are handled before the check, so a free that is carried out from the queue is also
  // seen.
  Application->ProcessMessages();
  EXPECT_TRUE(watch.gone);
}

TEST_F(FormsTest, CreatingAndDestroyingFormsLeavesNoGdiObjects) {
  {
    // Warm up what lives for the whole program (stock objects, screen fonts).
    TSampleForm form(nullptr);
    form.HandleNeeded();
  }
  const voded::test::GdiLeakScope scope;
  for (int i = 0; i < 3; ++i) {
    TSampleForm form(nullptr);
    form.HandleNeeded();
    // Each round touches the glyph, a font, a colour, painting and enabling, so the GDI objects
    // these make must go away with the form.
    form.SpeedButtonSetup->Glyph()->SetSize(22, 18);
    form.LabelX->Font()->SetHeight(-30);
    form.Panel1->SetColor(clRed);
    Snapshot shot(form.ClientWidth(), form.ClientHeight());
    shot.PrintClient(form.Handle());
    shot.PrintClient(form.Panel1->Handle());
    form.EditRemoteComputerName->SetEnabled(true);
    form.LabelX->Canvas()->TextWidth("x");  // a canvas on a DC of its own, given back
  }
  EXPECT_TRUE(scope.NothingGrew());
}

TEST_F(FormsTest, DescriptionErrorsNameTheLineAndLeaveNothingBehind) {
  std::string text = kDescription;
  size_t at = text.find("BevelOuter = bvLowered");
  // Swaps the panel's bevel value for bvSunken, a name the reader must reject; 22 is the length of
  // the text being replaced.
  text.replace(at, 22, "BevelOuter = bvSunken");
  int line =
      1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  // Comparing Screen's form count before and after shows that the half-read form was not left
  // registered.
  int forms = Screen->FormCount();
  try {
    TSampleForm form(nullptr, text.c_str());
    ADD_FAILURE() << "no error";
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Line(), line);
    EXPECT_NE(e.Message().find("bvSunken"), std::string::npos);
  }
  EXPECT_EQ(Screen->FormCount(), forms);
}

TEST_F(FormsTest, MissingFormResourceIsReported) {
  TForm form(nullptr);
  // A resource name that does not exist raises EResNotFound.
  EXPECT_THROW(form.ReadFormResource("NO_SUCH_FORM"), EResNotFound);
}

namespace {
class TResourceForm : public TForm {
  VODED_DECLARE_CLASS(TResourceForm, TForm)
 public:
  // Reads its description in the constructor from the resource named after its class, which fills
  // Button1.
  explicit TResourceForm(TComponent* AOwner) : TForm(AOwner) { ReadFormResource(); }
  TButton* Button1 = nullptr;
};
}  // namespace

VODED_BEGIN_CLASS(TResourceForm)
    .Field("Button1", &TResourceForm::Button1) VODED_END_CLASS

    TEST_F(FormsTest, FormIsReadFromTheResourceNamedAfterItsClass) {
  TResourceForm form(nullptr);
  ASSERT_NE(form.Button1, nullptr);
  EXPECT_EQ(form.Caption(), "From a resource");
  EXPECT_EQ(form.ClientWidth(), 120);
  EXPECT_TRUE(form.Button1->Default());
  EXPECT_EQ(form.Button1->ModalResult(), 1);
  // A hidden form's default button does not take Enter.
  EXPECT_EQ(form.Perform(CM_DIALOGKEY, VK_RETURN, 0), 0);
  EXPECT_EQ(form.ModalResult(), 0);
}

TEST_F(FormsTest, TimerHandlerExceptionsGoToTheApplication) {
  struct Thrower {
    void Tick(TObject*) { throw EConvertError("tick failed"); }
  } thrower;
  // Records the message of the exception that Application passes to OnException.
  struct Catcher {
    std::string last;
    void Handle(TObject*, Exception* E) { last = E->Message(); }
  } catcher;
  // MakeMethod binds Catcher::Handle to this catcher object.
  Application->OnException = MakeMethod<&Catcher::Handle>(&catcher);
  {
    // The timer lives in its own scope, so it is gone before OnException is cleared and no further
    // tick can follow.
    TTimer timer(nullptr);
    timer.SetInterval(5);
    timer.SetOnTimer(MakeMethod<&Thrower::Tick>(&thrower));
    DWORD start = GetTickCount();
    while (catcher.last.empty() && GetTickCount() - start < 60000) {
      Application->ProcessMessages();
      Sleep(5);
    }
  }
  // OnException is cleared before the assertion, so a failing check does not leave Application
  // pointing at the local catcher.
  Application->OnException = nullptr;
  EXPECT_EQ(catcher.last, "tick failed");
}

TEST_F(FormsTest, ShowModalRunsUntilAButtonGivesAResult) {
  TResourceForm form(nullptr);
  form.HandleNeeded();
  // The click waits in the queue until the modal loop handles it.
  PostMessageA(form.Button1->Handle(), BM_CLICK, 0, 0);
  // Button1's ModalResult is 1, so its click ends the modal loop with 1 and hides the form.
  EXPECT_EQ(form.ShowModal(), 1);
  EXPECT_FALSE(form.Visible());
  form.SetEnabled(false);
  // A disabled form cannot be shown modally.
  EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

TEST_F(FormsTest, ApplicationWindowAndIconlessFormsShowTheApplicationIcon) {
  TForm form(nullptr);
  form.HandleNeeded();
  // CopyIcon makes a copy, so the Application's icon holds a handle of its own.
  Application->Icon()->SetHandle(CopyIcon(LoadIconA(nullptr, IDI_APPLICATION)));
  HICON big = Application->Icon()->Handle();
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(Application->Handle(), WM_GETICON, ICON_BIG, 0)),
            big);
  // A form with no icon of its own reports the Application's icon as its big icon.
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(form.Handle(), WM_GETICON, ICON_BIG, 0)), big);
  Application->Icon()->SetHandle(nullptr);
  // Once the Application's icon is cleared, the form has no big icon at all.
  EXPECT_EQ(SendMessageA(form.Handle(), WM_GETICON, ICON_BIG, 0), 0);
}
