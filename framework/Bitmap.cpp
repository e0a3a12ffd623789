// TBitmap: DIB sections and device bitmaps, their canvas, masks, palettes and BMP streaming.
#include <algorithm>
#include <array>
#include <cstring>

#include "Graphics.h"

VODED_CLASS(TBitmap)

namespace {

// Bits per pixel of a format's DIB. pf15bit and pf16bit both take 16, and formats not listed,
// pfDevice and pfCustom among them, fall to 32.
int BitsOf(TPixelFormat Format) {
  switch (Format) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pf15bit:
    case pf16bit:
      return 16;
    case pf24bit:
      return 24;
    default:
      return 32;
  }
}

bool IsIndexed(TPixelFormat Format) {
  return Format == pf1bit || Format == pf4bit || Format == pf8bit;
}

// RGBQUAD stores blue first, so the arguments are put in reverse order; the reserved byte stays
// zero.
RGBQUAD Quad(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  return RGBQUAD{B, G, R, 0};
}

// Colour tables of new indexed bitmaps: black and white; the 16 VGA colours; and for 8 bits
// those 16, a 6 x 6 x 6 colour cube and a ramp of greys.
std::vector<RGBQUAD> DefaultTable(TPixelFormat Format) {
  static constexpr std::uint8_t kVga[16][3] = {
      {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
      {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
      {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  std::vector<RGBQUAD> table;
  // A 1-bit table has only these two entries and skips the VGA colours.
  if (Format == pf1bit) return {Quad(0, 0, 0), Quad(255, 255, 255)};
  for (const auto& c : kVga) table.push_back(Quad(c[0], c[1], c[2]));
  if (Format == pf4bit) return table;
  // Steps of 51 give six levels per channel, 0 to 255 (5 × 51 = 255), which makes 216 entries.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        table.push_back(Quad(static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                             static_cast<std::uint8_t>(b * 51)));
  // After 16 + 216 = 232 entries, the last 24 are greys: v = (size − 232) × 10 + 8, so 8, 18, … up
  // to 238 at entry 255.
  while (table.size() < 256) {
    const auto v = static_cast<std::uint8_t>((table.size() - 232) * 10 + 8);
    table.push_back(Quad(v, v, v));
  }
  return table;
}

// BITMAPINFO with room for a full colour table (or the three masks of a 16-bit layout).
struct TBitmapInfo {
  // Header comes first and Colors follows it, so the object has the layout of a BITMAPINFO with
  // 256 entries and Get can reinterpret it.
  BITMAPINFOHEADER Header{};
  RGBQUAD Colors[256]{};

  // A negative Height asks for a top-down DIB, as ReadPixels32 does; a positive one gives the
  // usual bottom-up rows.
  TBitmapInfo(int Width, int Height, int BitCount) {
    Header.biSize = sizeof(Header);
    Header.biWidth = Width;
    Header.biHeight = Height;
    Header.biPlanes = 1;
    Header.biBitCount = static_cast<WORD>(BitCount);
    Header.biCompression = BI_RGB;
  }
  BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// Turns 0x00RRGGBB into a COLORREF, which keeps red in the low byte: 0x00112233 becomes RGB(0x11,
// 0x22, 0x33).
COLORREF RgbOf(std::uint32_t Pixel32) {
  return RGB((Pixel32 >> 16) & 0xFF, (Pixel32 >> 8) & 0xFF, Pixel32 & 0xFF);
}

}  // namespace

// The canvas of a bitmap: a memory DC with the bitmap selected, made when drawing starts and
// dropped whenever the bitmap handle is needed elsewhere.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }

  // Puts the original bitmap and palette back before the DC is deleted, so the bitmap is no longer
  // selected anywhere and another DC can select it.
  void FreeContext() {
    if (!FDC) return;
    DeselectHandles();
    if (FOldBitmap) SelectObject(FDC.Get(), FOldBitmap);
    if (FOldPalette) SelectPalette(FDC.Get(), FOldPalette, TRUE);
    FOldBitmap = nullptr;
    FOldPalette = nullptr;
    FDC.Reset();
  }

 protected:
  // Runs when the canvas first needs a DC. An empty bitmap gets a DC with nothing selected, and an
  // indexed one has its palette realised so drawing maps to its table.
  void CreateHandle() override {
    TMemoryDC dc = TMemoryDC::CompatibleWith(nullptr);
    if (!dc) throw EOutOfResources("Out of system resources");
    if (FBitmap->FHandle) FOldBitmap = SelectObject(dc.Get(), FBitmap->FHandle.Get());
    if (HPALETTE palette = FBitmap->Palette()) {
      FOldPalette = SelectPalette(dc.Get(), palette, TRUE);
      RealizePalette(dc.Get());
    }
    FDC = std::move(dc);
    SetHandle(FDC.Get());
  }

 private:
  // Not owned: the bitmap owns this canvas.
  TBitmap* FBitmap;
  TMemoryDC FDC;
  HGDIOBJ FOldBitmap = nullptr;
  HPALETTE FOldPalette = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight, TPixelFormat Format) {
  FPixelFormat = Format;
  SetSize(AWidth, AHeight);
}

// The canvas goes first, so its DC lets go of the bitmap before FreeImage deletes the handle.
TBitmap::~TBitmap() {
  FCanvas.reset();
  FreeImage();
}

// Made on first request. Its changing event drops the cached mask before drawing, and its change
// event reports the bitmap as changed.
TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(this);
    FCanvas->SetOnChanging(MakeMethod<&TBitmap::CanvasChanging>(this));
    FCanvas->SetOnChange(MakeMethod<&TBitmap::CanvasChanged>(this));
  }
  return FCanvas.get();
}

void TBitmap::FreeContext() {
  if (FCanvas) static_cast<TBitmapCanvas*>(FCanvas.get())->FreeContext();
}

void TBitmap::FreeImage() {
  FreeContext();
  FMaskHandle.Reset();
  FPalette.Reset();
  FHandle.Reset();
  FBits = nullptr;
  FWidth = FHeight = 0;
  FColorTable.clear();
}

void TBitmap::CanvasChanging(TObject*) {
  FMaskHandle.Reset();
}

void TBitmap::CanvasChanged(TObject*) {
  Changed();
}

void TBitmap::Changed() {
  FMaskHandle.Reset();
  TGraphic::Changed();
}

// The canvas DC releases the bitmap first, so the caller can select it into its own DC. The bitmap
// keeps ownership.
HBITMAP TBitmap::Handle() {
  FreeContext();
  // The caller may draw on the handle: a cached mask would no longer match.
  FMaskHandle.Reset();
  return FHandle.Get();
}

// Takes ownership of Value. Passing the current handle again is ignored, because freeing it would
// destroy the very handle being set; a null handle empties the bitmap.
void TBitmap::SetHandle(HBITMAP Value) {
  if (Value && Value == FHandle.Get()) return;
  TOwnedBitmap owned(Value);
  FreeImage();
  if (!owned) {
    Changed();
    return;
  }
  DIBSECTION dib{};
  void* bits = nullptr;
  TPixelFormat format = pfDevice;
  std::vector<RGBQUAD> table;
  const int size = GetObjectA(owned.Get(), sizeof(dib), &dib);
  // A DIB section is recognised when GetObject fills a whole DIBSECTION and it has bits. A plain
  // device bitmap fills only a BITMAP and keeps pfDevice with no bits.
  if (size == sizeof(DIBSECTION) && dib.dsBm.bmBits) {
    bits = dib.dsBm.bmBits;
    switch (dib.dsBmih.biBitCount) {
      case 1:
        format = pf1bit;
        break;
      case 4:
        format = pf4bit;
        break;
      case 8:
        format = pf8bit;
        break;
      case 16:
        // The BI_RGB 16-bit layout is 5-5-5, so only a BI_BITFIELDS section is taken as pf16bit.
        format = dib.dsBmih.biCompression == BI_BITFIELDS ? pf16bit : pf15bit;
        break;
      case 24:
        format = pf24bit;
        break;
      case 32:
        format = pf32bit;
        break;
      default:
        format = pfCustom;
    }
    if (IsIndexed(format)) {
      // Sized for the format's maximum, then cut to the count GetDIBColorTable returns, which is
      // zero if the call fails.
      table.resize(std::size_t{1} << BitsOf(format));
      TMemoryDC dc = TMemoryDC::CompatibleWith(nullptr);
      TSelectObject select(dc.Get(), owned.Get());
      table.resize(GetDIBColorTable(dc.Get(), 0, static_cast<UINT>(table.size()), table.data()));
    }
  } else if (size < static_cast<int>(sizeof(BITMAP))) {
    throw EInvalidGraphic("Not a bitmap handle");
  }
  // bmHeight is negative for a top-down section, so its absolute value is the height.
  const int width = dib.dsBm.bmWidth, height = std::abs(dib.dsBm.bmHeight);
  ReplaceImage(std::move(owned), bits, width, height, format, std::move(table));
  Changed();
}

// Release comes before FreeImage, so the handle passes to the caller rather than being deleted.
// The bitmap is left empty.
HBITMAP TBitmap::ReleaseHandle() {
  FreeContext();
  HBITMAP handle = FHandle.Release();
  FreeImage();
  return handle;
}

// Every new image is installed here. FreeImage first drops the canvas DC, mask and palette, which
// belonged to the old one.
void TBitmap::ReplaceImage(TOwnedBitmap Handle, void* Bits, int AWidth, int AHeight,
                           TPixelFormat Format, std::vector<RGBQUAD> Table) {
  FreeImage();
  FHandle = std::move(Handle);
  FBits = Bits;
  FWidth = AWidth;
  FHeight = AHeight;
  FPixelFormat = Format;
  FColorTable = std::move(Table);
}

// Makes a new image (contents undefined) in place of the current one.
void TBitmap::Create(int AWidth, int AHeight, TPixelFormat Format, const RGBQUAD* Table,
                     int TableSize) {
  if (AWidth <= 0 || AHeight <= 0) {
    // Empty, but a bitmap given only its width so far keeps it for when the height comes.
    FreeImage();
    FPixelFormat = Format;
    // Create(100, 0) keeps FWidth at 100 with FHeight 0, so setting the height later makes a
    // 100-pixel-wide image.
    FWidth = std::max(AWidth, 0);
    FHeight = std::max(AHeight, 0);
    return;
  }
  void* bits = nullptr;
  TOwnedBitmap handle;
  std::vector<RGBQUAD> table;
  // pfDevice gets a screen-compatible bitmap that has no bits pointer, so pixel access goes
  // through GDI.
  if (Format == pfDevice) {
    TWindowDC screen(nullptr);
    handle.Reset(CreateCompatibleBitmap(screen.Get(), AWidth, AHeight));
  } else {
    if (Format == pfCustom) Format = pf24bit;
    TBitmapInfo info(AWidth, AHeight, BitsOf(Format));
    if (IsIndexed(Format)) {
      // A given table, or the default one, is padded with black entries or cut to 2^bits. A
      // 5-entry table for pf4bit becomes 16 entries.
      table = Table ? std::vector<RGBQUAD>(Table, Table + TableSize) : DefaultTable(Format);
      table.resize(std::size_t{1} << BitsOf(Format), RGBQUAD{});
      std::copy(table.begin(), table.end(), info.Colors);
      info.Header.biClrUsed = static_cast<DWORD>(table.size());
    } else if (Format == pf16bit) {
      info.Header.biCompression = BI_BITFIELDS;
      // The 5-6-5 red, green and blue masks of the pf16bit layout, stored where the colour table
      // would go.
      const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
      std::memcpy(info.Colors, masks, sizeof(masks));
    }
    handle.Reset(CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0));
  }
  if (!handle) throw EOutOfResources("Out of system resources");
  ReplaceImage(std::move(handle), bits, AWidth, AHeight, Format, std::move(table));
}

