// The skinned menu bar: its buttons built from the window's menu, laid out and painted in the
// menu strip from the skin's MenuBar image and colours, hot and pressed looks, and the
// mouse and keyboard ways into it.
#include <algorithm>
#include <climits>
#include <cwctype>

#include "FormManagerLink.h"
#include "SkinDraw.h"
#include "SkinMessages.h"
#include "Vuvadidform.h"
#include "Winsubclass.h"

VODED_CLASS(TMenuBtn)
VODED_CLASS(TVuvAdidMenu)

namespace {

TDataSkinObject* BarPiece(TSkinData* Data) {
  // Not Empty: a load that failed leaves the pieces that skinned windows keep painting with.
  if (!Data || !Data->MenuBar) return nullptr;
  TBitmap* image = Data->MenuBar->Bitmap.get();
  return image && !image->Empty() ? Data->MenuBar.get() : nullptr;
}

// How far from its start edge (the right one for a right-to-left bar) the first caption
// starts in a strip of this width.
int CaptionStart(TSkinData* Data, int StripWidth, bool RightToLeft) {
  TDataSkinObject* piece = BarPiece(Data);
  if (!piece) return 6;
  const int x0 = RightToLeft ? piece->Margins.right + 8 : piece->Margins.left + 4;
  return x0 > StripWidth ? 12 : x0;
}

// The caption's width with the menu font, and 10 of room; 0 for an empty caption.
int CaptionWidth(TCanvas* Canvas, const WideString& Caption) {
  if (Caption.empty()) return 0;
  Canvas->TextExtent(" ");  // selects the font
  RECT r{0, 0, 0, 0};
  Tnt_DrawTextW(Canvas->Handle(), Caption, r, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE);
  return r.right > r.left ? r.right - r.left + 10 : 0;
}

// The "&" accelerator of a caption ("&&" is a plain ampersand), 0 when it has none.
wchar_t Accelerator(const WideString& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != L'&') continue;
    if (Caption[i + 1] != L'&') return Caption[i + 1];
    ++i;
  }
  return 0;
}

// The caption buttons of a maximised MDI child that stand in the menu strip, as placed.
template <class F>
void ForEachStripButton(TVuvAdidForm* Form, F&& Visit) {
  for (auto& button : Form->FSysButtons) {
    const TDataSkinSysButton* data = button->FData;
    if (data && data->Visibility == 100 && button->FVisible && data->Bitmap &&
        !data->Bitmap->Empty() && !IsRectEmpty(&button->FRect))
      Visit(button.get());
  }
}

}  // namespace

// --- Buttons
// ---------------------------------------------------------------------------------------

void TMenuBtn::Draw() {
  TVuvAdidMenu* bar = FSkinForm->FMenuBar;
  if (!bar || !FVisible || IsRectEmpty(&FRect) || bar->FBackground->Empty()) return;
  TWindowFrameDC dc(FSkinForm->FHandle);
  if (!dc.Get()) return;
  const RECT& strip = bar->FMenuRect;
  // The strip as painted, then the look of the state over it.
  BitBlt(dc.Get(), FRect.left, strip.top, FRect.right - FRect.left, strip.bottom - strip.top,
         bar->FBackground->Canvas()->Handle(), FRect.left - strip.left, 0, SRCCOPY);
  TCanvas canvas;
  canvas.SetHandle(dc.Get());
  canvas.Font()->Assign(Screen->MenuFont());
  if (FDrawState == 2 || FDrawState == 3) {
    canvas.Brush()->SetColor(FSkinData->Colors[csButtonHilight]);
    canvas.FrameRect(FRect);
  }
  canvas.Font()->SetColor(FSkinData->Colors[FItemEnabled ? csMenuBarText : csButtonShadow]);
  SetBkMode(canvas.Handle(), TRANSPARENT);
  MyDrawCaption(&canvas, FRect, FCaption, true, false, taCenter);
  canvas.SetHandle(nullptr);
}

