// The skin definition model: sections and keys into skin data objects, the derived frame
// counts and the built images, on small skins made of solid-colour frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "Imgutil.h"
#include "Vuvadidini.h"
#include "skin_test_support.h"

using namespace skintest;

namespace {

// One table row: the skin text, its image files by name, and a check on the loaded data. Name
// becomes the test's suffix (see INSTANTIATE_TEST_SUITE_P), so each must be unique and usable as a
// test name.
struct TModelCase {
  const char* Name;
  std::string Ini;
  std::map<std::string, std::string> Files;
  std::function<void(TSkinData&)> Check;
};

// Equal within one step per channel: a falling gradient may end one step short.
bool Near(TColor A, TColor B) {
  // The loop checks the three low bytes, red at shift 0 up to blue at shift 16. A difference of 2
  // in any one channel fails.
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(((A >> shift) & 0xFF) - ((B >> shift) & 0xFF)) > 1) return false;
  return true;
}

int FrameOf(TDataSkinObject* Object) {
  // -1 marks an absent object, so it is never confused with a real count of 0.
  return Object ? Object->FrameCount : -1;
}

TDataSkinSysButton* CaptionButton(TSkinData& D, const char* Name) {
  // A linear search that returns the first button with the given name, or null when none has it.
  for (auto& b : D.SysButtons)
    if (b->Name == Name) return b.get();
  return nullptr;
}

