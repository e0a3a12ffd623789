// Colours against the system, and the drawing tools TFont, TPen and TBrush.
#include <cstring>

#include "Graphics.h"

// Maps framework colours to GDI colour values and implements the font, pen and brush wrappers,
// each of which keeps its settings in fields and builds its GDI handle only when Handle() is
// called. Setters that change what the handle would look like call ShapeChanged, which marks the
// handle stale and fires OnChange. Setters that do not, such as font colour and pen mode, only
// fire OnChange. The next Handle() call replaces the stale handle with one built from the current
// fields, and Assign copies settings between objects of the same class.
VODED_CLASS(EOutOfResources)
VODED_CLASS(EResNotFound)

COLORREF ColorToRGB(TColor Color) {
  // For a value IsSystemColor accepts, only the low byte goes to GetSysColor as the index, so the
  // colour follows the system setting. Any other value is used unchanged as a COLORREF.
  if (IsSystemColor(Color)) return GetSysColor(Color & 0xFF);
  return static_cast<COLORREF>(Color);
}

VODED_CLASS(TGraphicsObject)

void TGraphicsObject::Changed() {
  if (FOnChange) FOnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TFont

VODED_BEGIN_CLASS(TFont)
    .Property("Charset", &TFont::Charset, &TFont::SetCharset, CharsetTypeInfo())
    .Property("Color", &TFont::Color, &TFont::SetColor, ColorTypeInfo())
    .Property("Height", &TFont::Height, &TFont::SetHeight)
    .Property("Name", &TFont::Name, &TFont::SetName)
    .Property("Pitch", &TFont::Pitch, &TFont::SetPitch)
    .Property("Size", &TFont::Size, &TFont::SetSize)
    .Property("Style", &TFont::Style, &TFont::SetStyle) VODED_END_CLASS

    TFont::TFont() = default;

// The old handle lives on until the next Handle() call, so whoever has it selected (a canvas,
// a control after WM_SETFONT) can let go of it in its OnChange handler first.
void TFont::ShapeChanged() {
  FStale = true;
  Changed();
}

HFONT TFont::Handle() {
  // Rebuilds when there is no handle yet or a shape setter ran since the last build. FHandle.Reset
  // puts the new handle in place of the previous one.
  if (!FHandle || FStale) {
    const LOGFONTA font = LogFont();
    FHandle.Reset(CreateFontIndirectA(&font));
    FStale = false;
  }
  return FHandle.Get();
}

LOGFONTA TFont::LogFont() const {
  LOGFONTA font{};
  font.lfHeight = FHeight;
  // Only two weights are produced. SetLogFont reads any weight at or above FW_BOLD back as bold,
  // so a LOGFONT with weight 900 comes back out with FW_BOLD (700).
  font.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = FStyle.Contains(fsItalic);
  font.lfUnderline = FStyle.Contains(fsUnderline);
  font.lfStrikeOut = FStyle.Contains(fsStrikeOut);
  font.lfCharSet = FCharset;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = FPitch == fpFixed      ? FIXED_PITCH
                          : FPitch == fpVariable ? VARIABLE_PITCH
                                                 : DEFAULT_PITCH;
  // The array is zero-initialised and at most LF_FACESIZE - 1 characters are copied, so the last
  // byte stays zero and a longer name is cut.
  std::strncpy(font.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
  return font;
}

void TFont::SetLogFont(const LOGFONTA& Font) {
  FName.assign(Font.lfFaceName, strnlen(Font.lfFaceName, LF_FACESIZE));
  FHeight = Font.lfHeight;
  TFontStyles style;
  if (Font.lfWeight >= FW_BOLD) style.Include(fsBold);
  if (Font.lfItalic) style.Include(fsItalic);
  if (Font.lfUnderline) style.Include(fsUnderline);
  if (Font.lfStrikeOut) style.Include(fsStrikeOut);
  FStyle = style;
  FCharset = Font.lfCharSet;
  const int pitch = Font.lfPitchAndFamily & 3;
  FPitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
  // Runs even when nothing differs, so every SetLogFont call forces a new handle on the next
  // Handle().
  ShapeChanged();
}

void TFont::SetName(const String& Value) {
  if (Value.empty() || Value == FName) return;
  FName = Value;
  ShapeChanged();
}

void TFont::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  ShapeChanged();
}

int TFont::Size() const {
  // Negative heights are character heights in pixels. At 96 pixels per inch, a height of -16 gives
  // -MulDiv(-16, 72, 96) = 12 points.
  return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int Value) {
  SetHeight(-MulDiv(Value, FPixelsPerInch, 72));
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  // FColor is not part of the LOGFONT, so the handle stays valid and only listeners are told.
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  ShapeChanged();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  ShapeChanged();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == FPitch) return;
  FPitch = Value;
  ShapeChanged();
}

