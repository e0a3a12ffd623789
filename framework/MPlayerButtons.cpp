// TMediaPlayer: the row of buttons it draws itself, their glyphs and their clicks.
#include <algorithm>
#include <cstdio>

#include "MPlayer.h"

namespace {

// Ordered as TMPBtnType, so ButtonOf(i) and kButtonNames[i] name the same button.
const char* const kButtonNames[MPButtonCount] = {
    "MPPLAY", "MPPAUSE", "MPSTOP", "MPNEXT", "MPPREV", "MPSTEP", "MPBACK", "MPRECORD", "MPEJECT"};
const char* const kGlyphPrefixes[3] = {"EN", "DI", "CL"};  // by TMPGlyph

TMPBtnType ButtonOf(int Index) {
  return static_cast<TMPBtnType>(Index);
}

}  // namespace

TMediaPlayer::TMediaPlayer(TComponent* AOwner) : TCustomControl(AOwner) {
  // Clicks are the buttons' own (OnClick here is TMPBtnClick), not the control's.
  FControlStyle = {csCaptureMouse, csOpaque};
  // A fresh control shows, enables and colours all nine buttons.
  SetBounds(0, 0, 253, 30);
  for (int i = 0; i < MPButtonCount; ++i) {
    FVisibleButtons.Include(ButtonOf(i));
    FEnabledButtons.Include(ButtonOf(i));
    FColoredButtons.Include(ButtonOf(i));
  }
  LoadGlyphs();
}

// A missing resource leaves the glyph empty; the button is drawn without it.
void TMediaPlayer::LoadGlyphs() {
  HINSTANCE module = GetModuleHandleA(nullptr);
  for (int b = 0; b < MPButtonCount; ++b)
    for (int g = 0; g < 3; ++g) {
      char name[32];
      // Example: g 2 and b 0 give "CL_MPPLAY"; the longest name, such as "DI_MPRECORD", fits
      // easily in 32 chars.
      std::snprintf(name, sizeof name, "%s_%s", kGlyphPrefixes[g], kButtonNames[b]);
      auto glyph = std::make_unique<TBitmap>();
      if (HBITMAP loaded = LoadBitmapA(module, name)) glyph->SetHandle(loaded);
      // Every slot gets a bitmap, empty or not, so DrawButton can always dereference it.
      FGlyphs[static_cast<size_t>(b)].Kind[static_cast<size_t>(g)] = std::move(glyph);
    }
}

void TMediaPlayer::SetVisibleButtons(TButtonSet Value) {
  if (FVisibleButtons == Value) return;
  FVisibleButtons = Value;
  Invalidate();
}

void TMediaPlayer::SetEnabledButtons(TButtonSet Value) {
  if (FEnabledButtons == Value) return;
  FEnabledButtons = Value;
  Invalidate();
}

void TMediaPlayer::SetColoredButtons(TButtonSet Value) {
  if (FColoredButtons == Value) return;
  FColoredButtons = Value;
  Invalidate();
}

// The client width shared evenly; what is left over stays at the right.
int TMediaPlayer::ButtonWidth() {
  int count = 0;
  for (int i = 0; i < MPButtonCount; ++i)
    if (FVisibleButtons.Contains(ButtonOf(i))) ++count;
  // Example: client width 253 and 9 visible buttons give 28 pixels each, with 1 pixel spare at the
  // right. With no visible buttons the width is 0, which Paint and ButtonAt take as nothing to
  // draw or hit.
  return count ? ClientWidth() / count : 0;
}

bool TMediaPlayer::ButtonAt(int X, TMPBtnType& Button) {
  const int w = ButtonWidth();
  // Only X is tested; callers check Y themselves. An X in the spare strip past the last button
  // finds nothing.
  if (w <= 0 || X < 0) return false;
  int left = 0;
  for (int i = 0; i < MPButtonCount; ++i) {
    if (!FVisibleButtons.Contains(ButtonOf(i))) continue;
    if (X < left + w) {
      Button = ButtonOf(i);
      return true;
    }
    left += w;
  }
  return false;
}

void TMediaPlayer::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  // The whole client area is filled first, so the spare strip at the right shows the button face.
  canvas->FillRect(ClientRect());
  const int w = ButtonWidth();
  if (w <= 0) return;
  const int height = ClientHeight();
  int x = 0;
  for (int i = 0; i < MPButtonCount; ++i) {
    if (!FVisibleButtons.Contains(ButtonOf(i))) continue;
    DrawButton(canvas, ButtonOf(i), RECT{x, 0, x + w, height});
    x += w;
  }
}

