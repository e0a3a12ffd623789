// Progress bars, track bars and up-down controls: the range and position the control keeps
// against its window's, changes by real messages, and form descriptions.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

// The form's window is created in SetUp, so every control added has a live parent and can make its
// own window on demand.
struct RangeControlsTest : testing::Test {
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->HandleNeeded();
  }
  template <class C>
  C* Add() {
    // The form owns each control. Tests that loop delete theirs so that the next case starts from
    // the defaults.
    auto* control = new C(form.get());
    control->SetParent(form.get());
    return control;
  }
  std::unique_ptr<TForm> form;
};

TEST_F(RangeControlsTest, ProgressBarKeepsItsPositionInTheRange) {
  struct TCase {
    int Min, Max, Set, Expected;
  };
  // The position is clamped into [Min, Max]. For example, 140 in 0..100 gives 100, and 10 in
  // 20..120 gives 20. A range that crosses zero keeps -10 as it is.
  const TCase cases[] = {
      {0, 100, 40, 40}, {0, 100, 140, 100}, {20, 120, 10, 20}, {-50, 50, -10, -10}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Min) + ".." + std::to_string(c.Max) + " set " +
                 std::to_string(c.Set));
    auto* bar = Add<TProgressBar>();
    bar->SetMin(c.Min);
    bar->SetMax(c.Max);
    bar->SetPosition(c.Set);  // before the window
    EXPECT_EQ(bar->Position(), c.Expected);
    // Handle() creates the window here, so the checks below show that the range and position kept
    // beforehand were handed to it.
    const HWND w = bar->Handle();
    EXPECT_EQ(SendMessageA(w, PBM_GETPOS, 0, 0), c.Expected);
    EXPECT_EQ(SendMessageA(w, PBM_GETRANGE, TRUE, 0), c.Min);
    EXPECT_EQ(SendMessageA(w, PBM_GETRANGE, FALSE, 0), c.Max);
    bar->SetPosition(c.Set);  // and after it
    EXPECT_EQ(SendMessageA(w, PBM_GETPOS, 0, 0), c.Expected);
    delete bar;
  }
}

TEST_F(RangeControlsTest, ProgressBarStepsAndTurns) {
  auto* bar = Add<TProgressBar>();
  bar->SetStep(15);
  bar->StepIt();
  bar->StepBy(5);
  // Starting from 0, one step of 15 plus a step by 5 gives 20.
  EXPECT_EQ(bar->Position(), 20);
  bar->SetOrientation(pbVertical);
  EXPECT_NE(GetWindowLongPtrA(bar->Handle(), GWL_STYLE) & PBS_VERTICAL, 0);
  EXPECT_EQ(bar->Position(), 20);  // kept across the new window
}

TEST_F(RangeControlsTest, TrackBarFollowsItsKeysAndReportsChanges) {
  auto* bar = Add<TTrackBar>();
  bar->SetMin(10);
  bar->SetMax(20);
  bar->SetPosition(12);
  int changes = 0;
  struct TCounter {
    int* Count;
    void Changed(TObject*) { ++*Count; }
  } counter{&changes};
  bar->OnChange = MakeMethod<&TCounter::Changed>(&counter);
  const HWND w = bar->Handle();
  EXPECT_EQ(SendMessageA(w, TBM_GETPOS, 0, 0), 12);
  struct TKey {
    WPARAM Key;
    int Position;
  };
  // 12 goes to 13 on Right, End jumps to 20 and Home to 10. Left at the minimum stays at 10.
  const TKey keys[] = {{VK_RIGHT, 13}, {VK_END, 20}, {VK_HOME, 10}, {VK_LEFT, 10}};
  for (const TKey& k : keys) {
    SendMessageA(w, WM_KEYDOWN, k.Key, 0);
    SendMessageA(w, WM_KEYUP, k.Key, 0);
    EXPECT_EQ(bar->Position(), k.Position) << "key " << k.Key;
  }
  // Only three of the four keys moved the position. Left at the minimum changed nothing and raised
  // no OnChange, and SetPosition(12) ran before the handler was set.
  EXPECT_EQ(changes, 3);
  bar->SetOrientation(trVertical);
  EXPECT_NE(GetWindowLongPtrA(bar->Handle(), GWL_STYLE) & TBS_VERT, 0);
  // Turning the bar vertical swaps its width and height.
  EXPECT_GT(bar->Height(), bar->Width());
}

TEST_F(RangeControlsTest, UpDownStepsItsBuddy) {
  auto* edit = Add<TEdit>();
  auto* updown = Add<TUpDown>();
  updown->SetMin(0);
  updown->SetMax(3);
  updown->SetPosition(2);
  updown->SetWrap(true);
  // The buddy's text shows the position as soon as it is associated, before any arrow is used.
  updown->SetAssociate(edit);
  const HWND w = updown->Handle();
  EXPECT_EQ(edit->Text(), "2");
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(w, UDM_GETBUDDY, 0, 0)), edit->Handle());
  // The key goes to the edit, not to the up-down control. The position moves from 2 to 3, then
  // wraps to 0 past the maximum of 3.
  SendMessageA(edit->Handle(), WM_KEYDOWN, VK_UP, 0);  // arrow keys in the buddy step it
  EXPECT_EQ(updown->Position(), 3);
  SendMessageA(edit->Handle(), WM_KEYDOWN, VK_UP, 0);  // and wrap at the end
  EXPECT_EQ(updown->Position(), 0);
  EXPECT_EQ(edit->Text(), "0");
  delete edit;  // the up-down forgets a buddy that goes
  EXPECT_EQ(updown->Associate(), nullptr);
}