void TFont::Assign(TPersistent* Source) {
  if (auto* font = dynamic_cast<TFont*>(Source)) {
    // The height is rescaled from the source's pixels per inch to this font's, which keeps the
    // point size. For example, -16 at 96 becomes MulDiv(-16, 120, 96) = -20 at 120.
    const int height = MulDiv(font->FHeight, FPixelsPerInch, font->FPixelsPerInch);
    // Compares against the rescaled height, so fonts with equal point sizes at different pixels
    // per inch count as the same shape.
    if (FName == font->FName && FHeight == height && FStyle == font->FStyle &&
        FCharset == font->FCharset && FPitch == font->FPitch) {
      // Same shape: the handle stays (painters assign a control's font on every paint).
      SetColor(font->FColor);
      return;
    }
    FName = font->FName;
    FHeight = height;
    FColor = font->FColor;
    FStyle = font->FStyle;
    FCharset = font->FCharset;
    FPitch = font->FPitch;
    ShapeChanged();
    return;
  }
  TGraphicsObject::Assign(Source);
}

// ---------------------------------------------------------------------------------------------
// TPen

VODED_BEGIN_CLASS(TPen)
    .Property("Color", &TPen::Color, &TPen::SetColor, ColorTypeInfo())
    .Property("Mode", &TPen::Mode, &TPen::SetMode)
    .Property("Style", &TPen::Style, &TPen::SetStyle)
    .Property("Width", &TPen::Width, &TPen::SetWidth) VODED_END_CLASS

    void TPen::ShapeChanged() {
  FStale = true;
  Changed();
}

HPEN TPen::Handle() {
  if (!FHandle || FStale) {
    // Indexed by FStyle, so the TPenStyle enumerators must match this table's order, from PS_SOLID
    // to PS_INSIDEFRAME.
    static constexpr int kStyles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                      PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    FHandle.Reset(CreatePen(kStyles[FStyle], FWidth, ColorToRGB(FColor)));
    FStale = false;
  }
  return FHandle.Get();
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  ShapeChanged();
}

void TPen::SetWidth(int Value) {
  if (Value < 0 || Value == FWidth) return;
  FWidth = Value;
  ShapeChanged();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  ShapeChanged();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  // The mode is not an argument to CreatePen, so the pen keeps its handle.
  Changed();
}

void TPen::Assign(TPersistent* Source) {
  if (auto* pen = dynamic_cast<TPen*>(Source)) {
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    FMode = pen->FMode;
    ShapeChanged();
    return;
  }
  TGraphicsObject::Assign(Source);
}

// ---------------------------------------------------------------------------------------------
// TBrush

VODED_BEGIN_CLASS(TBrush)
    .Property("Color", &TBrush::Color, &TBrush::SetColor, ColorTypeInfo())
    .Property("Style", &TBrush::Style, &TBrush::SetStyle) VODED_END_CLASS

    TBrush::TBrush() = default;
TBrush::~TBrush() = default;

void TBrush::ShapeChanged() {
  FStale = true;
  Changed();
}

HBRUSH TBrush::Handle() {
  if (!FHandle || FStale) {
    HBRUSH brush = nullptr;
    // A non-empty bitmap takes priority: the brush repeats the bitmap, and FStyle and FColor are
    // ignored until the bitmap is removed.
    if (FBitmap && !FBitmap->Empty()) {
      brush = CreatePatternBrush(FBitmap->Handle());
    } else if (FStyle == bsClear) {
      LOGBRUSH hollow{BS_HOLLOW, 0, 0};
      brush = CreateBrushIndirect(&hollow);
    } else if (FStyle == bsSolid) {
      brush = CreateSolidBrush(ColorToRGB(FColor));
    } else {
      static constexpr int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                         HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
      // bsHorizontal maps to index 0, the next enumerator maps to HS_VERTICAL, and so on. The six
      // hatch styles must stay contiguous and in this order.
      brush = CreateHatchBrush(kHatches[FStyle - bsHorizontal], ColorToRGB(FColor));
    }
    FHandle.Reset(brush);
    FStale = false;
  }
  return FHandle.Get();
}

void TBrush::SetColor(TColor Value) {
  // On a clear brush, the call always acts, even with the same colour, because it switches the
  // brush to solid. A clear brush given its own colour becomes a solid brush of that colour.
  if (Value == FColor && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  ShapeChanged();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  ShapeChanged();
}

void TBrush::SetBitmap(TBitmap* Value) {
  // The brush stores only its own TBitmap, created on first use and assigned from the argument, so
  // the caller's pointer is not kept. A null or empty argument drops the pattern.
  if (Value && !Value->Empty()) {
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(Value);
  } else {
    FBitmap.reset();
  }
  ShapeChanged();
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* brush = dynamic_cast<TBrush*>(Source)) {
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    if (brush->FBitmap) {
      if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
      FBitmap->Assign(brush->FBitmap.get());
    } else {
      FBitmap.reset();
    }
    ShapeChanged();
    return;
  }
  TGraphicsObject::Assign(Source);
}
