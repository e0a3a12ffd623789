/*
 * Implements a window class that shows an append-only text log in fixed 8 by 8 pixel cells,
 * keeping a TtyWindow state per window in its extra slot or a window property. Hosts add text by
 * message; Append stores it in TtyText, and DrawFrom lays it out from the changed position,
 * scrolling up while following when the text runs past the bottom. User scrolling pauses
 * following, and the blink timer both toggles the caret cell and, once the pause runs out, redraws
 * from the start until the end shows. Painting redraws from the current top without scrolling, and
 * F1 exports the text to a temporary file and opens it.
 */
#include "tty_window.h"

#include <algorithm>
#include <array>
#include <climits>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "document_launch.h"
#include "file_access.h"
#include "tick_count.h"
#include "tty_input_queue.h"
#include "tty_text.h"

namespace voded {
namespace {

constexpr int kCellWidth = 8;
constexpr int kLineHeight = 8;
constexpr UINT_PTR kBlinkTimer = 0;
constexpr UINT kBlinkMs = 164;
constexpr std::uint32_t kPauseUnits = 2500;  // about 5 s of TickCount2ms
constexpr int kWheelStep = 120;
constexpr int kHorizontalCells = 320;
// Leaves room in a MAX_PATH buffer for the separator, up to eight hex digits, ".TXT" and the
// terminator: 228 + 1 + 8 + 4 + 1 = 242.
constexpr int kMaxTempFolderChars = 228;
constexpr UINT kF1 = 0x70;

std::atomic<TtyDocumentOpener> g_opener{nullptr};

// Owns a GDI object.
template <typename Handle>
class GdiObject {
 public:
  explicit GdiObject(Handle handle = nullptr) : handle_(handle) {}
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() {
    if (handle_ != nullptr) DeleteObject(handle_);
  }
  Handle Get() const { return handle_; }

 private:
  Handle handle_;
};

// The window's DC for drawing outside WM_PAINT.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Restores a DC's selected objects and colours on scope exit.
class SavedDc {
 public:
  explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  SavedDc(const SavedDc&) = delete;
  SavedDc& operator=(const SavedDc&) = delete;
  ~SavedDc() {
    if (saved_ != 0) RestoreDC(dc_, saved_);
  }

 private:
  HDC dc_;
  int saved_;
};

// Terminal-style 8 x 8 cells: the classic OEM "Terminal" raster font has that size on
// Windows; where it is missing the mapper picks a fixed-pitch face of the same cell.
HFONT CreateCellFont() {
  return CreateFontA(kLineHeight, kCellWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, OEM_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                     FIXED_PITCH | FF_MODERN, "Terminal");
}

// The state of one window, kept in its first extra slot.
struct TtyWindow {
  // font can be null if CreateFontA fails; SelectColours then keeps whatever font the DC already
  // has.
  explicit TtyWindow(HWND w) : window(w), font(CreateCellFont()) {}