// Negative sizes become 0, and the same size returns at once. The top-left part of the old picture
// is kept and any new area is white.
void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == FWidth && AHeight == FHeight) return;

  FreeContext();
  // The old handle is taken out of FHandle so Create's FreeImage cannot delete it. oldBits stays
  // valid until `old` is destroyed at return.
  TOwnedBitmap old(FHandle.Release());
  const int oldWidth = FWidth, oldHeight = FHeight, oldStride = ScanLineSize();
  const auto* oldBits = static_cast<const std::uint8_t*>(FBits);
  const TPixelFormat oldFormat = FPixelFormat;
  // A copy, because Create's FreeImage clears FColorTable before it uses the table.
  std::vector<RGBQUAD> table = FColorTable;
  Create(AWidth, AHeight, FPixelFormat, table.empty() ? nullptr : table.data(),
         static_cast<int>(table.size()));
  if (!FHandle) {
    Changed();
    return;
  }
  const int keepWidth = std::min(AWidth, oldWidth), keepHeight = std::min(AHeight, oldHeight);
  // Whole-byte DIB pixels are filled and copied in memory: DCs are costly under Wine.
  const int depth = BitsOf(FPixelFormat);
  // Memory is used only when the new image is a DIB of at least 8 bits and there was no old image,
  // or the old one had bits in the same format. An 8-bit table without white makes FillWhite fail
  // and falls back to the DC path.
  const bool inMemory = FBits && depth >= 8 && (!old || (oldBits && oldFormat == FPixelFormat));
  if (inMemory && FillWhite()) {
    auto* bits = static_cast<std::uint8_t*>(FBits);
    const int stride = ScanLineSize();
    // Both images store rows bottom-up, so the y-th row from the top sits at Height − 1 − y.
    // Growing from 10 to 20 rows copies old stored row 9 into new stored row 19.
    for (int y = 0; y < keepHeight; ++y)
      std::memcpy(bits + static_cast<std::size_t>(AHeight - 1 - y) * stride,
                  oldBits + static_cast<std::size_t>(oldHeight - 1 - y) * oldStride,
                  static_cast<std::size_t>(keepWidth) * depth / 8);
  } else {
    TMemoryDC dc = TMemoryDC::CompatibleWith(nullptr);
    TSelectObject select(dc.Get(), FHandle.Get());
    // Everything is whitened first, then the old image is copied at 0,0, clipped to the kept size.
    PatBlt(dc.Get(), 0, 0, AWidth, AHeight, WHITENESS);
    if (old) {
      TMemoryDC oldDC = TMemoryDC::CompatibleWith(nullptr);
      TSelectObject selectOld(oldDC.Get(), old.Get());
      BitBlt(dc.Get(), 0, 0, keepWidth, keepHeight, oldDC.Get(), 0, 0, SRCCOPY);
    }
  }
  Changed();
}

