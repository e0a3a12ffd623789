// TComboxScrollBar: the vertical bar of a combo box's drop-down list, and its thumb drag.
#include <windowsx.h>

#include <algorithm>

#include "GdiHandles.h"
#include "SkinScrollbar.h"

VODED_CLASS(TComboxScrollBar)

TComboxScrollBar::TComboxScrollBar(TComponent* AOwner) : TSkinControl(AOwner) {
  // The arrow length is the system's horizontal-arrow width, used for both arrows of the vertical
  // bar in drawing and dragging.
  FArrowSize = GetSystemMetrics(SM_CXHSCROLL);
}

// Clears the flag shared with a running drag, so the loop in NCLButtonDown stops and no longer
// touches this object.
TComboxScrollBar::~TComboxScrollBar() {
  *FAlive = false;
}

bool TComboxScrollBar::BeforeProc(TMessage& Message) {
  // Without a usable skin every message takes the base path, and the system draws the list's bar.
  if (!ScrollSkinUsable(FSkinData)) return TSkinControl::BeforeProc(Message);
  switch (Message.Msg) {
    case WM_NCPAINT:
      // The non-client paint is swallowed, so the system draws neither frame nor bar.
      // PaintScrollbar draws the bar instead.
      Message.Result = 0;
      return false;
    case WM_NCMOUSEMOVE:
      // Moves over either bar return false (handled), so the list never sees them. Other
      // non-client moves go on.
      return Message.WParam != HTHSCROLL && Message.WParam != HTVSCROLL;
    case WM_NCLBUTTONDOWN:
      // Handled only when NCLButtonDown ran a thumb drag. Presses anywhere else reach the list.
      return !NCLButtonDown(Message);
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      // Losing the capture ends a running drag at the loop's next check. The message itself still
      // goes on.
      if (FDragging) FDragEnded = true;
      return true;
    default:
      return TSkinControl::BeforeProc(Message);
  }
}

void TComboxScrollBar::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case 0x1AE:  // a list-internal message some systems send while scrolling
      // Scrolling moves the thumb, so the bar is painted again.
      PaintControl(nullptr);
      break;
    default:
      TSkinControl::AfterProc(Message);
      break;
  }
}

void TComboxScrollBar::DrawControl(HDC DC, const RECT& Rect) {
  PaintScrollbar(DC, Rect);
}

void TComboxScrollBar::PaintScrollbar(HDC DC, const RECT&) {
  if (!ScrollSkinUsable(FSkinData) || !DC) return;
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  if (!FSkinData->GetScrollBarInfo(FHandle, OBJID_VSCROLL, info) ||
      (info.rgstate[0] & STATE_SYSTEM_INVISIBLE))
    return;
  RECT window{};
  GetWindowRect(FHandle, &window);
  const RECT r{0, 0, info.rcScrollBar.right - info.rcScrollBar.left,
               info.rcScrollBar.bottom - info.rcScrollBar.top};
  if (r.right <= 0 || r.bottom <= 0) return;
  // The bar's own length: the window's would put the second arrow below the bar.
  FLength = r.bottom;
  FThumbStart = info.xyThumbTop;
  FThumbEnd = info.xyThumbBottom;
  TScrollBarLook look;
  look.Orientation = 1;
  look.Length = FLength;
  look.ArrowSize = FArrowSize;
  look.Thickness = ScrollBarThickness(FSkinData, FArrowSize);
  look.Enabled = !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  look.ThumbStart = FThumbStart;
  look.ThumbEnd = FThumbEnd;
  const std::unique_ptr<TBitmap> buffer = ScrollBarPicture(this, FSkinData, r, look);
  if (!buffer) return;
  HDC dc = buffer->Canvas()->Handle();
  // The bar's screen position minus the window's top-left gives its place on the window DC.
  BitBlt(DC, info.rcScrollBar.left - window.left, info.rcScrollBar.top - window.top, r.right,
         r.bottom, dc, 0, 0, SRCCOPY);
}