  TtyText text;
  HWND window;
  bool end_reached = false;
  bool caret_shown = false;
  int caret_x = 0;
  int caret_y = 0;
  int offset = 0;  // horizontal scroll, pixels
  // paused is set while the user has scrolled; pause_deadline is the TickCount2ms value after
  // which OnTimer resumes following.
  bool paused = false;
  std::uint32_t pause_deadline = 0;
  COLORREF background = RGB(255, 255, 255);
  COLORREF foreground = RGB(0, 0, 0);
  COLORREF caret_focused = RGB(0, 128, 0);
  bool focused = false;
  TtyInputQueue input;
  GdiObject<HFONT> font;
};

// Where a window keeps its state: the first extra slot when its class has room for a
// pointer, else (a class with only 4 bytes, as 32-bit hosts register it) a window property.
constexpr char kStateProperty[] = "VoDED.TtyState";

bool SlotHoldsPointer(HWND window) {
  // Class extra bytes of at least a pointer mean slot 0 can hold the state pointer;
  // RegisterTtyWindowClass asks for exactly that much.
  return GetClassLongPtrA(window, GCL_CBWNDEXTRA) >= static_cast<LONG_PTR>(sizeof(LONG_PTR));
}

TtyWindow* StateOf(HWND window) {
  if (SlotHoldsPointer(window)) return reinterpret_cast<TtyWindow*>(GetWindowLongPtrA(window, 0));
  return static_cast<TtyWindow*>(GetPropA(window, kStateProperty));
}

bool KeepState(HWND window, TtyWindow* s) {
  if (SlotHoldsPointer(window)) {
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(s));
  } else if (s != nullptr) {
    SetPropA(window, kStateProperty, s);
  } else {
    RemovePropA(window, kStateProperty);
  }
  // Reading back confirms the store took, so OnCreate can free the state when it could not be
  // kept.
  return StateOf(window) == s;
}

RECT ClientRect(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

// Draws `count` bytes as cells from (x, y), each exactly kCellWidth wide and opaque.
void DrawCells(HDC dc, int x, int y, const char* bytes, int count) {
  static constexpr int kChunk = 128;
  // One advance per cell, built once, forces every byte to exactly kCellWidth whatever the font's
  // own glyph widths are.
  static const auto kAdvance = [] {
    std::array<INT, kChunk> a{};
    a.fill(kCellWidth);
    return a;
  }();
  // Runs are at most 128 bytes because the advance array has that many entries; 300 bytes go out
  // as 128, 128 and 44.
  for (int i = 0; i < count; i += kChunk) {
    const int n = std::min(kChunk, count - i);
    const int left = x + i * kCellWidth;
    const RECT cells{left, y, left + n * kCellWidth, y + kLineHeight};
    ExtTextOutA(dc, left, y, ETO_OPAQUE | ETO_CLIPPED, &cells, bytes + i, static_cast<UINT>(n),
                kAdvance.data());
  }
}

// Draws the visible part of one line piece that starts at `column` of `row`.
void DrawPiece(HDC dc, int offset, int width, int row, int column, const char* bytes,
               std::uint32_t count) {
  // Skips the bytes left of the view and draws at most a window's width plus two cells. Example:
  // column 5, offset 56, width 100 give left -16, first 2, last min(count, 16), drawn from x 0.
  const long long left = static_cast<long long>(column) * kCellWidth - offset;
  long long first = left < 0 ? (-left) / kCellWidth : 0;
  const long long last = std::min<long long>(count, first + width / kCellWidth + 2);
  if (first >= last) return;
  DrawCells(dc, static_cast<int>(left + first * kCellWidth), row * kLineHeight, bytes + first,
            static_cast<int>(last - first));
}

void SelectColours(HDC dc, const TtyWindow& s) {
  if (s.font.Get() != nullptr) SelectObject(dc, s.font.Get());
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, s.background);
  SetTextColor(dc, s.foreground);
}

// Scroll bars exist only while focused (OnFocus empties their ranges otherwise), so nothing is set
// without focus.
void UpdateHorizontalBar(const TtyWindow& s) {
  if (s.focused) SetScrollPos(s.window, SB_HORZ, s.offset / kCellWidth, TRUE);
}

void UpdateVerticalBar(const TtyWindow& s) {
  if (!s.focused) return;
  SetScrollRange(s.window, SB_VERT, 0, static_cast<int>(s.text.Length()), FALSE);
  SetScrollPos(s.window, SB_VERT, static_cast<int>(s.text.Top()), TRUE);
}

void Repaint(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
}

// While following, keeps the caret in view horizontally.
void KeepCaretInView(TtyWindow& s) {
  const int width = ClientRect(s.window).right;
  const int old = s.offset;
  const int x = s.caret_x - s.offset;
  // Caret within one cell of the right edge: shift so it lands an eighth into the window. Width
  // 640, caret_x 640 gives offset 640 - 80 = 560, caret at x 80.
  if (x >= width - kCellWidth) {
    s.offset = s.caret_x - (width / 8) / kCellWidth * kCellWidth;
  } else if (x < 0) {
    s.offset = std::max(0, s.caret_x - kCellWidth);
  } else if (s.caret_x < width / 2) {
    s.offset = 0;
  }
  if (s.offset != old) {
    UpdateHorizontalBar(s);
    Repaint(s.window);
  }
}

void DrawCaretCell(HDC dc, const TtyWindow& s, COLORREF fill) {
  SavedDc saved(dc);
  SelectColours(dc, s);
  SetBkColor(dc, fill);
  DrawCells(dc, s.caret_x - s.offset, s.caret_y, " ", 1);
}

// One blink: shows the caret block when hidden, erases it when shown.
void Blink(TtyWindow& s, HDC dc) {
  if (!s.paused) KeepCaretInView(s);
  // The caret colour appears only when focused; unfocused blinks paint background, so the state
  // still flips but nothing shows.
  const COLORREF fill = !s.caret_shown && s.focused ? s.caret_focused : s.background;
  DrawCaretCell(dc, s, fill);
  s.caret_shown = !s.caret_shown;
}

// Draws the text from `start` on; when it runs below the window and following is on,
// scrolls the view so that the end shows.
void DrawFrom(TtyWindow& s, HDC dc, std::uint32_t start, bool no_scroll) {
  // Erases a shown caret first so its block is not left behind when text is redrawn over it or
  // scrolled away.
  if (s.caret_shown) Blink(s, dc);
  s.end_reached = false;
  const RECT client = ClientRect(s.window);
  // A row fits only while its whole line stays above the bottom: with bottom 100, rows 0 to 11 fit
  // since 12 * 8 = 96 < 100, row 12 gives 104.
  const auto fits = [&client](int row) { return (row + 1) * kLineHeight < client.bottom; };
  TtyLayout layout;
  {
    SavedDc saved(dc);
    SelectColours(dc, s);
    layout = LayOutTty(s.text, start, fits,
                       [&](int row, int column, const char* bytes, std::uint32_t count) {
                         DrawPiece(dc, s.offset, client.right, row, column, bytes, count);
                       });
  }
  // The end fitted: remember where the caret goes, in text pixels before the horizontal offset is
  // applied.
  if (layout.end_reached) {
    s.caret_x = layout.caret_column * kCellWidth;
    s.caret_y = layout.caret_row * kLineHeight;
    s.end_reached = true;
    return;
  }
  // With no row at all to show, moving the top would only lose the reader's place.
  if (no_scroll || s.paused || !fits(0)) return;
  // Otherwise the top moves past k + 1 line ends, the pixels shift up as many rows (capped at a
  // window's worth), and only the bottom band is invalidated. Example: k 2, bottom 100: top passes
  // 3 line ends, view scrolls 24 pixels, band from y 68 is redrawn.
  const std::uint32_t k = layout.line_ends_left;
  const int rows =
      static_cast<int>(std::min<std::uint32_t>(k + 1, client.bottom / kLineHeight + 1));
  s.text.SetTop(s.text.PastLineEnds(s.text.Top(), k + 1));
  ScrollWindowEx(s.window, 0, -rows * kLineHeight, nullptr, nullptr, nullptr, nullptr, 0);
  RECT band = client;
  band.top = std::max<long long>(0, client.bottom - (static_cast<long long>(k) + 2) * kLineHeight);
  InvalidateRect(s.window, &band, FALSE);
  // UpdateWindow paints that band now, drawing again from the new top.
  UpdateWindow(s.window);
}

void FillBackground(HDC dc, const RECT& area, COLORREF colour) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  FillRect(dc, &area, brush.Get());
}

