/*
 * Keeps the pictures of an image list as one horizontal strip. The strip is a 32-bit bitmap FImage
 * with an FWidth by FHeight cell per picture, plus a 1-bit FMask of the same layout when Masked.
 * Add, AddIcon, Replace and Delete edit the strip's pixels directly. UpdateHandle then refills the
 * comctl32 list, if one exists, from the whole strip. Drawing blits from the strip's own canvases
 * rather than from the list. The strip is streamed as the Bitmap property, followed by the mask
 * for masked lists.
 */
#include "ImgList.h"

#include <algorithm>
#include <cstring>
#include <vector>

VODED_BEGIN_CLASS(TImageList)
    .Property("BkColor", &TImageList::BkColor, &TImageList::SetBkColor, ColorTypeInfo())
    .Property("Height", &TImageList::Height, &TImageList::SetHeight)
    .Property("Masked", &TImageList::Masked, &TImageList::SetMasked)
    .Property("Width", &TImageList::Width, &TImageList::SetWidth) VODED_END_CLASS

    namespace {
  constexpr DWORD kPatternWhereSourceSet = 0x00E20746;  // DSPDxax
  constexpr std::uint32_t kWhite = 0xFFFFFF;

  // Packs a pixel as 0xRRGGBB with a zero top byte, the form in which strip pixels are stored and
  // compared with kWhite.
  std::uint32_t RgbOf(const BmpCodec::Bgra& Pixel) {
    return static_cast<std::uint32_t>(Pixel.R) << 16 | static_cast<std::uint32_t>(Pixel.G) << 8 |
           Pixel.B;
  }

  bool BitAt(const std::uint8_t* Row, int X) {
    // Bits run from the most significant end of each byte: x = 10 is bit 0x20 of byte 1.
    return (Row[X / 8] & (0x80 >> (X % 8))) != 0;
  }

  void SetBit(std::uint8_t * Row, int X, bool Value) {
    const auto bit = static_cast<std::uint8_t>(0x80 >> (X % 8));
    Row[X / 8] = static_cast<std::uint8_t>(Value ? Row[X / 8] | bit : Row[X / 8] & ~bit);
  }

  COLORREF ListColor(TColor Color) {
    // clNone becomes CLR_NONE, which DrawPicture treats as leaving the cell background unpainted.
    return Color == clNone ? CLR_NONE : ColorToRGB(Color);
  }

}  // namespace

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {
  FImage.SetPixelFormat(pf32bit);
  FMask.SetPixelFormat(pf1bit);
}

TImageList::~TImageList() = default;

HIMAGELIST TImageList::Handle() {
  if (!FHandle) {
    const UINT flags = ILC_COLOR24 | (FMasked ? ILC_MASK : 0);
    // Initial capacity is the picture count but at least 4, growing 4 at a time.
    FHandle.Reset(ComCtl32().ImageList_Create(FWidth, FHeight, flags, std::max(FCount, 4), 4));
    if (!FHandle) throw EOutOfResources("Cannot create an image list");
    // Records which kind of list was made, so UpdateHandle can tell when Masked has changed since.
    FHandleMasked = FMasked;
    UpdateHandle();
  }
  return FHandle.Get();
}

void TImageList::UpdateHandle() {
  if (!FHandle) return;
  // A list's kind is fixed when it is made: the next Handle() makes a new one.
  if (FHandleMasked != FMasked) {
    FHandle.Reset();
    return;
  }
  const TComCtl32& library = ComCtl32();
  HIMAGELIST list = FHandle.Get();
  int cx = 0, cy = 0;
  // Every update replaces all pictures. The list is emptied one way or the other, then the whole
  // strip is added in one ImageList_Add, which cuts it into FWidth-wide pictures.
  library.ImageList_GetIconSize(list, &cx, &cy);
  // A new size empties the list and keeps its handle, which a control may hold.
  if (cx != FWidth || cy != FHeight)
    library.ImageList_SetIconSize(list, FWidth, FHeight);
  else
    library.ImageList_Remove(list, -1);
  library.ImageList_SetBkColor(list, ListColor(FBkColor));
  if (FCount > 0) library.ImageList_Add(list, FImage.Handle(), FMasked ? FMask.Handle() : nullptr);
}

