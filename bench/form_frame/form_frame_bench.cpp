// Time per WM_NCPAINT of a framework form: skinned with the default skin (borders, title strip,
// caption text, icon and caption buttons, and a 6-entry menu bar in the last case), and the same
// form with the system's frame (the baseline), measured in the same run at 400 x 300 and
// 640 x 480; prints the ratios.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "Forms.h"
#include "Menus.h"
#include "SkinMessages.h"
#include "Vuvadidform.h"
#include "wine_timing.h"
#include "default_skin.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

namespace {

TForm* NewForm(const char* Caption) {
  auto* form = new TForm(nullptr);
  form->SetCaption(Caption);
  form->SetBounds(100, 100, 400, 300);
  form->Show();
  SetForegroundWindow(form->Handle());
  return form;
}

// Median microseconds per WM_NCPAINT of Form's window (the whole frame), over 5 rounds.
double TimeNcPaint(const char* Name, TForm* Form) {
  HWND window = Form->Handle();
  const int calls = 500;
  for (int i = 0; i < calls / 10; ++i) SendMessageA(window, WM_NCPAINT, 1, 0);  // warm up
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) {
    double t0 = voded::bench::Seconds();
    for (int i = 0; i < calls; ++i) SendMessageA(window, WM_NCPAINT, 1, 0);
    GdiFlush();
    rounds.push_back((voded::bench::Seconds() - t0) / calls * 1e6);
  }
  std::sort(rounds.begin(), rounds.end());
  std::printf("%-52s %9.2f us/call  (min %.2f, max %.2f, %d calls x 5)\n", Name, rounds[2],
              rounds[0], rounds[4], calls);
  return rounds[2];
}

// Skins Form's window with Data the way the skin manager does.
void SkinForm(TForm* Form, TSkinData& Data) {
  auto* skin = new TVuvAdidForm(Form);
  skin->FHandle = Form->Handle();
  skin->FFormName = "TForm";
  skin->InitTform(&Data, Form);
  SendMessageA(Form->Handle(), CN_SkinActive, 0, 1000);
}

// A main menu of six entries, each with one item, on Form.
void GiveMenu(TForm* Form) {
  auto* menu = new TMainMenu(Form);
  for (const char* caption : {"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}) {
    auto* entry = new TMenuItem(Form);
    entry->SetCaption(caption);
    auto* item = new TMenuItem(Form);
    item->SetCaption("Item");
    entry->Add(item);
    menu->Items()->Add(entry);
  }
  Form->SetMenu(menu);
}

}  // namespace

int main() {
  TSkinData data(nullptr);
  if (!voded::bench::LoadDefaultSkin(data)) return 1;
  data.SkinControls = TSkinControlTypes{xcMainMenu};

  TForm* plain = NewForm("System frame");
  TForm* skinned = NewForm("Skinned frame");
  SkinForm(skinned, data);
  TForm* plainMenu = NewForm("System frame and menu bar");
  GiveMenu(plainMenu);
  TForm* skinnedMenu = NewForm("Skinned frame and menu bar");
  GiveMenu(skinnedMenu);
  SkinForm(skinnedMenu, data);
  struct TCase {
    const char* What;
    TForm* Plain;
    TForm* Skinned;
    int W, H;
    int TargetUs;
  };
  for (const TCase& c :
       {TCase{"caption", plain, skinned, 400, 300, 1000},
        TCase{"caption", plain, skinned, 640, 480, 2000},
        TCase{"caption, 6-entry menu bar", plainMenu, skinnedMenu, 640, 480, 2000}}) {
    for (TForm* form : {c.Plain, c.Skinned})
      SetWindowPos(form->Handle(), nullptr, 0, 0, c.W, c.H,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    char name[96];
    std::snprintf(name, sizeof name, "WM_NCPAINT, system frame %dx%d (baseline)", c.W, c.H);
    double system = TimeNcPaint(name, c.Plain);
    std::snprintf(name, sizeof name, "WM_NCPAINT, skinned: %s %dx%d", c.What, c.W, c.H);
    double own = TimeNcPaint(name, c.Skinned);
    std::printf(
        "median %dx%d (%s): skinned %.1f us, system %.1f us, ratio %.2f (target: skinned < %d "
        "us)\n",
        c.W, c.H, c.What, own, system, own / system, c.TargetUs);
  }
  for (TForm* form : {skinnedMenu, plainMenu, skinned, plain}) delete form;
  return 0;
}
