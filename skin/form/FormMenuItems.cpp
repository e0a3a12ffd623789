// Owner-drawn menu items: the handlers the form skin puts on framework menu items, and the
// measuring and painting of items the window receives for Win32 menus it does not know (the
// system menu). Items are drawn from the skin's MenuItem strip (frame 1 normal, 2 separator,
// 4 selected) over the popup menu's own skinned background.
#include <algorithm>

#include "FormManagerLink.h"
#include "ImgList.h"
#include "Platform.h"
#include "SkinDraw.h"
#include "Vuvadidform.h"

namespace {

// Identifiers of this range belong to the application; the rest are system commands and
// sub-menus.
bool ApplicationCommand(UINT Id) {
  return Id >= 1 && Id <= 4095;
}

// The skin's item strip, when it has a picture.
TDataSkinObject* ItemPiece(TSkinData* Data) {
  // Not Empty: a load that failed leaves the pieces that skinned windows keep painting with.
  if (!Data || !Data->MenuItem) return nullptr;
  TBitmap* image = Data->MenuItem->Bitmap.get();
  return image && !image->Empty() ? Data->MenuItem.get() : nullptr;
}

int ItemLeftMargin(TSkinData* Data) {
  TDataSkinObject* piece = ItemPiece(Data);
  return piece ? static_cast<int>(piece->Margins.left) : 0;
}

// The Win32 menu that shows Item.
HMENU ParentMenuHandle(TMenuItem* Item) {
  TMenuItem* parent = Item->Parent();
  if (!parent) return nullptr;
  if (parent->Parent()) return parent->Handle();
  TMenu* menu = Item->GetParentMenu();
  return menu && menu->HandleAllocated() ? menu->Handle() : nullptr;
}

// Every framework menu the form owns: its main menus and popup menus.
template <class F>
void ForEachMenu(TComponent* Owner, F&& Visit) {
  if (!Owner) return;
  for (int i = 0; i < Owner->ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TMenu*>(Owner->Components(i))) Visit(menu);
}

template <class F>
void ForEachItem(TMenuItem* Item, int Depth, F&& Visit) {
  for (int i = 0; i < Item->Count(); ++i) {
    Visit(Item->Items(i), Depth);
    ForEachItem(Item->Items(i), Depth + 1, Visit);
  }
}

bool AnyItemDrawsItself(TMenu* Menu) {
  bool found = false;
  ForEachItem(Menu->Items(), 1, [&](TMenuItem* item, int) { found = found || item->OnDrawItem; });
  return found;
}

using TDrawHandler = TMenuDrawItemEvent;
using TMeasureHandler = TMenuMeasureItemEvent;

// Puts the form skin's handlers on the item's empty events, or takes off only its own.
void SetItemHandlers(TMenuItem* Item, bool Skin, const TDrawHandler& Draw,
                     const TMeasureHandler& Measure) {
  if (Skin) {
    if (!Item->OnDrawItem) Item->OnDrawItem = Draw;
    if (!Item->OnMeasureItem) Item->OnMeasureItem = Measure;
  } else {
    if (Item->OnDrawItem == Draw) Item->OnDrawItem = nullptr;
    if (Item->OnMeasureItem == Measure) Item->OnMeasureItem = nullptr;
  }
}

// A canvas on a DC owned by someone else, with the menu font, let go when it goes.
class TBorrowedCanvas {
 public:
  explicit TBorrowedCanvas(HDC DC) : FSaved(DC) {
    FCanvas.SetHandle(DC);
    FCanvas.Font()->Assign(Screen->MenuFont());
  }
  ~TBorrowedCanvas() { FCanvas.SetHandle(nullptr); }
  TBorrowedCanvas(const TBorrowedCanvas&) = delete;
  TBorrowedCanvas& operator=(const TBorrowedCanvas&) = delete;
  TCanvas* operator->() { return &FCanvas; }
  TCanvas* Get() { return &FCanvas; }

 private:
  TSaveDC FSaved;
  TCanvas FCanvas;
};

}  // namespace