bool TComboxScrollBar::NCLButtonDown(TMessage& Message) {
  // A drag starts only on the vertical bar and never while another drag runs. Returning false lets
  // the press reach the list.
  if (Message.WParam != HTVSCROLL || FDragging) return false;
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  if (!FSkinData->GetScrollBarInfo(FHandle, OBJID_VSCROLL, info)) return false;
  const POINT down{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  const int y = down.y - info.rcScrollBar.top;
  // y is measured from the bar's top, as the thumb offsets are, and both ends of the thumb count.
  if (y < info.xyThumbTop || y > info.xyThumbBottom) return false;

  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (!GetScrollInfo(FHandle, SB_VERT, &si)) return false;
  const int a = FArrowSize;
  // offset is the thumb's start within the track, after the first arrow. track is the bar minus
  // two arrows. Example: a 200-pixel bar, 17-pixel arrows and a thumb at 40..70 give offset 23,
  // track 166 and len 30.
  const int offset = info.xyThumbTop - a;
  const int track = (info.rcScrollBar.bottom - info.rcScrollBar.top) - 2 * a;
  const int len = info.xyThumbBottom - info.xyThumbTop;
  int pos = si.nPos, last = si.nPos;
  const HWND list = FHandle;
  // Messages dispatched below may destroy this object. The local copy of the flag can still be
  // tested afterwards.
  const std::shared_ptr<bool> alive = FAlive;
  const auto notify = [list](int Code, int Position) {
    SendMessageA(list, WM_VSCROLL, MAKEWPARAM(Code, Position), 0);
  };

  SetCapture(list);
  FDragging = true;
  FDragEnded = false;
  bool quit = false;
  WPARAM exitCode = 0;
  // Waits for each message instead of polling, so a thumb held still costs nothing.
  MSG msg{};
  while (*alive && !FDragEnded && GetCapture() == list) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit = true;  // posted again below: the program must still end
      exitCode = msg.wParam;
      break;
    }
    // -1 means retrieval failed, and the drag ends.
    if (got == -1) break;
    // Releasing the button ends the drag. That release is not dispatched.
    if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE) continue;
    POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    // Client-area moves are mapped to the screen so that they compare with the press, which
    // carries screen coordinates.
    if (msg.message == WM_MOUSEMOVE && msg.hwnd) ClientToScreen(msg.hwnd, &at);
    // n is the new thumb offset in the track, kept at 0 or more.
    int n = std::max(offset + static_cast<int>(at.y - down.y), 0);
    if (si.nPage == 0) {
      pos = MulDiv(std::min(n, track - len), si.nMax - si.nMin, std::max(track, 1)) + si.nMin;
      pos = std::min(pos, si.nMax);
    } else {
      if (n > track - len) n = track - len + 1;
      // Example: n 50, track 166, len 30, nMin 0, nMax 99, nPage 20 give MulDiv(50, 79, 136) = 29.
      pos = MulDiv(n, si.nMax - si.nMin - static_cast<int>(si.nPage), std::max(track - len, 1)) +
            si.nMin;
      // The position stops at nMax - nPage + 1, the last one whose page still ends at nMax.
      if (pos >= si.nMax - static_cast<int>(si.nPage))
        pos = si.nMax - static_cast<int>(si.nPage) + 1;
    }
    pos = std::max(pos, si.nMin);
    // Only a changed position is sent, so small moves within one position cause no messages.
    if (pos != last) {
      notify(SB_THUMBTRACK, pos);
      last = pos;
    }
  }
  // FDragging is written only while the object still exists.
  if (*alive) FDragging = false;
  if (IsWindow(list)) {
    // The final position and the end notice are sent however the loop ended, as long as the list
    // still exists.
    notify(SB_THUMBPOSITION, pos);
    PostMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    if (GetCapture() == list) ReleaseCapture();
  }
  // A quit taken from the queue during the drag is posted again, so the program's main loop still
  // ends.
  if (quit) PostQuitMessage(static_cast<int>(exitCode));
  Message.Result = 0;
  return true;
}
