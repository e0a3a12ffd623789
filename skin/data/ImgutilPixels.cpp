// Imgutil: pixel work on scan lines (grey, key colour, mirrors, rotations).
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "Imgutil.h"

namespace {

using Byte = std::uint8_t;

// Returns the bytes per pixel for the whole-byte formats and 0 for every other format, which
// MovablePixels then converts to 24 bits.
int PixelBytes(TPixelFormat Format) {
  switch (Format) {
    case pf8bit:
      return 1;
    case pf15bit:
    case pf16bit:
      return 2;
    case pf24bit:
      return 3;
    case pf32bit:
      return 4;
    default:
      return 0;
  }
}

// A null bitmap, or one with a zero width or height, has nothing to move, so every pixel routine
// that calls this returns early on it.
bool HasPixels(TBitmap* B) {
  return B && B->Width() > 0 && B->Height() > 0;
}

// Bytes per pixel of B, switching formats of less than a byte per pixel to 24 bits so that
// pixels can be moved as whole bytes. Pending GDI drawing is flushed before the bits are read.
int MovablePixels(TBitmap* B) {
  int bytes = PixelBytes(B->PixelFormat());
  if (bytes == 0) {
    B->SetPixelFormat(pf24bit);
    bytes = 3;
  }
  GdiFlush();
  return bytes;
}

Byte* Row(TBitmap* B, int Y) {
  return static_cast<Byte*>(B->ScanLine(Y));
}

void SwapPixels(Byte* A, Byte* B, int Bytes) {
  for (int i = 0; i < Bytes; ++i) std::swap(A[i], B[i]);
}

// Swaps pixels from both ends toward the middle and stops when the indices meet, so with an odd
// width the centre pixel stays put: width 5 swaps 0 with 4 and 1 with 3.
void MirrorRow(Byte* Line, int Width, int Bytes) {
  for (int l = 0, r = Width - 1; l < r; ++l, --r)
    SwapPixels(Line + l * Bytes, Line + r * Bytes, Bytes);
}

// All pixels, top row first, packed without row padding.
std::vector<Byte> CopyPixels(TBitmap* B, int Bytes) {
  // Each row is read through ScanLine rather than as one block, so the bitmap's own row layout
  // does not matter; the vector holds exactly w * h * Bytes bytes.
  const int w = B->Width(), h = B->Height();
  const std::size_t rowBytes = static_cast<std::size_t>(w) * Bytes;
  std::vector<Byte> pixels(rowBytes * h);
  for (int y = 0; y < h; ++y) std::memcpy(&pixels[y * rowBytes], Row(B, y), rowBytes);
  return pixels;
}

// Resizes B to H x W and fills it from Pixels (W x H), where Place maps an old position to
// the new one.
template <class TPlace>
void WriteTurned(TBitmap* B, const std::vector<Byte>& Pixels, int W, int H, int Bytes,
                 TPlace Place) {
  // The bitmap becomes H wide and W tall. The row pointers are fetched only after SetSize and the
  // flush, because resizing changes the pixel memory they point into.
  B->SetSize(H, W);
  GdiFlush();
  std::vector<Byte*> rows(W);
  for (int y = 0; y < W; ++y) rows[y] = Row(B, y);
  const Byte* src = Pixels.data();
  // Pixels is walked in source order, with x running fastest, so src advances by Bytes for each
  // source pixel while Place chooses where that pixel lands.
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x, src += Bytes) {
      const POINT p = Place(x, y);
      std::memcpy(rows[p.y] + p.x * Bytes, src, Bytes);
    }
  }
}

void Turn(TBitmap* B, bool Clockwise) {
  if (!HasPixels(B)) return;
  const int bytes = MovablePixels(B);
  const int w = B->Width(), h = B->Height();
  const std::vector<Byte> pixels = CopyPixels(B, bytes);
  if (Clockwise) {
    // Source (x, y) goes to column h-1-y, row x. In a 3 wide, 2 high image, source (0,0) lands at
    // (1,0), the top-right corner of the 2 wide, 3 high result.
    WriteTurned(B, pixels, w, h, bytes, [h](int x, int y) { return POINT{h - 1 - y, x}; });
  } else {
    // Source (x, y) goes to column y, row w-1-x. With w = 3, source (0,0) lands at (0,2), the
    // bottom-left corner.
    WriteTurned(B, pixels, w, h, bytes, [w](int x, int y) { return POINT{y, w - 1 - x}; });
  }
}

}  // namespace

