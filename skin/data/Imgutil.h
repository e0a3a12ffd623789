// Imgutil: colour blending, a saturation measure, cached gradient fills, grey conversion,
// replacing the transparent key colour, mirroring and rotating skin images.
//
// Colours are TColor values (red in the low byte); pixels are touched through scan lines.
// Everything runs on the GUI thread: the gradient cache takes no lock.
#pragma once

#include <windows.h>

#include <memory>

#include "Graphics.h"

// GradFill directions.
constexpr int gdHorizontal = 0;  // left to right
constexpr int gdVertical = 1;    // top to bottom

// Weighted mix of A and B (system colours resolved). W is A's share: a percentage below 100, a
// per-mille value from 100 on (150 means 15 %).
TColor Blend(TColor A, TColor B, int W);

// Saturation of C's three low bytes scaled to 0..255; 200 for colours whose channels are all
// below 160.
int GetHSV(TColor C);

// Fills R with a gradient from C1 to C2 one line at a time, painting only the lines inside the
// DC's clip box. The colour steps of the last 16 distinct gradients are cached.
void GradFill(HDC DC, const RECT& R, TColor C1, TColor C2, int Direction);

// In place; the bitmap becomes 24 bits per pixel and every channel (r + g + b) / 3.
void ConvertBitmapToGrayscale(TBitmap* B);
// In place; the bitmap becomes 24 bits per pixel and every exact magenta pixel takes C's three
// low bytes (a system colour is not resolved).
void ChangeTrans(TBitmap* B, TColor C);

// In place mirrors and rotations (clockwise for 90, counter-clockwise for 270); the pixel
// format is kept. Callers pass 24-bit images.
void SpiegelnHorizontal(TBitmap* B);
void SpiegelnVertikal(TBitmap* B);
void Drehen90Grad(TBitmap* B);
void Drehen180Grad(TBitmap* B);
void Drehen270Grad(TBitmap* B);

// A copy of a 24-bit image turned 90 degrees counter-clockwise; null for any other format.
[[nodiscard]] std::unique_ptr<TBitmap> Rotate90(TBitmap* B);

// The gradient cache as tests and benchmarks see it: how many gradients were built since the
// last reset, and emptying it.
int GradientCacheBuilds();
void ResetGradientCache();
