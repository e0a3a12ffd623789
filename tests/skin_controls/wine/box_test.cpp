// Panels, group boxes, status bars, dialog statics and size grips in the skin's face colour.
// Expected pixels come from the test skin's colours and its own [StatusBarEdges] and
// [ExtraImages] strips (solid, distinct frames).
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ControlSkins.h"
#include "ExtCtrls.h"
#include "SkinBoxes.h"
#include "StdCtrls.h"
#include "control_test_support.h"
#include "memory_dib.h"

namespace {

constexpr COLORREF Face = RGB(10, 200, 90);
constexpr COLORREF Shadow = RGB(140, 20, 160);
constexpr COLORREF StatusText = RGB(250, 250, 0);
// Side in pixels of each square frame in the status-edge strip; PaintSolidStrip gets it as both
// width and height, and Edge reads frames back with the same size.
constexpr int EdgeSide = 6;
// One colour per frame, so AddStatusEdges sets FrameCount to 3.
const std::vector<COLORREF> EdgeColours = {RGB(200, 60, 60), RGB(60, 60, 200), RGB(60, 160, 160)};
// Five 4-by-4 frames; the fifth, ExtraColours[4], is what the size-grip checks look for.
const std::vector<COLORREF> ExtraColours = {RGB(1, 1, 90), RGB(1, 1, 91), RGB(1, 1, 92),
                                            RGB(1, 1, 93), RGB(220, 120, 20)};

class BoxSkinTest : public ::testing::Test {
 protected:
  // Each test starts from a fresh host form and fresh skin data, with only the face and shadow
  // colours and a solid face brush filled in; optional strips are added per test.
  void SetUp() override {
    form = ctltest::MakeHostForm();
    data = std::make_unique<TSkinData>(nullptr);
    data->Colors[csButtonFace] = Face;
    data->Colors[csButtonShadow] = Shadow;
    data->FaceBrush = TOwnedBrush(CreateSolidBrush(Face));
    data->Empty = 0;
  }
  void AddStatusEdges() {
    // Left unset in StatusBarWithoutEdgesDrawsPlainBevels, which covers the path that draws plain
    // bevels when the skin has no edge strip.
    data->StatusBarEdges = std::make_unique<TDataSkinObject>("StatusBarEdges");
    ctltest::PaintSolidStrip(*data->StatusBarEdges->Bitmap, EdgeSide, EdgeSide, EdgeColours);
    data->StatusBarEdges->FrameCount = 3;
    // NormalColour2 carries the status-bar text colour; StatusBarPanelsShowTheFramesOfTheirBevels
    // counts StatusText pixels inside panel 0 to see it used.
    data->StatusBarEdges->NormalColour2 = StatusText;
  }
  void AddExtraImages() {
    data->ExtraImages = std::make_unique<TDataSkinObject>("ExtraImages");
    ctltest::PaintSolidStrip(*data->ExtraImages->Bitmap, 4, 4, ExtraColours);
    data->ExtraImages->FrameCount = 5;
  }
  // Reads a frame's colour back from the painted bitmap, so the expectations follow the strip as
  // drawn instead of indexing EdgeColours directly.
  COLORREF Edge(int Frame) {
    return ctltest::StripColour(*data->StatusBarEdges->Bitmap, EdgeSide, Frame);
  }

  // Builds a skin for Control and initialises it against the shared fake link and data;
  // ChangeColor is passed through unchanged. The raw pointer is returned so a test can unsubclass
  // and delete it.
  template <class TSkin>
  TSkin* Attach(TControl* Control, bool ChangeColor = false) {
    auto* skin = new TSkin(Control);
    skin->Init(&link, data.get(), nullptr, ChangeColor);
    return skin;
  }
  // alNone keeps the bar where SetBounds puts it instead of docking it to the form. Each panel is
  // given a width of 40, so in a 200-wide bar three panels would cover only 120 pixels without the
  // last one stretching.
  TStatusBar* NewStatusBar(const std::vector<TStatusPanelBevel>& Bevels, bool Grip = false) {
    auto* bar = new TStatusBar(form.get());
    bar->SetAlign(alNone);
    bar->SetSizeGrip(Grip);
    bar->SetParent(form.get());
    // Panels are added in the order of Bevels, so panel i has Bevels[i].
    for (const TStatusPanelBevel bevel : Bevels) {
      TStatusPanel* panel = bar->Panels()->Add();
      panel->SetBevel(bevel);
      panel->SetWidth(40);
    }
    return bar;
  }
  // Takes the rectangle from the native control through SB_GETRECT, so the checks follow the
  // control's own layout; r starts zeroed in case the message fills nothing.
  RECT PanelRect(TStatusBar* Bar, int Index) {
    RECT r{};
    SendMessageA(Bar->Handle(), SB_GETRECT, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(&r));
    return r;
  }

