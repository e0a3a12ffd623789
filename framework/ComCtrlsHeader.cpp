// THeaderControl: the system header with its sections.
#include <windows.h>

#include <commctrl.h>

#include "ComCtrls.h"
#include "ImgList.h"
#include "Messages.h"

VODED_BEGIN_CLASS(THeaderSection)
    .Property("Text", &THeaderSection::Text, &THeaderSection::SetText)
    .Property("Width", &THeaderSection::Width, &THeaderSection::SetWidth)
    .Property("Alignment", &THeaderSection::Alignment, &THeaderSection::SetAlignment)
    .Property("ImageIndex", &THeaderSection::ImageIndex, &THeaderSection::SetImageIndex)
    .Property("AllowClick", &THeaderSection::AllowClick,
              &THeaderSection::SetAllowClick) VODED_END_CLASS

    VODED_CLASS(THeaderSections)

        VODED_BEGIN_CLASS(THeaderControl)
    .Property("Sections", &THeaderControl::Sections, &THeaderControl::SetSections)
    .Property("Images", &THeaderControl::Images, &THeaderControl::SetImages)
    .Property("HotTrack", &THeaderControl::HotTrack, &THeaderControl::SetHotTrack)
    .Property("OnSectionClick", &THeaderControl::OnSectionClick)
    .Property("OnSectionResize", &THeaderControl::OnSectionResize) VODED_END_CLASS

    namespace {
  // Left alignment adds no flag, and right and centre exclude each other since a section has one
  // alignment. HDF_IMAGE needs both an image list and an index of 0 or more.
  int FormatOf(const THeaderSection* Section, bool HasImages) {
    int format = HDF_STRING;
    if (Section->Alignment() == taRightJustify) format |= HDF_RIGHT;
    if (Section->Alignment() == taCenter) format |= HDF_CENTER;
    if (HasImages && Section->ImageIndex() >= 0) format |= HDF_IMAGE;
    return format;
  }

  // The width a header notification carries, or -1.
  int NotifiedWidth(const NMHEADERA* Note) {
    // Gives -1 when the item record is absent or its mask lacks the width, so callers keep the
    // stored width.
    return Note->pitem && (Note->pitem->mask & HDI_WIDTH) ? Note->pitem->cxy : -1;
  }

}  // namespace

// ---------------------------------------------------------------------------------------------
// THeaderSection

THeaderSection::THeaderSection(TCollection* Collection) : TCollectionItem(Collection) {}

THeaderControl* THeaderSection::Header() const {
  // Null when the section sits in a collection that is not a THeaderSections.
  auto* sections = dynamic_cast<THeaderSections*>(Collection());
  return sections ? sections->Header() : nullptr;
}

void THeaderSection::SetText(const String& Value) {
  FText = Value;
  Changed(false);
}

int THeaderSection::Width() const {
  THeaderControl* header = Header();
  // The window's width wins once there is a window; if the item cannot be read, the stored width
  // is returned.
  if (header && header->HandleAllocated()) {
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    if (SendMessageA(header->Handle(), HDM_GETITEMA, static_cast<WPARAM>(Index()),
                     reinterpret_cast<LPARAM>(&item)))
      return item.cxy;
  }
  return FWidth;
}

void THeaderSection::SetWidth(int Value) {
  // Negative widths become 0. Changed(false) reaches THeaderSections::Update with this section,
  // which refreshes just its window item.
  FWidth = Value < 0 ? 0 : Value;
  Changed(false);
}

void THeaderSection::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Changed(false);
}

void THeaderSection::SetImageIndex(int Value) {
  FImageIndex = Value;
  Changed(false);
}

int THeaderSection::Left() const {
  auto* sections = dynamic_cast<THeaderSections*>(Collection());
  int left = 0;
  // Sums the widths of the sections before this one: with widths 50 and 80 before it, Left is 130.
  // Each Width call may ask the window.
  for (int i = 0; sections && i < Index(); ++i) left += sections->Items(i)->Width();
  return left;
}

// ---------------------------------------------------------------------------------------------
// THeaderSections

void THeaderSections::Update(TCollectionItem* Item) {
  // A null item means the whole collection changed, so every window item is rebuilt; otherwise
  // only that section is set.
  if (Item)
    Header()->UpdateSection(Item->Index());
  else
    Header()->UpdateSections();
}

// ---------------------------------------------------------------------------------------------
// THeaderControl

THeaderControl::THeaderControl(TComponent* AOwner)
    : TWinControl(AOwner), FSections(std::make_unique<THeaderSections>(this)) {
  // The system window takes the clicks and the capture for its dragging itself.
  FControlStyle = {csDoubleClicks};
  SetBounds(0, 0, 250, 17);
  SetAlign(alTop);
}

THeaderControl::~THeaderControl() {
  // Unregisters from the image list so it does not notify this header after destruction.
  if (FImages) FImages->RemoveFreeNotification(this);
}

void THeaderControl::SetSections(THeaderSections* Value) {
  // Copies the given sections into the owned collection; ownership is not taken, and null is
  // ignored.
  if (Value) FSections->Assign(Value);
}

