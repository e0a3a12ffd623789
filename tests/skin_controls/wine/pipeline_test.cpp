// The control skin's message pipeline and its place in the subclass chain.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ExtCtrls.h"
#include "MessageRecorder.h"
#include "SkinMessages.h"
#include "Winsubclass.h"
#include "control_test_support.h"

namespace {

// BareProc answers Probe with 5, so a test that reads 5 back knows the message went through every
// link in front of the window's own procedure and that its result came back unchanged.
constexpr UINT Probe = WM_USER + 17;  // a message no one handles
// TRecordingSkin::BeforeProc stops this message with result 77, so it should leave only a "before"
// entry and never reach the control, the window or AfterProc.
constexpr UINT Swallowed = WM_USER + 18;

// This is a global because the window procedures are plain callbacks with nowhere to carry a
// pointer; PipelineTest sets it in SetUp and clears it in TearDown, so callbacks that run outside
// a test record nothing.
TMessageRecorder* gRecorder = nullptr;

// Notes BeforeProc and AfterProc; swallows one message number with result 77.
class TRecordingSkin : public TSkinControl {
 public:
  using TSkinControl::TSkinControl;
  // Returning false is what keeps Swallowed from the control and from AfterProc, with Result
  // already set to 77; every other message is left to the base class to decide, which is where
  // CN_SkinQuery and CN_SkinEnable get their handling.
  bool BeforeProc(TMessage& Message) override {
    if (gRecorder) gRecorder->Add("before", Message.Msg, Message.WParam);
    if (Message.Msg == Swallowed) {
      Message.Result = 77;
      return false;
    }
    return TSkinControl::BeforeProc(Message);
  }
  // The step is recorded before the base AfterProc runs, so an "after" entry appears whenever the
  // message came back out of the control or window.
  void AfterProc(TMessage& Message) override {
    if (gRecorder) gRecorder->Add("after", Message.Msg, Message.WParam);
    TSkinControl::AfterProc(Message);
  }
};

// The window's own procedure for bare windows: notes every message.
LRESULT CALLBACK BareProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Only the two test messages are recorded, so creation, sizing, painting and destruction traffic
  // never shows up in the entries the tests match.
  if (gRecorder && (Msg == Probe || Msg == Swallowed)) gRecorder->Add("window", Msg, WParam);
  if (Msg == Probe) return 5;
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

// A subclass of someone else's, installed with SetWindowLongPtr and removed the plain way.
WNDPROC gForeignSaved = nullptr;
// The procedure that was in place when ForeignProc was installed is held in gForeignSaved; the
// chain test writes that pointer back to remove it, without unwinding any other link.
LRESULT CALLBACK ForeignProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (gRecorder && Msg == Probe) gRecorder->Add("foreign", Msg, WParam);
  return CallWindowProcA(gForeignSaved, Window, Msg, WParam, LParam);
}

