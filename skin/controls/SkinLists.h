// SkinLists: column headers and list views.
//
// A header is painted wholly from [Headerbar] (frame 1 an idle item, frame 2 the item under
// the mouse; FrameCount frames side by side, 5 when the skin gives none), composed in one
// buffer. A header on a skin without that picture paints itself. A list view gets the skinned
// scroll bars of SkinScrollbar.h and a header skin on its header window.
#pragma once

#include <vector>

#include "SkinScrollbar.h"

// Header items are drawn with their text cut to this many characters.
constexpr int HeaderTextLimit = 200;
// Frames of [Headerbar].
constexpr int HeaderFrameIdle = 1;
constexpr int HeaderFrameHot = 2;

class TSkinHeader : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinHeader, TSkinControl)

 public:
  using TSkinControl::TSkinControl;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  void Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                TSkinFormLink* SkinForm) override;
  bool BeforeProc(TMessage& Message) override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;
  // Hot tracking: the item under the point of a mouse move becomes the hot one.
  void WMMouseMove(const TMessage& Message);
  // One item, composed in a bitmap of its own and copied onto Canvas at Rect.
  void DrawItem(HIMAGELIST Images, TCanvas* Canvas, int Index, const RECT& Rect);

  // Each item's rectangle at the last paint, 3 pixels narrower on both sides: the hit zones.
  std::vector<RECT> FItemRects;
  int FHotIndex = -1;

 private:
  // The skin has a [Headerbar] picture to paint with.
  bool Usable() const;
};

// List views: skinned scroll bars and a skinned header. Attached to a framework list view
// (InitScrollbar) or to a bare window (Inithwnd).
class TSkinListView : public TSkinScrollbar {
  VODED_DECLARE_CLASS(TSkinListView, TSkinScrollbar)

 public:
  using TSkinScrollbar::TSkinScrollbar;
  ~TSkinListView() override;

  void InitScrollbar(TControl* Control, TSkinData* SkinData, TCanvas* Canvas,
                     TSkinFormLink* SkinForm) override;
  void Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                TSkinFormLink* SkinForm) override;
  void Unsubclass() override;
  void DrawControl(HDC DC, const RECT& Rect) override;

  // The header's skin, owned by this one; nullptr while the list view has no header window.
  TSkinHeader* FHeader = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // A header skin for the list view's header window, once it has one.
  void AttachHeader();
};