// A non-null wParam DC is drawn on directly without BeginPaint; either way no_scroll keeps
// painting from moving the top.
void Paint(TtyWindow& s, HDC given) {
  if (given != nullptr) {
    FillBackground(given, ClientRect(s.window), s.background);
    DrawFrom(s, given, s.text.Top(), true);
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(s.window, &ps);
  if (dc == nullptr) return;
  FillBackground(dc, ClientRect(s.window), s.background);
  DrawFrom(s, dc, s.text.Top(), true);
  EndPaint(s.window, &ps);
}

// The window's look as it is now, without touching its state.
void PrintClient(const TtyWindow& s, HDC dc) {
  const RECT client = ClientRect(s.window);
  FillBackground(dc, client, s.background);
  SavedDc saved(dc);
  SelectColours(dc, s);
  LayOutTty(
      s.text, s.text.Top(), [&client](int row) { return (row + 1) * kLineHeight < client.bottom; },
      [&](int row, int column, const char* bytes, std::uint32_t count) {
        DrawPiece(dc, s.offset, client.right, row, column, bytes, count);
      });
  // Draws the caret only if the last blink left it shown, so the copy matches the screen.
  if (s.caret_shown) DrawCaretCell(dc, s, s.focused ? s.caret_focused : s.background);
}

struct FreeText {
  void operator()(char* text) const { std::free(text); }
};

void Append(HWND window, WPARAM count, LPARAM lparam, bool owned) {
  auto* text = reinterpret_cast<char*>(lparam);
  if (text == nullptr) return;
  // Ownership is taken before any early return, so owned text is freed even when the window has no
  // state or count is 0.
  std::unique_ptr<char, FreeText> owner(owned ? text : nullptr);
  TtyWindow* s = StateOf(window);
  if (s == nullptr || count == 0 || !s->text.Valid()) return;
  const TtyText::AppendResult result = s->text.Append(text, count);
  if (result.added) {
    WindowDc dc(window);
    // Draws only from the first changed position, leaving the earlier text on screen as it is.
    if (dc.Get() != nullptr) DrawFrom(*s, dc.Get(), result.start, false);
  }
  // A dropped_top result repaints the whole client at once rather than only the appended part.
  if (result.dropped_top) {
    Repaint(window);
    UpdateWindow(window);
  }
  UpdateVerticalBar(*s);
}

void Clear(TtyWindow& s) {
  s.text.Clear();
  s.input.Clear();
  UpdateHorizontalBar(s);
  UpdateVerticalBar(s);
  s.end_reached = false;
  Repaint(s.window);
}

bool CanLayOut(HWND window) {
  const RECT client = ClientRect(window);
  // Layout needs a visible, non-minimised window taller and wider than one cell; otherwise OnTimer
  // retries the resume on a later tick.
  return !IsIconic(window) && IsWindowVisible(window) && client.bottom > kLineHeight &&
         client.right > kCellWidth;
}

void OnTimer(TtyWindow& s) {
  // The caret blinks only once a layout has placed it at the end of the text.
  if (s.end_reached) {
    WindowDc dc(s.window);
    if (dc.Get() != nullptr) Blink(s, dc.Get());
  }
  // Resumes only when paused, past the deadline and able to show text; TickPassed keeps the
  // comparison right across the counter's wrap.
  if (!s.paused || !TickPassed(TickCount2ms(), s.pause_deadline) || !CanLayOut(s.window)) return;
  s.paused = false;
  s.pause_deadline = 0;
  s.text.SetTop(0);
  WindowDc dc(s.window);
  if (dc.Get() == nullptr) return;
  // Redrawn from the start of the text: clear what the reader scrolled to first.
  FillBackground(dc.Get(), ClientRect(s.window), s.background);
  s.caret_shown = false;
  // Each DrawFrom scrolls at most one window's worth, so this repeats until the end shows or the
  // top stops moving.
  for (;;) {
    const std::uint32_t top = s.text.Top();
    DrawFrom(s, dc.Get(), top, false);
    if (s.end_reached || s.text.Top() == top) break;
  }
  UpdateHorizontalBar(s);
  UpdateVerticalBar(s);
}

void PauseFollowing(TtyWindow& s) {
  s.paused = true;
  // Every scroll event restarts the pause, so following resumes only after the user has stopped
  // scrolling.
  s.pause_deadline = TickCount2ms() + kPauseUnits;
}

void OnVerticalScroll(TtyWindow& s, int request, int position) {
  PauseFollowing(s);
  const std::uint32_t old = s.text.Top();
  switch (request) {
    case SB_LINEUP:
    case SB_PAGEUP:
      // Line and page requests both move the top by a single line end.
      s.text.SetTop(s.text.PreviousLineEnd(old));
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      s.text.SetTop(s.text.NextLineEnd(old));
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb gives a position in the 0 to Length range that UpdateVerticalBar set;
      // LineEndAtOrAfter maps it onto a line end.
      s.text.SetTop(s.text.LineEndAtOrAfter(position, old));
      UpdateVerticalBar(s);
      break;
    default:
      break;
  }
  if (s.text.Top() != old) Repaint(s.window);
}

void OnHorizontalScroll(TtyWindow& s, int request, int position) {
  PauseFollowing(s);
  const int old = s.offset;
  switch (request) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
      if (s.offset >= kCellWidth) s.offset -= kCellWidth;
      break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
      if (s.offset <= INT_MAX - kCellWidth) s.offset += kCellWidth;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      s.offset = position * kCellWidth;
      break;
    default:
      break;
  }
  if (s.offset != old) {
    UpdateHorizontalBar(s);
    Repaint(s.window);
  }
}

