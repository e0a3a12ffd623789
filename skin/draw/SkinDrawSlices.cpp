// SkinDraw: frames of skin images cut into nine or three slices, stretched or tiled.
#include "SkinDraw.h"

#include <cstdint>

#include "SkinFaces.h"

namespace {

bool HasPixels(TBitmap* Image) {
  return Image && !Image->Empty();
}

// A zero-width or zero-height rectangle does not count as inverted, so callers go on and their
// empty slices are skipped later.
bool Inverted(const RECT& R) {
  return R.right < R.left || R.bottom < R.top;
}

int Width(const RECT& R) {
  return R.right - R.left;
}
int Height(const RECT& R) {
  return R.bottom - R.top;
}

HDC DCOf(TBitmap* Image) {
  return Image->Canvas()->Handle();
}

// A new picture to compose into; stretching on it drops rows and columns, it never mixes them.
std::unique_ptr<TBitmap> NewSurface(int W, int H) {
  // A negative size gives a 0 x 0 bitmap, and callers test Empty() on it to stop before drawing
  // anything.
  auto result = std::make_unique<TBitmap>(Max(W, 0), Max(H, 0));
  SetStretchBltMode(DCOf(result.get()), COLORONCOLOR);
  return result;
}

// Stretches Source of the picture on Src to Dest on Dst. Slices that are empty, or that a
// frame too small for its margins turns inside out, are left out rather than mirrored.
void Stretch(HDC Dst, const RECT& Dest, HDC Src, const RECT& Source) {
  if (Width(Dest) <= 0 || Height(Dest) <= 0 || Width(Source) <= 0 || Height(Source) <= 0) return;
  // Equal sizes take a plain copy, so no stretch mode is involved. Any other size goes through
  // StretchBlt under the destination DC's current mode, which every caller here sets to
  // COLORONCOLOR.
  if (Width(Dest) == Width(Source) && Height(Dest) == Height(Source)) {
    BitBlt(Dst, Dest.left, Dest.top, Width(Dest), Height(Dest), Src, Source.left, Source.top,
           SRCCOPY);
    return;
  }
  StretchBlt(Dst, Dest.left, Dest.top, Width(Dest), Height(Dest), Src, Source.left, Source.top,
             Width(Source), Height(Source), SRCCOPY);
}

// Slices are laid out from (0, 0); this moves them into a target placed anywhere on a DC.
RECT Offset(const RECT& R, int DX, int DY) {
  return {R.left + DX, R.top + DY, R.right + DX, R.bottom + DY};
}

// Puts the DC's stretch mode back when it goes.
class TStretchMode {
 public:
  // SetStretchBltMode returns 0 when it fails, so the destructor restores the old mode only when
  // one was actually read.
  TStretchMode(HDC DC, int Mode) : FDC(DC), FOld(SetStretchBltMode(DC, Mode)) {}
  ~TStretchMode() {
    if (FOld) SetStretchBltMode(FDC, FOld);
  }
  TStretchMode(const TStretchMode&) = delete;
  TStretchMode& operator=(const TStretchMode&) = delete;

