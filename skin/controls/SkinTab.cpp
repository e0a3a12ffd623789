// TSkinTab: tab and page controls with their tabs in any position, the strip composed in a
// buffer from [Tabs] and the page area framed from the skin.
#include <windows.h>

#include <commctrl.h>

#include "ComCtrls.h"
#include "ControlSkins.h"
#include "GdiHandles.h"
#include "Imgutil.h"
#include "SkinDraw.h"
#include "SkinMessages.h"
#include "SkinTabs.h"
#include "SysUtils.h"

VODED_CLASS(TSkinTab)

TSkinTabPosition TabPositionOfStyle(LONG_PTR Style) {
  // Both TCS_BOTTOM and TCS_VERTICAL give right; bottom alone gives bottom; vertical alone gives
  // left; neither gives top.
  const bool bottom = (Style & TCS_BOTTOM) != 0, vertical = (Style & TCS_VERTICAL) != 0;
  if (bottom && vertical) return Stright;
  if (bottom) return Stbottom;
  if (vertical) return Stleft;
  return StTop;
}

// Uses the W or A message to match the window. Captions are cut at 80 characters, and the zeroed
// extra slot keeps them terminated. On failure it returns false and leaves Caption and Image as
// the caller set them.
bool ReadTabItem(HWND Tabs, int Index, bool Unicode, WideString& Caption, int& Image) {
  constexpr int TextLimit = 80;
  if (Unicode) {
    wchar_t text[TextLimit + 1] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = text;
    item.cchTextMax = TextLimit;
    if (!SendMessageW(Tabs, TCM_GETITEMW, static_cast<WPARAM>(Index),
                      reinterpret_cast<LPARAM>(&item)))
      return false;
    Caption = text;
    Image = item.iImage;
    return true;
  }
  char text[TextLimit + 1] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
  item.pszText = text;
  item.cchTextMax = TextLimit;
  if (!SendMessageA(Tabs, TCM_GETITEMA, static_cast<WPARAM>(Index),
                    reinterpret_cast<LPARAM>(&item)))
    return false;
  Caption = AnsiToWide(text);
  Image = item.iImage;
  return true;
}

// A window with no font set (null) or an unreadable font leaves the canvas font unchanged.
void TakeWindowFont(TCanvas* Canvas, HWND Window) {
  const auto font = reinterpret_cast<HFONT>(SendMessageA(Window, WM_GETFONT, 0, 0));
  LOGFONTA logFont{};
  if (font && GetObjectA(font, sizeof logFont, &logFont) == sizeof logFont)
    Canvas->Font()->SetLogFont(logFont);
}

namespace {

bool Usable(TBitmap* Image) {
  return Image && !Image->Empty();
}

// A 24-bit copy of Source in Target, or Target emptied.
void CopyImage(TBitmap* Source, TBitmap& Target) {
  if (!Usable(Source)) {
    Target.SetSize(0, 0);
    return;
  }
  CopyBMP(Source, &Target);
  Target.SetPixelFormat(pf24bit);
}

}  // namespace

// FAlive is only ever referenced strongly by this object. ClickClose watches it through a weak_ptr
// to detect that the control was destroyed during a synchronous send.
TSkinTab::TSkinTab(TComponent* AOwner)
    : TSkinControl(AOwner),
      FTabImage(std::make_unique<TBitmap>()),
      FPaneImage(std::make_unique<TBitmap>()),
      FStripBuffer(std::make_unique<TBitmap>()),
      FAlive(std::make_shared<bool>(true)) {}

TSkinTab::~TSkinTab() {
  if (FUpDown) FUpDown->RemoveFreeNotification(this);
}

void TSkinTab::Notification(TComponent* AComponent, TOperation Operation) {
  TSkinControl::Notification(AComponent, Operation);
  // Forgets the arrows' skin when it is freed elsewhere, so the destructor and FreeArrowsSkin
  // never touch a freed object.
  if (Operation == opRemove && AComponent == FUpDown) FUpDown = nullptr;
}

