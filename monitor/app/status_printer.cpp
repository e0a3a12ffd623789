/*
 * Runs a hidden message-only window that the listener knows as its status window: a 100 ms timer
 * sends a status request each tick, and each WM_STATUS_CHANGED that the window receives writes one
 * timestamped snapshot line to standard output. RunStatusPrinter hands the window to
 * SetStatusWindow before the first print and the message loop. It sets the status window back to
 * null once the loop ends.
 */
#include "status_printer.h"

#include <windows.h>

#include <cstdio>

#include "mailslot.h"
#include "snapshot_text.h"
#include "status_listener.h"

namespace voded {
namespace {

constexpr UINT_PTR kRequestTimer = 1;
constexpr UINT kRequestIntervalMs = 100;

// The computer the requests go to: this one, as the window's default name is.
const char* RemoteComputer() {
  return OwnComputer().netbios;
}

void PrintSnapshot() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  // Without a standard output handle nothing is printed, and the window still runs.
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  char line[256];
  int n = std::snprintf(line, sizeof line, "%02u:%02u:%02u.%03u  ", now.wHour, now.wMinute,
                        now.wSecond, now.wMilliseconds);
  if (n < 0) return;
  std::size_t length = static_cast<std::size_t>(n);
  // The snapshot text gets the room left after the timestamp, less the two bytes kept for the CR
  // LF added below; a 14-character timestamp such as "12:34:56.789  " leaves 256 - 14 - 2 = 240
  // bytes.
  length += FormatSnapshotLine(GetStatusSnapshot(), line + length, sizeof line - length - 2);
  line[length++] = '\r';
  line[length++] = '\n';
  DWORD written = 0;
  WriteFile(out, line, static_cast<DWORD>(length), &written, nullptr);
}

LRESULT CALLBACK PrinterProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_STATUS_CHANGED:
      // wParam 2 and 1 come in pairs for one status change: print the pair once.
      if (wparam != kChangeStatusParsed) PrintSnapshot();
      return 0;
    case WM_TIMER:
      // Each tick asks this computer for its status, sending from this computer's NetBIOS name.
      if (wparam == kRequestTimer) SendStatusRequest(OwnComputer().netbios, RemoteComputer());
      return 0;
    case WM_DESTROY:
      // Posts WM_QUIT, which ends the GetMessageA loop in RunStatusPrinter.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

void RunStatusPrinter() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &PrinterProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "VodedStatusPrinter";
  // A failed registration returns at once, before anything is printed or any timer is set.
  if (!RegisterClassA(&wc)) return;
  // HWND_MESSAGE makes a message-only window, which is never shown but still receives posted and
  // timer messages.
  HWND window = CreateWindowExA(0, wc.lpszClassName, "VoDED Monitor", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                nullptr, wc.hInstance, nullptr);
  if (window == nullptr) return;
  SetStatusWindow(window);
  PrintSnapshot();  // unreachable until the first answer
  SetTimer(window, kRequestTimer, kRequestIntervalMs, nullptr);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  SetStatusWindow(nullptr);
}

}  // namespace voded
