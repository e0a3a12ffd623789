// Header controls (ComCtrlsHeader.cpp).
#pragma once

#include "ComCtrlsCommon.h"

class THeaderControl;

// One part of a header: its text, width, alignment and picture.
class THeaderSection : public TCollectionItem {
  VODED_DECLARE_CLASS(THeaderSection, TCollectionItem)
 public:
  explicit THeaderSection(TCollection* Collection);

  const String& Text() const { return FText; }
  void SetText(const String& Value);
  // As the window holds it once there is one (the user may have dragged it).
  int Width() const;
  void SetWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // A picture of the header's Images; -1 none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // Clicks on the section reach OnSectionClick.
  bool AllowClick() const { return FAllowClick; }
  void SetAllowClick(bool Value) { FAllowClick = Value; }
  // Edges in the header's client coordinates.
  int Left() const;
  int Right() const { return Left() + Width(); }

 private:
  friend class THeaderControl;
  THeaderControl* Header() const;
  String FText;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  int FImageIndex = -1;
  bool FAllowClick = true;
};

class THeaderSections : public TControlItems<THeaderSection, THeaderControl> {
  VODED_DECLARE_CLASS(THeaderSections, TOwnedCollection)
 public:
  using TControlItems::TControlItems;
  THeaderControl* Header() const { return Control(); }

 protected:
  void Update(TCollectionItem* Item) override;
};

using TSectionNotifyEvent = TDelegate<void(THeaderControl* HeaderControl, THeaderSection* Section)>;

// The system header (SysHeader32) with its sections; the user resizes them by dragging the
// dividers.
class THeaderControl : public TWinControl {
  VODED_DECLARE_CLASS(THeaderControl, TWinControl)
 public:
  explicit THeaderControl(TComponent* AOwner);
  ~THeaderControl() override;

  THeaderSections* Sections() const { return FSections.get(); }
  void SetSections(THeaderSections* Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // The system highlights the section under the mouse.
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  // Hands the sections to the window (all, or the one that changed).
  void UpdateSections();
  void UpdateSection(int Index);

  // A section was clicked (sections with AllowClick).
  TSectionNotifyEvent OnSectionClick;
  // The user has finished dragging a section's divider; its Width is the new one.
  TSectionNotifyEvent OnSectionResize;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class THeaderSection;
  // The window's item for Section. The picture index goes only with a picture: the system
  // takes any index given as asking for one.
  static HDITEMA ItemOf(const THeaderSection* Section, bool HasImages);
  void UpdateImages();
  // The notification's section, re-found by index (handlers may free sections).
  THeaderSection* SectionAt(int Index) const;
  std::unique_ptr<THeaderSections> FSections;
  TCustomImageList* FImages = nullptr;
  bool FHotTrack = false;
  bool FUpdating = false;  // the window's items are being set from the sections
};
