// SkinScrollbar: skinned scroll bars. The system draws window scroll bars in the non-client
// area, where they cannot be repainted reliably from outside, so a small window of our own
// (TWScrollbar) lies over each native bar and paints the skinned bar. It scrolls nothing
// itself: a press is handed to the native bar underneath, whose own tracking then runs, and
// every paint reads the bar as the system reports it.
//
// Skin objects: [Scrollbar] arrows and grips (23 frames), [HorzScroll] / [VertScroll] tracks
// (4 frames: 1 enabled, 3 disabled), [HorzScrollThumb] / [VertScrollThumb] thumbs (1 normal,
// 2 pressed, 3 hot). A skin without [Scrollbar] leaves the bars to the system.
#pragma once

#include <memory>

#include "ExtCtrls.h"
#include "Winsubclass.h"

// Frames of the [Scrollbar] strip: four per arrow (normal, pressed, unused, hot), then the
// grips (normal, pressed, hot).
constexpr int ScrollFrameCount = 23;
constexpr int ScrollFrameLeft = 1;
constexpr int ScrollFrameRight = 5;
constexpr int ScrollFrameUp = 9;
constexpr int ScrollFrameDown = 13;
constexpr int ScrollFrameHorzGrip = 17;
constexpr int ScrollFrameVertGrip = 20;
constexpr int ScrollTrackFrameCount = 4;
constexpr int ScrollTrackEnabled = 1;
constexpr int ScrollTrackDisabled = 3;

// The part of a bar under the mouse, numbered like the scroll request codes so that a request
// code can be stored as the zone being worked.
constexpr int ZoneNone = -1;
constexpr int ZoneFirstArrow = SB_LINEUP;
constexpr int ZoneSecondArrow = SB_LINEDOWN;
constexpr int ZonePageBefore = SB_PAGEUP;
constexpr int ZonePageAfter = SB_PAGEDOWN;
constexpr int ZoneThumb = SB_THUMBTRACK;

// What a bar is.
constexpr int BarKindHorz = 0;     // a window's horizontal scroll bar
constexpr int BarKindVert = 1;     // a window's vertical scroll bar
constexpr int BarKindControl = 2;  // a scroll bar control, covered whole

// How to draw one bar into a buffer of the bar's size.
struct TScrollBarLook {
  int Orientation = 0;  // 0 horizontal, otherwise vertical
  int Length = 0;       // along the axis
  int ArrowSize = 0;
  int Thickness = 0;  // across the axis, of the boxes drawn
  bool Enabled = true;
  int Zone = ZoneNone;
  bool Pressed = false;
  int ThumbStart = 0, ThumbEnd = 0;  // along the axis, from the bar's start
};

// The bar drawn into a new bitmap of Bar's size (Bar at the origin): face colour, track,
// arrows, thumb, grip; nullptr when the skin lacks the pictures or the bitmap cannot be made.
// Owner draws the frames; Skin holds the objects.
[[nodiscard]] std::unique_ptr<TBitmap> ScrollBarPicture(TSkinControl* Owner, TSkinData* Skin,
                                                        const RECT& Bar,
                                                        const TScrollBarLook& Look);
// The skin has what a skinned bar needs.
bool ScrollSkinUsable(const TSkinData* Skin);
// The bar's thickness: the [Scrollbar] picture's height, unless it is more than 2 pixels off
// the arrow length.
int ScrollBarThickness(const TSkinData* Skin, int ArrowSize);

class TWScrollbar : public TCustomPanel {
  VODED_DECLARE_CLASS(TWScrollbar, TCustomPanel)

 public:
  explicit TWScrollbar(TComponent* AOwner);
  ~TWScrollbar() override;

  void Attach(TSkinControl* OwnerSkin, TWinControl* Control, int Kind);
  void AttachHwnd(TSkinControl* OwnerSkin, HWND Window, int Kind);
  // Places, sizes and shows the overlay over the target's bar, or hides it.
  void SetPosition(HWND Window);
  void HideScrollbar();
  // The zone under Point (overlay coordinates).
  int GetScrollPos(POINT Point) const;
  // The thumb where the cursor has dragged it since the press.
  void GetThumb();
  // A scroll bar control's bar, with the thumb worked out from its scroll information.
  bool GetControlInfo2(SCROLLBARINFO& Info);
  // The covered bar as the system reports it.
  bool GetBarInfo(SCROLLBARINFO& Info);
  void InvalidateBar();

