// TSkinBitButton: push buttons with a glyph, an image-list image or a named picture.
#include <windows.h>

#include "ImgList.h"
#include "SkinButtons.h"
#include "SkinDraw.h"
#include "SysUtils.h"

VODED_CLASS(TSkinBitButton)

int BitButtonFrame(const TSkinControlStates& State, bool Focused, bool Enabled) {
  // Priority is pressed, then hot, then focused, then normal; a disabled button shows the disabled
  // frame in any state.
  int frame = ButtonFrameNormal;
  if (State.Contains(scDown))
    frame = ButtonFramePressed;
  else if (State.Contains(scMouseIn))
    frame = ButtonFrameHot;
  else if (Focused)
    frame = ButtonFrameFocused;
  return Enabled ? frame : ButtonFrameDisabled;
}

TSkinBitButton::TSkinBitButton(TComponent* AOwner) : TSkinButton(AOwner) {}

void TSkinBitButton::FinishPaint(HDC DC, const RECT& Rect, int Frame, SIZE GlyphSize,
                                 const std::function<void(TCanvas*, POINT)>& DrawPicture) {
  TCanvas* canvas = FBuffer->Canvas();
  HDC dc = canvas->Handle();
  const SIZE client{Rect.right - Rect.left, Rect.bottom - Rect.top};
  // The Layout property sets the glyph's side. A left or right glyph takes room from the text's
  // width, and a top or bottom glyph takes room from its height.
  const TGlyphSide side = GlyphSideFromName(GetEnumProperty(FControl, "Layout"));
  const bool across = side == TGlyphSide::Left || side == TGlyphSide::Right;

  // "||" in a caption stands for a line break.
  FCaption = StringReplaceW(FCaption, L"||", L"\r\n");
  RECT box{2, 2, client.cx - 2, client.cy - 2};
  // Example: an 80×24 button with a 16×16 glyph on the left gives a text box of {2, 2, 60, 22},
  // since the right edge is 78 - (16 + 2).
  if (across)
    box.right -= GlyphSize.cx + 2;
  else
    box.bottom -= GlyphSize.cy + 2;
  SIZE text{0, 0};
  canvas->TextExtent(String());  // the canvas puts its font into the DC now
  if (!FCaption.empty()) {
    // With DT_CALCRECT nothing is drawn; the box shrinks to the size of the wrapped caption. An
    // empty caption leaves text at 0×0.
    Tnt_DrawTextW(dc, FCaption, box, DT_CALCRECT | DT_WORDBREAK);
    text = SIZE{box.right - box.left, box.bottom - box.top};
  }
  const bool centred = LowerCase(GetEnumProperty(FControl, "Alignment")) == "tacenter";
  // Gives the glyph's top-left corner, the text's top-left corner and the DrawText flags, from
  // Margin, Spacing and whether Alignment is taCenter.
  const TGlyphLayout at =
      LayoutGlyph(client, GlyphSize, text, side, GetIntProperty(FControl, "Margin"),
                  GetIntProperty(FControl, "Spacing"), centred, 0);
  // A zero-size picture (no glyph, image or named picture) is not drawn.
  if (GlyphSize.cx > 0 && GlyphSize.cy > 0) DrawPicture(canvas, at.Glyph);

  RECT textRect{at.Text.x, at.Text.y, at.Text.x + text.cx, at.Text.y + text.cy};
  SetTextColour(canvas, Frame, FEnabled);
  // Pushes the colour just set into the DC before the caption is drawn.
  canvas->TextExtent(String());
  if (!FCaption.empty()) {
    SetBkMode(dc, TRANSPARENT);
    Tnt_DrawTextW(dc, FCaption, textRect, CheckBiDi(at.Flags));
    SetBkMode(dc, OPAQUE);
    // The focus rectangle sits 2 px outside the text, unless the skin turns focus rectangles off.
    if (FFocused && FSkinData && !FSkinData->Options.Contains(xoNoFocusRect)) {
      InflateRect(&textRect, 2, 2);
      DrawFocusRect(dc, &textRect);
    }
  }
  // The button is composed in the back buffer and reaches the target DC in one blit.
  BitBlt(DC, Rect.left, Rect.top, client.cx, client.cy, dc, 0, 0, SRCCOPY);
}

