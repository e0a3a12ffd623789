// SkinFaces: the face cache and the keyed face.
#include "SkinFaces.h"

#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "SkinDraw.h"

namespace {

constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

// Mixes Word into Hash by XOR and a multiply, then folds the high bits down, so the result depends
// on both the words and the order in which they are mixed.
std::uint64_t Mix(std::uint64_t Hash, std::uint64_t Word) {
  Hash = (Hash ^ Word) * kMix;
  return Hash ^ (Hash >> 29);
}

// The hash of a run of bytes, eight at a time.
std::uint64_t MixBytes(std::uint64_t Hash, const std::uint8_t* Bytes, std::size_t Count) {
  std::size_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, Bytes + i, 8);
    Hash = Mix(Hash, word);
  }
  // The 1 to 7 leftover bytes are zero-padded, and their count goes into the top byte, so a 2-byte
  // tail "ab" and a 3-byte tail "ab\0" give different hashes.
  if (i < Count) {
    std::uint64_t word = 0;
    std::memcpy(&word, Bytes + i, Count - i);
    Hash = Mix(Hash, word ^ (std::uint64_t{Count - i} << 56));
  }
  return Hash;
}

// Hashes every field that operator== compares, so equal keys get equal hashes; Width and Height
// share one 64-bit word.
struct TKeyHash {
  std::size_t operator()(const TFaceKey& K) const noexcept {
    std::uint64_t h = Mix(K.Source, K.Recipe);
    h = Mix(h, (std::uint64_t(std::uint32_t(K.Width)) << 32) | std::uint32_t(K.Height));
    h = Mix(h, K.Key);
    for (std::int32_t p : K.Params) h = Mix(h, std::uint32_t(p));
    return static_cast<std::size_t>(h);
  }
};

