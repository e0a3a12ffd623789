// Building skins for the skin data tests: solid-colour frame strips as BMP members, a
// definition text, and skin packages made from both.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Graphics.h"
#include "Vuvadiddata.h"

namespace skintest {

// A distinct, easily told colour for frame k (1-based) of a strip.
TColor FrameColor(int Frame);

// The bytes of a 24-bit BMP Width x Height made of Frames side-by-side solid frames.
std::string StripBmp(int Width, int Height, int Frames = 1, int BitCount = 24);
// A BMP of one colour.
std::string SolidBmp(int Width, int Height, TColor Color);

// A skin definition and its bitmaps, loadable straight into a component.
struct TTestSkin {
  std::string Ini;                           // the definition text
  std::map<std::string, std::string> Files;  // member name (any case) -> bytes

  // Runs the load sequence over the definition and members (no package involved).
  void LoadInto(TSkinData& Data) const;
  // The skin as a package stream of the given version (the definition last).
  std::string Package(int Version = 20000) const;
  // The stored-blob form: a 4-byte count and the package.
  std::string Blob() const;
};

// The colour of pixel (X, Y) of a bitmap, as stored.
TColor PixelOf(TBitmap* Bitmap, int X, int Y);

// The default skin's stored blob, built from resources/skin/ (empty when it is missing).
std::string DefaultSkinBlob();

// The package notices shown so far (a test may clear them).
std::vector<std::string>& Notices();

std::string StreamBytes(TMemoryStream* Stream);
void SetBytes(TMemoryStream* Stream, const std::string& Bytes);

}  // namespace skintest
