/*
 * Implements a windowless tool button that can stay down, alone or as one of a group, along with
 * DrawButtonFace, the glyph-and-caption painter it shares with TBitBtn. Most setters store a value
 * and invalidate. SetGroupIndex, SetAllowAllUp and SetDown broadcast CM_BUTTONPRESSED through the
 * parent, and each sibling's Dispatch then raises itself and copies the sender's AllowAllUp. The
 * mouse handlers track a press in FDragging and FState, and MouseUp decides whether to toggle Down
 * and fire Click. Paint works out the state from Enabled, draws the face and edge, then passes a
 * TButtonFace to DrawButtonFace.
 */
#include "Buttons.h"

#include <algorithm>

#include "GdiHandles.h"

// Registers the published properties with their getter and setter pairs so they can be read and
// written by name.
VODED_BEGIN_CLASS(TSpeedButton)
    .Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex)
    .Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp)
    .Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown)
    .Property("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph)
    .Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs)
    .Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat)
    .Property("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout)
    .Property("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing)
    .Property("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin)
    .Property("Transparent", &TSpeedButton::Transparent,
              &TSpeedButton::SetTransparent) VODED_END_CLASS

    TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner),
FGlyph(std::make_unique<TBitmap>()) {
  // csCaptureMouse keeps the mouse messages coming to the button while it is held, so MouseMove
  // and MouseUp also see points outside the client area.
  FControlStyle = {csCaptureMouse, csDoubleClicks};
  SetBounds(0, 0, 23, 22);
  // Any change to the owned bitmap, including one made through SetGlyph, repaints the button.
  FGlyph->SetOnChange(MakeMethod<&TSpeedButton::GlyphChanged>(this));
}

TSpeedButton::~TSpeedButton() {
  // Detached here because the handler points at this button, and the bitmap itself is destroyed
  // only after the destructor body has run.
  FGlyph->SetOnChange(nullptr);
}

void TSpeedButton::GlyphChanged(TObject*) {
  Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* Value) {
  // The button keeps its own bitmap and takes Value's content through Assign, and the change
  // handler repaints.
  FGlyph->Assign(Value);
}

void TSpeedButton::SetNumGlyphs(int Value) {
  // One frame per state, so the count is kept to 1..4: 7 becomes 4 and 0 becomes 1. Comparing
  // after clamping means setting 5 when the count is already 4 does nothing.
  Value = std::clamp(Value, 1, 4);
  if (FNumGlyphs == Value) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
  // A button with no group cannot stay down, so any request is turned into false.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // Without AllowAllUp a down button cannot be raised here; only a press on another button of its
  // group raises it, through Dispatch.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  if (Value) {
    // From bsDown nothing is invalidated here, because MouseUp repaints after calling SetDown.
    if (FState == bsUp) Invalidate();
    FState = bsExclusive;
  } else {
    FState = bsUp;
    Repaint();
  }
  // Only a button going down needs its siblings to let go.
  if (Value) UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
  if (FMargin == Value) return;
  FMargin = Value;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  // Without csOpaque the parent's background shows through wherever Paint leaves the face
  // unfilled.
  if (Value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

// Tells the group: the siblings with the same index let go; AllowAllUp is shared.
void TSpeedButton::UpdateExclusive() {
  // With no group or no parent there is nobody to tell.
  if (FGroupIndex == 0 || !Parent()) return;
  // WParam carries the group and LParam the sender, which Dispatch casts back. Broadcast also
  // reaches this button, which Dispatch skips by comparing the sender with this.
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(m);
}

void TSpeedButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_BUTTONPRESSED: {
      auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
      if (static_cast<int>(Message.WParam) == FGroupIndex && sender != this) {
        // A sibling is raised only when the sender is down. AllowAllUp is copied in every case, so
        // setting it on one button carries it to the whole group.
        if (sender->FDown && FDown) {
          FDown = false;
          FState = bsUp;
          Invalidate();
        }
        FAllowAllUp = sender->FAllowAllUp;
      }
      return;
    }
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      TGraphicControl::Dispatch(Message);
      // A flat button shows an edge only while hovered, so entering and leaving must repaint it.
      if (FFlat && Enabled()) Invalidate();
      return;
    case CM_ENABLEDCHANGED:
      // When the button is enabled again, the state comes back as bsExclusive for a grouped button
      // that is down and as bsUp otherwise.
      if (!Enabled())
        FState = bsDisabled;
      else if (FState == bsDisabled)
        FState = FDown && FGroupIndex ? bsExclusive : bsUp;
      TGraphicControl::Dispatch(Message);
      return;
  }
  TGraphicControl::Dispatch(Message);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // The base handler runs for every button, but only a left press on an enabled button starts
  // tracking.
  if (Button != mbLeft || !Enabled()) return;
  // A button that is already down keeps its state here; the next MouseMove inside the button turns
  // it to bsDown.
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  // Inside shows bsDown. Outside returns to the resting state: bsExclusive if down, bsUp
  // otherwise.
  bool inside = X >= 0 && X < FWidth && Y >= 0 && Y < FHeight;
  TButtonState state = FDown ? bsExclusive : bsUp;
  if (inside) state = bsDown;
  // Invalidating only on a change avoids a repaint for every mouse move.
  if (state != FState) {
    FState = state;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging) return;
  FDragging = false;
  // Whether the release point is inside decides both the toggle and the Click.
  bool doClick = X >= 0 && X < FWidth && Y >= 0 && Y <= FHeight;
  // An ungrouped button always springs back up, whether clicked or not.
  if (FGroupIndex == 0) {
    FState = bsUp;
    Invalidate();
  } else if (doClick) {
    // A grouped button toggles, subject to SetDown's rules. Repaint then shows the bsExclusive
    // picture that replaces bsDown.
    SetDown(!FDown);
    if (FDown) Repaint();
  } else {
    if (FDown) FState = bsExclusive;
    Repaint();
  }
  // Click fires for every release inside, grouped or not.
  if (doClick) Click();
}

void TSpeedButton::Click() {
  TGraphicControl::Click();
}

void TSpeedButton::Paint() {
  // The state is worked out again from Enabled on each paint, and disabling ends any drag in
  // progress.
  if (!Enabled()) {
    FState = bsDisabled;
    FDragging = false;
  } else if (FState == bsDisabled) {
    FState = FDown && FGroupIndex ? bsExclusive : bsUp;
  }
  HDC dc = Canvas()->Handle();
  RECT r = ClientRect();
  bool pushed = FState == bsDown || FState == bsExclusive;
  // The face is filled unless the button is both transparent and flat. A non-flat button that is
  // down in its group gets the highlight colour.
  if (!FTransparent || !FFlat) {
    TOwnedBrush face(CreateSolidBrush(
        ColorToRGB(pushed && FState == bsExclusive && !FFlat ? clBtnHighlight : clBtnFace)));
    FillRect(dc, &r, face.Get());
  }
  // A non-flat button always has a 3D edge, sunken when pushed. A flat one gets a thin edge only
  // when pushed or hovered.
  if (!FFlat) {
    DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  } else if (pushed || (FMouseInClient && Enabled())) {
    DrawEdge(dc, &r, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }
  const TButtonFace face{FGlyph.get(), FNumGlyphs, FLayout, FMargin,
                         FSpacing,     Caption(),  Font(),  FState};
  // An offset of 1 moves the glyph and caption one pixel down and right while pushed.
  DrawButtonFace(Canvas(), r, pushed ? 1 : 0, face);
}

void DrawButtonFace(TCanvas* Canvas, RECT Client, int Offset, const TButtonFace& Face) {
  HDC DC = Canvas->Handle();
  TBitmap* glyph = Face.Glyph;
  // Guards the division below against a count under 1.
  const int frames = Face.NumGlyphs < 1 ? 1 : Face.NumGlyphs;
  // Frame width is the strip width divided by the frame count, so a 64-wide strip of 4 frames
  // gives 16. A null or empty glyph gives 0, which suppresses both the glyph and the spacing.
  int gw = !glyph || glyph->Empty() ? 0 : glyph->Width() / frames;
  int gh = !glyph || glyph->Empty() ? 0 : glyph->Height();
  const String& caption = Face.Caption;
  SIZE text{0, 0};
  TSelectObject font(DC, Face.Font->Handle());
  if (!caption.empty()) {
    // DT_CALCRECT only measures the single-line text; calc's right and bottom come back as its
    // width and height.
    RECT calc{0, 0, Client.right, 0};
    DrawTextA(DC, caption.c_str(), static_cast<int>(caption.size()), &calc,
              DT_CALCRECT | DT_SINGLELINE);
    text = SIZE{calc.right, calc.bottom};
  }
  int cw = Client.right - Client.left, ch = Client.bottom - Client.top;
  bool horizontal = Face.Layout == blGlyphLeft || Face.Layout == blGlyphRight;
  // Spacing counts only when there is both a glyph and a caption.
  int spacing = (gw && !caption.empty()) ? Face.Spacing : 0;
  int total = horizontal ? gw + spacing + text.cx : gh + spacing + text.cy;
  // A non-negative Margin is the offset from the edge along the layout axis, and a negative one
  // centres the block. Example with horizontal layout: cw 75, gw 16, spacing 4, text 30 give total
  // 50 and start 12, so the glyph sits at x 12 and the text at 32.
  int start = Face.Margin >= 0 ? Face.Margin : ((horizontal ? cw : ch) - total) / 2;
  POINT glyphPos, textPos;
  switch (Face.Layout) {
    case blGlyphLeft:
      glyphPos = {start, (ch - gh) / 2};
      textPos = {start + gw + spacing, (ch - text.cy) / 2};
      break;
    case blGlyphRight:
      textPos = {start, (ch - text.cy) / 2};
      glyphPos = {start + text.cx + spacing, (ch - gh) / 2};
      break;
    case blGlyphTop:
      glyphPos = {(cw - gw) / 2, start};
      textPos = {(cw - text.cx) / 2, start + gh + spacing};
      break;
    // Covers blGlyphBottom: the text goes on top and the glyph below it.
    default:
      textPos = {(cw - text.cx) / 2, start};
      glyphPos = {(cw - gw) / 2, start + text.cy + spacing};
      break;
  }
  if (gw > 0) {
    // Frame by state: up, disabled, clicked, down; a missing frame falls back to up.
    int index = 0;
    // Example: bsDown with a 2-frame strip has no frame 2, so it falls back to frame 0.
    if (Face.State == bsDisabled && frames > 1)
      index = 1;
    else if (Face.State == bsDown && frames > 2)
      index = 2;
    else if (Face.State == bsExclusive && frames > 3)
      index = 3;
    // One frame is copied into a bitmap of its own so Draw applies transparency to that frame
    // only, using the strip's transparent colour.
    TBitmap frame(gw, gh, pf24bit);
    RECT src{index * gw, 0, index * gw + gw, gh};
    RECT dst{0, 0, gw, gh};
    frame.Canvas()->CopyRect(dst, glyph->Canvas(), src);
    frame.SetTransparent(true);
    frame.SetTransparentColor(glyph->TransparentColor());
    Canvas->Draw(glyphPos.x + Offset, glyphPos.y + Offset, &frame);
    // Only a single-frame strip is faded; a strip that has a disabled frame already shows it.
    if (Face.State == bsDisabled && frames == 1) {
      // No disabled frame: fade the picture into the face.
      BLENDFUNCTION blend{AC_SRC_OVER, 0, 128, 0};
      TOwnedBrush face(CreateSolidBrush(ColorToRGB(clBtnFace)));
      TMemoryDC mem = TMemoryDC::CompatibleWith(DC);
      TOwnedBitmap bmp(CreateCompatibleBitmap(DC, gw, gh));
      TSelectObject select(mem.Get(), bmp.Get());
      RECT fill{0, 0, gw, gh};
      FillRect(mem.Get(), &fill, face.Get());
      AlphaBlend(DC, glyphPos.x, glyphPos.y, gw, gh, mem.Get(), 0, 0, gw, gh, blend);
    }
  }
  if (!caption.empty()) {
    // Transparent mode keeps the text from painting a background box over the face; the old mode
    // is restored afterwards.
    int oldMode = SetBkMode(DC, TRANSPARENT);
    RECT tr{textPos.x + Offset, textPos.y + Offset, textPos.x + Offset + text.cx,
            textPos.y + Offset + text.cy};
    COLORREF oldColor;
    // Embossing draws a highlight copy one pixel down and right, then draws the shadow copy at the
    // original spot over it.
    if (Face.State == bsDisabled) {
      OffsetRect(&tr, 1, 1);
      oldColor = SetTextColor(DC, ColorToRGB(clBtnHighlight));
      DrawTextA(DC, caption.c_str(), static_cast<int>(caption.size()), &tr, DT_SINGLELINE);
      OffsetRect(&tr, -1, -1);
      SetTextColor(DC, ColorToRGB(clBtnShadow));
    } else {
      oldColor = SetTextColor(DC, ColorToRGB(Face.Font->Color()));
    }
    DrawTextA(DC, caption.c_str(), static_cast<int>(caption.size()), &tr, DT_SINGLELINE);
    // The DC's text colour is put back for later drawing on the same DC.
    SetTextColor(DC, oldColor);
    SetBkMode(DC, oldMode);
  }
}
