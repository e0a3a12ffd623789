// Graphics: colours resolved against the system, drawing tools (font, pen, brush), canvases on
// any device context, and the graphic classes TBitmap (DIB sections) and TIcon.
//
// Every GDI object and DC these classes create is held by a GdiHandles wrapper, so
// LiveGdiObjects() counts it; destroying the owner releases it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "BmpCodec.h"
#include "Classes.h"
#include "GdiHandles.h"
#include "GraphicsTypes.h"

class TBitmap;
class TCanvas;
class TGraphic;

VODED_EXCEPTION(EOutOfResources, EOutOfMemory)
VODED_EXCEPTION(EResNotFound, Exception)

// The RGB value of a colour now: system colours resolve through GetSysColor; others pass as
// they are (clNone and clDefault included).
COLORREF ColorToRGB(TColor Color);

// Raster operations of CopyRect and Draw (the Win32 ROP3 codes).
using TCopyMode = std::int32_t;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

// ---------------------------------------------------------------------------------------------
// Drawing tools. Each creates its GDI handle when first asked and recreates it after a change;
// OnChange fires after every change.

class TGraphicsObject : public TPersistent {
  VODED_DECLARE_CLASS(TGraphicsObject, TPersistent)
 public:
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

 protected:
  virtual void Changed();

 private:
  TNotifyEvent FOnChange;
};

class TFont : public TGraphicsObject {
  VODED_DECLARE_CLASS(TFont, TGraphicsObject)
 public:
  TFont();

  // The font as a GDI handle, owned by this object; valid until the next change.
  HFONT Handle();
  // Takes the attributes of a font described by a LOGFONT (the caller keeps its own handle).
  void SetLogFont(const LOGFONTA& Font);
  LOGFONTA LogFont() const;

  const String& Name() const { return FName; }
  void SetName(const String& Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  // Points at PixelsPerInch: Size = -Height * 72 / PixelsPerInch, rounded.
  int Size() const;
  void SetSize(int Value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value > 0 ? Value : 96; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);

  void Assign(TPersistent* Source) override;

 private:
  void ShapeChanged();

  String FName = "Tahoma";
  int FHeight = -11;
  int FPixelsPerInch = 96;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  TOwnedFont FHandle;
  bool FStale = false;
};

class TPen : public TGraphicsObject {
  VODED_DECLARE_CLASS(TPen, TGraphicsObject)
 public:
  HPEN Handle();

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  // The foreground mix mode (SetROP2) the canvas uses with this pen.
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);

  void Assign(TPersistent* Source) override;

 private:
  void ShapeChanged();

  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  TOwnedPen FHandle;
  bool FStale = false;
};

class TBrush : public TGraphicsObject {
  VODED_DECLARE_CLASS(TBrush, TGraphicsObject)
 public:
  TBrush();
  ~TBrush() override;

  HBRUSH Handle();

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  // A pattern bitmap (8 x 8 is used); the brush keeps its own copy.
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* Value);

  void Assign(TPersistent* Source) override;

 private:
  void ShapeChanged();

  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  std::unique_ptr<TBitmap> FBitmap;
  TOwnedBrush FHandle;
  bool FStale = false;
};

// ---------------------------------------------------------------------------------------------
// TCanvas: drawing on a device context with the canvas's font, pen and brush.
//
// A plain TCanvas draws on whatever DC it is given (SetHandle) and leaves it as it found it
// when detached. Descendants supply their own DC on demand (CreateHandle). Drawing without a
// DC raises EInvalidOperation.

class TCanvas : public TPersistent {
  VODED_DECLARE_CLASS(TCanvas, TPersistent)
 public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  HDC Handle();
  // Attaches to a DC owned by the caller (null detaches); the previous DC gets its original
  // font, pen and brush back.
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* Font() const { return FFont.get(); }
  TPen* Pen() const { return FPen.get(); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  POINT PenPos();
  void SetPenPos(POINT Value) { MoveTo(Value.x, Value.y); }

  // Serialises drawing from several threads (bitmaps drawn off the GUI thread).
  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return FLockCount; }