 private:
  HDC FDC;
  int FOld;
};

// Lets each caller give the centre its own treatment, such as tiling it or leaving it out.
enum class TSlice { Corner, Edge, Centre };

// Calls Draw(kind, dest, source) for the nine slices of Frame over a W x H area, in the order
// the composition relies on: the centre before the bottom-right corner, the right edge and the
// bottom edge, which cover whatever a tiled centre overruns.
template <class TDraw>
void ForEachSlice(int W, int H, const RECT& Frame, const RECT& Margins, TDraw Draw) {
  // Negative margins from a bad skin count as 0.
  int l = Max(Margins.left, 0), t = Max(Margins.top, 0);
  int r = Max(Margins.right, 0), b = Max(Margins.bottom, 0);
  const int x0 = Frame.left, y0 = Frame.top, x1 = Frame.right, y1 = Frame.bottom;
  // Margins collapse when the target or the frame is too small for them; a frame whose
  // margins leave it no centre cannot fill a target that needs one either. Otherwise the
  // inverted centre slice would be skipped and leave target pixels unpainted.
  const auto tooSmall = [](int Target, int FrameSize, int Near, int Far) {
    // The margins also collapse when the frame is exactly as wide as both margins but the target
    // is wider, because nothing could stretch across the gap. For example, frame width 16 with l =
    // r = 8 and target 20 collapses, while target 16 keeps the margins.
    return Target < Near + Far || FrameSize < Near + Far ||
           (FrameSize == Near + Far && Target > Near + Far);
  };
  // Each direction is decided on its own. For example, W = 10, frame width 30 and l = r = 8 give
  // 10 < 16, so the whole frame width stretches to 10 while the top and bottom margins may still
  // hold.
  if (tooSmall(W, x1 - x0, l, r)) l = r = 0;
  if (tooSmall(H, y1 - y0, t, b)) t = b = 0;
  // Margins are never negative here, so the product is positive only when both margins of a corner
  // are.
  if (l * t > 0) Draw(TSlice::Corner, RECT{0, 0, l, t}, RECT{x0, y0, x0 + l, y0 + t});
  if (l * b > 0) Draw(TSlice::Corner, RECT{0, H - b, l, H}, RECT{x0, y1 - b, x0 + l, y1});
  if (r * t > 0) Draw(TSlice::Corner, RECT{W - r, 0, W, t}, RECT{x1 - r, y0, x1, y0 + t});
  // Edges run only between the corners. For example, with H = 40 and t = b = 5, the left edge
  // covers rows 5 to 35.
  if (l > 0) Draw(TSlice::Edge, RECT{0, t, l, H - b}, RECT{x0, y0 + t, x0 + l, y1 - b});
  if (t > 0) Draw(TSlice::Edge, RECT{l, 0, W - r, t}, RECT{x0 + l, y0, x1 - r, y0 + t});
  // The centre is always offered, even when empty; Stretch drops it then. For example, W = 100, H
  // = 40, frame {0,0,30,20} and all margins 5 map source {5,5,25,15} onto {5,5,95,35}.
  Draw(TSlice::Centre, RECT{l, t, W - r, H - b}, RECT{x0 + l, y0 + t, x1 - r, y1 - b});
  if (r * b > 0) Draw(TSlice::Corner, RECT{W - r, H - b, W, H}, RECT{x1 - r, y1 - b, x1, y1});
  if (r > 0) Draw(TSlice::Edge, RECT{W - r, t, W, H - b}, RECT{x1 - r, y0 + t, x1, y1 - b});
  if (b > 0) Draw(TSlice::Edge, RECT{l, H - b, W - r, H}, RECT{x0 + l, y1 - b, x1 - r, y1});
}

// Composition tags of the faces drawn here.
constexpr std::uint32_t kNineSliceRecipe = 0x4E494E45;  // 'NINE'
constexpr std::uint32_t kTileRecipe = 0x54494C45;       // 'TILE'
constexpr std::uint32_t kStretchRecipe = 0x53545243;    // 'STRC'

// The key of a face composed from Part of Image at Target's size.
TFaceKey FaceKey(std::uint32_t Recipe, TBitmap* Image, const RECT& Part, const RECT& Target,
                 bool Transparent) {
  // Only the pixels of Part, not the whole image, feed the fingerprint. The key colour is set only
  // for transparent draws, so opaque and keyed faces of the same part get different keys.
  TFaceKey key;
  key.Source = PixelFingerprint(Image, Part);
  key.Recipe = Recipe;
  key.Width = Width(Target);
  key.Height = Height(Target);
  if (Transparent) key.Key = SkinKeyColor;
  return key;
}

}  // namespace