void OnFocus(TtyWindow& s, bool focused) {
  s.focused = focused;
  if (focused) {
    // Scroll bars are shown only while focused: ranges are set here and emptied when focus leaves.
    SetScrollRange(s.window, SB_VERT, 0, static_cast<int>(s.text.Length()), FALSE);
    SetScrollRange(s.window, SB_HORZ, 0, kHorizontalCells * kCellWidth, FALSE);
    UpdateHorizontalBar(s);
    UpdateVerticalBar(s);
  } else {
    SetScrollRange(s.window, SB_VERT, 0, 0, TRUE);
    SetScrollRange(s.window, SB_HORZ, 0, 0, TRUE);
  }
  Repaint(s.window);
}

// F1: writes the whole text with CR LF line ends to a temporary file and opens it.
void SaveAndOpen(const TtyWindow& s) {
  if (s.text.Length() == 0) return;
  char folder[MAX_PATH + 1];
  const DWORD n = GetTempPathA(sizeof folder, folder);
  // Zero means failure; more than 228 characters would not leave room for the file name.
  if (n == 0 || n > kMaxTempFolderChars) return;
  if (folder[n - 1] == '\\') folder[n - 1] = '\0';
  char path[MAX_PATH + 1];
  // The name is the low 32 bits of the window handle plus the tick count, printed as at most eight
  // hex digits.
  const auto stamp = static_cast<unsigned long>(
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(s.window) + GetTickCount()));
  std::snprintf(path, sizeof path, "%s\\%lX.TXT", folder, stamp);
  // ExportBytes gives the size ExportCrLf needs; a failed allocation just skips the save.
  std::unique_ptr<char[]> text(new (std::nothrow) char[s.text.ExportBytes()]);
  if (!text) return;
  const std::size_t length = s.text.ExportCrLf(text.get());
  if (!WriteWholeFileOk(path, text.get(), length)) return;
  TtyDocumentOpener opener = g_opener.load();
  if (opener != nullptr) {
    opener(s.window, path, SW_SHOWNORMAL);
  } else {
    OpenDocument(s.window, path, SW_SHOWNORMAL);
  }
}

