#include "gallery_mdi.h"

#include <string>

namespace {

constexpr UINT kNewChild = 40001, kTile = 40002, kCascade = 40003, kClose = 40004;
constexpr char kFrameClass[] = "VodedGalleryMdiFrame";
constexpr char kChildClass[] = "VodedGalleryMdiChild";

HWND ClientOf(HWND Frame) {
  return reinterpret_cast<HWND>(GetWindowLongPtrA(Frame, GWLP_USERDATA));
}

HWND NewChild(HWND Client, bool Maximised) {
  static int made = 0;
  const std::string title = "Child " + std::to_string(++made);
  return CreateMDIWindowA(kChildClass, title.c_str(), Maximised ? WS_MAXIMIZE : 0, CW_USEDEFAULT,
                          CW_USEDEFAULT, 240, 150, Client, GetModuleHandleA(nullptr), 0);
}

LRESULT CALLBACK FrameProc(HWND Frame, UINT Msg, WPARAM WParam, LPARAM LParam) {
  HWND client = ClientOf(Frame);
  switch (Msg) {
    case WM_CREATE: {
      CLIENTCREATESTRUCT ccs{};
      ccs.hWindowMenu = GetSubMenu(GetMenu(Frame), 1);
      ccs.idFirstChild = 50000;
      client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                               WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, Frame, nullptr,
                               GetModuleHandleA(nullptr), &ccs);
      SetWindowLongPtrA(Frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(client));
      return client ? 0 : -1;
    }
    case WM_COMMAND:
      switch (LOWORD(WParam)) {
        case kNewChild:
          NewChild(client, false);
          return 0;
        case kTile:
          SendMessageA(client, WM_MDITILE, MDITILE_VERTICAL, 0);
          return 0;
        case kCascade:
          SendMessageA(client, WM_MDICASCADE, 0, 0);
          return 0;
        case kClose:
          PostMessageA(Frame, WM_CLOSE, 0, 0);
          return 0;
      }
      break;
  }
  return DefFrameProcA(Frame, client, Msg, WParam, LParam);
}

LRESULT CALLBACK ChildProc(HWND Child, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return DefMDIChildProcA(Child, Msg, WParam, LParam);
}

bool RegisterClasses() {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = kFrameClass;
    if (!RegisterClassA(&wc)) return false;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = kChildClass;
    return RegisterClassA(&wc) != 0;
  }();
  return registered;
}

HMENU MakeMenu() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, kNewChild, "&New child");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, kClose, "&Close");
  HMENU window = CreatePopupMenu();
  AppendMenuA(window, MF_STRING, kTile, "&Tile");
  AppendMenuA(window, MF_STRING, kCascade, "&Cascade");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
  return bar;
}

}  // namespace

HWND OpenMdiSample() {
  if (!RegisterClasses()) return nullptr;
  HMENU menu = MakeMenu();
  HWND frame = CreateWindowExA(0, kFrameClass, "MDI sample",
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 90, 90, 480, 320,
                               nullptr, menu, GetModuleHandleA(nullptr), nullptr);
  if (!frame) {
    DestroyMenu(menu);
    return nullptr;
  }
  NewChild(ClientOf(frame), false);
  NewChild(ClientOf(frame), true);
  SetForegroundWindow(frame);
  return frame;
}
