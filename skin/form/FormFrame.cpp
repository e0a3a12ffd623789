// The skinned frame: non-client size, the four borders and the title strip painted from the
// skin's frame pieces, and the window region cut from their magenta pixels.
#include <optional>

#include "SkinDraw.h"
#include "Vuvadidform.h"

// Draws the skinned window's non-client area and shapes its window region from the skin's border
// pieces. WM_NCCALCSIZE shrinks the client rectangle by the border and menu-strip sizes. UpdateNc
// paints the side and bottom borders onto the window DC, and DrawFLine composes the title strip in
// an off-screen frame buffer and copies it in one blit. Each border is nine-sliced into a bitmap
// cached per size and active look, and painting, region cutting and getClipMap all reuse it.
// DrawFLine reads FWindowWidth and FWindowHeight, so UpdateNc or getClipMap must set them first.
// TWindowFrameDC holds the window DC for one paint.
TWindowFrameDC::TWindowFrameDC(HWND Window) noexcept : FWindow(Window), FDC(GetWindowDC(Window)) {
  if (FDC) GdiCount::Created(TGdiKind::DC);
}

// The DC is released and counted only when the constructor got one, so the GDI count stays
// balanced.
TWindowFrameDC::~TWindowFrameDC() {
  if (FDC) {
    ReleaseDC(FWindow, FDC);
    GdiCount::Destroyed(TGdiKind::DC);
  }
}

namespace {

// Any number other than 1 to 3 falls through to the bottom border, so 4 and out-of-range values
// both give BorderBottom.
TDataSkinBorder* BorderPiece(TSkinData* SkinData, int Border) {
  switch (Border) {
    case 1:
      return SkinData->BorderLeft.get();
    case 2:
      return SkinData->BorderRight.get();
    case 3:
      return SkinData->BorderTop.get();
    default:
      return SkinData->BorderBottom.get();
  }
}

}  // namespace

// Border n (1 left, 2 right, 3 top, 4 bottom) nine-sliced to Width x Height in the active or
// inactive look; nullptr when there is nothing to draw.
static std::unique_ptr<TBitmap> BorderMap(TSkinData* SkinData, int Border, int Width, int Height,
                                          bool Active) {
  if (!SkinData || Width <= 0 || Height <= 0) return nullptr;
  TDataSkinBorder* piece = BorderPiece(SkinData, Border);
  if (!piece || !piece->Bitmap || piece->Bitmap->Empty()) return nullptr;
  // Frame 1 is the active look. An inactive window uses frame 2 unless the piece has one frame:
  // FrameCount 2 and inactive gives 2, FrameCount 1 and inactive gives 1.
  int frame = (Active || piece->FrameCount == 1) ? 1 : 2;
  RECT target{0, 0, Width, Height};
  // The last flag is true for the top and bottom borders (3 and 4) and false for the two sides.
  return GetHMap(target, piece->Bitmap.get(), piece->Margins, frame, piece->FrameCount,
                 piece->Tile != 1, Border >= 3);
}

void TVuvAdidForm::WMNCCalcSize(TMessage& Message) {
  // The proposed window rectangle, before the window's own procedure turns it into a client
  // rectangle: the WINDOWPOS of a frame-only change need not carry a real position or size.
  RECT proposed{};
  auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
  if (Message.WParam && params) proposed = params->rgrc[0];
  // Default overwrites rgrc[0], which is why the proposed rectangle is copied before it.
  Default(Message);
  if (!Message.WParam || !params) {
    Message.Result = 0;
    return;
  }
  // A maximised or minimised MDI child, or a borderless window, keeps the client rectangle the
  // window procedure computed.
  if ((IsMDIChild() && FWindowState != swsNormal) || FBorderStyle == sbsNone) {
    params->rgrc[1] = params->rgrc[0];
    Message.Result = WVR_VALIDRECTS;
    return;
  }
  // Example: proposed {0,0,400,300} with borders 4, 30, 4, 4 and a 20-pixel menu gives the client
  // {4,50,396,296}.
  RECT client{proposed.left + FLeftWidth, proposed.top + FTopHeight + FMenuHeight,
              proposed.right - FRightWidth, proposed.bottom - FBottomHeight};
  // A minimised window is smaller than its frame: the client rectangle stays empty, never
  // inside out.
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
  params->rgrc[0] = client;
  params->rgrc[1] = client;
  Message.Result = WVR_VALIDRECTS;
}

void TVuvAdidForm::WMNCPaint(TMessage& Message) {
  UpdateStyle(true);
  // With non-client painting disabled, nothing is drawn and Default is not called either.
  if (FSkinData->NcPaintEnabled == 0) {
    Message.Result = 0;
    return;
  }
  if ((IsMDIChild() && FWindowState == swsMax) || FBorderStyle == sbsNone) {
    Default(Message);
    return;
  }
  UpdateNc(nullptr);
  Message.Result = 0;
}

