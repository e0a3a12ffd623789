// The caption tests' skin: solid grey border pieces, a yellow caption text, and four
// right-aligned caption buttons (close, maximise, minimise, restore) whose images are strips
// of four solid frames, plus an icon button at the left.
#pragma once

#include <string>

#include "skin_test_support.h"

namespace captiontest {

constexpr int kW = 640, kH = 120;
constexpr int kBtnW = 16, kBtnH = 14;
constexpr TColor kFrameGrey = 0x505050;  // every border piece, one solid colour
constexpr TColor kTitleText = 0x10F0F0;

skintest::TTestSkin CaptionSkin();

}  // namespace captiontest
