// TSkinControl's drawing helpers: frames of plain strips, captions, focus and arrows.
#include <windows.h>

#include <commctrl.h>

#include <array>

#include "ComCtl32.h"
#include "SkinDraw.h"
#include "TypInfo.h"
#include "Winsubclass.h"

namespace {

// Only a rectangle with an edge reversed counts; one of zero width or height passes and is still
// drawn.
bool Inverted(const RECT& R) {
  return R.right < R.left || R.bottom < R.top;
}

// Frame Frame (from 1) of a side-by-side strip stretched whole to Rect's size.
std::unique_ptr<TBitmap> StretchedFrame(TBitmap* Bitmap, const RECT& Rect, int Frame,
                                        int FrameCount) {
  auto map = std::make_unique<TBitmap>();
  map->SetSize(Rect.right - Rect.left, Rect.bottom - Rect.top);
  // A FrameCount below 1 is taken as one frame, so the whole strip is used and the width is never
  // divided by zero.
  const int count = FrameCount < 1 ? 1 : FrameCount;
  const int w = Bitmap->Width() / count;
  // Frames are numbered from 1: for a strip 80 wide with FrameCount 4, w is 20 and Frame 2 takes x
  // 20 to 40 at full height.
  const RECT source{w * (Frame - 1), 0, w * Frame, Bitmap->Height()};
  // CopyRect scales the chosen frame to the whole target, so the frame is stretched rather than
  // tiled or cut into margins.
  map->Canvas()->CopyRect(RECT{0, 0, map->Width(), map->Height()}, Bitmap->Canvas(), source);
  return map;
}

void TransparentDraw(TCanvas* Canvas, const RECT& Rect, TBitmap* Map) {
  // Pixels of SkinKeyColor are left out of the draw, so whatever is already on the destination
  // shows through them.
  Map->SetTransparentColor(SkinKeyColor);
  Map->SetTransparent(true);
  Canvas->Draw(Rect.left, Rect.top, Map);
}

// Transparent text in plain style; shadow colour when disabled.
void PrepareText(TCanvas* Canvas, bool Enabled) {
  SetBkMode(Canvas->Handle(), TRANSPARENT);
  Canvas->Brush()->SetStyle(bsClear);
  // Bold, italic and other styles are cleared, so captions always draw in the font's plain face.
  Canvas->Font()->SetStyle({});
  if (!Enabled) Canvas->Font()->SetColor(clBtnShadow);
  Canvas->TextExtent(String());  // the canvas puts its font and colour into the DC now
}

RECT Measure(HDC DC, const WideString& Text, const RECT& Rect, UINT Flags) {
  RECT r = Rect;
  // With DT_CALCRECT nothing is drawn: r keeps Rect's left and top, and DrawText moves right and
  // bottom to fit the text. Callers then move r into place themselves.
  Tnt_DrawTextW(DC, Text, r, Flags | DT_CALCRECT | DT_NOCLIP);
  return r;
}

}  // namespace

void TSkinControl::DrawSkinMap1(HDC DC, const RECT& Rect, TBitmap* Bitmap, int Frame,
                                int FrameCount) {
  // With no bitmap or a reversed rectangle, nothing is drawn and no bitmap is made.
  if (!Bitmap || Inverted(Rect)) return;
  auto map = StretchedFrame(Bitmap, Rect, Frame, FrameCount);
  TCanvas canvas;
  // The caller's DC is only lent to this local canvas, and it is detached again before the canvas
  // is destroyed.
  canvas.SetHandle(DC);
  TransparentDraw(&canvas, Rect, map.get());
  canvas.SetHandle(nullptr);
}

void TSkinControl::DrawSkinMap3(TCanvas* Canvas, const RECT& Rect, TBitmap* Bitmap, int Frame,
                                int FrameCount) {
  if (!Bitmap || !Canvas || Inverted(Rect)) return;
  auto map = StretchedFrame(Bitmap, Rect, Frame, FrameCount);
  TransparentDraw(Canvas, Rect, map.get());
}

void TSkinControl::DrawBuf(HDC DC, const RECT& Rect) {
  // The back buffer's pixel at 0,0 lands on Rect's top-left corner, whatever Rect's position is.
  BitBlt(DC, Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top,
         BG()->Canvas()->Handle(), 0, 0, SRCCOPY);
}

int TSkinControl::TextHeight(HDC DC, const String& Text) {
  SIZE size{};
  // Measures with the DC's current font through the ANSI call; only the height is returned and the
  // width is dropped.
  GetTextExtentPoint32A(DC, Text.c_str(), static_cast<int>(Text.size()), &size);
  return size.cy;
}

