// TSkinTrackBar: the track bar paints itself; through custom draw the skin draws its channel
// (three slices of [Track] / [TrackVert]) and its thumb, and leaves the ticks to the control.
#include <windows.h>

#include <commctrl.h>

#include "Messages.h"
#include "SkinRanges.h"

VODED_CLASS(TSkinTrackBar)

namespace {

TBitmap* Picture(const std::unique_ptr<TDataSkinObject>& Object) {
  return Object && Object->Bitmap && !Object->Bitmap->Empty() ? Object->Bitmap.get() : nullptr;
}

// Source (SX, SY, SW, SH) of Image stretched onto (X, Y, W, H); nothing for an empty piece.
void Piece(HDC DC, int X, int Y, int W, int H, TBitmap* Image, int SX, int SY, int SW, int SH) {
  if (W <= 0 || H <= 0 || SW <= 0 || SH <= 0) return;
  StretchBlt(DC, X, Y, W, H, Image->Canvas()->Handle(), SX, SY, SW, SH, SRCCOPY);
}

}  // namespace

TSkinTrackBar::TSkinTrackBar(TComponent* AOwner) : TSkinControl(AOwner) {}
TSkinTrackBar::~TSkinTrackBar() = default;

bool TSkinTrackBar::BeforeProc(TMessage& Message) {
  if (Message.Msg == WM_NOTIFY || Message.Msg == CN_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
    // Only the bar's own drawing: its tool tip asks too.
    if (header && header->code == static_cast<UINT>(NM_CUSTOMDRAW) && header->hwndFrom == FHandle) {
      Message.Result = CustomDraw(*reinterpret_cast<NMCUSTOMDRAW*>(Message.LParam));
      return false;
    }
    return true;
  }
  return TSkinControl::BeforeProc(Message);
}

void TSkinTrackBar::SkinChange() {
  if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

LRESULT TSkinTrackBar::CustomDraw(NMCUSTOMDRAW& Draw) {
  if (!FSkinData) return CDRF_DODEFAULT;
  const bool vertical = (GetWindowLongEx(FHandle, GWL_STYLE) & TBS_VERT) != 0;
  switch (Draw.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      switch (Draw.dwItemSpec) {
        case TBCD_THUMB:
          // A skin without the thumb picture leaves the control's own thumb.
          if (!Picture(vertical ? FSkinData->ThumbVert : FSkinData->ThumbHorz) &&
              !Picture(FSkinData->ThumbHorz))
            return CDRF_DODEFAULT;
          Drawthumb(Draw);
          return CDRF_SKIPDEFAULT;
        case TBCD_CHANNEL:
          if (!Picture(vertical ? FSkinData->TrackVert : FSkinData->Track)) return CDRF_DODEFAULT;
          DrawTrack(Draw);
          return CDRF_SKIPDEFAULT;
        default:
          return CDRF_DODEFAULT;  // the ticks stay the control's own
      }
    default:
      return CDRF_DODEFAULT;
  }
}

void TSkinTrackBar::DrawTrack(NMCUSTOMDRAW& Draw) {
  RECT c{};
  SendMessageA(FHandle, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&c));
  const bool vertical = (GetWindowLongEx(FHandle, GWL_STYLE) & TBS_VERT) != 0;
  HDC dc = Draw.hdc;
  if (vertical) {
    TBitmap* image = Picture(FSkinData->TrackVert);
    if (!image) return;
    // Windows reports a vertical bar's channel in horizontal terms, Wine as it lies.
    RECT v = c;
    if (c.right - c.left > c.bottom - c.top) v = RECT{c.top, c.left, c.bottom, c.right};
    const RECT m = FSkinData->TrackVert->Margins;
    const int iw = image->Width(), ih = image->Height();
    const int vw = v.right - v.left, vh = v.bottom - v.top;
    const int x = v.left + (iw < vw ? (vw - iw) / 2 : 0);
    Piece(dc, x, v.top, iw, m.top, image, 0, 0, iw, m.top);
    Piece(dc, x, v.top + m.top, iw, vh - m.top - m.bottom, image, 0, m.top, iw,
          ih - m.top - m.bottom);
    Piece(dc, x, v.bottom - m.bottom, iw, m.bottom, image, 0, ih - m.bottom, iw, m.bottom);
    return;
  }
  TBitmap* image = Picture(FSkinData->Track);
  if (!image) return;
  const RECT m = FSkinData->Track->Margins;
  const int iw = image->Width(), ih = image->Height();
  const int cw = c.right - c.left, chh = c.bottom - c.top;
  // The picture's top edge lies on the channel's middle line when it is lower than the channel.
  const int y = c.top + (ih < chh ? chh / 2 : 0);
  Piece(dc, c.left, y, m.left, ih, image, 0, 0, m.left, ih);
  Piece(dc, c.left + m.left, y, cw - m.left - m.right, ih, image, m.left, 0, iw - m.left - m.right,
        ih);
  Piece(dc, c.right - m.right, y, m.right, ih, image, iw - m.right, 0, m.right, ih);
}

void TSkinTrackBar::Drawthumb(NMCUSTOMDRAW& Draw) {
  if (!IsWindow(FHandle)) return;
  RECT r{};
  SendMessageA(FHandle, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
  const bool vertical = (GetWindowLongEx(FHandle, GWL_STYLE) & TBS_VERT) != 0;
  TBitmap* image = vertical ? Picture(FSkinData->ThumbVert) : nullptr;
  if (!image) image = Picture(FSkinData->ThumbHorz);
  if (!image) return;
  // The same frame whether hot, pressed or idle.
  DrawSkinMap1(Draw.hdc, r, image, 2, 5);
}