// A click on either arrow, at a limit or wrapping past it, reports the arrow that was
// clicked; the position moves as the system's control moves it.
TEST_F(RangeControlsTest, UpDownReportsTheClickedArrow) {
  struct TCase {
    const char* Name;
    int Min, Max, From;
    bool Wrap;
    TUDOrientation Orientation;
    bool Increase;  // the up (or right) arrow
    int To;
    TUDBtnType Reported;
  };
  // In the reversed range 3..0 the up arrow moves toward Max, so 2 becomes 1 and the click still
  // reports btNext.
  const TCase cases[] = {
      {"up", 0, 3, 1, false, udVertical, true, 2, btNext},
      {"down", 0, 3, 1, false, udVertical, false, 0, btPrev},
      {"up at the maximum", 0, 3, 3, false, udVertical, true, 3, btNext},
      {"down at the minimum", 0, 3, 0, false, udVertical, false, 0, btPrev},
      {"up wrapping", 0, 3, 3, true, udVertical, true, 0, btNext},
      {"down wrapping", 0, 3, 0, true, udVertical, false, 3, btPrev},
      {"up in a reversed range", 3, 0, 2, false, udVertical, true, 1, btNext},
      {"right", 0, 3, 1, false, udHorizontal, true, 2, btNext},
      {"left wrapping", 0, 3, 0, true, udHorizontal, false, 3, btPrev},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* updown = Add<TUpDown>();
    // A 17 by 34 box for vertical (or 34 by 17 for horizontal) gives each arrow half enough room
    // to be hit.
    updown->SetBounds(10, 10, c.Orientation == udVertical ? 17 : 34,
                      c.Orientation == udVertical ? 34 : 17);
    updown->SetOrientation(c.Orientation);
    updown->SetMin(c.Min);
    updown->SetMax(c.Max);
    updown->SetWrap(c.Wrap);
    updown->SetPosition(c.From);
    struct TLog {
      std::vector<TUDBtnType> Clicks;
      void Click(TObject*, TUDBtnType Button) { Clicks.push_back(Button); }
    } log;
    updown->OnArrowClick = MakeMethod<&TLog::Click>(&log);
    const HWND w = updown->Handle();
    RECT r{};
    GetClientRect(w, &r);
    // Up is the upper half, right the right half.
    POINT p = c.Orientation == udVertical
                  ? POINT{r.right / 2, c.Increase ? r.bottom / 4 : r.bottom * 3 / 4}
                  : POINT{c.Increase ? r.right * 3 / 4 : r.right / 4, r.bottom / 2};
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(SendMessageA(w, UDM_GETPOS32, 0, 0), c.To);
    EXPECT_EQ(updown->Position(), c.To);
    // Exactly one report per click, even at a limit where the position does not move.
    EXPECT_EQ(log.Clicks, std::vector<TUDBtnType>{c.Reported});
    delete updown;
  }
}

constexpr char kDescription[] = R"(object RangeForm: TForm
  object Progress1: TProgressBar
    Min = 10
    Max = 50
    Position = 30
    Orientation = pbVertical
  end
  object Track1: TTrackBar
    Width = 30
    Height = 120
    Orientation = trVertical
    Max = 8
    Position = 6
    TickStyle = tsNone
  end
  object Spin1: TUpDown
    Min = -5
    Max = 5
    Position = -2
    Orientation = udHorizontal
  end
end
)";

TEST_F(RangeControlsTest, FormDescriptionSetsTheirProperties) {
  // The class names in the description have to be registered before ReadFormText can create those
  // classes.
  RegisterFrameworkClasses();
  TForm described(nullptr);
  described.ReadFormText(kDescription);
  auto* progress = dynamic_cast<TProgressBar*>(described.FindComponent("Progress1"));
  auto* track = dynamic_cast<TTrackBar*>(described.FindComponent("Track1"));
  auto* spin = dynamic_cast<TUpDown*>(described.FindComponent("Spin1"));
  ASSERT_NE(progress, nullptr);
  ASSERT_NE(track, nullptr);
  ASSERT_NE(spin, nullptr);
  // These checks read the windows themselves, so they show that the described values reached the
  // system's controls and not only the properties.
  EXPECT_EQ(SendMessageA(progress->Handle(), PBM_GETPOS, 0, 0), 30);
  EXPECT_NE(GetWindowLongPtrA(progress->Handle(), GWL_STYLE) & PBS_VERTICAL, 0);
  EXPECT_EQ(SendMessageA(track->Handle(), TBM_GETPOS, 0, 0), 6);
  EXPECT_EQ(SendMessageA(track->Handle(), TBM_GETRANGEMAX, 0, 0), 8);
  EXPECT_NE(GetWindowLongPtrA(track->Handle(), GWL_STYLE) & TBS_NOTICKS, 0);
  EXPECT_NE(GetWindowLongPtrA(track->Handle(), GWL_STYLE) & TBS_VERT, 0);
  EXPECT_EQ(track->Width(), 30);  // the described size, not turned again
  EXPECT_EQ(track->Height(), 120);
  // The position -2 in the range -5..5 shows that negative values survive reading from the
  // description.
  EXPECT_EQ(spin->Position(), -2);
  EXPECT_NE(GetWindowLongPtrA(spin->Handle(), GWL_STYLE) & UDS_HORZ, 0);
}

}  // namespace
