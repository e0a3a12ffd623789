// Under Wine, in one process: what skinning costs the monitor's window, measured beside the
// same work unskinned.
//   1. creation of the monitor's form to its first complete paint, skinned (SkinData1 active)
//      and unskinned (SkinData1 switched off before the window shows);
//   2. activation to the last control skin attached (the form skin done with CN_SkinActive).
// The frame's own paint is measured by bench/form_frame.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Forms.h"
#include "SkinManager.h"
#include "form_monitor.h"
#include "wine_timing.h"

namespace {

using voded::bench::Seconds;

class NullLink : public voded::MonitorLink {
 public:
  void SetStatusWindow(HWND) override {}
  voded::StatusSnapshot Snapshot() override { return {}; }
  void SendStatusRequest(const char*, const char*) override {}
};

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

bool SkinDone(HWND Window) {
  TVuvAdidForm* skin = SkinManager ? SkinManager->FindSkinForm(Window) : nullptr;
  return skin && skin->FState == fsSkinned;
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

struct StartFigures {
  double ToFirstPaint = 0;         // ms, form creation to a window with nothing left to paint
  double ActivationToSkinned = 0;  // ms, Show to the form skin done (skinned runs only)
};

// One start of the monitor's form; Skinned false switches SkinData1 off before showing.
StartFigures StartMonitor(bool Skinned) {
  NullLink link;
  StartFigures figures;
  const double t0 = Seconds();
  auto* form = new TFormMonitor(Application, link);
  form->Timer1->SetEnabled(false);
  if (!Skinned) form->SkinData1->SetActive(false);
  const HWND window = form->Handle();
  const double shown = Seconds();
  form->Show();
  SetForegroundWindow(window);
  double skinned = -1;
  while (Seconds() - t0 < 30) {
    Pump();
    if (Skinned && skinned < 0 && SkinDone(window)) skinned = Seconds();
    if ((!Skinned || skinned >= 0) && !GetUpdateRect(window, nullptr, FALSE)) break;
    Sleep(0);
  }
  figures.ToFirstPaint = (Seconds() - t0) * 1000;
  if (skinned >= 0) figures.ActivationToSkinned = (skinned - shown) * 1000;
  SendMessageA(window, WM_CLOSE, 0, 0);
  Pump();
  return figures;
}

void BenchStart() {
  std::vector<double> skinned, plain, activation, baselineShow;
  StartMonitor(true);  // first use of fonts and caches
  for (int round = 0; round < 15; ++round) {
    StartFigures s = StartMonitor(true);
    skinned.push_back(s.ToFirstPaint);
    activation.push_back(s.ActivationToSkinned);
    plain.push_back(StartMonitor(false).ToFirstPaint);
  }
  const double ms = Median(skinned), base = Median(plain);
  std::printf("%-52s %9.2f ms   (n=%zu)\n", "monitor start to first paint, skinned", ms,
              skinned.size());
  std::printf("%-52s %9.2f ms   (n=%zu)\n", "monitor start to first paint, SkinData1 off", base,
              plain.size());
  std::printf("%-52s %9.2f x    (target <= 1.3)\n", "ratio skinned / unskinned", ms / base);
  std::printf("%-52s %9.2f ms   (n=%zu)\n", "activation to the last control skin attached",
              Median(activation), activation.size());
}

}  // namespace

int main() {
  BenchStart();
  return 0;
}
