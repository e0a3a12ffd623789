// SkinFaces: composed faces kept for reuse, shared by every control of the same look, and the
// keyed (key-colour transparent) draw of them.
//
// Painting a skinned control composes frames of skin pictures at the control's size, and
// nearly every paint composes what the one before it did. A face is composed once per key
// (the fingerprint of the source pixels, the composition, the size and whatever else changes
// its pixels) and kept in one process-wide cache. The fingerprint is taken from the source
// pixels on every lookup, so a picture changed in place, or freed and replaced by another at
// the same address, never finds an old face. A keyed face keeps a mask beside it (key colour
// white) and its key pixels turned black, so that it draws in two blits: the mask ANDed, the
// picture ORed.
//
// The cache is bounded by a number of faces and a number of bytes and evicts the least
// recently used face; freeing or replacing a skin's pictures empties it. It may be used from
// any thread.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "Graphics.h"

// A fingerprint of the pixels of Part (clipped to the picture) of a 24- or 32-bit picture,
// chained onto Seed; 0 when none can be taken (no picture, nothing inside it, another format).
std::uint64_t PixelFingerprint(TBitmap* Image, const RECT& Part, std::uint64_t Seed = 0);

// What a face is made of and how.
struct TFaceKey {
  std::uint64_t Source = 0;  // the fingerprint of the source pixels; 0: the face is not kept
  std::uint32_t Recipe = 0;  // which composition (callers pick distinct tags)
  int Width = 0, Height = 0;
  COLORREF Key = CLR_INVALID;            // keyed faces: the transparent colour
  std::array<std::int32_t, 8> Params{};  // frame, margins, flags, colours...
  bool operator==(const TFaceKey&) const = default;
  bool Keyed() const { return Key != CLR_INVALID; }
};

// One composed face. Immutable once made.
class TSkinFace {
 public:
  // Takes Picture; a keyed face turns its key pixels black and builds the mask.
  TSkinFace(std::unique_ptr<TBitmap> Picture, COLORREF Key);
  ~TSkinFace();
  TSkinFace(const TSkinFace&) = delete;
  TSkinFace& operator=(const TSkinFace&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Keyed() const { return static_cast<bool>(FMask); }
  std::size_t Bytes() const { return FBytes; }
  // The W x H part at (SX, SY) drawn at (X, Y); keyed faces leave the key pixels' place as it
  // was.
  void Draw(HDC DC, int X, int Y, int W, int H, int SX = 0, int SY = 0) const;
  void Draw(HDC DC, int X, int Y) const { Draw(DC, X, Y, FWidth, FHeight); }

 private:
  std::unique_ptr<TBitmap> FPicture;
  std::unique_ptr<TBitmap> FMask;  // 1 bit: key white
  int FWidth = 0, FHeight = 0;
  std::size_t FBytes = 0;
};

class TSkinFaceCache {
 public:
  struct TLimits {
    std::size_t Faces;
    std::size_t Bytes;
  };
  static constexpr TLimits DefaultLimits{128, std::size_t{16} << 20};
  // Composes a face: a new picture of the key's size (nullptr or empty: nothing to draw).
  using TComposer = std::function<std::unique_ptr<TBitmap>()>;

  TSkinFaceCache();
  ~TSkinFaceCache();
  TSkinFaceCache(const TSkinFaceCache&) = delete;
  TSkinFaceCache& operator=(const TSkinFaceCache&) = delete;

  // The face of Key: the kept one, or one composed now by Compose and kept (not kept when the
  // key has no source fingerprint or the face alone exceeds the byte limit). nullptr when
  // Compose gives nothing. The face stays valid while the caller holds it.
  std::shared_ptr<const TSkinFace> Face(const TFaceKey& Key, const TComposer& Compose);

  // Frees every kept face.
  void Clear();
  std::size_t Count() const;
  std::size_t Bytes() const;
  // Compositions made since the cache was created (the misses).
  std::uint64_t Composed() const;
  TLimits Limits() const;
  // New limits apply at once (faces over them are evicted).
  void SetLimits(TLimits Value);

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};

// The process-wide cache.
TSkinFaceCache& SkinFaces();

// The face of Key drawn whole at (X, Y), composed by Compose when it is not kept yet.
void DrawFace(HDC DC, int X, int Y, const TFaceKey& Key, const TSkinFaceCache::TComposer& Compose);