// --- Putting the handlers on --------------------------------------------------------------------

// The application's own handlers stay and keep being called; only the form skin's are put on
// empty events and taken off again.
void TVuvAdidForm::InitMainMenu(bool Skin) {
  if (!FForm) return;
  const auto draw = MakeMethod<&TVuvAdidForm::DrawMenuItem>(this);
  const auto measure = MakeMethod<&TVuvAdidForm::MeasureItem>(this);
  ForEachMenu(FForm, [&](TMenu* menu) {
    auto* main = dynamic_cast<TMainMenu*>(menu);
    if (!main) return;
    // Depth 1 is the menu bar's own entries.
    ForEachItem(main->Items(), 1, [&](TMenuItem* item, int depth) {
      if (depth >= 2) SetItemHandlers(item, Skin, draw, measure);
    });
    main->SetOwnerDraw(Skin || AnyItemDrawsItself(main));
  });
}

void TVuvAdidForm::InitPopMenu(bool Skin) {
  if (FForm) InitPopMenuOf(FForm, Skin);
}

void TVuvAdidForm::InitPopMenuOf(TComponent* Owner, bool Skin) {
  if (!Owner || !FSkinData || (FForm && FForm->ClassName() == "TwwRichEditForm")) return;
  const auto draw = MakeMethod<&TVuvAdidForm::DrawMenuItem>(this);
  const auto measure = MakeMethod<&TVuvAdidForm::MeasureItemPop>(this);
  for (int i = 0; i < Owner->ComponentCount(); ++i) {
    TComponent* component = Owner->Components(i);
    if (dynamic_cast<TCustomForm*>(component)) {
      InitPopMenuOf(component, Skin);
      continue;
    }
    auto* popup = dynamic_cast<TPopupMenu*>(component);
    if (!popup || popup->Tag() == FSkinData->DisableTag) continue;
    // Switching off always happens, so that a skin without popup menus lets go of them too.
    const bool on = Skin && FSkinData->SkinControls.Contains(xcPopupMenu);
    ForEachItem(popup->Items(), 1,
                [&](TMenuItem* item, int) { SetItemHandlers(item, on, draw, measure); });
    popup->SetOwnerDraw(on || AnyItemDrawsItself(popup));
  }
}

void TVuvAdidForm::InitToolbarMenu(TMenuItem* Item, bool Skin) {
  if (!Item) return;
  const auto draw = MakeMethod<&TVuvAdidForm::DrawMenuItem>(this);
  const auto measure = MakeMethod<&TVuvAdidForm::MeasureItem>(this);
  SetItemHandlers(Item, Skin, draw, measure);
  ForEachItem(Item, 1, [&](TMenuItem* item, int) { SetItemHandlers(item, Skin, draw, measure); });
}

// --- Messages
// -------------------------------------------------------------------------------------

namespace {
// Who draws and measures an item. A framework item (found by its item data) draws itself when
// it has a handler (the application's, or the form skin's put on with xcMenuItem), or when it
// is outside the main menu; the main menu's others are the skinned menu bar's with xcMainMenu
// (the framework would draw its standard look only because the menu has images), drawn as
// the framework items they are. Any other item is the application's own when its identifier
// is an application command, else the form skin's, from its Win32 entry.
struct TItemPainter {
  bool Others = false;
  TMenuItem* Item = nullptr;  // a main menu item the form skin draws itself
};

TItemPainter ItemPainter(TComponent* Owner, ULONG_PTR Data, UINT Id, bool SkinnedMainMenu) {
  TMenuItem* found = nullptr;
  bool inMainMenu = false;
  ForEachMenu(Owner, [&](TMenu* menu) {
    if (found) return;
    found = menu->FindItemByData(Data);
    inMainMenu = found && dynamic_cast<TMainMenu*>(menu);
  });
  if (!found) return {ApplicationCommand(Id), nullptr};
  if (found->OnDrawItem || found->OnMeasureItem || !(inMainMenu && SkinnedMainMenu))
    return {true, nullptr};
  return {false, found};
}
}  // namespace

