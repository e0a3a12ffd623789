// TSkinComBox: a combo box's frame and drop-down button drawn from the skin.
#include <windows.h>

#include "GdiHandles.h"
#include "Messages.h"
#include "SkinDraw.h"
#include "SkinEdits.h"
#include "SkinScrollbar.h"

VODED_CLASS(TSkinComBox)

int ComboFrame(const TSkinControlStates& State, bool Focused, bool Enabled) {
  if (!Enabled) return ComboFrameDisabled;
  if (State.Contains(scDown)) return ComboFramePressed;
  if (Focused || State.Contains(scMouseIn)) return ComboFrameHot;
  return ComboFrameNormal;
}

namespace {

bool IsSimpleCombo(DWORD Style) {
  // The low two bits hold the combo type. CBS_DROPDOWN's bit is also set in CBS_DROPDOWNLIST, so
  // only a simple combo box matches here.
  return (Style & 3) == CBS_SIMPLE;
}

bool HasPicture(const TDataSkinObject* Object) {
  return Object && Object->Bitmap && !Object->Bitmap->Empty();
}

// The list is a child window of the combo box's own, not a pop-up or a child of the desktop.
bool ListIsChildWindow(HWND List) {
  if (!List) return false;
  const LONG_PTR style = GetWindowLongPtrA(List, GWL_STYLE);
  if ((style & WS_POPUP) || !(style & WS_CHILD)) return false;
  return GetParent(List) != GetDesktopWindow();
}

}  // namespace

TSkinComBox::TSkinComBox(TComponent* AOwner) : TSkinControl(AOwner) {}

// Unsubclass runs the same three releases. Each helper clears its pointer first, so a second run
// does nothing.
TSkinComBox::~TSkinComBox() {
  ReleaseChild();
  FreeListBars();
  FreeDropListBar();
}

namespace {

// A bar skin this combo skin made: unsubclassed (unless its window is gone) and freed.
void FreeBarSkin(TSkinControl*& Bar) noexcept {
  // The member is cleared before the bar is unsubclassed and deleted, so any call that re-enters
  // during that finds no bar.
  TSkinControl* bar = Bar;
  Bar = nullptr;
  if (!bar) return;
  if (bar->FStatus != SkinControlDestroyed) bar->Unsubclass();
  delete bar;
}

}  // namespace

void TSkinComBox::FreeDropListBar() noexcept {
  FreeBarSkin(FDropListBar);
}

void TSkinComBox::FreeListBars() noexcept {
  FreeBarSkin(FListBars);
}

void TSkinComBox::SkinDropList() {
  // This passes for both drop-down kinds, since drop-down-list styles include the CBS_DROPDOWN
  // bit. An existing bar skin stops a second one being made.
  if (!(FStyle & CBS_DROPDOWN) || FDropListBar) return;
  if (!FHasComboInfo || !FComboInfo.hwndList) return;
  auto* bar = new TComboxScrollBar(this);
  FDropListBar = bar;
  bar->Inithwnd(FComboInfo.hwndList, FSkinData, nullptr, nullptr);
}

void TSkinComBox::ReleaseChild() noexcept {
  // The subclass is dropped before its window handle is forgotten.
  FChildHook.reset();
  FChildHandle = nullptr;
}

void TSkinComBox::ReadComboInfo() {
  FComboInfo = COMBOBOXINFO{};
  FComboInfo.cbSize = sizeof(COMBOBOXINFO);
  // When the system function is unavailable or fails, FHasComboInfo stays false, and the steps
  // that need the list window or button rectangle are skipped.
  FHasComboInfo = FHandle && pGetComboBoxInfo && pGetComboBoxInfo(FHandle, &FComboInfo);
}

// Init passes true, so a framework control gets bar skins. Inithwnd passes false, so a bare window
// does not.
void TSkinComBox::ReadParts(bool BarSkins) {
  FStyle = static_cast<DWORD>(GetWindowLongEx(FHandle, GWL_STYLE));
  ReadComboInfo();
  FListIsChild = FHasComboInfo && ListIsChildWindow(FComboInfo.hwndList);
  if (FHasComboInfo) FButtonRect = FComboInfo.rcButton;
  if (!IsSimpleCombo(FStyle)) {
    if (BarSkins) SkinDropList();
    if (!FUnicode) FindBtn();
    FListHandle = nullptr;
  } else if (FHasComboInfo) {
    FListHandle = FComboInfo.hwndList;
    // From here FStyle holds the list's style, until DrawControl reads the combo box's style
    // again.
    if (FListHandle) FStyle = static_cast<DWORD>(GetWindowLongPtrA(FListHandle, GWL_STYLE));
    // The list lies inside the combo box: its bars get overlays of their own.
    if (BarSkins && FListIsChild && !FListBars) {
      auto* bars = new TSkinScrollbarH(this);
      FListBars = bars;
      bars->Inithwnd(FListHandle, FSkinData, nullptr, nullptr);
    }
  }
}

