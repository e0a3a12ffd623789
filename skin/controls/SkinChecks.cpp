// TSkinCheckBox and TSkinRadioButton: the control's painting replaced by one frame of the
// skin's check or radio strip followed by the caption.
#include "SkinChecks.h"

#include <windows.h>

#include <cstdint>
#include <memory>

#include "GdiHandles.h"
#include "Messages.h"
#include "SkinDraw.h"
#include "SkinFaces.h"
#include "SysUtils.h"
#include "TypInfo.h"

VODED_CLASS(TSkinCheckBox)
VODED_CLASS(TSkinRadioButton)

namespace {

// A message the data-aware check boxes of one vendor send when their value changes.
constexpr UINT CM_DataValueChanged = 0xB0D0;

int Clamp(int Frame, int FrameCount) {
  if (Frame > FrameCount) Frame = FrameCount;
  return Frame < 1 ? 1 : Frame;
}

bool Contains(const String& Text, const char* Part) {
  return Text.find(Part) != String::npos;
}

// The strip of the kind, or nullptr when the skin has none.
TBitmap* Strip(TSkinData* Data, bool Radio) {
  if (!Data || !Data->Buttons) return nullptr;
  return Radio ? Data->Buttons->RadioBitmap.get() : Data->Buttons->CheckBitmap.get();
}

int StripFrames(TSkinData* Data, bool Radio) {
  const int n = Radio ? Data->Buttons->RadioFrameCount : Data->Buttons->CheckFrameCount;
  return n < 1 ? 1 : n;
}

bool ParentBackgroundWanted(const TControl* Control, const TSkinData* Data) {
  return (Control && Control->Tag() == 5555) || (Data && Data->Options.Contains(xoTransparent));
}

// FMode 1 when the skin paints the control: a framework control and a picture to draw.
int PaintMode(const TSkinControl& Skin, bool Radio) {
  TBitmap* strip = Strip(Skin.FSkinData, Radio);
  return Skin.FControl && strip && !strip->Empty() ? 1 : 0;
}

// The shared paint of both kinds: the glyph box at the text side's other end, vertically
// centred, and (when the skin paints the control) the caption beside it.
void DrawGlyphAndCaption(TSkinControl& Skin, HDC DC, const RECT& Rect, bool Radio, int Frame,
                         bool Transparent) {
  TBitmap* strip = Strip(Skin.FSkinData, Radio);
  const int n = StripFrames(Skin.FSkinData, Radio);
  const int w = strip->Width() / n, h = strip->Height();
  const LONG_PTR style = Skin.GetWindowLongEx(Skin.FHandle, GWL_STYLE);
  const bool leftText = (style & BS_LEFTTEXT) != 0;
  RECT glyph{Rect.left, Rect.top + (Rect.bottom - Rect.top - h) / 2, Rect.left + w, 0};
  RECT text{Rect.left + w + 2, Rect.top, Rect.right, Rect.bottom};
  if (leftText) {
    // A radio button keeps one pixel between its glyph and the right edge.
    const int inset = Radio ? 1 : 0;
    glyph.right = Rect.right - inset;
    glyph.left = glyph.right - w;
    text = RECT{Rect.left, Rect.top, glyph.left - 2, Rect.bottom};
  }
  glyph.bottom = glyph.top + h;
  UINT flags = 0;
  if (Skin.FControl && Skin.FControl->BiDiMode() == bdRightToLeft) {
    flags |= DT_RTLREADING;
    if (leftText) flags |= DT_RIGHT;
  }
  flags |= DT_EXPANDTABS | DT_WORDBREAK;

  TSkinData* data = Skin.FSkinData;
  const bool glyphInside = glyph.left >= Rect.left && glyph.top >= Rect.top &&
                           glyph.right <= Rect.right && glyph.bottom <= Rect.bottom;
  if (Skin.FMode == 1 && !Transparent && glyphInside) {
    // Face colour and glyph composed once per look, state and size: one blit.
    const TColor face = data ? data->Colors[csButtonFace] : clBtnFace;
    const int w0 = Rect.right - Rect.left, h0 = Rect.bottom - Rect.top;
    const RECT at{glyph.left - Rect.left, glyph.top - Rect.top, glyph.right - Rect.left,
                  glyph.bottom - Rect.top};
    TFaceKey key;
    key.Source = PixelFingerprint(strip, GetFrameRect(strip, Frame, n, false));
    key.Recipe = Radio ? 0x52414446 : 0x43484B46;  // 'RADF', 'CHKF'
    key.Width = w0;
    key.Height = h0;
    key.Params = {at.left, at.top, at.right, at.bottom,
                  static_cast<std::int32_t>(ColorToRGB(face))};
    DrawFace(DC, Rect.left, Rect.top, key, [&] {
      auto picture = std::make_unique<TBitmap>(w0, h0, pf24bit);
      const RECT whole{0, 0, w0, h0};
      FillColor(picture->Canvas()->Handle(), whole, face);
      DrawRect1(picture->Canvas()->Handle(), at, strip, Frame, n, true);
      return picture;
    });
  } else {
    // A glyph overhanging a control too small for it is drawn whole, beyond the face.
    if (Skin.FMode == 1 && !Transparent) Skin.FillBG(DC, Rect);
    Skin.DrawSkinMap2(DC, glyph, strip, Frame, n);
  }
  if (Skin.FMode == 0) return;

  // A framework control's caption is its published one.
  Skin.FCaption =
      Skin.FControl ? GetStringProp(Skin.FControl, "Caption") : ReadWindowText(Skin.FHandle);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(Skin.FHandle, WM_GETFONT, 0, 0));
  if (!font && Skin.FControl) font = Skin.FControl->Font()->Handle();
  const bool enabled = (style & WS_DISABLED) == 0;
  TColor colour = Skin.FControl ? Skin.FControl->Font()->Color() : data->Colors[csButtonText];
  if (!enabled) colour = clBtnShadow;

