// TCanvas: drawing on a device context, and the TGraphic base.
#include <climits>

#include "Graphics.h"

VODED_CLASS(TCanvas)

namespace {

// Indexed directly by the pen's Mode in RequiredState, one raster-2 code per pen mode.
constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                         R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                         R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                         R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};

int ClampCount(std::size_t n) {
  // The Win32 calls take int counts, so larger sizes are capped at INT_MAX.
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

}  // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()) {
  // Each tool's change handler keeps what is selected into the DC in step with the tool.
  FFont->SetOnChange(MakeMethod<&TCanvas::FontChanged>(this));
  FPen->SetOnChange(MakeMethod<&TCanvas::PenChanged>(this));
  FBrush->SetOnChange(MakeMethod<&TCanvas::BrushChanged>(this));
}

TCanvas::~TCanvas() {
  // Puts the DC's original objects back before the canvas goes away.
  DeselectHandles();
}

HDC TCanvas::Handle() {
  // The first call creates the DC through CreateHandle and throws if none results.
  RequiredState(csHandleValid);
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (Value == FHandle) return;
  // The old DC gets its original objects back first. The cleared state then makes every tool
  // reselect lazily on the new DC.
  DeselectHandles();
  FHandle = Value;
  if (FHandle) FState |= csHandleValid;
}

void TCanvas::DeselectHandles() {
  if (FHandle) {
    // Restores what the DC held before the canvas first selected its own objects, so the canvas's
    // font, pen and brush are not left selected in it.
    if (FOldFont) SelectObject(FHandle, FOldFont);
    if (FOldPen) SelectObject(FHandle, FOldPen);
    if (FOldBrush) SelectObject(FHandle, FOldBrush);
  }
  FOldFont = FOldPen = FOldBrush = nullptr;
  FHandle = nullptr;
  FState = 0;
}

void TCanvas::RequiredState(unsigned Required) {
  // Only missing bits are handled. With handle and font already valid, a request for handle, font
  // and brush selects the brush alone.
  unsigned needed = Required & ~FState;
  if (needed == 0) return;
  if (needed & csHandleValid) {
    CreateHandle();
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
    FState |= csHandleValid;
  }
  if (needed & csFontValid) {
    HGDIOBJ old = SelectObject(FHandle, FFont->Handle());
    // Only the first old object is kept, because it is the DC's original; later selects would hand
    // back the canvas's own earlier handles.
    if (!FOldFont) FOldFont = old;
    SetTextColor(FHandle, ColorToRGB(FFont->Color()));
    FState |= csFontValid;
  }
  if (needed & csPenValid) {
    HGDIOBJ old = SelectObject(FHandle, FPen->Handle());
    if (!FOldPen) FOldPen = old;
    SetROP2(FHandle, kRop2[FPen->Mode()]);
    FState |= csPenValid;
  }
  if (needed & csBrushValid) {
    HGDIOBJ old = SelectObject(FHandle, FBrush->Handle());
    if (!FOldBrush) FOldBrush = old;
    // Text and hatches are drawn on the brush colour, or transparently for a clear brush.
    SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
    // Only a solid brush paints an opaque background behind text and hatches.
    SetBkMode(FHandle, FBrush->Style() == bsSolid ? OPAQUE : TRANSPARENT);
    FState |= csBrushValid;
  }
}

// A changed tool goes back to what the DC had, so that the tool may delete its old handle; the
// next drawing call selects the new one.
void TCanvas::FontChanged(TObject*) {
  if ((FState & csFontValid) && FHandle && FOldFont) SelectObject(FHandle, FOldFont);
  FState &= ~csFontValid;
}

void TCanvas::PenChanged(TObject*) {
  if ((FState & csPenValid) && FHandle && FOldPen) SelectObject(FHandle, FOldPen);
  FState &= ~csPenValid;
}

void TCanvas::BrushChanged(TObject*) {
  if ((FState & csBrushValid) && FHandle && FOldBrush) SelectObject(FHandle, FOldBrush);
  FState &= ~csBrushValid;
}

void TCanvas::Refresh() {
  // Forces all three tools to be selected again before the next drawing call.
  FontChanged(nullptr);
  PenChanged(nullptr);
  BrushChanged(nullptr);
}

void TCanvas::Changing() {
  // Each drawing call is bracketed by Changing and Changed so observers can react before and
  // after.
  if (FOnChanging) FOnChanging(this);
}

void TCanvas::Changed() {
  if (FOnChange) FOnChange(this);
}

void TCanvas::Lock() {
  FLock.lock();
  // FLockCount follows each successful lock.
  ++FLockCount;
}

void TCanvas::Unlock() {
  --FLockCount;
  FLock.unlock();
}

bool TCanvas::TryLock() {
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}

POINT TCanvas::PenPos() {
  RequiredState(csHandleValid);
  POINT p{};
  // Reads the current position by moving to 0,0 and receiving the previous one, then moves
  // straight back.
  MoveToEx(FHandle, 0, 0, &p);
  MoveToEx(FHandle, p.x, p.y, nullptr);
  return p;
}