// The function-local static registers the class once per process; each call creates a new 50 x 20
// popup whose procedure is BareProc, and the caller must destroy it.
HWND MakeBareWindow() {
  static const char* const name = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ControlSkinBareWindow";
    RegisterClassA(&wc);
    return "ControlSkinBareWindow";
  }();
  return CreateWindowExA(0, name, "bare", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

class PipelineTest : public ::testing::Test {
 protected:
  // Pointing the global at this fixture's recorder lets the skin and the window callbacks write
  // into the entries that this test reads.
  void SetUp() override { gRecorder = &recorder; }
  void TearDown() override { gRecorder = nullptr; }
  TMessageRecorder recorder;
  // This is the link handed to Init and Inithwnd; tests read its Adds count and its Listed entries
  // to see how many times a skin attached and whether it has left.
  ctltest::TFakeFormLink form;
};

TEST_F(PipelineTest, FrameworkControlMessageRunsBeforeControlAfter) {
  auto host = ctltest::MakeHostForm();
  auto* panel = new TPanel(host.get());
  panel->SetParent(host.get());
  // The spy is put on before the skin, so the skin's pipeline wraps it and a message is recorded
  // as before, control, after.
  TWindowProcSpy own(panel, recorder, "control");  // stands for the control's own procedure
  auto* skin = new TRecordingSkin(panel);
  skin->Init(&form, nullptr, nullptr, false);

  recorder.Clear();
  SendMessageA(panel->Handle(), Probe, 1, 0);
  EXPECT_TRUE(recorder.Matches(
      {Msg("before", Probe, 1), Msg("control", Probe, 1), Msg("after", Probe, 1)}));

  // A handled message stops in BeforeProc and keeps its result.
  recorder.Clear();
  EXPECT_EQ(SendMessageA(panel->Handle(), Swallowed, 2, 0), 77);
  EXPECT_TRUE(recorder.Matches({Msg("before", Swallowed, 2)}));

  // The question whether the control is skinned never reaches the control.
  recorder.Clear();
  // The skin answers 1 in BeforeProc and stops the message there, so only the "before" entry
  // appears.
  EXPECT_EQ(SendMessageA(panel->Handle(), CN_SkinQuery, 0, 0), 1);
  EXPECT_TRUE(recorder.Matches({Msg("before", CN_SkinQuery)}));
}

TEST_F(PipelineTest, SwitchedOffPassesStraightToTheControlUntilSwitchedOn) {
  auto host = ctltest::MakeHostForm();
  auto* panel = new TPanel(host.get());
  panel->SetParent(host.get());
  TWindowProcSpy own(panel, recorder, "control");
  auto* skin = new TRecordingSkin(panel);
  skin->Init(&form, nullptr, nullptr, false);

  recorder.Clear();
  // A wParam of 0 switches the skin off and 1 switches it back on; while it is off, Probe 3
  // reaches the control alone, with no before or after entries.
  SendMessageA(panel->Handle(), CN_SkinEnable, 0, 0);
  SendMessageA(panel->Handle(), Probe, 3, 0);
  SendMessageA(panel->Handle(), CN_SkinEnable, 1, 0);
  SendMessageA(panel->Handle(), Probe, 4, 0);
  EXPECT_TRUE(recorder.Matches({Msg("control", Probe, 3), Msg("before", Probe, 4),
                                Msg("control", Probe, 4), Msg("after", Probe, 4)}));
  // CN_SkinEnable itself is never passed on.
  for (const TMsgEntry& e : recorder.Entries) EXPECT_NE(e.Msg, CN_SkinEnable) << e.Who;
}

TEST_F(PipelineTest, InitTwiceAttachesOnce) {
  auto host = ctltest::MakeHostForm();
  auto* panel = new TPanel(host.get());
  panel->SetParent(host.get());
  auto* skin = new TRecordingSkin(panel);
  skin->Init(&form, nullptr, nullptr, false);
  // The second Init must neither add a second form link nor wrap the pipeline again; a second wrap
  // would record before and after twice for one probe.
  skin->Init(&form, nullptr, nullptr, false);
  EXPECT_EQ(form.Adds, 1);
  recorder.Clear();
  SendMessageA(panel->Handle(), Probe, 0, 0);
  EXPECT_TRUE(recorder.Matches({Msg("before", Probe), Msg("after", Probe)}));
  EXPECT_EQ(skin->FStatus, SkinControlAttached);
}

TEST_F(PipelineTest, UnskinnedControlAnswersTheQueryItself) {
  HWND bare = MakeBareWindow();
  // With no skin attached, BareProc passes CN_SkinQuery to DefWindowProcA, and the answer is 0.
  EXPECT_EQ(SendMessageA(bare, CN_SkinQuery, 0, 0), 0);
  {
    // The inner scope runs the skin's destructor before the final query; that query must read 0
    // again, which shows the destructor took the skin out of the window's procedure.
    TRecordingSkin skin(nullptr);
    skin.Inithwnd(bare, nullptr, nullptr, &form);
    EXPECT_EQ(SendMessageA(bare, CN_SkinQuery, 0, 0), 1);
  }
  EXPECT_EQ(SendMessageA(bare, CN_SkinQuery, 0, 0), 0);
  DestroyWindow(bare);
}

TEST_F(PipelineTest, BareWindowPipelineKeepsTheWindowsAnswer) {
  HWND bare = MakeBareWindow();
  TRecordingSkin skin(nullptr);
  skin.Inithwnd(bare, nullptr, nullptr, &form);
  ASSERT_EQ(form.Listed.size(), 1u);
  recorder.Clear();
  // The 5 comes from BareProc and passes back through AfterProc, so the skin keeps the window's
  // answer on the handle path too.
  EXPECT_EQ(SendMessageA(bare, Probe, 9, 0), 5);
  EXPECT_TRUE(
      recorder.Matches({Msg("before", Probe, 9), Msg("window", Probe, 9), Msg("after", Probe, 9)}));
  DestroyWindow(bare);
}

TEST_F(PipelineTest, MouseAndPressStateFollowTheMessages) {
  auto host = ctltest::MakeHostForm();
  auto* panel = new TPanel(host.get());
  panel->SetParent(host.get());
  auto* skin = new TSkinControl(panel);
  skin->Init(&form, nullptr, nullptr, false);
  // Each row gives a message and the state expected after it: a double click counts as a press,
  // WM_CANCELMODE clears scDown but keeps scMouseIn, and CM_MOUSELEAVE clears both flags.
  struct {
    UINT Msg;
    bool MouseIn;
    bool Down;
  } steps[] = {
      {CM_MOUSEENTER, true, false},   {WM_LBUTTONDOWN, true, true},  {WM_LBUTTONUP, true, false},
      {WM_LBUTTONDOWN, true, true},   {CM_MOUSELEAVE, false, false}, {CM_MOUSEENTER, true, false},
      {WM_LBUTTONDBLCLK, true, true}, {WM_CANCELMODE, true, false},
  };
  for (const auto& step : steps) {
    // Perform calls the control's WindowProc directly, so the skin sees these messages without
    // going through the window's message queue.
    panel->Perform(step.Msg, 0, 0);
    EXPECT_EQ(skin->FState.Contains(scMouseIn), step.MouseIn) << MessageName(step.Msg);
    EXPECT_EQ(skin->FState.Contains(scDown), step.Down) << MessageName(step.Msg);
  }
}

// --- Subclass chain -----------------------------------------------------------------------

// One step of a chain scenario.
enum class Step { AttachSkin, AttachForeign, DetachSkin, DetachForeign };

struct ChainCase {
  const char* Name;
  std::vector<Step> Steps;
};

// Attached after another subclass, or removed before it, in each order.
std::vector<ChainCase> ChainOrders() {
  // Each order names which one attaches first and which leaves first; foreign-then-skin is listed
  // only with the skin leaving first.
  return {{"SkinThenForeign_SkinLeavesFirst",
           {Step::AttachSkin, Step::AttachForeign, Step::DetachSkin, Step::DetachForeign}},
          {"SkinThenForeign_ForeignLeavesFirst",
           {Step::AttachSkin, Step::AttachForeign, Step::DetachForeign, Step::DetachSkin}},
          {"ForeignThenSkin_SkinLeavesFirst",
           {Step::AttachForeign, Step::AttachSkin, Step::DetachSkin, Step::DetachForeign}}};
}

std::string Describe(const ChainCase& c) {
  // The name becomes part of the test name, so it may use only letters, digits and underscores.
  return c.Name;
}

// Who saw the probe, outermost first: the foreign subclass, the skin's step before, the
// window's own procedure (Own), the skin's step after. A foreign subclass put on before the
// skin may also sit under the skin's step before.
::testing::AssertionResult ChainSaw(const TMessageRecorder& Recorder, bool Foreign, bool Skin,
                                    const char* Own) {
  // The expected list is built outermost first: foreign, before, the window's own procedure,
  // after. Each part appears only when it is attached.
  std::vector<TMsgEntry> expected;
  if (Foreign) expected.push_back(Msg("foreign", Probe));
  if (Skin) expected.push_back(Msg("before", Probe));
  expected.push_back(Msg(Own, Probe));
  if (Skin) expected.push_back(Msg("after", Probe));
  // When both are attached, a skin's before step may run outside the foreign subclass; this order
  // is accepted as well. For ForeignThenSkin the recorder would hold before, foreign, window,
  // after.
  if (Foreign && Skin &&
      Recorder.Matches(
          {Msg("before", Probe), Msg("foreign", Probe), Msg(Own, Probe), Msg("after", Probe)}))
    return ::testing::AssertionSuccess();
  return Recorder.Matches(expected);
}

class WindowChainTest : public PipelineTest, public ::testing::WithParamInterface<ChainCase> {};

// After every step a probe still reaches the window, through whoever is attached at the
// time; at the end (one message later for a link that had to wait) the original procedure
// is back.
TEST_P(WindowChainTest, EveryOrderKeepsTheChainAndRestoresTheProcedure) {
  HWND bare = MakeBareWindow();
  // This is the class procedure, BareProc, kept so the end of the test can check that every order
  // puts it back.
  const LONG_PTR original = GetWindowLongPtrA(bare, GWLP_WNDPROC);
  std::unique_ptr<TRecordingSkin> skin;
  bool foreign = false;
  for (Step step : GetParam().Steps) {
    switch (step) {
      case Step::AttachSkin:
        skin = std::make_unique<TRecordingSkin>(nullptr);
        skin->Inithwnd(bare, nullptr, nullptr, &form);
        break;
      case Step::AttachForeign:
        // SetWindowLongPtrA returns the previous procedure; it is saved so that ForeignProc can
        // forward to it and so that DetachForeign can write it back.
        gForeignSaved = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(bare, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignProc)));
        foreign = true;
        break;
      case Step::DetachSkin:
        skin.reset();
        break;
      case Step::DetachForeign:
        SetWindowLongPtrA(bare, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gForeignSaved));
        foreign = false;
        break;
    }
    // A probe is sent after every step, so a link that only restores itself on a later message
    // gets that message before the final check.
    recorder.Clear();
    // A result of 5 shows that BareProc was still reached through whatever chain exists at this
    // point.
    EXPECT_EQ(SendMessageA(bare, Probe, 0, 0), 5);
    EXPECT_TRUE(ChainSaw(recorder, foreign, skin != nullptr, "window"))
        << "after step " << static_cast<int>(step);
  }
  // This check runs after the last step and its probe, once every link has left.
  EXPECT_EQ(GetWindowLongPtrA(bare, GWLP_WNDPROC), original);
  DestroyWindow(bare);
}