void THeaderControl::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  // The free notification moves to the new list so that its destruction clears FImages through
  // Notification. Sections are rebuilt too, because FormatOf sets HDF_IMAGE only when there are
  // images.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  UpdateImages();
  UpdateSections();
}

void THeaderControl::SetHotTrack(bool Value) {
  if (FHotTrack == Value) return;
  FHotTrack = Value;
  RecreateWnd();
}

void THeaderControl::CreateParams(TCreateParams& Params) {
  // The header class is registered under the list view flag.
  EnsureCommonControl(ICC_LISTVIEW_CLASSES);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = WC_HEADERA;
  Params.Style |= HDS_HORZ | HDS_BUTTONS | HDS_FULLDRAG;
  if (FHotTrack) Params.Style |= HDS_HOTTRACK;
}

void THeaderControl::CreateWindowDone() {
  // The image list goes in before the items, so those with HDF_IMAGE find their pictures.
  UpdateImages();
  UpdateSections();
}

void THeaderControl::UpdateImages() {
  if (!HandleAllocated()) return;
  HIMAGELIST list = FImages ? FImages->Handle() : nullptr;
  SendMessageA(FHandle, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
}

void THeaderControl::UpdateSections() {
  if (!HandleAllocated() || !FSections) return;
  // While set, the HDN_ITEMCHANGED notifications raised by deleting and inserting do not overwrite
  // the sections' stored widths.
  FUpdating = true;
  // Items are deleted from the front until none remain; a failed delete ends the loop instead of
  // spinning on a count that does not drop.
  while (SendMessageA(FHandle, HDM_GETITEMCOUNT, 0, 0) > 0)
    if (!SendMessageA(FHandle, HDM_DELETEITEM, 0, 0)) break;
  for (int i = 0; i < FSections->Count(); ++i) {
    const THeaderSection* section = FSections->Items(i);
    HDITEMA item = ItemOf(section, FImages != nullptr);
    SendMessageA(FHandle, HDM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  FUpdating = false;
}

void THeaderControl::UpdateSection(int Index) {
  if (!HandleAllocated() || Index < 0 || Index >= FSections->Count()) return;
  // A count mismatch means sections were added or removed since the window was filled, so setting
  // one by index could hit the wrong item; everything is rebuilt instead.
  if (SendMessageA(FHandle, HDM_GETITEMCOUNT, 0, 0) != FSections->Count()) {
    UpdateSections();
    return;
  }
  const THeaderSection* section = FSections->Items(Index);
  HDITEMA item = ItemOf(section, FImages != nullptr);
  FUpdating = true;
  SendMessageA(FHandle, HDM_SETITEMA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item));
  FUpdating = false;
}

HDITEMA THeaderControl::ItemOf(const THeaderSection* Section, bool HasImages) {
  HDITEMA item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  // The text pointer borrows the section's string, so the item must be sent before that string
  // changes.
  item.pszText = const_cast<char*>(Section->Text().c_str());
  // The stored width rather than Width(), so a rebuild sends what the sections hold;
  // HDN_ITEMCHANGED keeps it in step with the window.
  item.cxy = Section->FWidth;
  item.fmt = FormatOf(Section, HasImages);
  if (item.fmt & HDF_IMAGE) {
    item.mask |= HDI_IMAGE;
    item.iImage = Section->ImageIndex();
  }
  return item;
}

THeaderSection* THeaderControl::SectionAt(int Index) const {
  // Out-of-range indexes, including -1, give null.
  return Index >= 0 && Index < FSections->Count() ? FSections->Items(Index) : nullptr;
}

void THeaderControl::Dispatch(TMessage& Message) {
  // Other messages go to the base class; notifications are answered with 0 here and never passed
  // on.
  if (Message.Msg != CN_NOTIFY) {
    TWinControl::Dispatch(Message);
    return;
  }
  // The A and W records agree up to the item pointer, and only its width is read.
  const auto* note = reinterpret_cast<const NMHEADERA*>(Message.LParam);
  switch (note->hdr.code) {
    // Both the ANSI and wide codes are accepted, as the window may send either.
    case HDN_ITEMCLICKA:
    case HDN_ITEMCLICKW:
      if (THeaderSection* section = SectionAt(note->iItem))
        if (section->AllowClick() && OnSectionClick) OnSectionClick(this, section);
      break;
    case HDN_ITEMCHANGEDA:
    case HDN_ITEMCHANGEDW:
      // The width follows the window; the user's drag is reported when it ends.
      if (THeaderSection* section = SectionAt(note->iItem);
          section && !FUpdating && NotifiedWidth(note) >= 0)
        section->FWidth = NotifiedWidth(note);
      break;
    case HDN_ENDTRACKA:
    case HDN_ENDTRACKW:
      if (THeaderSection* section = SectionAt(note->iItem)) {
        // The width is stored before OnSectionResize runs, so the handler reads the new one.
        if (NotifiedWidth(note) >= 0) section->FWidth = NotifiedWidth(note);
        if (OnSectionResize) OnSectionResize(this, section);
      }
      break;
    default:
      break;
  }
  Message.Result = 0;
}

void THeaderControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // A freed image list is dropped and the window is told; the items are rebuilt without HDF_IMAGE.
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    UpdateImages();
    UpdateSections();
  }
}