void TMediaPlayer::DrawButton(TCanvas* Canvas, TMPBtnType Button, const RECT& Rect) {
  const int index = static_cast<int>(Button);
  const bool enabled = Enabled() && FEnabledButtons.Contains(Button);
  // The sunken look shows only while the mouse is held and still over the button it went down on.
  const bool pressed = enabled && FMouseDown && FPressedLook && FPressed == index;
  const TMPGlyph kind = !enabled                           ? TMPGlyph::mgDisabled
                        : FColoredButtons.Contains(Button) ? TMPGlyph::mgColored
                                                           : TMPGlyph::mgEnabled;
  RECT face = Rect;
  DrawEdge(Canvas->Handle(), &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  TBitmap* glyph = FGlyphs[static_cast<size_t>(index)].Kind[static_cast<size_t>(kind)].get();
  if (glyph->Empty()) return;
  const int gw = glyph->Width(), gh = glyph->Height();
  int x = Rect.left + (Rect.right - Rect.left - gw) / 2;
  int y = Rect.top + (Rect.bottom - Rect.top - gh) / 2;
  // A pressed glyph moves one pixel down and right, matching the sunken edge.
  if (pressed) {
    ++x;
    ++y;
  }
  Canvas->Brush()->SetColor(clBtnFace);
  // Olive pixels of the glyph are replaced by the brush colour, the button face.
  Canvas->BrushCopy(RECT{x, y, x + gw, y + gh}, glyph, RECT{0, 0, gw, gh}, clOlive);
}

// --- the mouse -------------------------------------------------------------------------------

void TMediaPlayer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TMPBtnType hit;
  // Presses on a disabled control or a disabled button start nothing.
  if (!Enabled() || !ButtonAt(X, hit) || !FEnabledButtons.Contains(hit)) return;
  FMouseDown = true;
  FPressedLook = true;
  FPressed = static_cast<int>(hit);
  Invalidate();
}

void TMediaPlayer::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!FMouseDown) return;
  TMPBtnType hit;
  const bool over =
      Y >= 0 && Y < ClientHeight() && ButtonAt(X, hit) && static_cast<int>(hit) == FPressed;
  // A repaint happens only when the pointer crosses into or out of the pressed button;
  // csCaptureMouse keeps these moves coming after the pointer leaves the control.
  if (over == FPressedLook) return;
  FPressedLook = over;
  Invalidate();
}

void TMediaPlayer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !FMouseDown) return;
  TMPBtnType hit;
  const bool over =
      Y >= 0 && Y < ClientHeight() && ButtonAt(X, hit) && static_cast<int>(hit) == FPressed;
  // The press is ended before Click, so a handler sees the button already released.
  FMouseDown = false;
  FPressed = -1;
  Invalidate();
  if (!over) return;
  // The handler may free this control; nothing of it is touched once it is gone.
  const std::shared_ptr<bool> alive = FAlive;
  bool doDefault = true;
  Click(hit, doDefault);
  if (!*alive || !doDefault) return;
  RunDefault(hit);
  if (*alive) PostClick(hit);
}

void TMediaPlayer::EndPress() {
  // Capture is released only when this window holds it.
  if (HandleAllocated() && GetCapture() == FHandle) ReleaseCapture();
  if (!FMouseDown) return;
  FMouseDown = false;
  FPressed = -1;
  Invalidate();
}

void TMediaPlayer::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case MM_MCINOTIFY:
      switch (Message.WParam) {
        case MCI_NOTIFY_SUPERSEDED:
          FNotifyValue = nvSuperseded;
          break;
        case MCI_NOTIFY_ABORTED:
          FNotifyValue = nvAborted;
          break;
        case MCI_NOTIFY_FAILURE:
          FNotifyValue = nvFailure;
          break;
        default:
          FNotifyValue = nvSuccessful;
      }
      AutoButtonSet();
      DoNotify();
      // A notice is fully handled here and does not reach the base Dispatch.
      return;
    case WM_CANCELMODE:
      // An interrupted press, such as a dialog taking the mouse, ends with no click; the message
      // still goes on to the base class.
      EndPress();
      break;
    case CM_ENABLEDCHANGED:
      if (!Enabled()) EndPress();
      Invalidate();
      break;
  }
  TCustomControl::Dispatch(Message);
}

void TMediaPlayer::Click(TMPBtnType Button, bool& DoDefault) {
  if (OnClick) OnClick(this, Button, DoDefault);
}

void TMediaPlayer::PostClick(TMPBtnType Button) {
  if (OnPostClick) OnPostClick(this, Button);
}

void TMediaPlayer::RunDefault(TMPBtnType Button) {
  switch (Button) {
    // Each button runs the public method of the same meaning, so device errors raise out of the
    // mouse-up handler.
    case TMPBtnType::btPlay:
      Play();
      break;
    case TMPBtnType::btPause:
      Pause();
      break;
    case TMPBtnType::btStop:
      Stop();
      break;
    case TMPBtnType::btNext:
      Next();
      break;
    case TMPBtnType::btPrev:
      Previous();
      break;
    case TMPBtnType::btStep:
      Step();
      break;
    case TMPBtnType::btBack:
      Back();
      break;
    case TMPBtnType::btRecord:
      StartRecording();
      break;
    case TMPBtnType::btEject:
      Eject();
      break;
  }
}
