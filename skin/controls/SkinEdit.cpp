// TSkinEdit: the sunken border of an edit drawn flat in the skin's shadow colour.
#include <windows.h>

#include "ControlSkins.h"
#include "SkinDraw.h"
#include "SkinEdits.h"
#include "SkinMessages.h"
#include "SkinRanges.h"
#include "SysUtils.h"

VODED_CLASS(TSkinEdit)

void FrameRings(HDC DC, const RECT& Rect, const COLORREF* Colours, int Count) {
  RECT r = Rect;
  for (int i = 0; i < Count; ++i) {
    // Each ring shrinks the rectangle by 1. The loop stops once it is empty, so a small rectangle
    // gets fewer than Count rings.
    if (r.right <= r.left || r.bottom <= r.top) return;
    TOwnedBrush brush(CreateSolidBrush(Colours[i]));
    FrameRect(DC, &r, brush.Get());
    InflateRect(&r, -1, -1);
  }
}

TSkinEdit::TSkinEdit(TComponent* AOwner) : TSkinControl(AOwner) {}

void TSkinEdit::FindUPDown(HWND Edit, TSkinData* SkinData, TCanvas* Canvas) {
  // The search walks the children from the top of the Z order. It takes the first whose lowercased
  // class is msctls_updown32 or contains "spin" or "updown", and no further children are examined.
  for (HWND child = GetWindow(Edit, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const String name = LowerCase(GetWindowClassname(child));
    if (name != "msctls_updown32" && name.find("spin") == String::npos &&
        name.find("updown") == String::npos)
      continue;
    // The new skin is owned by the control when there is one, otherwise by this skin.
    TComponent* owner = FControl ? static_cast<TComponent*>(FControl) : this;
    FUpDown = CreateControlSkin(TControlSkinKind::UpDown, owner);
    // FInEdit is set before Inithwnd, so the up-down skin knows from the start that it sits in an
    // edit.
    if (auto* upDown = dynamic_cast<TSkinUpDown*>(FUpDown)) upDown->FInEdit = true;
    FUpDown->Inithwnd(child, SkinData, Canvas, FSkinForm);
    return;
  }
}

void TPaintDCState::Save(const TMessage& Message) {
  // State is saved only for a DC passed in WParam and only when none is held, so a nested paint
  // cannot replace the saved level.
  if ((Message.Msg == WM_PAINT || Message.Msg == WM_PRINT) && Message.WParam && !FState)
    FState = SaveDC(reinterpret_cast<HDC>(Message.WParam));
}

void TPaintDCState::Restore(const TMessage& Message) {
  if ((Message.Msg != WM_PAINT && Message.Msg != WM_PRINT) || !FState) return;
  RestoreDC(reinterpret_cast<HDC>(Message.WParam), FState);
  // Clearing FState lets the next paint save again.
  FState = 0;
}

bool TSkinEdit::BeforeProc(TMessage& Message) {
  FPaintDC.Save(Message);
  return TSkinControl::BeforeProc(Message);
}

void TSkinEdit::AfterProc(TMessage& Message) {
  FPaintDC.Restore(Message);
  switch (Message.Msg) {
    case WM_NCPAINT:
      // The system frame was just drawn again over ours.
      PaintControl(nullptr);
      break;
    case WM_PRINT:
      // WM_PRINT gets the flattened border drawn into the DC the edit printed itself to.
      PaintControl1(reinterpret_cast<HDC>(Message.WParam));
      break;
    case CN_SkinPaintClient:
      // Messages without the signature belong to someone else and go on to the base handling.
      if (Message.LParam != SkinSignature) {
        TSkinControl::AfterProc(Message);
        break;
      }
      // A zero WParam carries no DC; the message is then only acknowledged.
      if (Message.WParam) {
        TMessage paint{WM_PAINT, Message.WParam, 0, 0};
        Default(paint);  // the edit paints its client into the DC
      }
      // Returning the signature tells the sender that the message was handled here.
      Message.Result = SkinSignature;
      break;
    default:
      TSkinControl::AfterProc(Message);
      break;
  }
}

void TSkinEdit::DrawControl(HDC DC, const RECT& Rect) {
  if (!FHandle || !FSkinData) return;
  // The up-down control is searched for at paint time, only when the skin covers xcSpin. The
  // search repeats on each paint while none has been found.
  if (!FUpDown && FSkinData->SkinControls.Contains(xcSpin)) FindUPDown(FHandle, FSkinData, FCanvas);
  RECT client{};
  GetClientRect(FHandle, &client);
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (client.right == w || client.bottom == h) return;  // no border
  // The outer ring takes the shadow colour and the two rings inside are white.
  const COLORREF rings[3] = {static_cast<COLORREF>(ColorToRGB(FSkinData->Colors[csButtonShadow])),
                             RGB(255, 255, 255), RGB(255, 255, 255)};
  FrameRings(DC, Rect, rings, 3);
}

void TSkinEdit::PaintControl1(HDC DC) {
  RECT r{};
  if (!DC || !FHandle || !GetWindowRect(FHandle, &r)) return;
  FWindowRect = r;
  try {
    // The border is drawn in window coordinates, starting at the origin.
    DrawControl1(DC, RECT{0, 0, r.right - r.left, r.bottom - r.top});
  } catch (...) {
    // A failing paint leaves the edit as it printed itself.
  }
}

void TSkinEdit::DrawControl1(HDC DC, const RECT& Rect) {
  if (!FSkinData) return;
  RECT client{};
  GetClientRect(FHandle, &client);
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  // A border of at least 2 pixels each way is needed, for example a client 96 wide in a window 100
  // wide. A client 98 wide draws nothing.
  if (client.right + 2 >= w || client.bottom + 2 >= h) return;
  // The ring inside takes the DC's own brush: the edit's background as it printed it.
  RECT inner = Rect;
  InflateRect(&inner, -1, -1);
  // The inner ring uses whatever brush is currently selected in the DC.
  FrameRect(DC, &inner, static_cast<HBRUSH>(GetCurrentObject(DC, OBJ_BRUSH)));
  const COLORREF shadow = ColorToRGB(FSkinData->Colors[csButtonShadow]);
  FrameRings(DC, Rect, &shadow, 1);
}
