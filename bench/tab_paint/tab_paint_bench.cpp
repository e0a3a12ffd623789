// Time per paint of a page control with 12 tabs on a form skinned from the default skin
// against the same control on an unskinned form (the baseline), measured in the same run into
// a memory DC; prints the ratio. All tabs fit, so no scroll arrows.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "ComCtrls.h"
#include "Forms.h"
#include "SkinMessages.h"
#include "Vuvadidform.h"
#include "default_skin.h"
#include "paint_target.h"
#include "wine_timing.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

namespace {

// A shown form at Top with a page control of 12 tabs, the fourth chosen.
TForm* NewForm(int Top, TPageControl*& Pages) {
  auto* form = new TForm(nullptr);
  form->SetBounds(20, Top, 760, 200);
  Pages = new TPageControl(form);
  Pages->SetParent(form);
  Pages->SetBounds(8, 8, 730, 140);
  for (int i = 0; i < 12; ++i) {
    auto* sheet = new TTabSheet(form);
    sheet->SetCaption("Sheet " + std::to_string(i + 1));
    sheet->SetPageControl(Pages);
  }
  Pages->SetActivePageIndex(3);
  form->Show();
  return form;
}

double TimePaint(const char* Name, TWinControl* Control) {
  voded::bench::TPaintTarget target(Control->Width(), Control->Height());
  const HWND window = Control->Handle();
  return voded::bench::Run(
      Name, 500, [&] { SendMessageA(window, WM_PAINT, reinterpret_cast<WPARAM>(target.Dc), 0); });
}

}  // namespace

int main() {
  TSkinData data(nullptr);
  if (!voded::bench::LoadDefaultSkin(data)) return 1;
  data.SkinControls = TSkinControlTypes{xcTab};

  TPageControl *plainPages = nullptr, *skinnedPages = nullptr;
  std::unique_ptr<TForm> plain(NewForm(40, plainPages));
  std::unique_ptr<TForm> skinned(NewForm(280, skinnedPages));
  // Skinned the way the skin manager skins a form.
  auto* skin = new TVuvAdidForm(skinned.get());
  skin->FHandle = skinned->Handle();
  skin->FFormName = "TForm";
  skin->InitTform(&data, skinned.get());
  SendMessageA(skinned->Handle(), CN_SkinActive, 0, 1000);
  Application->ProcessMessages();
  if (SendMessageA(skinnedPages->Handle(), CN_SkinQuery, 0, 0) != 1) {
    std::printf("the page control was not skinned: nothing measured\n");
    return 1;
  }

  // The cases take turns over three rounds, each keeping its best median: the machine's load
  // moves between one case and the next.
  double system = 1e30, own = 1e30;
  for (int round = 0; round < 3; ++round) {
    system = std::min(system, TimePaint("page control, 12 tabs (baseline)", plainPages));
    own = std::min(own, TimePaint("skinned page control, 12 tabs", skinnedPages));
  }
  std::printf("WM_PAINT, best medians of 3 rounds:\n");
  std::printf("tab strip of 12 tabs: skinned %.1f us, system %.1f us; ratio %.2f\n", own, system,
              own / system);
  return 0;
}