void TVuvAdidForm::WMMEASUREITEM(TMessage& Message) {
  auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  if (!m || m->CtlType != ODT_MENU) {
    Default(Message);
    return;
  }
  if (!FForm) {
    WMMEASUREITEMH(Message);
    return;
  }
  // Framework items measure themselves through their handlers (the form skin's or the
  // application's); the application's own Win32 items are its business.
  const bool skinnedBar = FSkinData && FSkinData->SkinControls.Contains(xcMainMenu);
  const TItemPainter painter = ItemPainter(FForm, m->itemData, m->itemID, skinnedBar);
  if (painter.Others) {
    Default(Message);
    return;
  }
  if (!painter.Item) {
    WMMEASUREITEMH(Message);
    return;
  }
  TWindowDC dc(FHandle);
  TBorrowedCanvas canvas(dc.Get());
  int width = 0, height = 0;
  MeasureItem(painter.Item, canvas.Get(), width, height);
  m->itemWidth = static_cast<UINT>(std::max(width, 0));
  m->itemHeight = static_cast<UINT>(std::max(height, 0));
  Message.Result = 1;
}

void TVuvAdidForm::WMMEASUREITEMH(TMessage& Message) {
  auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  char text[80] = {};
  for (HMENU menu : {FPopupMenuHandle, FSystemMenu, FMenuHandle})
    if (menu && GetMenuStringA(menu, m->itemID, text, sizeof text, MF_BYCOMMAND) > 0) break;
  TWindowDC dc(FHandle);
  TBorrowedCanvas canvas(dc.Get());
  const String caption = text;
  const SIZE extent = canvas->TextExtent(caption.empty() ? String(" ") : caption);
  // The height comes from the font and the skin, never from what the system filled in.
  int height = caption.empty() ? 8 : static_cast<int>(extent.cy) + 4;
  if (TDataSkinObject* piece = ItemPiece(FSkinData))
    height = std::max(height, static_cast<int>(piece->Margins.top + piece->Margins.bottom));
  if (!PlatformVersion().NT) height += 4;
  m->itemWidth = static_cast<UINT>(extent.cx + 26 + ItemLeftMargin(FSkinData));
  m->itemHeight = static_cast<UINT>(height);
  Message.Result = 1;
}

void TVuvAdidForm::WMDRAWITEM(TMessage& Message) {
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  if (!d || d->CtlType != ODT_MENU) {
    Default(Message);
    return;
  }
  const bool skinnedBar = FSkinData && FSkinData->SkinControls.Contains(xcMainMenu);
  const TItemPainter painter =
      FForm ? ItemPainter(FForm, d->itemData, d->itemID, skinnedBar) : TItemPainter{};
  if (painter.Others) {
    Default(Message);
    return;
  }
  if (!painter.Item) {
    WMDrawMenuitemH(Message);
    return;
  }
  // The item itself: its picture, caption and shortcut as the framework holds them.
  TBorrowedCanvas canvas(d->hDC);
  DrawMenuItem(painter.Item, canvas.Get(), d->rcItem, (d->itemState & ODS_SELECTED) != 0);
  Message.Result = 1;
}

void TVuvAdidForm::WMDrawMenuitemH(TMessage& Message) {
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  HMENU menu = reinterpret_cast<HMENU>(d->hwndItem);
  if (TFormManagerLink* manager = FormManagerLink()) manager->SetHMenu(menu);
  std::unique_ptr<TMenuItem> item = CreateMenuItem(menu, d->itemID);
  TBorrowedCanvas canvas(d->hDC);
  DrawHMenuItem2(menu, item.get(), (d->itemState & ODS_SELECTED) != 0, d->rcItem, canvas.Get());
  Message.Result = 1;
}