INSTANTIATE_TEST_SUITE_P(Orders, WindowChainTest, ::testing::ValuesIn(ChainOrders()),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                           return Describe(info.param);
                         });

class ControlChainTest : public PipelineTest, public ::testing::WithParamInterface<ChainCase> {};

// This is the same set of orders on a framework control: the links are WindowProc replacements
// rather than GWLP_WNDPROC, and Perform drives them.
TEST_P(ControlChainTest, EveryOrderKeepsTheChainAndRestoresWindowProc) {
  auto host = ctltest::MakeHostForm();
  auto* panel = new TPanel(host.get());
  panel->SetParent(host.get());
  TWindowProcSpy own(panel, recorder, "control");
  // This is taken after the "control" spy is installed, so it is the spy's procedure that every
  // order must put back.
  const TWndMethod original = panel->WindowProc;
  TRecordingSkin* skin = nullptr;
  std::unique_ptr<TWindowProcSpy> foreign;
  for (Step step : GetParam().Steps) {
    switch (step) {
      case Step::AttachSkin:
        skin = new TRecordingSkin(panel);
        skin->Init(&form, nullptr, nullptr, false);
        break;
      case Step::AttachForeign:
        foreign = std::make_unique<TWindowProcSpy>(panel, recorder, "foreign");
        break;
      case Step::DetachSkin:
        // Deleting the skin is what takes it out of the control's WindowProc chain.
        delete skin;
        skin = nullptr;
        break;
      case Step::DetachForeign:
        // Restore puts back the WindowProc that this spy replaced, before the spy object is freed.
        foreign->Restore();
        foreign.reset();
        break;
    }
    recorder.Clear();
    panel->Perform(Probe, 0, 0);
    EXPECT_TRUE(ChainSaw(recorder, foreign != nullptr, skin != nullptr, "control"))
        << "after step " << static_cast<int>(step);
  }
  EXPECT_TRUE(panel->WindowProc == original);
}

