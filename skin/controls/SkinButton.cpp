// TSkinButton: plain push buttons painted from the skin's [Buttons] frames.
#include <windows.h>
#include <windowsx.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "GdiHandles.h"
#include "Messages.h"
#include "SkinButtons.h"
#include "SkinDraw.h"
#include "SkinFaces.h"
#include "SkinMessages.h"
#include "StdCtrls.h"
#include "SysUtils.h"

VODED_CLASS(TSkinButton)

int ButtonFrame(const TSkinControlStates& State, bool Focused, bool Enabled) {
  // Focused is the base frame; pressed or hot replaces it, and disabled overrides all of them.
  int frame = Focused ? ButtonFrameFocused : ButtonFrameNormal;
  if (State.Contains(scDown))
    frame = ButtonFramePressed;
  else if (State.Contains(scMouseIn))
    frame = ButtonFrameHot;
  return Enabled ? frame : ButtonFrameDisabled;
}

// The button owns a back buffer in which each face is composed before a single blit.
TSkinButton::TSkinButton(TComponent* AOwner)
    : TSkinControl(AOwner), FBuffer(std::make_unique<TBitmap>()) {}

TSkinButton::~TSkinButton() = default;

bool TSkinButton::TransparentWanted(const TControl* Control) const {
  // A control whose Tag is 5555, or any button under a skin with xoTransparent, draws its parent
  // behind the face.
  return (Control && Control->Tag() == 5555) ||
         (FSkinData && FSkinData->Options.Contains(xoTransparent));
}

void TSkinButton::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                       bool ChangeColor) {
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  FMode = 0;
  if (FControl) {
    const String name = LowerCase(FControl->ClassName());
    // A prefix test on the lowercased class name. Controls named "trz…" or "tel…" get FMode 1, and
    // a press is then not forwarded to their MouseDown.
    if (name.rfind("trz", 0) == 0 || name.rfind("tel", 0) == 0) FMode = 1;
  }
  FTransparent = TransparentWanted(FControl);
}

TDataSkinButton* TSkinButton::ButtonImage() const {
  if (!FSkinData || !FSkinData->Buttons) return nullptr;
  TDataSkinButton* buttons = FSkinData->Buttons.get();
  // Null when the skin has no [Buttons] bitmap or it is empty. Callers then leave the button to
  // paint itself.
  return buttons->Bitmap && !buttons->Bitmap->Empty() ? buttons : nullptr;
}

namespace {

// The font a bare window draws its text in: the one it was given, else the system font.
HFONT WindowFont(HWND Window) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0));
  // When WM_GETFONT returns null, the stock system font is used.
  return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Reaches a control's protected MouseDown the way its own mouse handling calls it.
struct TMouseDownAccess : TControl {
  // A derived struct may take the address of a protected member, and that member pointer can then
  // be called on any TControl such as FControl.
  static constexpr auto MouseDownOf = &TMouseDownAccess::MouseDown;
};

}  // namespace

void TSkinButton::DoMouseDown(const TMessage& Message) {
  RECT r{};
  GetWindowRect(FHandle, &r);
  POINT at{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  // The message's 16-bit position cannot hold a point that far into the control.
  if (r.right - r.left > 32768 || r.bottom - r.top > 32768) {
    // Uses the cursor's position, converted to client coordinates, instead of the message's.
    GetCursorPos(&at);
    ScreenToClient(FHandle, &at);
  }
  // The key flags in wParam become the shift state that MouseDown expects.
  const TShiftState shift = KeysToShiftState(static_cast<WORD>(Message.WParam));
  (FControl->*TMouseDownAccess::MouseDownOf)(mbLeft, shift, at.x, at.y);
}

bool TSkinButton::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      if (!ButtonImage()) return true;  // no [Buttons] picture: the button's own look
      // The skin paints the whole button, so returning false keeps the window's own paint from
      // running.
      WMPaint(Message);
      return false;
    case WM_ERASEBKGND:
      if (!ButtonImage()) return true;
      // Reports the background as erased so the window does not clear it before the skinned paint.
      Message.Result = 1;
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The button's own procedure never sees the press, so it never captures the mouse.
      if (!FFocused && FHandle) SetFocus(FHandle);
      // The pressed look is shown at once. Mode 0 then passes the press to the control's
      // MouseDown, which the swallowed message would otherwise have reached.
      FState.Include(scDown);
      PaintControl(nullptr);
      if (FMode == 0 && FControl) DoMouseDown(Message);
      return false;
    default:
      return TSkinControl::BeforeProc(Message);
  }
}

