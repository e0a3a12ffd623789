// SkinRanges: progress bars, track bars and up-down controls drawn from the skin.
//
// A progress bar is composed off screen from the two frames of [Progress] (empty, filled) or
// from a tiled chunk, and copied in one blit; a track bar keeps its own painting and answers
// custom draw for its channel and thumb; an up-down control's two buttons come from the
// eight-frame [UpDown.Vert] / [UpDown.Horz] strips (first button states 1-4, second 5-8: normal,
// pressed, disabled, hot).
#pragma once

#include "Winsubclass.h"

#include <commctrl.h>

// The filled width of a bar Width wide at Position of [Min, Max]: 0 for an empty range or a
// position at or below the minimum, at most Width.
int ProgressFill(int Width, int Position, int Min, int Max);

class TSkinProgress : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinProgress, TSkinControl)

 public:
  explicit TSkinProgress(TComponent* AOwner);
  ~TSkinProgress() override;

  bool BeforeProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  // The chunk mode ([Progress] Style=1): chunks of [Progress.Chunk] over the filled part.
  void DrawControl1(HDC DC, const RECT& Rect);

 private:
  bool HasImage() const;
};

class TSkinTrackBar : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinTrackBar, TSkinControl)

 public:
  explicit TSkinTrackBar(TComponent* AOwner);
  ~TSkinTrackBar() override;

  bool BeforeProc(TMessage& Message) override;
  // Repaints with the new skin; the focus stays where it is.
  void SkinChange() override;
  LRESULT CustomDraw(NMCUSTOMDRAW& Draw);
  void DrawTrack(NMCUSTOMDRAW& Draw);
  void Drawthumb(NMCUSTOMDRAW& Draw);
};

class TSkinUpDown : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinUpDown, TSkinControl)

 public:
  explicit TSkinUpDown(TComponent* AOwner);
  ~TSkinUpDown() override;

  bool BeforeProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  void DrawBackGround(TMessage& Message);
  // The control's client area white when it has no framework control (inside a dialog's edit).
  // State 1 normal, 2 pressed, 3 disabled, 4 hot; kind 0 up, 1 down, 2 left, 3 right.
  void DrawSkinButton(HDC DC, const RECT& Rect, int State, int Kind);

  bool FInEdit = false;  // inside an edit field, whose skinned border it keeps clear of
  int FForceHorz = 0;    // 1: side by side whatever the style
};
