// SkinTabs: tab controls, page controls, their pages and tab sets drawn from the skin's [Tabs]
// image (frame 1 a tab, frame 2 the selected tab) and its page frame.
//
// A tab strip is composed in a buffer lying down the way top tabs stand, whatever the tabs'
// position: bottom tabs use the image flipped, left and right strips are composed across and
// turned into place, so their captions read sideways. The system's scroll arrows (an up-down
// child) get an up-down skin and the strip is never painted under them.
#pragma once

#include <memory>
#include <vector>

#include "Winsubclass.h"

class TTabSheet;

VODED_ENUM(TSkinTabPosition, StTop, Stbottom, Stleft, Stright)

// The position of a tab control's tabs, from its window style.
TSkinTabPosition TabPositionOfStyle(LONG_PTR Style);
// Tab Index's caption (at most 80 characters) and image; false when the window has no such tab.
bool ReadTabItem(HWND Tabs, int Index, bool Unicode, WideString& Caption, int& Image);
// Canvas takes the font Window draws with.
void TakeWindowFont(TCanvas* Canvas, HWND Window);

// Tab controls and page controls with tabs. A page control whose Tag is 7777 with top tabs
// gets a close box on every tab: a click on one asks the form (CN_SkinTabClose) and frees the
// page unless the form answers non-zero. FMode 2: a tab control that is no page control (its
// windowless children are painted after the page frame).
// Lets go of a tab strip's arrows skin: it gets its own procedure back unless its window is
// gone, and is freed.
void FreeArrowsSkin(TSkinControl*& arrows, TComponent* owner);

class TSkinTab : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinTab, TSkinControl)

 public:
  static constexpr int CloseTag = 7777;

  explicit TSkinTab(TComponent* AOwner);
  ~TSkinTab() override;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  void Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                TSkinFormLink* SkinForm) override;
  void Unsubclass() override;
  bool BeforeProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  void SkinChange() override;

  // Copies the skin's tab and page images, turned for the position.
  void inittab();
  void GetPosition();
  // Gives the scroll arrows their up-down skin (once); whether they are visible.
  bool FindScroll();
  void Drawitem(HDC DC, const RECT& Rect, int Frame);
  void drawCloseBtn(HDC DC, const RECT& Rect, int Index);
  // The close boxes under a mouse message's point; true when one was hit.
  bool ClickClose(const TMessage& Message);
  // Copies the composed strip into Strip of DC, leaving the scroll arrows' place alone.
  void ClipUpdown(HDC DC, const RECT& Strip);

  std::vector<RECT> FCloseRects;  // per tab, in strip-buffer coordinates
  TSkinTabPosition FPosition = StTop;
  bool FTabUnicode = false;
  std::unique_ptr<TBitmap> FTabImage;
  std::unique_ptr<TBitmap> FPaneImage;
  std::unique_ptr<TBitmap> FStripBuffer;
  TSkinControl* FUpDown = nullptr;
  bool FCloseButtons = false;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // Frees the page a close box chose, if it is still there.
  void ClosePage();
  HWND FArrows = nullptr;             // the up-down window FUpDown skins
  TTabSheet* FCloseTarget = nullptr;  // the page to free once the click is handled
  std::shared_ptr<bool> FAlive;       // gone with this object: seen by code that let others run
};

// Page controls whose tabs look like buttons: the strip from [Buttons], no page frame.
class TSkinTabBtn : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinTabBtn, TSkinControl)

 public:
  using TSkinControl::TSkinControl;

  bool BeforeProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
};

// Tab sets: the tabs that fit, from [Tabs] flipped so that they hang from the bar; the
// scroller gets an up-down skin laid out side by side.
class TSkinTab31 : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinTab31, TSkinControl)

 public:
  explicit TSkinTab31(TComponent* AOwner);
  ~TSkinTab31() override;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  void Unsubclass() override;
  bool BeforeProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  void SkinChange() override;
  void inittab();

  std::unique_ptr<TBitmap> FTabImage;
  TSkinControl* FUpDown = nullptr;
  TWinControl* FScroller = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
};

// The pages of a page control, filled with the face colour. FMode 0: the skin paints them.
class TSkinTabSheet : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinTabSheet, TSkinControl)

 public:
  using TSkinControl::TSkinControl;

  bool BeforeProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
};

// Another vendor's page control that draws its own tabs from two bitmaps it publishes
// ("TabBackGround", "TabBackGroundActive"): the skin hands it frames 1 and 2 of [Tabs].
class TSkinAdvPage : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinAdvPage, TSkinControl)

 public:
  using TSkinControl::TSkinControl;
  ~TSkinAdvPage() override;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  void Unsubclass() override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  void SkinChange() override;
  void ChangeImage();
  void SetAdvPage();
  bool FindScroll();

  TSkinControl* FUpDown = nullptr;
  int FPageStyle = 0;  // 4: the bitmaps are handed over

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
};