void TSkinButton::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETTEXT:
      PaintControl(nullptr);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
      // Only the space key changes the pressed state, and only then is a repaint needed.
      if (TrackSpaceKey(Message)) Invalidate();
      break;
    case WM_MOUSEMOVE:
      // The hot state is set and repainted only on the first move after entering.
      if (FEnabled && !FState.Contains(scMouseIn)) {
        FState.Include(scMouseIn);
        Invalidate();
      }
      if (FHandle) DoTrackMouse(FHandle);
      break;
    case WM_LBUTTONUP:
      // A release counts as a click only after a press was seen here, so a press that began
      // elsewhere and ends over the button does nothing.
      if (!FState.Contains(scDown)) break;
      FState.Exclude(scDown);
      Invalidate();
      if (FControl) {
        // A framework control gets its own Click.
        FControl->Click();
      } else if (FHandle) {
        const String name = LowerCase(GetWindowClassname(FHandle));
        const HWND parent = GetParent(FHandle);
        const LPARAM self = reinterpret_cast<LPARAM>(FHandle);
        // A bare window's parent gets WM_COMMAND with the control ID and BN_CLICKED, and lParam is
        // the button's handle; for a "tbutton" class wParam is 0.
        const WPARAM id = name == "tbutton" ? 0 : MAKEWPARAM(GetDlgCtrlID(FHandle), BN_CLICKED);
        if (parent) PostMessageA(parent, WM_COMMAND, id, self);
      }
      break;
    case WM_MOUSELEAVE:
      // Leaving clears every state flag, scDown included, so dragging off a held button drops the
      // pressed look.
      FState = TSkinControlStates();
      Invalidate();
      break;
    case CM_DIALOGKEY:
    case CM_FOCUSCHANGED:
      Invalidate();
      break;
    default:
      TSkinControl::AfterProc(Message);
      break;
  }
}

bool TSkinButton::TrackSpaceKey(const TMessage& Message) {
  if (Message.WParam != VK_SPACE) return false;
  if (Message.Msg == WM_KEYDOWN)
    FState.Include(scDown);
  else
    FState.Exclude(scDown);
  return true;
}

void TSkinButton::SetTextColour(TCanvas* Canvas, int Frame, bool Enabled) const {
  TDataSkinButton* b = FSkinData ? FSkinData->Buttons.get() : nullptr;
  // Colour precedence: the skin's button text colour, then the control's font colour, then the
  // frame's own "2" colour from [Buttons] when the skin defines one. Any disabled button uses
  // clBtnShadow.
  TColor colour = FSkinData ? FSkinData->Colors[csButtonText] : clBtnText;
  if (FControl) colour = FControl->Font()->Color();
  if (b && Frame == ButtonFrameNormal && b->HasNormalColour2) colour = b->NormalColour2;
  if (b && Frame == ButtonFrameHot && b->HasMouseOverColour2) colour = b->MouseOverColour2;
  if (b && Frame == ButtonFramePressed && b->HasPressedColour2) colour = b->PressedColour2;
  if (!Enabled) colour = clBtnShadow;
  Canvas->Font()->SetColor(colour);
}

void TSkinButton::PaintBackground(TControl* Control, HDC DC, const RECT& Rect) {
  // A transparent button shows its parent's image; otherwise the rectangle is filled with the
  // background.
  if (FTransparent && Control)
    DrawParentImage(Control, DC);
  else
    FillBG(DC, Rect);
}

