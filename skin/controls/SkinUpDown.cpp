// TSkinUpDown: the up-down control's two buttons composed in a buffer from the skin's
// [UpDown.Vert] or [UpDown.Horz] strip and glyphs, copied out in one blit.
#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "Messages.h"
#include "SkinDraw.h"
#include "SkinRanges.h"

VODED_CLASS(TSkinUpDown)

namespace {

constexpr int StateNormal = 1, StatePressed = 2, StateDisabled = 3, StateHot = 4;

bool Usable(const std::unique_ptr<TDataSkinBorder>& Object) {
  return Object && Object->Bitmap && !Object->Bitmap->Empty();
}

}  // namespace

TSkinUpDown::TSkinUpDown(TComponent* AOwner) : TSkinControl(AOwner) {}
TSkinUpDown::~TSkinUpDown() = default;

namespace {

bool Horizontal(TSkinUpDown& Skin) {
  return Skin.FForceHorz == 1 ||
         (Skin.FHandle && (Skin.GetWindowLongEx(Skin.FHandle, GWL_STYLE) & UDS_HORZ) != 0);
}

// The strip the layout needs; without it the control keeps its own look.
bool HasStrip(TSkinUpDown& Skin) {
  if (!Skin.FSkinData) return false;
  return Usable(Horizontal(Skin) ? Skin.FSkinData->UpDownHorz : Skin.FSkinData->UpDownVert);
}

}  // namespace

bool TSkinUpDown::BeforeProc(TMessage& Message) {
  if (!HasStrip(*this)) return TSkinControl::BeforeProc(Message);
  switch (Message.Msg) {
    case WM_PAINT:
      WMPaint(Message);
      Message.Result = 0;
      return false;
    case WM_ERASEBKGND:
      DrawBackGround(Message);
      Message.Result = 1;
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Default(Message);
      FState.Include(scDown);
      PaintControl(nullptr);
      return false;
    case WM_LBUTTONUP:
      FState.Exclude(scDown);
      Default(Message);
      PaintControl(nullptr);
      return false;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // Up-down buttons have no hot look: the mouse passing over is the control's business
      // only, and no leave notice is asked for.
      Default(Message);
      return false;
    default:
      return TSkinControl::BeforeProc(Message);
  }
}

void TSkinUpDown::DrawBackGround(TMessage& Message) {
  if (FControl || !FHandle) return;
  RECT r{};
  GetClientRect(FHandle, &r);
  FillColor(reinterpret_cast<HDC>(Message.WParam), r, clWhite);
}

void TSkinUpDown::DrawControl(HDC DC, const RECT& Rect) {
  if (!HasStrip(*this)) return;
  RECT r = Rect;
  if (FInEdit) {
    // Clear of the edit's skinned border on the top, bottom and right.
    RECT client{};
    GetClientRect(FHandle, &client);
    FillColor(DC, client, clWhite);
    RECT parent{}, own{};
    GetWindowRect(GetParent(FHandle), &parent);
    GetWindowRect(FHandle, &own);
    if (own.top - parent.top < 3) r.top += 3 - (own.top - parent.top);
    if (parent.bottom - own.bottom < 3) r.bottom -= 3 - (parent.bottom - own.bottom);
    if (parent.right - own.right < 3) r.right -= 3 - (parent.right - own.right);
  }
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w < 1 || h < 1) return;
  TBitmap buffer(w, h, pf24bit);
  HDC dc = buffer.Canvas()->Handle();
  FillColor(dc, RECT{0, 0, w, h}, FSkinData->Colors[csButtonFace]);

  FEnabled = (GetWindowLongEx(FHandle, GWL_STYLE) & WS_DISABLED) == 0;
  const bool horizontal = Horizontal(*this);
  const int half = horizontal ? w / 2 : h / 2;
  const RECT first = horizontal ? RECT{0, 0, half, h} : RECT{0, 0, w, half};
  const RECT second = horizontal ? RECT{half, 0, w, h} : RECT{0, half, w, h};

  int firstState = StateDisabled, secondState = StateDisabled;
  if (FEnabled) {
    const int mouse = FState.Contains(scDown)      ? StatePressed
                      : FState.Contains(scMouseIn) ? StateHot
                                                   : StateNormal;
    firstState = secondState = StateNormal;
    if (mouse != StateNormal) {
      // Asked only when it matters: the cursor's position is slow to get under Wine.
      // Only the one coordinate counts: a cursor outside still picks the nearer side.
      POINT cursor{};
      GetCursorPos(&cursor);
      ScreenToClient(FHandle, &cursor);
      const bool onFirst = (horizontal ? cursor.x : cursor.y) < half;
      (onFirst ? firstState : secondState) = mouse;
    }
  }
  DrawSkinButton(dc, first, firstState, horizontal ? 2 : 0);
  DrawSkinButton(dc, second, secondState, horizontal ? 3 : 1);
  BitBlt(DC, r.left, r.top, w, h, dc, 0, 0, SRCCOPY);
}

void TSkinUpDown::DrawSkinButton(HDC DC, const RECT& Rect, int State, int Kind) {
  TDataSkinBorder* strip = Kind < 2 ? FSkinData->UpDownVert.get() : FSkinData->UpDownHorz.get();
  if (!strip || !strip->Bitmap) return;
  const int count = strip->FrameCount < 1 ? 1 : strip->FrameCount;
  const int frame = State + 4 * (Kind < 2 ? Kind : Kind - 2);
  DrawRect1(DC, Rect, strip->Bitmap.get(), frame, count, true);
  TBitmap* glyphs = strip->Bitmap2.get();
  if (!glyphs || glyphs->Empty()) return;
  const int gw = glyphs->Width() / count, gh = glyphs->Height();
  const int left = Rect.left + (Rect.right - Rect.left - gw) / 2;
  const int top = Rect.top + (Rect.bottom - Rect.top - gh) / 2;
  DrawRect1(DC, RECT{left, top, left + gw, top + gh}, glyphs, frame, count, true);
}