// --- The bar
// -----------------------------------------------------------------------------------------

TVuvAdidMenu::TVuvAdidMenu(TComponent* AOwner)
    : TComponent(AOwner), FBackground(std::make_unique<TBitmap>()) {}

TVuvAdidMenu::~TVuvAdidMenu() {
  if (FSkinForm && FSkinForm->FHotObject)
    for (auto& button : FButtons)
      if (FSkinForm->FHotObject == button.get()) FSkinForm->FHotObject = nullptr;
}

TMenuBtn* TVuvAdidMenu::Button(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FButtons.size())) return nullptr;
  return FButtons[static_cast<size_t>(Index)].get();
}

void TVuvAdidMenu::UpdataBtn() {
  HWND window = FSkinForm->FHandle;
  if (FSkinForm->FForm && FSkinForm->FForm->Menu()) FMenu = FSkinForm->FForm->Menu();
  if (FMenu)
    FMenuHandle = FMenu->Handle();  // a framework menu rebuilds its handle after changes
  else if (HMENU own = GetMenu(window))
    FMenuHandle = own;
  Rebuild();
}

void TVuvAdidMenu::UpdataBtn2() {
  // The MDI client has just put the frame's new menu on the window.
  if (HMENU own = GetMenu(FSkinForm->FHandle)) FMenuHandle = own;
  Rebuild();
  SetMenuRect();
}

void TVuvAdidMenu::Rebuild() {
  HWND window = FSkinForm->FHandle;
  if (!FMenuHandle || !IsMenu(FMenuHandle)) return;
  if (FSkinForm->FHotObject) FSkinForm->FHotObject = nullptr;
  FButtons.clear();
  FButtonCount = std::max(GetMenuItemCount(FMenuHandle), 0);
  for (int i = 0; i < FButtonCount; ++i) {
    char text[80] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE | MIIM_DATA;
    info.dwTypeData = text;
    info.cch = sizeof text;
    GetMenuItemInfoA(FMenuHandle, static_cast<UINT>(i), TRUE, &info);
    auto button = std::make_unique<TMenuBtn>(FSkinForm, FSkinData);
    button->FIndex = i;
    button->FSubMenu = info.hSubMenu;
    button->FItemEnabled = !(info.fState & (MFS_DISABLED | MFS_GRAYED));
    button->FVisible = 1;
    button->FDrawState = 1;
    button->FCommand = info.wID;
    button->FCaption = AnsiToWide(text);
    if (FMenu)
      if (TMenuItem* item = FMenu->FindItemByData(info.dwItemData)) {
        button->FCaption = AnsiToWide(item->Caption());
        button->FItemEnabled = item->Enabled();
        button->FItem = item;
        button->FSubMenu = item->Count() > 0 ? item->Handle() : nullptr;
      }
    FButtons.push_back(std::move(button));
  }
  // The system no longer draws a menu bar: the skinned one takes its place.
  if (GetMenu(window)) SetMenu(window, nullptr);
}

void TVuvAdidMenu::SetMenuRect() {
  TVuvAdidForm* f = FSkinForm;
  RECT strip{f->FLeftWidth, f->FTopHeight, f->FWindowWidth - f->FRightWidth,
             f->FTopHeight + f->FMenuHeight};
  if (strip.right <= strip.left || strip.bottom <= strip.top) return;
  Layout(strip, nullptr);
}

bool TVuvAdidMenu::RightToLeft() const {
  return (FSkinForm && FSkinForm->FRightToLeft) || (FMenu && FMenu->IsRightToLeft());
}

int TVuvAdidMenu::MenuStripEnd() const {
  int end = INT_MAX;
  if (!FSkinForm || !FSkinForm->MDIChildMax()) return end;
  ForEachStripButton(FSkinForm, [&](TWinSysButton* b) {
    end = std::min(end, static_cast<int>(b->FRect.left) - 5);
  });
  return end;
}

