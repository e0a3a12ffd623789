// Menu pieces of the form skin tests: a MenuBar image and a MenuItem strip of solid, distinct
// colours, and a script that presses keys in the drop-downs a menu loop opens and notes where
// each one stood.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImgList.h"
#include "Menus.h"
#include "form_skin_fixture.h"
#include "memory_dib.h"

#include "Vuvadiddata.h"

namespace menutest {

// The MenuBar image: two stacked 20 x 19 frames, solid active and inactive colours, margins
// 2 left and right.
constexpr COLORREF kActive = RGB(0, 90, 140), kInactive = RGB(150, 150, 160);
constexpr COLORREF kBarText = RGB(250, 240, 0), kShadow = RGB(128, 100, 100);
constexpr int kBarMargin = 2;
void PutTestBar(TSkinData* Data);

// The MenuItem strip: five 12 x 20 frames, margins 3, magenta transparent.
// Frame 1 (normal): a 3-pixel ring, magenta inside. Frame 2 (separator): magenta rows 0-15,
// then rows 16-19 in three columns (left margin, middle, right margin). Frame 4 (selected):
// solid.
constexpr int kFrameW = 12, kFrameH = 20, kMargin = 3;
constexpr COLORREF kRing = RGB(0, 120, 0), kSelected = RGB(0, 0, 160);
constexpr COLORREF kLineLeft = RGB(120, 0, 120), kLineMiddle = RGB(90, 60, 30),
                   kLineRight = RGB(30, 60, 90);
constexpr COLORREF kMagenta = RGB(255, 0, 255), kGrey = RGB(128, 128, 128);
// The skin's menu colours.
constexpr COLORREF kMenuBg = RGB(230, 220, 200), kMenuText = RGB(20, 20, 20),
                   kHilightText = RGB(250, 250, 0);
// Puts the strip and the colours in, with the main menu, its items and popup menus skinned.
void PutTestMenuSkin(TSkinData* Data);

// The black pixels of the system's check mark: the ink a drawn mark must leave.
int CheckMarkInk();

// Watches the drop-downs a menu loop opens: each tick notes where the open one sits and then
// presses the next key of the script; a loop that runs away is ended.
struct DropDownScript {
  static inline std::vector<WPARAM> Keys;
  static inline std::vector<RECT> Opened;
  static inline size_t Step = 0;
  static inline int Ticks = 0;
  static void Start(std::vector<WPARAM> Script);
  // The thread's visible menu window, or nullptr.
  static HWND OpenMenu();
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
};

// A new item of Owner with this caption, added to Parent.
TMenuItem* AddMenuItem(TComponent* Owner, TMenuItem* Parent, const char* Caption);
// Adds one 16 x 16 picture of a single colour to Images (made unmasked).
void AddSolidPicture(TImageList* Images, COLORREF Colour);
// The framework's standard size of Item with the menu font.
SIZE StandardItemSize(TMenuItem* Item);
// Item's size as Window answers WM_MEASUREITEM for it (the system prefilled Prefilled).
SIZE MeasuredItemSize(HWND Window, TMenuItem* Item, UINT Prefilled);

// Sends Window the WM_DRAWITEM of item Id of Menu (Data: its item data) into a fresh W x H DIB
// filled with RGB(1, 2, 3).
std::unique_ptr<voded::test::MemoryDib> SendDrawItem(HWND Window, HMENU Menu, UINT Id,
                                                     ULONG_PTR Data, bool Selected, int W = 160,
                                                     int H = 22);

std::string Show(const std::vector<POINT>& Points);

// A form with a main menu, skinned by the test: File (Open, Recent with One and Two, Exit),
// Edit (Copy), View (Zoom) and the command entry Help.
class TMenuFormTest : public formtest::TSkinnedFormTest {
 protected:
  void SetUp() override;
  TMenuItem* Add(TMenuItem* Parent, const char* Caption) {
    return AddMenuItem(Form, Parent, Caption);
  }
  TMenuBtn* Button(int Index) { return SkinForm->FMenuBar->Button(Index); }
  RECT WindowRect();
  // The button's centre in screen coordinates, as non-client mouse messages carry it.
  LPARAM ScreenPoint(TMenuBtn* B);
  // Runs Open (which starts a menu loop) with Keys pressed in the drop-downs; the screen
  // rectangles of the drop-downs that opened.
  std::vector<RECT> RunLoop(std::vector<WPARAM> Keys, const std::function<void()>& Open);
  std::vector<RECT> Click(TMenuBtn* B, std::vector<WPARAM> Keys = {});

  TMainMenu* Menu = nullptr;
  TMenuItem *File = nullptr, *Open = nullptr, *Recent = nullptr, *Edit = nullptr, *View = nullptr,
            *Help = nullptr;
};

}  // namespace menutest