void TSkinBitButton::DrawControl(HDC DC, const RECT& Rect) {
  TDataSkinButton* buttons = ButtonImage();
  if (!buttons || !FHandle) return;
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w < 1 || h < 1) return;
  // A named picture property replaces the glyph and image-list path entirely.
  if (!FPictureProperty.empty()) {
    DrawPicControl(DC, Rect);
    return;
  }
  const int frame = ComposeFace(buttons, w, h, &BitButtonFrame);
  // Maps the face frame to a cell of the glyph strip: pressed uses cell 3, disabled cell 2, and
  // hot, focused or normal cell 1.
  const int glyphIndex = frame == ButtonFramePressed ? 3 : frame == ButtonFrameDisabled ? 2 : 1;

  auto* glyph = static_cast<TBitmap*>(GetObjProp(FControl, "Glyph", TBitmap::StaticClass()));
  auto* images =
      static_cast<TImageList*>(GetObjProp(FControl, "Images", TImageList::StaticClass()));
  // A glyph count below 1 would divide the strip by nothing.
  const int count = Max(1, GetIntProperty(FControl, "NumGlyphs"));
  const int imageIndex = GetIntProperty(FControl, "ImageIndex");
  const int disabledIndex = GetIntProperty(FControl, "DisabledIndex");
  SIZE size{0, 0};
  // Each glyph is a 1/NumGlyphs slice of the strip; for example, a 64-px-wide strip with NumGlyphs
  // 4 gives 16 px cells. A non-empty glyph wins over the image list.
  if (glyph && !glyph->Empty())
    size = SIZE{glyph->Width() / count, glyph->Height()};
  else if (images && imageIndex != -1)
    size = SIZE{images->Width(), images->Height()};
  // FEnabled as ComposeFace has just read it from the window style.
  const bool enabled = FEnabled;
  FinishPaint(DC, Rect, frame, size, [&](TCanvas* Canvas, POINT At) {
    if (glyph && !glyph->Empty()) {
      DrawGlyph(Canvas, RECT{At.x, At.y, At.x + size.cx, At.y + size.cy}, count, glyphIndex, glyph);
    } else if (images) {
      // Enabled draws ImageIndex. Disabled prefers DisabledIndex drawn normally and otherwise
      // draws ImageIndex greyed; nothing is drawn when the needed index is -1.
      if (enabled && imageIndex != -1)
        images->Draw(Canvas, At.x, At.y, imageIndex, true);
      else if (!enabled && disabledIndex != -1)
        images->Draw(Canvas, At.x, At.y, disabledIndex, false);
      else if (!enabled && imageIndex != -1)
        images->Draw(Canvas, At.x, At.y, imageIndex, false);
    }
  });
}

void TSkinBitButton::DrawPicControl(HDC DC, const RECT& Rect) {
  TDataSkinButton* buttons = ButtonImage();
  if (!buttons || !FHandle) return;
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w < 1 || h < 1) return;
  const int frame = ComposeFace(buttons, w, h, &BitButtonFrame);
  auto* picture =
      static_cast<TGraphic*>(GetObjProp(FControl, FPictureProperty, TGraphic::StaticClass()));
  SIZE size{0, 0};
  // A missing or empty picture keeps size 0×0, so FinishPaint lays out and draws the caption
  // alone.
  if (picture && !picture->Empty()) size = SIZE{picture->Width(), picture->Height()};
  FinishPaint(DC, Rect, frame, size,
              [&](TCanvas* Canvas, POINT At) { Canvas->Draw(At.x, At.y, picture); });
}