// Integer division drops any leftover pixels. For example, width 100 in 3 frames gives frames 33
// wide, frame 2 is {33,0,66,height}, and column 99 is never part of a frame. A null image gives an
// empty rectangle.
RECT GetFrameRect(TBitmap* Image, int Frame, int FrameCount, bool Stacked) {
  if (!Image) return {};
  const int n = Max(FrameCount, 1);
  if (Stacked) {
    const int fh = Image->Height() / n;
    return {0, (Frame - 1) * fh, Image->Width(), Frame * fh};
  }
  const int fw = Image->Width() / n;
  return {(Frame - 1) * fw, 0, Frame * fw, Image->Height()};
}

std::unique_ptr<TBitmap> GetHMap(const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
                                 int FrameCount, bool Tile, bool Stacked) {
  auto result = NewSurface(Width(Target), Height(Target));
  // A blank bitmap of the target's size is still returned when there is nothing to draw.
  if (!HasPixels(Image) || result->Empty()) return result;
  const RECT frame = GetFrameRect(Image, Frame, FrameCount, Stacked);
  const HDC dst = DCOf(result.get());
  const HDC src = DCOf(Image);
  ForEachSlice(result->Width(), result->Height(), frame, Margins,
               [&](TSlice Kind, const RECT& Dest, const RECT& Source) {
                 // A tiled centre is drawn through the result's own canvas and may run past Dest.
                 // The slices drawn after it paint over that overrun.
                 if (Kind == TSlice::Centre && Tile) {
                   DrawBGbmp(result->Canvas(), Dest, Image, Source);
                 } else {
                   Stretch(dst, Dest, src, Source);
                 }
               });
  return result;
}

void DrawRect2(HDC DC, const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
               int FrameCount, bool Transparent, bool Tile, bool Stacked) {
  if (Inverted(Target) || !HasPixels(Image)) return;
  TFaceKey key = FaceKey(kNineSliceRecipe, Image, GetFrameRect(Image, Frame, FrameCount, Stacked),
                         Target, Transparent);
  // The margins and the tile flag change the composed picture, so they are part of the key; the
  // margins go in as given, before any clamping.
  key.Params = {Margins.left, Margins.top, Margins.right, Margins.bottom, Tile ? 1 : 0};
  DrawFace(DC, Target.left, Target.top, key,
           [&] { return GetHMap(Target, Image, Margins, Frame, FrameCount, Tile, Stacked); });
}

// The ring is drawn straight onto DC with no composed copy. Target only moves the slices, and its
// size decides which margins collapse.
void DrawBorder(HDC DC, const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
                int FrameCount, bool Stacked) {
  if (!HasPixels(Image)) return;
  const RECT frame = GetFrameRect(Image, Frame, FrameCount, Stacked);
  const HDC src = DCOf(Image);
  // The mode is set for the stretched edges and put back when the function returns.
  TStretchMode mode(DC, COLORONCOLOR);
  ForEachSlice(Width(Target), Height(Target), frame, Margins,
               [&](TSlice Kind, const RECT& Dest, const RECT& Source) {
                 if (Kind != TSlice::Centre) {
                   Stretch(DC, Offset(Dest, Target.left, Target.top), src, Source);
                 }
               });
}

void DrawBGbmp(TCanvas* Canvas, const RECT& Target, TBitmap* Image, const RECT& Source) {
  const int w = Width(Source), h = Height(Source);
  if (w <= 0 || h <= 0 || !Canvas || !HasPixels(Image)) return;
  // Tiling a picture onto itself needs the tile kept apart first.
  std::unique_ptr<TBitmap> tile;
  HDC src = DCOf(Image);
  int sx = Source.left, sy = Source.top;
  // A copy is made only when the canvas belongs to Image itself. GetHMap passes the new bitmap's
  // canvas, so no copy is made there.
  if (Canvas == Image->Canvas()) {
    tile = NewSurface(w, h);
    BitBlt(DCOf(tile.get()), 0, 0, w, h, src, sx, sy, SRCCOPY);
    src = DCOf(tile.get());
    sx = sy = 0;
  }
  const HDC dst = Canvas->Handle();
  // Whole tiles are placed from Target's top-left corner. For example, a target 50 wide with a
  // tile 20 wide puts tiles at x = 0, 20 and 40, and the last one reaches 60.
  for (int y = Target.top; y < Target.bottom; y += h) {
    for (int x = Target.left; x < Target.right; x += w)
      BitBlt(dst, x, y, w, h, src, sx, sy, SRCCOPY);
  }
}

