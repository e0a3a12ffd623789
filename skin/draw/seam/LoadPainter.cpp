// Hands the drawing primitives to the skin loader's seam when the program starts.
#include "SkinDraw.h"
#include "SkinFaces.h"
#include "SkinLoadPainter.h"

namespace {

void NineSlice(HDC DC, const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
               int FrameCount, bool Transparent) {
  DrawRect2(DC, Target, Image, Margins, Frame, FrameCount, Transparent, false, false);
}

void PicturesFreed() {
  SkinFaces().Clear();
}

constexpr TSkinLoadPainter Painter{&NineSlice, &DrawRect3, &PicturesFreed};

struct TRegistrar {
  TRegistrar() { SetSkinLoadPainter(&Painter); }
} Registrar;

}  // namespace