void TVuvAdidMenu::Layout(const RECT& Strip, TCanvas* Canvas) {
  const int w = Strip.right - Strip.left, h = Strip.bottom - Strip.top;
  TCanvas measure;
  TWindowDC screen(nullptr);
  if (!Canvas) {
    measure.SetHandle(screen.Get());
    measure.Font()->Assign(Screen->MenuFont());
  }
  TCanvas* c = Canvas ? Canvas : &measure;
  // A right-to-left bar runs from its right end leftwards.
  const bool rtl = RightToLeft();
  const int start = CaptionStart(FSkinData, w, rtl);
  int x = rtl ? w - start : start;
  if (const int end = rtl ? MenuStripEnd() : INT_MAX; end != INT_MAX)
    x = std::min(x, end - static_cast<int>(Strip.left));
  for (auto& button : FButtons) {
    const int width = button->FVisible ? CaptionWidth(c, button->FCaption) : 0;
    // A caption past the strip's end cannot be hit and is not drawn outside the strip.
    if (!button->FVisible || width == 0 || (rtl ? x <= 0 : x >= w)) {
      button->FRect = RECT{};
      continue;
    }
    const RECT caption =
        rtl ? RECT{std::max(x - width, 0), 0, x, h - 1} : RECT{x, 0, std::min(x + width, w), h - 1};
    if (Canvas) {
      Canvas->Font()->SetColor(
          FSkinData->Colors[button->FItemEnabled ? csMenuBarText : csButtonShadow]);
      // The colour says whether the entry is enabled.
      MyDrawCaption(Canvas, caption, button->FCaption, true, false, taCenter);
    }
    button->FRect =
        RECT{Strip.left + caption.left, Strip.top, Strip.left + caption.right, Strip.bottom - 1};
    x += rtl ? -width : width;
  }
  if (!Canvas) measure.SetHandle(nullptr);
}

void TVuvAdidMenu::DrawMenu(HDC DC, const RECT& Strip) {
  const int w = Strip.right - Strip.left, h = Strip.bottom - Strip.top;
  if (w <= 0 || h <= 0) return;
  TBitmap* bg = BG();
  bg->SetSize(w, h);
  TCanvas* canvas = bg->Canvas();
  const RECT whole{0, 0, w, h};
  if (TDataSkinObject* piece = BarPiece(FSkinData)) {
    const int frame = FSkinForm->FActive ? 1 : 2;
    if (piece->Tile == 1)
      DrawRect2(canvas->Handle(), whole, piece->Bitmap.get(), piece->Margins, frame, 2, false,
                false, true);
    else
      DrawRectTile(canvas, whole, piece->Bitmap.get(), piece->Margins, frame, 2, false, true);
  } else {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FSkinData->Colors[csMenuBar]);
    canvas->FillRect(whole);
  }
  FMenuRect = Strip;
  FBackground->Assign(bg);
  canvas->Font()->Assign(Screen->MenuFont());
  canvas->Brush()->SetStyle(bsClear);
  SetBkMode(canvas->Handle(), TRANSPARENT);
  FPainting = 1;
  Layout(Strip, canvas);
  FPainting = 0;
  // A maximised MDI child's minimise, restore and close buttons stand in the strip.
  if (FSkinForm->MDIChildMax()) {
    ForEachStripButton(FSkinForm, [&](TWinSysButton* b) {
      RECT at = b->FRect;
      OffsetRect(&at, -Strip.left, -Strip.top);
      const TDataSkinSysButton* data = b->FData;
      DrawRect1(canvas->Handle(), at, data->Bitmap.get(), 1, std::max(data->FrameCount, 1), true);
    });
    if (TFormManagerLink* manager = FormManagerLink())
      if (!manager->MDIMaximized()) manager->SetMDIMax(true);
  }
  BitBlt(DC, Strip.left, Strip.top, w, h, canvas->Handle(), 0, 0, SRCCOPY);
}

