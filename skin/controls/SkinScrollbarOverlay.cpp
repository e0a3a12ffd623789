// TWScrollbar: the window laid over a native scroll bar, and the drawing of one bar.
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "GdiHandles.h"
#include "Messages.h"
#include "SkinDraw.h"
#include "SkinScrollbar.h"

namespace {

// Inclusive at both ends: 0 and Limit both count as inside.
bool Inside(int Value, int Limit) {
  return Value >= 0 && Value <= Limit;
}

// The system's own thumb tracking retrieves messages with a loop of its own, and under Wine
// that loop ends on WM_QUIT without posting it again. While a press is handed over, this
// notes a quit taken from the queue so that it can be posted again afterwards.
class TQuitWatch {
 public:
  // Watches nest per thread. Each new one becomes Current, and its destructor brings back the one
  // before.
  TQuitWatch() noexcept {
    FPrevious = Current;
    Current = this;
    // The hook covers this thread only. If it cannot be set, FHook stays null and no quit is
    // noted.
    FHook = SetWindowsHookExA(WH_GETMESSAGE, &TQuitWatch::Hook, nullptr, GetCurrentThreadId());
  }
  ~TQuitWatch() {
    if (FHook) UnhookWindowsHookEx(FHook);
    Current = FPrevious;
    // The quit is posted after the hook is gone, so the hook cannot note it a second time.
    if (FSeen) PostQuitMessage(FExitCode);
  }
  TQuitWatch(const TQuitWatch&) = delete;
  TQuitWatch& operator=(const TQuitWatch&) = delete;

