// TSkinSpeedButton: windowless speed buttons painted from the skin's [Buttons] frames.
#include <windows.h>

#include "Messages.h"
#include "SkinButtons.h"
#include "SkinDraw.h"
#include "SysUtils.h"

VODED_CLASS(TSkinSpeedButton)

namespace {

bool IsTrue(const String& Value) {
  return LowerCase(Value) == "true";
}

}  // namespace

// Picks the skin frame in priority order: the Down property wins even over disabled, then
// disabled, then a mouse press in progress, then hover. For example, Down false, Enabled true and
// a state holding only scMouseIn gives ButtonFrameHot.
int SpeedButtonFrame(const TSkinControlStates& State, bool Down, bool Enabled) {
  if (Down) return ButtonFramePressed;
  if (!Enabled) return ButtonFrameDisabled;
  if (State.Contains(scDown)) return ButtonFramePressed;
  return State.Contains(scMouseIn) ? ButtonFrameHot : ButtonFrameNormal;
}

TSkinSpeedButton::TSkinSpeedButton(TComponent* AOwner) : TSkinButton(AOwner) {}

TSkinSpeedButton::~TSkinSpeedButton() = default;

void TSkinSpeedButton::InitGraphicControl(TSkinFormLink* SkinForm, TSkinData* SkinData,
                                          TCanvas* Canvas) {
  TSkinControl::InitGraphicControl(SkinForm, SkinData, Canvas);
  // Taken only after the base init has set FGraphicControl. The invalidation then makes the first
  // skinned paint happen at once.
  FTransparent = TransparentWanted(FGraphicControl);
  if (FGraphicControl) FGraphicControl->Invalidate();
}

bool TSkinSpeedButton::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      // Returning true hands the message on to the button's own procedure. Returning false means
      // the message was fully handled here.
      if (!ButtonImage()) return true;  // no [Buttons] picture: the button's own look
      WMPaintSpeed(Message);
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The original handling runs first so the button processes the press. Only then is scDown
      // added and a repaint queued.
      Default(Message);  // the button handles the press itself
      FState.Include(scDown);
      PaintControl(nullptr);
      return false;
    // The release goes to the button's own procedure first. AfterProc then clears scDown and
    // repaints, so the click is handled before the pressed look goes.
    case WM_LBUTTONUP:
      return true;
    default:
      return TSkinButton::BeforeProc(Message);
  }
}

void TSkinSpeedButton::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      FState.Include(scMouseIn);
      PaintControl(nullptr);
      break;
    case CM_MOUSELEAVE:
      // Clears every state flag, scDown included, so a press dragged out of the button shows the
      // normal frame.
      FState = TSkinControlStates();
      if (FGraphicControl && FGraphicControl->Visible()) PaintControl(nullptr);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (TrackSpaceKey(Message)) PaintControl(nullptr);
      break;
    case WM_LBUTTONUP:
      FState.Exclude(scDown);
      PaintControl(nullptr);
      break;
    // Not passed to the base class: DrawSpeedbtn reads the Enabled property anew on each paint, so
    // no state needs tracking here.
    case WM_ENABLE:
    case CM_FOCUSCHANGED:
    case CM_ENABLEDCHANGED:
      break;
    case WM_MOUSEMOVE:
      break;  // the framework reports entering and leaving
    default:
      TSkinButton::AfterProc(Message);
      break;
  }
}

// The DC argument is ignored. All drawing is funnelled through WM_PAINT by invalidating the
// control.
void TSkinSpeedButton::PaintControl(HDC) {
  if (FGraphicControl) FGraphicControl->Invalidate();
}

void TSkinSpeedButton::WMPaintSpeed(TMessage& Message) {
  // Result is set before the early return, so a paint without a DC in WParam is still reported as
  // handled.
  Message.Result = 1;
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc || !FGraphicControl) return;
  TCanvas canvas;
  canvas.SetHandle(dc);
  // Detaches the borrowed DC from the temporary canvas on every exit, including exceptions, so the
  // canvas never keeps the caller's handle.
  struct TRelease {
    TCanvas& Canvas;
    ~TRelease() { Canvas.SetHandle(nullptr); }
  } release{canvas};
  DrawSpeedbtn(&canvas, RECT{0, 0, FGraphicControl->Width(), FGraphicControl->Height()});
}

