// TToolBar's custom drawing under Wine: the events with their stages and states, what the
// system draws over the handlers, and their pixels in memory DIBs.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "ComCtrls.h"
#include "MessageRecorder.h"
#include "colour_family.h"
#include "memory_dib.h"
#include "toolbar_test_support.h"

namespace {

using toolbartest::kBlue;
using toolbartest::kGreen;
using toolbartest::kRed;
using toolbartest::TDrawSpy;
using toolbartest::ToolBarTest;

TEST_F(ToolBarTest, ItemStateBitsBecomeTheDrawState) {
  struct TCase {
    UINT Bits;
    TCustomDrawState State;
  };
  const TCase cases[] = {
      {0, {}},
      {0x0001, {cdsSelected}},
      {0x0002, {cdsGrayed}},
      {0x0004, {cdsDisabled}},
      {0x0008, {cdsChecked}},
      {0x0010, {cdsFocused}},
      {0x0020, {cdsDefault}},
      {0x0040, {cdsHot}},
      {0x0080, {cdsMarked}},
      {0x0100, {cdsIndeterminate}},
      {0x0049, {cdsSelected, cdsChecked, cdsHot}},
      {0x0200, {}},  // CDIS_SHOWKEYBOARDCUES has no draw state
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Bits);
    EXPECT_EQ(CustomDrawStateOf(c.Bits).Bits(), c.State.Bits());
  }
}

TEST_F(ToolBarTest, CustomDrawEventsSeeTheBarThenEachButtonWithItsState) {
  bar->SetImages(images);
  Add("a", 0);
  Add("b", 1, tbsCheck)->SetDown(true);
  Add("", -1, tbsSeparator);
  Add("c", 2)->SetEnabled(false);
  Add("d", 0)->SetDown(true);  // a plain button shown pressed
  TDrawSpy spy;
  spy.Attach(bar);
  auto dib = Print();
  const std::vector<std::string> calls = {
      "bar " + std::to_string(bar->ClientWidth()) + "x" + std::to_string(bar->ClientHeight()),
      "button 0", "button 1", "button 3", "button 4"};
  EXPECT_EQ(spy.Calls, calls);
  const std::vector<TCustomDrawState> states = {{}, {cdsChecked}, {cdsDisabled}, {cdsSelected}};
  ASSERT_EQ(spy.States.size(), states.size());
  for (size_t i = 0; i < states.size(); ++i)
    EXPECT_EQ(spy.States[i].Bits(), states[i].Bits()) << "state " << i;
  EXPECT_EQ(spy.BarDC, dib->Dc());
  // The canvas is the DC's only during the events.
  EXPECT_NE(bar->Canvas()->Handle(), dib->Dc());

  // Without a button handler the bar asks for no item stage.
  spy.Calls.clear();
  bar->OnCustomDrawButton = nullptr;
  Print();
  EXPECT_EQ(spy.Calls, std::vector<std::string>{calls[0]});
}

TEST_F(ToolBarTest, DefaultDrawDecidesWhatTheSystemDrawsOverTheHandlers) {
  bar->SetImages(images);
  TToolButton* b = Add("", 0);
  TDrawSpy spy;
  spy.Attach(bar);
  spy.BarFill = kBlue;
  spy.ButtonFill = kGreen;
  bar->HandleNeeded();  // the bar places the button
  const RECT r = b->BoundsRect();
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  struct TCase {
    const char* Name;
    bool BarDefault, ButtonDefault;
    COLORREF Centre;   // the picture's middle
    COLORREF Corner;   // a corner of the button
    COLORREF Outside;  // the bar right of the button
  };
  const TCase cases[] = {
      // The system draws the picture over the painted face but no edges of its own.
      {"both default", true, true, kRed, kGreen, kBlue},
      // The face stays as the handler left it.
      {"button skipped", true, false, kGreen, kGreen, kBlue},
      // Nothing of the system's: not even the buttons are asked for.
      {"bar skipped", false, true, kBlue, kBlue, kBlue},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    spy.BarDefault = c.BarDefault;
    spy.ButtonDefault = c.ButtonDefault;
    auto dib = Print();
    EXPECT_EQ(dib->At(cx, cy), c.Centre);
    EXPECT_EQ(dib->At(r.left, r.top), c.Corner);
    EXPECT_EQ(dib->At(r.right - 1, r.bottom - 1), c.Corner);
    EXPECT_EQ(dib->At(r.right + 10, cy), c.Outside);
  }
  // Without handlers the system draws a face of its own around the picture.
  bar->OnCustomDraw = nullptr;
  bar->OnCustomDrawButton = nullptr;
  auto dib = Print();
  EXPECT_EQ(dib->At(cx, cy), kRed);
  EXPECT_NE(dib->At(r.left, r.top), kGreen);

  // The system writes the caption in the colour the handler left in the canvas's font.
  bar->SetShowCaptions(true);
  bar->SetAutoSize(true);
  b->SetImageIndex(-1);
  b->SetCaption("Caption");
  spy.Attach(bar);
  spy.BarDefault = spy.ButtonDefault = true;
  spy.ButtonFill = RGB(255, 255, 255);
  for (COLORREF colour : {CLR_NONE, kRed}) {
    SCOPED_TRACE(colour == kRed ? "red text" : "the bar's font");
    spy.TextColour = colour;
    auto dib = Print();
    const RECT face = b->BoundsRect();
    int red = 0;
    for (int y = face.top; y < face.bottom && y < dib->Height(); ++y)
      for (int x = face.left; x < face.right && x < dib->Width(); ++x)
        red += voded::test::FamilyOf(dib->At(x, y)) == voded::test::ColourFamily::kRed;
    if (colour == kRed)
      EXPECT_GT(red, 5);
    else
      EXPECT_EQ(red, 0);
  }
}