// Fills the DIB with white directly; false when the colour table has no white.
bool TBitmap::FillWhite() {
  const std::size_t bytes = static_cast<std::size_t>(ScanLineSize()) * FHeight;
  auto* bits = static_cast<std::uint8_t*>(FBits);
  switch (FPixelFormat) {
    case pf24bit:
      std::memset(bits, 0xFF, bytes);
      return true;
    case pf32bit:
      // White with the top byte zero, which matches ReadPixels32's 0x00RRGGBB.
      std::fill_n(reinterpret_cast<std::uint32_t*>(bits), bytes / 4, 0x00FFFFFFu);
      return true;
    case pf15bit:
      // All three five-bit fields are set; 0xFFFF below does the same for the 5-6-5 fields.
      std::fill_n(reinterpret_cast<std::uint16_t*>(bits), bytes / 2, std::uint16_t{0x7FFF});
      return true;
    case pf16bit:
      std::fill_n(reinterpret_cast<std::uint16_t*>(bits), bytes / 2, std::uint16_t{0xFFFF});
      return true;
    case pf8bit:
      // The first white entry of the table is used as the fill index.
      for (std::size_t i = 0; i < FColorTable.size(); ++i) {
        const RGBQUAD& q = FColorTable[i];
        if (q.rgbRed == 255 && q.rgbGreen == 255 && q.rgbBlue == 255) {
          std::memset(bits, static_cast<int>(i), bytes);
          return true;
        }
      }
      return false;
    default:
      return false;
  }
}