  TSelectObject selected(DC, font ? static_cast<HGDIOBJ>(font) : GetCurrentObject(DC, OBJ_FONT));
  const COLORREF oldText = SetTextColor(DC, ColorToRGB(colour));
  const COLORREF oldBack = SetBkColor(DC, ColorToRGB(data->Colors[csButtonFace]));
  const int oldMode = SetBkMode(DC, TRANSPARENT);
  RECT measured = text;
  Tnt_DrawTextW(DC, Skin.FCaption, measured, flags | DT_CALCRECT | DT_NOCLIP);
  OffsetRect(&text, 0, (text.bottom - text.top - (measured.bottom - text.top)) / 2);
  if (GetFocus() == Skin.FHandle && !Skin.FCaption.empty())
    Skin.DrawFocus(DC, Skin.FCaption, text, flags);
  Tnt_DrawTextW(DC, Skin.FCaption, text, flags);
  SetBkMode(DC, oldMode);
  SetBkColor(DC, oldBack);
  SetTextColor(DC, oldText);
}

// The base's handling first; then the skin paints instead of the control (FMode 1) and a
// transparent one erases with the parent's image.
bool CheckBeforeProc(TSkinControl& Skin, TMessage& Message, bool Transparent) {
  const bool base = Skin.TSkinControl::BeforeProc(Message);
  switch (Message.Msg) {
    case WM_PAINT:
    case WM_PRINT:
      if (Skin.FMode != 1) break;
      Skin.WMPaint(Message);
      return false;
    case WM_ERASEBKGND:
      if (!Transparent) break;
      Skin.WMERASEBKGND(Message);
      return false;
    default:
      break;
  }
  return base;
}

// After the base's attach: the skin paints a framework control when it has the picture.
void CheckAttached(TSkinControl& Skin, bool Radio, bool& Transparent) {
  Skin.FMode = 0;
  if (!Skin.FControl) return;
  Skin.FMode = PaintMode(Skin, Radio);
  Transparent = ParentBackgroundWanted(Skin.FControl, Skin.FSkinData);
}

// Messages after which the system button has drawn itself straight to the screen.
bool RepaintAfter(UINT Msg) {
  switch (Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case BM_SETSTATE:
    case WM_UPDATEUISTATE:
    case CM_EXIT:
    case CM_DataValueChanged:
      return true;
    default:
      return false;
  }
}

// The strip to draw; nullptr when there is nothing to draw. A skin whose picture went empty
// lets the control paint itself again from now on.
TBitmap* DrawableStrip(TSkinControl& Skin, bool Radio) {
  TBitmap* strip = Strip(Skin.FSkinData, Radio);
  if (!strip || !Skin.FHandle) return nullptr;
  if (!strip->Empty()) return strip;
  Skin.FMode = 0;
  InvalidateRect(Skin.FHandle, nullptr, TRUE);
  return nullptr;
}

}  // namespace