void DrawRectTile(TCanvas* Canvas, const RECT& Target, TBitmap* Image, const RECT& Margins,
                  int Frame, int FrameCount, bool Transparent, bool Stacked) {
  if (Inverted(Target) || !Canvas || !HasPixels(Image)) return;
  const RECT f = GetFrameRect(Image, Frame, FrameCount, Stacked);
  const int l = Max(Margins.left, 0), r = Max(Margins.right, 0);
  TFaceKey key = FaceKey(kTileRecipe, Image, f, Target, Transparent);
  // Only the left and right margins shape this face; the top and bottom margins are not used.
  key.Params = {l, r};
  DrawFace(Canvas->Handle(), Target.left, Target.top, key, [&] {
    auto picture = NewSurface(Width(Target), Height(Target));
    // A negative target size ends here with the empty picture.
    if (picture->Empty()) return picture;
    const int W = picture->Width(), H = picture->Height();
    const HDC dst = DCOf(picture.get());
    const HDC src = DCOf(Image);
    // The caps keep their width and are stretched only to the target's height. A margin wider than
    // the target gives a slice that Stretch leaves out.
    Stretch(dst, RECT{0, 0, l, H}, src, RECT{f.left, f.top, f.left + l, f.bottom});
    // The middle repeats at its own width; a frame with no middle left has nothing to repeat.
    const int s = Width(f) - l - r;
    if (s > 0) {
      // For example, W = 95, l = r = 10 and a frame 40 wide give s = 20, so copies start at 10,
      // 30, 50 and 70. The last one reaches 90 and runs into the right cap.
      for (int m = l; m < W - r; m += s) {
        Stretch(dst, RECT{m, 0, m + s, H}, src, RECT{f.left + l, f.top, f.left + l + s, f.bottom});
      }
    }
    // The right cap is drawn last so it covers the middle's overrun.
    Stretch(dst, RECT{W - r, 0, W, H}, src, RECT{f.right - r, f.top, f.right, f.bottom});
    return picture;
  });
}

void DrawRectH(HDC DC, const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
               int FrameCount, bool Stacked) {
  if (Inverted(Target) || !HasPixels(Image)) return;
  const RECT f = GetFrameRect(Image, Frame, FrameCount, Stacked);
  const HDC src = DCOf(Image);
  const RECT& t = Target;
  // A frame wider than the target ignores the margins and is squeezed whole. For example, a
  // 60-wide frame into a 40-wide target is stretched as one piece.
  if (Width(f) > Width(t)) {
    Stretch(DC, t, src, f);
    return;
  }
  const int l = Max(Margins.left, 0), r = Max(Margins.right, 0);
  Stretch(DC, RECT{t.left, t.top, t.left + l, t.bottom}, src,
          RECT{f.left, f.top, f.left + l, f.bottom});
  Stretch(DC, RECT{t.left + l, t.top, t.right - r, t.bottom}, src,
          RECT{f.left + l, f.top, f.right - r, f.bottom});
  Stretch(DC, RECT{t.right - r, t.top, t.right, t.bottom}, src,
          RECT{f.right - r, f.top, f.right, f.bottom});
}

void DrawRectV(HDC DC, const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
               int FrameCount, bool Stacked) {
  if (Inverted(Target) || !HasPixels(Image)) return;
  const RECT f = GetFrameRect(Image, Frame, FrameCount, Stacked);
  const HDC src = DCOf(Image);
  const RECT& t = Target;
  if (Height(f) > Height(t)) {
    Stretch(DC, t, src, f);
    return;
  }
  // These are the vertical counterparts of DrawRectH's caps; each band keeps the target's full
  // width.
  const int tp = Max(Margins.top, 0), b = Max(Margins.bottom, 0);
  Stretch(DC, RECT{t.left, t.top, t.right, t.top + tp}, src,
          RECT{f.left, f.top, f.right, f.top + tp});
  Stretch(DC, RECT{t.left, t.top + tp, t.right, t.bottom - b}, src,
          RECT{f.left, f.top + tp, f.right, f.bottom - b});
  Stretch(DC, RECT{t.left, t.bottom - b, t.right, t.bottom}, src,
          RECT{f.left, f.bottom - b, f.right, f.bottom});
}

