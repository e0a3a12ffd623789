// The boxes section: glyph buttons normal and disabled, a group box holding a label, a lowered
// panel, and a status bar with a lowered, a raised and a flat panel and one its handler draws.
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "GdiHandles.h"
#include "StdCtrls.h"
#include "gallery_sections.h"

namespace {

// A 16 x 16 glyph in two frames (up, disabled): a disc on the transparent colour (the
// lower-left pixel).
void DrawGlyph(TBitmap& Glyph) {
  Glyph.SetSize(32, 16);
  HDC dc = Glyph.Canvas()->Handle();
  const RECT all{0, 0, 32, 16};
  TOwnedBrush key(CreateSolidBrush(RGB(0, 128, 128)));
  FillRect(dc, &all, key.Get());
  const COLORREF inks[2] = {RGB(40, 140, 40), RGB(150, 150, 150)};
  for (int f = 0; f < 2; ++f) {
    TOwnedBrush ink(CreateSolidBrush(inks[f]));
    TSelectObject use(dc, ink.Get());
    TSelectObject noPen(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, f * 16 + 2, 2, f * 16 + 14, 14);
  }
}

TBitBtn* GlyphButton(TWinControl* Parent, const char* Caption, int Left, int Top, TBitmap* Glyph) {
  auto* button = new TBitBtn(Parent);
  button->SetParent(Parent);
  button->SetBounds(Left, Top, 104, 26);
  button->SetCaption(Caption);
  button->SetGlyph(Glyph);
  button->SetNumGlyphs(2);
  return button;
}

// The owner-drawn panel: a small swatch and a word. The skinned bar asks for every panel.
void DrawPanel(void*, TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect) {
  if (Panel->Style() != psOwnerDraw) return;
  TCanvas* canvas = StatusBar->Canvas();
  const int side = Rect.bottom - Rect.top - 4;
  canvas->Brush()->SetColor(static_cast<TColor>(RGB(40, 140, 40)));
  canvas->FillRect(RECT{Rect.left + 2, Rect.top + 2, Rect.left + 2 + side, Rect.bottom - 2});
  canvas->Brush()->SetStyle(bsClear);
  RECT text{Rect.left + side + 6, Rect.top, Rect.right, Rect.bottom};
  canvas->TextRect(text, text.left, text.top, "Drawn");
}

}  // namespace

int AddBoxSection(TWinControl* Parent, int Left, int Top) {
  TBitmap glyph;
  DrawGlyph(glyph);
  GlyphButton(Parent, "Glyph", Left, Top, &glyph);
  GlyphButton(Parent, "Disabled", Left + 110, Top, &glyph)->SetEnabled(false);

  auto* group = new TGroupBox(Parent);
  group->SetParent(Parent);
  group->SetBounds(Left, Top + 34, 164, 64);
  group->SetCaption("Group box");
  auto* label = new TLabel(Parent);
  label->SetParent(group);
  label->SetBounds(12, 28, 120, 16);
  label->SetCaption("A label inside");

  auto* panel = new TPanel(Parent);
  panel->SetParent(Parent);
  panel->SetBounds(Left + 172, Top + 40, 164, 58);
  panel->SetBevelOuter(bvLowered);
  panel->SetCaption("Lowered panel");

  auto* bar = new TStatusBar(Parent);
  bar->SetAlign(alNone);
  bar->SetSizeGrip(false);
  bar->SetParent(Parent);
  bar->SetBounds(Left, Top + 106, 336, 20);
  const struct {
    const char* Text;
    TStatusPanelBevel Bevel;
    TStatusPanelStyle Style;
  } panels[] = {{"Lowered", pbLowered, psText},
                {"Raised", pbRaised, psText},
                {"Flat", pbNone, psText},
                {"", pbLowered, psOwnerDraw}};
  for (const auto& p : panels) {
    TStatusPanel* item = bar->Panels()->Add();
    item->SetText(p.Text);
    item->SetBevel(p.Bevel);
    item->SetStyle(p.Style);
    item->SetWidth(84);
  }
  bar->OnDrawPanel = TDrawPanelEvent::FromStub(&DrawPanel, nullptr);
  return 130;
}
