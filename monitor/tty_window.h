// The terminal text window: a scrolling, read-only log that hosts fill by messages, that
// follows its last line, lets the user scroll back for a while and saves its text on F1.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Appends wParam bytes of the text at lParam, then frees the text with free(): a host on
// another thread posts a malloc'ed text.
inline constexpr UINT WM_TTY_APPEND_OWNED = 3357;
// Appends wParam bytes of the text at lParam; the sender keeps the text.
inline constexpr UINT WM_TTY_APPEND = 3358;
// Empties the window.
inline constexpr UINT WM_TTY_CLEAR = 3359;

// The window procedure, exported by the program under this name. A class using it needs
// at least sizeof(void*) bytes of window extra storage; with less the window stays empty.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    TTY_ControlWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

namespace voded {

inline constexpr char kTtyClassName[] = "ZO2004TTY_CLASS";

// Registers the class "ZO2004TTY_CLASS" with TTY_ControlWndProc in `instance`; returns its
// atom (also when it was registered before), or 0.
ATOM RegisterTtyWindowClass(HINSTANCE instance);

// A copy of a terminal window's state, for hosts and tests.
struct TtyStatus {
  std::uint32_t length = 0;
  std::uint32_t top = 0;
  bool end_reached = false;
  bool caret_shown = false;
  int caret_x = 0;  // pixels, in text coordinates
  int caret_y = 0;
  int horizontal_offset = 0;
  bool following_paused = false;
  std::uint32_t pause_deadline = 0;  // TickCount2ms value; 0 while following
  bool focused = false;
  std::uint32_t input_waiting = 0;
};

// False when `window` has no terminal state (not such a window, or its allocation failed).
bool TtyGetStatus(HWND window, TtyStatus* status);
// Copies up to `size` bytes of the text (lines ended by zero bytes) into `out`; returns the
// count copied.
std::size_t TtyCopyText(HWND window, char* out, std::size_t size);
// Takes up to `size` typed characters from the input queue; returns how many.
std::size_t TtyTakeInput(HWND window, char* out, std::size_t size);

// How F1 opens the saved text; OpenDocument unless a test replaces it.
using TtyDocumentOpener = bool (*)(HWND owner, const char* path, int show);
// Sets the opener (nullptr: OpenDocument) and returns the previous one.
TtyDocumentOpener SetTtyDocumentOpener(TtyDocumentOpener opener);

}  // namespace voded