void TSkinControl::DrawFocus(HDC DC, const WideString&, const RECT& Rect, UINT Flags) {
  // The unnamed text parameter is ignored; the box is measured from FCaption, and Measure puts it
  // at Rect's top-left corner.
  RECT r = Measure(DC, FCaption, Rect, Flags);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (Flags & DT_CENTER) {
    // Centring example: with Rect 100x20 and text 40x14, r moves by (30, 2), since (20-14)/2-1 is
    // 2. This is the same one-pixel lift that DrawCaption uses.
    OffsetRect(&r, (Rect.right - Rect.left - w) / 2, (Rect.bottom - Rect.top - h) / 2 - 1);
  } else if (Flags & DT_RIGHT) {
    // Right-aligned text moves across by the spare width and keeps its top.
    OffsetRect(&r, Rect.right - Rect.left - w, 0);
  }
  // A margin of 2 pixels across and 1 down is added. The clamps below then keep the focus
  // rectangle inside Rect even when the caption is wider than the control.
  InflateRect(&r, 2, 1);
  r.left = r.left < Rect.left ? Rect.left : r.left;
  r.top = r.top < Rect.top ? Rect.top : r.top;
  r.right = r.right > Rect.right ? Rect.right : r.right;
  r.bottom = r.bottom > Rect.bottom ? Rect.bottom : r.bottom;
  DrawFocusRect(DC, &r);
}

void TSkinControl::DrawCaption(TCanvas* Canvas, const RECT& Rect, const WideString& Text,
                               bool Enabled, bool, UINT Flags) {
  // DT_EXPANDTABS is added for both the measure and the draw, so the widths agree.
  const UINT f = Flags | DT_EXPANDTABS;
  PrepareText(Canvas, Enabled);
  HDC dc = Canvas->Handle();
  RECT r = Measure(dc, Text, Rect, f);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int rw = Rect.right - Rect.left, rh = Rect.bottom - Rect.top;
  // Only a Flags value of exactly DT_CENTER centres the box both ways. DT_CENTER combined with any
  // other flag goes to the branch below.
  if (Flags == DT_CENTER) {
    OffsetRect(&r, (rw - w) / 2, (rh - h) / 2 - 1);
  } else {
    // The text is centred vertically with the same lift: for rh 20 and h 14 it moves down 2. It is
    // then widened back to Rect's full width, so alignment bits in Flags act across the whole
    // control.
    OffsetRect(&r, 0, (rh - h) / 2 - 1);
    r.left = Rect.left;
    r.right = Rect.right;
  }
  // Flags pass through CheckBiDi only for drawing, not for measuring.
  Tnt_DrawTextW(dc, Text, r, CheckBiDi(f));
}

void TSkinControl::DrawImgCaption(TCanvas* Canvas, const RECT& Rect, HIMAGELIST Images,
                                  int ImageIndex, const WideString& Text, int Alignment) {
  HDC dc = Canvas->Handle();
  const int rw = Rect.right - Rect.left, rh = Rect.bottom - Rect.top;
  int cx = 0, cy = 0;
  if (Images) ComCtl32().ImageList_GetIconSize(Images, &cx, &cy);
  // The image is drawn only when there is a list, the index isn't -1 and the icon is narrower than
  // Rect. Otherwise cx becomes 0, so the text takes the image's place.
  const bool image = Images && ImageIndex != -1 && cx < rw;
  if (!image) cx = 0;
  constexpr UINT flags = DT_END_ELLIPSIS | DT_EXPANDTABS | DT_SINGLELINE;
  RECT text{0, 0, 0, 0};
  // The text is measured in a box of Rect's size at the origin. Empty text leaves tw and th at 0.
  if (!Text.empty()) text = Measure(dc, Text, RECT{0, 0, rw, rh}, flags);
  const int tw = text.right - text.left, th = text.bottom - text.top;
  // Alignment 0 starts 3 pixels in, 1 centres image and text together, and any other value ends 2
  // pixels from the right. Example: rw 100, cx 16, tw 40 centred gives x 22, the image at 22 and
  // the text from 38 to 78.
  int x = Alignment == 0 ? 3 : Alignment == 1 ? (rw - cx - tw) / 2 : rw - cx - tw - 2;
  // A start below 2, including a negative one when image and text are wider than Rect, becomes 1.
  if (x < 2) x = 1;
  if (image)
    ComCtl32().ImageList_Draw(Images, ImageIndex, dc, Rect.left + x, Rect.top + (rh - cx) / 2,
                              ILD_TRANSPARENT);
  if (Text.empty()) return;
  // The greyed look follows the skin's own FEnabled, not a parameter.
  PrepareText(Canvas, FEnabled);
  // The text box is exactly the measured size, placed after the image and centred vertically. The
  // clamps keep it inside Rect, and DT_END_ELLIPSIS then shortens text that no longer fits.
  RECT r{Rect.left + x + cx, Rect.top + (rh - th) / 2, Rect.left + x + cx + tw,
         Rect.top + (rh - th) / 2 + th};
  if (r.left < Rect.left) r.left = Rect.left;
  if (r.right > Rect.right) r.right = Rect.right;
  Tnt_DrawTextW(dc, Text, r, CheckBiDi(flags));
}

