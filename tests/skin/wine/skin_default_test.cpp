// The monitor's default skin, loaded end to end from its stored blob: every member the
// definition gives is there with the frame counts the model fixes, and loading it again and
// again leaks no GDI object.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi_counter.h"
#include "skin_test_support.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
// Without a build-supplied blob the macro falls back to an empty literal, so the fixture's SetUp
// fails before any test body runs.
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

using namespace skintest;

namespace {

// Loads the stored blob the way reading the form does: the count, then the package.
void LoadDefaultSkin(TSkinData& Data, const std::string& Blob) {
  // The blob starts with a four-byte count and then the package, as BlobHoldsItsOwnLength checks.
  // substr(4) drops the count, and it would throw on a blob under four bytes, which SetUp already
  // rules out.
  TMemoryStream package;
  SetBytes(&package, Blob.substr(4));
  Data.LoadFromStream(&package);
}

class DefaultSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion in SetUp makes gtest skip the test body, so no test reads an unbuilt blob.
    ASSERT_STRNE(VODED_DEFAULT_SKIN_BLOB, "") << "the build made no default skin blob";
    Blob = DefaultSkinBlob();
    ASSERT_GT(Blob.size(), 4u) << "the default skin's blob was not built";
  }
  std::string Blob;
};

TEST_F(DefaultSkin, BlobHoldsItsOwnLength) {
  uint32_t n = 0;
  // memcpy reads the count in host byte order and needs no alignment. The count covers only the
  // package after it: for a 1004-byte blob it must be 1000.
  std::memcpy(&n, Blob.data(), 4);
  EXPECT_EQ(n, Blob.size() - 4);
}