// pfCustom cannot be requested. An empty bitmap only records the format; otherwise the image is
// remade at the same size with the default table, and BitBlt converts the old picture into it.
void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == pfCustom || Value == FPixelFormat) return;
  if (Empty()) {
    FPixelFormat = Value;
    Changed();
    return;
  }
  FreeContext();
  TOwnedBitmap old(FHandle.Release());
  Create(FWidth, FHeight, Value, nullptr, 0);
  TMemoryDC dc = TMemoryDC::CompatibleWith(nullptr);
  TMemoryDC oldDC = TMemoryDC::CompatibleWith(nullptr);
  TSelectObject select(dc.Get(), FHandle.Get());
  TSelectObject selectOld(oldDC.Get(), old.Get());
  BitBlt(dc.Get(), 0, 0, FWidth, FHeight, oldDC.Get(), 0, 0, SRCCOPY);
  Changed();
}

// bmDDB means pfDevice. For a DIB the format follows the screen depth, BITSPIXEL × PLANES: 16
// gives pf16bit, and 32 or any unlisted depth gives pf32bit.
void TBitmap::SetHandleType(TBitmapHandleType Value) {
  if (Value == HandleType()) return;
  if (Value == bmDDB) {
    SetPixelFormat(pfDevice);
    return;
  }
  TWindowDC screen(nullptr);
  switch (GetDeviceCaps(screen.Get(), BITSPIXEL) * GetDeviceCaps(screen.Get(), PLANES)) {
    case 1:
      SetPixelFormat(pf1bit);
      break;
    case 4:
      SetPixelFormat(pf4bit);
      break;
    case 8:
      SetPixelFormat(pf8bit);
      break;
    case 16:
      SetPixelFormat(pf16bit);
      break;
    case 24:
      SetPixelFormat(pf24bit);
      break;
    default:
      SetPixelFormat(pf32bit);
      break;
  }
}

int TBitmap::ScanLineSize() const {
  return static_cast<int>(BmpCodec::RowStride(FWidth, BitsOf(FPixelFormat)));
}

// A DDB is first turned into a DIB so there are bits. Row counts from the top: row 0 of a 100-row
// bitmap is stored row 99. GdiFlush makes pending GDI drawing land before the caller touches
// memory.
void* TBitmap::ScanLine(int Row) {
  if (HandleType() == bmDDB) SetHandleType(bmDIB);
  if (Row < 0 || Row >= FHeight || !FBits) throw EInvalidGraphic("Scan line index out of range");
  GdiFlush();
  // The caller writes pixels: a cached mask would go stale.
  FMaskHandle.Reset();
  return static_cast<std::uint8_t*>(FBits) +
         static_cast<std::size_t>(FHeight - 1 - Row) * ScanLineSize();
}

