// SkinDraw: window regions from colour-keyed images.
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "SkinDraw.h"

namespace {

// Rectangles go to the system in batches so that a tall shaped border never builds one huge
// region-data block.
constexpr std::size_t BatchSize = 2000;

// Collects one-pixel-high runs and merges them, a batch at a time, into one region.
class TRegionBuilder {
 public:
  TRegionBuilder() {
    // The region-data header sits in front of the rectangles, in the room of two of them.
    static_assert(sizeof(RGNDATAHEADER) == 2 * sizeof(RECT));
    FData.reserve(2 + BatchSize);
    Restart();
  }

  void Add(const RECT& R) {
    FData.push_back(R);
    FBound.left = Min(FBound.left, R.left);
    FBound.top = Min(FBound.top, R.top);
    FBound.right = Max(FBound.right, R.right);
    FBound.bottom = Max(FBound.bottom, R.bottom);
    if (Count() == BatchSize) Flush();
  }

  // The merged region; empty, never null, when no rectangle was added.
  TOwnedRegion Finish() {
    if (Count() > 0 || !FResult) Flush();
    return std::move(FResult);
  }

 private:
  std::size_t Count() const { return FData.size() - 2; }

  void Restart() {
    FData.assign(2, RECT{});
    FBound = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  }

  void Flush() {
    RGNDATAHEADER header{};
    header.dwSize = sizeof(RGNDATAHEADER);
    header.iType = RDH_RECTANGLES;
    header.nCount = static_cast<DWORD>(Count());
    header.nRgnSize = static_cast<DWORD>(Count() * sizeof(RECT));
    header.rcBound = Count() > 0 ? FBound : RECT{};
    std::memcpy(FData.data(), &header, sizeof header);
    const DWORD size = static_cast<DWORD>(FData.size() * sizeof(RECT));
    TOwnedRegion batch(
        ExtCreateRegion(nullptr, size, reinterpret_cast<const RGNDATA*>(FData.data())));
    if (!batch) throw EOutOfResources("Out of system resources: window region");
    if (!FResult) {
      FResult = std::move(batch);
    } else {
      CombineRgn(FResult.Get(), FResult.Get(), batch.Get(), RGN_OR);
    }
    Restart();
  }

  std::vector<RECT> FData;
  RECT FBound{};
  TOwnedRegion FResult;
};

// Rows of 32-bit pixels (blue, green, red, unused), read from the image or from a converted
// copy of it, so that the image keeps its own format.
class TPixelRows {
 public:
  explicit TPixelRows(TBitmap* Image) : FImage(Image) {
    if (Image->PixelFormat() == pf32bit) {
      GdiFlush();
    } else {
      FCopy = Image->SaveToImage();
    }
  }
  const std::uint8_t* Row(int Y) {
    if (FCopy.Empty()) return static_cast<const std::uint8_t*>(FImage->ScanLine(Y));
    return reinterpret_cast<const std::uint8_t*>(&FCopy.Pixels[std::size_t(Y) * FCopy.Width]);
  }

 private:
  TBitmap* FImage;
  BmpCodec::Image FCopy;
};

}  // namespace

TOwnedRegion BitmapToRegion(TBitmap* Image, int XOffset, int YOffset, TColor Key,
                            std::uint8_t RTolerance, std::uint8_t GTolerance,
                            std::uint8_t BTolerance) {
  TRegionBuilder region;
  if (!Image || Image->Empty()) return region.Finish();

  const COLORREF key = ColorToRGB(Key);
  const int loR = GetRValue(key), loG = GetGValue(key), loB = GetBValue(key);
  const int hiR = Min(255, loR + RTolerance), hiG = Min(255, loG + GTolerance);
  const int hiB = Min(255, loB + BTolerance);
  auto transparent = [&](const std::uint8_t* P) {
    return P[2] >= loR && P[2] <= hiR && P[1] >= loG && P[1] <= hiG && P[0] >= loB && P[0] <= hiB;
  };

  TPixelRows rows(Image);
  const int w = Image->Width(), h = Image->Height();
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = rows.Row(y);
    int x = 0;
    while (x < w) {
      while (x < w && transparent(row + 4 * x)) ++x;
      const int start = x;
      while (x < w && !transparent(row + 4 * x)) ++x;
      if (x > start) region.Add({start + XOffset, y + YOffset, x + XOffset, y + YOffset + 1});
    }
  }
  return region.Finish();
}
