// TSkinTab31: tab sets, the tabs that fit drawn from [Tabs] turned upside down so that they
// hang from the bar, and the scroller's arrows from the up-down skin.
#include <windows.h>

#include "ControlSkins.h"
#include "Imgutil.h"
#include "SkinDraw.h"
#include "SkinRanges.h"
#include "SkinTabs.h"
#include "SysUtils.h"
#include "Tabs.h"

VODED_CLASS(TSkinTab31)

TSkinTab31::TSkinTab31(TComponent* AOwner)
    : TSkinControl(AOwner), FTabImage(std::make_unique<TBitmap>()) {}

TSkinTab31::~TSkinTab31() {
  // The up-down skin was asked to notify this object when freed; that request is withdrawn here so
  // it never calls back into a destroyed object.
  if (FUpDown) FUpDown->RemoveFreeNotification(this);
}

void TSkinTab31::Notification(TComponent* AComponent, TOperation Operation) {
  TSkinControl::Notification(AComponent, Operation);
  // Clears the pointer when the up-down skin is freed elsewhere, so later calls do not use a freed
  // skin.
  if (Operation == opRemove && AComponent == FUpDown) FUpDown = nullptr;
}

// Attached by its window: the tab set's window procedure, not its WindowProc.
void TSkinTab31::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas, bool) {
  // Runs only once, and the owner must be a window control or nothing is attached.
  if (FInitialized) return;
  auto* control = dynamic_cast<TWinControl*>(Owner());
  if (!control) return;
  TSkinControl::Inithwnd(control->Handle(), SkinData, Canvas, SkinForm);
  FControl = control;
  inittab();
  // Only the first owned component is checked for the scroller; without one no arrows skin is
  // made.
  TComponent* first = control->ComponentCount() > 0 ? control->Components(0) : nullptr;
  if (auto* scroller = dynamic_cast<TTabScroller*>(first)) {
    FScroller = scroller;
    FUpDown = CreateControlSkin(TControlSkinKind::UpDown, control);
    // FForceHorz 1 lays the arrows side by side whatever the scroller's own style says.
    if (auto* upDown = dynamic_cast<TSkinUpDown*>(FUpDown)) upDown->FForceHorz = 1;
    FUpDown->FreeNotification(this);
    FUpDown->Inithwnd(scroller->Handle(), SkinData, Canvas, SkinForm);
  }
}

void TSkinTab31::Unsubclass() {
  FreeArrowsSkin(FUpDown, this);
  TSkinControl::Unsubclass();
}

void TSkinTab31::SkinChange() {
  TSkinControl::SkinChange();
  inittab();
}

void TSkinTab31::inittab() {
  TDataSkinBorder* tabs = FSkinData ? FSkinData->Tabs.get() : nullptr;
  // Without a usable [Tabs] picture the image is emptied, and BeforeProc and DrawControl then
  // leave the tab set to draw itself.
  if (!tabs || !tabs->Bitmap || tabs->Bitmap->Empty()) {
    FTabImage->SetSize(0, 0);
    return;
  }
  CopyBMP(tabs->Bitmap.get(), FTabImage.get());
  // Made 24-bit before SpiegelnVertikal works on it.
  FTabImage->SetPixelFormat(pf24bit);
  SpiegelnVertikal(FTabImage.get());
}

bool TSkinTab31::BeforeProc(TMessage& Message) {
  if (!FSkinData || FTabImage->Empty()) return TSkinControl::BeforeProc(Message);
  switch (Message.Msg) {
    case WM_PAINT:
      WMPaint(Message);
      Message.Result = 0;
      return false;
    case WM_ERASEBKGND:
      // Nothing is erased because DrawControl fills every pixel of its rect itself.
      Message.Result = 1;
      return false;
    default:
      return TSkinControl::BeforeProc(Message);
  }
}

void TSkinTab31::DrawControl(HDC DC, const RECT& Rect) {
  auto* set = dynamic_cast<TTabSet*>(FControl);
  TDataSkinBorder* tabs = FSkinData ? FSkinData->Tabs.get() : nullptr;
  if (!set || !tabs || FTabImage->Empty()) return;
  const int width = Rect.right - Rect.left, height = Rect.bottom - Rect.top;
  if (width <= 0 || height <= 0) return;
  TBitmap buffer(width, height, pf24bit);
  TCanvas* canvas = buffer.Canvas();
  FillColor(canvas->Handle(), RECT{0, 0, width, height}, FSkinData->Colors[csButtonFace]);
  canvas->Font()->Assign(set->Font());
  canvas->Font()->SetColor(clBlack);
  const bool scroller = FScroller && FScroller->Visible();
  // Tabs are laid left to right from StartMargin, each its text width plus 14 wide; one is drawn
  // only if x plus text width plus 14, or 26 while the scroller shows, stays within this limit.
  // E.g. StartMargin 5 and text 40 wide give the rect 5..59, and the next tab starts at 59.
  const int limit = width - set->EndMargin();
  int x = set->StartMargin();
  for (int i = set->FirstIndex(); i < set->Tabs()->Count(); ++i) {
    const String text = set->Tabs()->Get(i);
    const int w = canvas->TextWidth(text);
    if (x + w + (scroller ? 26 : 14) > limit) continue;
    const RECT r{x, 0, x + w + 14, height};
    // Frame 2 for the selected tab and 1 for the others; a FrameCount below 1 counts as 1.
    DrawRect2(canvas->Handle(), r, FTabImage.get(), tabs->Margins, i == set->TabIndex() ? 2 : 1,
              tabs->FrameCount < 1 ? 1 : tabs->FrameCount, tabs->Trans != 0, tabs->Tile != 0,
              false);
    DrawCaption(canvas, r, AnsiToWide(text), set->Enabled(), false, DT_CENTER);
    x += w + 14;
  }
  // The strip is composed off-screen and copied out in one blit.
  BitBlt(DC, Rect.left, Rect.top, width, height, canvas->Handle(), 0, 0, SRCCOPY);
}
