// Two MDI programs of plain Win32 windows in one process: one skinned by the skin manager
// (frame, menu bar and every child's frame from the default skin), and the same program under
// class names with "Preview" in them, which the manager does not skin without xoPreview (the
// baseline). Measured in turns (which goes first alternates by round), medians and their ratio
// printed:
// - maximising one child among five and restoring it, each until every window is painted;
// - tiling twenty children, until the last child is painted.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SkinManager.h"
#include "Vuvadidform.h"
#include "wine_timing.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

namespace {

LRESULT CALLBACK FrameProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return DefFrameProcA(Window, FindWindowExA(Window, nullptr, "MDIClient", nullptr), Msg, WParam,
                       LParam);
}

LRESULT CALLBACK ChildProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return DefMDIChildProcA(Window, Msg, WParam, LParam);
}

void Register(const char* Name, WNDPROC Proc) {
  WNDCLASSA wc{};
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = Name;
  RegisterClassA(&wc);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

struct Program {
  const char* Name = "";
  std::string ChildClass;
  HWND Frame = nullptr, Client = nullptr;
  std::vector<HWND> Children;
};

void Open(Program& P, const char* FrameClass, int X) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 1, "&New");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  HMENU window = CreatePopupMenu();
  AppendMenuA(window, MF_STRING, 2, "&Tile");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
  P.Frame = CreateWindowExA(0, FrameClass, P.Name, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, X, 20,
                            640, 520, nullptr, bar, GetModuleHandleA(nullptr), nullptr);
  CLIENTCREATESTRUCT ccs{window, 50000};
  P.Client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                             WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, P.Frame, nullptr,
                             GetModuleHandleA(nullptr), &ccs);
  ShowWindow(P.Frame, SW_SHOW);
  SetForegroundWindow(P.Frame);
  Pump();
}

void AddChildren(Program& P, int Count) {
  for (int i = static_cast<int>(P.Children.size()); i < Count; ++i)
    P.Children.push_back(CreateMDIWindowA(
        P.ChildClass.c_str(), ("Document " + std::to_string(i + 1)).c_str(), WS_VISIBLE,
        10 + 20 * (i % 10), 10 + 20 * (i % 10), 240, 180, P.Client, GetModuleHandleA(nullptr), 0));
  for (int i = 0; i < 20; ++i) {
    Pump();
    Sleep(10);
  }
}

// Pumps until no window of the program waits to be painted.
void PaintAll(const Program& P) {
  for (int guard = 0; guard < 1000; ++guard) {
    Pump();
    bool pending =
        GetUpdateRect(P.Frame, nullptr, FALSE) || GetUpdateRect(P.Client, nullptr, FALSE);
    for (HWND child : P.Children) pending = pending || GetUpdateRect(child, nullptr, FALSE);
    if (!pending && !HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT))) return;
  }
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V[V.size() / 2];
}

void Report(const char* What, const std::vector<double> (&Times)[2]) {
  const double plain = Median(Times[0]), skinned = Median(Times[1]);
  std::printf("%-56s %9.2f ms  (%zu runs)\n", (std::string(What) + ", system (baseline)").c_str(),
              plain, Times[0].size());
  std::printf("%-56s %9.2f ms  (%zu runs)\n", (std::string(What) + ", skinned").c_str(), skinned,
              Times[1].size());
  std::printf("median: skinned %.2f ms, system %.2f ms, ratio %.2f\n", skinned, plain,
              plain > 0 ? skinned / plain : 0.0);
}

}  // namespace

int main() {
  std::ifstream in(VODED_DEFAULT_SKIN_BLOB, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (stored.size() <= 4) {
    std::printf("no default skin blob: nothing measured\n");
    return 1;
  }
  Register("BenchMdiFrame", FrameProc);
  Register("BenchMdiChild", ChildProc);
  Register("BenchPreviewMdiFrame", FrameProc);
  Register("BenchPreviewMdiChild", ChildProc);

  // The skin data component started as reading a form starts it: it makes the skin manager,
  // which skins the program's windows as they are activated and its MDI children as they are
  // created; "preview" windows it leaves alone.
  TComponent holder(nullptr);
  auto* data = new TSkinData(&holder);
  TComponentLoader::BeginLoading(data);
  data->SkinFormtype = sfMainform;
  data->Options.Exclude(xoPreview);  // "preview" windows stay the system's
  data->SkinControls = TSkinControlTypes{xcMainMenu, xcMenuItem};
  data->SetActive(true);
  TMemoryStream package;  // the blob's count leads the package
  package.WriteBuffer(stored.data() + 4, static_cast<int32_t>(stored.size() - 4));
  package.SetPosition(0);
  data->LoadFromStream(&package);
  TComponentLoader::EndReading(data);
  TComponentLoader::Loaded(data);

  Program programs[2];
  programs[0].Name = "System MDI";
  programs[0].ChildClass = "BenchPreviewMdiChild";
  programs[1].Name = "Skinned MDI";
  programs[1].ChildClass = "BenchMdiChild";
  Open(programs[0], "BenchPreviewMdiFrame", 10);
  Open(programs[1], "BenchMdiFrame", 660);
  for (Program& p : programs) AddChildren(p, 5);
  if (!SkinManager || !SkinManager->FindSkinForm(programs[1].Frame) ||
      SkinManager->GetMDIChildNum() != 5 || SkinManager->FindSkinForm(programs[0].Frame)) {
    std::printf(
        "the programs were not skinned as meant (frame %d, children %d, baseline %d): "
        "nothing measured\n",
        SkinManager && SkinManager->FindSkinForm(programs[1].Frame),
        SkinManager ? SkinManager->GetMDIChildNum() : -1,
        SkinManager && SkinManager->FindSkinForm(programs[0].Frame));
    return 1;
  }

  // Maximise and restore the third of five children.
  std::vector<double> cycle[2];
  for (int round = 0; round < 17; ++round)
    for (int turn = 0; turn < 2; ++turn) {
      const int i = (turn + round) % 2;
      Program& p = programs[i];
      SetForegroundWindow(p.Frame);
      PaintAll(p);
      HWND child = p.Children[2];
      const double start = voded::bench::Seconds();
      SendMessageA(p.Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
      PaintAll(p);
      SendMessageA(p.Client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
      PaintAll(p);
      const double ms = (voded::bench::Seconds() - start) * 1e3;
      if (round > 1) cycle[i].push_back(ms);  // two rounds of warm-up
    }
  Report("maximise and restore one child among 5", cycle);

  // Tile twenty children (cascaded between runs, not measured).
  for (Program& p : programs) AddChildren(p, 20);
  std::vector<double> tile[2];
  for (int round = 0; round < 12; ++round)
    for (int turn = 0; turn < 2; ++turn) {
      const int i = (turn + round) % 2;
      Program& p = programs[i];
      SetForegroundWindow(p.Frame);
      SendMessageA(p.Client, WM_MDICASCADE, 0, 0);
      PaintAll(p);
      const double start = voded::bench::Seconds();
      SendMessageA(p.Client, WM_MDITILE, round % 2 ? MDITILE_VERTICAL : MDITILE_HORIZONTAL, 0);
      PaintAll(p);
      const double ms = (voded::bench::Seconds() - start) * 1e3;
      if (round > 1) tile[i].push_back(ms);
    }
  Report("tile 20 children until the last is painted", tile);

  for (Program& p : programs) DestroyWindow(p.Frame);
  Pump();
  return 0;
}