  void FillRect(const RECT& Rect);
  void FrameRect(const RECT& Rect);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const RECT& Rect) { Rectangle(Rect.left, Rect.top, Rect.right, Rect.bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Polygon(std::span<const POINT> Points);
  void Polyline(std::span<const POINT> Points);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void DrawFocusRect(const RECT& Rect);

  void TextOut(int X, int Y, const String& Text);
  // Text clipped to Rect; the rectangle is filled with the brush first unless it is bsClear.
  void TextRect(const RECT& Rect, int X, int Y, const String& Text);
  SIZE TextExtent(const String& Text);
  int TextWidth(const String& Text) { return TextExtent(Text).cx; }
  int TextHeight(const String& Text) { return TextExtent(Text).cy; }

  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const RECT& Rect, TGraphic* Graphic);
  // Copies (stretching) Source of another canvas to Dest here with CopyMode.
  void CopyRect(const RECT& Dest, TCanvas* Canvas, const RECT& Source);
  // Copies Source of Bitmap to Dest here, with the pixels of Color painted in the brush.
  void BrushCopy(const RECT& Dest, TBitmap* Bitmap, const RECT& Source, TColor Color);

  TColor Pixels(int X, int Y);
  void SetPixel(int X, int Y, TColor Color);
  RECT ClipRect();

  // Deselects the tools so that the next drawing call selects them afresh.
  void Refresh();

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }
  const TNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TNotifyEvent Value) { FOnChanging = Value; }

 protected:
  enum TState : unsigned { csHandleValid = 1, csFontValid = 2, csPenValid = 4, csBrushValid = 8 };
  // Supplies a DC when one is needed and none is attached; the base class has none.
  virtual void CreateHandle() {}
  // Makes sure the DC exists and the named tools are selected into it.
  void RequiredState(unsigned Required);
  void Changing();
  void Changed();
  // Descendants that own their DC detach it this way before deleting it.
  void DeselectHandles();

 private:
  void FontChanged(TObject* Sender);
  void PenChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);

  HDC FHandle = nullptr;
  unsigned FState = 0;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  // What the DC held before the tools were selected, put back on detaching.
  HGDIOBJ FOldFont = nullptr;
  HGDIOBJ FOldPen = nullptr;
  HGDIOBJ FOldBrush = nullptr;
  POINT FPenPos{};
  TCopyMode FCopyMode = cmSrcCopy;
  std::recursive_mutex FLock;
  int FLockCount = 0;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};

// ---------------------------------------------------------------------------------------------
// TGraphic: the common face of pictures that can be drawn, loaded and saved.

class TGraphic : public TPersistent {
  VODED_DECLARE_CLASS(TGraphic, TPersistent)
  friend class TCanvas;

 public:
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);

  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName);

  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

 protected:
  virtual void Draw(TCanvas* ACanvas, const RECT& Rect) = 0;
  virtual void Changed();
  // Form descriptions store a graphic as the raw bytes of its file ("Data").
  void DefineProperties(TFiler* Filer) override;
  virtual void ReadData(TStream* Stream);
  virtual void WriteData(TStream* Stream);

 private:
  bool FTransparent = false;
  bool FModified = false;
  TNotifyEvent FOnChange;
};

// ---------------------------------------------------------------------------------------------
// TBitmap: an image held as a DIB section (or, for pfDevice, a device-dependent bitmap).
//
// The canvas draws on a memory DC that holds the bitmap selected; asking for Handle takes it
// out of that DC again so that other code may select it elsewhere. New pixels are white.

VODED_ENUM(TBitmapHandleType, bmDIB, bmDDB)

class TBitmap : public TGraphic {
  VODED_DECLARE_CLASS(TBitmap, TGraphic)
  friend class TBitmapCanvas;

 public:
  TBitmap();
  TBitmap(int AWidth, int AHeight, TPixelFormat Format = pf24bit);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  TCanvas* Canvas();
  // The bitmap handle, created when missing; still owned by this object.
  HBITMAP Handle();
  // Takes ownership of a bitmap handle (null empties the bitmap).
  void SetHandle(HBITMAP Value);
  // Gives the handle away; the bitmap is empty afterwards.
  [[nodiscard]] HBITMAP ReleaseHandle();
  bool HandleAllocated() const { return static_cast<bool>(FHandle); }
  TBitmapHandleType HandleType() const { return FPixelFormat == pfDevice ? bmDDB : bmDIB; }
  void SetHandleType(TBitmapHandleType Value);