LRESULT OnCreate(HWND window) {
  // Failing to allocate or store the state still lets creation go on; later messages then take the
  // no-state path in Dispatch.
  auto* s = new (std::nothrow) TtyWindow(window);
  if (s == nullptr) return 0;
  if (!KeepState(window, s)) {
    delete s;
    return 0;
  }
  s->input.Clear();
  UpdateHorizontalBar(*s);
  Repaint(window);
  UpdateVerticalBar(*s);
  // One timer drives both the caret blink and the end of a following pause.
  SetTimer(window, kBlinkTimer, kBlinkMs, nullptr);
  return 0;
}

void OnDestroy(HWND window) {
  KillTimer(window, kBlinkTimer);
  TtyWindow* s = StateOf(window);
  if (s == nullptr) return;
  // The slot or property is cleared before delete so any later message finds no state.
  KeepState(window, nullptr);
  delete s;
}

LRESULT Dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // These come before the state lookup: create makes the state, and Append looks it up itself so
    // owned text is freed even without one.
    case WM_CREATE:
      return OnCreate(window);
    case WM_TTY_APPEND_OWNED:
    case WM_TTY_APPEND:
      Append(window, wparam, lparam, message == WM_TTY_APPEND_OWNED);
      return 0;
    default:
      break;
  }
  TtyWindow* s = StateOf(window);
  // Without state, clear is swallowed, close still destroys the window, and everything else gets
  // default handling.
  if (s == nullptr) {
    if (message == WM_TTY_CLEAR) return 0;
    if (message == WM_CLOSE) {
      DestroyWindow(window);
      return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
  }
  switch (message) {
    case WM_TTY_CLEAR:
      Clear(*s);
      return 0;
    case WM_DESTROY:
      OnDestroy(window);
      break;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT:
      Paint(*s, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_PRINTCLIENT:
      PrintClient(*s, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(*s, message == WM_SETFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      return 0;
    case WM_CHAR:
      // Only the low byte is queued and zero bytes are skipped; the message still goes on to
      // DefWindowProcA.
      if ((wparam & 0xFF) != 0) s->input.Push(static_cast<char>(wparam & 0xFF));
      break;
    case WM_KEYDOWN:
      if (wparam == kF1) SaveAndOpen(*s);
      break;
    case WM_TIMER:
      if (wparam == kBlinkTimer) OnTimer(*s);
      return 0;
    case WM_VSCROLL:
      OnVerticalScroll(*s, LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_HSCROLL:
      OnHorizontalScroll(*s, LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_MOUSEWHEEL: {
      const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
      // At most one line per event: a delta of 240 still moves one line, and deltas under 120 are
      // ignored.
      if (delta >= kWheelStep) OnVerticalScroll(*s, SB_LINEUP, 0);
      if (delta <= -kWheelStep) OnVerticalScroll(*s, SB_LINEDOWN, 0);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

ATOM RegisterTtyWindowClass(HINSTANCE instance) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // Registered before: GetClassInfoEx answers with the class atom.
  if (const BOOL atom = GetClassInfoExA(instance, kTtyClassName, &wc)) {
    return static_cast<ATOM>(atom);
  }
  wc = WNDCLASSEXA{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = TTY_ControlWndProc;
  // Room for one pointer makes StateOf use the extra slot rather than a property.
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_IBEAM));
  wc.lpszClassName = kTtyClassName;
  return RegisterClassExA(&wc);
}

bool TtyGetStatus(HWND window, TtyStatus* status) {
  const TtyWindow* s = window != nullptr ? StateOf(window) : nullptr;
  if (s == nullptr || status == nullptr) return false;
  status->length = s->text.Length();
  status->top = s->text.Top();
  status->end_reached = s->end_reached;
  status->caret_shown = s->caret_shown;
  status->caret_x = s->caret_x;
  status->caret_y = s->caret_y;
  status->horizontal_offset = s->offset;
  status->following_paused = s->paused;
  status->pause_deadline = s->pause_deadline;
  status->focused = s->focused;
  status->input_waiting = s->input.Waiting();
  return true;
}

std::size_t TtyCopyText(HWND window, char* out, std::size_t size) {
  const TtyWindow* s = window != nullptr ? StateOf(window) : nullptr;
  if (s == nullptr || !s->text.Valid()) return 0;
  // Copies min(size, Length) bytes and adds no terminator.
  const std::size_t n = std::min<std::size_t>(size, s->text.Length());
  std::copy_n(s->text.Bytes(), n, out);
  return n;
}

std::size_t TtyTakeInput(HWND window, char* out, std::size_t size) {
  TtyWindow* s = window != nullptr ? StateOf(window) : nullptr;
  return s != nullptr ? s->input.Take(out, size) : 0;
}

TtyDocumentOpener SetTtyDocumentOpener(TtyDocumentOpener opener) {
  return g_opener.exchange(opener);
}

}  // namespace voded

extern "C" LRESULT CALLBACK TTY_ControlWndProc(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  // Any exception escaping Dispatch ends here as a 0 result instead of unwinding into the system's
  // message dispatch.
  try {
    return voded::Dispatch(window, message, wparam, lparam);
  } catch (...) {
    return 0;
  }
}