void TBitmap::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (Source == nullptr) {
    FreeImage();
    Changed();
    return;
  }
  auto* source = dynamic_cast<TBitmap*>(Source);
  if (!source) {
    TGraphic::Assign(Source);
    return;
  }
  // The source's canvas releases its bitmap, so sourceDC below can select it.
  source->FreeContext();
  FreeImage();
  FPixelFormat = source->FPixelFormat;
  if (!source->Empty()) {
    Create(source->FWidth, source->FHeight, source->FPixelFormat, source->FColorTable.data(),
           static_cast<int>(source->FColorTable.size()));
    // A direct copy when both are DIBs of one format. A pfCustom source is made as pf24bit by
    // Create, so the formats differ and BitBlt converts it instead.
    if (FBits && source->FBits && FPixelFormat == source->FPixelFormat) {
      GdiFlush();
      std::memcpy(FBits, source->FBits, static_cast<std::size_t>(ScanLineSize()) * FHeight);
    } else {
      TMemoryDC dc = TMemoryDC::CompatibleWith(nullptr);
      TMemoryDC sourceDC = TMemoryDC::CompatibleWith(nullptr);
      TSelectObject select(dc.Get(), FHandle.Get());
      TSelectObject selectSource(sourceDC.Get(), source->FHandle.Get());
      BitBlt(dc.Get(), 0, 0, FWidth, FHeight, sourceDC.Get(), 0, 0, SRCCOPY);
    }
  }
  SetTransparent(source->Transparent());
  FTransparentColor = source->FTransparentColor;
  FTransparentMode = source->FTransparentMode;
  Changed();
}