void TSkinComBox::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                       bool ChangeColor) {
  // A second Init or Inithwnd on an attached skin is ignored, which keeps the child hook and bar
  // skins single.
  if (FInitialized) return;
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  if (FInitialized && FHandle) ReadParts(true);
}

void TSkinComBox::Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                           TSkinFormLink* SkinForm) {
  if (FInitialized) return;
  TSkinControl::Inithwnd(Window, SkinData, Canvas, SkinForm);
  if (FInitialized && FHandle) ReadParts(false);
}

void TSkinComBox::Unsubclass() {
  TSkinControl::Unsubclass();
  ReleaseChild();
  FreeListBars();
  FreeDropListBar();
}

// Only the first child window is hooked, and only once while FChildHook lives.
void TSkinComBox::FindBtn() {
  const HWND child = GetWindow(FHandle, GW_CHILD);
  if (!child || FChildHook) return;
  FChildHandle = child;
  FChildHook =
      std::make_unique<TWindowSubclass>(child, TWndMethod::Make<&TSkinComBox::ButtonProc>(this));
}

void TSkinComBox::ButtonProc(TMessage& Message) {
  // The old procedure runs first, so the child paints itself and the skin then draws over it.
  FChildHook->CallOld(Message);
  if (Message.Msg == WM_PAINT)
    PaintControl(nullptr);
  else
    TrackPress(Message.Msg);
}

// Returns true for a press or release, after updating scDown and asking for a repaint. Other
// messages leave the state untouched.
bool TSkinComBox::TrackPress(UINT Msg) {
  switch (Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      FState.Include(scDown);
      break;
    case WM_LBUTTONUP:
      FState.Exclude(scDown);
      break;
    default:
      return false;
  }
  Invalidate();
  return true;
}

void TSkinComBox::CNCommand(const TMessage& Message) {
  // The high word of wParam carries the CBN_ notification code.
  switch (HIWORD(Message.WParam)) {
    case CBN_DROPDOWN:
      FDropped = true;
      break;
    case CBN_CLOSEUP:
      FDropped = false;
      // The press that opened the list may end outside the combo box: no button-up comes.
      if (FState.Contains(scDown)) {
        FState.Exclude(scDown);
        Invalidate();
      }
      break;
    default:
      break;
  }
}

void TSkinComBox::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_MOUSEENTER:  // hot only over the button, which mouse moves tell
      break;
    case WM_MOUSEMOVE: {
      // The coordinates are cast to signed short, so a point left of or above the window is
      // negative rather than a large positive value.
      const POINT at{static_cast<short>(LOWORD(Message.LParam)),
                     static_cast<short>(HIWORD(Message.LParam))};
      const bool over = PtInRect(&FButtonRect, at) != FALSE;
      const bool enabled = IsWindowEnabled(FHandle) != FALSE;
      // The state changes only while the window is enabled, and a repaint is asked for only when
      // it does change.
      if (FState.Contains(scMouseIn) && !over && enabled) {
        FState.Exclude(scMouseIn);
        Invalidate();
      } else if (!FState.Contains(scMouseIn) && over && enabled) {
        FState.Include(scMouseIn);
        if (!FControl) DoTrackMouse(FHandle);  // a bare window hears of the leave this way
        Invalidate();
      }
      break;
    }
    case WM_DRAWITEM:
    case WM_NCPAINT:
      // Drawn over at once: invalidating here would repaint inside the combo box's own
      // BeginPaint, whose erasing then wipes it blank.
      PaintControl(nullptr);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
      TrackPress(Message.Msg);
      break;
    case CM_MOUSELEAVE:
    case WM_MOUSELEAVE:
      if (FState.Contains(scMouseIn)) {
        FState.Exclude(scMouseIn);
        Invalidate();
      }
      break;
    case CN_COMMAND:
      CNCommand(Message);
      break;
    default:
      TSkinControl::AfterProc(Message);
      break;
  }
}

