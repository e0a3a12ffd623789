// TSkinAdvPage: another vendor's page control that draws its own tabs from two bitmaps it
// publishes; the skin hands it the two frames of [Tabs].
#include <windows.h>

#include <commctrl.h>

#include "ControlSkins.h"
#include "SkinDraw.h"
#include "SkinTabs.h"

VODED_CLASS(TSkinAdvPage)

namespace {

// Pixel size of the two tab bitmaps built from the [Tabs] frames.
constexpr int AdvTabWidth = 100, AdvTabHeight = 21;

void SetBitmapProperty(TControl* Control, const char* Name, TBitmap* Value) {
  // Looks up a published TBitmap property by name; a control without that property is left alone.
  auto* target = static_cast<TBitmap*>(GetObjProp(Control, Name, TBitmap::StaticClass()));
  if (!target) return;
  // A null Value empties the control's own bitmap to 0×0 instead of replacing the object.
  if (Value)
    target->Assign(Value);
  else
    target->SetSize(0, 0);
}

}  // namespace

TSkinAdvPage::~TSkinAdvPage() {
  // Drops the registration so the up-down skin cannot notify a page skin that no longer exists.
  if (FUpDown) FUpDown->RemoveFreeNotification(this);
}

// The arrows' skin belongs to the control and may go first.
void TSkinAdvPage::Notification(TComponent* AComponent, TOperation Operation) {
  TSkinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FUpDown) FUpDown = nullptr;
}

void TSkinAdvPage::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                        bool ChangeColor) {
  // Repeated Init calls return early, so the base Init runs once.
  if (FInitialized) return;
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  ChangeImage();
  FInitialized = true;
  FStatus = SkinControlAttached;
}

void TSkinAdvPage::SkinChange() {
  TSkinControl::SkinChange();
  ChangeImage();
}

void TSkinAdvPage::ChangeImage() {
  // Only page style 4 receives the skin's tab bitmaps; other styles keep the control's own
  // drawing.
  if (FPageStyle == 4) SetAdvPage();
}

void TSkinAdvPage::SetAdvPage() {
  TDataSkinBorder* tabs = FSkinData ? FSkinData->Tabs.get() : nullptr;
  if (!tabs || !tabs->Bitmap || tabs->Bitmap->Empty() || !FControl) return;
  // A frame count below 1 is treated as 1, so GetHMap always slices at least one frame.
  const int count = tabs->FrameCount < 1 ? 1 : tabs->FrameCount;
  const RECT size{0, 0, AdvTabWidth, AdvTabHeight};
  // Frame 1 of the [Tabs] strip becomes the normal tab and frame 2 the active tab, both at 100×21.
  auto normal = GetHMap(size, tabs->Bitmap.get(), tabs->Margins, 1, count, tabs->Tile != 0, false);
  auto active = GetHMap(size, tabs->Bitmap.get(), tabs->Margins, 2, count, tabs->Tile != 0, false);
  SetBitmapProperty(FControl, "TabBackGround", normal.get());
  SetBitmapProperty(FControl, "TabBackGroundActive", active.get());
}

void TSkinAdvPage::Unsubclass() {
  if (FControl) {
    // The control's tab bitmaps are emptied before the base skin lets go of the window.
    SetBitmapProperty(FControl, "TabBackGround", nullptr);
    SetBitmapProperty(FControl, "TabBackGroundActive", nullptr);
  }
  TSkinControl::Unsubclass();
}

bool TSkinAdvPage::FindScroll() {
  if (!FHandle) return false;
  const HWND arrows = FindWindowExA(FHandle, nullptr, UPDOWN_CLASSA, nullptr);
  if (!arrows) return false;
  if (!FUpDown && FSkinData) {
    // Made once, owned by the control (or by this skin when there is no control). Registering for
    // free notification lets Notification clear FUpDown if the arrows' skin is destroyed first.
    FUpDown = CreateControlSkin(TControlSkinKind::UpDown,
                                FControl ? static_cast<TComponent*>(FControl) : this);
    FUpDown->FreeNotification(this);
    FUpDown->Inithwnd(arrows, FSkinData, FCanvas, FSkinForm);
  }
  // Reports whether the arrows are visible; DrawControl discards the answer.
  return IsWindowVisible(arrows) != 0;
}

void TSkinAdvPage::DrawControl(HDC, const RECT&) {
  // Painting only makes sure the up-down arrows found in the window get their skin.
  FindScroll();
}