// All pixels as 0x00RRGGBB, top row first, whatever the format.
std::vector<std::uint32_t> TBitmap::ReadPixels32() {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(FWidth) * FHeight);
  if (pixels.empty()) return pixels;
  if (FBits && (FPixelFormat == pf24bit || FPixelFormat == pf32bit)) {
    // Straight from the DIB: no DC, and the canvas keeps its own.
    GdiFlush();
    const int stride = ScanLineSize();
    for (int y = 0; y < FHeight; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(FBits) +
                        static_cast<std::size_t>(FHeight - 1 - y) * stride;
      std::uint32_t* out = &pixels[static_cast<std::size_t>(y) * FWidth];
      const int step = FPixelFormat == pf32bit ? 4 : 3;
      for (int x = 0; x < FWidth; ++x, row += step)
        out[x] = row[0] | row[1] << 8 | static_cast<std::uint32_t>(row[2]) << 16;
    }
    return pixels;
  }
  // Other formats go through GetDIBits, which needs the bitmap not selected into a DC. The
  // negative height gives top-down rows, matching the fast path.
  FreeContext();
  TBitmapInfo info(FWidth, -FHeight, 32);
  TWindowDC screen(nullptr);
  if (!GetDIBits(screen.Get(), FHandle.Get(), 0, static_cast<UINT>(FHeight), pixels.data(),
                 info.Get(), DIB_RGB_COLORS))
    throw EOutOfResources("Cannot read the bitmap's pixels");
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// Turns the bitmap itself into a 1-bit image. Pixels of the colour become 1 (white in the table)
// and all others 0 (black). The pixels are read before Create replaces the image.
void TBitmap::Mask(TColor TransparentColor) {
  if (Empty()) return;
  const COLORREF key = ColorToRGB(TransparentColor) & 0xFFFFFF;
  const std::vector<std::uint32_t> pixels = ReadPixels32();
  const std::vector<RGBQUAD> table{Quad(0, 0, 0), Quad(255, 255, 255)};
  Create(FWidth, FHeight, pf1bit, table.data(), 2);
  GdiFlush();
  const int stride = ScanLineSize();
  auto* bits = static_cast<std::uint8_t*>(FBits);
  std::memset(bits, 0, static_cast<std::size_t>(stride) * FHeight);
  for (int y = 0; y < FHeight; ++y) {
    std::uint8_t* row = bits + static_cast<std::size_t>(FHeight - 1 - y) * stride;
    for (int x = 0; x < FWidth; ++x)
      if (RgbOf(pixels[static_cast<std::size_t>(y) * FWidth + x]) == key)
        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
  Changed();
}

// The mask is cached until the key colour changes or Changed, Handle, ScanLine or a canvas change
// resets it.
HBITMAP TBitmap::MaskHandle() {
  if (Empty()) return nullptr;
  const COLORREF key = ColorToRGB(TransparentColor()) & 0xFFFFFF;
  if (FMaskHandle && FMaskColor == key) return FMaskHandle.Get();
  const std::vector<std::uint32_t> pixels = ReadPixels32();
  // A monochrome device bitmap: rows of 16-bit words, top row first, 1 = transparent.
  const std::size_t stride = (static_cast<std::size_t>(FWidth) + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(stride * FHeight, 0);
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x)
      if (RgbOf(pixels[static_cast<std::size_t>(y) * FWidth + x]) == key)
        bits[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  FMaskHandle.Reset(CreateBitmap(FWidth, FHeight, 1, 1, bits.data()));
  if (!FMaskHandle) throw EOutOfResources("Out of system resources");
  FMaskColor = key;
  return FMaskHandle.Get();
}

// A fixed colour wins when set. Otherwise the bottom-left pixel (column 0, row FHeight − 1) is
// used, read through the canvas.
TColor TBitmap::TransparentColor() {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  return Canvas()->Pixels(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  // Setting clDefault switches back to the automatic colour.
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  if (Value == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(TransparentColor());
}

// Only indexed bitmaps with a table get a palette. It is built from the table on first use and
// cached until FreeImage or SetPalette drops it.
HPALETTE TBitmap::Palette() {
  if (!IsIndexed(FPixelFormat) || FColorTable.empty()) return nullptr;
  if (!FPalette) {
    std::vector<std::uint8_t> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256);
    auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
    // 0x300 is the palette version GDI expects in LOGPALETTE.
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(FColorTable.size());
    for (std::size_t i = 0; i < FColorTable.size(); ++i)
      log->palPalEntry[i] =
          PALETTEENTRY{FColorTable[i].rgbRed, FColorTable[i].rgbGreen, FColorTable[i].rgbBlue, 0};
    FPalette.Reset(CreatePalette(log));
  }
  return FPalette.Get();
}

// Up to 2^bits entries are read. Each one that fits the table replaces that entry, and later table
// entries stay as they were. The cached palette is dropped so Palette() rebuilds it.
void TBitmap::SetPalette(HPALETTE Value) {
  if (!Value || !IsIndexed(FPixelFormat) || Empty()) return;
  std::array<PALETTEENTRY, 256> entries{};
  const UINT count =
      GetPaletteEntries(Value, 0, std::size_t{1} << BitsOf(FPixelFormat), entries.data());
  if (count == 0) return;
  for (UINT i = 0; i < count && i < FColorTable.size(); ++i)
    FColorTable[i] = Quad(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
  FreeContext();
  FPalette.Reset();
  TMemoryDC dc = TMemoryDC::CompatibleWith(nullptr);
  TSelectObject select(dc.Get(), FHandle.Get());
  // The canvas DC was freed above, so the bitmap can be selected here to update the DIB's own
  // table.
  SetDIBColorTable(dc.Get(), 0, static_cast<UINT>(FColorTable.size()), FColorTable.data());
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TBitmap::Draw(TCanvas* ACanvas, const RECT& Rect) {
  if (Empty()) return;
  if (Transparent()) {
    DrawTransparent(ACanvas, Rect);
    return;
  }
  HDC target = ACanvas->Handle();
  HDC source = Canvas()->Handle();
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  HPALETTE oldPalette = nullptr;
  if (HPALETTE palette = Palette()) {
    oldPalette = SelectPalette(target, palette, TRUE);
    RealizePalette(target);
  }
  if (w == FWidth && h == FHeight) {
    BitBlt(target, Rect.left, Rect.top, w, h, source, 0, 0,
           static_cast<DWORD>(ACanvas->CopyMode()));
  } else {
    const int oldMode = SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, Rect.left, Rect.top, w, h, source, 0, 0, FWidth, FHeight,
               static_cast<DWORD>(ACanvas->CopyMode()));
    SetStretchBltMode(target, oldMode);
  }
  if (oldPalette) SelectPalette(target, oldPalette, TRUE);
}

// Pixels of the transparent colour leave the target as it was. Unscaled this is one MaskBlt;
// scaled, the image is XOR-ed in, the mask cuts the opaque part to black, and a second XOR
// brings the image back there while restoring the target elsewhere.
void TBitmap::DrawTransparent(TCanvas* ACanvas, const RECT& Rect) {
  // The mask comes before the canvas DC, because building it may read pixels through GetDIBits,
  // which frees the canvas context.
  HBITMAP mask = MaskHandle();
  HDC target = ACanvas->Handle();
  HDC source = Canvas()->Handle();
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w == FWidth && h == FHeight) {
    // MaskBlt applies the first operation where the mask bit is 1 (transparent), leaving the
    // target, and SRCCOPY where it is 0.
    MaskBlt(target, Rect.left, Rect.top, w, h, source, 0, 0, mask, 0, 0,
            MAKEROP4(0x00AA0029, SRCCOPY));
    return;
  }
  TMemoryDC maskDC = TMemoryDC::CompatibleWith(nullptr);
  TSelectObject selectMask(maskDC.Get(), mask);
  // With these colours the mask's 0 bits stretch to black and its 1 bits to white, which gives the
  // AND its cut.
  const COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
  const COLORREF oldBack = SetBkColor(target, RGB(255, 255, 255));
  const int oldMode = SetStretchBltMode(target, COLORONCOLOR);
  StretchBlt(target, Rect.left, Rect.top, w, h, source, 0, 0, FWidth, FHeight, SRCINVERT);
  StretchBlt(target, Rect.left, Rect.top, w, h, maskDC.Get(), 0, 0, FWidth, FHeight, SRCAND);
  StretchBlt(target, Rect.left, Rect.top, w, h, source, 0, 0, FWidth, FHeight, SRCINVERT);
  SetStretchBltMode(target, oldMode);
  SetBkColor(target, oldBack);
  SetTextColor(target, oldText);
}

// ---------------------------------------------------------------------------------------------
// Images and streams

void TBitmap::LoadFromImage(const BmpCodec::Image& Image) {
  if (Image.Empty()) {
    FreeImage();
    Changed();
    return;
  }
  const std::size_t count = static_cast<std::size_t>(Image.Width) * Image.Height;
  if (Image.Pixels.size() != count) throw EInvalidGraphic("Image size does not match its pixels");

  // Indexed only at 8 bits or fewer, with a palette and an index for every pixel. Anything else is
  // stored as 24 or 32 bits from Pixels.
  const bool indexed =
      Image.BitCount <= 8 && !Image.Palette.empty() && Image.Indices.size() == count;
  if (indexed) {
    const TPixelFormat format = Image.BitCount == 1   ? pf1bit
                                : Image.BitCount == 4 ? pf4bit
                                                      : pf8bit;
    std::vector<RGBQUAD> table;
    for (const BmpCodec::Bgra& c : Image.Palette) table.push_back(Quad(c.R, c.G, c.B));
    // A palette longer than the depth allows is cut to 2^BitCount entries.
    table.resize(std::min<std::size_t>(table.size(), std::size_t{1} << Image.BitCount));
    Create(Image.Width, Image.Height, format, table.data(), static_cast<int>(table.size()));
    GdiFlush();
    const int stride = ScanLineSize();
    const int bits = BitsOf(format);
    const int perByte = 8 / bits;
    auto* out = static_cast<std::uint8_t*>(FBits);
    std::memset(out, 0, static_cast<std::size_t>(stride) * Image.Height);
    for (int y = 0; y < Image.Height; ++y) {
      std::uint8_t* row = out + static_cast<std::size_t>(Image.Height - 1 - y) * stride;
      const std::uint8_t* in = &Image.Indices[static_cast<std::size_t>(y) * Image.Width];
      for (int x = 0; x < Image.Width; ++x) {
        // Indices beyond the table become 0.
        const int index = in[x] < static_cast<int>(table.size()) ? in[x] : 0;
        // Pixels fill each byte from its high bits. With 4 bits, x = 3 goes to byte 1 with shift 8
        // − 4 × 2 = 0, its low nibble.
        row[x / perByte] |= static_cast<std::uint8_t>(index << (8 - bits * (x % perByte + 1)));
      }
    }
  } else {
    const TPixelFormat format = Image.BitCount == 32 ? pf32bit : pf24bit;
    Create(Image.Width, Image.Height, format, nullptr, 0);
    GdiFlush();
    const int stride = ScanLineSize();
    auto* out = static_cast<std::uint8_t*>(FBits);
    for (int y = 0; y < Image.Height; ++y) {
      std::uint8_t* row = out + static_cast<std::size_t>(Image.Height - 1 - y) * stride;
      const BmpCodec::Bgra* in = &Image.At(0, y);
      if (format == pf32bit) {
        std::memcpy(row, in, static_cast<std::size_t>(Image.Width) * 4);
      } else {
        for (int x = 0; x < Image.Width; ++x) {
          // DIB rows store blue, green, red.
          row[3 * x] = in[x].B;
          row[3 * x + 1] = in[x].G;
          row[3 * x + 2] = in[x].R;
        }
      }
    }
  }
  Changed();
}

// Colours come from ReadPixels32 for every format. Indexed formats add the palette and indices,
// and pf32bit overwrites Pixels with the raw rows, fourth byte included.
BmpCodec::Image TBitmap::SaveToImage() {
  BmpCodec::Image image;
  if (Empty()) return image;
  image = BmpCodec::Image(FWidth, FHeight);
  const std::vector<std::uint32_t> pixels = ReadPixels32();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t p = pixels[i];
    image.Pixels[i] =
        BmpCodec::Rgb(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                      static_cast<std::uint8_t>(p));
  }
  const int stride = ScanLineSize();
  const auto* bits = static_cast<const std::uint8_t*>(FBits);
  switch (FPixelFormat) {
    case pf1bit:
    case pf4bit:
    case pf8bit: {
      const int depth = BitsOf(FPixelFormat), perByte = 8 / depth;
      image.BitCount = depth;
      for (const RGBQUAD& q : FColorTable)
        image.Palette.push_back(BmpCodec::Rgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
      image.Indices.resize(pixels.size());
      for (int y = 0; y < FHeight; ++y) {
        const std::uint8_t* row = bits + static_cast<std::size_t>(FHeight - 1 - y) * stride;
        for (int x = 0; x < FWidth; ++x)
          image.Indices[static_cast<std::size_t>(y) * FWidth + x] = static_cast<std::uint8_t>(
              (row[x / perByte] >> (8 - depth * (x % perByte + 1))) & ((1 << depth) - 1));
      }
      break;
    }
    case pf32bit:
      image.BitCount = 32;
      for (int y = 0; y < FHeight; ++y)
        std::memcpy(&image.At(0, y), bits + static_cast<std::size_t>(FHeight - 1 - y) * stride,
                    static_cast<std::size_t>(FWidth) * 4);
      break;
    default:
      // pf15bit, pf16bit and device bitmaps are saved as 24-bit colours.
      image.BitCount = 24;
  }
  return image;
}

void TBitmap::LoadFromStream(TStream* Stream) {
  const std::int64_t available = Stream->Size() - Stream->Position();
  if (available <= 0) throw EInvalidGraphic("Invalid BMP: empty stream");
  // The limit keeps the length within the int32 counts passed to ReadBuffer.
  if (available > 0x7FFFFFFF) throw EInvalidGraphic("Invalid BMP: stream too large");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::int64_t>(available, 14)));
  Stream->ReadBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  // The file header's size says where the bitmap ends when it is followed by other data.
  std::int64_t length = available;
  if (bytes.size() == 14 && bytes[0] == 'B' && bytes[1] == 'M') {
    const std::uint32_t declared =
        bytes[2] | bytes[3] << 8 | bytes[4] << 16 | static_cast<std::uint32_t>(bytes[5]) << 24;
    // The declared size is used only when it is larger than the 54-byte headers and fits. With
    // 1000 bytes available and 800 declared, 800 are read and 200 are left for what follows.
    if (declared > 54 && declared <= available) length = declared;
  }
  bytes.resize(static_cast<std::size_t>(length));
  if (length > 14) Stream->ReadBuffer(bytes.data() + 14, static_cast<std::int32_t>(length - 14));
  LoadFromImage(BmpCodec::Decode(bytes));
}

// An empty bitmap writes nothing. Indexed and 32-bit images keep their depth; the rest are written
// at 24 bits.
void TBitmap::SaveToStream(TStream* Stream) {
  if (Empty()) return;
  int depth = 24;
  if (IsIndexed(FPixelFormat))
    depth = BitsOf(FPixelFormat);
  else if (FPixelFormat == pf32bit)
    depth = 32;
  const std::vector<std::uint8_t> bytes = BmpCodec::Encode(SaveToImage(), depth);
  Stream->WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// Form descriptions hold the BMP file, optionally preceded by its 32-bit length.
void TBitmap::ReadData(TStream* Stream) {
  std::uint8_t magic[2] = {};
  const std::int64_t start = Stream->Position();
  if (Stream->Read(magic, 2) == 2 && magic[0] == 'B' && magic[1] == 'M') {
    Stream->SetPosition(start);
    LoadFromStream(Stream);
    return;
  }
  Stream->SetPosition(start);
  std::int32_t length = 0;
  Stream->ReadBuffer(&length, 4);
  if (length <= 0 || length > Stream->Size() - Stream->Position())
    throw EInvalidGraphic("Invalid BMP: bad data length");
  TMemoryStream bmp;
  bmp.CopyFrom(Stream, length);
  bmp.SetPosition(0);
  LoadFromStream(&bmp);
}

// Written without a length prefix; ReadData accepts that form through its 'BM' check.
void TBitmap::WriteData(TStream* Stream) {
  SaveToStream(Stream);
}

// Type 2 is RT_BITMAP. Such a resource holds a DIB with no file header, so DecodeDib is used
// instead of Decode.
void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
  HRSRC info = FindResourceA(Instance, ResName.c_str(), MAKEINTRESOURCEA(2));  // RT_BITMAP
  if (!info) throw EResNotFound("Resource " + ResName + " not found");
  HGLOBAL data = LoadResource(Instance, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) throw EResNotFound("Resource " + ResName + " not found");
  LoadFromImage(BmpCodec::DecodeDib(
      std::span(static_cast<const std::uint8_t*>(bytes), SizeofResource(Instance, info))));
}

// The same as LoadFromResourceName, with the resource named by number.
void TBitmap::LoadFromResourceID(HINSTANCE Instance, int ResID) {
  HRSRC info = FindResourceA(Instance, MAKEINTRESOURCEA(ResID), MAKEINTRESOURCEA(2));
  if (!info) throw EResNotFound("Resource " + IntToStr(ResID) + " not found");
  HGLOBAL data = LoadResource(Instance, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) throw EResNotFound("Resource " + IntToStr(ResID) + " not found");
  LoadFromImage(BmpCodec::DecodeDib(
      std::span(static_cast<const std::uint8_t*>(bytes), SizeofResource(Instance, info))));
}