void TImageList::SetWidth(int Value) {
  // Non-positive values are ignored. A real change discards every picture, because the existing
  // cells no longer fit the new size.
  if (Value <= 0 || Value == FWidth) return;
  FWidth = Value;
  Clear();
}

void TImageList::SetHeight(int Value) {
  if (Value <= 0 || Value == FHeight) return;
  FHeight = Value;
  Clear();
}

void TImageList::SetMasked(bool Value) {
  if (Value == FMasked) return;
  FMasked = Value;
  // Clear calls UpdateHandle, which drops the handle because its kind no longer matches. The next
  // Handle() makes the right kind.
  Clear();
}

void TImageList::SetBkColor(TColor Value) {
  if (Value == FBkColor) return;
  FBkColor = Value;
  // Pictures stay. Without a handle, the colour is applied when Handle() builds one.
  if (FHandle) ComCtl32().ImageList_SetBkColor(FHandle.Get(), ListColor(Value));
  Changed();
}

void TImageList::Changed() {
  if (FOnChange) FOnChange(this);
}

int TImageList::Grow(int Pictures) {
  const int first = FCount;
  // Returns the index of the first new cell. With 3 pictures of width 16, growing by 2 sizes the
  // strip to 80 pixels and returns 3.
  FImage.SetSize((FCount + Pictures) * FWidth, FHeight);
  if (FMasked) FMask.SetSize((FCount + Pictures) * FWidth, FHeight);
  FCount += Pictures;
  return first;
}

void TImageList::Store(int First, int Pictures, TBitmap* Image, TBitmap* Mask) {
  const BmpCodec::Image picture = Image->SaveToImage();
  const bool masks = FMasked && Mask && !Mask->Empty();
  const BmpCodec::Image mask = masks ? Mask->SaveToImage() : BmpCodec::Image();
  const int width = Pictures * FWidth, left = First * FWidth;
  for (int y = 0; y < FHeight; ++y) {
    std::uint32_t* pixels = PixelRow(y) + left;
    std::uint8_t* maskBits = FMasked ? MaskRow(y) : nullptr;
    for (int x = 0; x < width; ++x) {
      // Rows below a short picture are left clear.
      const bool inside = y < picture.Height;
      // Rows below the source picture are black, and in a masked list they are also transparent.
      bool clear = FMasked && !inside;
      if (inside && masks && x < mask.Width && y < mask.Height)
        clear = RgbOf(mask.At(x, y)) == kWhite;
      // Black under the mask: a comctl32 list made from the strip ORs the picture there.
      pixels[x] = clear || !inside ? 0 : RgbOf(picture.At(x, y));
      if (maskBits) SetBit(maskBits, left + x, clear);
    }
  }
}

int TImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (!Image || Image->Empty()) return -1;
  // Integer division: a 40-pixel-wide bitmap with FWidth 16 adds 2 pictures and ignores the last 8
  // columns. A bitmap narrower than one cell adds nothing.
  const int pictures = Image->Width() / FWidth;
  if (pictures == 0) return -1;
  const int first = Grow(pictures);
  Store(first, pictures, Image, Mask);
  // The strip must be grown and filled before UpdateHandle copies it into the list.
  UpdateHandle();
  Changed();
  return first;
}

int TImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image || Image->Empty()) return -1;
  TBitmap mask;
  mask.Assign(Image);
  mask.Mask(MaskColor);
  return Add(Image, &mask);
}

int TImageList::AddIcon(TIcon* Icon) {
  if (!Icon || Icon->Empty()) return -1;
  TOwnedIcon icon = Icon->CreateHandle(FWidth);
  if (!icon) return -1;
  const int index = Grow(1);
  const int left = index * FWidth;
  // The icon's own picture and mask, as the system draws them.
  DrawIconEx(FImage.Canvas()->Handle(), left, 0, icon.Get(), FWidth, FHeight, 0, nullptr, DI_IMAGE);
  if (FMasked)
    DrawIconEx(FMask.Canvas()->Handle(), left, 0, icon.Get(), FWidth, FHeight, 0, nullptr, DI_MASK);
  for (int y = 0; y < FHeight; ++y) {
    std::uint32_t* pixels = PixelRow(y) + left;
    const std::uint8_t* maskBits = FMasked ? MaskRow(y) : nullptr;
    for (int x = 0; x < FWidth; ++x) {
      pixels[x] &= kWhite;
      // Pixels the icon's mask marks transparent are zeroed, matching Store's rule of black under
      // the mask.
      if (maskBits && BitAt(maskBits, left + x)) pixels[x] = 0;
    }
  }
  UpdateHandle();
  Changed();
  return index;
}

void TImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  // An index out of range, a null image, or an image narrower than one cell is ignored. Only the
  // first FWidth columns are stored.
  if (Index < 0 || Index >= FCount || !Image || Image->Width() < FWidth) return;
  Store(Index, 1, Image, Mask);
  UpdateHandle();
  Changed();
}

void TImageList::Delete(int Index) {
  if (Index < 0 || Index >= FCount) return;
  // Everything after Index moves one picture to the left; the strip loses its last.
  const int left = Index * FWidth, total = FCount * FWidth;
  for (int y = 0; y < FHeight; ++y) {
    std::uint32_t* pixels = PixelRow(y);
    std::memmove(pixels + left, pixels + left + FWidth,
                 static_cast<std::size_t>(total - left - FWidth) * sizeof(std::uint32_t));
    if (!FMasked) continue;
    std::uint8_t* maskBits = MaskRow(y);
    // Mask bits move one at a time because a cell boundary need not fall on a byte.
    for (int x = left; x < total - FWidth; ++x) SetBit(maskBits, x, BitAt(maskBits, x + FWidth));
  }
  --FCount;
  FImage.SetSize(FCount * FWidth, FHeight);
  if (FMasked) FMask.SetSize(FCount * FWidth, FHeight);
  UpdateHandle();
  Changed();
}

void TImageList::Clear() {
  FCount = 0;
  FImage.SetSize(0, 0);
  FMask.SetSize(0, 0);
  UpdateHandle();
  Changed();
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  if (!Canvas || Index < 0 || Index >= FCount) return;
  HDC dc = Canvas->Handle();
  if (Enabled)
    DrawPicture(dc, X, Y, Index, ListColor(FBkColor));
  else
    DrawDisabled(dc, X, Y, Index);
}

void TImageList::DrawPicture(HDC DC, int X, int Y, int Index, COLORREF Background) {
  HDC image = FImage.Canvas()->Handle();
  const int left = Index * FWidth;
  if (!FMasked) {
    BitBlt(DC, X, Y, FWidth, FHeight, image, left, 0, SRCCOPY);
    return;
  }
  // With CLR_NONE, whatever is already under the cell shows through the transparent pixels.
  if (Background != CLR_NONE) {
    TOwnedBrush brush(CreateSolidBrush(Background));
    const RECT cell{X, Y, X + FWidth, Y + FHeight};
    FillRect(DC, &cell, brush.Get());
  }
  // The target is cleared where the picture is opaque, then the picture (black elsewhere)
  // is ORed over it. Monochrome sources map 0 to the text colour and 1 to the background.
  const COLORREF oldText = SetTextColor(DC, RGB(0, 0, 0));
  const COLORREF oldBack = ::SetBkColor(DC, RGB(255, 255, 255));
  BitBlt(DC, X, Y, FWidth, FHeight, FMask.Canvas()->Handle(), left, 0, SRCAND);
  BitBlt(DC, X, Y, FWidth, FHeight, image, left, 0, SRCPAINT);
  ::SetBkColor(DC, oldBack);
  SetTextColor(DC, oldText);
}