void TSkinTab::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                    bool ChangeColor) {
  if (FInitialized) return;
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  FEnabled = (GetWindowLongEx(FHandle, GWL_STYLE) & WS_DISABLED) == 0;
  auto* pages = dynamic_cast<TPageControl*>(FControl);
  // Close boxes are drawn only for a TPageControl whose Tag equals CloseTag and whose tabs are at
  // the top.
  FCloseButtons = pages && pages->Tag() == CloseTag && pages->TabPosition() == tpTop;
  inittab();
  FindScroll();
  FActive = true;
  // Decides whether tab items are read with the W or the A message.
  FTabUnicode = IsWindowUnicode(FHandle) != 0;
}

void TSkinTab::Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                        TSkinFormLink* SkinForm) {
  if (FInitialized) return;
  TSkinControl::Inithwnd(Window, SkinData, Canvas, SkinForm);
  FFocused = GetFocus() == FHandle;
  FEnabled = (GetWindowLongEx(FHandle, GWL_STYLE) & WS_DISABLED) == 0;
  FCaption = ReadWindowText(FHandle);
  inittab();
  FindScroll();
  FActive = true;
  FTabUnicode = IsWindowUnicode(FHandle) != 0;
}

// The caller's pointer is cleared and the notification removed before deleting. Unsubclass is
// skipped when the arrows' window has already been destroyed.
void FreeArrowsSkin(TSkinControl*& arrows, TComponent* owner) {
  TSkinControl* skin = arrows;
  if (!skin) return;
  arrows = nullptr;
  skin->RemoveFreeNotification(owner);
  if (skin->FStatus != SkinControlDestroyed) skin->Unsubclass();
  delete skin;
}

// The arrows' skin goes with this one: the arrows get their own procedure back too.
void TSkinTab::Unsubclass() {
  FreeArrowsSkin(FUpDown, this);
  TSkinControl::Unsubclass();
}

void TSkinTab::SkinChange() {
  TSkinControl::SkinChange();
  // Rebuilds the oriented tab and pane images from the new skin.
  inittab();
}

void TSkinTab::GetPosition() {
  // A window handle of 0 gives style 0 and so the top position.
  FPosition = TabPositionOfStyle(FHandle ? GetWindowLongEx(FHandle, GWL_STYLE) : 0);
}

void TSkinTab::inittab() {
  GetPosition();
  TDataSkinBorder* tabs = FSkinData ? FSkinData->Tabs.get() : nullptr;
  if (!tabs) return;
  CopyImage(tabs->Bitmap.get(), *FTabImage);
  TBitmap* pane = nullptr;
  // Style 0 takes the pane from the tab skin's second bitmap, Style 1 from the separate TabPane
  // skin, and any other style leaves the pane image empty.
  if (tabs->Style == 0)
    pane = tabs->Bitmap2.get();
  else if (tabs->Style == 1 && FSkinData->TabPane)
    pane = FSkinData->TabPane->Bitmap.get();
  CopyImage(pane, *FPaneImage);
  // Bottom tabs mirror both images. Left and right rotate only the pane, because the tab strip is
  // turned when it is drawn.
  switch (FPosition) {
    case Stbottom:
      if (Usable(FTabImage.get())) SpiegelnVertikal(FTabImage.get());
      if (Usable(FPaneImage.get())) SpiegelnVertikal(FPaneImage.get());
      break;
    case Stleft:
      if (Usable(FPaneImage.get())) Drehen270Grad(FPaneImage.get());
      break;
    case Stright:
      if (Usable(FPaneImage.get())) Drehen90Grad(FPaneImage.get());
      break;
    default:
      break;
  }
}

