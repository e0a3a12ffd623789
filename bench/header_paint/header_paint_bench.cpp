// Time per paint of a header control of 8 sections on a form skinned from the default skin
// against the same header on an unskinned form (the baseline), measured in the same run into
// a memory DC; prints the ratio.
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

// A shown form at Top with a header of 8 sections of 70 pixels, some room after the last.
TForm* NewForm(int Top, THeaderControl*& Header) {
  auto* form = new TForm(nullptr);
  form->SetBounds(20, Top, 640, 120);
  Header = new THeaderControl(form);
  Header->SetParent(form);
  Header->SetAlign(alNone);
  Header->SetBounds(8, 8, 600, 20);
  const TAlignment alignments[] = {taLeftJustify, taRightJustify, taCenter};
  for (int i = 0; i < 8; ++i) {
    THeaderSection* section = Header->Sections()->Add();
    section->SetText("Column " + std::to_string(i + 1));
    section->SetWidth(70);
    section->SetAlignment(alignments[i % 3]);
  }
  form->Show();
  return form;
}

double TimePaint(const char* Name, TWinControl* Control) {
  voded::bench::TPaintTarget target(Control->Width(), Control->Height());
  const HWND window = Control->Handle();
  return voded::bench::Run(
      Name, 1000, [&] { SendMessageA(window, WM_PAINT, reinterpret_cast<WPARAM>(target.Dc), 0); });
}

}  // namespace

int main() {
  TSkinData data(nullptr);
  if (!voded::bench::LoadDefaultSkin(data)) return 1;
  data.SkinControls = TSkinControlTypes{xcPanel};

  THeaderControl *plainHeader = nullptr, *skinnedHeader = nullptr;
  std::unique_ptr<TForm> plain(NewForm(40, plainHeader));
  std::unique_ptr<TForm> skinned(NewForm(200, skinnedHeader));
  // Skinned the way the skin manager skins a form.
  auto* skin = new TVuvAdidForm(skinned.get());
  skin->FHandle = skinned->Handle();
  skin->FFormName = "TForm";
  skin->InitTform(&data, skinned.get());
  SendMessageA(skinned->Handle(), CN_SkinActive, 0, 1000);
  Application->ProcessMessages();
  if (SendMessageA(skinnedHeader->Handle(), CN_SkinQuery, 0, 0) != 1) {
    std::printf("the header was not skinned: nothing measured\n");
    return 1;
  }

  // The cases take turns over three rounds, each keeping its best median: the machine's load
  // moves between one case and the next.
  double system = 1e30, own = 1e30;
  for (int round = 0; round < 3; ++round) {
    system = std::min(system, TimePaint("header, 8 sections (baseline)", plainHeader));
    own = std::min(own, TimePaint("skinned header, 8 sections", skinnedHeader));
  }
  std::printf("WM_PAINT, best medians of 3 rounds:\n");
  std::printf("header of 8 sections: skinned %.1f us, system %.1f us; ratio %.2f\n", own, system,
              own / system);
  return 0;
}