std::unique_ptr<TMenuItem> TVuvAdidForm::CreateMenuItem(HMENU Menu, UINT Command) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_FTYPE;
  GetMenuItemInfoA(Menu, Command, FALSE, &info);
  char text[80] = {};
  GetMenuStringA(Menu, Command, text, sizeof text, MF_BYCOMMAND);
  auto item = std::make_unique<TMenuItem>(nullptr);
  item->SetCaption(text[0] ? String(text) : String("-"));
  item->SetEnabled(!(info.fState & (MFS_DISABLED | MFS_GRAYED)));
  item->SetChecked((info.fState & MFS_CHECKED) != 0);
  item->SetDefault((info.fState & MFS_DEFAULT) != 0);
  return item;
}

// --- Item handlers ------------------------------------------------------------------------------

void TVuvAdidForm::MeasureItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  item->DefaultMeasureItem(ACanvas, Width, Height);
  TDataSkinObject* piece = ItemPiece(FSkinData);
  Width += ItemLeftMargin(FSkinData) + (item->GetImageList() ? 10 : 35);
  if (piece && !item->IsLine())
    Height = std::max(Height, static_cast<int>(piece->Margins.top + piece->Margins.bottom));
}

void TVuvAdidForm::MeasureItemPop(TObject* Sender, TCanvas*, int& Width, int&) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  // Late measuring after the skin data went adds only the fixed room.
  Width += ItemLeftMargin(FSkinData) + (item->GetImageList() ? 12 : 35);
}

void TVuvAdidForm::DrawMenuItem(TObject* Sender, TCanvas* ACanvas, const RECT& ARect,
                                bool Selected) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || !ACanvas) return;
  if (!ItemPiece(FSkinData)) {
    DefaultMenuItem(item, ACanvas, Selected, ARect);
    return;
  }
  DrawHMenuItem2(ParentMenuHandle(item), item, Selected, ARect, ACanvas);
}

void TVuvAdidForm::DrawHMenuItem2(HMENU Menu, TMenuItem* Item, bool Selected, const RECT& Rect,
                                  TCanvas* Canvas) {
  TDataSkinObject* piece = ItemPiece(FSkinData);
  if (!piece) {
    DefaultMenuItem(Item, Canvas, Selected, Rect);
    return;
  }
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w <= 0 || h <= 0) return;
  TFormManagerLink* manager = FormManagerLink();
  if (manager) manager->SetHMenu(Menu);
  try {
    TBitmap buffer(w, h);
    buffer.Canvas()->Font()->Assign(Canvas->Font());
    HDC dc = buffer.Canvas()->Handle();
    // The popup's skinned background behind the item, else the menu colour.
    POINT offset{};
    TBitmap* background = manager ? manager->GetMenuBg(Menu, Canvas->Handle(), offset) : nullptr;
    if (background && !background->Empty()) {
      BitBlt(dc, 0, 0, w, h, background->Canvas()->Handle(), Rect.left + offset.x,
             Rect.top + offset.y, SRCCOPY);
    } else {
      buffer.Canvas()->Brush()->SetStyle(bsSolid);
      buffer.Canvas()->Brush()->SetColor(FSkinData->Colors[csMenubg]);
      buffer.Canvas()->FillRect(RECT{0, 0, w, h});
    }
    const RECT whole{0, 0, w, h};
    if (!Item->IsLine() || !Item->GetParentMenu()) {
      // Temporary items of Win32 menus draw their separators as an etched line.
      DrawRect2(dc, whole, piece->Bitmap.get(), piece->Margins, Selected ? 4 : 1, 5,
                piece->Trans == 1, piece->Tile != 0, false);
      DrawItemText(Item, buffer.Canvas(), Selected, whole);
      BitBlt(Canvas->Handle(), Rect.left, Rect.top, w, h, dc, 0, 0, SRCCOPY);
    } else {
      BitBlt(Canvas->Handle(), Rect.left, Rect.top, w, h, dc, 0, 0, SRCCOPY);
      DrawMenuCaption(Canvas, Rect);
    }
  } catch (const Exception&) {
    // Out of GDI resources: the item stays as the menu drew it.
  }
}