TMenuBtn* TVuvAdidMenu::FindBtn(POINT P) {
  for (auto& button : FButtons)
    if (!button->FCaption.empty() && PtInRect(&button->FRect, P)) return button.get();
  return nullptr;
}

TMenuBtn* TVuvAdidMenu::FindButtonFromAccel(wchar_t Key) const {
  const wchar_t key = static_cast<wchar_t>(std::towupper(Key));
  for (auto& button : FButtons)
    if (button->FItemEnabled && button->FVisible &&
        std::towupper(Accelerator(button->FCaption)) == key)
      return button.get();
  return nullptr;
}

int TVuvAdidMenu::SelectableFrom(int From, int Step) const {
  const int count = static_cast<int>(FButtons.size());
  for (int i = 0; i < count; ++i) {
    const int index = ((From + Step * i) % count + count) % count;
    const TMenuBtn* button = FButtons[static_cast<size_t>(index)].get();
    if (button->FVisible && button->FItemEnabled && !button->FCaption.empty()) return index;
  }
  return -1;
}

// --- The form skin's side
// -------------------------------------------------------------------------

void TVuvAdidForm::CreateMenuBar() {
  if (FMenuBar || !FSkinFrame || IsMDIChild() || FBorderStyle == sbsNone) return;
  HMENU menu = GetMenu(FHandle);
  if (!menu) return;
  FMenuHandle = menu;
  FMenuBar = new TVuvAdidMenu(this);
  FMenuBar->FSkinData = FSkinData;
  FMenuBar->FSkinForm = this;
  FMenuBar->FMenu = FForm ? FForm->Menu() : nullptr;
  FMenuBar->FMenuHandle = menu;
  FMenuHeight = GetSystemMetrics(SM_CYMENU);
  FMenuBar->UpdataBtn();
}

void TVuvAdidForm::FreeMenuBar() {
  // Items made owner-drawn for the skin are plain again.
  for (const auto& [menu, position] : FOwnerDrawnItems) {
    if (!IsMenu(menu)) continue;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    if (!GetMenuItemInfoA(menu, position, TRUE, &info)) continue;
    info.fType &= ~MFT_OWNERDRAW;
    SetMenuItemInfoA(menu, position, TRUE, &info);
  }
  FOwnerDrawnItems.clear();
  if (!FMenuBar) return;
  HMENU menu = FMenuBar->FMenuHandle;
  if (FMenuBar->FMenu) menu = FMenuBar->FMenu->Handle();
  if (FHotObject && dynamic_cast<TMenuBtn*>(FHotObject)) FHotObject = nullptr;
  delete FMenuBar;
  FMenuBar = nullptr;
  FMenuHeight = 0;
  if (FState == fsDestroying || FState == fsDestroyed || !IsWindow(FHandle) || !menu ||
      !IsMenu(menu))
    return;
  // The system's menu bar comes back above the client area: the window grows by its height
  // so that the client area keeps its size.
  RECT before{}, after{}, window{};
  GetClientRect(FHandle, &before);
  SetMenu(FHandle, menu);
  GetClientRect(FHandle, &after);
  const int grown = (before.bottom - before.top) - (after.bottom - after.top);
  if (grown > 0 && GetWindowRect(FHandle, &window) && !IsZoomed(FHandle) && !IsIconic(FHandle))
    SetWindowPos(FHandle, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top + grown, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TVuvAdidForm::WMINITMENU(HMENU Menu) {
  // Nested menus are walked to a fixed depth: a menu that holds itself cannot loop.
  struct Walk {
    TVuvAdidForm* Form;
    void Run(HMENU Menu, int Depth) {
      if (!Menu || Depth > 32) return;
      const int count = GetMenuItemCount(Menu);
      for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(Menu, static_cast<UINT>(i), TRUE, &info)) continue;
        if (!(info.fType & MFT_OWNERDRAW)) {
          // The type alone changes: the item keeps its text.
          info.fMask = MIIM_FTYPE;
          info.fType |= MFT_OWNERDRAW;
          if (SetMenuItemInfoA(Menu, static_cast<UINT>(i), TRUE, &info))
            Form->FOwnerDrawnItems.emplace_back(Menu, static_cast<UINT>(i));
        }
        Run(info.hSubMenu, Depth + 1);
      }
    }
  };
  Walk{this}.Run(Menu, 0);
}

