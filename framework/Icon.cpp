// TIcon: icon files, icon resources and icon handles.
#include <cstdlib>

#include "Graphics.h"

// Keeps an icon's origin: the raw icon file bytes (FData), a resource name with its module, or
// only a handle. From that origin it builds a large and a small handle at the system icon sizes.
// Each loader (stream, resource, handle) clears the other origins and the cached handles, then
// fires OnChange. CreateHandle prefers the bytes, then the resource, then the existing handle.
// SaveToStream writes the stored bytes as they are, or encodes a handle-held icon as one 32-bit
// image.
VODED_CLASS(TIcon)

namespace {

// The image closest to the wanted size: exact first, then the smallest larger one, then the
// largest; among equal sizes the deepest colour.
const BmpCodec::IconEntry* BestEntry(const std::vector<BmpCodec::IconEntry>& Entries, int Size) {
  const BmpCodec::IconEntry* best = nullptr;
  // Scores 0 for an exact width, the excess for a larger image, and more than 100000 for a smaller
  // one, so any larger image beats any smaller one. Only width counts. Wanting 32 from entries 16,
  // 48 and 32 gives scores 100016, 16 and 0.
  auto score = [Size](const BmpCodec::IconEntry& e) {
    const int d = e.Width - Size;
    return d == 0 ? 0 : d > 0 ? d : 100000 - d;
  };
  for (const auto& e : Entries) {
    // On equal scores the higher bit count wins; on a full tie the earlier entry is kept. An empty
    // directory yields null.
    if (!best || score(e) < score(*best) ||
        (score(e) == score(*best) && e.BitCount > best->BitCount))
      best = &e;
  }
  return best;
}

SIZE IconSize(HICON Icon) {
  ICONINFO info{};
  SIZE size{};
  // GetIconInfo hands back bitmaps that the caller must delete, which the DeleteObject calls below
  // do on the success path.
  if (!GetIconInfo(Icon, &info)) return size;
  BITMAP bm{};
  if (info.hbmColor && GetObjectA(info.hbmColor, sizeof(bm), &bm)) {
    size = SIZE{bm.bmWidth, bm.bmHeight};
  } else if (info.hbmMask && GetObjectA(info.hbmMask, sizeof(bm), &bm)) {
    size = SIZE{bm.bmWidth, bm.bmHeight / 2};  // monochrome icons stack AND and XOR masks
  }
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return size;
}

}  // namespace

TIcon::TIcon() = default;
TIcon::~TIcon() = default;

bool TIcon::Empty() const {
  return FData.empty() && !FHandle && FResName.empty();
}

int TIcon::Width() const {
  return FSize.cx;
}

int TIcon::Height() const {
  return FSize.cy;
}

TOwnedIcon TIcon::CreateHandle(int Size) {
  if (!FData.empty()) {
    const auto entries = BmpCodec::ReadIconDirectory(FData);
    const BmpCodec::IconEntry* e = BestEntry(entries, Size);
    return TOwnedIcon(CreateIconFromResourceEx(FData.data() + e->Offset,
                                               static_cast<DWORD>(e->Size), TRUE, 0x00030000,
                                               e->Width, e->Height, LR_DEFAULTCOLOR));
  }
  if (!FResName.empty()) {
    return TOwnedIcon(static_cast<HICON>(
        LoadImageA(FResInstance, FResName.c_str(), IMAGE_ICON, Size, Size, LR_DEFAULTCOLOR)));
  }
  if (FHandle) {
    // With no bytes and no resource, a Size by Size copy is made from the large handle.
    return TOwnedIcon(static_cast<HICON>(CopyImage(FHandle.Get(), IMAGE_ICON, Size, Size, 0)));
  }
  return TOwnedIcon();
}

HICON TIcon::Handle() {
  if (!FHandle && !Empty()) {
    // Only a non-empty icon without a handle builds one, at SM_CXICON. FSize then comes from the
    // handle actually made rather than from the requested size.
    FHandle = CreateHandle(GetSystemMetrics(SM_CXICON));
    if (!FHandle) throw EInvalidGraphic("Cannot create the icon");
    FSize = IconSize(FHandle.Get());
  }
  return FHandle.Get();
}

HICON TIcon::SmallHandle() {
  if (!FSmallHandle && !Empty()) FSmallHandle = CreateHandle(GetSystemMetrics(SM_CXSMICON));
  return FSmallHandle.Get();
}

void TIcon::SetHandle(HICON Value) {
  // Setting the handle already held changes nothing. Null passes through and leaves the icon
  // empty.
  if (Value && Value == FHandle.Get()) return;
  FSmallHandle.Reset();
  FData.clear();
  FResName.clear();
  FResInstance = nullptr;
  FHandle.Reset(Value);
  FSize = Value ? IconSize(Value) : SIZE{};
  Changed();
}

