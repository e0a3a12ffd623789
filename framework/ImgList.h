// ImgList: TImageList, a list of equal-sized pictures.
//
// The list keeps and draws its pictures itself, with plain GDI: a program that only draws
// pictures never loads comctl32. Handle() makes a comctl32 image list of the same pictures for
// the controls that take one (menus, tool bars) and keeps it in step with later changes.
//
// Form descriptions store the pictures as the raw bytes of the "Bitmap" property: a BMP file
// holding every picture side by side (Count x Width wide, Height high), followed for masked
// lists by a BMP of the same size with the masks (white = transparent).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>

#include "Classes.h"
#include "GdiHandles.h"
#include "Graphics.h"

class TImageList : public TComponent {
  VODED_DECLARE_CLASS(TImageList, TComponent)
 public:
  explicit TImageList(TComponent* AOwner);
  ~TImageList() override;

  // The comctl32 image list, created when first needed (loading comctl32); owned by this
  // component, and the same handle for its life unless Masked changes.
  HIMAGELIST Handle();
  bool HandleAllocated() const { return static_cast<bool>(FHandle); }

  int Count() const { return FCount; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // A new size empties the list.
  void SetWidth(int Value);
  void SetHeight(int Value);
  // Masked lists draw their pictures transparently; the setting empties the list.
  bool Masked() const { return FMasked; }
  void SetMasked(bool Value);
  // The colour drawn under the pictures; clNone draws them transparently (masked lists).
  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor Value);

  // Adds every Width-wide picture of Image (side by side); Mask (monochrome, white =
  // transparent) may be null. Returns the index of the first, or -1.
  int Add(TBitmap* Image, TBitmap* Mask);
  // As Add, with the pixels of MaskColor transparent.
  int AddMasked(TBitmap* Image, TColor MaskColor);
  int AddIcon(TIcon* Icon);
  void Replace(int Index, TBitmap* Image, TBitmap* Mask);
  void Delete(int Index);
  void Clear();

  // Draws picture Index; disabled pictures are drawn embossed in the button shadow and
  // highlight colours, as greyed buttons show them.
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  // Picture Index on white, into Image (made Width x Height, 24 bits).
  void GetBitmap(int Index, TBitmap* Image);

  void Assign(TPersistent* Source) override;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

 protected:
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void Changed();

 private:
  // Makes room for Pictures more pictures at the end; returns the first new index.
  int Grow(int Pictures);
  // Copies the first Pictures pictures of Image (Mask: white = transparent) to index First.
  void Store(int First, int Pictures, TBitmap* Image, TBitmap* Mask);
  std::uint32_t* PixelRow(int Row) { return static_cast<std::uint32_t*>(FImage.ScanLine(Row)); }
  std::uint8_t* MaskRow(int Row) { return static_cast<std::uint8_t*>(FMask.ScanLine(Row)); }
  void ReadBitmap(TStream* Stream);
  void WriteBitmap(TStream* Stream);
  // Draws picture Index; the transparent parts of a masked picture in Background unless that
  // is CLR_NONE.
  void DrawPicture(HDC DC, int X, int Y, int Index, COLORREF Background);
  void DrawDisabled(HDC DC, int X, int Y, int Index);
  // Brings the comctl32 list, when there is one, in step with the pictures.
  void UpdateHandle();

  // The pictures side by side (Count x Width by Height, 32 bits), black wherever they are
  // transparent; for masked lists the masks beside them (1 bit, set = transparent).
  TBitmap FImage;
  TBitmap FMask;
  int FCount = 0;
  TOwnedImageList FHandle;
  bool FHandleMasked = false;
  int FWidth = 16;
  int FHeight = 16;
  bool FMasked = true;
  TColor FBkColor = clNone;
  // Pictures read from a form description before the list's size is known.
  std::unique_ptr<TBitmap> FPendingImage;
  std::unique_ptr<TBitmap> FPendingMask;
  TNotifyEvent FOnChange;
};