// 0 marks any format other than 24- or 32-bit; callers treat it as unsupported.
int BytesPerPixel(TBitmap* Image) {
  switch (Image->PixelFormat()) {
    case pf24bit:
      return 3;
    case pf32bit:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

// For example, Part {-2, 0, 10, 10} on an 8 x 8 picture reads only columns 0 to 7, but the
// unclipped -2 and 10 still go into the hash.
std::uint64_t PixelFingerprint(TBitmap* Image, const RECT& Part, std::uint64_t Seed) {
  if (!Image || Image->Empty()) return 0;
  const int bytes = BytesPerPixel(Image);
  if (bytes == 0) return 0;
  const int left = Max(Part.left, 0), top = Max(Part.top, 0);
  const int right = Min(Part.right, Image->Width()), bottom = Min(Part.bottom, Image->Height());
  if (right <= left || bottom <= top) return 0;
  // The part as asked and the picture's size count too: a part reaching outside the picture
  // composes differently from its clipped pixels alone.
  const auto pair = [](int A, int B) {
    return (std::uint64_t(std::uint32_t(A)) << 32) | std::uint32_t(B);
  };
  std::uint64_t h = Mix(Seed ^ kMix, pair(Part.left, Part.top));
  h = Mix(h, pair(Part.right, Part.bottom));
  h = Mix(h, pair(Image->Width(), Image->Height()));
  h = Mix(h, std::uint64_t(bytes));
  // Bytes in one clipped row, e.g. 8 pixels at 4 bytes give 32; row padding past the part is never
  // read.
  const std::size_t run = static_cast<std::size_t>(right - left) * bytes;
  for (int y = top; y < bottom; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(Image->ScanLine(y)) + left * bytes;
    h = MixBytes(h, row, run);
  }
  // 0 means "no fingerprint" (and a key Source of 0 means "not kept"), so a computed 0 is moved to
  // 1.
  return h == 0 ? 1 : h;
}

// --- TSkinFace ---------------------------------------------------------------------------------

TSkinFace::TSkinFace(std::unique_ptr<TBitmap> Picture, COLORREF Key)
    : FPicture(std::move(Picture)), FWidth(FPicture->Width()), FHeight(FPicture->Height()) {
  // ScanLineSize includes row padding, so this counts the picture's real memory rather than width
  // x height x bytes.
  FBytes = static_cast<std::size_t>(FPicture->ScanLineSize()) * FHeight;
  if (Key != CLR_INVALID) {
    const int bytes = BytesPerPixel(FPicture.get());
    // Other formats are converted to 24-bit so the 3-byte step and the blue, green, red byte order
    // below apply.
    if (bytes == 0) FPicture->SetPixelFormat(pf24bit);
    const int step = bytes == 0 ? 3 : bytes;
    FMask = std::make_unique<TBitmap>(FWidth, FHeight, pf1bit);
    const std::uint8_t r = GetRValue(Key), g = GetGValue(Key), b = GetBValue(Key);
    const std::size_t maskRow = static_cast<std::size_t>(FMask->ScanLineSize());
    for (int y = 0; y < FHeight; ++y) {
      auto* p = static_cast<std::uint8_t*>(FPicture->ScanLine(y));
      auto* m = static_cast<std::uint8_t*>(FMask->ScanLine(y));
      std::memset(m, 0, maskRow);
      // Mask bits run from the most significant bit first: x = 10 sets bit 0x80 >> 2 = 0x20 in
      // byte 1 of the row.
      for (int x = 0; x < FWidth; ++x, p += step) {
        if (p[0] == b && p[1] == g && p[2] == r) {
          m[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
          // Black ORs onto the destination as nothing.
          p[0] = p[1] = p[2] = 0;
        }
      }
    }
    FBytes += maskRow * FHeight;
  }
  // Both DCs now, so that drawing never makes one.
  FPicture->Canvas()->Handle();
  if (FMask) FMask->Canvas()->Handle();
}

TSkinFace::~TSkinFace() = default;

// W and H are passed to the blits without being clipped to the face's size.
void TSkinFace::Draw(HDC DC, int X, int Y, int W, int H, int SX, int SY) const {
  if (W <= 0 || H <= 0) return;
  const HDC picture = FPicture->Canvas()->Handle();
  if (!FMask) {
    BitBlt(DC, X, Y, W, H, picture, SX, SY, SRCCOPY);
    return;
  }
  // The mask's colour table makes key pixels white: the destination stays there and turns
  // black elsewhere, where the picture is then ORed in.
  BitBlt(DC, X, Y, W, H, FMask->Canvas()->Handle(), SX, SY, SRCAND);
  BitBlt(DC, X, Y, W, H, picture, SX, SY, SRCPAINT);
}

// --- TSkinFaceCache ----------------------------------------------------------------------------

struct TSkinFaceCache::TState {
  struct TEntry {
    TFaceKey Key;
    std::shared_ptr<const TSkinFace> Face;
  };
  // Guards every field below; each public cache method takes it.
  mutable std::mutex Lock;
  std::list<TEntry> Order;  // most recently used first
  // Maps each kept key to its node in Order; list iterators stay valid across splice and
  // push_front, so reusing a face never touches the index.
  std::unordered_map<TFaceKey, std::list<TEntry>::iterator, TKeyHash> Index;
  // The sum of Face->Bytes() over the faces in Order.
  std::size_t Bytes = 0;
  std::uint64_t Composed = 0;
  TLimits Limits = DefaultLimits;

  // Evicts from the back (least recently used) until both limits hold; callers still holding an
  // evicted face keep it alive through its shared_ptr.
  void Trim() {
    while (!Order.empty() && (Order.size() > Limits.Faces || Bytes > Limits.Bytes)) {
      Bytes -= Order.back().Face->Bytes();
      Index.erase(Order.back().Key);
      Order.pop_back();
    }
  }
};

TSkinFaceCache::TSkinFaceCache() : FState(std::make_unique<TState>()) {}
TSkinFaceCache::~TSkinFaceCache() = default;

// A non-positive size returns nullptr without calling Compose; a Source of 0 skips the lookup and
// is composed on every call.
std::shared_ptr<const TSkinFace> TSkinFaceCache::Face(const TFaceKey& Key,
                                                      const TComposer& Compose) {
  if (Key.Width <= 0 || Key.Height <= 0) return nullptr;
  if (Key.Source != 0) {
    std::lock_guard<std::mutex> guard(FState->Lock);
    auto found = FState->Index.find(Key);
    if (found != FState->Index.end()) {
      // Moves the hit to the front so that it is the last one evicted.
      FState->Order.splice(FState->Order.begin(), FState->Order, found->second);
      return found->second->Face;
    }
  }
  // Composed without the lock: a composition may draw other faces.
  std::unique_ptr<TBitmap> picture = Compose();
  if (!picture || picture->Empty()) return nullptr;
  auto face = std::make_shared<const TSkinFace>(std::move(picture), Key.Key);
  std::lock_guard<std::mutex> guard(FState->Lock);
  // Counts only compositions that produced a picture; nullptr or empty results return before this.
  ++FState->Composed;
  // Such a face is returned to the caller but not kept, so it is freed when the caller releases
  // it.
  if (Key.Source == 0 || face->Bytes() > FState->Limits.Bytes || FState->Limits.Faces == 0)
    return face;
  auto found = FState->Index.find(Key);
  // The lock was released during Compose, so the same key may have been stored meanwhile; the
  // stored face wins and this one is dropped.
  if (found != FState->Index.end()) return found->second->Face;  // another thread was first
  FState->Order.push_front({Key, face});
  FState->Index.emplace(Key, FState->Order.begin());
  FState->Bytes += face->Bytes();
  FState->Trim();
  return face;
}

// The entries are swapped into a local list so the faces are destroyed when it goes out of scope,
// after the lock is released.
void TSkinFaceCache::Clear() {
  std::list<TState::TEntry> dropped;
  {
    std::lock_guard<std::mutex> guard(FState->Lock);
    dropped.swap(FState->Order);
    FState->Index.clear();
    FState->Bytes = 0;
  }
}

std::size_t TSkinFaceCache::Count() const {
  std::lock_guard<std::mutex> guard(FState->Lock);
  return FState->Order.size();
}

std::size_t TSkinFaceCache::Bytes() const {
  std::lock_guard<std::mutex> guard(FState->Lock);
  return FState->Bytes;
}

std::uint64_t TSkinFaceCache::Composed() const {
  std::lock_guard<std::mutex> guard(FState->Lock);
  return FState->Composed;
}

TSkinFaceCache::TLimits TSkinFaceCache::Limits() const {
  std::lock_guard<std::mutex> guard(FState->Lock);
  return FState->Limits;
}

void TSkinFaceCache::SetLimits(TLimits Value) {
  std::lock_guard<std::mutex> guard(FState->Lock);
  FState->Limits = Value;
  FState->Trim();
}

TSkinFaceCache& SkinFaces() {
  // Never destroyed: skin data freed by static destructors at exit still empties it.
  static TSkinFaceCache* const cache = new TSkinFaceCache;
  return *cache;
}

void DrawFace(HDC DC, int X, int Y, const TFaceKey& Key, const TSkinFaceCache::TComposer& Compose) {
  // When Face returns nullptr, nothing is drawn.
  if (auto face = SkinFaces().Face(Key, Compose)) face->Draw(DC, X, Y);
}
