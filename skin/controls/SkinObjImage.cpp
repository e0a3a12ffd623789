// TSkinObjImage: a glyph strip cut from the skin's check or radio picture, handed to a control
// that draws its own marks from a published bitmap.
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "SkinChecks.h"
#include "SkinDraw.h"
#include "TypInfo.h"

VODED_CLASS(TSkinObjImage)

namespace {

using TCellMap = std::vector<std::pair<int, int>>;  // cell <- frame, both from 1

// A strip of Cells frames of the skin picture's frame size, frames copied into cells.
std::unique_ptr<TBitmap> BuildStrip(TBitmap* Picture, int FrameCount, int Cells,
                                    const TCellMap& Map) {
  // A frame count below 1 is treated as 1, so the whole picture is one frame wide.
  const int n = FrameCount < 1 ? 1 : FrameCount;
  const int w = Picture->Width() / n, h = Picture->Height();
  auto strip = std::make_unique<TBitmap>();
  strip->SetSize(w * Cells, h);
  for (const auto& [cell, frame] : Map) {
    // A frame beyond the picture's count is skipped, and its cell keeps whatever the new bitmap
    // holds.
    if (frame > n) continue;
    BitBlt(strip->Canvas()->Handle(), (cell - 1) * w, 0, w, h, Picture->Canvas()->Handle(),
           (frame - 1) * w, 0, SRCCOPY);
  }
  return strip;
}

TBitmap* PublishedBitmap(TObject* Object, const char* Name) {
  // dynamic_cast yields nullptr when the property's object is not a TBitmap, so callers must check
  // the result.
  return dynamic_cast<TBitmap*>(GetObjProp(Object, Name, TBitmap::StaticClass()));
}

}  // namespace

TSkinObjImage::TSkinObjImage(TComponent* AOwner) : TSkinControl(AOwner) {}
TSkinObjImage::~TSkinObjImage() = default;

// The fields are set here rather than through the base class's Init. The owner is taken as the
// control, and ChangeColor is ignored.
void TSkinObjImage::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas, bool) {
  if (FInitialized) return;
  FSkinData = SkinData;
  FSkinForm = SkinForm;
  FCanvas = Canvas;
  FControl = dynamic_cast<TControl*>(Owner());
  if (auto* windowed = dynamic_cast<TWinControl*>(FControl)) FHandle = windowed->Handle();
  if (FSkinForm) FSkinForm->AddControlList(this);
  // The glyphs are handed over before FInitialized is set.
  ChangeImage();
  FInitialized = true;
  FStatus = SkinControlAttached;
}

void TSkinObjImage::ChangeImage() {
  // FImageMode picks the target: 1 is a nine-cell check strip for CustomGlyphs, 2 is a six-cell
  // radio strip, and 3 is the Glyph of the control's Properties. Any other value changes nothing.
  switch (FImageMode) {
    case 1:
      SetRzImage();
      break;
    case 2:
      SetRzRadio();
      break;
    case 3:
      SetDevCheck();
      break;
    default:
      break;
  }
}

namespace {

void HandOverCustomGlyphs(TControl* Control, TBitmap* Strip) {
  TBitmap* glyphs = PublishedBitmap(Control, "CustomGlyphs");
  if (!glyphs) return;
  glyphs->Assign(Strip);
  // The key colour is passed as decimal text through the property.
  SetProperty(Control, "transparentcolor", std::to_string(SkinKeyColor));
  // Off and on again, so that the control reloads its glyphs.
  SetProperty(Control, "UseCustomGlyphs", "false");
  SetProperty(Control, "UseCustomGlyphs", "true");
}

}  // namespace

void TSkinObjImage::SetRzImage() {
  if (!FSkinData || !FSkinData->Buttons) return;
  TDataSkinButton* b = FSkinData->Buttons.get();
  if (b->CheckBitmap->Empty()) return;
  // Frame 1 fills cells 1 and 4, frame 2 fills cells 2 and 5, and frames 3 and 4 fill cells 7 and
  // 8. Cells 3, 6 and 9 are filled only when the check picture has exactly five frames.
  TCellMap map{{1, 1}, {4, 1}, {2, 2}, {5, 2}, {7, 3}, {8, 4}};
  if (b->CheckFrameCount == 5) map.insert(map.end(), {{3, 5}, {6, 5}, {9, 5}});
  auto strip = BuildStrip(b->CheckBitmap.get(), b->CheckFrameCount, 9, map);
  HandOverCustomGlyphs(FControl, strip.get());
}

void TSkinObjImage::SetRzRadio() {
  if (!FSkinData || !FSkinData->Buttons) return;
  TDataSkinButton* b = FSkinData->Buttons.get();
  if (b->RadioBitmap->Empty()) return;
  // Frame 1 fills cells 1 and 3, frame 2 fills cells 2 and 4, and frames 3 and 4 fill cells 5 and
  // 6.
  const TCellMap map{{1, 1}, {3, 1}, {2, 2}, {4, 2}, {5, 3}, {6, 4}};
  auto strip = BuildStrip(b->RadioBitmap.get(), b->RadioFrameCount, 6, map);
  HandOverCustomGlyphs(FControl, strip.get());
}

void TSkinObjImage::SetDevCheck() {
  if (!FSkinData || !FSkinData->Buttons) return;
  TDataSkinButton* b = FSkinData->Buttons.get();
  if (b->CheckBitmap->Empty()) return;
  TObject* properties = GetObjProp(FControl, "Properties", TObject::StaticClass());
  TBitmap* glyph = PublishedBitmap(properties, "Glyph");
  // With no Properties object or no Glyph bitmap, the control is left untouched.
  if (!glyph) return;
  TCellMap map{{1, 1}, {4, 1}, {2, 2}, {5, 2}};
  // With five frames, frame 5 fills cells 3 and 6; otherwise those cells get no frame.
  if (b->CheckFrameCount == 5) map.insert(map.end(), {{3, 5}, {6, 5}});
  auto strip = BuildStrip(b->CheckBitmap.get(), b->CheckFrameCount, 6, map);
  glyph->Assign(strip.get());
  glyph->SetTransparentColor(SkinKeyColor);
  glyph->SetTransparent(false);
}

void TSkinObjImage::Unsubclass() {
  TSkinControl::Unsubclass();
  // A control already being destroyed is not touched.
  if (!FControl || FControl->ComponentState().Contains(csDestroying)) return;
  // Each mode undoes only what its own setter changed: custom glyphs are switched off, or the
  // Glyph is emptied.
  if (FImageMode == 1 || FImageMode == 2) {
    SetProperty(FControl, "UseCustomGlyphs", "false");
  } else if (FImageMode == 3) {
    TObject* properties = GetObjProp(FControl, "Properties", TObject::StaticClass());
    if (TBitmap* glyph = PublishedBitmap(properties, "Glyph")) glyph->Assign(nullptr);
  }
}
