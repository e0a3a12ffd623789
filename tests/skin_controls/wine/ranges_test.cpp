// Progress bars, track bars and up-down controls painted from the skin. Ranges and presses are
// driven by real messages; expected pixels are read from the test skin's own pictures.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ControlSkins.h"
#include "SkinRanges.h"
#include "StdCtrls.h"
#include "control_test_support.h"
#include "memory_dib.h"

namespace {

// Face is csButtonFace; Empty and Filled are the progress bar's frames 1 and 2; the two track
// colours tell the horizontal channel picture from the vertical one.
constexpr COLORREF Face = RGB(90, 90, 90);
constexpr COLORREF Empty = RGB(200, 30, 30), Filled = RGB(30, 200, 30);
constexpr COLORREF TrackColour = RGB(30, 30, 200), TrackVertColour = RGB(200, 200, 30);
// There are five thumb frames; the track bar test expects frame 2, ThumbColours[1], on the thumb.
const std::vector<COLORREF> ThumbColours = {RGB(250, 120, 0), RGB(120, 0, 250), RGB(0, 120, 250),
                                            RGB(250, 0, 120), RGB(120, 250, 0)};
// These are eight up-down frames: frames 1 to 4 belong to the first button and frames 5 to 8 to
// the second, in the order idle, pressed, disabled, hot, as the up-down tests use them.
const std::vector<COLORREF> VertColours = {RGB(10, 60, 110),  RGB(60, 110, 160), RGB(110, 160, 210),
                                           RGB(160, 210, 10), RGB(210, 10, 60),  RGB(20, 140, 80),
                                           RGB(140, 80, 20),  RGB(80, 20, 140)};
const std::vector<COLORREF> HorzColours = {RGB(15, 65, 115),  RGB(65, 115, 165), RGB(115, 165, 215),
                                           RGB(165, 215, 15), RGB(215, 15, 65),  RGB(25, 145, 85),
                                           RGB(145, 85, 25),  RGB(85, 25, 145)};

// This builds a one-frame object of W x H filled with one colour, so any pixel it paints reads
// back as that colour.
std::unique_ptr<TDataSkinObject> Solid(const char* Name, int W, int H, COLORREF Colour) {
  auto object = std::make_unique<TDataSkinObject>(Name);
  ctltest::PaintSolidStrip(*object->Bitmap, W, H, {Colour});
  object->FrameCount = 1;
  return object;
}

// This builds one frame for each colour, with FrameCount set to the number of colours, so frame n
// reads back as Colours[n - 1].
std::unique_ptr<TDataSkinBorder> Strip(const char* Name, int W, int H,
                                       const std::vector<COLORREF>& Colours) {
  auto object = std::make_unique<TDataSkinBorder>(Name);
  ctltest::PaintSolidStrip(*object->Bitmap, W, H, Colours);
  object->FrameCount = static_cast<int>(Colours.size());
  return object;
}

class RangeSkinTest : public ctltest::TControlSkinFixture {
 protected:
  void SetUp() override {
    TControlSkinFixture::SetUp();
    data->Colors[csButtonFace] = Face;
    data->Progress = Strip("Progress", 10, 8, {Empty, Filled});
    // The progress picture has two frames: frame 1 is Empty for the unfilled part and frame 2 is
    // Filled for the share already done.
    data->Progress->FrameCount = 2;
    data->Track = Solid("Track", 12, 2, TrackColour);
    data->TrackVert = Solid("TrackVert", 2, 12, TrackVertColour);
    auto thumbs = Strip("Trackbar.ThumbHorz", 8, 14, ThumbColours);
    // The strip is released into a raw pointer for reset, so ownership moves from the local
    // unique_ptr into the skin data.
    data->ThumbHorz.reset(thumbs.release());
    auto vthumbs = Strip("Trackbar.ThumbVert", 14, 8, ThumbColours);
    data->ThumbVert.reset(vthumbs.release());
    data->UpDownVert = Strip("UpDown.Vert", 10, 10, VertColours);
    data->UpDownHorz = Strip("UpDown.Horz", 10, 10, HorzColours);
  }
};

// The filled length in pixels of a 100-pixel bar, worked out by hand for each range.
TEST_F(RangeSkinTest, ProgressFillsItsShareOfTheRange) {
  // Filled is 100 * (Position - Min) / (Max - Min). For example, 20..120 at 70 gives 50, -50..50
  // at -40 gives 10, and 1000..1400 at 1100 gives 100 / 400 of 100, which is 25.
  struct TCase {
    int Min, Max, Position, Filled;
  };
  const TCase cases[] = {
      {0, 100, 0, 0},   {0, 100, 100, 100}, {0, 100, 37, 37},   {20, 120, 70, 50},
      {20, 120, 20, 0}, {-50, 50, 0, 50},   {-50, 50, -40, 10}, {1000, 1400, 1100, 25},
  };
  for (const bool vertical : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(vertical ? "vertical " : "horizontal ") + std::to_string(c.Min) +
                   ".." + std::to_string(c.Max) + " at " + std::to_string(c.Position));
      const int w = vertical ? 16 : 100, h = vertical ? 100 : 16;
      auto* bar = Make<TProgressBar>(w, h, [&](TProgressBar* b) {
        if (vertical) b->SetOrientation(pbVertical);
      });
      Skin<TSkinProgress>(bar);
      const HWND window = bar->Handle();
      // PBM_SETRANGE32 takes the minimum in wParam and the maximum in lParam; a negative minimum
      // such as -50 is passed through the cast to WPARAM.
      SendMessageA(window, PBM_SETRANGE32, static_cast<WPARAM>(c.Min), c.Max);
      SendMessageA(window, PBM_SETPOS, static_cast<WPARAM>(c.Position), 0);
      voded::test::MemoryDib dib(w, h);
      ctltest::PaintInto(window, dib);
      // Along the bar: from the left, or from the bottom up when vertical.
      const auto at = [&](int along) {
        return vertical ? dib.At(w / 2, h - 1 - along) : dib.At(along, h / 2);
      };
      const int length = vertical ? h : w;
      // The checks are the first and last filled pixels, then the first empty pixel and the far
      // end; a case with nothing filled or with everything filled skips the side it does not have.
      if (c.Filled > 0) {
        EXPECT_EQ(at(0), Filled);
        EXPECT_EQ(at(c.Filled - 1), Filled);
      }
      if (c.Filled < length) {
        EXPECT_EQ(at(c.Filled), Empty);
        EXPECT_EQ(at(length - 1), Empty);
      }
      delete bar;
    }
  }
}

