// TSkinHeader: column headers painted wholly from [Headerbar], the item under the mouse hot.
#include <windows.h>

#include <commctrl.h>

#include "SkinDraw.h"
#include "SkinLists.h"

VODED_CLASS(TSkinHeader)

namespace {

// The header's font for Canvas (the system font when the header was given none).
void TakeFont(TCanvas* Canvas, HWND Header) {
  // The font is copied only when GetObjectA fills a whole LOGFONTA.
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(Header, WM_GETFONT, 0, 0));
  if (!font) font = GetStockObject(SYSTEM_FONT);
  LOGFONTA log{};
  if (GetObjectA(font, sizeof log, &log) == sizeof log) Canvas->Font()->SetLogFont(log);
}

int AlignmentOf(int Format) {
  // Returns 0 for left, 1 for centre and 2 for right, the values DrawImgCaption takes.
  switch (Format & 0xFF & HDF_JUSTIFYMASK) {
    case HDF_RIGHT:
      return 2;
    case HDF_CENTER:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void TSkinHeader::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                       bool ChangeColor) {
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  // No item is hot after a (re)initialisation; the same holds in Inithwnd.
  FHotIndex = -1;
}

void TSkinHeader::Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                           TSkinFormLink* SkinForm) {
  TSkinControl::Inithwnd(Window, SkinData, Canvas, SkinForm);
  FHotIndex = -1;
}

bool TSkinHeader::Usable() const {
  const TDataSkinObject* bar = FSkinData ? FSkinData->Headerbar.get() : nullptr;
  return bar && bar->Bitmap && !bar->Bitmap->Empty();
}

bool TSkinHeader::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      // Without a picture to paint with, the header paints itself.
      if (!Usable()) return true;
      WMPaint(Message);
      return false;
    case WM_ERASEBKGND:
      if (!Usable()) return true;
      // A Result of 1 reports the background as erased, because DrawControl paints the whole
      // header.
      Message.Result = 1;
      return false;
    default:
      return TSkinControl::BeforeProc(Message);
  }
}

void TSkinHeader::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      WMMouseMove(Message);
      break;
    case WM_MOUSELEAVE:
      // Leaving the header clears the hot item and repaints.
      FHotIndex = -1;
      Invalidate();
      break;
    default:
      TSkinControl::AfterProc(Message);
      break;
  }
}

void TSkinHeader::WMMouseMove(const TMessage& Message) {
  const POINT p{LOWORD(Message.LParam), HIWORD(Message.LParam)};
  // The hot item becomes the one whose zone holds the pointer. Zones are inset 3 pixels, so the
  // dividers don't count, and a point outside every zone keeps the previous hot item.
  for (std::size_t i = 0; i < FItemRects.size(); ++i) {
    if (!PtInRect(&FItemRects[i], p) || static_cast<int>(i) == FHotIndex) continue;
    FHotIndex = static_cast<int>(i);
    Invalidate();
  }
  // Tracking is renewed on each move, so WM_MOUSELEAVE follows when the pointer leaves.
  if (FHandle) DoTrackMouse(FHandle);
}

void TSkinHeader::DrawControl(HDC DC, const RECT& Rect) {
  if (!Usable() || !FHandle) return;
  TDataSkinObject* bar = FSkinData->Headerbar.get();
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w < 1 || h < 1) return;
  TBitmap buffer;
  buffer.SetSize(w, h);
  TCanvas* canvas = buffer.Canvas();
  FEnabled = true;  // header captions are never greyed
  TakeFont(canvas, FHandle);
  SetBkMode(canvas->Handle(), TRANSPARENT);

  auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(FHandle, HDM_GETIMAGELIST, 0, 0));
  const int n = static_cast<int>(SendMessageA(FHandle, HDM_GETITEMCOUNT, 0, 0));
  FItemRects.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  int m = 0;
  for (int i = 0; i < n; ++i) {
    RECT item{};
    if (!SendMessageA(FHandle, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(&item)))
      continue;
    DrawItem(images, canvas, i, item);
    RECT zone = item;
    InflateRect(&zone, -3, 0);
    FItemRects[static_cast<std::size_t>(i)] = zone;
    // m is the rightmost item edge. The area beyond it gets the idle frame: for example, items
    // ending at 300 in a header 400 wide fill 300 to 400.
    if (item.right > m) m = item.right;
  }
  if (m < w) {
    const RECT rest{m, 0, w, h};
    std::unique_ptr<TBitmap> fill = GetHMap(rest, bar->Bitmap.get(), bar->Margins, HeaderFrameIdle,
                                            bar->FrameCount, bar->Tile != 0, false);
    if (fill)
      BitBlt(canvas->Handle(), rest.left, rest.top, fill->Width(), fill->Height(),
             fill->Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  // The finished buffer is copied to DC in one step.
  BitBlt(DC, Rect.left, Rect.top, w, h, canvas->Handle(), 0, 0, SRCCOPY);
}

void TSkinHeader::DrawItem(HIMAGELIST Images, TCanvas* Canvas, int Index, const RECT& Rect) {
  TDataSkinObject* bar = FSkinData->Headerbar.get();
  // The buffer holds one element more than HeaderTextLimit, and cchTextMax gives that full size.
  wchar_t text[HeaderTextLimit + 1] = {};
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
  item.pszText = text;
  item.cchTextMax = HeaderTextLimit + 1;
  SendMessageW(FHandle, HDM_GETITEMW, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item));

  // Only the item at FHotIndex takes the hot frame.
  const int frame = Index == FHotIndex ? HeaderFrameHot : HeaderFrameIdle;
  std::unique_ptr<TBitmap> map =
      GetHMap(Rect, bar->Bitmap.get(), bar->Margins, frame, bar->FrameCount, bar->Tile != 0, false);
  // Without a map the item is skipped and its part of the buffer stays as it was.
  if (!map) return;
  const WideString caption(text);
  if (!caption.empty()) {
    // The item's image index is used only when fmt has HDF_IMAGE or HDF_OWNERDRAW. An empty
    // caption draws no image either.
    const int image = item.fmt & (HDF_IMAGE | HDF_OWNERDRAW) ? item.iImage : -1;
    TCanvas* target = map->Canvas();
    target->Font()->Assign(Canvas->Font());
    target->Font()->SetColor(FSkinData->Colors[csButtonText]);
    // The caption is drawn into the item's own map at the origin, so it is aligned within the
    // item.
    DrawImgCaption(target, RECT{0, 0, Rect.right - Rect.left, Rect.bottom - Rect.top}, Images,
                   image, caption, AlignmentOf(item.fmt));
  }
  BitBlt(Canvas->Handle(), Rect.left, Rect.top, map->Width(), map->Height(),
         map->Canvas()->Handle(), 0, 0, SRCCOPY);
}