void TVuvAdidForm::UpdateMainMenu() {
  if (!FMenuBar) return;
  TWindowFrameDC dc(FHandle);
  RECT wr{};
  if (!dc.Get() || !GetWindowRect(FHandle, &wr)) return;
  FWindowRect = wr;
  FWindowWidth = wr.right - wr.left;
  FWindowHeight = wr.bottom - wr.top;
  FMenuBar->UpdataBtn();
  FMenuBar->DrawMenu(
      dc.Get(), RECT{FLeftWidth, FTopHeight, FWindowWidth - FRightWidth, FTopHeight + FMenuHeight});
}

TMenuBtn* TVuvAdidForm::FindButtonFromAccel(wchar_t Key) {
  return FMenuBar ? FMenuBar->FindButtonFromAccel(Key) : nullptr;
}

void TVuvAdidForm::ClickButton(TMenuBtn* Button) {
  if (!Button) return;
  POINT at{Button->FRect.left + 1 - FLeftWidth, Button->FRect.top + 1 - FTopHeight - FMenuHeight};
  ClientToScreen(FHandle, &at);
  PostMessageA(FHandle, CN_SkinMenuSelect, 0, MAKELPARAM(at.x, at.y));
}

bool TVuvAdidForm::MenuBarMouseMove(TMessage& Message) {
  if (!FMenuBar || !FActive) return false;
  TMenuBtn* button = FMenuBar->FindBtn(GetWinXY(LOWORD(Message.LParam), HIWORD(Message.LParam)));
  if (!button) return false;
  button->MouseEnter();
  Message.Result = 0;
  return true;
}

bool TVuvAdidForm::MenuBarButtonDown(TMessage& Message) {
  if (!FMenuBar) return false;
  TMenuBtn* button = FMenuBar->FindBtn(GetWinXY(LOWORD(Message.LParam), HIWORD(Message.LParam)));
  if (!button) return false;
  Message.Result = 0;
  if (!FActive) {
    // The activation runs the application's handlers, which may rebuild the bar or unskin
    // the window: the entry is found again by its place.
    const int index = button->FIndex;
    std::weak_ptr<bool> alive = FLifeToken;
    SetForegroundWindow(FHandle);
    if (alive.expired() || FState == fsDestroyed || !FMenuBar) return true;
    button = FMenuBar->Button(index);
  }
  CheckMenu(button);
  return true;
}

bool TVuvAdidForm::MenuBarKeyMenu(TMessage& Message) {
  if (!FMenuBar || FMenuLoop || GetCapture()) return false;
  const wchar_t key = static_cast<wchar_t>(Message.LParam & 0xFFFF);
  if (key == L' ' || key == L'-') return false;
  // Alt alone, F10 or an accelerator no enabled entry has never start the system's own menu
  // loop on a skinned bar.
  Message.Result = 1;
  if (key) {
    if (TMenuBtn* button = FindButtonFromAccel(key)) CheckMenu(button);
    return true;
  }
  // Alt or F10 alone select the first entry that can be selected; only a drop-down opens, a
  // command waits to be chosen.
  const int first = FMenuBar->SelectableFrom(0, 1);
  if (first < 0) return true;
  if (FMenuBar->Button(first)->FSubMenu)
    CheckMenu(FMenuBar->Button(first));
  else
    SelectMenuEntry(first);
  return true;
}
