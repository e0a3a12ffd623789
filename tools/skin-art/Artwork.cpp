/*
 * Draws every picture of the default skin onto Canvas images and lists them in kMembers, which
 * Members returns, with each picture's stored name, size, bit count and draw function. A shared
 * palette and the Look and FrameLook records feed small helpers (Box, the arrow and caption
 * glyphs, TitleRow, BottomRow, SideBorder) that the Draw functions call. Most Draw functions cut
 * their canvas into equal frames with Canvas::Frame or StackedFrame and paint one control state
 * per frame. The table's widths and heights must therefore divide by each function's fixed frame
 * count. Pixels outside rounded shapes get an explicit outside colour, mostly kMagenta.
 */
#include "Artwork.h"

#include <cmath>

namespace art {

namespace {

// ---- The palette: a light blue-grey theme around the definition's colours ----

constexpr Color kWhite{255, 255, 255};
// Used as the outside colour around MDI buttons, spin buttons and the minimised caption, and as
// the base fill of the track bars.
constexpr Color kFace{227, 238, 253};
constexpr Color kMenu{240, 245, 251};
constexpr Color kPage{242, 246, 252};
constexpr Color kLine{168, 190, 222};
constexpr Color kSoftLine{200, 214, 232};
// Serves as the hot border in kHot and as the dark end of the progress chunk and caption-icon
// gradients.
constexpr Color kAccent{64, 131, 185};
constexpr Color kHilight{158, 177, 205};
constexpr Color kInk{56, 76, 110};
constexpr Color kInkDisabled{164, 174, 192};

// How a control part looks in one state.
struct Look {
  // Border is the one-pixel edge and corner ring. Top and Bottom are the ends of the body
  // gradient. Ink colours any glyph drawn on top.
  Color Border, Top, Bottom, Ink;
};

// Which frame gets which state is set by the order of each Draw function's local looks array, not
// by these constants.
constexpr Look kNormal{{122, 140, 170}, {253, 254, 255}, {212, 226, 245}, kInk};
constexpr Look kHot{kAccent, {255, 255, 255}, {196, 220, 248}, {40, 90, 140}};
constexpr Look kPressed{{52, 104, 150}, {178, 200, 230}, {214, 228, 246}, {30, 56, 92}};
constexpr Look kDisabled{{188, 197, 212}, {243, 245, 249}, {229, 234, 241}, kInkDisabled};

// The window frame, active and inactive.
struct FrameLook {
  // Edge is the outermost line and Gloss the title's second row. TitleTop and TitleBottom bound
  // the title gradient. Body1 and Body2 fill the side and bottom bands, and Inner is the line next
  // to the window's inside.
  Color Edge, Gloss, TitleTop, TitleBottom, Body1, Body2, Inner;
};

constexpr FrameLook kActiveFrame{{92, 112, 148},
                                 {250, 252, 255},
                                 {234, 242, 252},
                                 {200, 217, 241},
                                 {222, 233, 249},
                                 {206, 221, 242},
                                 kLine};
// Drawn in the second frame of every border picture, after the active look.
constexpr FrameLook kInactiveFrame{{132, 142, 160}, {206, 212, 222}, {184, 192, 207},
                                   {154, 164, 183}, {200, 206, 216}, {184, 191, 204},
                                   {164, 172, 188}};

// Cuts all four corners. The gradient runs top to bottom unless across is set, which makes it run
// left to right; the vertical scroll thumb uses that.
void Box(Canvas& c, Rect r, int radius, const Look& look, Color outside = kMagenta,
         bool across = false) {
  c.RoundBox(r, radius, look.Border, look.Top, look.Bottom, outside, Corners::All, across);
}

// ---- Glyphs ----

void ArrowUp(Canvas& c, Rect r, Color ink) {
  // Glyph centres the pattern in r, so callers move an arrow by shifting r. '#' cells take the ink
  // and '.' cells keep what is already there.
  c.Glyph(r, {"...#...", "..###..", ".#####.", "#######"}, ink);
}
void ArrowDown(Canvas& c, Rect r, Color ink) {
  c.Glyph(r, {"#######", ".#####.", "..###..", "...#..."}, ink);
}
void ArrowLeft(Canvas& c, Rect r, Color ink) {
  c.Glyph(r, {"...#", "..##", ".###", "####", ".###", "..##", "...#"}, ink);
}
void ArrowRight(Canvas& c, Rect r, Color ink) {
  c.Glyph(r, {"#...", "##..", "###.", "####", "###.", "##..", "#..."}, ink);
}

// ---- Push buttons, check boxes, radio buttons ----

void DrawButtons(Canvas& c) {
  // Five 20-pixel frames (100 / 5): normal, pressed, disabled, hot, and normal again with a focus
  // ring.
  const Look looks[] = {kNormal, kPressed, kDisabled, kHot, kNormal};
  for (int k = 1; k <= 5; ++k) {
    const Rect r = c.Frame(k, 5);
    Box(c, r, 3, looks[k - 1]);
    if (k == 5) {  // focused: an inner ring in the selection colour
      // The ring sits one pixel inside the border. Each line starts two pixels in, so the ring's
      // corners stay open beside the rounded border.
      const Rect ring = r.Inflate(-1);
      c.HLine(ring.X + 2, ring.Y, ring.W - 4, kHilight);
      c.HLine(ring.X + 2, ring.Bottom() - 1, ring.W - 4, kHilight);
      c.VLine(ring.X, ring.Y + 2, ring.H - 4, kHilight);
      c.VLine(ring.Right() - 1, ring.Y + 2, ring.H - 4, kHilight);
    }
    // Adds a white gloss row just under the top border, except in the pressed and disabled frames.
    if (k != 2 && k != 3) c.HLine(r.X + 3, r.Y + 1, r.W - 6, kWhite);
  }
}

// Groups of four: normal, hot, pressed, disabled.
const Look kGroupLooks[] = {kNormal, kHot, kPressed, kDisabled};

// Draws twelve 13-pixel frames (156 / 12) in three groups of the four kGroupLooks states. Group 0
// is an empty box, group 1 adds the check glyph, and group 2 a 5 by 5 block at offset 4, centred
// because 4 + 5 + 4 = 13.
void DrawCheckBox(Canvas& c) {
  for (int group = 0; group < 3; ++group)
    for (int s = 0; s < 4; ++s) {
      const Rect r = c.Frame(group * 4 + s + 1, 12);
      const Look& look = kGroupLooks[s];
      // Replaces the look's Top with white, so every state starts white and shades to its own
      // Bottom.
      Box(c, r, 2, {look.Border, kWhite, look.Bottom, look.Ink});
      if (group == 1)
        c.Glyph(r, {"......#", ".....##", "#...##.", "##.##..", ".###...", "..#...."}, look.Ink);
      if (group == 2) c.Fill({r.X + 4, r.Y + 4, 5, 5}, look.Ink);
    }
}

// Draws eight 13-pixel frames (104 / 8): four states with an empty disc, then four with the dot
// glyph centred in it.
void DrawRadioButton(Canvas& c) {
  for (int group = 0; group < 2; ++group)
    for (int s = 0; s < 4; ++s) {
      const Rect r = c.Frame(group * 4 + s + 1, 8);
      const Look& look = kGroupLooks[s];
      c.Disc(r, look.Border, kWhite, look.Bottom, kMagenta);
      if (group == 1) c.Glyph(r, {".###.", "#####", "#####", "#####", ".###."}, look.Ink);
    }
}

// ---- Progress bar ----

void DrawProgress(Canvas& c) {
  // Draws one 10 by 13 rounded trough whose body runs from a light blue at the top to the page
  // colour.
  c.RoundBox({0, 0, c.Width(), c.Height()}, 2, {150, 170, 200}, {226, 234, 245}, kPage, kMagenta);
}

void DrawProgressChunk(Canvas& c) {
  const Rect r{0, 0, c.Width(), c.Height()};
  // Order matters here. The gradient comes first, then a highlight on row 1 across the full width,
  // then Outline, which repaints all four edges. The highlight therefore ends one pixel short of
  // each side.
  c.VGradient(r, {150, 196, 240}, {64, 131, 185});
  c.HLine(0, 1, c.Width(), {196, 222, 248});
  c.Outline(r, {52, 104, 150});
}

// ---- Tabs and pages ----

void DrawTab(Canvas& c) {
  // Five 26-pixel frames (130 / 5). Frames 2 and 5 are selected, 3 takes the disabled colours, and
  // 4 gets a white top and a highlight row.
  for (int k = 1; k <= 5; ++k) {
    const Rect r = c.Frame(k, 5);
    const bool selected = k == 2 || k == 5;
    const Color border = k == 3 ? kDisabled.Border : Color{140, 160, 190};
    const Color top = k == 3     ? kDisabled.Top
                      : selected ? kWhite
                      : k == 4   ? kWhite
                                 : Color{236, 243, 252};
    const Color bottom = k == 3     ? kDisabled.Bottom
                         : selected ? kPage
                         : k == 4   ? Color{222, 236, 252}
                                    : Color{212, 226, 245};
    // Only the top corners are cut; the bottom stays square where the tab meets the sheet.
    c.RoundBox(r, 3, border, top, bottom, kMagenta, Corners::Top);
    if (selected) {
      // Repaints the bottom border in the page colour, except its two end pixels, so a selected
      // tab has no line between it and the page.
      c.HLine(r.X + 1, r.Bottom() - 1, r.W - 2, kPage);  // open into the page
      // Two orange rows under the top edge. The first is narrower (W - 6 against W - 4) to stay
      // inside the rounded corners.
      c.HLine(r.X + 3, r.Y + 1, r.W - 6, {255, 178, 72});
      c.HLine(r.X + 2, r.Y + 2, r.W - 4, {240, 150, 40});
    } else if (k == 4) {
      c.HLine(r.X + 3, r.Y + 1, r.W - 6, kHilight);
    }
  }
}

// One 48 by 48 page: white lines inside the top and left edges, a darker pair inside the bottom
// and right, and a one-pixel outline.
void DrawTabSheet(Canvas& c) {
  const Rect r{0, 0, c.Width(), c.Height()};
  c.Fill(r, kPage);
  c.HLine(1, 1, r.W - 2, kWhite);
  c.VLine(1, 1, r.H - 2, kWhite);
  c.HLine(1, r.H - 2, r.W - 2, {220, 230, 244});
  c.VLine(r.W - 2, 1, r.H - 2, {220, 230, 244});
  c.Outline(r, {140, 160, 190});
}

// Four 15-pixel frames (60 / 4): normal, pressed, disabled, hot. In each, the down arrow is drawn
// one row below the frame's centre.
void DrawComboButton(Canvas& c) {
  const Look looks[] = {kNormal, kPressed, kDisabled, kHot};
  for (int k = 1; k <= 4; ++k) {
    const Rect r = c.Frame(k, 4);
    Box(c, r, 2, looks[k - 1]);
    ArrowDown(c, {r.X, r.Y + 1, r.W, r.H}, looks[k - 1].Ink);
  }
}

// ---- Status bar and header ----

void DrawStatusBar(Canvas& c) {
  // Three 68-pixel frames (204 / 3). Frame 1 gets dark top-left and light bottom-right bevel
  // lines, frame 2 the reverse, and frame 3 only the gradient, because continue skips the bevel.
  for (int k = 1; k <= 3; ++k) {
    const Rect r = c.Frame(k, 3);
    c.VGradient(r, {238, 244, 252}, {218, 230, 246});
    if (k == 3) continue;
    // The bevel is inset two pixels on the left and right and spans the full height.
    const Rect bevel{r.X + 2, r.Y, r.W - 4, r.H};
    const Color dark = kLine, light = kWhite;
    const Color topLeft = k == 1 ? dark : light, bottomRight = k == 1 ? light : dark;
    c.HLine(bevel.X, bevel.Y, bevel.W, topLeft);
    c.VLine(bevel.X, bevel.Y, bevel.H, topLeft);
    c.HLine(bevel.X, bevel.Bottom() - 1, bevel.W, bottomRight);
    c.VLine(bevel.Right() - 1, bevel.Y, bevel.H, bottomRight);
  }
}

// Five 18-pixel frames. Each gets a gradient, a base line and a two-pixel divider at its right
// edge that stops three pixels short of the top and bottom.
void DrawHeader(Canvas& c) {
  struct {
    Color Top, Bottom, Base;
  } const looks[] = {{kWhite, {222, 233, 248}, kLine},
                     {kWhite, {206, 226, 250}, kHilight},
                     {{206, 220, 240}, {226, 236, 250}, kLine},
                     {kWhite, {222, 233, 248}, kLine},
                     {{244, 247, 251}, {232, 236, 242}, kSoftLine}};
  for (int k = 1; k <= 5; ++k) {
    const Rect r = c.Frame(k, 5);
    const auto& look = looks[k - 1];
    c.VGradient(r, look.Top, look.Bottom);
    c.HLine(r.X, r.Bottom() - 1, r.W, look.Base);
    // Frame 2 gets a second base row, so its bottom line is two pixels thick.
    if (k == 2) c.HLine(r.X, r.Bottom() - 2, r.W, look.Base);
    c.VLine(r.Right() - 2, r.Y + 3, r.H - 6, kSoftLine);
    c.VLine(r.Right() - 1, r.Y + 3, r.H - 6, kWhite);
  }
}

// ---- Scroll bars ----

constexpr Color kTrack{238, 243, 250};

// With 368 / 23, frames are 16 pixels wide. Frames 1 to 16 hold the four arrows, each in four
// states. Frames 17 to 19 hold horizontal grips and 20 to 22 vertical grips, in three colours.
// Frame 23 is left as the canvas was created.
void DrawScrollArrows(Canvas& c) {
  // Four arrows of four states (normal, pressed, unused, hot), then the grips.
  const Look looks[] = {kNormal, kPressed, kDisabled, kHot};
  using Arrow = void (*)(Canvas&, Rect, Color);
  const Arrow arrows[] = {ArrowLeft, ArrowRight, ArrowUp, ArrowDown};
  for (int a = 0; a < 4; ++a)
    for (int s = 0; s < 4; ++s) {
      // The arrow picks a block of four frames and the state a frame within it. For example a = 2
      // (up) and s = 3 (hot) gives frame 12.
      const Rect r = c.Frame(a * 4 + s + 1, 23);
      Box(c, r, 2, looks[s]);
      // The pressed state moves its arrow one pixel right and down.
      const int shift = s == 1 ? 1 : 0;
      arrows[a](c, {r.X + shift, r.Y + shift, r.W, r.H}, looks[s].Ink);
    }
  const Color grip[] = {{120, 140, 172}, {40, 80, 128}, kAccent};
  for (int s = 0; s < 3; ++s) {
    const Rect h = c.Frame(17 + s, 23), v = c.Frame(20 + s, 23);
    // Four dark lines two pixels apart, each with a white line beside it. The horizontal grip uses
    // columns 4, 6, 8, 10 and 5, 7, 9, 11, over rows 5 to 10.
    for (int i = 0; i < 4; ++i) {
      c.VLine(h.X + 4 + 2 * i, h.Y + 5, 6, grip[s]);
      c.VLine(h.X + 5 + 2 * i, h.Y + 5, 6, kWhite);
      c.HLine(v.X + 5, v.Y + 4 + 2 * i, 6, grip[s]);
      c.HLine(v.X + 5, v.Y + 5 + 2 * i, 6, kWhite);
    }
  }
}

// Four frames ordered normal, pressed, hot, disabled, which differs from the arrows' order.
// Corners are painted in kTrack, so the thumb's cut corners take the track's colour.
void DrawScrollThumb(Canvas& c, bool vertical) {
  const Look looks[] = {kNormal, kPressed, kHot, kDisabled};
  // The vertical thumb passes across as true, so its gradient runs left to right, across the
  // thumb.
  for (int k = 1; k <= 4; ++k) Box(c, c.Frame(k, 4), 3, looks[k - 1], kTrack, vertical);
}

void DrawHThumb(Canvas& c) {
  DrawScrollThumb(c, false);
}
void DrawVThumb(Canvas& c) {
  DrawScrollThumb(c, true);
}

// Four 17-pixel frames (68 / 4). Edge lines go only on the two long sides: left and right when
// vertical, top and bottom when horizontal.
void DrawScrollTrack(Canvas& c, bool vertical) {
  // Enabled, pressed, disabled, hot.
  const Color fills[] = {kTrack, {222, 232, 246}, {246, 247, 250}, {232, 240, 250}};
  for (int k = 1; k <= 4; ++k) {
    const Rect r = c.Frame(k, 4);
    c.Fill(r, fills[k - 1]);
    const Color edge = k == 3 ? Color{226, 230, 236} : kSoftLine;
    if (vertical) {
      c.VLine(r.X, r.Y, r.H, edge);
      c.VLine(r.Right() - 1, r.Y, r.H, edge);
    } else {
      c.HLine(r.X, r.Y, r.W, edge);
      c.HLine(r.X, r.Bottom() - 1, r.W, edge);
    }
  }
}

void DrawHBar(Canvas& c) {
  DrawScrollTrack(c, false);
}
void DrawVBar(Canvas& c) {
  DrawScrollTrack(c, true);
}

// ---- Menus ----

void DrawMenuBackground(Canvas& c) {
  // Draws a single 20 by 20 tile: a menu fill, white lines inside the top and left, and an outline
  // drawn over the outermost pixels.
  const Rect r{0, 0, c.Width(), c.Height()};
  c.Fill(r, kMenu);
  c.HLine(1, 1, r.W - 2, kWhite);
  c.VLine(1, 1, r.H - 2, kWhite);
  c.Outline(r, {140, 160, 190});
}

void DrawMenuItem(Canvas& c) {
  // 1 normal and 3 disabled stay transparent over the menu's background.
  const Rect sep = c.Frame(2, 5);
  // In the 18-row picture, the separator is a line-coloured row 8 and a white row 9, inset one
  // pixel from each side of frame 2.
  c.HLine(sep.X + 1, sep.Y + sep.H / 2 - 1, sep.W - 2, kLine);
  c.HLine(sep.X + 1, sep.Y + sep.H / 2, sep.W - 2, kWhite);
  // Frames 4 and 5 get the same filled rounded highlight box.
  for (int k : {4, 5})
    c.RoundBox(c.Frame(k, 5), 2, {110, 138, 178}, {172, 192, 220}, {140, 162, 196}, kMagenta);
}

// ---- Extra images: combo arrows and the size grip ----

void DrawExtraImages(Canvas& c) {
  // Frames 1 to 4 (16 pixels each) hold the down arrow in four inks. Frame 5 holds the size grip.
  const Color inks[] = {kInk, {40, 90, 140}, {30, 56, 92}, kInkDisabled};
  for (int k = 1; k <= 4; ++k) ArrowDown(c, c.Frame(k, 5), inks[k - 1]);
  const Rect g = c.Frame(5, 5);
  // Row r has dots in columns 3 - r to 3, so the rows hold 1, 2, 3 and 4 dots, ten in all, filling
  // the lower right. For example, row 0, column 3 puts a 2 by 2 dot at (g.X + 12, g.Y + 4), with
  // its darker top-left pixel there and a white pixel at (g.X + 14, g.Y + 6).
  for (int row = 0; row < 4; ++row)
    for (int col = 3 - row; col < 4; ++col) {
      const int x = g.X + 3 + col * 3, y = g.Y + 4 + row * 3;
      c.Fill({x, y, 2, 2}, kLine);
      c.Set(x, y, {120, 140, 172});
      c.Set(x + 2, y + 2, kWhite);
    }
}

// ---- Track bars ----

// A thumb pointing down: a box with a pointed foot, magenta around it.
void PointedThumb(Canvas& c, Rect r, const Look& look) {
  // For a 9 by 20 frame: half is 4 and bodyHeight is 15. The box covers rows 0 to 16 with only its
  // top corners cut, and the foot covers rows 15 to 19 with widths 9, 7, 5, 3 and 1.
  const int half = r.W / 2;
  const int bodyHeight = r.H - half - 1;
  c.RoundBox({r.X, r.Y, r.W, bodyHeight + 2}, 2, look.Border, look.Top, look.Bottom, kMagenta,
             Corners::Top);
  for (int i = 0; i <= half; ++i) {
    const int y = r.Y + bodyHeight + i;
    // Each foot row is first reset to magenta across the whole frame. This also removes the box's
    // bottom border and body on the rows the foot overlaps.
    c.HLine(r.X, y, r.W, kMagenta);
    const int w = r.W - 2 * i;
    // For an even width, w reaches 0 at i = half; the loop stops there instead of drawing an empty
    // row.
    if (w <= 0) break;
    c.HLine(r.X + i, y, w, look.Bottom);
    c.Set(r.X + i, y, look.Border);
    c.Set(r.X + i + w - 1, y, look.Border);
  }
}

void DrawThumbs(Canvas& c) {
  // Frames 1 and 2 both use the normal look.
  const Look looks[] = {kNormal, kNormal, kPressed, kHot, kDisabled};
  for (int k = 1; k <= 5; ++k) PointedThumb(c, c.Frame(k, 5), looks[k - 1]);
}

void DrawTrackH(Canvas& c) {
  // 5 by 10: the face fill, then four rows of channel across the full width, with a dark column 0
  // and a white last column on those rows.
  c.Fill({0, 0, c.Width(), c.Height()}, kFace);
  const Color rows[] = {{122, 140, 170}, {206, 218, 236}, kPage, kWhite};
  for (int y = 0; y < 4; ++y) c.HLine(0, y, c.Width(), rows[y]);
  c.VLine(0, 0, 4, {122, 140, 170});
  c.VLine(c.Width() - 1, 0, 4, kWhite);
}

// The same channel turned sideways: four columns down the left, with a dark top row and a white
// bottom row across them.
void DrawTrackV(Canvas& c) {
  c.Fill({0, 0, c.Width(), c.Height()}, kFace);
  const Color cols[] = {{122, 140, 170}, {206, 218, 236}, kPage, kWhite};
  for (int x = 0; x < 4; ++x) c.VLine(x, 0, c.Height(), cols[x]);
  c.HLine(0, 0, 4, {122, 140, 170});
  c.HLine(0, c.Height() - 1, 4, kWhite);
}

// ---- MDI child buttons: minimise, restore, close; four frames each ----

void DrawMdiButtons(Canvas& c) {
  // Frames are 10 pixels wide (120 / 12), four per button. The normal look is kFace throughout and
  // the outside is kFace too, so a normal button shows only its glyph.
  const Look looks[] = {{kFace, kFace, kFace, kInk}, kPressed, kDisabled, kHot};
  for (int b = 0; b < 3; ++b)
    for (int s = 0; s < 4; ++s) {
      const Rect r = c.Frame(b * 4 + s + 1, 12);
      Box(c, r, 1, looks[s], kFace);
      const Color ink = looks[s].Ink;
      if (b == 0) c.Glyph(r, {"......", "......", "......", "......", "######", "######"}, ink);
      if (b == 1) c.Glyph(r, {"..####", "..#..#", "####.#", "#..###", "#..#..", "####.."}, ink);
      if (b == 2) c.Glyph(r, {"##..##", ".####.", "..##..", "..##..", ".####.", "##..##"}, ink);
    }
}

// ---- Up-down controls: buttons and their arrow glyphs ----

void DrawSpin(Canvas& c, bool vertical) {
  // First button states 1-4, then the second: normal, pressed, disabled, hot.
  const Look looks[] = {kNormal, kPressed, kDisabled, kHot};
  // Frames are 15 pixels wide (120 / 8). When vertical, the first button rounds only its top
  // corners and the second only its bottom ones. Horizontal buttons round all four.
  for (int b = 0; b < 2; ++b)
    for (int s = 0; s < 4; ++s) {
      const Rect r = c.Frame(b * 4 + s + 1, 8);
      const Corners corners = vertical ? (b == 0 ? Corners::Top : Corners::Bottom) : Corners::All;
      c.RoundBox(r, 2, looks[s].Border, looks[s].Top, looks[s].Bottom, kFace, corners);
    }
}

void DrawSpinV(Canvas& c) {
  DrawSpin(c, true);
}
void DrawSpinH(Canvas& c) {
  DrawSpin(c, false);
}

// Ordered normal, pressed, disabled, hot, the same order as DrawSpin's frames.
const Color kSpinInk[] = {kInk, {30, 56, 92}, kInkDisabled, {40, 90, 140}};

// Frames are 7 pixels wide (56 / 8). Frames 1 to 4 get the 5 by 3 glyph with its point at the top,
// and frames 5 to 8 its mirror.
void DrawSpinArrow(Canvas& c) {
  for (int s = 0; s < 4; ++s) {
    c.Glyph(c.Frame(s + 1, 8), {"..#..", ".###.", "#####"}, kSpinInk[s]);
    c.Glyph(c.Frame(s + 5, 8), {"#####", ".###.", "..#.."}, kSpinInk[s]);
  }
}

// Frames are 6 pixels wide (48 / 8): the left-pointing 3 by 5 glyph in frames 1 to 4, and its
// mirror in 5 to 8.
void DrawSpinHArrow(Canvas& c) {
  for (int s = 0; s < 4; ++s) {
    c.Glyph(c.Frame(s + 1, 8), {"..#", ".##", "###", ".##", "..#"}, kSpinInk[s]);
    c.Glyph(c.Frame(s + 5, 8), {"#..", "##.", "###", "##.", "#.."}, kSpinInk[s]);
  }
}

// ---- Caption buttons: normal, pressed, hot, inactive; 5 and 6 repeat 1 and 4 ----

using GlyphFn = void (*)(Canvas&, Rect, Color);

// Frames are 21 pixels wide (126 / 6), ordered normal, pressed, hot, inactive, normal, inactive.
// When danger is set, the hot and pressed looks become red, and the glyph is white in those
// states.
void CaptionButton(Canvas& c, GlyphFn glyph, bool danger) {
  const Look inactive{{150, 160, 180}, {204, 210, 222}, {182, 190, 205}, {122, 132, 152}};
  const Look hot = danger ? Look{{170, 50, 50}, {240, 120, 110}, {200, 60, 56}, kWhite} : kHot;
  const Look pressed =
      danger ? Look{{130, 30, 30}, {176, 50, 46}, {214, 90, 84}, kWhite} : kPressed;
  const Look looks[] = {kNormal, pressed, hot, inactive, kNormal, inactive};
  for (int k = 1; k <= 6; ++k) {
    const Rect r = c.Frame(k, 6);
    Box(c, r, 3, looks[k - 1]);
    // The gloss row is white, except in the pressed frame, where it takes the pressed Top so
    // nothing stands out.
    c.HLine(r.X + 3, r.Y + 1, r.W - 6, k == 2 ? looks[1].Top : Color{255, 255, 255});
    glyph(c, r, looks[k - 1].Ink);
  }
}

void CloseGlyph(Canvas& c, Rect r, Color ink) {
  c.Glyph(r,
          {"##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###",
           "##....##"},
          ink);
}
void MaxGlyph(Canvas& c, Rect r, Color ink) {
  c.Glyph(r,
          {"#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#",
           "#.......#", "#########"},
          ink);
}
void MinGlyph(Canvas& c, Rect r, Color ink) {
  c.Glyph(r,
          {"........", "........", "........", "........", "........", "........", "########",
           "########"},
          ink);
}
void RestoreGlyph(Canvas& c, Rect r, Color ink) {
  c.Glyph(r,
          {"..#######", "..#######", "..#.....#", "#######.#", "#######.#", "#.....###",
           "#.....#..", "#.....#..", "#######.."},
          ink);
}

void DrawClose(Canvas& c) {
  CaptionButton(c, CloseGlyph, true);
}
void DrawMax(Canvas& c) {
  CaptionButton(c, MaxGlyph, false);
}
void DrawMin(Canvas& c) {
  CaptionButton(c, MinGlyph, false);
}
void DrawRestore(Canvas& c) {
  CaptionButton(c, RestoreGlyph, false);
}

// ---- The window frame ----
// Side borders: 4 pixels wide, frames side by side (active, inactive), the
// top 28 rows beside the title bar and the corner rounded by magenta. The top
// and bottom borders stack their frames.

constexpr int kTitleHeight = 28;
constexpr int kBottomHeight = 5;

// Row 0 is Edge, row 1 Gloss and row 27 Inner. Rows 2 to 26 mix with t = (y - 2) / 24, so row 2 is
// exactly TitleTop and row 26 exactly TitleBottom.
Color TitleRow(const FrameLook& f, int y) {
  if (y == 0) return f.Edge;
  if (y == 1) return f.Gloss;
  if (y == kTitleHeight - 1) return f.Inner;
  return Mix(f.TitleTop, f.TitleBottom, (y - 2) / double(kTitleHeight - 4));
}

// Rows run from the inside edge (0, Inner) to the outside (4, Edge); y must be 0 to 4.
Color BottomRow(const FrameLook& f, int y) {
  const Color rows[] = {f.Inner, f.Body2, f.Body1, f.Body1, f.Edge};
  return rows[y];
}

// Column x (0 = outside) of a side border at row y of an h-row image.
Color SideBorder(const FrameLook& f, int x, int y, int h) {
  constexpr int radius = 4;
  // In the top 4 by 4 corner, pixel-centre distance decides the colour. At (0, 0), d = hypot(3.5,
  // 3.5) = 4.95 > 4.1, giving magenta. At (3, 0), d = 3.54, giving Edge. At (2, 1), d = 2.92,
  // which falls through to the rules below.
  if (y < radius && x < radius) {
    const double d = std::hypot(radius - x - 0.5, radius - y - 0.5);
    if (d > radius + 0.1) return kMagenta;
    if (d > radius - 1.0) return f.Edge;
  }
  // Past the corner, column 0 is always Edge. In the title rows, every other column copies
  // TitleRow, so the side continues the title's bands.
  if (x == 0) return f.Edge;
  if (y < kTitleHeight) return TitleRow(f, y);
  if (y >= h - kBottomHeight) {
    const int row = y - (h - kBottomHeight);
    return row == 0 && x == 3 ? f.Inner : BottomRow(f, row);
  }
  // The middle rows are chosen by column alone, so x must be 0 to 3; each frame is 4 wide.
  const Color cols[] = {f.Edge, f.Body1, f.Body2, f.Inner};
  return cols[x];
}

// Two 4-pixel frames side by side (8 / 2), active then inactive. When mirrored, column order is
// reversed, putting the outside at the right.
void DrawSide(Canvas& c, bool mirrored) {
  const FrameLook* looks[] = {&kActiveFrame, &kInactiveFrame};
  for (int k = 1; k <= 2; ++k) {
    const Rect r = c.Frame(k, 2);
    for (int y = 0; y < r.H; ++y)
      for (int x = 0; x < r.W; ++x) {
        const int column = mirrored ? r.W - 1 - x : x;
        c.Set(r.X + x, r.Y + y, SideBorder(*looks[k - 1], column, y, r.H));
      }
  }
}

void DrawFrameLeft(Canvas& c) {
  DrawSide(c, false);
}
void DrawFrameRight(Canvas& c) {
  DrawSide(c, true);
}

// The picture splits into two 28-row bands (56 / 2), one per look. Each band has a full-width line
// per TitleRow row, so the height must stay twice kTitleHeight.
void DrawFrameTop(Canvas& c) {
  const FrameLook* looks[] = {&kActiveFrame, &kInactiveFrame};
  for (int k = 1; k <= 2; ++k) {
    const Rect r = c.StackedFrame(k, 2);
    for (int y = 0; y < r.H; ++y) c.HLine(r.X, r.Y + y, r.W, TitleRow(*looks[k - 1], y));
  }
}

// Bands are 5 rows each (10 / 2), one per BottomRow entry.
void DrawFrameBottom(Canvas& c) {
  const FrameLook* looks[] = {&kActiveFrame, &kInactiveFrame};
  for (int k = 1; k <= 2; ++k) {
    const Rect r = c.StackedFrame(k, 2);
    for (int y = 0; y < r.H; ++y) c.HLine(r.X, r.Y + y, r.W, BottomRow(*looks[k - 1], y));
  }
}

// A minimised window's caption: icon and buttons in the left 49 pixels,
// frames stacked (active, inactive).
void DrawMinCaption(Canvas& c) {
  // Two 29-row bands (58 / 2), each 66 wide. Each holds a rounded title box on kFace, a 16 by 16
  // icon box at (5, 7), and the restore and close glyphs at x 24 and 37. The glyphs are dark when
  // active and light when inactive.
  const FrameLook* looks[] = {&kActiveFrame, &kInactiveFrame};
  for (int k = 1; k <= 2; ++k) {
    const FrameLook& f = *looks[k - 1];
    const Rect r = c.StackedFrame(k, 2);
    c.RoundBox(r, 3, f.Edge, f.TitleTop, f.TitleBottom, kFace);
    c.HLine(r.X + 3, r.Y + 1, r.W - 6, f.Gloss);
    c.RoundBox({r.X + 5, r.Y + 7, 16, 16}, 3, {40, 90, 140}, {120, 170, 220}, kAccent, f.TitleTop);
    // Uses the icon box's rect, so Glyph centres the pattern inside it.
    c.Glyph({r.X + 5, r.Y + 7, 16, 16},
            {"#.....#", "#.....#", ".#...#.", ".#...#.", "..#.#..", "...#..."}, kWhite);
    const Color ink = k == 1 ? kInk : Color{236, 240, 246};
    RestoreGlyph(c, {r.X + 24, r.Y + 10, 11, 11}, ink);
    CloseGlyph(c, {r.X + 37, r.Y + 10, 10, 11}, ink);
  }
}

// Each entry gives the stored name, width, height, bit count and draw function. Each draw function
// divides Width or Height by its own frame count with integer division, so sizes must divide
// evenly, or leftover pixels keep the canvas's initial fill. DrawThumbs serves two entries with
// different frame sizes.
const std::vector<Member> kMembers = {
    {"VoDED__Buttons.bmp", 100, 23, 24, DrawButtons},
    {"checkbox.bmp", 156, 13, 24, DrawCheckBox},
    {"radiobutton.bmp", 104, 13, 24, DrawRadioButton},
    {"VoDED__Progress.bmp", 10, 13, 24, DrawProgress},
    {"progresschunk.bmp", 102, 15, 24, DrawProgressChunk},
    {"tab.bmp", 130, 23, 24, DrawTab},
    {"tabsheet.bmp", 48, 48, 24, DrawTabSheet},
    {"comboboxbtn.bmp", 60, 16, 24, DrawComboButton},
    {"statusbar.bmp", 204, 21, 24, DrawStatusBar},
    {"header.bmp", 90, 18, 24, DrawHeader},
    {"scrollbararrow.bmp", 368, 16, 32, DrawScrollArrows},
    {"scrollbarhthumb.bmp", 88, 15, 24, DrawHThumb},
    {"scrollbarvthumb.bmp", 60, 22, 24, DrawVThumb},
    {"scrollbarhbar.bmp", 68, 17, 24, DrawHBar},
    {"scrollbarvbar.bmp", 68, 17, 24, DrawVBar},
    {"menubackground.bmp", 20, 20, 32, DrawMenuBackground},
    {"menuitem.bmp", 100, 18, 32, DrawMenuItem},
    {"extraimages.bmp", 80, 17, 24, DrawExtraImages},
    {"trackthumbh.bmp", 45, 20, 24, DrawThumbs},
    {"trackbot.bmp", 55, 21, 24, DrawThumbs},
    {"trackbar.bmp", 5, 10, 24, DrawTrackH},
    {"trackbarv.bmp", 5, 10, 24, DrawTrackV},
    {"mdibutton.bmp", 120, 10, 24, DrawMdiButtons},
    {"spin.bmp", 120, 16, 24, DrawSpinV},
    {"spinarrow.bmp", 56, 6, 24, DrawSpinArrow},
    {"spinh.bmp", 120, 16, 24, DrawSpinH},
    {"spinharrow.bmp", 48, 7, 24, DrawSpinHArrow},
    {"closebutton.bmp", 126, 21, 24, DrawClose},
    {"maxbutton.bmp", 126, 21, 24, DrawMax},
    {"minbutton.bmp", 126, 21, 24, DrawMin},
    {"restrorebutton.bmp", 126, 21, 24, DrawRestore},
    {"frameleft.bmp", 8, 100, 24, DrawFrameLeft},
    {"frameright.bmp", 8, 100, 24, DrawFrameRight},
    {"frametop.bmp", 632, 56, 24, DrawFrameTop},
    {"framebottom.bmp", 632, 10, 24, DrawFrameBottom},
    {"mincaption.bmp", 66, 58, 24, DrawMinCaption},
};

}  // namespace

// Returns the file-scope table by reference, in the table's order.
const std::vector<Member>& Members() {
  return kMembers;
}

}  // namespace art
