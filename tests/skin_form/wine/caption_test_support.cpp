/*
 * Builds the caption tests' skin as INI text plus named bitmaps. The border pieces each have two
 * frames, and a colours section sets the face, caption text and menu colours. Five [ButtonN]
 * sections follow; four of them name image strips of four frames, each frame kBtnW by kBtnH.
 */
#include "caption_test_support.h"

namespace captiontest {

skintest::TTestSkin CaptionSkin() {
  using skintest::SolidBmp;
  using skintest::StripBmp;
  // Each image button gets Frame=4, Align=1, YCoord=4, and the XCoord, Action, Visibility and
  // Visibility1 passed in.
  auto button = [](int N, const char* File, int X, int Action, int Vis, int Vis1) {
    return "[Button" + std::to_string(N) + "]\r\nButtonImage=" + File +
           "\r\nFrame=4\r\nAlign=1\r\nXCoord=" + std::to_string(X) +
           "\r\nYCoord=4\r\nAction=" + std::to_string(Action) +
           "\r\nVisibility=" + std::to_string(Vis) + "\r\nVisibility1=" + std::to_string(Vis1) +
           "\r\n";
  };
  std::string ini =
      "[TitlebarSkin]\r\nSkinName=caption\r\n"
      "[Personality]\r\nLeft=l.bmp\r\nLeftFrame=2\r\nRight=r.bmp\r\nRightFrame=2\r\n"
      "Top=t.bmp\r\nTopFrame=2\r\nBottom=b.bmp\r\nBottomFrame=2\r\n"
      "TextShift=16\r\nTextShiftVert=0\r\nTextRightClip=20\r\n"
      "[Colours]\r\nButtonFace=200 200 200\r\nTitleTextActive=240 240 16\r\n"
      "TitleTextNoActive=240 240 16\r\nMenu=12 34 200\r\n";
  ini += button(0, "close.bmp", 24, 0, 0, 0);
  // Maximise and restore share XCoord 44 and Action 1 and differ in their visibility values.
  ini += button(1, "max.bmp", 44, 1, 2, 6);
  ini += button(2, "min.bmp", 64, 2, 8, 0);
  ini += button(3, "restore.bmp", 44, 1, 1, 0);
  // Button4 has no image, Align=0 and Action 3.
  ini += "[Button4]\r\nAlign=0\r\nXCoord=4\r\nYCoord=3\r\nAction=3\r\nVisibility=0\r\n";
  // Every file the INI names is paired here with a bitmap; each strip is 4 * kBtnW wide, four
  // frames side by side.
  return skintest::TTestSkin{ini,
                             {{"l.bmp", SolidBmp(8, 50, kFrameGrey)},
                              {"r.bmp", SolidBmp(8, 50, kFrameGrey)},
                              {"t.bmp", SolidBmp(60, 48, kFrameGrey)},
                              {"b.bmp", SolidBmp(60, 8, kFrameGrey)},
                              {"close.bmp", StripBmp(4 * kBtnW, kBtnH, 4)},
                              {"max.bmp", StripBmp(4 * kBtnW, kBtnH, 4)},
                              {"min.bmp", StripBmp(4 * kBtnW, kBtnH, 4)},
                              {"restore.bmp", StripBmp(4 * kBtnW, kBtnH, 4)}}};
}

}  // namespace captiontest
