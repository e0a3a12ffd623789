// TSkinTabBtn: page controls whose tabs look like buttons, the strip drawn from [Buttons].
#include <windows.h>

#include <commctrl.h>

#include "SkinDraw.h"
#include "SkinTabs.h"

VODED_CLASS(TSkinTabBtn)

bool TSkinTabBtn::BeforeProc(TMessage& Message) {
  // Only painting is taken over, and only while skin data is set; every other message goes to the
  // base class.
  if (Message.Msg == WM_PAINT && FSkinData) {
    WMPaint(Message);
    Message.Result = 0;
    return false;
  }
  return TSkinControl::BeforeProc(Message);
}

void TSkinTabBtn::DrawControl(HDC DC, const RECT& Rect) {
  if (!FHandle || !FSkinData) return;
  // A window with no framework control takes its enabled state from its WS_DISABLED style.
  FEnabled =
      FControl ? FControl->Enabled() : (GetWindowLongEx(FHandle, GWL_STYLE) & WS_DISABLED) == 0;
  RECT display = Rect;
  // With FALSE, TCM_ADJUSTRECT turns the rect into the display area; grown by 4 and moved down 1,
  // its top ends the strip. E.g. an adjusted top of 24 becomes 20, then 21, so the strip is 21
  // high.
  SendMessageA(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  InflateRect(&display, 4, 4);
  display.top += 1;
  const RECT strip{Rect.left, Rect.top, Rect.right, display.top};
  TDataSkinButton* buttons = FSkinData->Buttons.get();
  // Without a usable [Buttons] picture nothing is drawn over the strip.
  if (!buttons || !buttons->Bitmap || buttons->Bitmap->Empty()) return;
  const int sw = strip.right - strip.left, sh = strip.bottom - strip.top;
  if (sw <= 0 || sh <= 0) return;

  TBitmap buffer(sw, sh, pf24bit);
  TCanvas* canvas = buffer.Canvas();
  HDC dc = canvas->Handle();
  FillColor(dc, RECT{0, 0, sw, sh}, FSkinData->Colors[csButtonFace]);
  TakeWindowFont(canvas, FHandle);
  const int count = static_cast<int>(SendMessageA(FHandle, TCM_GETITEMCOUNT, 0, 0));
  // The focused tab, not the selected one, gets frame 2.
  const int focused = static_cast<int>(SendMessageA(FHandle, TCM_GETCURFOCUS, 0, 0));
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(FHandle, TCM_GETIMAGELIST, 0, 0));
  const bool unicode = IsWindowUnicode(FHandle) != 0;
  for (int i = 0; i < count; ++i) {
    RECT r{};
    if (!SendMessageA(FHandle, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(&r)))
      continue;
    WideString caption;
    int image = -1;
    ReadTabItem(FHandle, i, unicode, caption, image);
    OffsetRect(&r, 0, 1);
    const int frame = i == focused ? 2 : 1;
    DrawRect2(dc, r, buttons->Bitmap.get(), buttons->Margins, frame,
              buttons->FrameCount < 1 ? 1 : buttons->FrameCount, buttons->Trans != 0,
              buttons->Tile != 0, false);
    TColor ink = clBlack;
    // Black unless the skin sets a text colour for that frame.
    if (frame == 1 && buttons->HasNormalColour2) ink = buttons->NormalColour2;
    if (frame == 2 && buttons->HasPressedColour2) ink = buttons->PressedColour2;
    canvas->Font()->SetColor(ink);
    DrawImgCaption(canvas, r, images, image, caption, 1);
  }
  BitBlt(DC, strip.left, strip.top, sw, sh, dc, 0, 0, SRCCOPY);
}
