// Ownership of GDI handles and device contexts, and a process-wide count of the live ones.
//
// Every GDI object, DC, icon and image list the framework creates is held by one of these
// wrappers, which keeps the count. Wine's GetGuiResources returns 0, so tests prove that
// nothing leaks by comparing LiveGdiObjects() before and after.
#pragma once

#include <windows.h>

#include <utility>

#include "ComCtl32.h"

enum class TGdiKind { Bitmap, Brush, Pen, Font, Region, Palette, DC, Icon, ImageList, Count };

// Live handles of one kind, or of all kinds together.
int LiveGdiObjects(TGdiKind Kind);
int LiveGdiObjects();

namespace GdiCount {
void Created(TGdiKind Kind) noexcept;
void Destroyed(TGdiKind Kind) noexcept;
}  // namespace GdiCount

template <class H, TGdiKind K>
struct TGdiObjectTraits {
  using Handle = H;
  static constexpr TGdiKind Kind = K;
  static void Destroy(H Handle) noexcept { DeleteObject(Handle); }
};

struct TMemoryDCTraits {
  using Handle = HDC;
  static constexpr TGdiKind Kind = TGdiKind::DC;
  static void Destroy(HDC Handle) noexcept { DeleteDC(Handle); }
};

struct TIconTraits {
  using Handle = HICON;
  static constexpr TGdiKind Kind = TGdiKind::Icon;
  static void Destroy(HICON Handle) noexcept { DestroyIcon(Handle); }
};

struct TImageListTraits {
  using Handle = HIMAGELIST;
  static constexpr TGdiKind Kind = TGdiKind::ImageList;
  static void Destroy(HIMAGELIST Handle) noexcept { DestroyImageList(Handle); }
};

// Owns one handle: destroys it when reset or destroyed; movable, not copyable.
template <class Traits>
class TOwnedHandle {
 public:
  using Handle = typename Traits::Handle;

  TOwnedHandle() noexcept = default;
  // Takes ownership of a handle that was just created (a null handle is allowed).
  explicit TOwnedHandle(Handle H) noexcept : FHandle(H) {
    if (H) GdiCount::Created(Traits::Kind);
  }
  TOwnedHandle(TOwnedHandle&& Other) noexcept : FHandle(std::exchange(Other.FHandle, nullptr)) {}
  TOwnedHandle& operator=(TOwnedHandle&& Other) noexcept {
    if (this != &Other) {
      Reset();
      FHandle = std::exchange(Other.FHandle, nullptr);
    }
    return *this;
  }
  TOwnedHandle(const TOwnedHandle&) = delete;
  TOwnedHandle& operator=(const TOwnedHandle&) = delete;
  ~TOwnedHandle() { Reset(); }

  Handle Get() const noexcept { return FHandle; }
  explicit operator bool() const noexcept { return FHandle != nullptr; }

  // Destroys the held handle and takes H instead.
  void Reset(Handle H = nullptr) noexcept {
    if (FHandle) {
      Traits::Destroy(FHandle);
      GdiCount::Destroyed(Traits::Kind);
    }
    FHandle = H;
    if (H) GdiCount::Created(Traits::Kind);
  }
  // Gives the handle up to a new owner (the system, for SetWindowRgn), uncounted from now on.
  [[nodiscard]] Handle Release() noexcept {
    if (FHandle) GdiCount::Destroyed(Traits::Kind);
    return std::exchange(FHandle, nullptr);
  }

 private:
  Handle FHandle = nullptr;
};

using TOwnedBitmap = TOwnedHandle<TGdiObjectTraits<HBITMAP, TGdiKind::Bitmap>>;
using TOwnedBrush = TOwnedHandle<TGdiObjectTraits<HBRUSH, TGdiKind::Brush>>;
using TOwnedPen = TOwnedHandle<TGdiObjectTraits<HPEN, TGdiKind::Pen>>;
using TOwnedFont = TOwnedHandle<TGdiObjectTraits<HFONT, TGdiKind::Font>>;
using TOwnedRegion = TOwnedHandle<TGdiObjectTraits<HRGN, TGdiKind::Region>>;
using TOwnedPalette = TOwnedHandle<TGdiObjectTraits<HPALETTE, TGdiKind::Palette>>;
using TOwnedIcon = TOwnedHandle<TIconTraits>;
using TOwnedImageList = TOwnedHandle<TImageListTraits>;

// A memory DC (CreateCompatibleDC), deleted when it goes.
class TMemoryDC : public TOwnedHandle<TMemoryDCTraits> {
 public:
  TMemoryDC() noexcept = default;
  // Compatible with Reference, or with the screen when Reference is null.
  static TMemoryDC CompatibleWith(HDC Reference) {
    return TMemoryDC(CreateCompatibleDC(Reference));
  }

 private:
  explicit TMemoryDC(HDC H) noexcept : TOwnedHandle(H) {}
};

// The DC of a window (GetDC) or of the screen (null window), released when it goes.
class TWindowDC {
 public:
  explicit TWindowDC(HWND Window) noexcept : FWindow(Window), FDC(GetDC(Window)) {
    if (FDC) GdiCount::Created(TGdiKind::DC);
  }
  ~TWindowDC() {
    if (FDC) {
      ReleaseDC(FWindow, FDC);
      GdiCount::Destroyed(TGdiKind::DC);
    }
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC Get() const noexcept { return FDC; }

 private:
  HWND FWindow;
  HDC FDC;
};

// Selects an object into a DC and puts the previous one back when it goes.
class TSelectObject {
 public:
  TSelectObject(HDC DC, HGDIOBJ Object) noexcept : FDC(DC), FOld(SelectObject(DC, Object)) {}
  ~TSelectObject() {
    if (FOld && FOld != HGDI_ERROR) SelectObject(FDC, FOld);
  }
  TSelectObject(const TSelectObject&) = delete;
  TSelectObject& operator=(const TSelectObject&) = delete;

 private:
  HDC FDC;
  HGDIOBJ FOld;
};

// Saves the whole DC state (objects, clipping, origins, colours) and restores it when it goes.
class TSaveDC {
 public:
  explicit TSaveDC(HDC DC) noexcept : FDC(DC), FState(SaveDC(DC)) {}
  ~TSaveDC() {
    if (FState) RestoreDC(FDC, FState);
  }
  TSaveDC(const TSaveDC&) = delete;
  TSaveDC& operator=(const TSaveDC&) = delete;

 private:
  HDC FDC;
  int FState;
};
