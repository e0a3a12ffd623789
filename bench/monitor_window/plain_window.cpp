// The baseline for the monitor's start-up and memory: a plain Win32 window of the monitor's
// client size with 12 statics, an edit and a button, nothing else.
//   plain-window.exe [CLIENT-WIDTH CLIENT-HEIGHT]
#include <windows.h>

#include <cstdlib>
#include <memory>

namespace {

// Posting WM_QUIT on WM_DESTROY is what ends the message loop below; the benchmark closes this
// window with WM_CLOSE, which DefWindowProcA turns into DestroyWindow and so into this branch.
LRESULT CALLBACK PlainWindowProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(wnd, message, wparam, lparam);
}

// Frees each font with DeleteObject when WinMain returns, which is after the window and its
// controls are gone, so no control is left holding a deleted font.
struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // Only exactly two arguments replace the defaults; atoi gives 0 for text that is not a number.
  int width = 162;
  int height = 183;
  if (__argc == 3) {
    width = std::atoi(__argv[1]);
    height = std::atoi(__argv[2]);
  }
  WNDCLASSA cls{};
  cls.lpfnWndProc = PlainWindowProc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  // Class brushes take a system colour index plus one, so this paints the button-face colour.
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = "PlainWindowBaseline";
  if (!RegisterClassA(&cls)) return 1;
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  // Turns the wanted client size into the window size for this style without a menu, so the client
  // area comes out as exactly width x height.
  RECT frame{0, 0, width, height};
  AdjustWindowRect(&frame, style, FALSE);
  HWND wnd =
      CreateWindowExA(0, cls.lpszClassName, "Plain Window", style, 24, 24, frame.right - frame.left,
                      frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (!wnd) return 1;
  // A negative height asks for a character height in pixels: 19 px bold for the first eight
  // labels, 11 px for the rest.
  const OwnedFont label_font_owner(
      CreateFontA(-19, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma"));
  const OwnedFont text_font_owner(
      CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
  const WPARAM label_font = reinterpret_cast<WPARAM>(label_font_owner.get());
  const WPARAM text_font = reinterpret_cast<WPARAM>(text_font_owner.get());
  const char* texts[12] = {"X",   "Y",    "Z",   "12.00000", "-3.50000", "0.25000",
                           "RPM", "1200", "CNC", "v1.0",     "IDLE",     "host"};
  // Two columns 70 px apart and six rows 20 px apart; for example i = 5 lands at x 74, y 44.
  for (int i = 0; i < 12; ++i) {
    HWND label =
        CreateWindowExA(0, "STATIC", texts[i], WS_CHILD | WS_VISIBLE | SS_RIGHT, (i % 2) * 70 + 4,
                        (i / 2) * 20 + 4, 66, 18, wnd, nullptr, instance, nullptr);
    SendMessageA(label, WM_SETFONT, i < 8 ? label_font : text_font, FALSE);
  }
  // With the default width 162 the edit spans x 4 to 110 and the button x 114 to 158, both 30 px
  // above the bottom edge.
  HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "CONTROLLER",
                              WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 4, height - 30, width - 56,
                              24, wnd, nullptr, instance, nullptr);
  HWND button = CreateWindowExA(0, "BUTTON", "Set", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                width - 48, height - 30, 44, 24, wnd, nullptr, instance, nullptr);
  SendMessageA(edit, WM_SETFONT, text_font, FALSE);
  SendMessageA(button, WM_SETFONT, text_font, FALSE);
  ShowWindow(wnd, show);
  // Paints at once, so the update region is empty as soon as the window shows.
  UpdateWindow(wnd);
  MSG msg;
  // Stops on WM_QUIT (0) and on an error (-1).
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
