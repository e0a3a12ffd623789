// TBitBtn: an owner-drawn system push button with a glyph.
#include "Buttons.h"
#include "GdiHandles.h"
#include "Messages.h"

VODED_BEGIN_CLASS(TBitBtn)
    .Property("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph)
    .Property("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs)
    .Property("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout)
    .Property("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin)
    .Property("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing) VODED_END_CLASS

    TBitBtn::TBitBtn(TComponent* AOwner)
    : TButton(AOwner),
FGlyph(std::make_unique<TBitmap>()) {
  // Any change to the glyph repaints the button.
  FGlyph->SetOnChange(MakeMethod<&TBitBtn::GlyphChanged>(this));
}

TBitBtn::~TBitBtn() {
  // The handler points at this button, and the bitmap outlives the destructor body.
  FGlyph->SetOnChange(nullptr);
}

void TBitBtn::GlyphChanged(TObject*) {
  Invalidate();
}

void TBitBtn::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
}

void TBitBtn::SetNumGlyphs(int Value) {
  // A count below 1 would divide the strip by nothing.
  FNumGlyphs = Value < 1 ? 1 : Value;
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
  FLayout = Value;
  Invalidate();
}

void TBitBtn::SetMargin(int Value) {
  FMargin = Value;
  Invalidate();
}

void TBitBtn::SetSpacing(int Value) {
  FSpacing = Value;
  Invalidate();
}

void TBitBtn::CreateParams(TCreateParams& Params) {
  TButton::CreateParams(Params);
  // Swapping the type bits for BS_OWNERDRAW makes the system ask for each paint, and those
  // requests arrive here as CN_DRAWITEM.
  Params.Style = (Params.Style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TBitBtn::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_DRAWITEM) {
    // A null LParam is skipped; either way TRUE is returned to mark the request handled.
    if (auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam)) DrawItem(*item);
    Message.Result = TRUE;
    return;
  }
  if (Message.Msg == BM_SETSTYLE) {
    // Default and plain buttons alike stay drawn by their owner.
    Message.WParam = (Message.WParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW;
  }
  // Every other message, including the adjusted BM_SETSTYLE, goes to TButton.
  TButton::Dispatch(Message);
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& Item) {
  const bool pushed = (Item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (Item.itemState & ODS_DISABLED) != 0;
  RECT r = Item.rcItem;
  // The system push-button face is drawn first, sunken when selected; the glyph and caption go on
  // top of it.
  DrawFrameControl(Item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  TCanvas canvas;
  // A temporary canvas wraps the system's DC. Setting its handle to null before it is destroyed
  // puts back any tools it selected into that DC.
  canvas.SetHandle(Item.hDC);
  // Disabled wins over pushed. No bsExclusive state is ever produced here, so a fourth frame is
  // never used.
  const TButtonState state = disabled ? bsDisabled : pushed ? bsDown : bsUp;
  const TButtonFace face{FGlyph.get(), FNumGlyphs, FLayout, FMargin,
                         FSpacing,     Caption(),  Font(),  state};
  DrawButtonFace(&canvas, Item.rcItem, pushed ? 1 : 0, face);
  canvas.SetHandle(nullptr);
  if (Item.itemState & ODS_FOCUS) {
    RECT focus = Item.rcItem;
    // The focus rectangle is drawn 4 pixels inside the item's edge.
    InflateRect(&focus, -4, -4);
    DrawFocusRect(Item.hDC, &focus);
  }
}