void TVuvAdidForm::DefaultMenuItem(TMenuItem* Item, TCanvas* Canvas, bool Selected,
                                   const RECT& Rect) {
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w <= 0 || h <= 0 || !FSkinData) return;
  try {
    TBitmap buffer(w, h);
    buffer.Canvas()->Font()->Assign(Canvas->Font());
    buffer.Canvas()->Brush()->SetStyle(bsSolid);
    buffer.Canvas()->Brush()->SetColor(FSkinData->Colors[Selected ? csHilight : csMenubg]);
    buffer.Canvas()->FillRect(RECT{0, 0, w, h});
    DrawItemText(Item, buffer.Canvas(), Selected, RECT{0, 0, w, h});
    BitBlt(Canvas->Handle(), Rect.left, Rect.top, w, h, buffer.Canvas()->Handle(), 0, 0, SRCCOPY);
  } catch (const Exception&) {
  }
}

void TVuvAdidForm::DrawMenuCaption(TCanvas* Canvas, const RECT& Rect) {
  TDataSkinObject* piece = ItemPiece(FSkinData);
  if (!piece) return;
  TBitmap* image = piece->Bitmap.get();
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  const int fw = image->Width() / 5, bh = image->Height();
  if (w <= 0 || h <= 0 || fw <= 0) return;
  const int y0 = h < bh ? bh - h : 0;
  const int left = piece->Margins.left, right = piece->Margins.right;
  TBitmap strip(w, h);
  HDC dc = strip.Canvas()->Handle();
  HDC source = image->Canvas()->Handle();
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 0, 0, left, h, source, fw, y0, left, bh - y0, SRCCOPY);
  StretchBlt(dc, w - right, 0, right, h, source, 2 * fw - right, y0, right, bh - y0, SRCCOPY);
  // A middle narrower than nothing draws nothing: StretchBlt would mirror it.
  const int middle = w - left - right, sourceMiddle = fw - left - right;
  if (middle > 0 && sourceMiddle > 0)
    StretchBlt(dc, left, 0, middle, h, source, fw + left, y0, sourceMiddle, bh - y0, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
  DrawTransparentPart(Canvas->Handle(), Rect.left, Rect.top, w, h, &strip, 0, 0, SkinKeyColor);
}

bool TVuvAdidForm::ItemRightToLeft(TMenuItem* Item) const {
  if (TMenu* menu = Item->GetParentMenu()) {
    if (FMenuBar && menu == FMenuBar->FMenu) return FMenuBar->RightToLeft();
    return menu->IsRightToLeft();
  }
  return FMenuBar && FMenuBar->RightToLeft();
}