bool TSkinTab::FindScroll() {
  if (!FHandle) return false;
  // Looks for the up-down child window. Its skin is created only once, owned by the VCL control
  // when there is one, and FArrows is set only then. The result is whether the arrows are
  // currently visible.
  const HWND arrows = FindWindowExA(FHandle, nullptr, UPDOWN_CLASSA, nullptr);
  if (!arrows) return false;
  if (!FUpDown && FSkinData) {
    TComponent* owner = FControl ? static_cast<TComponent*>(FControl) : this;
    FUpDown = CreateControlSkin(TControlSkinKind::UpDown, owner);
    FUpDown->FreeNotification(this);
    FUpDown->Inithwnd(arrows, FSkinData, FCanvas, FSkinForm);
    FArrows = arrows;
  }
  return IsWindowVisible(arrows) != 0;
}

bool TSkinTab::BeforeProc(TMessage& Message) {
  // Without a [Tabs] skin every message takes the base path.
  if (!FSkinData || !FSkinData->Tabs) return TSkinControl::BeforeProc(Message);
  switch (Message.Msg) {
    case WM_PAINT:
      WMPaint(Message);
      Message.Result = 0;
      return false;
    case WM_LBUTTONDOWN:
      if (FCloseButtons && ClickClose(Message)) {
        Message.Result = 0;
        return false;
      }
      break;
    case CN_SkinTabClose:
      // Posted to this window by ClickClose once the click was handled.
      ClosePage();
      Message.Result = 0;
      return false;
    default:
      break;
  }
  return TSkinControl::BeforeProc(Message);
}

// The page is not freed here, inside the control's own mouse handling: that left the strip's
// close boxes stale, so that a second click before the next paint freed the page that had
// moved into the first one's place. The page is freed after the click, at most one a click.
bool TSkinTab::ClickClose(const TMessage& Message) {
  // The coordinates are cast to short so that negative positions keep their sign.
  const POINT at{static_cast<short>(LOWORD(Message.LParam)),
                 static_cast<short>(HIWORD(Message.LParam))};
  // FCloseRects holds the boxes recorded by drawCloseBtn during the last paint, indexed by tab.
  for (size_t i = 0; i < FCloseRects.size(); ++i) {
    if (!PtInRect(&FCloseRects[i], at)) continue;
    if (FCloseTarget) return true;  // one close waits already
    const HWND form = FSkinForm ? FSkinForm->FormHandle() : nullptr;
    const std::weak_ptr<bool> alive = FAlive;
    // The form gets the tab window and tab index. A non-zero answer, or no form at all, leaves no
    // page closed by this code.
    const LRESULT answer =
        form ? SendMessageA(form, CN_SkinTabClose, reinterpret_cast<WPARAM>(FHandle),
                            static_cast<LPARAM>(i))
             : 0;
    if (alive.expired()) return true;  // the form's handling freed the control
    auto* pages = dynamic_cast<TPageControl*>(FControl);
    if (answer != 0 || !pages) return true;
    // The page is matched by its tab index, not its page index.
    for (int p = 0; p < pages->PageCount(); ++p)
      if (pages->Pages(p)->TabIndex() == static_cast<int>(i)) FCloseTarget = pages->Pages(p);
    // Posting defers the delete until the control's mouse handling has returned.
    if (FCloseTarget) PostMessageA(FHandle, CN_SkinTabClose, 0, 0);
    return true;
  }
  return false;
}

void TSkinTab::ClosePage() {
  TTabSheet* target = FCloseTarget;
  // Cleared first, so that a later click can queue the next close.
  FCloseTarget = nullptr;
  auto* pages = dynamic_cast<TPageControl*>(FControl);
  if (!target || !pages) return;
  // Found again among the pages: it may have gone meanwhile.
  for (int i = 0; i < pages->PageCount(); ++i)
    if (pages->Pages(i) == target) {
      // The close boxes are emptied, so any click before the next paint hits none of them.
      FCloseRects.clear();
      delete target;
      return;
    }
}