HICON TIcon::ReleaseHandle() {
  // Handle() runs first so an icon known only by bytes or resource still yields a handle. The
  // caller then owns that handle, and the icon is left empty.
  Handle();
  FSmallHandle.Reset();
  HICON icon = FHandle.Release();
  FData.clear();
  FResName.clear();
  FSize = SIZE{};
  return icon;
}

void TIcon::LoadFromStream(TStream* Stream) {
  const std::int64_t available = Stream->Size() - Stream->Position();
  if (available <= 0 || available > 0x7FFFFFFF) throw EInvalidGraphic("Invalid icon: bad size");
  std::vector<std::uint8_t> data(static_cast<std::size_t>(available));
  Stream->ReadBuffer(data.data(), static_cast<std::int32_t>(data.size()));
  const auto entries = BmpCodec::ReadIconDirectory(data);
  // The directory is read before any field is reset. FSize is taken from the entry that a large
  // handle would use.
  const BmpCodec::IconEntry* e = BestEntry(entries, GetSystemMetrics(SM_CXICON));
  FHandle.Reset();
  FSmallHandle.Reset();
  FResName.clear();
  FResInstance = nullptr;
  FData = std::move(data);
  FSize = SIZE{e->Width, e->Height};
  Changed();
}

void TIcon::SaveToStream(TStream* Stream) {
  if (FData.empty() && FHandle) {
    // An icon known only by its handle is written as one 32-bit image.
    ICONINFO info{};
    if (!GetIconInfo(FHandle.Get(), &info)) throw EInvalidGraphic("Cannot read the icon");
    TOwnedBitmap color(info.hbmColor), mask(info.hbmMask);
    TBitmap picture, transparency;
    picture.SetHandle(color.Release());
    transparency.SetHandle(mask.Release());
    BmpCodec::Image image = picture.SaveToImage();
    const BmpCodec::Image maskImage = transparency.SaveToImage();
    image.BitCount = 32;
    for (std::size_t i = 0; i < image.Pixels.size() && i < maskImage.Pixels.size(); ++i)
      image.Pixels[i].A = maskImage.Pixels[i].R ? 0 : 255;
    const std::vector<std::uint8_t> bytes = BmpCodec::EncodeIcon(std::span(&image, 1));
    Stream->WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return;
  }
  if (FData.empty()) return;
  Stream->WriteBuffer(FData.data(), static_cast<std::int32_t>(FData.size()));
}

void TIcon::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
  // Loads at the large size straight away. This both checks that the resource exists, leaving the
  // icon untouched if it does not, and becomes FHandle.
  TOwnedIcon probe(static_cast<HICON>(LoadImageA(Instance, ResName.c_str(), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON),
                                                 GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR)));
  if (!probe) throw EResNotFound("Resource " + ResName + " not found");
  FSmallHandle.Reset();
  FData.clear();
  FResInstance = Instance;
  FResName = ResName;
  FSize = IconSize(probe.Get());
  FHandle = std::move(probe);
  Changed();
}

std::vector<SIZE> TIcon::ImageSizes() const {
  std::vector<SIZE> sizes;
  if (FData.empty()) {
    if (FSize.cx) sizes.push_back(FSize);
    return sizes;
  }
  for (const auto& e : BmpCodec::ReadIconDirectory(FData)) sizes.push_back(SIZE{e.Width, e.Height});
  return sizes;
}

void TIcon::Assign(TPersistent* Source) {
  // Without this check, FHandle.Reset below would drop the handle before it is copied from the
  // same object.
  if (Source == this) return;
  if (Source == nullptr) {
    SetHandle(nullptr);
    return;
  }
  auto* icon = dynamic_cast<TIcon*>(Source);
  if (!icon) {
    TGraphic::Assign(Source);
    return;
  }
  FHandle.Reset();
  FSmallHandle.Reset();
  FData = icon->FData;
  FResInstance = icon->FResInstance;
  FResName = icon->FResName;
  FSize = icon->FSize;
  // Only a source held solely as a handle gets its handle duplicated, so each TIcon owns its own.
  // Other sources rebuild their handles when asked.
  if (FData.empty() && FResName.empty() && icon->FHandle)
    FHandle.Reset(CopyIcon(icon->FHandle.Get()));
  Changed();
}

void TIcon::Draw(TCanvas* ACanvas, const RECT& Rect) {
  HICON icon = Handle();
  if (!icon) return;
  DrawIconEx(ACanvas->Handle(), Rect.left, Rect.top, icon, Rect.right - Rect.left,
             Rect.bottom - Rect.top, 0, nullptr, DI_NORMAL);
}
