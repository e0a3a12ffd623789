// SkinLoadPainter: the drawing that loading needs from the primitives above the skin data.
//
// Loading rebuilds the combo box images from the sunken edge and the combo button, and the
// faces the drawing layer composed from a skin's pictures are freed with them. The drawing
// primitives live in a higher layer, so they hand their functions over through this seam when
// the program starts; without them the rebuilt images keep only their key colour.
#pragma once

#include <windows.h>

class TBitmap;

struct TSkinLoadPainter {
  // Frame Frame of Image nine-sliced with Margins over Target (magenta kept when Transparent).
  void (*NineSlice)(HDC DC, const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
                    int FrameCount, bool Transparent);
  // Frame Frame of Image unscaled, centred on Target (magenta kept when Transparent).
  void (*Centred)(HDC DC, const RECT& Target, TBitmap* Image, int Frame, int FrameCount,
                  bool Transparent);
  // A skin's pictures are being freed or replaced: what was composed from them goes too.
  void (*PicturesFreed)();
};

// Set once at start-up by the drawing layer; nullptr clears it.
void SetSkinLoadPainter(const TSkinLoadPainter* Painter);
// nullptr while none is set.
const TSkinLoadPainter* SkinLoadPainter();
// Tells the drawing layer that a skin's pictures are being freed or replaced.
void ForgetComposedFaces() noexcept;
