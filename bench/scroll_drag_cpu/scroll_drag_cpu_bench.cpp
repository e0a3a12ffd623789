// CPU time of the process while a scroll bar thumb is pressed and held still for 5 s, for the
// two drags the skin has: a memo's overlay (the system's own tracking runs) and a drop-down
// list's bar (the skin's own loop). The baseline is the program's own message loop left idle
// for as long, measured first in the same run. A timer lets the button go at the end.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "Forms.h"
#include "SkinScrollbar.h"
#include "StdCtrls.h"

namespace {

constexpr UINT kHoldMs = 5000;

double ProcessMs() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1.0;
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

HWND gReleaseTarget = nullptr;
bool gDone = false;

void CALLBACK Release(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  gDone = true;
  if (gReleaseTarget) PostMessageA(gReleaseTarget, WM_LBUTTONUP, 0, 0);
}

struct TResult {
  double CpuMs;
  double WallMs;
};

// Runs Body with a timer that ends the hold after kHoldMs; CPU and wall time of the process.
TResult Measure(HWND Target, const std::function<void()>& Body) {
  gReleaseTarget = Target;
  gDone = false;
  SetTimer(nullptr, 0, kHoldMs, &Release);
  const double cpu = ProcessMs();
  const DWORD start = GetTickCount();
  Body();
  return TResult{ProcessMs() - cpu, static_cast<double>(GetTickCount() - start)};
}

std::unique_ptr<TDataSkinObject> Solid(const char* Name, int Width, int Height, int Frames) {
  auto o = std::make_unique<TDataSkinObject>(Name);
  o->Bitmap->SetSize(Width * Frames, Height);
  RECT all{0, 0, Width * Frames, Height};
  FillRect(o->Bitmap->Canvas()->Handle(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  o->FrameCount = Frames;
  return o;
}

void Report(const char* Name, const TResult& R, const TResult& Baseline) {
  const double percent = 100.0 * R.CpuMs / R.WallMs;
  std::printf("scroll_drag_cpu: %-38s %7.1f ms CPU over %.1f s (%.3f%% of one core), %.2fx the idle loop\n",
              Name, R.CpuMs, R.WallMs / 1000.0, percent,
              Baseline.CpuMs > 0 ? R.CpuMs / Baseline.CpuMs : 0.0);
}

}  // namespace

int main() {
  const int a = GetSystemMetrics(SM_CXHSCROLL);
  TSkinData data(nullptr);
  data.Scrollbar = Solid("Scrollbar", a, a, ScrollFrameCount);
  data.VertScroll = Solid("VertScroll", a, 8, ScrollTrackFrameCount);
  data.VertScrollThumb = Solid("VertScrollThumb", a, 8, 3);
  data.Empty = 0;

  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->SetBounds(10, 10, 160, 120);
  memo->SetScrollBars(ssVertical);
  String text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
  memo->SetText(text);
  auto* skin = new TSkinScrollbar(memo);
  skin->InitScrollbar(memo, &data, nullptr, nullptr);

  HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 200, 10, 120,
                              100, form.Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  for (int i = 0; i < 200; ++i)
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  TComboxScrollBar listSkin(nullptr);
  listSkin.Inithwnd(list, &data, nullptr, nullptr);

  const TResult idle = Measure(nullptr, [] {
    MSG msg;
    while (!gDone && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  });

  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  GetScrollBarInfo(memo->Handle(), OBJID_VSCROLL, &info);
  const int grab = (info.xyThumbTop + info.xyThumbBottom) / 2;
  const TResult overlay = Measure(memo->Handle(), [&] {
    SendMessageA(skin->FVertBar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a / 2, grab));
  });

  GetScrollBarInfo(list, OBJID_VSCROLL, &info);
  const POINT at{(info.rcScrollBar.left + info.rcScrollBar.right) / 2,
                 info.rcScrollBar.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
  const TResult own = Measure(list, [&] {
    SendMessageA(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(at.x, at.y));
  });

  Report("baseline: idle message loop", idle, idle);
  Report("memo overlay, thumb held (system drag)", overlay, idle);
  Report("drop-down list, thumb held (own drag)", own, idle);
  const bool held = overlay.WallMs >= kHoldMs * 0.9 && own.WallMs >= kHoldMs * 0.9;
  if (!held) std::printf("scroll_drag_cpu: a drag ended before the timer: figures not valid\n");
  DestroyWindow(list);
  return held ? 0 : 1;
}
