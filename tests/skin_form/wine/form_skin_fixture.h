// Skinned test windows: a framework form or a bare window, skinned by a form skin made here
// directly (the way the skin manager makes one), with the default skin or a skin of the test.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "Forms.h"
#include "Vuvadidform.h"
#include "skin_test_support.h"

namespace formtest {

// The default skin's frame pieces (from its definition): border sizes of one frame.
constexpr int kLeft = 4, kRight = 4, kTop = 28, kBottom = 5;

// The default skin, loaded from its stored blob, with the frame skinned.
std::unique_ptr<TSkinData> DefaultSkinData();
// A skin of the test (definition and members) with the frame skinned.
std::unique_ptr<TSkinData> TestSkinData(const skintest::TTestSkin& Skin);

// Pumps the thread's queue until it is empty.
void Pump();

// Makes a form skin for Window the way the skin manager does, then sends CN_SkinActive.
TVuvAdidForm* SkinWindow(HWND Window, TSkinData* Data, TCustomForm* Form);

// A sizeable framework form, shown and active, skinned on request.
class TSkinnedFormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Skins Form with Data (the default skin when null).
  void Skin(TSkinData* Data = nullptr);
  HWND Handle() { return Form->Handle(); }

  std::unique_ptr<TSkinData> Data;
  TForm* Form = nullptr;
  TVuvAdidForm* SkinForm = nullptr;  // owned by Form
};

// A bare top-level window of its own class; WM_APP destroys it from inside its procedure.
HWND CreateBareWindow(DWORD Style, int Width, int Height, const char* Title = "bare");

// True when pixel P of a skin image is the transparent key (the region's tolerance of 1).
bool IsKey(COLORREF P);

}  // namespace formtest