// The "ink" of a picture is every opaque pixel that is not white; it is drawn once in the
// highlight colour one pixel down and right, then in the shadow colour in place.
void TImageList::DrawDisabled(HDC DC, int X, int Y, int Index) {
  // Monochrome bitmap rows for CreateBitmap are padded to 16 bits: a width of 20 gives (20 + 15) /
  // 16 * 2 = 4 bytes.
  const std::size_t stride = (static_cast<std::size_t>(FWidth) + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(stride * FHeight, 0);
  const int left = Index * FWidth;
  for (int y = 0; y < FHeight; ++y) {
    const std::uint32_t* pixels = PixelRow(y) + left;
    const std::uint8_t* maskBits = FMasked ? MaskRow(y) : nullptr;
    for (int x = 0; x < FWidth; ++x) {
      const bool opaque = !maskBits || !BitAt(maskBits, left + x);
      if (opaque && (pixels[x] & kWhite) != kWhite) SetBit(&bits[y * stride], x, true);
    }
  }
  TOwnedBitmap ink(CreateBitmap(FWidth, FHeight, 1, 1, bits.data()));
  if (!ink) return;
  TMemoryDC inkDC = TMemoryDC::CompatibleWith(nullptr);
  TSelectObject selectInk(inkDC.Get(), ink.Get());

  const COLORREF oldText = SetTextColor(DC, RGB(0, 0, 0));
  const COLORREF oldBack = ::SetBkColor(DC, RGB(255, 255, 255));
  {
    TOwnedBrush highlight(CreateSolidBrush(ColorToRGB(clBtnHighlight)));
    TSelectObject select(DC, highlight.Get());
    // Highlight is drawn first, one pixel down and right, so the shadow pass covers it where the
    // two overlap.
    BitBlt(DC, X + 1, Y + 1, FWidth, FHeight, inkDC.Get(), 0, 0, kPatternWhereSourceSet);
  }
  {
    TOwnedBrush shadow(CreateSolidBrush(ColorToRGB(clBtnShadow)));
    TSelectObject select(DC, shadow.Get());
    BitBlt(DC, X, Y, FWidth, FHeight, inkDC.Get(), 0, 0, kPatternWhereSourceSet);
  }
  ::SetBkColor(DC, oldBack);
  SetTextColor(DC, oldText);
}

void TImageList::GetBitmap(int Index, TBitmap* Image) {
  if (!Image || Index < 0 || Index >= FCount) return;
  // The picture is flattened onto white at 24 bits. Because CLR_NONE skips the fill in
  // DrawPicture, transparent pixels of a masked list come out white.
  Image->SetPixelFormat(pf24bit);
  Image->SetSize(FWidth, FHeight);
  TCanvas* canvas = Image->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(RECT{0, 0, FWidth, FHeight});
  DrawPicture(canvas->Handle(), 0, 0, Index, CLR_NONE);
}

void TImageList::Assign(TPersistent* Source) {
  auto* list = dynamic_cast<TImageList*>(Source);
  if (!list) {
    TComponent::Assign(Source);
    return;
  }
  if (list == this) return;
  FWidth = list->FWidth;
  FHeight = list->FHeight;
  FMasked = list->FMasked;
  FBkColor = list->FBkColor;
  FCount = list->FCount;
  FImage.Assign(&list->FImage);
  FMask.Assign(&list->FMask);
  UpdateHandle();
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Streaming

void TImageList::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineBinaryProperty("Bitmap", MakeMethod<&TImageList::ReadBitmap>(this),
                              MakeMethod<&TImageList::WriteBitmap>(this), Count() > 0);
}

void TImageList::ReadBitmap(TStream* Stream) {
  auto image = std::make_unique<TBitmap>();
  image->LoadFromStream(Stream);
  std::unique_ptr<TBitmap> mask;
  // A mask is read only when bytes remain after the first bitmap, matching WriteBitmap, which
  // appends FMask only for masked lists.
  if (Stream->Position() < Stream->Size()) {
    mask = std::make_unique<TBitmap>();
    mask->LoadFromStream(Stream);
  }
  // Held until Loaded, so the strip is cut into pictures using the final Width and Height.
  FPendingImage = std::move(image);
  FPendingMask = std::move(mask);
  // While a form is read, Width and Height may still follow.
  if (!ComponentState().Contains(csLoading)) Loaded();
}

void TImageList::Loaded() {
  TComponent::Loaded();
  if (!FPendingImage) return;
  const std::unique_ptr<TBitmap> image = std::move(FPendingImage);
  const std::unique_ptr<TBitmap> mask = std::move(FPendingMask);
  // Rebuilds from the strips at the current size: a 64-pixel-wide strip read into a 16-wide list
  // gives 4 pictures.
  Clear();
  Add(image.get(), mask.get());
}

void TImageList::WriteBitmap(TStream* Stream) {
  if (FCount == 0) return;
  TBitmap strip;
  strip.Assign(&FImage);
  strip.SetPixelFormat(pf24bit);
  strip.SaveToStream(Stream);
  if (FMasked) FMask.SaveToStream(Stream);
}