// Chunk style: chunks of [Progress.Chunk] over the filled half of a 100 x 16 bar, tiled
// unscaled from x = 2, or one strip stretched from (2, 2) to 2 pixels short of the bottom.
TEST_F(RangeSkinTest, ProgressChunksCoverTheFilledPart) {
  constexpr COLORREF ChunkLeft = RGB(250, 120, 0), ChunkRight = RGB(120, 0, 250);
  // The background has a single frame, Empty; Style 1 chooses chunk drawing, and the chunk picture
  // has two frames, ChunkLeft and ChunkRight.
  data->Progress = Strip("Progress", 10, 8, {Empty});
  data->Progress->Style = 1;
  data->ProgressChunk = Strip("Progress.Chunk", 3, 10, {ChunkLeft, ChunkRight});
  struct TPoint {
    int X, Y;
    COLORREF Colour;
  };
  struct TCase {
    int Tile;
    std::vector<TPoint> Points;
  };
  // At position 50 the filled part runs from x = 2 to 51. Tiled chunks start at 2 + 6k, so the
  // chunk at 50 is cut off at 52. Stretched, the 50 pixels split into 2..26 and 27..51.
  const TCase cases[] = {
      // Chunks 6 wide from x = 2, rows 3 to 12: left half, right half, the next chunk.
      {1,
       {{2, 8, ChunkLeft},
        {4, 8, ChunkLeft},
        {5, 8, ChunkRight},
        {8, 8, ChunkLeft},
        {51, 8, ChunkLeft},
        {52, 8, Empty},
        {30, 2, Empty},
        {30, 13, Empty}}},
      // One strip 50 wide from x = 2, rows 2 to 13, its halves stretched.
      {0,
       {{2, 2, ChunkLeft},
        {26, 8, ChunkLeft},
        {27, 8, ChunkRight},
        {51, 13, ChunkRight},
        {52, 8, Empty},
        {30, 1, Empty},
        {30, 14, Empty}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tile ? "tiled" : "stretched");
    // Tile is set on the shared skin data before the bar is made, so each new skin reads the
    // case's mode.
    data->ProgressChunk->Tile = c.Tile;
    auto* bar = Make<TProgressBar>(100, 16);
    Skin<TSkinProgress>(bar);
    SendMessageA(bar->Handle(), PBM_SETPOS, 50, 0);
    voded::test::MemoryDib dib(100, 16);
    ctltest::PaintInto(bar->Handle(), dib);
    for (const TPoint& p : c.Points)
      EXPECT_EQ(dib.At(p.X, p.Y), p.Colour) << "at " << p.X << ", " << p.Y;
    delete bar;
  }
}

TEST_F(RangeSkinTest, TrackBarChannelAndThumbComeFromTheSkin) {
  struct TCase {
    bool Vertical;
    int Min, Max, Position;
  };
  const TCase cases[] = {
      {false, 0, 10, 0}, {false, 10, 20, 15}, {false, -5, 5, 5},
      {true, 0, 10, 3},  {true, 10, 20, 20},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Vertical ? "vertical " : "horizontal ") + std::to_string(c.Min) +
                 ".." + std::to_string(c.Max) + " at " + std::to_string(c.Position));
    const int w = c.Vertical ? 45 : 160, h = c.Vertical ? 160 : 45;
    auto* bar = Make<TTrackBar>(w, h, [&](TTrackBar* b) {
      // With tsNone there are no tick marks, so the pixels around the channel come only from the
      // track and thumb pictures.
      b->SetTickStyle(tsNone);
      if (c.Vertical) b->SetOrientation(trVertical);
      b->SetBounds(10, 10, w, h);
    });
    Skin<TSkinTrackBar>(bar);
    const HWND window = bar->Handle();
    SendMessageA(window, TBM_SETRANGEMIN, FALSE, c.Min);
    SendMessageA(window, TBM_SETRANGEMAX, FALSE, c.Max);
    // The range is set with FALSE, meaning no redraw; only the position message asks for a redraw,
    // once the range is complete.
    SendMessageA(window, TBM_SETPOS, TRUE, c.Position);
    voded::test::MemoryDib dib(w, h);
    ctltest::PaintInto(window, dib);

    RECT thumb{};
    SendMessageA(window, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The centre of the thumb must show frame 2 at every position, including both ends of the
    // range.
    EXPECT_EQ(dib.At((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2),
              ThumbColours[1]);
    RECT channel{};
    SendMessageA(window, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // A rectangle that comes back wider than tall for a vertical bar is swapped so that it stands
    // upright like the vertical channel.
    if (c.Vertical && channel.right - channel.left > channel.bottom - channel.top)
      channel = RECT{channel.top, channel.left, channel.bottom, channel.right};
    // A point of the channel away from the thumb.
    const bool thumbAtStart = c.Position - c.Min < (c.Max - c.Min) / 2;
    if (c.Vertical) {
      const int y = thumbAtStart ? channel.bottom - 3 : channel.top + 3;
      EXPECT_EQ(dib.At((channel.left + channel.right) / 2, y), TrackVertColour);
    } else {
      const int x = thumbAtStart ? channel.right - 3 : channel.left + 3;
      const int ch = channel.bottom - channel.top;
      // When the channel is more than 2 pixels high, y is its middle row, and both y and y + 1
      // must be TrackColour; in a thinner channel the check starts at its top row.
      const int y = channel.top + (2 < ch ? ch / 2 : 0);  // from the middle line down
      EXPECT_EQ(dib.At(x, y), TrackColour);
      EXPECT_EQ(dib.At(x, y + 1), TrackColour);
    }
    delete bar;
  }
}

struct TUpDownCase {
  const char* Name;
  bool Horizontal;
  bool CursorOnFirst;
  bool Press;
  bool Disabled;
  // These are 1-based frame numbers expected at the centres of the first and second buttons,
  // indexed into the colour list as First - 1.
  int First, Second;  // frames
};

TEST_F(RangeSkinTest, UpDownButtonsShowTheirFrames) {
  // A pressed button shows frame 2 or 6, and a disabled control shows 3 and 7 even while a press
  // is sent to it.
  const TUpDownCase cases[] = {
      {"idle", false, true, false, false, 1, 5},
      {"upper pressed", false, true, true, false, 2, 5},
      {"lower pressed", false, false, true, false, 1, 6},
      {"disabled", false, true, false, true, 3, 7},
      {"disabled under a press", false, true, true, true, 3, 7},
      {"horizontal idle", true, true, false, false, 1, 5},
      {"left pressed", true, true, true, false, 2, 5},
      {"right pressed", true, false, true, false, 1, 6},
  };
  for (const TUpDownCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int w = c.Horizontal ? 40 : 20, h = c.Horizontal ? 20 : 40;
    auto* updown = Make<TUpDown>(w, h, [&](TUpDown* u) {
      if (c.Horizontal) u->SetOrientation(udHorizontal);
      u->SetBounds(10, 10, w, h);
    });
    Skin<TSkinUpDown>(updown);
    const HWND window = updown->Handle();
    // The cursor over the middle of the first or second button.
    const POINT local = c.Horizontal ? POINT{c.CursorOnFirst ? w / 4 : w * 3 / 4, h / 2}
                                     : POINT{w / 2, c.CursorOnFirst ? h / 4 : h * 3 / 4};
    POINT screen = local;
    ClientToScreen(window, &screen);
    // The real cursor is moved over the chosen button, so the button the skin draws as pressed is
    // the one under it.
    SetCursorPos(screen.x, screen.y);
    if (c.Disabled) EnableWindow(window, FALSE);
    // The press is sent after EnableWindow, so in the disabled cases the disabled frames must win
    // over the press.
    if (c.Press) SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    voded::test::MemoryDib dib(w, h);
    ctltest::PaintInto(window, dib);
    const std::vector<COLORREF>& colours = c.Horizontal ? HorzColours : VertColours;
    const POINT first = c.Horizontal ? POINT{w / 4, h / 2} : POINT{w / 2, h / 4};
    const POINT second = c.Horizontal ? POINT{w * 3 / 4, h / 2} : POINT{w / 2, h * 3 / 4};
    EXPECT_EQ(dib.At(first.x, first.y), colours[c.First - 1]);
    EXPECT_EQ(dib.At(second.x, second.y), colours[c.Second - 1]);
    // The button is released before delete, so the control is not destroyed in the middle of a
    // press.
    if (c.Press) SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    delete updown;
  }
}

// The mouse over an up-down control never shows a hot frame (4 or 8), on the framework path and
// on the handle path, over either button; so nothing is left hot when it goes.
TEST_F(RangeSkinTest, UpDownHoverShowsNoHotFrame) {
  struct TCase {
    const char* Name;
    bool ByHandle, Horizontal, CursorOnFirst;
  };
  const TCase cases[] = {
      {"upper button", false, false, true},
      {"lower button", false, false, false},
      {"left button", false, true, true},
      {"right button", false, true, false},
      {"by handle, upper button", true, false, true},
      {"by handle, lower button", true, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int w = c.Horizontal ? 40 : 20, h = c.Horizontal ? 20 : 40;
    TUpDown* updown = nullptr;
    TSkinUpDown* handleSkin = nullptr;
    HWND window = nullptr;
    if (c.ByHandle) {
      // On the handle path, a plain common-control up-down is created on the form and skinned
      // through Inithwnd, rather than through a framework TUpDown.
      EnsureCommonControl(ICC_UPDOWN_CLASS);
      window = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, w, h,
                               form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
      ASSERT_NE(window, nullptr);
      handleSkin = new TSkinUpDown(form.get());
      handleSkin->Inithwnd(window, data.get(), nullptr, &link);
    } else {
      updown = Make<TUpDown>(w, h, [&](TUpDown* u) {
        if (c.Horizontal) u->SetOrientation(udHorizontal);
        u->SetBounds(10, 10, w, h);
      });
      Skin<TSkinUpDown>(updown);
      window = updown->Handle();
    }
    const POINT local = c.Horizontal ? POINT{c.CursorOnFirst ? w / 4 : w * 3 / 4, h / 2}
                                     : POINT{w / 2, c.CursorOnFirst ? h / 4 : h * 3 / 4};
    POINT screen = local;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    // A mouse move over the button is what could set a hot state; afterwards the buttons must
    // still show frames 1 and 5, not 4 or 8.
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(local.x, local.y));
    voded::test::MemoryDib dib(w, h);
    ctltest::PaintInto(window, dib);
    const std::vector<COLORREF>& colours = c.Horizontal ? HorzColours : VertColours;
    const POINT first = c.Horizontal ? POINT{w / 4, h / 2} : POINT{w / 2, h / 4};
    const POINT second = c.Horizontal ? POINT{w * 3 / 4, h / 2} : POINT{w / 2, h * 3 / 4};
    EXPECT_EQ(dib.At(first.x, first.y), colours[0]);
    EXPECT_EQ(dib.At(second.x, second.y), colours[4]);
    // Only one of the two pointers is set in each case; deleting the other, which is null, does
    // nothing.
    delete updown;
    delete handleSkin;
    if (c.ByHandle) DestroyWindow(window);
  }
}

// An up-down control that an edit skin found inside its edit: 3 pixels clear of the edit's
// top, bottom and right edges (its skinned border lies there), and white where it does not draw.
TEST_F(RangeSkinTest, UpDownInsideAnEditKeepsClearOfItsBorder) {
  auto* edit = Make<TEdit>(80, 24, [](TEdit* e) { e->SetBorderStyle(bsNone); });
  EnsureCommonControl(ICC_UPDOWN_CLASS);
  // The up-down is 17 x 24 and sits on the right of the 80-wide edit, at x = 63, as a child of the
  // edit, the way an edit skin finds it.
  const HWND window = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE, 63, 0, 17, 24,
                                      edit->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  auto* skin = new TSkinUpDown(form.get());
  // FInEdit is set before Inithwnd, so the skin attaches already knowing that it lies inside an
  // edit.
  skin->FInEdit = true;
  skin->Inithwnd(window, data.get(), nullptr, &link);
  // Moving the cursor to the screen corner keeps it off both buttons, so neither shows a hot
  // frame.
  SetCursorPos(0, 0);
  voded::test::MemoryDib dib(17, 24);
  ctltest::PaintInto(window, dib);
  struct TPoint {
    int X, Y;
    COLORREF Colour;
  };
  // Buttons in rows 3 to 20 and columns 0 to 13: the upper one 9 rows high.
  const TPoint points[] = {{6, 1, clWhite},         {6, 22, clWhite},
                           {15, 10, clWhite},       {6, 4, VertColours[0]},
                           {6, 11, VertColours[0]}, {6, 12, VertColours[4]},
                           {6, 20, VertColours[4]}, {13, 8, VertColours[0]}};
  for (const TPoint& p : points)
    EXPECT_EQ(dib.At(p.X, p.Y), p.Colour) << "at " << p.X << ", " << p.Y;
  delete skin;
  DestroyWindow(window);
}

TEST_F(RangeSkinTest, UpDownArrowsChangeTheBuddysValue) {
  auto* edit = Make<TEdit>(60, 22);
  auto* updown = Make<TUpDown>(17, 22, [&](TUpDown* u) {
    u->SetMin(0);
    u->SetMax(10);
    u->SetPosition(3);
    u->SetAssociate(edit);
  });
  Skin<TSkinUpDown>(updown);
  struct TCounter {
    std::vector<TUDBtnType> Clicks;
    void Click(TObject*, TUDBtnType Button) { Clicks.push_back(Button); }
  } counter;
  // MakeMethod binds Click to counter, so every arrow click appends the button type it reports.
  updown->OnArrowClick = MakeMethod<&TCounter::Click>(&counter);
  const HWND window = updown->Handle();
  RECT client{};
  GetClientRect(window, &client);
  // These are the middle of the upper and lower halves of the client area, one point on each
  // button.
  const LPARAM upper = MAKELPARAM(client.right / 2, client.bottom / 4);
  const LPARAM lower = MAKELPARAM(client.right / 2, client.bottom * 3 / 4);
  EXPECT_EQ(edit->Text(), "3");
  struct TStep {
    LPARAM At;
    const char* Text;
  };
  // Starting from 3, two clicks on the upper button and one on the lower give 4, 5 and then 4, so
  // the buddy edit follows each click.
  const TStep steps[] = {{upper, "4"}, {upper, "5"}, {lower, "4"}};
  for (const TStep& s : steps) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, s.At);
    SendMessageA(window, WM_LBUTTONUP, 0, s.At);
    EXPECT_EQ(edit->Text(), s.Text);
  }
  EXPECT_EQ(updown->Position(), 4);
  EXPECT_EQ(counter.Clicks, (std::vector<TUDBtnType>{btNext, btNext, btPrev}));
}

