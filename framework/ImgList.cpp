#include "ImgList.h"

#include <vector>

VODED_BEGIN_CLASS(TImageList)
    .Property("BkColor", &TImageList::BkColor, &TImageList::SetBkColor, ColorTypeInfo())
    .Property("Height", &TImageList::Height, &TImageList::SetHeight)
    .Property("Masked", &TImageList::Masked, &TImageList::SetMasked)
    .Property("Width", &TImageList::Width, &TImageList::SetWidth) VODED_END_CLASS

    namespace {
  constexpr DWORD kDestAndNotSource = 0x00220326;       // DSna
  constexpr DWORD kPatternWhereSourceSet = 0x00E20746;  // DSPDxax

  std::uint32_t* Pixels32(TBitmap & Bitmap, int Row) {
    return static_cast<std::uint32_t*>(Bitmap.ScanLine(Row));
  }

}  // namespace

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList::~TImageList() = default;

HIMAGELIST TImageList::Handle() {
  if (!FHandle) {
    const UINT flags = ILC_COLOR24 | (FMasked ? ILC_MASK : 0);
    FHandle.Reset(ImageList_Create(FWidth, FHeight, flags, 4, 4));
    if (!FHandle) throw EOutOfResources("Cannot create an image list");
    ImageList_SetBkColor(FHandle.Get(), FBkColor == clNone ? CLR_NONE : ColorToRGB(FBkColor));
  }
  return FHandle.Get();
}

int TImageList::Count() const {
  return FHandle ? ImageList_GetImageCount(FHandle.Get()) : 0;
}

void TImageList::Recreate() {
  FHandle.Reset();
  Changed();
}

void TImageList::SetWidth(int Value) {
  if (Value <= 0 || Value == FWidth) return;
  FWidth = Value;
  Recreate();
}

void TImageList::SetHeight(int Value) {
  if (Value <= 0 || Value == FHeight) return;
  FHeight = Value;
  Recreate();
}

void TImageList::SetMasked(bool Value) {
  if (Value == FMasked) return;
  FMasked = Value;
  Recreate();
}

void TImageList::SetBkColor(TColor Value) {
  if (Value == FBkColor) return;
  FBkColor = Value;
  if (FHandle) ImageList_SetBkColor(FHandle.Get(), Value == clNone ? CLR_NONE : ColorToRGB(Value));
  Changed();
}

void TImageList::Changed() {
  if (FOnChange) FOnChange(this);
}

int TImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (!Image || Image->Empty()) return -1;
  HIMAGELIST list = Handle();
  // The list ORs a picture over the masked-out target, so the picture must be black wherever
  // its mask is set; work on a copy to leave the caller's bitmap alone.
  TBitmap picture;
  picture.Assign(Image);
  picture.SetTransparent(false);
  picture.SetPixelFormat(pf24bit);
  HBITMAP mask = nullptr;
  if (Mask && !Mask->Empty() && FMasked) {
    HDC dc = picture.Canvas()->Handle();
    TMemoryDC maskDC = TMemoryDC::CompatibleWith(nullptr);
    TSelectObject select(maskDC.Get(), Mask->Handle());
    SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, 0, 0, picture.Width(), picture.Height(), maskDC.Get(), 0, 0, kDestAndNotSource);
    mask = Mask->Handle();
  }
  const int index = ImageList_Add(list, picture.Handle(), mask);
  Changed();
  return index;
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
  const int index = ImageList_AddIcon(Handle(), icon.Get());
  Changed();
  return index;
}

void TImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  if (Index < 0 || Index >= Count() || !Image) return;
  // Add the new picture at the end (black under its mask), then move it over Index.
  const int added = Add(Image, Mask);
  if (added < 0) return;
  ImageList_Copy(FHandle.Get(), Index, FHandle.Get(), added, ILCF_MOVE);
  ImageList_Remove(FHandle.Get(), added);
  Changed();
}

void TImageList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  ImageList_Remove(FHandle.Get(), Index);
  Changed();
}