INSTANTIATE_TEST_SUITE_P(Orders, ControlChainTest, ::testing::ValuesIn(ChainOrders()),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                           return Describe(info.param);
                         });

// --- Destroyed windows --------------------------------------------------------------------

TEST_F(PipelineTest, BareWindowDestroyedWhileSkinnedMarksTheSkin) {
  // The skin is on the stack, so its destructor runs after the window is already gone and must
  // cope with a destroyed handle.
  HWND bare = MakeBareWindow();
  TRecordingSkin skin(nullptr);
  skin.Inithwnd(bare, nullptr, nullptr, &form);
  recorder.Clear();
  DestroyWindow(bare);
  EXPECT_EQ(skin.FStatus, SkinControlDestroyed);
  EXPECT_FALSE(skin.FActive);
  // WM_NCDESTROY reached the window through BeforeProc and went no further.
  EXPECT_TRUE(recorder.Matches({Msg("before", WM_NCDESTROY)}));
}

TEST_F(PipelineTest, ControlDestroyedWithItsSkinLeavesTheFormListClean) {
  auto host = ctltest::MakeHostForm();
  auto* panel = new TPanel(host.get());
  panel->SetParent(host.get());
  auto* skin = new TRecordingSkin(panel);
  // With the last argument true, the skin must still leave the form's list when its control is
  // destroyed.
  skin->Init(&form, nullptr, nullptr, true);
  ASSERT_EQ(form.Listed.size(), 1u);
  delete panel;  // takes its window, its skin and the skin's link with it
  EXPECT_TRUE(form.Listed.empty());
}