int TSkinButton::ComposeFace(TDataSkinButton* Buttons, int Width, int Height,
                             int (*FrameOf)(const TSkinControlStates&, bool, bool)) {
  // Focus, enabled state and caption are read fresh from the window each time a face is composed.
  FFocused = GetFocus() == FHandle;
  FEnabled = (GetWindowLongPtrA(FHandle, GWL_STYLE) & WS_DISABLED) == 0;
  FCaption = FControl ? GetStringProp(FControl, "Caption") : ReadWindowText(FHandle);
  const int frame = FrameOf(FState, FFocused, FEnabled);
  FBuffer->SetSize(Width, Height);
  TCanvas* canvas = FBuffer->Canvas();
  const RECT area{0, 0, Width, Height};
  // Transparent faces sit on the parent's own pixels, so they are composed every time rather than
  // cached.
  if (FTransparent && FControl) {
    PaintBackground(FControl, canvas->Handle(), area);
    DrawSkinMap(canvas->Handle(), area, Buttons, frame, Buttons->FrameCount);
  } else {
    // Face colour and frame composed once per look, state and size, shared by every button
    // that shows them: one blit.
    const TColor face = FSkinData ? FSkinData->Colors[csButtonFace] : clBtnFace;
    TBitmap* strip = Buttons->Bitmap.get();
    const RECT& m = Buttons->Margins;
    TFaceKey key;
    // The key is taken from the pixels of the chosen frame, so skins whose frames have identical
    // pixels share cached faces.
    key.Source = PixelFingerprint(strip, GetFrameRect(strip, frame, Buttons->FrameCount, false));
    key.Recipe = 0x42544E46;  // 'BTNF'
    key.Width = Width;
    key.Height = Height;
    // Margins, tiling, transparency and face colour are part of the key, so changing any of them
    // gives a different face.
    key.Params = {m.left,
                  m.top,
                  m.right,
                  m.bottom,
                  Buttons->Tile != 0,
                  Buttons->Trans,
                  static_cast<std::int32_t>(ColorToRGB(face))};
    // Draws the cached face at the buffer's origin; the lambda builds it only when no face with
    // this key exists yet.
    DrawFace(canvas->Handle(), 0, 0, key, [&] {
      auto picture = std::make_unique<TBitmap>(Width, Height, pf24bit);
      const HDC dc = picture->Canvas()->Handle();
      // The face colour goes down first, so transparent parts of the frame show it.
      FillColor(dc, area, face);
      DrawSkinMap(dc, area, Buttons, frame, Buttons->FrameCount);
      return picture;
    });
  }
  if (auto* font = static_cast<TFont*>(GetObjProp(FControl, "Font", TFont::StaticClass())))
    canvas->Font()->Assign(font);
  // The frame is returned so the caller can choose the text colour or glyph cell.
  return frame;
}

void TSkinButton::DrawControl(HDC DC, const RECT& Rect) {
  TDataSkinButton* buttons = ButtonImage();
  if (!buttons || !FHandle) return;
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (w < 1 || h < 1) return;
  const int frame = ComposeFace(buttons, w, h, &ButtonFrame);
  TCanvas* canvas = FBuffer->Canvas();
  const RECT area{0, 0, w, h};
  SetTextColour(canvas, frame, FEnabled);
  // A bare window's text is drawn in its own font. The canvas puts its font and colour into
  // the DC first, so that it does not put its own font back over the window's.
  canvas->TextExtent(String());
  std::optional<TSelectObject> windowFont;
  // The window's font stays selected into the buffer's DC until the function returns, past the
  // blit.
  if (!FControl) windowFont.emplace(canvas->Handle(), WindowFont(FHandle));
  DrawBtnText(canvas, area, DT_CENTER, FCaption);
  BitBlt(DC, Rect.left, Rect.top, w, h, canvas->Handle(), 0, 0, SRCCOPY);
}

void TSkinButton::DrawBtnText(TCanvas* Canvas, const RECT& Rect, UINT Alignment,
                              const WideString&) {
  // Also converts FCaption in place, so the "||" line breaks stay converted for later paints.
  FCaption = StringReplaceW(FCaption, L"||", L"\r\n");
  if (FCaption.empty()) return;
  HDC dc = Canvas->Handle();
  Canvas->TextExtent(String());  // the canvas puts its font and colour into the DC now
  const UINT flags = DT_WORDBREAK | DT_EXPANDTABS | Alignment;
  RECT box = Rect;
  // Text stays 2 px inside the button's edges.
  InflateRect(&box, -2, -2);
  SetBkMode(dc, TRANSPARENT);
  Tnt_DrawTextW(dc, FCaption, box, flags | DT_CALCRECT | DT_NOCLIP);
  // The measured box is moved to the origin so that only its size counts when it is placed.
  OffsetRect(&box, -box.left, -box.top);
  const int rw = Rect.right - Rect.left, rh = Rect.bottom - Rect.top;
  const int bw = box.right - box.left, bh = box.bottom - box.top;
  if (Alignment == DT_CENTER) {
    // Centred both ways, one pixel high. Example: in a 0,0,80,24 rectangle, 40×13 text goes to
    // (20, 4), since (24 - 13) / 2 - 1 = 4.
    OffsetRect(&box, Rect.left + (rw - bw) / 2, Rect.top + (rh - bh) / 2 - 1);
  } else {
    // Other alignments are centred only vertically and take the full width, so the alignment flag
    // places the text horizontally.
    OffsetRect(&box, 0, Rect.top + (rh - bh) / 2 - 1);
    box.left = Rect.left;
    box.right = Rect.right;
  }
  Tnt_DrawTextW(dc, FCaption, box, CheckBiDi(flags));
  SetBkMode(dc, OPAQUE);
  // The focus rectangle sits 2 px outside the text, unless the skin sets xoNoFocusRect.
  if (FFocused && FSkinData && !FSkinData->Options.Contains(xoNoFocusRect)) {
    InflateRect(&box, 2, 2);
    DrawFocusRect(dc, &box);
  }
}