// The ComboButton style picks the drawing. Style 1 draws a button over the system's own look,
// style 2 stretches one composite picture over the whole control, and any other style draws a sunk
// frame, a button face and a centred arrow glyph.
void TSkinComBox::DrawControl(HDC DC, const RECT& Rect) {
  TDataSkinBorder* button = FSkinData ? FSkinData->ComboButton.get() : nullptr;
  if (!HasPicture(button) || !FHandle) return;
  FStyle = static_cast<DWORD>(GetWindowLongEx(FHandle, GWL_STYLE));
  FExStyle = static_cast<DWORD>(GetWindowLongEx(FHandle, GWL_EXSTYLE));
  ReadComboInfo();
  if (FHasComboInfo) {
    FButtonRect = FComboInfo.rcButton;
    if (FComboInfo.stateButton & STATE_SYSTEM_INVISIBLE) return;  // a simple combo box
  }
  FFocused = GetFocus() == FHandle;
  FEnabled = (FStyle & WS_DISABLED) == 0;
  if (button->Style == 1) {
    DrawControl1(DC, Rect);
    return;
  }
  const int frame = ComboFrame(FState, FFocused, FEnabled);
  const bool left = (FExStyle & WS_EX_LEFTSCROLLBAR) != 0;
  TDataSkinObject* sunk = FSkinData->SunkEdge.get();
  if (button->Style == 2) {
    // The composite: its edit area is magenta, so the control's own content shows through.
    TDataSkinObject* whole = left && HasPicture(sunk) ? sunk : button;
    DrawRect2(DC, Rect, whole->Bitmap.get(), whole->Margins, frame, whole->FrameCount, true, false,
              false);
    return;
  }
  if (!HasPicture(sunk)) return;  // no frame to draw: the system's own look stays
  // The button is as wide as a system scroll bar. For example, a Rect 120 wide with b 17 gives the
  // edit area 2..99 and the box 101..120.
  const int b = GetSystemMetrics(SM_CXHSCROLL);
  RECT edit{Rect.left + 2, Rect.top + 2, Rect.right - 2, Rect.bottom - 2};
  RECT box{Rect.right - b - 2, Rect.top, Rect.right, Rect.bottom};
  if (left) {
    edit.left = Rect.left + b + 4;
    box = RECT{Rect.left, Rect.top, Rect.left + b + 2, Rect.bottom};
  } else {
    edit.right = Rect.right - b - 4;
  }
  {
    const TSaveDC clip(DC);
    // The edit area is cut out of the clip, so the frame map does not paint over the text. TSaveDC
    // restores the clip at the end of the block.
    ExcludeClipRect(DC, edit.left, edit.top, edit.right, edit.bottom);
    DrawSkinMap(DC, Rect, sunk, frame, sunk->FrameCount);
  }
  TBitmap* face = left && !button->Bitmap2->Empty() ? button->Bitmap2.get() : button->Bitmap.get();
  DrawSkinMap2(DC, box, face, frame, button->FrameCount);
  // The hot test in AfterProc uses FButtonRect, so it now matches the box just drawn.
  FButtonRect = box;
  TDataSkinObject* glyph = FSkinData->ExtraImages.get();
  if (!HasPicture(glyph)) return;
  RECT glyphBox = box;
  if (left)
    glyphBox.left += 2;
  else
    glyphBox.right -= 2;
  // One frame is the strip's width divided by its frame count, with a count below 1 taken as 1.
  const int gw = glyph->Bitmap->Width() / (glyph->FrameCount < 1 ? 1 : glyph->FrameCount);
  const int gh = glyph->Bitmap->Height();
  // The glyph is centred in the box less two pixels on the side away from the edit area.
  const int x = glyphBox.left + (glyphBox.right - glyphBox.left - gw) / 2;
  const int y = glyphBox.top + (glyphBox.bottom - glyphBox.top - gh) / 2;
  DrawSkinMap1(DC, RECT{x, y, x + gw, y + gh}, glyph->Bitmap.get(), frame, glyph->FrameCount);
}

// A one-pixel ring inside Rect is painted in the DC's current brush. The native button strip is
// filled with that brush, an outer ring is drawn in the skin's shadow colour, and the button frame
// is drawn last.
void TSkinComBox::DrawControl1(HDC DC, const RECT& Rect) {
  TDataSkinBorder* button = FSkinData->ComboButton.get();
  const int frame = ComboFrame(FState, FFocused, FEnabled);
  const int count = button->FrameCount < 1 ? 1 : button->FrameCount;
  const int w = button->Bitmap->Width() / count, h = button->Bitmap->Height();
  const int g = GetSystemMetrics(SM_CYVTHUMB);
  const bool left = (FExStyle & WS_EX_LEFTSCROLLBAR) != 0;
  // The DC's own brush is the control's background as it just painted it.
  const auto brush = static_cast<HBRUSH>(GetCurrentObject(DC, OBJ_BRUSH));
  RECT ring = Rect;
  InflateRect(&ring, -1, -1);
  FrameRect(DC, &ring, brush);
  RECT inner = Rect;
  InflateRect(&inner, -2, -2);
  RECT native = inner, box = inner;
  if (left) {
    native.right = inner.left + g;
    box.right = inner.left + w;
  } else {
    native.left = inner.right - g;
    box.left = inner.right - w;
  }
  // A picture shorter than the system thumb height keeps its own height, top-aligned in the box.
  if (h < g) box.bottom = inner.top + h;
  FillRect(DC, &native, brush);
  const COLORREF shadow = ColorToRGB(FSkinData->Colors[csButtonShadow]);
  FrameRings(DC, Rect, &shadow, 1);
  // The hot test in AfterProc now uses the box the picture is drawn in.
  FButtonRect = box;
  DrawSkinMap1(DC, box, button->Bitmap.get(), frame, count);
}