// Skins without the section a control needs leave it its own look.
TEST_F(RangeSkinTest, SkinWithoutTheSectionLeavesTheSystemLook) {
  TForm* host = form.get();
  const auto place = [host](TWinControl* Control, int W, int H) {
    Control->SetParent(host);
    Control->SetBounds(10, 10, W, H);
  };
  const std::function<void(TProgressBar*)> progress = [&](TProgressBar* b) {
    place(b, 100, 16);
    b->SetPosition(40);
  };
  const std::function<void(TTrackBar*)> track = [&](TTrackBar* b) {
    place(b, 160, 45);
    b->SetPosition(4);
  };
  const std::function<void(TUpDown*)> updown = [&](TUpDown* u) { place(u, 20, 40); };
  {
    SCOPED_TRACE("chunk style without a chunk");
    // SetUp gives no ProgressChunk, so chunk style here has nothing to draw its chunks with.
    data->Progress->Style = 1;
    ctltest::ExpectSystemLook<TSkinProgress>(host, progress, data.get(), link);
  }
  data->Progress.reset();
  // The track picture is emptied to 0 x 0 rather than removed; a picture with no pixels must also
  // leave the system look.
  data->Track->Bitmap->SetSize(0, 0);
  data->ThumbHorz.reset();
  data->ThumbVert.reset();
  // Only the vertical up-down picture is removed, and the up-down placed here is 20 x 40 in the
  // default orientation.
  data->UpDownVert.reset();
  {
    SCOPED_TRACE("progress bar");
    ctltest::ExpectSystemLook<TSkinProgress>(host, progress, data.get(), link);
  }
  {
    SCOPED_TRACE("track bar");
    ctltest::ExpectSystemLook<TSkinTrackBar>(host, track, data.get(), link);
  }
  {
    SCOPED_TRACE("up-down");
    ctltest::ExpectSystemLook<TSkinUpDown>(host, updown, data.get(), link);
  }
}