 private:
  static LRESULT CALLBACK Hook(int Code, WPARAM WParam, LPARAM LParam) noexcept {
    // Only messages taken off the queue count. A peek that leaves WM_QUIT in place is not noted.
    if (Code == HC_ACTION && WParam == PM_REMOVE && Current) {
      const MSG* msg = reinterpret_cast<const MSG*>(LParam);
      if (msg && msg->message == WM_QUIT) {
        Current->FSeen = true;
        Current->FExitCode = static_cast<int>(msg->wParam);
      }
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
  }
  // thread_local keeps watches on different threads apart.
  static inline thread_local TQuitWatch* Current = nullptr;
  TQuitWatch* FPrevious = nullptr;
  HHOOK FHook = nullptr;
  bool FSeen = false;
  int FExitCode = 0;
};

}  // namespace

bool ScrollSkinUsable(const TSkinData* Skin) {
  // Every drawing path here checks this first. It needs a [Scrollbar] object with a non-empty
  // bitmap of positive height.
  return Skin && Skin->Scrollbar && Skin->Scrollbar->Bitmap && !Skin->Scrollbar->Bitmap->Empty() &&
         Skin->Scrollbar->Bitmap->Height() > 0;
}

int ScrollBarThickness(const TSkinData* Skin, int ArrowSize) {
  const int t = ScrollSkinUsable(Skin) ? Skin->Scrollbar->Bitmap->Height() : ArrowSize;
  // Example: arrows 17 and picture height 18 give 18. A height of 21 is 4 off and gives 17.
  // Without a usable skin the result is the arrow size.
  return std::abs(t - ArrowSize) > 2 ? ArrowSize : t;
}

namespace {

void PaintScrollBarLook(TSkinControl* Owner, TSkinData* Skin, TCanvas* Canvas, const RECT& Bar,
                        const TScrollBarLook& Look) {
  HDC dc = Canvas->Handle();
  const bool vertical = Look.Orientation != 0;
  const int L = Look.Length, a = Look.ArrowSize, t = Look.Thickness;
  // Turns a span along the axis into a box t pixels across, at the bar's top or left edge.
  const auto box = [vertical, t](int From, int To) {
    return vertical ? RECT{0, From, t, To} : RECT{From, 0, To, t};
  };

  // The track between the arrows; a bar shorter than two arrows has none.
  if (TDataSkinObject* track = vertical ? Skin->VertScroll.get() : Skin->HorzScroll.get()) {
    RECT r = Bar;
    if (vertical) {
      r.top += a;
      r.bottom -= a;
    } else {
      r.left += a;
      r.right -= a;
    }
    // The track keeps its frame even when disabled, and only when at least one pixel remains
    // between the arrows.
    if (r.right > r.left && r.bottom > r.top)
      DrawRect2(dc, r, track->Bitmap.get(), track->Margins,
                Look.Enabled ? ScrollTrackEnabled : ScrollTrackDisabled, ScrollTrackFrameCount,
                track->Trans == 1, track->Tile != 0, false);
  }

  // Arrows: half the length each when two do not fit.
  TBitmap* strip = Skin->Scrollbar->Bitmap.get();
  // Example: L 30 and a 17 give 34 > 30, so each arrow is 15 pixels.
  const int d = 2 * a > L ? L / 2 : a;
  int first = vertical ? ScrollFrameUp : ScrollFrameLeft;
  int second = vertical ? ScrollFrameDown : ScrollFrameRight;
  // Within each arrow's four frames, pressed is frame +1 and hot is frame +3.
  if (Look.Zone == ZoneFirstArrow) first += Look.Pressed ? 1 : 3;
  if (Look.Zone == ZoneSecondArrow) second += Look.Pressed ? 1 : 3;
  Owner->DrawSkinMap3(Canvas, box(0, d), strip, first, ScrollFrameCount);
  Owner->DrawSkinMap3(Canvas, box(L - d, L), strip, second, ScrollFrameCount);

  // A disabled bar shows neither thumb nor grip.
  if (!Look.Enabled) return;
  const int limit = vertical ? Bar.bottom : Bar.right;
  const int start = Look.ThumbStart, end = Look.ThumbEnd;
  // A thumb that lies partly outside the bar, or has no length, is not drawn.
  if (!Inside(start, limit) || !Inside(end, limit) || end <= start) return;
  const bool hot = Look.Zone == ZoneThumb;
  if (TDataSkinObject* thumb = vertical ? Skin->VertScrollThumb.get() : Skin->HorzScrollThumb.get())
    DrawRect2(dc, box(start, end), thumb->Bitmap.get(), thumb->Margins,
              hot ? (Look.Pressed ? 2 : 3) : 1, std::max(thumb->FrameCount, 1), thumb->Trans == 1,
              false, false);

  // The grip, only when it fits inside the thumb with a pixel to spare at each end.
  const int g = strip->Height();
  const int len = end - start;
  // Example: a thumb at 40..70 with an 8-pixel grip has len 30, at least 10, so the grip starts at
  // 40 + 11 = 51.
  if (len < g + 2) return;
  const int at = start + (len - g) / 2;
  int grip = vertical ? ScrollFrameVertGrip : ScrollFrameHorzGrip;
  // Grip frames: pressed +1, hot +2.
  if (hot) grip += Look.Pressed ? 1 : 2;
  Owner->DrawSkinMap3(Canvas, box(at, at + g), strip, grip, ScrollFrameCount);
}

}  // namespace

std::unique_ptr<TBitmap> ScrollBarPicture(TSkinControl* Owner, TSkinData* Skin, const RECT& Bar,
                                          const TScrollBarLook& Look) {
  // Returns nullptr without an owner, without a usable skin or for a bar with no area.
  if (!Owner || !ScrollSkinUsable(Skin) || Bar.right <= 0 || Bar.bottom <= 0) return nullptr;
  auto buffer = std::make_unique<TBitmap>();
  buffer->SetSize(Bar.right, Bar.bottom);
  // A bitmap that did not get the requested size is given up.
  if (buffer->Width() != Bar.right || buffer->Height() != Bar.bottom) return nullptr;
  HDC dc = buffer->Canvas()->Handle();
  // Set before any drawing, so that stretched frames drawn into the buffer use COLORONCOLOR.
  SetStretchBltMode(dc, COLORONCOLOR);
  FillColor(dc, Bar, Skin->Colors[csButtonFace]);
  PaintScrollBarLook(Owner, Skin, buffer->Canvas(), Bar, Look);
  return buffer;
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TWScrollbar)

TWScrollbar::TWScrollbar(TComponent* AOwner) : TCustomPanel(AOwner) {
  // The panel takes no capture of its own, holds no child controls and has no caption. csOpaque
  // goes with WM_ERASEBKGND being skipped in Dispatch.
  FControlStyle.Exclude(csCaptureMouse);
  FControlStyle.Exclude(csAcceptsControls);
  FControlStyle.Exclude(csSetCaption);
  FControlStyle.Include(csOpaque);
  SetBevelOuter(bvNone);
  SetTabStop(false);
  // Hidden until SetPosition finds a bar to cover.
  SetVisible(false);
  FArrowSize = GetSystemMetrics(SM_CXHSCROLL);
}

// Clears the flag that a press handed over in ButtonDown checks after the system's tracking
// returns.
TWScrollbar::~TWScrollbar() {
  *FAlive = false;
}

void TWScrollbar::CreateParams(TCreateParams& Params) {
  TCustomPanel::CreateParams(Params);
  Params.Style &= ~static_cast<DWORD>(WS_TABSTOP);
  // The extended style is replaced with WS_EX_TOOLWINDOW, which keeps the overlay off the taskbar.
  Params.ExStyle = WS_EX_TOOLWINDOW;
}

void TWScrollbar::Attach(TSkinControl* OwnerSkin, TWinControl* Control, int Kind) {
  FOwnerSkin = OwnerSkin;
  FTarget = Control;
  FTargetHandle = Control ? Control->Handle() : nullptr;
  FKind = Kind;
  // For window bars the kind number is also the orientation: 0 horizontal, 1 vertical. A scroll
  // bar control reads its orientation from its Kind property instead.
  FOrientation = Kind;
  if (OwnerSkin && OwnerSkin->FSkinData)
    SetColor(OwnerSkin->GetParentColor(OwnerSkin->FSkinData->Colors[csButtonFace]));
  if (Kind == BarKindControl && Control)
    FOrientation = LowerCase(GetEnumProperty(Control, "Kind")) == "sbhorizontal" ? 0 : 1;
  // The overlay becomes a sibling of the target, so both are placed in the parent's coordinates.
  if (FTargetHandle) SetParentWindow(GetParent(FTargetHandle));
  SetPosition(FTargetHandle);
}

void TWScrollbar::AttachHwnd(TSkinControl* OwnerSkin, HWND Window, int Kind) {
  FOwnerSkin = OwnerSkin;
  FTarget = nullptr;
  FTargetHandle = Window;
  FKind = Kind;
  FOrientation = Kind;
  if (Window) SetParentWindow(GetParent(Window));
  SetPosition(Window);
}

bool TWScrollbar::GetControlInfo2(SCROLLBARINFO& Info) {
  RECT bounds{};
  if (!FTargetHandle || !GetWindowRect(FTargetHandle, &bounds)) return false;
  // Mapped into the parent's client coordinates, which is where SetPosition places a control's
  // overlay, without further mapping.
  MapWindowPoints(nullptr, GetParent(FTargetHandle), reinterpret_cast<POINT*>(&bounds), 2);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (!GetScrollInfo(FTargetHandle, SB_CTL, &si)) return false;
  Info.rcScrollBar = bounds;
  // The length of this bar, not of the one painted last.
  FLength = FOrientation != 0 ? bounds.bottom - bounds.top : bounds.right - bounds.left;
  const int L = FLength, a = FArrowSize;
  // An empty range is replaced by a large constant, so no MulDiv below has a zero divisor.
  const int range = si.nMax == si.nMin ? 9999999 : si.nMax - si.nMin;
  int length = 0, start = a;
  if (si.nPage != 0) {
    // Example: L 200, a 17, nPage 10 and range 100 give MulDiv(166, 9, 100) = 15 pixels. A thumb
    // of 7 or less becomes 8, and the track it moves along shrinks by 8.
    length = MulDiv(L - 2 * a, static_cast<int>(si.nPage) - 1, range);
    int track = L - 2 * a;
    if (length <= 7) {
      length = 8;
      track -= 8;
    }
    if (si.nPos != si.nMin) start = MulDiv(track, si.nPos - si.nMin, range) + a;
  } else {
    // Without a page the thumb is one arrow long. Its start is scaled over L - 3a, so the thumb
    // ends before the second arrow.
    length = a;
    if (si.nPos != si.nMin) start = MulDiv(L - 3 * a, si.nPos - si.nMin, range) + a;
  }
  Info.xyThumbTop = start;
  Info.xyThumbBottom = start + length;
  Info.dxyLineButton = a;
  Info.rgstate[0] = IsWindowEnabled(FTargetHandle) ? 0 : STATE_SYSTEM_UNAVAILABLE;
  return true;
}

bool TWScrollbar::GetBarInfo(SCROLLBARINFO& Info) {
  Info = SCROLLBARINFO{};
  Info.cbSize = sizeof(Info);
  // A scroll bar control's bar is worked out from its scroll information, while window bars are
  // asked of the system through the skin.
  if (FKind == BarKindControl) return GetControlInfo2(Info);
  TSkinData* skin = Skin();
  return skin && FTargetHandle &&
         skin->GetScrollBarInfo(FTargetHandle, FKind == BarKindVert ? OBJID_VSCROLL : OBJID_HSCROLL,
                                Info);
}

void TWScrollbar::SetPosition(HWND Window) {
  FTargetHandle = Window;
  SCROLLBARINFO info{};
  // The overlay is a sibling of the target: a window without a parent has no place for one.
  FShown = ScrollSkinUsable(Skin()) && Window && GetParent(Window) && GetBarInfo(info);
  // Hidden when the skin or bar is missing, the target is invisible or the system marks the bar
  // invisible.
  if (!FShown || !(GetWindowLongPtrA(Window, GWL_STYLE) & WS_VISIBLE) ||
      (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
    HideScrollbar();
    return;
  }
  RECT bar = info.rcScrollBar;
  RECT place = bar;
  if (FKind == BarKindControl) {
    // For a control, the overlay's picture starts at 0,0 and place is already in the parent's
    // coordinates. For a window bar, FOrigin keeps the screen top-left for Forward, FBarRect
    // becomes client-relative for FillBarCorner, and place is mapped into the parent.
    FBarRect = RECT{0, 0, bar.right - bar.left, bar.bottom - bar.top};
  } else {
    FOrigin = POINT{bar.left, bar.top};
    FBarRect = bar;
    MapWindowPoints(nullptr, Window, reinterpret_cast<POINT*>(&FBarRect), 2);
    MapWindowPoints(nullptr, GetParent(Window), reinterpret_cast<POINT*>(&place), 2);
  }
  FLength = FOrientation != 0 ? bar.bottom - bar.top : bar.right - bar.left;
  const int w = place.right - place.left, h = place.bottom - place.top;
  SetBounds(place.left, place.top, w, h);
  SetVisible(true);
  FShown = true;
  // Just above the target, whatever else lies over it.
  HWND self = Handle();
  HWND above = GetWindow(Window, GW_HWNDPREV);
  UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW;
  // SetWindowPos inserts the overlay after the window just above the target, which puts it
  // directly over the target, or at the top when nothing is above. If the overlay is already that
  // window, the z-order is left as it is.
  if (above == self) flags |= SWP_NOZORDER;
  SetWindowPos(self, above ? above : HWND_TOP, place.left, place.top, w, h, flags);
  MoveWindow(self, place.left, place.top, w, h, TRUE);
}

void TWScrollbar::HideScrollbar() {
  // FShown is cleared as well, so InvalidateBar and RefreshBars treat the overlay as hidden.
  if (HandleAllocated()) ShowWindow(FHandle, SW_HIDE);
  FShown = false;
  SetVisible(false);
}

void TWScrollbar::InvalidateBar() {
  if (HandleAllocated() && FShown) InvalidateRect(FHandle, nullptr, FALSE);
}

int TWScrollbar::GetScrollPos(POINT Point) const {
  const int p = FOrientation != 0 ? Point.y : Point.x;
  const int a = FArrowSize;
  // Example: arrows 17, thumb 40..70, length 200: 10 is the first arrow, 30 page before, 50 thumb,
  // 100 page after, 190 the second arrow.
  if (p < a) return ZoneFirstArrow;
  if (p < FThumbStart) return ZonePageBefore;
  if (p < FThumbEnd) return ZoneThumb;
  if (p < FLength - a) return ZonePageAfter;
  return ZoneSecondArrow;
}

void TWScrollbar::GetThumb() {
  const int len = FThumbEnd - FThumbStart;
  POINT cursor{};
  GetCursorPos(&cursor);
  const int moved = FOrientation != 0 ? cursor.y - FDownCursor.y : cursor.x - FDownCursor.x;
  int start = FDownThumb + moved;
  // Example: a press at thumb start 40, the cursor 200 pixels further on, length 200, arrow 17 and
  // thumb 30 give 240, clamped to 153.
  start = std::min(start, FLength - FArrowSize - len);
  start = std::max(start, FArrowSize);
  FThumbStart = start;
  FThumbEnd = start + len;
}

void TWScrollbar::Paint() {
  TSkinData* skin = Skin();
  if (!ScrollSkinUsable(skin) || !FOwnerSkin) return;
  SCROLLBARINFO info{};
  if (!GetBarInfo(info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return;
  const bool enabled = !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  RECT r{0, 0, info.rcScrollBar.right - info.rcScrollBar.left,
         info.rcScrollBar.bottom - info.rcScrollBar.top};
  const RECT client = ClientRect();
  // Not yet moved to a bar that grew: paint next time.
  if (r.right > client.right || r.bottom > client.bottom || r.right <= 0 || r.bottom <= 0) return;
  FLength = FOrientation != 0 ? r.bottom : r.right;
  const int t = ScrollBarThickness(skin, FArrowSize);
  // A control's picture is drawn at skin thickness across the axis, then stretched below to fill
  // the whole control.
  if (FKind == BarKindControl) {
    if (FOrientation == 0)
      r.bottom = t;
    else
      r.right = t;
  }
  // While a window bar's thumb is dragged, it follows the cursor rather than the position the
  // system reports.
  if (FPressed && FZone == ZoneThumb && FKind != BarKindControl) {
    GetThumb();
  } else {
    FThumbStart = info.xyThumbTop;
    FThumbEnd = info.xyThumbBottom;
  }

  TScrollBarLook look;
  look.Orientation = FOrientation;
  look.Length = FLength;
  look.ArrowSize = FArrowSize;
  look.Thickness = t;
  look.Enabled = enabled;
  look.Zone = FZone;
  look.Pressed = FPressed;
  look.ThumbStart = FThumbStart;
  look.ThumbEnd = FThumbEnd;
  const std::unique_ptr<TBitmap> buffer = ScrollBarPicture(FOwnerSkin, skin, r, look);
  if (!buffer) return;
  HDC dc = buffer->Canvas()->Handle();

  HDC target = Canvas()->Handle();
  if (FKind == BarKindControl) {
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, r.right, r.bottom, SRCCOPY);
  } else {
    BitBlt(target, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
  }
}

void TWScrollbar::ButtonDown(TMessage& Message) {
  // The cursor and the thumb start at the press are kept for GetThumb to follow the drag.
  GetCursorPos(&FDownCursor);
  SCROLLBARINFO info{};
  if (GetBarInfo(info)) FDownThumb = info.xyThumbTop;
  POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  FZone = GetScrollPos(p);
  FPressed = true;
  InvalidateBar();
  // The capture is released so that the native bar's tracking, started by the forwarded press, can
  // take the mouse.
  ReleaseCapture();
  const std::shared_ptr<bool> alive = FAlive;
  {
    // The system's tracking runs inside this call, until the button goes up, the capture
    // is lost or the queue says quit.
    TQuitWatch quit;
    Forward(true, p);
  }
  if (!*alive) return;  // the target or its skin went away while tracking
  FPressed = false;
  ReleaseCapture();
  // Afterwards the part under the mouse decides.
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT mine{};
  GetWindowRect(FHandle, &mine);
  // The cursor is tested in screen coordinates first, then mapped into the overlay to find the
  // zone.
  if (PtInRect(&mine, cursor)) {
    ::ScreenToClient(FHandle, &cursor);
    FZone = GetScrollPos(cursor);
  } else {
    FZone = ZoneNone;
  }
  InvalidateBar();
}

void TWScrollbar::Forward(bool Press, POINT Point) {
  if (FKind != BarKindControl) {
    Point.x += FOrigin.x;  // the non-client messages carry screen positions
    Point.y += FOrigin.y;
  }
  const LPARAM at = MAKELPARAM(Point.x, Point.y);
  UINT msg = Press ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP;
  // Window bars get non-client presses with the hit-test code of their bar.
  WPARAM hit = FKind == BarKindVert ? HTVSCROLL : HTHSCROLL;
  if (FKind == BarKindControl) {
    msg = Press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    // A scroll bar control gets client presses with MK_LBUTTON. The overlay covers it whole, so
    // overlay coordinates serve as its client coordinates.
    hit = MK_LBUTTON;
  }
  if (Press)
    SendMessageA(FTargetHandle, msg, hit, at);
  else
    PostMessageA(FTargetHandle, msg, hit, at);
}

void TWScrollbar::ButtonUp(TMessage& Message) {
  FPressed = false;
  ReleaseCapture();
  Forward(false, POINT{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
  // Only a control's overlay repaints here after the release.
  if (FKind == BarKindControl) InvalidateBar();
}

void TWScrollbar::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      // The erase is skipped, because Paint covers the bar with one copy from the buffer.
      Message.Result = 1;
      return;
    case WM_MOUSEMOVE: {
      TCustomPanel::Dispatch(Message);
      const int zone =
          GetScrollPos(POINT{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
      if (zone != FZone) {
        FZone = zone;
        InvalidateBar();
      }
      DoTrackMouse(FHandle);
      return;
    }
    case WM_MOUSELEAVE:
      TCustomPanel::Dispatch(Message);
      // During a press the zone is kept, so the pressed part stays drawn while the mouse is off
      // the overlay.
      if (!FPressed) {
        FZone = ZoneNone;
        InvalidateBar();
      }
      return;
    case WM_LBUTTONDOWN:
    // A double click is handled as another press.
    case WM_LBUTTONDBLCLK:
      TCustomPanel::Dispatch(Message);
      ButtonDown(Message);
      return;
    case WM_LBUTTONUP:
      TCustomPanel::Dispatch(Message);
      ButtonUp(Message);
      return;
    default:
      TCustomPanel::Dispatch(Message);
      return;
  }
}