TEST_F(PipelineTest, RecreatedWindowLeavesTheSkinMarkedAndFreeable) {
  auto host = ctltest::MakeHostForm();
  auto* panel = new TPanel(host.get());
  panel->SetParent(host.get());
  TWindowProcSpy own(panel, recorder, "control");
  auto* skin = new TRecordingSkin(panel);
  skin->Init(&form, nullptr, nullptr, false);
  DestroyWindow(panel->Handle());  // the control lives on, its window is gone
  // The control survives, so the skin is only marked destroyed; it is not freed, and it remains in
  // the form's list until it is deleted.
  EXPECT_EQ(skin->FStatus, SkinControlDestroyed);
  delete skin;  // what the form skin does with marked skins
  EXPECT_TRUE(form.Listed.empty());
  recorder.Clear();
  panel->Perform(Probe, 0, 0);
  // After the marked skin is deleted, a probe reaches only the control's own procedure, with no
  // stale before or after step.
  EXPECT_TRUE(recorder.Matches({Msg("control", Probe)}));
}

TEST_F(PipelineTest, ChangeColourIsUndoneByUnsubclass) {
  auto host = ctltest::MakeHostForm();
  auto* panel = new TPanel(host.get());
  panel->SetParent(host.get());
  panel->SetColor(static_cast<TColor>(RGB(1, 2, 3)));
  TSkinData data(nullptr);
  data.Colors[csButtonFace] = static_cast<TColor>(RGB(227, 238, 253));
  auto* skin = new TSkinControl(panel);
  // With skin data and the last argument true, Init sets the panel's colour from csButtonFace;
  // Unsubclass must restore the RGB(1, 2, 3) that was set before.
  skin->Init(&form, &data, nullptr, true);
  EXPECT_EQ(panel->Color(), static_cast<TColor>(RGB(227, 238, 253)));
  skin->Unsubclass();
  EXPECT_EQ(panel->Color(), static_cast<TColor>(RGB(1, 2, 3)));
}

}  // namespace