// --- Functions of the unit ---------------------------------------------------------------------

void CopyBMP(TBitmap* Source, TBitmap* Target) {
  // Nothing happens when either bitmap is null.
  if (!Source || !Target) return;
  // The target takes the source's pixel format and size before the source is drawn over it at 0,0.
  Target->SetPixelFormat(Source->PixelFormat());
  Target->SetSize(Source->Width(), Source->Height());
  Target->Canvas()->Draw(0, 0, Source);
}

void MyDrawCaption(TCanvas* Canvas, const RECT& Rect, const WideString& Text, bool Enabled, bool,
                   TAlignment Alignment) {
  // Any alignment other than right or centre falls back to DT_LEFT.
  const UINT align = Alignment == taRightJustify ? DT_RIGHT
                     : Alignment == taCenter     ? DT_CENTER
                                                 : DT_LEFT;
  const UINT flags = align | DT_SINGLELINE | DT_EXPANDTABS;
  PrepareText(Canvas, Enabled);
  HDC dc = Canvas->Handle();
  RECT r = Measure(dc, Text, Rect, flags);
  // The measured box is centred in Rect both ways whatever the alignment, so the alignment flag
  // only acts inside the text's own width. Example: Rect 100x20 and text 30x12 move by (35, 4).
  OffsetRect(&r, (Rect.right - Rect.left - (r.right - r.left)) / 2,
             (Rect.bottom - Rect.top - (r.bottom - r.top)) / 2);
  Tnt_DrawTextW(dc, Text, r, flags);
}

// Each Kind draws strokes relative to X,Y. Only Kinds 0 to 3 draw; any other value draws nothing.
void DrawArrow(TCanvas* Canvas, int X, int Y, int Kind) {
  struct TLine {
    int X1, Y1, X2, Y2;
  };
  auto lines = [&](const std::array<TLine, 7>& L) {
    for (const TLine& l : L) {
      Canvas->MoveTo(X + l.X1, Y + l.Y1);
      Canvas->LineTo(X + l.X2, Y + l.Y2);
    }
  };
  switch (Kind) {
    case 0:
      // Kind 0: strokes spread downward on both sides from just below X,Y, so the wedge points up,
      // with a one-pixel stub above.
      lines({{{0, 0, 0, -1},
              {1, 1, 4, 4},
              {0, 1, 3, 4},
              {0, 2, 2, 4},
              {-1, 1, -4, 4},
              {0, 2, -3, 4},
              {0, 1, -2, 4}}});
      break;
    case 1:
      // Kind 1 mirrors Kind 0 vertically: the strokes spread upward from y+2 and y+1, so the wedge
      // points down.
      lines({{{0, 3, 0, 4},
              {1, 2, 4, -1},
              {0, 2, 3, -1},
              {0, 1, 2, 0},
              {-1, 2, -4, -1},
              {0, 2, -3, -1},
              {0, 1, -2, 0}}});
      break;
    case 2:
    case 3: {
      // s mirrors the outline sideways: Kind 2 has its tip at X-1 (pointing left) and Kind 3 at
      // X+1 (pointing right). The last point repeats the second, which closes the outline.
      const int s = Kind == 2 ? 1 : -1;
      const POINT p[] = {{X, Y}, {X + s, Y + 2}, {X + s, Y - 2}, {X - s, Y}, {X + s, Y + 2}};
      Canvas->Polyline(p);
      break;
    }
    default:
      break;
  }
}

void GetObjMethod(TObject* Object, const String& Name, TMethod& Method) {
  // Method is left untouched when Object is null or the property isn't method-typed.
  if (!Object || PropType(Object, Name) != tkMethod) return;
  Method = GetMethodProp(Object, Name);
}