  ctltest::TFakeFormLink link;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TSkinData> data;
};

TEST_F(BoxSkinTest, PanelTakesTheFaceColourAndKeepsItsBevels) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(0, 0, 60, 40);
  panel->SetBevelOuter(bvLowered);
  // The window procedure is saved before attaching so the test can show the skin left it in place.
  const TWndMethod own = panel->WindowProc;
  Attach<TSkinBox>(panel, true);
  EXPECT_TRUE(panel->WindowProc == own);  // recoloured, not subclassed
  const auto dib = ctltest::Picture(panel->Handle());
  EXPECT_EQ(dib->At(30, 20), Face);
  // A lowered outer bevel keeps the system shadow at the top-left and highlight at the
  // bottom-right, not the skin's Shadow colour.
  EXPECT_EQ(dib->At(0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(dib->At(59, 39), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(BoxSkinTest, GroupBoxIsARoundedFrameWithItsCaptionAndChildren) {
  auto* group = new TGroupBox(form.get());
  group->SetParent(form.get());
  group->SetBounds(0, 0, 120, 80);
  group->SetCaption("Axes");
  // An opaque blue label at 20,30 sized 10x10, so the sample at 25,35 lies inside it and shows the
  // child painted over the group's face.
  auto* label = new TLabel(form.get());
  label->SetParent(group);
  label->SetAutoSize(false);
  label->SetTransparent(false);
  label->SetColor(static_cast<TColor>(RGB(0, 90, 250)));
  label->SetBounds(20, 30, 10, 10);
  label->SetCaption("");
  Attach<TSkinGroupBox>(group);
  const auto dib = ctltest::Picture(group->Handle());
  EXPECT_EQ(dib->At(60, 60), Face);
  EXPECT_EQ(dib->At(1, 40), Shadow);                   // the frame's left line
  EXPECT_EQ(dib->At(60, 78), Shadow);                  // its bottom line
  EXPECT_EQ(dib->At(25, 35), RGB(0, 90, 250));         // the windowless child over it
  // The strip x 8..60, y 0..16 holds the caption; some face pixels there show it was drawn on the
  // face colour.
  EXPECT_GT(dib->Count(RECT{8, 0, 60, 16}, Face), 0);  // the caption on the face colour
}

// A group box known only by its window paints itself first; the skin then covers the native
// frame with the face colour and draws its own.
TEST_F(BoxSkinTest, BareGroupBoxGetsItsNativeFrameCovered) {
  // A plain BUTTON window with no wrapping control, so the skin is built with nullptr and attached
  // through Inithwnd.
  HWND box = CreateWindowExA(0, "BUTTON", "Bare", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, 120,
                             80, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(box, nullptr);
  auto* skin = new TSkinGroupBox(nullptr);
  skin->Inithwnd(box, data.get(), nullptr, &link);
  EXPECT_EQ(skin->FMode, 0);
  const auto dib = ctltest::Picture(box);
  EXPECT_EQ(dib->At(1, 40), Shadow);
  // Column 0 and column 119 hold the face colour while column 1 holds the skin's frame, so the
  // native etched line at the edges was painted over.
  EXPECT_EQ(dib->At(0, 40), Face);  // the native etched line is gone
  EXPECT_EQ(dib->At(119, 40), Face);
  delete skin;
  DestroyWindow(box);
}

TEST_F(BoxSkinTest, StatusBarPanelsShowTheFramesOfTheirBevels) {
  AddStatusEdges();
  TStatusBar* bar = NewStatusBar({pbLowered, pbRaised, pbNone});
  bar->SetBounds(0, 0, 200, 20);
  bar->Panels()->Items(0)->SetText("WWW");
  Attach<TSkinStatusBar>(bar);
  const auto dib = ctltest::Picture(bar->Handle());
  // Maps each panel's bevel, in NewStatusBar order, to the strip frame its edge should come from.
  const int frames[] = {StatusFrameLowered, StatusFrameRaised, StatusFrameNone};
  for (int i = 0; i < 3; ++i) {
    const RECT r = PanelRect(bar, i);
    SCOPED_TRACE("panel " + std::to_string(i));
    // Samples one pixel in from the left and two up from the bottom of each panel's rectangle.
    EXPECT_EQ(dib->At(r.left + 1, r.bottom - 2), Edge(frames[i]));
  }
  // Panel 2 was given a width of 40, yet column 199 shows its frame, so the last panel is
  // stretched to the bar's right edge.
  EXPECT_EQ(dib->At(199, 10), Edge(StatusFrameNone));       // the last panel reaches the right edge
  EXPECT_GT(dib->Count(PanelRect(bar, 0), StatusText), 0);  // text in the skin's colour
}

TEST_F(BoxSkinTest, StatusBarInSimpleModeIsOneLoweredPanel) {
  AddStatusEdges();
  TStatusBar* bar = NewStatusBar({pbRaised, pbRaised});
  bar->SetBounds(0, 0, 200, 20);
  bar->SetSimplePanel(true);
  Attach<TSkinStatusBar>(bar);
  const auto dib = ctltest::Picture(bar->Handle());
  // The two raised panels are ignored in simple mode: every one of the 200*20 = 4000 pixels has
  // the lowered frame's colour.
  EXPECT_EQ(dib->Count(RECT{0, 0, 200, 20}, Edge(StatusFrameLowered)), 200 * 20);
}

// Without [StatusBarEdges] the panels get plain one-pixel bevels on the face colour.
TEST_F(BoxSkinTest, StatusBarWithoutEdgesDrawsPlainBevels) {
  TStatusBar* bar = NewStatusBar({pbLowered, pbRaised, pbNone});
  bar->SetBounds(0, 0, 200, 20);
  Attach<TSkinStatusBar>(bar);
  const auto dib = ctltest::Picture(bar->Handle());
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const RECT lowered = PanelRect(bar, 0), raised = PanelRect(bar, 1), none = PanelRect(bar, 2);
  EXPECT_EQ(dib->At(lowered.left, lowered.top), shadow);
  // Three pixels in from the corner lies past the one-pixel bevel, on the face fill.
  EXPECT_EQ(dib->At(lowered.left + 3, lowered.top + 3), Face);
  EXPECT_EQ(dib->At(raised.left, raised.top), light);
  EXPECT_EQ(dib->At(none.left, none.top), Face);
}

TEST_F(BoxSkinTest, SizeGripShowsOnlyWithItsStyle) {
  AddStatusEdges();
  AddExtraImages();
  // Each pass builds a new bar and deletes it at the end, so the grip and no-grip cases share no
  // state.
  for (const bool grip : {true, false}) {
    SCOPED_TRACE(grip ? "grip" : "no grip");
    TStatusBar* bar = NewStatusBar({pbNone}, grip);
    bar->SetBounds(0, 0, 200, 20);
    Attach<TSkinStatusBar>(bar);
    const auto dib = ctltest::Picture(bar->Handle());
    EXPECT_EQ(dib->At(197, 17), grip ? ExtraColours[4] : Edge(StatusFrameNone));
    EXPECT_EQ(dib->At(198, 18), grip ? ExtraColours[4] : Edge(StatusFrameNone));
    // The grip image ends one pixel short of the bar's bottom-right corner: (197,17) and (198,18)
    // are grip-coloured, (199,19) is not.
    EXPECT_NE(dib->At(199, 19), ExtraColours[4]);  // one pixel in from the corner
    delete bar;
  }
}

TEST_F(BoxSkinTest, DialogWindowsAndSizeGripsAreFilledWithTheFace) {
  HWND dialog = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 30,
                                form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  HWND grip = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, 50, 0, 16,
                              16, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  auto* box = new TSkinBoxH(nullptr);
  box->Inithwnd(dialog, data.get(), nullptr, &link);
  auto* sizer = new TSkinSizer(nullptr);
  sizer->Inithwnd(grip, data.get(), nullptr, &link);
  voded::test::MemoryDib dib(40, 30);
  // Erasing must report that it handled the message (1) and fill all 40*30 = 1200 pixels with the
  // face.
  EXPECT_EQ(SendMessageA(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dib.Dc()), 0), 1);
  EXPECT_EQ(dib.Count(RECT{0, 0, 40, 30}, Face), 40 * 30);
  // The handle returned must be the skin's own face brush, compared handle to handle.
  EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dib.Dc()),
                         reinterpret_cast<LPARAM>(dialog)),
            reinterpret_cast<LRESULT>(data->FaceBrush.Get()));
  const auto gripPicture = ctltest::Picture(grip);
  EXPECT_EQ(gripPicture->Count(RECT{0, 0, 16, 16}, Face), 16 * 16);
  delete box;
  delete sizer;
  DestroyWindow(dialog);
  DestroyWindow(grip);
}

TEST_F(BoxSkinTest, DiscoveryMakesTheirPainters) {
  auto* panel = new TPanel(form.get());
  const std::pair<TControlSkinKind, const char*> kinds[] = {
      {TControlSkinKind::Box, "TSkinBox"},
      {TControlSkinKind::BoxH, "TSkinBoxH"},
      {TControlSkinKind::GroupBox, "TSkinGroupBox"},
      {TControlSkinKind::StatusBar, "TSkinStatusBar"},
      {TControlSkinKind::Sizer, "TSkinSizer"}};
  // Every kind is created for the same panel; only the class name of each painter is checked.
  for (const auto& [kind, name] : kinds)
    EXPECT_EQ(CreateControlSkin(kind, panel)->ClassName(), name);
  delete panel;
}

// Unskinned at run time, each gives back the system's look, procedure and GDI objects.
TEST_F(BoxSkinTest, UnskinnedBoxesGetTheSystemLookBack) {
  // Opened before any control exists, so objects made by the panel, group box and status bar all
  // fall inside it.
  const voded::test::GdiLeakScope counting;  // counts from before the controls' first objects
  AddStatusEdges();
  AddExtraImages();
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(0, 0, 60, 40);
  panel->SetColor(static_cast<TColor>(RGB(90, 91, 92)));
  const auto before = ctltest::Picture(panel->Handle());
  const auto cycle = [&] {
    TSkinBox* box = Attach<TSkinBox>(panel, true);
    EXPECT_EQ(ctltest::Picture(panel->Handle())->At(30, 20), Face);
    box->Unsubclass();
    delete box;
    ctltest::Picture(panel->Handle());  // the panel's canvas back on its own colours
  };
  // The first pass creates the panel's brushes for both colours, so only the second pass, inside
  // its own scope, must leave the GDI object count unchanged.
  cycle();  // the panel's brushes for both colours exist from here on
  {
    const voded::test::GdiLeakScope gdi;
    cycle();
    EXPECT_TRUE(gdi.NothingGrew());
  }
  EXPECT_EQ(panel->Color(), static_cast<TColor>(RGB(90, 91, 92)));
  // After unskinning, the panel's pixels match the picture taken before any skin was attached.
  EXPECT_TRUE(ctltest::SamePixels(*before, *ctltest::Picture(panel->Handle())));
  auto* group = new TGroupBox(form.get());
  group->SetParent(form.get());
  group->SetBounds(0, 0, 120, 80);
  group->SetCaption("Axes");
  ctltest::ExpectUnskinRestores<TSkinGroupBox>(group, data.get(), link);
  TStatusBar* bar = NewStatusBar({pbLowered, pbRaised});
  bar->SetBounds(0, 0, 200, 20);
  ctltest::ExpectUnskinRestores<TSkinStatusBar>(bar, data.get(), link);
}

// At any size a status bar is composed wholly from the skin (face, edge frames, grip) on itself
// and nowhere else; a group box is the skin's face colour from its corner (or, one pixel wide,
// the line of its frame).
TEST_F(BoxSkinTest, AnySizePaints) {
  AddStatusEdges();
  AddExtraImages();
  // Covers an empty bar, a single pixel and a very wide one.
  for (const SIZE s : {SIZE{0, 0}, SIZE{1, 1}, SIZE{32767, 2}}) {
    SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy));
    auto* group = new TGroupBox(form.get());
    group->SetParent(form.get());
    group->SetBounds(0, 0, s.cx, s.cy);
    group->SetCaption("Axes");
    Attach<TSkinGroupBox>(group);
    TStatusBar* bar = NewStatusBar({pbLowered, pbNone}, true);
    bar->SetBounds(0, 0, s.cx, s.cy);
    Attach<TSkinStatusBar>(bar);
    // The DIB is only 64 by 8, so wider bars are checked on their visible part; PaintedPixels
    // splits the changed pixels into those inside s.cx by s.cy and those outside it.
    voded::test::MemoryDib dib(64, 8);
    dib.Fill(ctltest::Untouched);
    SendMessageA(bar->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
    const ctltest::TPaintedPixels p = ctltest::PaintedPixels(dib, s.cx, s.cy);
    EXPECT_EQ(p.Outside, 0) << "status bar drawn outside itself";
    // The region is clipped to the DIB: for 32767 by 2 it is {0, 0, 64, 2}, that is 128 pixels.
    const RECT inside{0, 0, std::min<LONG>(s.cx, 64), s.cy};
    // Face, grip and the three edge frames are the only colours the skin supplies, so their counts
    // together must equal every pixel painted inside.
    int fromSkin = dib.Count(inside, Face) + dib.Count(inside, ExtraColours[4]);
    for (int f = 1; f <= 3; ++f) fromSkin += dib.Count(inside, Edge(f));
    EXPECT_EQ(fromSkin, p.InsideTotal) << "status bar pixels not from the skin";
    // A zero-width group box has no corner pixel, so only the bar is checked at 0 by 0.
    if (s.cx > 0) {
      dib.Fill(ctltest::Untouched);
      SendMessageA(group->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
      // One pixel wide, the rounded frame's left line falls on it.
      const COLORREF corner = dib.At(0, 0);
      EXPECT_TRUE(corner == Face || (s.cx == 1 && corner == Shadow)) << "group box";
    }
    delete group;
    delete bar;
  }
}

}  // namespace