void TSkinTab::Drawitem(HDC DC, const RECT& Rect, int Frame) {
  TDataSkinBorder* tabs = FSkinData->Tabs.get();
  // A skin with a FrameCount below 1 is treated as having one frame.
  DrawRect2(DC, Rect, FTabImage.get(), tabs->Margins, Frame,
            tabs->FrameCount < 1 ? 1 : tabs->FrameCount, tabs->Trans != 0, tabs->Tile != 0, false);
}

// Draws on the strip buffer and ignores the DC. It draws a 6-by-6 box with a cross 2 pixels in
// from the tab's top-right corner and records it as that tab's close box. For example, a tab
// ending at x 100 and starting at y 0 gives the box 92,2 to 98,8.
void TSkinTab::drawCloseBtn(HDC, const RECT& Rect, int Index) {
  TCanvas* canvas = FStripBuffer->Canvas();
  const RECT box{Rect.right - 8, Rect.top + 2, Rect.right - 2, Rect.top + 8};
  canvas->MoveTo(box.left, box.top);
  canvas->LineTo(box.right, box.top);
  canvas->LineTo(box.right, box.bottom);
  canvas->LineTo(box.left, box.bottom);
  canvas->LineTo(box.left, box.top);
  canvas->LineTo(box.right, box.bottom);
  canvas->MoveTo(box.right, box.top);
  canvas->LineTo(box.left, box.bottom);
  if (Index >= 0 && Index < static_cast<int>(FCloseRects.size()))
    FCloseRects[static_cast<size_t>(Index)] = box;
}