  bool Empty() const override { return FWidth == 0 || FHeight == 0; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetWidth(int Value) override { SetSize(Value, FHeight); }
  void SetHeight(int Value) override { SetSize(FWidth, Value); }
  // Keeps the overlapping part of the picture; new pixels are white.
  void SetSize(int AWidth, int AHeight);

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Converts the picture (colours are matched to the new format's palette when it has one).
  void SetPixelFormat(TPixelFormat Value);
  // Bytes of row Row (0 = top) of the DIB; a device bitmap becomes a DIB first.
  void* ScanLine(int Row);
  // Bytes per stored row of the DIB.
  int ScanLineSize() const;

  void Assign(TPersistent* Source) override;
  // Turns the picture into a monochrome mask: pixels of TransparentColor white, others black.
  void Mask(TColor TransparentColor);
  // A monochrome mask for the transparent colour, owned by this bitmap.
  HBITMAP MaskHandle();
  // The colour treated as transparent: the lower-left pixel (tmAuto) or a fixed colour.
  TColor TransparentColor();
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  // A logical palette made from the colour table of an indexed picture (owned by this bitmap;
  // null for true-colour pictures).
  HPALETTE Palette();
  // Replaces the colour table of an indexed picture with the palette's entries.
  void SetPalette(HPALETTE Value);

  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  // An RT_BITMAP resource of Instance.
  void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
  void LoadFromResourceID(HINSTANCE Instance, int ResID);
  // Takes the pixels (and the palette of an indexed image) of a decoded image.
  void LoadFromImage(const BmpCodec::Image& Image);
  // The pixels as a 32-bit image; indexed formats also fill Palette and Indices.
  BmpCodec::Image SaveToImage();

 protected:
  void Draw(TCanvas* ACanvas, const RECT& Rect) override;
  void Changed() override;
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

 private:
  struct TDib;
  void Create(int AWidth, int AHeight, TPixelFormat Format, const RGBQUAD* Table, int TableSize);
  void FreeContext();
  void FreeImage();
  bool FillWhite();
  void ReplaceImage(TOwnedBitmap Handle, void* Bits, int AWidth, int AHeight, TPixelFormat Format,
                    std::vector<RGBQUAD> Table);
  std::vector<std::uint32_t> ReadPixels32();
  void CanvasChanging(TObject* Sender);
  void CanvasChanged(TObject* Sender);
  void DrawTransparent(TCanvas* ACanvas, const RECT& Rect);

  TOwnedBitmap FHandle;
  void* FBits = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = pf24bit;
  std::vector<RGBQUAD> FColorTable;
  TOwnedPalette FPalette;
  TOwnedBitmap FMaskHandle;
  COLORREF FMaskColor = 0;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  std::unique_ptr<TCanvas> FCanvas;
};

// ---------------------------------------------------------------------------------------------
// TIcon: an icon file (one or more images of different sizes) or an icon handle.

class TIcon : public TGraphic {
  VODED_DECLARE_CLASS(TIcon, TGraphic)
 public:
  TIcon();
  ~TIcon() override;

  // The icon at the system's large-icon size, owned by this object.
  HICON Handle();
  // Takes ownership of an icon handle (null empties the icon); the file data is dropped.
  void SetHandle(HICON Value);
  [[nodiscard]] HICON ReleaseHandle();
  bool HandleAllocated() const { return static_cast<bool>(FHandle); }
  // The icon at the system's small-icon size (WM_SETICON ICON_SMALL), made from the file's
  // own small image when it has one; owned by this object.
  HICON SmallHandle();
  // A new icon for the image of the file closest to Size x Size (the caller owns it).
  TOwnedIcon CreateHandle(int Size);

  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  void SetWidth(int) override {}
  void SetHeight(int) override {}

  // An .ico file; raises EInvalidGraphic when its directory does not fit its data.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
  // The sizes of the images in the file, in file order.
  std::vector<SIZE> ImageSizes() const;

  void Assign(TPersistent* Source) override;

 protected:
  void Draw(TCanvas* ACanvas, const RECT& Rect) override;

 private:
  std::vector<std::uint8_t> FData;
  HINSTANCE FResInstance = nullptr;
  String FResName;
  TOwnedIcon FHandle;
  TOwnedIcon FSmallHandle;
  SIZE FSize{};
};