void TVuvAdidForm::UpdateNc(HDC DC) {
  // Only a skinned form, or one whose skin is changing, paints its own frame.
  if (FState != fsSkinned && FState != fsSkinChanging) return;
  if (FBorderStyle == sbsNone || (IsMDIChild() && FWindowState == swsMax)) return;
  if (!FSkinData) return;
  // The window DC is taken only when the caller passed none. The optional releases it on every
  // return, including those inside the try block.
  std::optional<TWindowFrameDC> own;
  if (!DC) {
    own.emplace(FHandle);
    DC = own->Get();
    if (!DC) return;
  }
  try {
    RECT wr{};
    if (!GetWindowRect(FHandle, &wr)) return;
    // DrawFLine reads these fields, so they must be stored before it runs.
    FWindowRect = wr;
    int W = wr.right - wr.left, H = wr.bottom - wr.top;
    FWindowWidth = W;
    FWindowHeight = H;
    if (FWindowState == swsMin) {
      DrawFLine(DC);
    } else {
      int L = FLeftWidth, T = FTopHeight, R = FRightWidth, B = FBottomHeight;
      // The side borders span the full height. DrawFLine then covers their top T rows with the
      // same images, and the bottom border fits between the sides.
      Drawborder(1, RECT{0, 0, L, H}, DC);
      Drawborder(2, RECT{W - R, 0, W, H}, DC);
      Drawborder(4, RECT{L, H - B, W - R, H}, DC);
      DrawFLine(DC);
      // This is the menu strip below the title. Without a menu bar, it is filled with the face
      // brush whenever it has height and width.
      RECT strip{L, T, W - R, T + FMenuHeight};
      if (FMenuBar)
        FMenuBar->DrawMenu(DC, strip);
      else if (FMenuHeight > 0 && strip.right > strip.left)
        FillRect(DC, &strip, FSkinData->FaceBrush.Get());
    }
    FHotObject = nullptr;
  } catch (...) {
    // A failed paint leaves the frame as it was; the DC is released all the same.
  }
}

TBitmap* TVuvAdidForm::BorderImage(int Border, int W, int H) {
  bool active = FActive != 0;
  // Border must be 1 to 4. A null result is cached as a null Map, so the next call tries again.
  TBorderMap& cached = FBorderMaps[Border - 1];
  if (!cached.Map || cached.Width != W || cached.Height != H || cached.Active != active) {
    cached.Map = BorderMap(FSkinData, Border, W, H, active);
    cached.Width = W;
    cached.Height = H;
    cached.Active = active;
  }
  return cached.Map.get();
}

