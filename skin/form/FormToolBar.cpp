// Tool bars of a skinned form: the bar's background and its buttons' faces come from the skin
// through the bar's custom-draw events; the bar then draws the pictures and captions over them.
// The items of its menus are owner-drawn like the form's other menus.
#include <windows.h>

#include <algorithm>
#include <cstddef>

#include "ComCtrls.h"
#include "Menus.h"
#include "SkinDraw.h"
#include "Vuvadidform.h"

namespace {

// The [Buttons] frame for a draw state (2 pressed, 4 hot, 1 default); 0 draws nothing.
int ButtonFrame(const TCustomDrawState& State) {
  if (State.Contains(cdsSelected)) return 2;
  if (State.Contains(cdsFocused) || State.Contains(cdsHot)) return 4;
  if (State.Contains(cdsGrayed) || State.Contains(cdsDisabled)) return 0;
  if (State.Contains(cdsDefault)) return 1;
  // The bar draws no edges of its own under the skin: without a face a check button that is
  // down would look exactly like one that is up.
  if (State.Contains(cdsChecked)) return 2;
  return 0;
}

}  // namespace

// Frame 0 is the bar's background: the [Toolbar] picture stretched whole.
TBitmap* TVuvAdidForm::ToolbarPicture(int Frame, int Width, int Height) {
  for (TToolbarPicture& p : FToolbarCache)
    if (p.Frame == Frame && p.Width == Width && p.Height == Height) return p.Map.get();
  std::unique_ptr<TBitmap> map;
  if (Frame == 0) {
    TBitmap* image = FSkinData->Toolbar->Bitmap.get();
    map = std::make_unique<TBitmap>(Width, Height);
    HDC dc = map->Canvas()->Handle();
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, Width, Height, image->Canvas()->Handle(), 0, 0, image->Width(),
               image->Height(), SRCCOPY);
    SetStretchBltMode(dc, oldMode);
  } else {
    TDataSkinButton* buttons = FSkinData->Buttons.get();
    map = GetHMap(RECT{0, 0, Width, Height}, buttons->Bitmap.get(), buttons->Margins, Frame, 5,
                  false, false);
  }
  if (!map || map->Empty()) return nullptr;
  // A bar has few sizes of buttons; more than a handful means sizes keep changing.
  constexpr std::size_t kKept = 12;
  if (FToolbarCache.size() >= kKept) FToolbarCache.erase(FToolbarCache.begin());
  FToolbarCache.push_back(TToolbarPicture{Frame, Width, Height, std::move(map)});
  return FToolbarCache.back().Map.get();
}

void TVuvAdidForm::ClearToolbarCache() {
  FToolbarCache.clear();
}

void TVuvAdidForm::ToolBarDrawBackground(TToolBar* Sender, const TRect& ARect, bool&) {
  if (!Sender || !FSkinData || !FSkinData->Toolbar) return;
  if (FSkinData->Options.Contains(xoToolbarBK)) return;  // the bar keeps its own background
  TBitmap* image = FSkinData->Toolbar->Bitmap.get();
  const int w = ARect.right - ARect.left, h = ARect.bottom - ARect.top;
  if (!image || image->Empty() || w <= 0 || h <= 0) return;
  try {
    if (TBitmap* back = ToolbarPicture(0, w, h))
      BitBlt(Sender->Canvas()->Handle(), ARect.left, ARect.top, w, h, back->Canvas()->Handle(), 0,
             0, SRCCOPY);
  } catch (const Exception&) {
    // Out of GDI resources: the bar keeps its own background.
  }
}

void TVuvAdidForm::ToolBarDrawButton(TToolBar* Sender, TToolButton* Button, TCustomDrawState State,
                                     bool&) {
  if (!Sender || !Button || !FSkinData || FState != fsSkinned) return;
  TDataSkinButton* buttons = FSkinData->Buttons.get();
  if (!buttons || buttons->Bitmap->Empty()) return;
  const int frame = ButtonFrame(State);
  if (!frame) return;
  TCanvas* canvas = Sender->Canvas();
  switch (frame) {
    case 1:
      if (buttons->HasNormalColour2) canvas->Font()->SetColor(buttons->NormalColour2);
      break;
    case 2:
      if (buttons->HasPressedColour2) canvas->Font()->SetColor(buttons->PressedColour2);
      break;
    default:
      if (buttons->HasMouseOverColour2) canvas->Font()->SetColor(buttons->MouseOverColour2);
      break;
  }
  RECT face = Button->BoundsRect();
  InflateRect(&face, -1, -1);
  const int w = face.right - face.left, h = face.bottom - face.top;
  if (w <= 0 || h <= 0) return;
  try {
    TBitmap* map = ToolbarPicture(frame, w, h);
    if (!map) return;
    HDC dc = canvas->Handle();
    if (buttons->Trans == 1)
      DrawTranmap(dc, face, map, SkinKeyColor);
    else
      BitBlt(dc, face.left, face.top, w, h, map->Canvas()->Handle(), 0, 0, SRCCOPY);
  } catch (const Exception&) {
    // Out of GDI resources: the button keeps the bar's look.
  }
}

void TVuvAdidForm::InitToolBar(TToolBar* Bar, bool Skin) {
  if (!Bar) return;
  const auto background = MakeMethod<&TVuvAdidForm::ToolBarDrawBackground>(this);
  const auto button = MakeMethod<&TVuvAdidForm::ToolBarDrawButton>(this);
  // An application's own handlers stay, and only the form skin's are taken off again.
  if (Skin) {
    if (!Bar->OnCustomDraw) Bar->OnCustomDraw = background;
    if (!Bar->OnCustomDrawButton) Bar->OnCustomDrawButton = button;
  } else {
    if (Bar->OnCustomDraw == background) Bar->OnCustomDraw = nullptr;
    if (Bar->OnCustomDrawButton == button) Bar->OnCustomDrawButton = nullptr;
  }
  if (Bar->HandleAllocated()) Bar->Invalidate();
}

void TVuvAdidForm::SkinToolbarMenu(TMenuItem* Item) {
  if (!Item) return;
  InitToolbarMenu(Item, true);
  // The drop-down shows the items through their handlers only when its menu is owner-drawn.
  TMenu* menu = Item->GetParentMenu();
  if (menu && !menu->OwnerDraw() &&
      std::find(FToolbarOwnerDrawn.begin(), FToolbarOwnerDrawn.end(), menu) ==
          FToolbarOwnerDrawn.end()) {
    FToolbarOwnerDrawn.push_back(menu);
    menu->FreeNotification(this);
    menu->SetOwnerDraw(true);
  }
  if (std::find(FToolbarMenus.begin(), FToolbarMenus.end(), Item) != FToolbarMenus.end()) return;
  FToolbarMenus.push_back(Item);
  Item->FreeNotification(this);
}

void TVuvAdidForm::ReleaseToolbarMenus() {
  // Items keep the handlers otherwise, bound to a form skin that is about to go.
  std::vector<TMenuItem*> items;
  items.swap(FToolbarMenus);
  for (TMenuItem* item : items) {
    InitToolbarMenu(item, false);
    item->RemoveFreeNotification(this);
  }
  std::vector<TMenu*> menus;
  menus.swap(FToolbarOwnerDrawn);
  for (TMenu* menu : menus) {
    menu->SetOwnerDraw(false);
    menu->RemoveFreeNotification(this);
  }
  ClearToolbarCache();
}