int CheckBoxFrame(const TCheckFacts& Facts, int FrameCount) {
  const bool indeterminate = (Facts.ButtonState & BST_INDETERMINATE) != 0;
  int idx = (Facts.ButtonState & BST_CHECKED) ? 2 : 1;
  if (!Facts.StateName.empty()) {
    const String name = LowerCase(Facts.StateName);
    if (Contains(name, "uncheck"))
      idx = 1;
    else if (Contains(name, "check"))
      idx = 2;
    else if (Contains(name, "gray"))
      idx = 4;
  } else if (!Facts.CheckedName.empty()) {
    idx = LowerCase(Facts.CheckedName) == "true" ? 2 : 1;
  }
  if (Facts.DataAware && Facts.LastCheck != 0) {
    idx = Facts.LastCheck;
    if (idx == 3) idx = 4;
  }
  if (Facts.DataBound) idx = 1;
  if (Facts.Disabled) idx += 2;
  if (indeterminate) idx = 4;
  if (FrameCount == 12) {
    if (idx == 2)
      idx = 5;
    else if (idx == 3)
      idx = 4;
    else if (idx == 4)
      idx = 8;
    if (indeterminate) idx = Facts.Disabled ? 12 : 9;
  }
  return Clamp(idx, FrameCount);
}

int RadioButtonFrame(bool Checked, bool Disabled, int FrameCount) {
  int idx = Checked ? 2 : 1;
  if (Disabled) idx += 2;
  if (FrameCount == 8) {
    if (idx == 2)
      idx = 5;
    else if (idx == 3)
      idx = 4;
    else if (idx == 4)
      idx = 8;
  }
  return Clamp(idx, FrameCount);
}

// --- Check boxes -------------------------------------------------------------------------------

TSkinCheckBox::TSkinCheckBox(TComponent* AOwner) : TSkinControl(AOwner) {}
TSkinCheckBox::~TSkinCheckBox() = default;

void TSkinCheckBox::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                         bool ChangeColor) {
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  FLastCheck = 0;
  CheckAttached(*this, false, FTransparent);
}

bool TSkinCheckBox::BeforeProc(TMessage& Message) {
  return CheckBeforeProc(*this, Message, FTransparent);
}

void TSkinCheckBox::AfterProc(TMessage& Message) {
  if (Message.Msg == BM_SETCHECK) {
    // wParam beyond the three states stays in the count; the frame is clamped when drawn.
    FLastCheck = static_cast<int>(Message.WParam & 0xFFFF) + 1;
    Invalidate();
  } else if (RepaintAfter(Message.Msg)) {
    Invalidate();
  } else {
    TSkinControl::AfterProc(Message);
  }
}

void TSkinCheckBox::DrawControl(HDC DC, const RECT& Rect) {
  if (!DrawableStrip(*this, false)) return;
  TCheckFacts facts;
  facts.ButtonState = static_cast<UINT>(SendMessageA(FHandle, BM_GETSTATE, 0, 0));
  if (FControl) {
    facts.StateName = GetEnumProperty(FControl, "State");
    if (facts.StateName.empty()) facts.CheckedName = GetEnumProperty(FControl, "Checked");
    facts.DataAware = IsPublishedProp(FControl, "DataField");
    facts.DataBound = IsPublishedProp(FControl, "DataBinding");
  }
  facts.LastCheck = FLastCheck;
  facts.Disabled = (GetWindowLongEx(FHandle, GWL_STYLE) & WS_DISABLED) != 0;
  const int frame = CheckBoxFrame(facts, StripFrames(FSkinData, false));
  DrawGlyphAndCaption(*this, DC, Rect, false, frame, FTransparent);
}

// --- Radio buttons -----------------------------------------------------------------------------

TSkinRadioButton::TSkinRadioButton(TComponent* AOwner) : TSkinControl(AOwner) {}
TSkinRadioButton::~TSkinRadioButton() = default;

void TSkinRadioButton::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                            bool ChangeColor) {
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  CheckAttached(*this, true, FTransparent);
}

bool TSkinRadioButton::BeforeProc(TMessage& Message) {
  return CheckBeforeProc(*this, Message, FTransparent);
}

void TSkinRadioButton::AfterProc(TMessage& Message) {
  if (Message.Msg == BM_SETCHECK || RepaintAfter(Message.Msg))
    Invalidate();
  else
    TSkinControl::AfterProc(Message);
}

void TSkinRadioButton::DrawControl(HDC DC, const RECT& Rect) {
  if (!DrawableStrip(*this, true)) return;
  bool checked = (SendMessageA(FHandle, BM_GETCHECK, 0, 0) & BST_CHECKED) != 0;
  if (FControl && PropType(FControl, "Checked") == tkEnumeration)
    checked = LowerCase(GetEnumProperty(FControl, "Checked")) == "true";
  const bool disabled = (GetWindowLongEx(FHandle, GWL_STYLE) & WS_DISABLED) != 0;
  const int frame = RadioButtonFrame(checked, disabled, StripFrames(FSkinData, true));
  DrawGlyphAndCaption(*this, DC, Rect, true, frame, FTransparent);
}
