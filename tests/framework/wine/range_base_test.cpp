// What progress bars, track bars and up-down controls share: their range's ends as published
// properties, a maximum set below the minimum (raised to it, or kept for an up-down control,
// whose range may run backwards), and the range as their windows hold it.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <utility>

#include "ComCtrls.h"
#include "Forms.h"
#include "TypInfo.h"

namespace {

struct TRangeKind {
  const char* Name;
  std::function<TRangeControl*(TComponent*)> Make;
  // The range as the window holds it: (min, max).
  std::function<std::pair<int, int>(HWND)> WindowRange;
  int DefaultMax;
  bool Reversible;
};

std::pair<int, int> ProgressRange(HWND W) {
  return {static_cast<int>(SendMessageA(W, PBM_GETRANGE, TRUE, 0)),
          static_cast<int>(SendMessageA(W, PBM_GETRANGE, FALSE, 0))};
}
std::pair<int, int> TrackRange(HWND W) {
  return {static_cast<int>(SendMessageA(W, TBM_GETRANGEMIN, 0, 0)),
          static_cast<int>(SendMessageA(W, TBM_GETRANGEMAX, 0, 0))};
}
std::pair<int, int> UpDownRange(HWND W) {
  int low = 0, high = 0;
  SendMessageA(W, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  return {low, high};
}

const TRangeKind Kinds[] = {
    {"progress bar", [](TComponent* O) { return new TProgressBar(O); }, &ProgressRange, 100, false},
    {"track bar", [](TComponent* O) { return new TTrackBar(O); }, &TrackRange, 10, false},
    {"up-down", [](TComponent* O) { return new TUpDown(O); }, &UpDownRange, 100, true},
};

TEST(RangeBase, EndsArePublishedAndReachTheWindow) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  form.HandleNeeded();
  for (const TRangeKind& k : Kinds) {
    SCOPED_TRACE(k.Name);
    TRangeControl* control = k.Make(&form);
    control->SetParent(&form);
    EXPECT_EQ(control->Min(), 0);
    EXPECT_EQ(control->Max(), k.DefaultMax);
    // Through the published properties, before the window exists.
    ASSERT_TRUE(SetOrdProp(control, "Max", 40));
    ASSERT_TRUE(SetOrdProp(control, "Min", 5));
    EXPECT_EQ(GetOrdProp(control, "Min"), 5);
    EXPECT_EQ(GetOrdProp(control, "Max"), 40);
    EXPECT_EQ(k.WindowRange(control->Handle()), std::make_pair(5, 40));
    // A maximum below the minimum, once the window exists.
    control->SetMax(2);
    const int max = k.Reversible ? 2 : 5;
    EXPECT_EQ(control->Min(), 5);
    EXPECT_EQ(control->Max(), max);
    EXPECT_EQ(k.WindowRange(control->Handle()), std::make_pair(5, max));
    delete control;
  }
}

// A narrowed range pulls the kept position inside it (the up-down control leaves that to its
// window).
TEST(RangeBase, NarrowedRangeKeepsThePositionInside) {
  TForm form(nullptr);
  TProgressBar progress(&form);
  progress.SetPosition(80);
  progress.SetMax(50);
  EXPECT_EQ(progress.Position(), 50);
  TTrackBar track(&form);
  int changes = 0;
  struct TCounter {
    int* Count;
    void Changed(TObject*) { ++*Count; }
  } counter{&changes};
  track.OnChange = MakeMethod<&TCounter::Changed>(&counter);
  track.SetPosition(8);
  track.SetMax(5);
  EXPECT_EQ(track.Position(), 5);
  EXPECT_EQ(changes, 2);
}

}  // namespace
