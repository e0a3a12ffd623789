// Opens a terminal text window and feeds it lines: from its own timer with WM_TTY_APPEND,
// and from a second thread that posts heap texts with WM_TTY_APPEND_OWNED.
//   tty-demo [--quit-after MS]
// With --quit-after the demo closes itself and exits 0 when the window received text from
// both sources, 1 otherwise.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "tty_window.h"

namespace {

constexpr char kHostClass[] = "VodedTtyDemoHost";
// Timer ids on the host window: the first appends a line every 100 ms, the second closes the demo
// when --quit-after is set.
constexpr UINT_PTR kFeedTimer = 1;
constexpr UINT_PTR kQuitTimer = 2;

// Shared by HostProc, WinMain and the worker thread. Only `stop` is atomic, and the worker
// receives the tty handle as an argument.
struct Demo {
  HWND host = nullptr;
  HWND tty = nullptr;
  int lines = 0;
  std::atomic<bool> stop{false};
};

Demo g_demo;

void AppendLine(HWND tty, const char* text) {
  // SendMessageA returns only after the window has handled the message, so a stack buffer is valid
  // here. `wparam` is the length without the terminator.
  SendMessageA(tty, WM_TTY_APPEND, std::strlen(text), reinterpret_cast<LPARAM>(text));
}

// A host on another thread hands over heap texts that the window frees.
void FeedFromThread(HWND tty) {
  for (int i = 1; !g_demo.stop.load(); ++i) {
    // Each text is handed over only by a successful post. If the post fails, for example after the
    // window is gone, the text is freed here and the thread ends.
    char* text = static_cast<char*>(std::malloc(64));
    if (text == nullptr) return;
    const int n = std::snprintf(text, 64, "\r\n[worker] message %d", i);
    if (!PostMessageA(tty, WM_TTY_APPEND_OWNED, static_cast<WPARAM>(n),
                      reinterpret_cast<LPARAM>(text))) {
      std::free(text);
      return;
    }
    // At four posts a second, "[worker] message 2" arrives after about half a second.
    Sleep(250);
  }
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      if (g_demo.tty != nullptr) {
        // Keeps the tty filling the host's client area.
        MoveWindow(g_demo.tty, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      }
      return 0;
    case WM_SETFOCUS:
      if (g_demo.tty != nullptr) SetFocus(g_demo.tty);
      return 0;
    case WM_TIMER:
      if (wparam == kFeedTimer) {
        const int n = ++g_demo.lines;
        char line[80];
        std::snprintf(line, sizeof line, "\nline %d: X %.3f Y %.3f", n, n * 0.125, n * -0.5);
        AppendLine(g_demo.tty, line);
      } else if (wparam == kQuitTimer) {
        // Closing is posted, not done at once, so WinMain's message loop can read the window's
        // text first.
        PostMessageA(window, WM_CLOSE, 0, 0);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  unsigned quit_after = 0;
  if (const char* option = std::strstr(command_line, "--quit-after ")) {
    // 13 is the length of "--quit-after ". A missing or non-numeric value gives 0, which means the
    // demo runs until it is closed.
    quit_after = static_cast<unsigned>(std::strtoul(option + 13, nullptr, 10));
  }
  if (voded::RegisterTtyWindowClass(instance) == 0) return 2;
  WNDCLASSA wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.lpszClassName = kHostClass;
  if (RegisterClassA(&wc) == 0) return 2;

  g_demo.host = CreateWindowExA(0, kHostClass, "Terminal window demo - F1 saves the text",
                                WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 520, 300,
                                nullptr, nullptr, instance, nullptr);
  if (g_demo.host == nullptr) return 2;
  RECT client;
  GetClientRect(g_demo.host, &client);
  g_demo.tty =
      CreateWindowExA(0, voded::kTtyClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                      client.bottom, g_demo.host, nullptr, instance, nullptr);
  if (g_demo.tty == nullptr) return 2;
  AppendLine(g_demo.tty, "Terminal window demo\r\nlines arrive below; scroll up to pause");
  // With --quit-after the window is shown without being activated.
  ShowWindow(g_demo.host, quit_after != 0 ? SW_SHOWNOACTIVATE : show);
  SetTimer(g_demo.host, kFeedTimer, 100, nullptr);
  if (quit_after != 0) SetTimer(g_demo.host, kQuitTimer, quit_after, nullptr);

  std::thread worker(FeedFromThread, g_demo.tty);
  MSG msg;
  bool filled = false;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    // This runs after the quit timer has posted WM_CLOSE but before WM_CLOSE is handled, so the
    // tty still exists.
    if (msg.message == WM_TIMER && msg.wParam == kQuitTimer) {
      // Read the window before it goes: both feeds must have arrived.
      char text[16384];
      const std::size_t n = voded::TtyCopyText(g_demo.tty, text, sizeof text);
      const std::string_view view(text, n);
      filled = view.find("line 3:") != std::string_view::npos &&
               view.find("[worker] message 2") != std::string_view::npos;
    }
  }
  // The worker checks `stop` every 250 ms, so join waits at most about that long.
  g_demo.stop = true;
  worker.join();
  if (quit_after == 0) return 0;
  std::printf("tty-demo: %d lines fed, window %s\n", g_demo.lines, filled ? "filled" : "empty");
  return filled ? 0 : 1;
}
