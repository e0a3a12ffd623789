// ImgList: TImageList, a list of equal-sized pictures on a comctl32 image list.
//
// Form descriptions store the pictures as the raw bytes of the "Bitmap" property: a BMP file
// holding every picture side by side (Count x Width wide, Height high), followed for masked
// lists by a BMP of the same size with the masks (white = transparent).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "Classes.h"
#include "GdiHandles.h"
#include "Graphics.h"

class TImageList : public TComponent {
  VODED_DECLARE_CLASS(TImageList, TComponent)
 public:
  explicit TImageList(TComponent* AOwner);
  ~TImageList() override;

  // The comctl32 image list, created when first needed; owned by this component.
  HIMAGELIST Handle();
  bool HandleAllocated() const { return static_cast<bool>(FHandle); }

  int Count() const;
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
  void Recreate();
  void ReadBitmap(TStream* Stream);
  void WriteBitmap(TStream* Stream);
  void DrawDisabled(HDC DC, int X, int Y, int Index);
  // Draws picture Index into a 32-bit DIB filled with Background first.
  void Render(int Index, TBitmap& Target, COLORREF Background, UINT Style);

  TOwnedImageList FHandle;
  int FWidth = 16;
  int FHeight = 16;
  bool FMasked = true;
  TColor FBkColor = clNone;
  // Pictures read from a form description before the list's size is known.
  std::unique_ptr<TBitmap> FPendingImage;
  std::unique_ptr<TBitmap> FPendingMask;
  TNotifyEvent FOnChange;
};