TEST_F(RangeSkinTest, UnskinnedAtRunTimeGivesTheSystemLookAndTheGdiCountBack) {
  {
    SCOPED_TRACE("progress bar");
    auto* bar = Make<TProgressBar>(100, 16);
    bar->SetPosition(40);
    ctltest::ExpectUnskinRestores<TSkinProgress>(bar, data.get(), link);
  }
  {
    SCOPED_TRACE("track bar");
    auto* bar = Make<TTrackBar>(160, 45);
    bar->SetPosition(4);
    ctltest::ExpectUnskinRestores<TSkinTrackBar>(bar, data.get(), link);
  }
  {
    SCOPED_TRACE("up-down");
    // Each control is given its skin type, the skin data and the link, and the helper checks what
    // unskinning restores.
    ctltest::ExpectUnskinRestores<TSkinUpDown>(Make<TUpDown>(20, 40), data.get(), link);
  }
}

// At any size a progress bar and an up-down control are composed wholly on themselves: the
// filled share of a horizontal bar from the left in the filled frame (the chunk mode: the
// stretched background strip and the chunk band), the up-down's first button over the upper
// half and the second below it; a track bar's channel keeps the skin's picture however wide.
TEST_F(RangeSkinTest, AnySizePaints) {
  // The sizes are empty, one pixel, and 32767 wide. The DIB is only 64 x 48, so only the part
  // inside it can be checked for pixels.
  const SIZE sizes[] = {{0, 0}, {1, 1}, {32767, 2}, {32767, 30}};
  data->ProgressChunk = Solid("Progress.Chunk", 6, 10, Filled);
  constexpr int DibW = 64, DibH = 48;
  for (const SIZE& s : sizes) {
    for (const int style : {0, 1}) {
      SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy) + ", style " +
                   std::to_string(style));
      // The two are tied: style 0 paints a plain fill with Tile 0, and style 1 paints chunks tiled
      // from the 6 x 10 Filled chunk.
      data->Progress->Style = style;
      data->ProgressChunk->Tile = style;
      auto* bar = Make<TProgressBar>(s.cx, s.cy);
      bar->SetPosition(50);
      auto* vbar =
          Make<TProgressBar>(s.cy, s.cx, [](TProgressBar* b) { b->SetOrientation(pbVertical); });
      vbar->SetPosition(50);
      auto* track = Make<TTrackBar>(s.cx, s.cy, [](TTrackBar* t) { t->SetTickStyle(tsNone); });
      auto* updown = Make<TUpDown>(s.cx, s.cy);
      Skin<TSkinProgress>(bar);
      Skin<TSkinProgress>(vbar);
      Skin<TSkinTrackBar>(track);
      Skin<TSkinUpDown>(updown);
      voded::test::MemoryDib dib(DibW, DibH);
      // The DIB is filled with Untouched and its DC is passed in wParam of WM_PAINT, so any pixel
      // still Untouched inside the control's size was never painted.
      const auto paint = [&](TWinControl* Control) {
        dib.Fill(ctltest::Untouched);
        SendMessageA(Control->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
        return ctltest::PaintedPixels(dib, Control->Width(), Control->Height());
      };
      for (TWinControl* c : std::initializer_list<TWinControl*>{bar, vbar, updown}) {
        SCOPED_TRACE(c == updown ? "up-down" : c == bar ? "progress bar" : "vertical progress bar");
        const ctltest::TPaintedPixels p = paint(c);
        // Nothing may be painted outside the control's width and height, and every pixel inside it
        // must be painted; at 0 x 0 both counts are zero.
        EXPECT_EQ(p.Outside, 0);
        EXPECT_EQ(p.Inside, p.InsideTotal);
        if (c == updown) {
          // Column 0 splits at s.cy / 2. For 32767 x 2, row 0 is frame 1 and row 1 is frame 5; for
          // 1 x 1, row 0 falls to frame 5.
          for (int y = 0; y < std::min<int>(s.cy, DibH); ++y)
            EXPECT_EQ(dib.At(0, y), VertColours[y < s.cy / 2 ? 0 : 4]) << "row " << y;
        } else if (c == bar && s.cx > 1000) {
          // 16384 of 32767 filled: all that can be checked.
          const COLORREF first = style == 0 ? Filled : Empty;
          EXPECT_EQ(dib.At(0, 0), first);
          EXPECT_EQ(dib.At(0, s.cy - 1), first);
          if (style == 1) {  // the chunk band
            EXPECT_EQ(dib.At(DibW - 1, s.cy / 2), Filled);
          }
        }
      }
      // The channel is checked only when the bar is wide and at least 30 tall; the right edge of
      // the DIB then lies inside the channel, away from the thumb at the start.
      if (s.cx > 1000 && s.cy >= 30) {
        paint(track);
        RECT channel{};
        SendMessageA(track->Handle(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        const int ch = channel.bottom - channel.top;
        const int y = channel.top + (2 < ch ? ch / 2 : 0);
        EXPECT_EQ(dib.At(DibW - 1, y), TrackColour) << "track bar channel";
      } else {
        paint(track);  // the track bar paints itself; the skin answers its custom draw
      }
      delete bar;
      delete vbar;
      delete track;
      delete updown;
    }
  }
}

// Each control kind must produce a skin of the matching class through CreateControlSkin.
TEST_F(RangeSkinTest, DiscoveryMakesRangePainters) {
  auto* bar = new TProgressBar(form.get());
  auto* track = new TTrackBar(form.get());
  auto* updown = new TUpDown(form.get());
  EXPECT_EQ(CreateControlSkin(TControlSkinKind::Progress, bar)->ClassName(), "TSkinProgress");
  EXPECT_EQ(CreateControlSkin(TControlSkinKind::TrackBar, track)->ClassName(), "TSkinTrackBar");
  EXPECT_EQ(CreateControlSkin(TControlSkinKind::UpDown, updown)->ClassName(), "TSkinUpDown");
}

}  // namespace