void TSkinSpeedButton::DrawSpeedbtn(TCanvas* Canvas, const RECT& Rect) {
  TDataSkinButton* buttons = ButtonImage();
  // FPainting stops a nested paint raised while drawing, for example from PaintBackground. The
  // guard resets it on every exit, including the zero-size return below.
  if (!buttons || FPainting || !FGraphicControl) return;
  FPainting = true;
  struct TGuard {
    bool& Flag;
    ~TGuard() { Flag = false; }
  } guard{FPainting};

  // Each property is read by name as a string. IsTrue accepts only "true" in any case, so a
  // missing property counts as false.
  const bool enabled = IsTrue(GetEnumProperty(FGraphicControl, "Enabled"));
  const bool down = IsTrue(GetEnumProperty(FGraphicControl, "Down"));
  const bool flat = IsTrue(GetEnumProperty(FGraphicControl, "Flat"));
  const int frame = SpeedButtonFrame(FState, down, enabled);
  FEnabled = enabled;
  // Speed buttons are always drawn without a focus look.
  FFocused = false;
  FCaption = GetStringProp(FGraphicControl, "Caption");

  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w < 1 || h < 1) return;
  FBuffer->SetSize(w, h);
  TCanvas* buffer = FBuffer->Canvas();
  const RECT area{0, 0, w, h};
  // The parent's background goes into the buffer first, so a flat button's idle frame shows it
  // unchanged.
  PaintBackground(FGraphicControl, buffer->Handle(), area);
  // A flat button idle or disabled shows only its background.
  if (!flat || frame == ButtonFramePressed || frame == ButtonFrameHot)
    DrawSkinMap(buffer->Handle(), area, buttons, frame, buttons->FrameCount);
  buffer->Font()->Assign(FGraphicControl->Font());
  SetTextColour(buffer, frame, enabled);

  auto* glyph =
      dynamic_cast<TBitmap*>(GetObjProp(FGraphicControl, "Glyph", TBitmap::StaticClass()));
  // The glyph bitmap holds count images side by side. For example, a 64-pixel-wide glyph with
  // NumGlyphs 4 gives 16-pixel cells.
  int count = GetIntProperty(FGraphicControl, "NumGlyphs");
  if (count < 1) count = 1;  // a count below 1 would divide
  const SIZE g =
      glyph && !glyph->Empty() ? SIZE{glyph->Width() / count, glyph->Height()} : SIZE{0, 0};
  // A cell narrower than one pixel, such as a 3-pixel glyph split 4 ways, falls back to a centred
  // caption only.
  if (g.cx < 1 || g.cy < 1) {
    DrawBtnText(buffer, area, DT_CENTER, FCaption);
  } else {
    DrawGlyphAndCaption(buffer, area, glyph, count, g, frame, down);
  }
  // The button is composed off-screen and copied to the target in one blit at Rect's offset.
  BitBlt(Canvas->Handle(), Rect.left, Rect.top, w, h, buffer->Handle(), 0, 0, SRCCOPY);
}

void TSkinSpeedButton::DrawGlyphAndCaption(TCanvas* Canvas, const RECT& Area, TBitmap* Glyph,
                                           int Count, SIZE GlyphSize, int Frame, bool Down) {
  const TGlyphSide side = GlyphSideFromName(GetEnumProperty(FGraphicControl, "Layout"));
  // A glyph on the left or right takes width from the caption's box; one on the top or bottom
  // takes height.
  const bool across = side == TGlyphSide::Left || side == TGlyphSide::Right;
  HDC dc = Canvas->Handle();
  Canvas->TextExtent(String());  // the canvas puts its font and colour into the DC now
  // "||" in a caption marks a line break.
  FCaption = StringReplaceW(FCaption, L"||", L"\r\n");
  SIZE text{0, 0};
  if (!FCaption.empty()) {
    RECT box = Area;
    // Measures the word-wrapped caption in the space the glyph leaves, with a 2-pixel inset and 2
    // pixels of gap. For example, an 80-pixel-wide area with a 16-pixel glyph on the left wraps
    // text in 80-4-18 = 58 pixels. DT_CALCRECT only resizes the box.
    InflateRect(&box, -2, -2);
    if (across)
      box.right -= GlyphSize.cx + 2;
    else
      box.bottom -= GlyphSize.cy + 2;
    Tnt_DrawTextW(dc, FCaption, box, DT_CALCRECT | DT_WORDBREAK);
    text = SIZE{box.right - box.left, box.bottom - box.top};
  }
  const SIZE client{Area.right - Area.left, Area.bottom - Area.top};
  const TGlyphLayout at =
      LayoutGlyph(client, GlyphSize, text, side, GetIntProperty(FGraphicControl, "Margin"),
                  GetIntProperty(FGraphicControl, "Spacing"), false, 1);
  // Chooses the glyph cell: 1 for normal or hot, 2 for disabled, 3 for pressed. A down button
  // always uses cell 4.
  int index = Frame == ButtonFramePressed ? 3 : Frame == ButtonFrameDisabled ? 2 : 1;
  if (Down) index = 4;
  DrawGlyph(Canvas,
            RECT{at.Glyph.x, at.Glyph.y, at.Glyph.x + GlyphSize.cx, at.Glyph.y + GlyphSize.cy},
            Count, index, Glyph);
  if (FCaption.empty()) return;
  RECT r{at.Text.x, at.Text.y, at.Text.x + text.cx, at.Text.y + text.cy};
  // The caption is drawn over the skin frame without filling its box, then the DC's mode is put
  // back.
  SetBkMode(dc, TRANSPARENT);
  Tnt_DrawTextW(dc, FCaption, r, CheckBiDi(at.Flags));
  SetBkMode(dc, OPAQUE);
}