TEST_F(DefaultSkin, EveryMemberIsLoadedWithItsFrameCount) {
  TSkinData d(nullptr);
  LoadDefaultSkin(d, Blob);
  ASSERT_EQ(d.Empty, 0);
  EXPECT_FALSE(d.SkinName.empty());

  struct TRow {
    const char* Name;
    TDataSkinObject* Object;
    int Frames;
    int Width, Height;  // of the loaded image
  };
  // Each row gives the frame count the model fixes and the loaded image size. Title keeps 2 frames
  // with a 0 x 0 image, and ProgressChunk has 0 frames.
  const TRow rows[] = {
      {"Buttons", d.Buttons.get(), 5, 100, 23},
      {"Title", d.Title.get(), 2, 0, 0},
      {"BorderLeft", d.BorderLeft.get(), 2, 8, 100},
      {"BorderRight", d.BorderRight.get(), 2, 8, 100},
      {"BorderTop", d.BorderTop.get(), 2, 632, 56},
      {"BorderBottom", d.BorderBottom.get(), 2, 632, 10},
      {"Progress", d.Progress.get(), 1, 10, 13},
      {"ProgressChunk", d.ProgressChunk.get(), 0, 102, 15},
      {"Tabs", d.Tabs.get(), 5, 130, 23},
      {"TabPane", d.TabPane.get(), 1, 48, 48},
      {"ComboButton", d.ComboButton.get(), 4, 60, 16},
      {"StatusBarEdges", d.StatusBarEdges.get(), 3, 204, 21},
      {"Headerbar", d.Headerbar.get(), 5, 90, 18},
      {"Scrollbar", d.Scrollbar.get(), 23, 368, 16},
      {"HorzScrollThumb", d.HorzScrollThumb.get(), 4, 88, 15},
      {"VertScrollThumb", d.VertScrollThumb.get(), 4, 60, 22},
      {"HorzScroll", d.HorzScroll.get(), 4, 68, 17},
      {"VertScroll", d.VertScroll.get(), 4, 68, 17},
      {"MenuBackground", d.MenuBackground.get(), 1, 20, 20},
      {"MenuItem", d.MenuItem.get(), 5, 100, 18},
      {"ExtraImages", d.ExtraImages.get(), 5, 80, 17},
      {"ThumbHorz", d.ThumbHorz.get(), 5, 45, 20},
      {"ThumbDown", d.ThumbDown.get(), 5, 55, 21},
      {"Track", d.Track.get(), 1, 5, 10},
      {"TrackVert", d.TrackVert.get(), 1, 5, 10},
      {"UpDownHorz", d.UpDownHorz.get(), 8, 120, 16},
      {"UpDownVert", d.UpDownVert.get(), 8, 120, 16},
      {"ComboxArrow", d.ComboxArrow.get(), 4, 60, 16},
      {"Toolbar", d.Toolbar.get(), 1, 10, 40},
  };
  for (const TRow& row : rows) {
    // ASSERT stops at the first missing member, because the next lines dereference it.
    ASSERT_NE(row.Object, nullptr) << row.Name;
    EXPECT_EQ(row.Object->FrameCount, row.Frames) << row.Name;
    EXPECT_EQ(row.Object->Bitmap->Width(), row.Width) << row.Name;
    EXPECT_EQ(row.Object->Bitmap->Height(), row.Height) << row.Name;
  }
  // Sections the default skin does not have.
  EXPECT_FALSE(d.MenuBar);
  EXPECT_FALSE(d.GroupBoxEdge);
  EXPECT_FALSE(d.GroupBox);
  EXPECT_FALSE(d.ToolBars);
  EXPECT_FALSE(d.SunkEdge);
  EXPECT_FALSE(d.ThumbVert);
  EXPECT_FALSE(d.ThumbLeft);
  EXPECT_FALSE(d.ThumbRight);
  EXPECT_FALSE(d.ThumbUp);
  // MinCaption stays null after a load. Only CreateMinCaption builds it, as the leak test below
  // and the model test show.
  EXPECT_FALSE(d.MinCaption);

  EXPECT_EQ(d.Buttons->CheckFrameCount, 12);
  EXPECT_EQ(d.Buttons->RadioFrameCount, 8);
  EXPECT_EQ(d.Buttons->Margins.right, 8);  // written "Rightwidth"
  EXPECT_EQ(d.BorderLeft->Margins.top, 28);
  EXPECT_EQ(d.BorderTop->Margins.left, 8);
  EXPECT_EQ(d.BorderBottom->Trans, 0);
  EXPECT_EQ(d.Title->Margins.left, 16);
  EXPECT_EQ(d.Title->Margins.right, 20);
  EXPECT_EQ(d.TabPane->Margins.right, 4);
  EXPECT_EQ(d.TabPane->Margins.bottom, 4);
  // Bitmap2 is a second image held beside Bitmap. For ComboButton it is as wide as the 60-pixel
  // image.
  EXPECT_EQ(d.UpDownVert->Bitmap2->Width(), 56);
  EXPECT_EQ(d.UpDownHorz->Bitmap2->Width(), 48);
  EXPECT_EQ(d.ComboButton->Bitmap2->Width(), 60);

  // Five caption buttons and the three MDI buttons cut from the 120 x 10 image.
  ASSERT_EQ(d.SysButtons.size(), 8u);
  const char* names[] = {"BUTTON0", "BUTTON1", "BUTTON2", "BUTTON3", "BUTTON4"};
  // BUTTON1 and BUTTON3 share action 1.
  const int actions[] = {0, 1, 2, 1, 3};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d.SysButtons[i]->Name, names[i]);
    EXPECT_EQ(d.SysButtons[i]->Action, actions[i]);
    EXPECT_EQ(d.SysButtons[i]->FrameCount, 6) << names[i];
  }
  EXPECT_EQ(d.SysButtons[1]->Visibility1, 6);
  EXPECT_EQ(d.SysButtons[2]->Xcoord, 73);
  // This button's image is empty. In the model test, an Action=3 button also keeps an empty image
  // and shows the window icon.
  EXPECT_TRUE(d.SysButtons[4]->Bitmap->Empty());
  // The three MDI buttons follow the five caption buttons. Each is a 40-pixel third of its image,
  // and Xcoord runs 42, 28, 14 for i = 5, 6, 7.
  for (int i = 5; i < 8; ++i) {
    EXPECT_EQ(d.SysButtons[i]->Bitmap->Width(), 40);
    EXPECT_EQ(d.SysButtons[i]->Xcoord, 14 * (8 - i));
  }

  EXPECT_EQ(d.Colors[csButtonFace], 0xFDEEE3);
  EXPECT_EQ(d.Colors[csMenuBar], 0xFDEEE3);
  EXPECT_EQ(d.Colors[csMenuBarText], 0x855F45);
  EXPECT_EQ(d.Colors[csText], clWindowText);
  // The caption colour is the top border's pixel at (210, 9), a third of the way into its width
  // and into 28.
  EXPECT_EQ(d.Colors[csCaption], PixelOf(d.BorderTop->Bitmap.get(), 632 / 3, 28 / 3));
  LOGBRUSH face{};
  // GetObject returns the number of bytes it wrote, so a full LOGBRUSH proves FaceBrush is a live
  // brush.
  ASSERT_EQ(GetObjectA(d.FaceBrush.Get(), sizeof face, &face), static_cast<int>(sizeof face));
  EXPECT_EQ(face.lbColor, 0xFDEEE3u);
}

TEST_F(DefaultSkin, LoadingAHundredTimesLeaksNoGdiObject) {
  // The scope is made before the inner block, so its final check covers everything the loads made
  // and d's destruction freed.
  const voded::test::GdiLeakScope scope;
  {
    TSkinData d(nullptr);
    // Reusing one TSkinData means every reload must free what the previous load built. A leak per
    // load would show a hundredfold.
    for (int i = 0; i < 100; ++i) LoadDefaultSkin(d, Blob);
    EXPECT_EQ(d.Empty, 0);
    d.CreateMinCaption();
    // Growth while d is still alive shows that the scope does see these bitmaps, so NothingGrew
    // below is not vacuous.
    EXPECT_GT(scope.Growth(voded::test::GdiKind::Bitmap), 0);
  }
  // This runs after d left scope, so every bitmap, brush and MinCaption image must be gone.
  EXPECT_TRUE(scope.NothingGrew());
}

}  // namespace