void ConvertBitmapToGrayscale(TBitmap* B) {
  if (!B) return;
  // The format is converted before the empty check, so even an empty bitmap comes out 24-bit.
  B->SetPixelFormat(pf24bit);
  if (!HasPixels(B)) return;
  GdiFlush();
  for (int y = 0; y < B->Height(); ++y) {
    Byte* p = Row(B, y);
    for (int x = 0; x < B->Width(); ++x, p += 3) {
      // Takes the plain average of the three bytes. The sum is at most 765, so it fits in an int:
      // (30, 60, 90) gives 60.
      const Byte grey = static_cast<Byte>((p[0] + p[1] + p[2]) / 3);
      p[0] = p[1] = p[2] = grey;
    }
  }
}

void ChangeTrans(TBitmap* B, TColor C) {
  if (!B) return;
  if (B->PixelFormat() != pf24bit) B->SetPixelFormat(pf24bit);
  if (!HasPixels(B)) return;
  GdiFlush();
  const Byte r = GetRValue(C), g = GetGValue(C), b = GetBValue(C);
  for (int y = 0; y < B->Height(); ++y) {
    Byte* p = Row(B, y);
    for (int x = 0; x < B->Width(); ++x, p += 3) {
      // Only exact magenta pixels are replaced. Rows store blue, green, red, so C is written back
      // in the order b, g, r.
      if (p[0] == 0xFF && p[1] == 0 && p[2] == 0xFF) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
      }
    }
  }
}

void SpiegelnHorizontal(TBitmap* B) {
  if (!HasPixels(B)) return;
  const int bytes = MovablePixels(B);
  // Each row is mirrored in place. Any format below a byte per pixel was already switched to 24
  // bits by MovablePixels.
  for (int y = 0; y < B->Height(); ++y) MirrorRow(Row(B, y), B->Width(), bytes);
}

void SpiegelnVertikal(TBitmap* B) {
  if (!HasPixels(B)) return;
  const int bytes = MovablePixels(B);
  const std::size_t rowBytes = static_cast<std::size_t>(B->Width()) * bytes;
  std::vector<Byte> swap(rowBytes);
  // Rows are swapped pairwise from the top and bottom through one row buffer. The middle row of an
  // odd height stays where it is.
  for (int top = 0, bottom = B->Height() - 1; top < bottom; ++top, --bottom) {
    Byte* a = Row(B, top);
    Byte* b = Row(B, bottom);
    std::memcpy(swap.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, swap.data(), rowBytes);
  }
}

// A vertical flip followed by a horizontal one moves (x, y) to (w-1-x, h-1-y), a half turn, and
// the bitmap is never resized.
void Drehen180Grad(TBitmap* B) {
  SpiegelnVertikal(B);
  SpiegelnHorizontal(B);
}

void Drehen90Grad(TBitmap* B) {
  Turn(B, true);
}

void Drehen270Grad(TBitmap* B) {
  Turn(B, false);
}

std::unique_ptr<TBitmap> Rotate90(TBitmap* B) {
  // Only 24-bit input is accepted. A null bitmap or any other format gives nullptr, and B is not
  // changed.
  if (!B || B->PixelFormat() != pf24bit) return nullptr;
  const int w = B->Width(), h = B->Height();
  auto result = std::make_unique<TBitmap>(h, w, pf24bit);
  if (w == 0 || h == 0) return result;
  GdiFlush();
  std::vector<Byte*> rows(w);
  for (int y = 0; y < w; ++y) rows[y] = Row(result.get(), y);
  for (int y = 0; y < h; ++y) {
    const Byte* src = Row(B, y);
    // Source (x, y) lands at row w-1-x, column y of a new h wide, w tall bitmap, which is the same
    // placement Turn(B, false) uses. A source with a zero width or height returns the empty-sized
    // result before this loop.
    for (int x = 0; x < w; ++x, src += 3) std::memcpy(rows[w - 1 - x] + y * 3, src, 3);
  }
  return result;
}