void TCanvas::FillRect(const RECT& Rect) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  ::FillRect(FHandle, &Rect, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const RECT& Rect) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  ::FrameRect(FHandle, &Rect, FBrush->Handle());
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Rectangle(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Ellipse(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Polygon(std::span<const POINT> Points) {
  // An empty span returns before any notification or DC work.
  if (Points.empty()) return;
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Polygon(FHandle, Points.data(), ClampCount(Points.size()));
  Changed();
}

void TCanvas::Polyline(std::span<const POINT> Points) {
  if (Points.empty()) return;
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Polyline(FHandle, Points.data(), ClampCount(Points.size()));
  Changed();
}

void TCanvas::MoveTo(int X, int Y) {
  RequiredState(csHandleValid);
  MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::LineTo(FHandle, X, Y);
  Changed();
}

void TCanvas::DrawFocusRect(const RECT& Rect) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  ::DrawFocusRect(FHandle, &Rect);
  Changed();
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  ::ExtTextOutA(FHandle, X, Y, 0, nullptr, Text.data(), ClampCount(Text.size()), nullptr);
  // Leaves the pen at the end of the text, so the next TextOut continues from there.
  MoveTo(X + TextWidth(Text), Y);
  Changed();
}

void TCanvas::TextRect(const RECT& Rect, int X, int Y, const String& Text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  UINT options = ETO_CLIPPED;
  // With a clear brush, Rect is only clipped; otherwise it is also filled with the background
  // colour taken from the brush.
  if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
  ::ExtTextOutA(FHandle, X, Y, options, &Rect, Text.data(), ClampCount(Text.size()), nullptr);
  Changed();
}

SIZE TCanvas::TextExtent(const String& Text) {
  RequiredState(csHandleValid | csFontValid);
  SIZE size{};
  GetTextExtentPoint32A(FHandle, Text.data(), ClampCount(Text.size()), &size);
  return size;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  // A null or empty graphic does nothing and raises no notifications.
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequiredState(csHandleValid);
  // Draws at the graphic's own size, while StretchDraw uses the given rectangle.
  Graphic->Draw(this, RECT{X, Y, X + Graphic->Width(), Y + Graphic->Height()});
  Changed();
}

void TCanvas::StretchDraw(const RECT& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequiredState(csHandleValid);
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const RECT& Dest, TCanvas* Canvas, const RECT& Source) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  // Asking for the source handle may create the source canvas's DC. StretchBlt scales when the two
  // rectangles differ in size, and uses FCopyMode as its raster operation.
  HDC source = Canvas->Handle();
  ::StretchBlt(FHandle, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, source,
               Source.left, Source.top, Source.right - Source.left, Source.bottom - Source.top,
               static_cast<DWORD>(FCopyMode));
  Changed();
}

void TCanvas::BrushCopy(const RECT& Dest, TBitmap* Bitmap, const RECT& Source, TColor Color) {
  if (!Bitmap || Bitmap->Empty()) return;
  const int w = Dest.right - Dest.left, h = Dest.bottom - Dest.top;
  // An empty or inverted target rectangle draws nothing.
  if (w <= 0 || h <= 0) return;
  // The source part, at the target size, in a bitmap of our own; the key colour's pixels
  // are then replaced by the brush through a mask of them.
  TBitmap part(w, h, pf24bit);
  // The copy is already scaled to the target size, so the mask and the final blit work at w by h.
  part.Canvas()->CopyRect(RECT{0, 0, w, h}, Bitmap->Canvas(), Source);
  TBitmap mask;
  mask.Assign(&part);
  mask.Mask(Color);

  TCanvas* partCanvas = part.Canvas();
  partCanvas->SetBrush(FBrush.get());
  partCanvas->RequiredState(csHandleValid | csBrushValid);
  HDC partDC = partCanvas->Handle();
  // With text black and background white, the mask's set pixels act as white and the rest as
  // black. The raster operation then puts the brush where the mask is set and keeps the part's
  // pixels elsewhere.
  SetTextColor(partDC, RGB(0, 0, 0));
  SetBkColor(partDC, RGB(255, 255, 255));
  constexpr DWORD kPatternWhereSourceSet = 0x00E20746;  // DSPDxax
  ::BitBlt(partDC, 0, 0, w, h, mask.Canvas()->Handle(), 0, 0, kPatternWhereSourceSet);

  Changing();
  RequiredState(csHandleValid);
  ::BitBlt(FHandle, Dest.left, Dest.top, w, h, partDC, 0, 0, static_cast<DWORD>(FCopyMode));
  Changed();
}

TColor TCanvas::Pixels(int X, int Y) {
  RequiredState(csHandleValid);
  return static_cast<TColor>(::GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  Changing();
  RequiredState(csHandleValid);
  ::SetPixel(FHandle, X, Y, ColorToRGB(Color));
  Changed();
}

RECT TCanvas::ClipRect() {
  RequiredState(csHandleValid);
  RECT r{};
  // GetClipBox reports the clip bounds in the DC's logical coordinates.
  GetClipBox(FHandle, &r);
  return r;
}

// ---------------------------------------------------------------------------------------------
// TGraphic

VODED_CLASS(TGraphic)

void TGraphic::SetTransparent(bool Value) {
  // Changed fires only on a real change.
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed();
}

void TGraphic::Changed() {
  // FModified is set before the handler runs, so the handler already sees it.
  FModified = true;
  if (FOnChange) FOnChange(this);
}

void TGraphic::LoadFromFile(const String& FileName) {
  // fmShareDenyWrite still lets others read the file while it loads.
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TGraphic::DefineProperties(TFiler* Filer) {
  // The last argument tells the filer whether there is data; an empty graphic writes none.
  Filer->DefineBinaryProperty("Data", MakeMethod<&TGraphic::ReadData>(this),
                              MakeMethod<&TGraphic::WriteData>(this), !Empty());
}

void TGraphic::ReadData(TStream* Stream) {
  LoadFromStream(Stream);
}

void TGraphic::WriteData(TStream* Stream) {
  SaveToStream(Stream);
}
