/*
 * Implements the label, edit and push button controls. A label is windowless: Paint and
 * AdjustBounds both go through DoDrawText, once to measure the caption with DT_CALCRECT and once
 * to draw it, so layout and auto-size use the same text rules. Edits and buttons wrap system
 * windows: style choices go into CreateParams, values that can change live are sent as messages
 * when a window exists, and notifications come back as CN_COMMAND through Dispatch. Labels and
 * buttons share IsAccel to match a typed character against the "&" marker in their caption.
 */
#include "StdCtrls.h"

#include <cctype>

#include "GdiHandles.h"

#include "Forms.h"

// Only the first single "&" counts, and "&&" is a literal ampersand that is skipped. For example,
// "Save && &Exit" with Key 'e' skips the pair and matches 'E'. The loop stops one character early,
// so a trailing "&" yields false.
bool IsAccel(WPARAM Key, const String& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // The comparison ignores case and uses only the low byte of Key.
    return std::toupper(static_cast<unsigned char>(Caption[i + 1])) ==
           std::toupper(static_cast<int>(Key & 0xFF));
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TCustomLabel)
    .Property("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment)
    .Property("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout)
    .Property("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize)
    .Property("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent)
    .Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap)
    .Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar)
    .Property("FocusControl", &TCustomLabel::FocusControl,
              &TCustomLabel::SetFocusControl) VODED_END_CLASS

    VODED_CLASS(TLabel)

        TCustomLabel::TCustomLabel(TComponent* AOwner)
    : TGraphicControl(AOwner) {
  // The control is opaque by default; whether the label is Transparent is stored as the csOpaque
  // bit rather than in a field.
  FControlStyle = {csCaptureMouse, csClickEvents,  csSetCaption,
                   csOpaque,       csReplicatable, csDoubleClicks};
  SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  // Turning AutoSize off keeps the current size, because AdjustBounds returns early when it is
  // off.
  AdjustBounds();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Transparent() == Value) return;
  if (Value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  // Wrapping changes the measured height, so the size is recomputed before the repaint.
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  // The old control is unregistered first so that its later destruction no longer reaches this
  // label. The new one is registered so that Notification can clear the pointer before it dangles.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::DoDrawText(RECT& Rect, UINT Flags) {
  String text = Caption();
  // When measuring, empty text, or a lone "&" that the prefix rule would consume, is measured as a
  // space so the label keeps one line's height instead of collapsing to zero.
  if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += ' ';
  // Without this flag, "&" would be taken as the accelerator marker and not drawn.
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  HDC dc = Canvas()->Handle();
  TSelectObject font(dc, Font()->Handle());
  // A transparent background mode lets the brush fill done in Paint, or the parent, show behind
  // the glyphs. The old mode and colour are put back at the end because the canvas's DC is shared.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = GetTextColor(dc);
  if (Flags & DT_CALCRECT) {
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &Rect, Flags);
  } else if (!Enabled()) {
    // Greyed: a highlight copy one pixel down-right under a shadow copy.
    OffsetRect(&Rect, 1, 1);
    SetTextColor(dc, ColorToRGB(clBtnHighlight));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &Rect, Flags);
    // The shadow copy is drawn last, over the highlight, and Rect ends up back where the caller
    // passed it.
    OffsetRect(&Rect, -1, -1);
    SetTextColor(dc, ColorToRGB(clBtnShadow));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &Rect, Flags);
  } else {
    SetTextColor(dc, ColorToRGB(Font()->Color()));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &Rect, Flags);
  }
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

