// Time per paint of a push button skinned from the default skin against the system's own
// button of the same size (the baseline), and of a skinned status bar against the system's,
// measured in the same run into a memory DC; prints the ratios.
#include <windows.h>

#include <cstdio>
#include <memory>

#include "ComCtrls.h"
#include "Forms.h"
#include "SkinBoxes.h"
#include "SkinButtons.h"
#include "StdCtrls.h"
#include "paint_target.h"
#include "wine_timing.h"
#include "default_skin.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

namespace {

double TimePaint(const char* Name, TWinControl* Control) {
  voded::bench::TPaintTarget target(Control->Width(), Control->Height());
  const HWND window = Control->Handle();
  return voded::bench::Run(
      Name, 2000, [&] { SendMessageA(window, WM_PAINT, reinterpret_cast<WPARAM>(target.Dc), 0); });
}

// Lets the shown form's first paints happen before timing.
void Pump() {
  MSG msg;
  for (int i = 0; i < 50; ++i) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
}

TStatusBar* NewStatusBar(TForm* Form, int Top) {
  auto* bar = new TStatusBar(Form);
  bar->SetAlign(alNone);
  bar->SetSizeGrip(false);
  bar->SetParent(Form);
  bar->SetBounds(0, Top, 300, 20);
  for (const char* text : {"Ready", "CNC", "12.50000"}) {
    TStatusPanel* panel = bar->Panels()->Add();
    panel->SetText(text);
    panel->SetWidth(90);
  }
  return bar;
}

}  // namespace

int main() {
  TSkinData data(nullptr);
  if (!voded::bench::LoadDefaultSkin(data)) return 1;

  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 320, 200);
  form->HandleNeeded();
  auto button = [&](int Top) {
    auto* b = new TButton(form.get());
    b->SetParent(form.get());
    b->SetBounds(10, Top, 75, 25);
    b->SetCaption("Set up");
    return b;
  };
  TButton* plain = button(10);
  TButton* skinned = button(40);
  (new TSkinButton(skinned))->Init(nullptr, &data, nullptr, false);
  const double system = TimePaint("WM_PAINT, system push button 75x25 (baseline)", plain);
  const double own = TimePaint("WM_PAINT, skinned push button 75x25", skinned);
  std::printf("push button: skinned %.1f us, system %.1f us, ratio %.2f (target <= 2)\n", own,
              system, own / system);

  TStatusBar* plainBar = NewStatusBar(form.get(), 80);
  TStatusBar* skinnedBar = NewStatusBar(form.get(), 110);
  (new TSkinStatusBar(skinnedBar))->Init(nullptr, &data, nullptr, false);
  const double systemBar = TimePaint("WM_PAINT, system status bar 300x20, hidden", plainBar);
  // Wine's status bar draws next to nothing while its window is hidden: the fair baseline is
  // the bar shown.
  form->Show();
  Pump();
  const double shownBar =
      TimePaint("WM_PAINT, system status bar 300x20, shown (baseline)", plainBar);
  const double ownBar = TimePaint("WM_PAINT, skinned status bar 300x20, shown", skinnedBar);
  std::printf("status bar: skinned %.1f us, system shown %.1f us (hidden %.1f us), ratio %.2f\n",
              ownBar, shownBar, systemBar, ownBar / shownBar);
  return 0;
}