std::vector<TModelCase> ModelCases() {
  std::vector<TModelCase> cases;

  // Key names match in any case: Rightwidth and LEFTWIDTH set the right and left margins, and
  // XCoord and ycoord set the coordinates. The [Button0] section becomes the button named BUTTON0.
  cases.push_back({"KeysMatchWithoutCase",
                   "[Tabs]\r\nImage=tab.bmp\r\nRightwidth=7\r\nLEFTWIDTH=3\r\n"
                   "[Button0]\r\nButtonImage=close.bmp\r\nXCoord=25\r\nycoord=5\r\n",
                   {{"tab.bmp", StripBmp(50, 20, 5)}, {"close.bmp", StripBmp(126, 21, 6)}},
                   [](TSkinData& D) {
                     ASSERT_TRUE(D.Tabs);
                     EXPECT_EQ(D.Tabs->Margins.right, 7);
                     EXPECT_EQ(D.Tabs->Margins.left, 3);
                     TDataSkinSysButton* b = CaptionButton(D, "BUTTON0");
                     ASSERT_NE(b, nullptr);
                     EXPECT_EQ(b->Xcoord, 25);
                     EXPECT_EQ(b->Ycoord, 5);
                   }});

  // Colour text is red, green, blue with red in the low byte, so "227 238 253" gives 0xFDEEE3.
  // WindowText feeds csText and Menu feeds csMenubg. Keys left empty keep their defaults.
  cases.push_back({"ColourText",
                   "[Colours]\r\nButtonFace=227 238 253\r\nWindowText=227,238,253\r\n"
                   "Hilight=200\r\nMenu=10 20\r\nMenuText=\r\nScrollbar=  1 2 3 4  \r\n"
                   "[Customcolors]\r\nColor3=1 2 3\r\n[Colour0]\r\ncolor=5 6 7\r\n"
                   "[Colour1]\r\n[Colours2]\r\n",
                   {},
                   [](TSkinData& D) {
                     EXPECT_EQ(D.Colors[csButtonFace], 0xFDEEE3);
                     EXPECT_EQ(D.Colors[csText], 0xFDEEE3);
                     EXPECT_EQ(D.Colors[csHilight], 0x000000);     // one number: black
                     EXPECT_EQ(D.Colors[csMenubg], 0x00000A);      // two: the first is red
                     EXPECT_EQ(D.Colors[csMenuText], clMenuText);  // empty: the default
                     EXPECT_EQ(D.Colors[csScrollbar], 0x030201);   // a fourth is ignored
                     EXPECT_EQ(D.Colors[csMenuBar], 0xFDEEE3);     // follows the face
                     EXPECT_EQ(D.CustomColors[3], 0x030201);
                     EXPECT_EQ(D.CustomColors[0], clWhite);
                     // Three section colours come from three sections. [Colour1] has no color key,
                     // so its entry falls back to clWindowText.
                     ASSERT_EQ(D.SectionColors.size(), 3u);  // Colour0, Colour1, Colours2
                     EXPECT_EQ(D.SectionColors[0], 0x070605);
                     EXPECT_EQ(D.SectionColors[1], clWindowText);
                     TColor c = 123;
                     EXPECT_TRUE(D.GetPrecolor(c, 0));
                     EXPECT_EQ(c, 0x070605);
                     // An out-of-range index returns false and leaves c as it was, here the
                     // 0x070605 from the call before.
                     EXPECT_FALSE(D.GetPrecolor(c, -1));
                     EXPECT_FALSE(D.GetPrecolor(c, 3));
                     EXPECT_EQ(c, 0x070605);
                   }});

  // Header.bmp under a directory path finds header.bmp. Arrows.BMP and absent.bmp find no image.
  // Each section still gets its object, just with an empty bitmap.
  cases.push_back({"BitmapNames",
                   "[Scrollbar]\r\nImage=Arrows.BMP\r\n"
                   "[Headerbar]\r\nImage=skins\\deep\\Header.bmp\r\n"
                   "[MenuItem]\r\nImage=absent.bmp\r\n",
                   {{"arrows.bmp", StripBmp(46, 16, 23)}, {"header.bmp", StripBmp(90, 18, 5)}},
                   [](TSkinData& D) {
                     ASSERT_TRUE(D.Scrollbar);  // the object exists, its image is empty
                     EXPECT_TRUE(D.Scrollbar->Bitmap->Empty());
                     ASSERT_TRUE(D.Headerbar);
                     EXPECT_EQ(D.Headerbar->Bitmap->Width(), 90);
                     ASSERT_TRUE(D.MenuItem);
                     EXPECT_TRUE(D.MenuItem->Bitmap->Empty());
                   }});

  // Frame counts for caption buttons: a frame= key is kept (BUTTON4 gives 2). The others vary with
  // the image and action: BUTTON2 gets 6 from the narrow strip, and BUTTON6 has no image yet gets
  // 6.
  cases.push_back({"CaptionButtonFrames",
                   "[Button0]\r\nButtonImage=wide.bmp\r\nAction=0\r\n"
                   "[Button1]\r\nButtonImage=narrow.bmp\r\nAction=1\r\n"
                   "[Button2]\r\nButtonImage=narrow.bmp\r\nAction=-1\r\nVisibility=0\r\n"
                   "[Button3]\r\nButtonImage=narrow.bmp\r\nAction=3\r\n"
                   "[Button4]\r\nButtonImage=narrow.bmp\r\nframe=2\r\n"
                   "[Button6]\r\nAction=2\r\n",
                   {{"wide.bmp", StripBmp(126, 21, 6)}, {"narrow.bmp", StripBmp(63, 21, 3)}},
                   [](TSkinData& D) {
                     // Six caption buttons from the sections, plus three MDI buttons made even
                     // though the skin has no [MDICONTROLS] section.
                     ASSERT_EQ(D.SysButtons.size(), 6u + 3u);
                     EXPECT_EQ(FrameOf(CaptionButton(D, "BUTTON0")), 6);
                     EXPECT_EQ(FrameOf(CaptionButton(D, "BUTTON1")), 3);
                     EXPECT_EQ(FrameOf(CaptionButton(D, "BUTTON2")), 6);
                     EXPECT_EQ(CaptionButton(D, "BUTTON2")->Visibility1, -1);
                     TDataSkinSysButton* icon = CaptionButton(D, "BUTTON3");
                     EXPECT_EQ(icon->FrameCount, 3);
                     EXPECT_TRUE(icon->Bitmap->Empty());  // shows the window icon
                     EXPECT_EQ(FrameOf(CaptionButton(D, "BUTTON4")), 2);
                     EXPECT_EQ(FrameOf(CaptionButton(D, "BUTTON6")), 6);  // no image
                     EXPECT_EQ(CaptionButton(D, "BUTTON6")->CombineOp, -1);
                   }});

  // [Button5] has Action=-1 and no Visibility key, so it makes no button. [Button7] sets
  // Visibility and does. [Button.Radio] and [MyButton] are not caption buttons at all.
  cases.push_back({"HiddenActionNeedsExplicitVisibility",
                   "[Buttons]\r\nBitmap=b.bmp\r\n[Button.Radio]\r\nAction=1\r\n"
                   "[Button5]\r\nAction=-1\r\n"
                   "[Button7]\r\nAction=-1\r\nVisibility=0\r\n[MyButton]\r\nAction=1\r\n",
                   {},
                   [](TSkinData& D) {
                     ASSERT_EQ(D.SysButtons.size(), 1u + 3u);
                     // Caption buttons come before the three MDI buttons in SysButtons.
                     EXPECT_EQ(D.SysButtons[0]->Name, "BUTTON7");
                     EXPECT_EQ(CaptionButton(D, "BUTTON5"), nullptr);
                   }});

  cases.push_back({"CheckAndRadioFrames",
                   "[Buttons]\r\nCheckButton=check.bmp\r\nRadioButton=radio.bmp\r\nTile=3\r\n",
                   {{"check.bmp", StripBmp(156, 13, 12)}, {"radio.bmp", StripBmp(40, 16, 2)}},
                   [](TSkinData& D) {
                     EXPECT_EQ(D.Buttons->CheckFrameCount, 12);
                     // The radio count is 4 even though its strip was made with a 2; the check and
                     // body counts are the model's fixed values.
                     EXPECT_EQ(D.Buttons->RadioFrameCount, 4);
                     EXPECT_EQ(D.Buttons->FrameCount, 5);
                     // Tile=3 is over 1, so Buttons stores 0. Progress, in the case below, clamps
                     // the same input to 1 instead.
                     EXPECT_EQ(D.Buttons->Tile, 0);  // above 1 becomes 0
                     EXPECT_EQ(D.Buttons->HasNormalColour2, 0);
                   }});

  // Headerbar and MenuItem end with 5 frames: MenuItem ignores its Frame=2, and Headerbar honours
  // a given Frame (see the next case). Tab.Pane margins are capped at 4, so 10 and 5 become 4
  // while 3 stays. Scrollbar stays at 23 despite Frame=7.
  cases.push_back({"FixedFrameCountsAndClamps",
                   "[Headerbar]\r\nImage=h.bmp\r\n[MenuItem]\r\nImage=h.bmp\r\nFrame=2\r\n"
                   "[Tab.Pane]\r\nImage=h.bmp\r\nLeftWidth=10\r\nTopHeight=3\r\n"
                   "BottomHeight=5\r\nRightWidth=4\r\n"
                   "[Scrollbar]\r\nImage=h.bmp\r\nFrame=7\r\n"
                   "[HorzScrollThumb]\r\nImage=h.bmp\r\nFrameCount=4\r\n"
                   "[VertScrollThumb]\r\nImage=h.bmp\r\n",
                   {{"h.bmp", StripBmp(90, 18, 5)}},
                   [](TSkinData& D) {
                     EXPECT_EQ(FrameOf(D.Headerbar.get()), 5);
                     EXPECT_EQ(FrameOf(D.MenuItem.get()), 5);
                     ASSERT_TRUE(D.TabPane);
                     EXPECT_EQ(D.TabPane->Margins.left, 4);
                     EXPECT_EQ(D.TabPane->Margins.top, 3);
                     EXPECT_EQ(D.TabPane->Margins.right, 4);
                     EXPECT_EQ(D.TabPane->Margins.bottom, 4);
                     EXPECT_EQ(FrameOf(D.Scrollbar.get()), 23);
                     EXPECT_EQ(FrameOf(D.HorzScrollThumb.get()), 4);
                     // With no frame key, VertScrollThumb falls to 3.
                     EXPECT_EQ(FrameOf(D.VertScrollThumb.get()), 3);
                   }});

  cases.push_back({"HeaderbarKeepsAGivenFrame",
                   "[Headerbar]\r\nImage=h.bmp\r\nFrame=3\r\n",
                   {{"h.bmp", StripBmp(90, 18, 3)}},
                   [](TSkinData& D) { EXPECT_EQ(FrameOf(D.Headerbar.get()), 3); }});

  // With no track section, a 16 x 4 Track and a 4 x 16 TrackVert are drawn from silver, gray and
  // white, with 3-pixel margins.
  cases.push_back({"BuiltInTrack", "[TitlebarSkin]\r\nSkinName=plain\r\n", {}, [](TSkinData& D) {
                     EXPECT_EQ(D.SkinName, "plain");
                     ASSERT_TRUE(D.Track);
                     ASSERT_TRUE(D.TrackVert);
                     EXPECT_EQ(D.Track->Name, "TRACK");
                     EXPECT_EQ(D.Track->Margins.left, 3);
                     EXPECT_EQ(D.Track->Margins.bottom, 3);
                     EXPECT_EQ(D.Track->FrameCount, 1);
                     EXPECT_EQ(D.Track->Trans, 0);
                     TBitmap* t = D.Track->Bitmap.get();
                     ASSERT_EQ(t->Width(), 16);
                     ASSERT_EQ(t->Height(), 4);
                     EXPECT_EQ(PixelOf(t, 0, 0), clSilver);
                     EXPECT_EQ(PixelOf(t, 2, 0), clGray);
                     EXPECT_EQ(PixelOf(t, 14, 0), clWhite);
                     EXPECT_EQ(PixelOf(t, 0, 2), clGray);
                     EXPECT_EQ(PixelOf(t, 1, 2), clSilver);
                     EXPECT_EQ(PixelOf(t, 5, 3), clWhite);
                     TBitmap* v = D.TrackVert->Bitmap.get();
                     ASSERT_EQ(v->Width(), 4);
                     ASSERT_EQ(v->Height(), 16);
                     EXPECT_EQ(PixelOf(v, 2, 0), clGray);
                     EXPECT_EQ(PixelOf(v, 3, 0), clSilver);
                     EXPECT_EQ(PixelOf(v, 0, 2), clGray);
                     EXPECT_EQ(PixelOf(v, 1, 13), clWhite);
                     EXPECT_EQ(PixelOf(v, 0, 14), clWhite);
                   }});

  // The 120 x 10 image is cut into three 40 x 10 buttons, with actions 7, 8 and 9. Their Xcoord is
  // 14 * (3 - i): 42, 28, 14.
  cases.push_back({"MdiButtons",
                   "[MDICONTROLS]\r\nImage=mdi.bmp\r\n",
                   {{"mdi.bmp", StripBmp(120, 10, 3)}},
                   [](TSkinData& D) {
                     ASSERT_EQ(D.SysButtons.size(), 3u);
                     const int xs[] = {42, 28, 14};
                     for (int i = 0; i < 3; ++i) {
                       TDataSkinSysButton* b = D.SysButtons[i].get();
                       EXPECT_EQ(b->Action, 7 + i);
                       EXPECT_EQ(b->Align, 100);
                       EXPECT_EQ(b->Visibility, 100);
                       EXPECT_EQ(b->Visibility1, 100);
                       EXPECT_EQ(b->FrameCount, 4);
                       EXPECT_EQ(b->Xcoord, xs[i]);
                       ASSERT_EQ(b->Bitmap->Width(), 40);
                       ASSERT_EQ(b->Bitmap->Height(), 10);
                       // Button i is the i-th third of the strip, so both its corners carry the
                       // colour of frame i + 1.
                       EXPECT_EQ(PixelOf(b->Bitmap.get(), 0, 0), FrameColor(i + 1));
                       EXPECT_EQ(PixelOf(b->Bitmap.get(), 39, 9), FrameColor(i + 1));
                     }
                   }});

  // With Style=1, Progress has one frame and a Tile above 1 becomes 1. Progress.Chunk keeps its
  // Frame=3.
  cases.push_back({"ProgressStyles",
                   "[Progress]\r\nBitmap=p.bmp\r\nStyle=1\r\nTile=5\r\n"
                   "[Progress.Chunk]\r\nImage=p.bmp\r\nFrame=3\r\n",
                   {{"p.bmp", StripBmp(10, 13)}},
                   [](TSkinData& D) {
                     ASSERT_TRUE(D.Progress);
                     EXPECT_EQ(D.Progress->FrameCount, 1);
                     EXPECT_EQ(D.Progress->Tile, 1);  // above 1 becomes 1
                     EXPECT_EQ(FrameOf(D.ProgressChunk.get()), 3);
                   }});

  // Without a Style key, Progress gets 2 frames.
  cases.push_back({"ProgressWithoutStyle",
                   "[Progress]\r\nBitmap=p.bmp\r\n",
                   {{"p.bmp", StripBmp(10, 13)}},
                   [](TSkinData& D) { EXPECT_EQ(FrameOf(D.Progress.get()), 2); }});

  // The combo image is built as four 50-pixel cells as tall as the sunk edge (21). Each cell has
  // the sunk edge's frame at its border, 0xFF00FF in the edit area, and the button frame in the
  // last b pixels. SunkEdge's image becomes its horizontal mirror, with the margins swapped to
  // match.
  cases.push_back(
      {"ComboComposite",
       "[SunkEdge]\r\nImage=sunk.bmp\r\nLeftWidth=2\r\nRightWidth=2\r\nTopHeight=2\r\n"
       "BottomHeight=2\r\n[ComboButton]\r\nImage=button.bmp\r\n",
       {{"sunk.bmp", StripBmp(80, 21, 4)}, {"button.bmp", StripBmp(60, 16, 4)}},
       [](TSkinData& D) {
         ASSERT_TRUE(D.ComboButton);
         ASSERT_TRUE(D.SunkEdge);
         // b depends on the system scroll-bar metric, so the expected margins and button position
         // are worked out at run time.
         const int b = GetSystemMetrics(SM_CXHSCROLL) + 2;
         TBitmap* combo = D.ComboButton->Bitmap.get();
         TBitmap* mirror = D.SunkEdge->Bitmap.get();
         ASSERT_EQ(combo->Width(), 200);
         ASSERT_EQ(combo->Height(), 21);
         ASSERT_EQ(mirror->Width(), 200);
         EXPECT_EQ(D.ComboButton->Style, 2);
         EXPECT_EQ(D.ComboButton->Margins.left, 2);
         EXPECT_EQ(D.ComboButton->Margins.right, b + 2);
         EXPECT_EQ(D.SunkEdge->Margins.left, b + 2);
         EXPECT_EQ(D.SunkEdge->Margins.right, 2);
         for (int k = 1; k <= 4; ++k) {
           const int x0 = 50 * (k - 1);
           EXPECT_EQ(PixelOf(combo, x0, 0), FrameColor(k)) << "edge of cell " << k;
           EXPECT_EQ(PixelOf(combo, x0 + 10, 10), 0xFF00FF) << "edit area of cell " << k;
           // x0 + 50 - b / 2 is the middle of the button area at the right end of cell k.
           EXPECT_EQ(PixelOf(combo, x0 + 50 - b / 2, 10), FrameColor(k)) << "button " << k;
         }
         // Sampling every 7th column and 5th row, pixel (x, y) of the combo must equal (199 - x,
         // y) of the mirror.
         for (int x = 0; x < 200; x += 7)
           for (int y = 0; y < 21; y += 5)
             ASSERT_EQ(PixelOf(mirror, 199 - x, y), PixelOf(combo, x, y)) << x << "," << y;
         ASSERT_TRUE(D.ComboxArrow);
         EXPECT_EQ(D.ComboxArrow->Bitmap->Width(), 68);
         EXPECT_EQ(D.ComboxArrow->Bitmap->Height(), 17);
         EXPECT_EQ(D.ComboxArrow->FrameCount, 4);
         // The arrow strip is 68 wide with 4 frames, so 17 each. Frame 2 at (42, 8) matches combo
         // cell 3 at (139, 10). Each arrow is cut starting 19 pixels before its cell's right edge
         // (150 - 19 = 131) and 2 pixels down.
         EXPECT_EQ(PixelOf(D.ComboxArrow->Bitmap.get(), 17 * 2 + 8, 8),
                   PixelOf(combo, 3 * 50 - 19 + 8, 2 + 8));
       }});

  // Without a sunk edge, Style is 0 and Bitmap2 is a same-width mirror. The arrow is still built,
  // and the key colour 0xFF00FF shows as the button face 1 2 3, that is 0x030201.
  cases.push_back({"ComboArrowWithoutSunkEdge",
                   "[Colours]\r\nButtonFace=1 2 3\r\n[ComboButton]\r\nImage=key.bmp\r\n",
                   {{"key.bmp", SolidBmp(60, 16, 0xFF00FF)}},
                   [](TSkinData& D) {
                     ASSERT_TRUE(D.ComboButton);
                     EXPECT_EQ(D.ComboButton->Style, 0);
                     EXPECT_EQ(D.ComboButton->Bitmap2->Width(), 60);  // the mirror copy
                     ASSERT_TRUE(D.ComboxArrow);
                     EXPECT_EQ(D.ComboxArrow->FrameCount, 4);
                     EXPECT_EQ(PixelOf(D.ComboxArrow->Bitmap.get(), 5, 5), 0x030201);
                   }});

  // [Personality] keys map onto borders and title. TopTopHeight and TopBotHeight set BorderTop's
  // left and right margins. TextShift, TextShiftVert and TextRightClip set Title's left, top and
  // right margins. Active text R, G, B give 0x030201, while a -1 channel leaves the inactive
  // colour as TitleColorNotGiven.
  cases.push_back({"TitleAndBorders",
                   "[Personality]\r\nTop=top.bmp\r\nTopFrame=2\r\nTopTopHeight=8\r\n"
                   "TopBotHeight=9\r\nTopStretch=4\r\nLeft=top.bmp\r\nLeftTopHeight=28\r\n"
                   "LeftBotHeight=5\r\nLeftTrans=0\r\nTextShift=16\r\nTextShiftVert=2\r\n"
                   "TextRightClip=20\r\nActiveTextR=1\r\nActiveTextG=2\r\nActiveTextB=3\r\n"
                   "InActiveTextR=1\r\nInActiveTextG=-1\r\nInActiveTextB=3\r\n"
                   "menuBar=top.bmp\r\nTileMenu=0\r\n[Fonts]\r\nFontHeight=11\r\n",
                   {{"top.bmp", StripBmp(60, 30, 2)}},
                   [](TSkinData& D) {
                     EXPECT_EQ(D.BorderTop->Margins.left, 8);
                     EXPECT_EQ(D.BorderTop->Margins.right, 9);
                     EXPECT_EQ(D.BorderTop->Margins.top, 0);
                     EXPECT_EQ(D.BorderTop->Tile, 1);
                     EXPECT_EQ(D.BorderTop->Trans, 1);
                     EXPECT_EQ(D.BorderLeft->Margins.top, 28);
                     EXPECT_EQ(D.BorderLeft->Margins.bottom, 5);
                     EXPECT_EQ(D.BorderLeft->Trans, 0);
                     EXPECT_EQ(D.BorderRight->FrameCount, 1);
                     EXPECT_TRUE(D.BorderBottom->Bitmap->Empty());
                     EXPECT_EQ(D.Title->Margins.left, 16);
                     EXPECT_EQ(D.Title->Margins.top, 2);
                     EXPECT_EQ(D.Title->Margins.right, 20);
                     EXPECT_EQ(D.Title->FrameCount, 2);
                     EXPECT_EQ(D.Title->FontHeight, 11);
                     EXPECT_EQ(D.Title->ActiveTextColor, 0x030201);
                     EXPECT_EQ(D.Title->InactiveTextColor, TitleColorNotGiven);
                     ASSERT_TRUE(D.MenuBar);
                     EXPECT_EQ(D.MenuBar->FrameCount, 2);
                     EXPECT_EQ(D.MenuBar->Tile, 0);
                     // The menu bar comes from the menuBar key with 2 frames. TileMenu=0 sets its
                     // Tile to 0.
                     EXPECT_EQ(D.MenuBar->Margins.left, 1);
                     // The caption colour is taken a third into the top border's first frame.
                     EXPECT_EQ(D.Colors[csCaption], FrameColor(1));
                   }});

  return cases;
}