  int FLength = 0;
  int FThumbStart = 0, FThumbEnd = 0;
  POINT FOrigin{};
  POINT FDownCursor{};
  int FDownThumb = 0;
  bool FPressed = false;
  int FOrientation = 0;
  int FZone = ZoneNone;
  int FArrowSize = 0;
  HWND FTargetHandle = nullptr;
  TWinControl* FTarget = nullptr;
  TSkinControl* FOwnerSkin = nullptr;
  int FKind = BarKindHorz;
  RECT FBarRect{};
  bool FShown = false;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;

 private:
  void ButtonDown(TMessage& Message);
  void ButtonUp(TMessage& Message);
  // The press or release at Point (overlay coordinates) as the target's own bar takes it:
  // sent for a press (the system's tracking runs inside), posted for a release.
  void Forward(bool Press, POINT Point);
  TSkinData* Skin() const { return FOwnerSkin ? FOwnerSkin->FSkinData : nullptr; }
  // Cleared when the overlay goes, so a press handed over can tell it outlived the call.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// A framework control with window scroll bars (memos, list boxes, grids ...): an overlay per
// bar and a thin skinned border.
class TSkinScrollbar : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinScrollbar, TSkinControl)

 public:
  explicit TSkinScrollbar(TComponent* AOwner);
  ~TSkinScrollbar() override;

  void InitScrollbar(TControl* Control, TSkinData* SkinData, TCanvas* Canvas,
                     TSkinFormLink* SkinForm) override;
  void Unsubclass() override;
  bool BeforeProc(TMessage& Message) override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  void SkinChange() override;
  void SetScrollbarPos();

  std::unique_ptr<TWScrollbar> FHorzBar, FVertBar;
  bool FHasBorder = false;

 private:
  void DrawBorder(HDC DC);
  void FreeBars();
  void BarsEnabled(bool Value);
};

// A window known only by its handle (a simple combo box's list, ...): an overlay per bar.
class TSkinScrollbarH : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinScrollbarH, TSkinControl)

 public:
  explicit TSkinScrollbarH(TComponent* AOwner);
  ~TSkinScrollbarH() override;

  void Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                TSkinFormLink* SkinForm) override;
  void Unsubclass() override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  void SetScrollbarPos();

  std::unique_ptr<TWScrollbar> FHorzBar, FVertBar;
};

// A scroll bar control: one overlay over the whole control.
class TSkinScControl : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinScControl, TSkinControl)

 public:
  explicit TSkinScControl(TComponent* AOwner);
  ~TSkinScControl() override;

  void InitScrollbar(TControl* Control, TSkinData* SkinData, TCanvas* Canvas,
                     TSkinFormLink* SkinForm) override;
  void Unsubclass() override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;

  std::unique_ptr<TWScrollbar> FBar;
};

// The drop-down list of a combo box, attached by its handle: its vertical bar is painted
// straight into the list's window DC, and a press on the thumb runs a drag of its own.
class TComboxScrollBar : public TSkinControl {
  VODED_DECLARE_CLASS(TComboxScrollBar, TSkinControl)

 public:
  explicit TComboxScrollBar(TComponent* AOwner);
  ~TComboxScrollBar() override;

  bool BeforeProc(TMessage& Message) override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  // The list's vertical bar, painted where it lies in the window (Rect: the whole window).
  void PaintScrollbar(HDC DC, const RECT& Rect);
  // A press on the vertical bar's thumb: drags until the button goes up, the capture is lost
  // or the queue says quit. False when the press is not on the thumb.
  bool NCLButtonDown(TMessage& Message);

  int FArrowSize = 0;
  int FLength = 0;
  int FThumbStart = 0, FThumbEnd = 0;

 private:
  bool FDragging = false;
  bool FDragEnded = false;
  // Cleared when the skin goes, so a drag can tell it outlived the messages it dispatched.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