void TSkinTab::ClipUpdown(HDC DC, const RECT& Strip) {
  // TSaveDC puts back the clip region afterwards. The arrows' screen rectangle is mapped to client
  // coordinates and cut out, so the strip blit leaves the arrows uncovered.
  TSaveDC saved(DC);
  RECT arrows{};
  if (FArrows && GetWindowRect(FArrows, &arrows)) {
    MapWindowPoints(nullptr, FHandle, reinterpret_cast<POINT*>(&arrows), 2);
    ExcludeClipRect(DC, arrows.left, arrows.top, arrows.right, arrows.bottom);
  }
  BitBlt(DC, Strip.left, Strip.top, Strip.right - Strip.left, Strip.bottom - Strip.top,
         FStripBuffer->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TSkinTab::DrawControl(HDC DC, const RECT& Rect) {
  TDataSkinBorder* tabs = FSkinData ? FSkinData->Tabs.get() : nullptr;
  if (!tabs || !FHandle) return;
  GetPosition();
  RECT display = Rect;
  // The display area from the window rectangle is grown by 4 pixels and moved 1 pixel away from
  // the tab side. This gives the page frame, and its edge bounds the strip.
  SendMessageA(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  InflateRect(&display, 4, 4);
  switch (FPosition) {
    case StTop:
      display.top += 1;
      break;
    case Stbottom:
      display.bottom -= 1;
      break;
    case Stleft:
      display.left += 1;
      break;
    case Stright:
      display.right -= 1;
      break;
  }
  const int count = static_cast<int>(SendMessageA(FHandle, TCM_GETITEMCOUNT, 0, 0));
  const int focused = static_cast<int>(SendMessageA(FHandle, TCM_GETCURFOCUS, 0, 0));
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(FHandle, TCM_GETIMAGELIST, 0, 0));
  // Resized and zeroed on every paint, so that boxes of tabs that have gone never stay clickable.
  FCloseRects.assign(static_cast<size_t>(count > 0 ? count : 0), RECT{});
  const bool arrows = FindScroll();

  if (Usable(FTabImage.get())) {
    RECT strip{};
    switch (FPosition) {
      case StTop:
        strip = RECT{Rect.left, Rect.top, Rect.right, display.top};
        break;
      case Stbottom:
        strip = RECT{Rect.left, display.bottom, Rect.right, Rect.bottom};
        break;
      case Stleft:
        strip = RECT{Rect.left, Rect.top, display.left, Rect.bottom};
        break;
      case Stright:
        strip = RECT{display.right, Rect.top, Rect.right, Rect.bottom};
        break;
    }
    // Rows of many tabs can push the display area past the window: the strip stays inside.
    IntersectRect(&strip, &strip, &Rect);
    const int sw = strip.right - strip.left, sh = strip.bottom - strip.top;
    if (sw > 0 && sh > 0) {
      // Left and right strips are composed lying down and turned into place at the end.
      const bool across = FPosition == Stleft || FPosition == Stright;
      // Left and right strips swap width and height in the buffer.
      const int bw = across ? sh : sw, bh = across ? sw : sh;
      FStripBuffer->SetPixelFormat(pf24bit);
      FStripBuffer->SetSize(bw, bh);
      TCanvas* canvas = FStripBuffer->Canvas();
      HDC buffer = canvas->Handle();
      FillParentBG(buffer, RECT{0, 0, bw, bh});
      TakeWindowFont(canvas, FHandle);
      canvas->Pen()->SetColor(clBlack);
      for (int i = 0; i < count; ++i) {
        RECT r{};
        if (!SendMessageA(FHandle, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(&r)))
          continue;
        WideString caption;
        int image = -1;
        ReadTabItem(FHandle, i, FTabUnicode, caption, image);
        // Moves each tab rectangle into buffer coordinates. For example, a bottom strip starting
        // at display.bottom 200 places a tab whose top is 202 at 1. Left and right tabs are
        // transposed so that the later rotation returns them upright.
        switch (FPosition) {
          case StTop:
            OffsetRect(&r, 0, 1);
            break;
          case Stbottom:
            OffsetRect(&r, 0, -(display.bottom + 1));
            break;
          case Stleft:
            r = RECT{bw - r.bottom, r.left, bw - r.top, r.right};
            break;
          case Stright:
            r = RECT{r.top - 1, Rect.right - r.right, r.bottom - 1, Rect.right - r.left};
            break;
        }
        // The focused tab uses frame 2 and the mouse-over text colour; every other tab uses frame
        // 1 and the normal colour.
        const int frame = i == focused ? 2 : 1;
        Drawitem(buffer, r, frame);
        if (FCloseButtons) drawCloseBtn(buffer, r, i);
        canvas->Font()->SetColor(frame == 1 ? tabs->NormalColour2 : tabs->MouseOverColour2);
        DrawImgCaption(canvas, r, images, image, caption, 1);
      }
      // The buffer is turned only after every tab is drawn lying down.
      if (FPosition == Stright) Drehen90Grad(FStripBuffer.get());
      if (FPosition == Stleft) Drehen270Grad(FStripBuffer.get());
      if (arrows)
        ClipUpdown(DC, strip);
      else
        BitBlt(DC, strip.left, strip.top, sw, sh, FStripBuffer->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
  }

  // The page frame is clipped to the window, as the strip is.
  IntersectRect(&display, &display, &Rect);
  if (Usable(FPaneImage.get()) && display.right > display.left && display.bottom > display.top) {
    // Style 0, or a skin without TabPane, uses fixed margins of 4, 5, 4, 4.
    const bool fixed = tabs->Style == 0 || !FSkinData->TabPane;
    const RECT margins = fixed ? RECT{4, 5, 4, 4} : FSkinData->TabPane->Margins;
    try {
      DrawRect2(DC, display, FPaneImage.get(), margins, 1, 1, false, false, false);
    } catch (...) {
      // No page frame for this paint.
    }
  }
  // In mode 2 the graphic child controls are painted straight onto DC after the frame.
  if (FMode == 2)
    if (auto* control = dynamic_cast<TWinControl*>(FControl)) control->PaintControls(DC, nullptr);
}