class SkinModel : public ::testing::TestWithParam<TModelCase> {};

TEST_P(SkinModel, Loads) {
  const TModelCase& c = GetParam();
  TSkinData data(nullptr);
  TTestSkin skin{c.Ini, c.Files};
  // Every case loads into a fresh TSkinData, so no case sees state left by another.
  skin.LoadInto(data);
  EXPECT_EQ(data.Empty, 0);
  c.Check(data);
}

INSTANTIATE_TEST_SUITE_P(Table, SkinModel, ::testing::ValuesIn(ModelCases()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The first number is red in the low byte. "227" alone gives 0, "227 238" keeps only red, and "227
// 238 x" keeps red and green. Any non-digit separates numbers, and extra numbers are ignored. Each
// channel keeps its low byte: 256, 257, 258 give 0, 1, 2, and an overflowing number gives 0.
TEST(SkinModelRules, ColourTextRule) {
  struct {
    const char* Text;
    TColor Expected;
  } rows[] = {{"227 238 253", 0xFDEEE3},
              {"227,238,253", 0xFDEEE3},
              {"  227 238 253  ", 0xFDEEE3},
              {"227", 0},
              {"227 238", 227},
              {"227 238 x", 0xEEE3},
              {"", 0},
              {"256 257 258", 0x020100},
              {"1;2;3;4;5", 0x030201},
              {"x", 0},
              {"99999999999999999999 1 2", 0x020100}};
  for (const auto& row : rows) EXPECT_EQ(strcolor(row.Text), row.Expected) << row.Text;
  EXPECT_EQ(TSkinData::GetColor("", clBtnFace), clBtnFace);
  EXPECT_EQ(TSkinData::GetColor("1 2 3", clBtnFace), 0x030201);
  EXPECT_EQ(RGBToColor(1, 2, 3), 0x030201);
}

TEST(SkinModelRules, GetSectionNumCountsUpToTheFirstGap) {
  TMemoryStream text;
  SetBytes(&text,
           "[Colour0]\r\ncolor=1 2 3\r\n[Colour1]\r\ncolor=4 5 6\r\n[Colour2]\r\n"
           "[Colour3]\r\ncolor=7 8 9\r\n");
  TQuickIni ini;
  ini.LoadFromStream(&text);
  // Colour0 and Colour1 carry the color key, but Colour2 lacks it, so counting stops at 2 and
  // Colour3 is never reached.
  EXPECT_EQ(TSkinData::GetSectionNum(ini, "Colour", "color"), 2);
  EXPECT_EQ(TSkinData::GetSectionNum(ini, "Button", "color"), 0);
}

// Reloading into the same data drops sections the new skin lacks and keeps objects it still
// builds. Here GroupBox and MinCaption go null, the MDI images empty, Toolbar keeps its address
// and Track is rebuilt.
TEST(SkinModelRules, AReloadWithoutASectionLeavesTheMemberNil) {
  TSkinData data(nullptr);
  TTestSkin with{
      "[GroupBox]\r\nImage=g.bmp\r\nBackgroundLeftShift=4\r\n"
      "[ToolBars]\r\nImage=g.bmp\r\n[MDICONTROLS]\r\nImage=g.bmp\r\n",
      {{"g.bmp", StripBmp(24, 12)}}};
  with.LoadInto(data);
  ASSERT_TRUE(data.GroupBox);
  EXPECT_EQ(data.GroupBox->BackgroundLeftShift, 4);
  EXPECT_EQ(data.GroupBox->FrameCount, 1);
  TDataSkinObject* toolbar = data.Toolbar.get();
  ASSERT_NE(toolbar, nullptr);

  TTestSkin without{"[ToolBars]\r\nImage=g.bmp\r\n", {{"g.bmp", StripBmp(24, 12)}}};
  without.LoadInto(data);
  EXPECT_FALSE(data.GroupBox);
  EXPECT_TRUE(data.ToolBars);
  EXPECT_EQ(data.Toolbar.get(), toolbar);  // built objects are reused
  EXPECT_TRUE(data.SysButtons[0]->Bitmap->Empty());
  EXPECT_TRUE(data.Track);
  EXPECT_FALSE(data.MinCaption);
}

TEST(SkinModelRules, ToolbarGradientAndMinCaption) {
  TSkinData data(nullptr);
  TTestSkin skin{"[Personality]\r\nTop=top.bmp\r\n[Colours]\r\nButtonFace=200 200 200\r\n",
                 {{"top.bmp", SolidBmp(30, 30, 0x402010)}}};
  skin.LoadInto(data);
  ASSERT_TRUE(data.Toolbar);
  TBitmap* bar = data.Toolbar->Bitmap.get();
  ASSERT_EQ(bar->Width(), 10);
  ASSERT_EQ(bar->Height(), 40);
  // The top row is the 200-grey face blended with white at weight 150, which is per mille (see
  // PlainBlend).
  EXPECT_EQ(PixelOf(bar, 0, 0), Blend(0xC8C8C8, 0xFFFFFF, 150));
  // A dark caption (every channel below 160) counts as saturated: the bottom is lightened.
  EXPECT_TRUE(Near(PixelOf(bar, 9, 39), Blend(0x402010, 0xFFFFFF, (225 - 200) * 25 / 140 + 50)));
  EXPECT_NE(data.FaceBrush.Get(), nullptr);

  data.CreateMinCaption();
  ASSERT_TRUE(data.MinCaption);
  TBitmap* min = data.MinCaption->Bitmap.get();
  // MinCaption is 80 x 29: the caption colour in the middle and half-black corners, Blend(0,
  // caption, 50).
  ASSERT_EQ(min->Width(), 80);
  ASSERT_EQ(min->Height(), 29);
  EXPECT_EQ(PixelOf(min, 40, 14), 0x402010);
  EXPECT_EQ(PixelOf(min, 0, 0), Blend(0, 0x402010, 50));
  EXPECT_EQ(PixelOf(min, 79, 28), Blend(0, 0x402010, 50));
  EXPECT_EQ(data.MinCaption->Margins.left, 3);
}

// A second, plain working of the tool bar's colours: the three low bytes of a colour as
// they stand for the saturation, the system colour behind a system-colour value for blending.
int PlainChannel(std::uint32_t Colour, int Shift) {
  // A value with the top bit set is a system colour. Its low byte is the GetSysColor index.
  if (Colour & 0x80000000u) Colour = GetSysColor(static_cast<int>(Colour & 0xFF));
  return static_cast<int>((Colour >> Shift) & 0xFF);
}

std::uint32_t PlainBlend(std::uint32_t A, std::uint32_t B, int W) {
  // A weight under 100 is a percentage and anything else is per mille. A gets weight W and B gets
  // the rest, and d / 2 rounds. At W = 150, a channel is (B * 850 + A * 150 + 500) / 1000.
  const int d = W < 100 ? 100 : 1000;
  std::uint32_t result = 0;
  for (int shift : {0, 8, 16}) {
    const int c = (PlainChannel(B, shift) * (d - W) + PlainChannel(A, shift) * W + d / 2) / d;
    result |= static_cast<std::uint32_t>(c & 0xFF) << shift;
  }
  return result;
}

int PlainSaturation(std::uint32_t Colour) {
  const int r = Colour & 0xFF, g = (Colour >> 8) & 0xFF, b = (Colour >> 16) & 0xFF;
  // If every channel is under 160, the colour counts as saturated and the result is 200 whatever
  // its hue. Otherwise it is the HSV saturation scaled to 255: for 0xC8C8C8, hi equals lo, giving
  // 0.
  if (r < 160 && g < 160 && b < 160) return 200;
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  return hi == 0 ? 0 : static_cast<int>(std::nearbyint((hi - lo) * 255.0 / hi));
}

// Without a top border the caption colour is the skin's button face; with no ButtonFace in
// the skin that is the system colour value itself, whose low bytes (15, 0, 0) are "dark":
// the bottom is the system face lightened, not 15 % grey over it.
TEST(SkinModelRules, ToolbarGradientFromASystemColourCaption) {
  TSkinData data(nullptr);
  // The skin sets no ButtonFace, so the face stays the unresolved clBtnFace value.
  TTestSkin skin{"[Skins]\r\nVersion=200\r\n", {}};
  skin.LoadInto(data);
  ASSERT_EQ(static_cast<std::uint32_t>(data.Colors[csButtonFace]),
            static_cast<std::uint32_t>(clBtnFace));
  ASSERT_TRUE(data.Toolbar);
  TBitmap* bar = data.Toolbar->Bitmap.get();
  ASSERT_EQ(bar->Height(), 40);

  const std::uint32_t caption = static_cast<std::uint32_t>(clBtnFace);
  const int hsv = PlainSaturation(caption);
  ASSERT_EQ(hsv, 200);
  const std::uint32_t top = PlainBlend(caption, 0xFFFFFF, 150);
  // hsv is 200, so the bottom weight is 54 as in the test above, blending the unresolved caption
  // with white.
  const std::uint32_t bottom = PlainBlend(caption, 0xFFFFFF, (225 - hsv) * 25 / 140 + 50);
  EXPECT_EQ(static_cast<std::uint32_t>(PixelOf(bar, 0, 0)), top);
  EXPECT_TRUE(Near(PixelOf(bar, 9, 39), static_cast<TColor>(bottom)))
      << std::hex << PixelOf(bar, 9, 39) << " want " << bottom;
  // What resolving the caption first would give instead, when the face is a pale grey.
  const std::uint32_t resolved_bottom = PlainBlend(0x808080, GetSysColor(COLOR_BTNFACE), 150);
  // This contrast is only checked when the desktop's actual button face is pale (saturation at
  // most 110), so the test holds on any colour scheme.
  if (PlainSaturation(GetSysColor(COLOR_BTNFACE)) <= 110) {
    EXPECT_FALSE(Near(PixelOf(bar, 9, 39), static_cast<TColor>(resolved_bottom)));
  }
}

}  // namespace