void TImageList::Clear() {
  if (FHandle) ImageList_Remove(FHandle.Get(), -1);
  Changed();
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  HDC dc = Canvas->Handle();
  if (Enabled) {
    const COLORREF back = FBkColor == clNone ? CLR_NONE : ColorToRGB(FBkColor);
    ImageList_DrawEx(FHandle.Get(), Index, dc, X, Y, 0, 0, back, CLR_DEFAULT, ILD_NORMAL);
  } else {
    DrawDisabled(dc, X, Y, Index);
  }
}

void TImageList::Render(int Index, TBitmap& Target, COLORREF Background, UINT Style) {
  Target.SetPixelFormat(pf32bit);
  Target.SetSize(FWidth, FHeight);
  HDC dc = Target.Canvas()->Handle();
  TOwnedBrush brush(CreateSolidBrush(Background));
  RECT all{0, 0, FWidth, FHeight};
  FillRect(dc, &all, brush.Get());
  ImageList_DrawEx(FHandle.Get(), Index, dc, 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, Style);
}

// The "ink" of a picture is every opaque pixel that is not white; it is drawn once in the
// highlight colour one pixel down and right, then in the shadow colour in place.
void TImageList::DrawDisabled(HDC DC, int X, int Y, int Index) {
  TBitmap onWhite, onBlack;
  Render(Index, onWhite, RGB(255, 255, 255), ILD_NORMAL);
  Render(Index, onBlack, RGB(0, 0, 0), ILD_NORMAL);

  const std::size_t stride = (static_cast<std::size_t>(FWidth) + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(stride * FHeight, 0);
  for (int y = 0; y < FHeight; ++y) {
    const std::uint32_t* white = Pixels32(onWhite, y);
    const std::uint32_t* black = Pixels32(onBlack, y);
    for (int x = 0; x < FWidth; ++x) {
      const std::uint32_t p = white[x] & 0xFFFFFF;
      const bool opaque = p == (black[x] & 0xFFFFFF);
      if (opaque && p != 0xFFFFFF)
        bits[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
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
  if (!Image || Index < 0 || Index >= Count()) return;
  Image->SetPixelFormat(pf24bit);
  Image->SetSize(FWidth, FHeight);
  TCanvas* canvas = Image->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(RECT{0, 0, FWidth, FHeight});
  ImageList_DrawEx(FHandle.Get(), Index, canvas->Handle(), 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT,
                   ILD_NORMAL);
}

void TImageList::Assign(TPersistent* Source) {
  auto* list = dynamic_cast<TImageList*>(Source);
  if (!list) {
    TComponent::Assign(Source);
    return;
  }
  FWidth = list->FWidth;
  FHeight = list->FHeight;
  FMasked = list->FMasked;
  FBkColor = list->FBkColor;
  FHandle.Reset();
  if (list->FHandle) FHandle.Reset(ImageList_Duplicate(list->FHandle.Get()));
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
  if (Stream->Position() < Stream->Size()) {
    mask = std::make_unique<TBitmap>();
    mask->LoadFromStream(Stream);
  }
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
  Clear();
  Add(image.get(), mask.get());
}

void TImageList::WriteBitmap(TStream* Stream) {
  const int count = Count();
  if (count == 0) return;
  TBitmap strip(FWidth * count, FHeight, pf24bit);
  TBitmap masks(FWidth * count, FHeight, pf1bit);
  for (int i = 0; i < count; ++i) {
    ImageList_DrawEx(FHandle.Get(), i, strip.Canvas()->Handle(), FWidth * i, 0, 0, 0, CLR_NONE,
                     CLR_DEFAULT, ILD_IMAGE);
    if (FMasked)
      ImageList_DrawEx(FHandle.Get(), i, masks.Canvas()->Handle(), FWidth * i, 0, 0, 0, CLR_NONE,
                       CLR_DEFAULT, ILD_MASK);
  }
  strip.SaveToStream(Stream);
  if (FMasked) masks.SaveToStream(Stream);
}