void TCustomLabel::Paint() {
  // This table is indexed by FAlignment, so the enum must keep the order left, right, centre.
  static const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  TCanvas* canvas = Canvas();
  RECT r = ClientRect();
  if (!Transparent()) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
  }
  canvas->Brush()->SetStyle(bsClear);
  UINT flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | alignments[FAlignment];
  // For non-top layouts the caption is first measured in a copy of the rect. For example, with a
  // client height of 40 and text 16 pixels high, tlBottom moves the top to 24 and tlCenter to 12.
  if (FLayout != tlTop) {
    RECT calc = r;
    DoDrawText(calc, flags | DT_CALCRECT);
    int textHeight = calc.bottom - calc.top;
    int offset = FLayout == tlBottom ? r.bottom - textHeight : (r.bottom - textHeight) / 2;
    r.top += offset;
  }
  DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
  // Measuring is skipped while loading, because Loaded calls this again once streaming is done,
  // and also when the parent has no window yet.
  if (!FAutoSize || ComponentState().Contains(csLoading) || !Parent() ||
      !Parent()->HandleAllocated())
    return;
  RECT r = ClientRect();
  TCanvas* canvas = Canvas();
  // The label's canvas is pointed at a screen DC only for the measurement and is detached right
  // after.
  TWindowDC screen(nullptr);
  canvas->SetHandle(screen.Get());
  DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
  canvas->SetHandle(nullptr);
  int x = FLeft;
  int w = r.right - r.left;
  // The edge named by Alignment stays put. For example, with left 10, width 100 and new text width
  // 60, right-justify gives x = 50 and centre gives x = 30.
  if (FAlignment == taRightJustify)
    x = FLeft + FWidth - w;
  else if (FAlignment == taCenter)
    x = FLeft + (FWidth - w) / 2;
  SetBounds(x, FTop, w, r.bottom - r.top);
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      // The inherited handling runs first, so the size is computed from the new text or font.
      TGraphicControl::Dispatch(Message);
      AdjustBounds();
      return;
    case CM_DIALOGCHAR:
      // An accelerator moves focus to FocusControl rather than to the label. Result 1 marks the
      // character as handled.
      if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(Message.WParam, Caption()) &&
          FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        Message.Result = 1;
      }
      return;
  }
  TGraphicControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TCustomEdit)
    .Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle)
    .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly)
    .Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength)
    .Property("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar)
    .Property("Text", &TCustomEdit::Text, &TCustomEdit::SetText)
    .Property("OnChange", &TCustomEdit::OnChange) VODED_END_CLASS

    VODED_CLASS(TEdit)

        TCustomEdit::TCustomEdit(TComponent* AOwner)
    : TWinControl(AOwner) {
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SubClassOf = "EDIT";
  // ES_AUTOHSCROLL lets typed text scroll past the control's width instead of stopping at the
  // edge.
  Params.Style |= ES_AUTOHSCROLL | ES_LEFT;
  if (FReadOnly) Params.Style |= ES_READONLY;
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  if (FPasswordChar) Params.Style |= ES_PASSWORD;
}

void TCustomEdit::CreateWindowDone() {
  // The limit and the password character were stored while there was no window and are applied
  // here. A limit of 0 gives the system's maximum.
  SendMessageA(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
  if (FPasswordChar)
    SendMessageA(FHandle, EM_SETPASSWORDCHAR, static_cast<unsigned char>(FPasswordChar), 0);
}

void TCustomEdit::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border and password styles are fixed when the window is created, so changing them rebuilds
  // the window. ReadOnly and MaxLength are instead sent to the live window.
  RecreateWnd();
}

void TCustomEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  if (HandleAllocated()) SendMessageA(FHandle, EM_SETREADONLY, Value, 0);
}

void TCustomEdit::SetMaxLength(int Value) {
  FMaxLength = Value;
  if (HandleAllocated()) SendMessageA(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

void TCustomEdit::SetPasswordChar(char Value) {
  if (FPasswordChar == Value) return;
  FPasswordChar = Value;
  RecreateWnd();
}

bool TCustomEdit::Modified() {
  // Without a window the edit reports as unmodified, and SetModified does nothing.
  return HandleAllocated() && SendMessageA(FHandle, EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool Value) {
  if (HandleAllocated()) SendMessageA(FHandle, EM_SETMODIFY, Value, 0);
}

int TCustomEdit::SelStart() {
  DWORD start = 0;
  // EM_GETSEL writes the selection start through the pointer in wParam. Without a window the start
  // is 0.
  if (HandleAllocated()) SendMessageA(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int Value) {
  // Equal start and end make an empty selection, which places the caret at Value.
  SendMessageA(Handle(), EM_SETSEL, Value, Value);
}

int TCustomEdit::SelLength() {
  DWORD start = 0, end = 0;
  if (HandleAllocated())
    SendMessageA(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  // For example, a selection from 3 to 8 has length 5. Without a window both ends stay 0 and the
  // length is 0.
  return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int Value) {
  int start = SelStart();
  // The start is kept and the end becomes start + Value.
  SendMessageA(Handle(), EM_SETSEL, start, start + Value);
}

void TCustomEdit::SelectAll() {
  SendMessageA(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::Dispatch(TMessage& Message) {
  // EN_CHANGE arrives as a reflected CN_COMMAND and is not passed to the inherited handler.
  if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == EN_CHANGE) {
    Change();
    return;
  }
  TWinControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TButtonControl)

VODED_BEGIN_CLASS(TButton)
    .Property("Default", &TButton::Default, &TButton::SetDefault)
    .Property("Cancel", &TButton::Cancel, &TButton::SetCancel)
    .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult) VODED_END_CLASS

    TButton::TButton(TComponent* AOwner)
    : TButtonControl(AOwner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(false);
}

void TButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  Params.SubClassOf = "BUTTON";
  // BS_DEFPUSHBUTTON gives the button the system's default-button frame.
  Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  FDefault = Value;
  // The TRUE argument asks the button to redraw with its new frame.
  if (HandleAllocated())
    SendMessageA(FHandle, BM_SETSTYLE, Value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click() {
  // The form's modal result is set before the inherited click runs.
  if (TCustomForm* form = GetParentForm(this); form && FModalResult != 0)
    form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      if (HIWORD(Message.WParam) == BN_CLICKED) Click();
      return;
    case CM_DIALOGKEY:
      // Enter triggers only the default button and Escape only the cancel button, and only when no
      // shift key is held. Result 1 stops further handling of the key.
      if (((Message.WParam == VK_RETURN && FDefault) || (Message.WParam == VK_ESCAPE && FCancel)) &&
          (KeyDataToShiftState(Message.LParam).Empty()) && CanFocus()) {
        Click();
        Message.Result = 1;
      }
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
        Click();
        Message.Result = 1;
      }
      return;
  }
  TButtonControl::Dispatch(Message);
}