void TVuvAdidForm::DrawItemText(TMenuItem* Item, TCanvas* Canvas, bool Selected, const RECT& Rect) {
  const WideString text = AnsiToWide(Item->Caption());
  TImageList* images = Item->GetImageList();
  int glyph = images ? images->Width() : 16;
  if (Item->Checked()) glyph = std::max(glyph, 16);
  const int itemHeight = Rect.bottom - Rect.top;
  // Right to left, the glyph column is at the right end, the text reads from the right and
  // the shortcut stands at the left.
  const bool rtl = ItemRightToLeft(Item);
  RECT box{};
  if (rtl) {
    box.right = Rect.right - 1 - ItemLeftMargin(FSkinData);
    box.left = box.right - glyph;
  } else {
    box.left = Rect.left + 1 + ItemLeftMargin(FSkinData);
    box.right = box.left + glyph;
  }
  box.top = Rect.top + 1;
  box.bottom = box.top + glyph;
  HDC dc = Canvas->Handle();
  if (Item->IsLine()) {
    const int x = rtl ? Rect.right : 0;
    box = RECT{x, Rect.top, x, Rect.top};
  } else if (images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count()) {
    if (Item->Checked()) {
      // A checked picture sits on a dithered face in a sunken box.
      TBitmap pattern(2, 2);
      pattern.Canvas()->SetPixel(0, 0, clBtnFace);
      pattern.Canvas()->SetPixel(1, 1, clBtnFace);
      pattern.Canvas()->SetPixel(1, 0, clBtnHighlight);
      pattern.Canvas()->SetPixel(0, 1, clBtnHighlight);
      TOwnedBrush brush(CreatePatternBrush(pattern.Handle()));
      FillRect(dc, &box, brush.Get());
      if (!rtl) box.top = Rect.top + (itemHeight - 16) / 2;
      DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
    } else if (!rtl) {
      box.top = Rect.top + (itemHeight - images->Height()) / 2;
    }
    images->Draw(Canvas, box.left, box.top, Item->ImageIndex(), Item->Enabled());
  } else if (Item->Checked()) {
    RECT mark{box.left + 1, Rect.top + 1, box.left + 1 + glyph, Rect.bottom + 1};
    if (rtl) {
      mark = box;
      OffsetRect(&mark, 1, 1);
    }
    DrawMenuMark(dc, mark, ColorToRGB(clBtnText), Item->RadioItem());
  }
  const bool shortcut = Item->ShortCut() && !Item->IsLine();
  const WideString shortcutText = shortcut ? AnsiToWide(ShortCutToText(Item->ShortCut())) : L"";
  if (rtl) {
    const RECT textBox{Rect.left + 1, Rect.top, box.left - 3, Rect.bottom};
    RECT measured = textBox;
    DoDrawText(Item, Canvas,
               DT_RTLREADING | DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE | DT_RIGHT,
               Selected, measured, text);
    OffsetRect(&measured, 0, (itemHeight - (measured.bottom - measured.top)) / 2);
    measured.left = textBox.left;
    measured.right = textBox.right;
    DoDrawText(Item, Canvas, DT_RTLREADING | DT_EXPANDTABS | DT_SINGLELINE | DT_RIGHT, Selected,
               measured, text);
    if (shortcut) {
      RECT at{textBox.left + 10, measured.top, textBox.right, measured.bottom};
      DoDrawText(Item, Canvas, 0, Selected, at, shortcutText);
    }
    return;
  }
  RECT textBox{box.right + 3, Rect.top, Rect.right - 1, Rect.bottom};
  RECT measured = textBox;
  DoDrawText(Item, Canvas, DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE, Selected,
             measured, text);
  const int shift = (itemHeight - (measured.bottom - measured.top)) / 2;
  OffsetRect(&measured, 0, shift);
  DoDrawText(Item, Canvas, DT_EXPANDTABS | DT_SINGLELINE, Selected, measured, text);
  if (shortcut) {
    RECT at{measured.right, measured.top, Rect.right - 11, measured.bottom};
    DoDrawText(Item, Canvas, DT_RIGHT | DT_SINGLELINE, Selected, at, shortcutText);
  }
}

void TVuvAdidForm::DoDrawText(TMenuItem* Item, TCanvas* Canvas, UINT Flags, bool Selected,
                              RECT& Rect, WideString Text) {
  const bool measuring = (Flags & DT_CALCRECT) != 0;
  if (measuring && (Text.empty() || Text == L"&")) Text += L' ';
  HDC dc = Canvas->Handle();
  if (Text == L"-") {
    if (!measuring) {
      RECT line{Rect.left, Rect.top + 4, Rect.right, Rect.bottom};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    }
    return;
  }
  TColor ink;
  if (Item->Enabled())
    ink = FSkinData->Colors[Selected ? csHilightText : csMenuText];
  else if (FSkinData->Colors[csButtonShadow] == FSkinData->Colors[csMenuText])
    ink = clBtnShadow;
  else
    ink = FSkinData->Colors[csButtonShadow];
  TFontStyles style = Canvas->Font()->Style();
  if (Item->Default()) style.Include(fsBold);
  Canvas->Font()->SetStyle(style);
  Canvas->Font()->SetColor(ink);
  Canvas->TextExtent(" ");  // selects the font
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldInk = SetTextColor(dc, ColorToRGB(ink));
  Tnt_DrawTextW(dc, Text, Rect, Flags);
  SetTextColor(dc, oldInk);
  SetBkMode(dc, oldMode);
}