// Notes the custom-draw stage of each NM_CUSTOMDRAW on its way: at the form (WM_NOTIFY), at
// the bar (reflected as CN_NOTIFY), and in the events.
struct TStageSpy {
  TStageSpy(TControl* Control, TMessageRecorder& Recorder, std::string Name)
      : Control(Control), Recorder(Recorder), Name(std::move(Name)) {
    Saved = Control->WindowProc;
    Control->WindowProc = MakeMethod<&TStageSpy::Proc>(this);
  }
  ~TStageSpy() { Control->WindowProc = Saved; }
  void Proc(TMessage& Message) {
    if (Message.Msg == WM_NOTIFY || Message.Msg == CN_NOTIFY) {
      const auto* d = reinterpret_cast<const NMCUSTOMDRAW*>(Message.LParam);
      if (d->hdr.code == NM_CUSTOMDRAW) Recorder.Add(Name, Message.Msg, d->dwDrawStage);
    }
    Saved(Message);
  }
  TControl* Control;
  TMessageRecorder& Recorder;
  std::string Name;
  TWndMethod Saved;
};

constexpr UINT kEvent = WM_APP + 1;

struct TEventNotes {
  TMessageRecorder* Recorder;
  bool BarDefault = true;
  void Bar(TToolBar*, const TRect&, bool& DefaultDraw) {
    Recorder->Add("OnCustomDraw", kEvent, CDDS_PREPAINT);
    DefaultDraw = BarDefault;
  }
  void Button(TToolBar*, TToolButton* B, TCustomDrawState, bool&) {
    Recorder->Add("OnCustomDrawButton", kEvent, static_cast<WPARAM>(B->Index()));
  }
};

TEST_F(ToolBarTest, CustomDrawStagesReachTheEventsThroughTheParent) {
  Add("a", 0);
  Add("b", 1);
  TMessageRecorder recorder;
  TEventNotes notes{&recorder};
  bar->OnCustomDraw = MakeMethod<&TEventNotes::Bar>(&notes);
  bar->OnCustomDrawButton = MakeMethod<&TEventNotes::Button>(&notes);
  bar->HandleNeeded();
  TStageSpy atForm(form.get(), recorder, "form");
  TStageSpy atBar(bar, recorder, "bar");
  const WPARAM pre = CDDS_PREPAINT, item = CDDS_ITEMPREPAINT;

  Print();
  EXPECT_TRUE(recorder.Matches({
      Msg("form", WM_NOTIFY, pre),
      Msg("bar", CN_NOTIFY, pre),
      Msg("OnCustomDraw", kEvent, pre),
      Msg("form", WM_NOTIFY, item),
      Msg("bar", CN_NOTIFY, item),
      Msg("OnCustomDrawButton", kEvent, 0),  //
      Msg("form", WM_NOTIFY, item),
      Msg("bar", CN_NOTIFY, item),
      Msg("OnCustomDrawButton", kEvent, 1),
  }));

  // The bar's stage skipped: the buttons' stages may still come, but no button event.
  recorder.Clear();
  notes.BarDefault = false;
  Print();
  std::vector<TMsgEntry> expected = {Msg("form", WM_NOTIFY, pre), Msg("bar", CN_NOTIFY, pre),
                                     Msg("OnCustomDraw", kEvent, pre)};
  for (const TMsgEntry& e : recorder.Entries)
    if (e.Msg != kEvent && e.WParam == item) expected.push_back(e);
  EXPECT_TRUE(recorder.Matches(expected));
}

}  // namespace