void TVuvAdidForm::Drawborder(int Border, const RECT& Rect, HDC DC) {
  int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  // A zero size reaches BorderMap, which returns nullptr for it. Only a negative size stops here.
  if (w < 0 || h < 0) return;
  TBitmap* map = BorderImage(Border, w, h);
  if (!map) return;
  BitBlt(DC, Rect.left, Rect.top, w, h, map->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TVuvAdidForm::DrawFLine(HDC DC) {
  int W = FWindowWidth, T = FTopHeight;
  RECT caption{};
  if (FWindowState == swsMin) {
    // A minimised window buffers its whole rectangle on a button-face background, and the caption
    // takes the top T rows.
    FFrameBuffer->SetSize(W, FWindowHeight);
    TCanvas* canvas = FFrameBuffer->Canvas();
    canvas->Brush()->SetColor(FSkinData->Colors[csButtonFace]);
    canvas->FillRect(RECT{0, 0, W, FWindowHeight});
    caption = RECT{0, 0, W, T};
  } else {
    FFrameBuffer->SetSize(W, T);
    // The ends of the strip show the tops of the side borders just painted on DC; they are
    // taken from the same images rather than read back from the window, which is slow.
    HDC buffer = FFrameBuffer->Canvas()->Handle();
    // Asking for the full window height matches the size Drawborder(1) used, so the cached image
    // is reused and only its top T rows are copied.
    if (TBitmap* left = BorderImage(1, FLeftWidth, FWindowHeight))
      BitBlt(buffer, 0, 0, FLeftWidth, T, left->Canvas()->Handle(), 0, 0, SRCCOPY);
    if (TBitmap* right = BorderImage(2, FRightWidth, FWindowHeight))
      BitBlt(buffer, W - FRightWidth, 0, FRightWidth, T, right->Canvas()->Handle(), 0, 0, SRCCOPY);
    caption = RECT{FLeftWidth, 0, W - FRightWidth, T};
  }
  // A zero width or height leaves the buffer empty, and then nothing is copied to DC.
  if (FFrameBuffer->Empty()) return;
  TCanvas* canvas = FFrameBuffer->Canvas();
  Drawborder(3, caption, canvas->Handle());
  DrawLine(canvas, caption);
  SetSysbtnRect();
  DrawAllSysbtn(canvas, caption);
  // The whole strip reaches the window in one copy, so its parts appear together.
  BitBlt(DC, 0, 0, FFrameBuffer->Width(), FFrameBuffer->Height(), canvas->Handle(), 0, 0, SRCCOPY);
  SetBkMode(DC, OPAQUE);
}

void TVuvAdidForm::Cropwindow() {
  if (FState == fsDestroyed || !FSkinFrame) return;
  RECT wr{};
  if (!GetWindowRect(FHandle, &wr)) return;
  int W = wr.right - wr.left, H = wr.bottom - wr.top;
  if (W <= 0 || H <= 0) return;
  if (IsMDIChild() && FWindowState != swsNormal) return;
  // The region is kept when the size is unchanged. MDI children and a changing skin rebuild it
  // every time.
  if (FRegionSet && W == FRegionWidth && H == FRegionHeight && !IsMDIChild() &&
      FState != fsSkinChanging)
    return;
  FRegionSet = 0;

  TDataSkinBorder* pieces[4] = {FSkinData->BorderLeft.get(), FSkinData->BorderRight.get(),
                                FSkinData->BorderTop.get(), FSkinData->BorderBottom.get()};
  bool shaped = false;
  // The window counts as shaped when any piece has a nonzero Trans.
  for (TDataSkinBorder* piece : pieces)
    if (piece && piece->Trans) shaped = true;

  TOwnedRegion region;
  if (!shaped) {
    region = TOwnedRegion(CreateRectRgn(0, 0, W, H));
  } else {
    FRegionWidth = W;
    FRegionHeight = H;
    int L = FLeftWidth, T = FTopHeight, R = FRightWidth, B = FBottomHeight;
    // The region starts as the client interior, and each border part is added to it.
    region = TOwnedRegion(CreateRectRgn(L, T, W - R, H - B));
    if (FBorderStyle != sbsNone) {
      struct Part {
        int Border;
        RECT Place;
        bool MayShape;
      };
      // The top part sits between the sides, as the caption does in DrawFLine, so its cached image
      // is shared.
      const Part parts[4] = {{1, {0, 0, L, H}, H > 1},
                             {2, {W - R, 0, W, H}, H > 1},
                             {4, {L, H - B, W - R, H}, B >= 2},
                             {3, {L, 0, W - R, T}, T > 1 && W - L - R > 0}};
      for (const Part& part : parts) {
        const RECT& p = part.Place;
        // Parts run in the order 1, 2, 4, 3 while pieces is ordered left, right, top, bottom.
        // Border 4 maps to index 3 and border 3 to index 2.
        TDataSkinBorder* piece = pieces[part.Border == 4 ? 3 : part.Border - 1];
        TOwnedRegion add;
        TBitmap* map = nullptr;
        // Only Trans equal to 1 cuts the piece's shape. Any other value adds the part's full
        // rectangle.
        if (part.MayShape && piece && piece->Trans == 1)
          map = BorderImage(part.Border, p.right - p.left, p.bottom - p.top);
        if (map)
          add = BitmapToRegion(map, p.left, p.top, SkinKeyColor, 1, 1, 1);
        else
          add = TOwnedRegion(CreateRectRgn(p.left, p.top, p.right, p.bottom));
        // A part whose region could not be made is left out, and the union is built from the rest.
        if (add) CombineRgn(region.Get(), region.Get(), add.Get(), RGN_OR);
      }
    }
  }
  if (!region) return;
  // The window's procedure runs inside SetWindowRgn and may free this object.
  std::weak_ptr<bool> alive = FLifeToken;
  HRGN installed = region.Get();
  // On success, the system owns the region. On failure, it is still this object's to delete.
  const BOOL ok = SetWindowRgn(FHandle, region.Release(), TRUE);
  if (!ok) DeleteObject(installed);  // still ours
  if (alive.expired()) return;
  FRegion = ok ? installed : nullptr;
  FRegionSet = ok ? 1 : 0;
}

void TVuvAdidForm::Uncropwindow() {
  if (!FRegionSet) return;
  FRegion = nullptr;
  FRegionSet = 0;
  // The window is redrawn at once only for an MDI child.
  SetWindowRgn(FHandle, nullptr, IsMDIChild() ? TRUE : FALSE);
}

void TVuvAdidForm::getClipMap(TBitmap* Bitmap) {
  RECT wr{};
  if (!Bitmap || !GetWindowRect(FHandle, &wr)) return;
  int W = wr.right - wr.left, H = wr.bottom - wr.top;
  Bitmap->SetSize(W, H);
  TCanvas* canvas = Bitmap->Canvas();
  // Parts without a border image show the button-face fill.
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(RECT{0, 0, W, H});
  FWindowRect = wr;
  FWindowWidth = W;
  FWindowHeight = H;
  HDC dc = canvas->Handle();
  Drawborder(1, RECT{0, 0, FLeftWidth, H}, dc);
  Drawborder(2, RECT{W - FRightWidth, 0, W, H}, dc);
  DrawFLine(dc);
  Drawborder(4, RECT{FLeftWidth, H - FBottomHeight, W - FRightWidth, H}, dc);
}