std::unique_ptr<TBitmap> GetThumbMap(const RECT& Target, TBitmap* Image, const RECT& Margins,
                                     int Frame, int FrameCount, bool Stacked) {
  auto result = NewSurface(Width(Target), Height(Target));
  // Stacked strips give only the blank bitmap, so the frame below is always read side by side.
  if (Stacked || !HasPixels(Image) || result->Empty()) return result;
  const RECT f = GetFrameRect(Image, Frame, FrameCount, false);
  const int W = result->Width(), H = result->Height();
  const int t = Max(Margins.top, 0), b = Max(Margins.bottom, 0);
  const HDC dst = DCOf(result.get());
  const HDC src = DCOf(Image);
  // Each band maps the frame's full width onto W; only the middle band's height changes. For
  // example, H = 30 with t = b = 4 stretches the frame's middle rows into rows 4 to 26.
  Stretch(dst, RECT{0, 0, W, t}, src, RECT{f.left, f.top, f.right, f.top + t});
  Stretch(dst, RECT{0, t, W, H - b}, src, RECT{f.left, f.top + t, f.right, f.bottom - b});
  Stretch(dst, RECT{0, H - b, W, H}, src, RECT{f.left, f.bottom - b, f.right, f.bottom});
  return result;
}

void DrawRect1(HDC DC, const RECT& Target, TBitmap* Image, int Frame, int FrameCount,
               bool Transparent) {
  if (Inverted(Target) || !HasPixels(Image)) return;
  const RECT f = GetFrameRect(Image, Frame, FrameCount, false);
  // An opaque draw goes straight to DC under COLORONCOLOR, and the DC's old mode comes back
  // afterwards. A transparent one is first stretched into a picture of the target's size and then
  // drawn keyed on SkinKeyColor.
  if (!Transparent) {
    TStretchMode mode(DC, COLORONCOLOR);
    Stretch(DC, Target, DCOf(Image), f);
    return;
  }
  DrawFace(DC, Target.left, Target.top, FaceKey(kStretchRecipe, Image, f, Target, true), [&] {
    auto picture = NewSurface(Width(Target), Height(Target));
    Stretch(DCOf(picture.get()), RECT{0, 0, picture->Width(), picture->Height()}, DCOf(Image), f);
    return picture;
  });
}

void DrawRect3(HDC DC, const RECT& Target, TBitmap* Image, int Frame, int FrameCount,
               bool Transparent) {
  if (Inverted(Target) || !HasPixels(Image)) return;
  const RECT f = GetFrameRect(Image, Frame, FrameCount, false);
  const int fw = Width(f), fh = Height(f);
  // Integer division truncates toward zero. For example, target width 50 and frame width 71 give x
  // = left - 10, so the frame overhangs by 10 on the left and 11 on the right.
  const int x = Target.left + (Width(Target) - fw) / 2;
  const int y = Target.top + (Height(Target) - fh) / 2;
  if (Transparent) {
    DrawTransparentPart(DC, x, y, fw, fh, Image, f.left, f.top, SkinKeyColor);
  } else {
    BitBlt(DC, x, y, fw, fh, DCOf(Image), f.left, f.top, SRCCOPY);
  }
}

TBitmap* BG() {
  // The static is built once on first call and destroyed at program exit.
  static const std::unique_ptr<TBitmap> bg = [] {
    auto b = std::make_unique<TBitmap>();
    SetStretchBltMode(b->Canvas()->Handle(), COLORONCOLOR);
    return b;
  }();
  return bg.get();
}
