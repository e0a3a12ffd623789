// SkinDraw: turning one frame of a skin image into pixels, and the window text helpers.
//
// A skin image is a strip of equal frames numbered from 1, side by side or (Stacked) one under
// the other. Margins (left width, top height, right width, bottom height) cut a frame into
// nine slices: corners copied unscaled, edges stretched along their length, the centre
// stretched or tiled. Margins wider or taller than the target collapse to 0. A frame count
// below 1 counts as 1. A null or empty image draws nothing.
//
// Rectangles are never modified. Functions that return a bitmap hand its ownership over.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "Graphics.h"

class TControl;

// The colour every skin image uses for transparent pixels.
constexpr TColor SkinKeyColor = 0xFF00FF;

inline int Max(int A, int B) {
  return A > B ? A : B;
}
inline int Min(int A, int B) {
  return A < B ? A : B;
}

// The rectangle of frame Frame (from 1) of Image's strip.
RECT GetFrameRect(TBitmap* Image, int Frame, int FrameCount, bool Stacked);

// --- Nine slices ------------------------------------------------------------------------------

// Frame Frame of Image nine-sliced into a new bitmap of Target's size (0 for a negative size).
[[nodiscard]] std::unique_ptr<TBitmap> GetHMap(const RECT& Target, TBitmap* Image,
                                               const RECT& Margins, int Frame, int FrameCount,
                                               bool Tile, bool Stacked);
// GetHMap drawn at Target's top-left corner, magenta transparent when Transparent.
void DrawRect2(HDC DC, const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
               int FrameCount, bool Transparent, bool Tile, bool Stacked);
// Only the ring of eight slices, straight onto DC; the centre is left as it is.
void DrawBorder(HDC DC, const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
                int FrameCount, bool Stacked);
// Source of Image repeated over Target from its top-left corner; the last column and row are
// clipped only by the canvas.
void DrawBGbmp(TCanvas* Canvas, const RECT& Target, TBitmap* Image, const RECT& Source);

// --- Three slices ------------------------------------------------------------------------------

// Left cap, middle repeated, right cap, all stretched to Target's height.
void DrawRectTile(TCanvas* Canvas, const RECT& Target, TBitmap* Image, const RECT& Margins,
                  int Frame, int FrameCount, bool Transparent, bool Stacked);
// Left cap, stretched middle, right cap; the whole frame stretched when wider than Target.
void DrawRectH(HDC DC, const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
               int FrameCount, bool Stacked);
// Top cap, stretched middle, bottom cap; the whole frame stretched when taller than Target.
void DrawRectV(HDC DC, const RECT& Target, TBitmap* Image, const RECT& Margins, int Frame,
               int FrameCount, bool Stacked);
// Frame stretched to Target's size in three bands (top, middle, bottom); blank when Stacked.
[[nodiscard]] std::unique_ptr<TBitmap> GetThumbMap(const RECT& Target, TBitmap* Image,
                                                   const RECT& Margins, int Frame, int FrameCount,
                                                   bool Stacked);

// --- Whole frames -----------------------------------------------------------------------------

// Frame (side by side) stretched over Target.
void DrawRect1(HDC DC, const RECT& Target, TBitmap* Image, int Frame, int FrameCount,
               bool Transparent);
// Frame (side by side) unscaled, centred on Target; it may overhang on every side.
void DrawRect3(HDC DC, const RECT& Target, TBitmap* Image, int Frame, int FrameCount,
               bool Transparent);
// The top-left part of Image (Target's size, at most the image's) at Target's top-left corner,
// leaving the pixels of colour Key as they were.
void DrawTranmap(HDC DC, const RECT& Target, TBitmap* Image, TColor Key);
// The part (SX, SY, W, H) of Source drawn at (X, Y) on DC, leaving the pixels of colour Key
// (red, green and blue compared) as they were; the part is clipped to the image. The building
// block of every transparent draw here.
void DrawTransparentPart(HDC DC, int X, int Y, int W, int H, TBitmap* Source, int SX, int SY,
                         TColor Key);
// Image unscaled at Target's top-left corner, through its palette when it has one.
void Bitmapdraw(HDC DC, const RECT& Target, TBitmap* Image);
// Has Control's parent paint its background and contents under Control into DC.
void DrawParentImage(TControl* Control, HDC DC);

// --- Regions ----------------------------------------------------------------------------------

// The region of Image's pixels outside the key box [Key, Key + tolerance] per channel, moved
// by (XOffset, YOffset). An image of key colour only gives an empty region. Image is unchanged.
[[nodiscard]] TOwnedRegion BitmapToRegion(TBitmap* Image, int XOffset, int YOffset, TColor Key,
                                          std::uint8_t RTolerance, std::uint8_t GTolerance,
                                          std::uint8_t BTolerance);

// The shared scratch back buffer of the painters (stretch mode COLORONCOLOR), created on first
// use and freed when the program ends. Nothing in this unit draws on it.
TBitmap* BG();

// --- Window text ------------------------------------------------------------------------------

// The class name, at most 99 characters.
String GetWindowClassname(HWND Window);
// The caption as wide text (read as wide text on Unicode platforms).
WideString GetFormCaption(HWND Window);
// The caption through WM_GETTEXT, at most 999 bytes.
String GetFormCaptionA(HWND Window);
// GetFormCaption converted to 8-bit text.
String GetFormText(HWND Window);
