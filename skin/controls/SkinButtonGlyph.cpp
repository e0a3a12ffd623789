// Glyph placement and drawing shared by the glyph-carrying button skins.
#include <windows.h>

#include "Imgutil.h"
#include "SkinButtons.h"
#include "SkinDraw.h"
#include "SysUtils.h"

// With Margin and Spacing both -1, the free room along the axis splits into three equal parts. For
// example, Client.cx 100, Glyph.cx 16, Text.cx 40 and Side Left give Margin = (100 - 56) / 3 = 14
// and Spacing 14. The glyph then lands at x 14 and the text at 14 + 16 + 14 = 44.
TGlyphLayout LayoutGlyph(SIZE Client, SIZE Glyph, SIZE Text, TGlyphSide Side, int Margin,
                         int Spacing, bool CentreMargin, int MarginBias) {
  TGlyphLayout out;
  const bool across = Side == TGlyphSide::Left || Side == TGlyphSide::Right;
  // Centred across the axis.
  if (across) {
    // The +1 rounds an odd leftover up. For example, Client.cy 21 and Glyph.cy 16 give (21 - 16 +
    // 1) / 2 = 3.
    out.Glyph.y = (Client.cy - Glyph.cy + 1) / 2;
    out.Text.y = (Client.cy - Text.cy + 1) / 2;
  } else {
    out.Glyph.x = (Client.cx - Glyph.cx + 1) / 2;
    out.Text.x = (Client.cx - Text.cx + 1) / 2;
  }
  // Without a caption or without a glyph there is no gap between them. This also turns a Spacing
  // of -1 into 0, so the gap is not shared out.
  if (Text.cx == 0 || Glyph.cx == 0) Spacing = 0;
  const int client = across ? Client.cx : Client.cy;
  const int g = across ? Glyph.cx : Glyph.cy;
  const int t = across ? Text.cx : Text.cy;
  if (Margin == -1 || CentreMargin) {
    if (Spacing == -1) {
      Margin = (client - (g + t)) / 3;
      Spacing = Margin;
    } else {
      Margin = (client - (g + Spacing + t)) / 2 + MarginBias;
    }
  } else if (Spacing == -1) {
    // With a given margin, the gap takes half of what is left. For example, client 100, Margin 4,
    // g 16 and t 40 give (100 - 20 - 40) / 2 = 20.
    Spacing = ((client - (Margin + g)) - t) / 2;
  }
  switch (Side) {
    case TGlyphSide::Left:
      out.Glyph.x = Margin;
      out.Text.x = Margin + Glyph.cx + Spacing;
      out.Flags = DT_WORDBREAK;
      break;
    case TGlyphSide::Right:
      // Right and Bottom mirror Left and Top: the margin is measured from the far edge, and the
      // caption sits before the glyph.
      out.Glyph.x = Client.cx - Margin - Glyph.cx;
      out.Text.x = out.Glyph.x - Spacing - Text.cx;
      out.Flags = DT_WORDBREAK | DT_RIGHT;
      break;
    case TGlyphSide::Top:
      out.Glyph.y = Margin;
      out.Text.y = Margin + Glyph.cy + Spacing;
      out.Flags = DT_WORDBREAK | DT_CENTER;
      break;
    case TGlyphSide::Bottom:
      out.Glyph.y = Client.cy - Margin - Glyph.cy;
      out.Text.y = out.Glyph.y - Spacing - Text.cy;
      out.Flags = DT_WORDBREAK | DT_CENTER;
      break;
  }
  return out;
}

TGlyphSide GlyphSideFromName(const String& Name) {
  const String lower = LowerCase(Name);
  if (lower == "blglyphright") return TGlyphSide::Right;
  if (lower == "blglyphtop") return TGlyphSide::Top;
  if (lower == "blglyphbottom") return TGlyphSide::Bottom;
  return TGlyphSide::Left;
}

void DrawGlyph(TCanvas* Canvas, const RECT& Rect, int GlyphCount, int GlyphIndex, TBitmap* Glyph) {
  if (!Canvas || !Glyph || Glyph->Empty()) return;
  const int count = GlyphCount < 1 ? 1 : GlyphCount;  // a count below 1 would divide by zero
  const int w = Glyph->Width() / count, h = Glyph->Height();
  if (w < 1) return;
  // An index past the strip's frame count falls back to the first frame. For example, a strip 64
  // wide with count 4 gives w 16, and index 3 starts at x 32.
  const int x = count < GlyphIndex ? 0 : w * (GlyphIndex - 1);
  TBitmap frame;
  frame.SetSize(w, h);
  BitBlt(frame.Canvas()->Handle(), 0, 0, w, h, Glyph->Canvas()->Handle(), x, 0, SRCCOPY);
  // Only the copied frame is greyed, so the source strip keeps its colours for the other frames.
  if (GlyphIndex == 2) ConvertBitmapToGrayscale(&frame);
  // The framework's automatic transparent colour: the lower-left pixel.
  const TColor key = static_cast<TColor>(GetPixel(frame.Canvas()->Handle(), 0, h - 1));
  // The key is read after greying, so it matches the greyed corner pixel.
  DrawTransparentPart(Canvas->Handle(), Rect.left, Rect.top, w, h, &frame, 0, 0, key);
}
