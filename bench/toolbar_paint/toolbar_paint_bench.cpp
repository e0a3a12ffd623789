// Time per paint of a tool bar with ten buttons (half of them shown pressed) on a form skinned
// from the default skin, against the same bar on an unskinned form (the baseline), measured in
// the same run into a memory DC; prints the ratios. The skinned bar is measured with its own
// background kept (the skin's default) and with the skin's [Toolbar] picture behind it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "ComCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "SkinMessages.h"
#include "Vuvadidform.h"
#include "default_skin.h"
#include "paint_target.h"
#include "wine_timing.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

namespace {

// A shown form at Left with a flat tool bar of ten buttons, every other one pressed.
TForm* NewForm(int Left, TImageList*& Images, TToolBar*& Bar) {
  auto* form = new TForm(nullptr);
  form->SetBounds(Left, 100, 420, 160);
  Images = new TImageList(form);
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(16, 16);
  picture.Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(40, 90, 200)));
  picture.Canvas()->FillRect(RECT{2, 2, 14, 14});
  Images->Add(&picture, nullptr);
  Bar = new TToolBar(form);
  Bar->SetParent(form);
  Bar->SetFlat(true);
  Bar->SetImages(Images);
  for (int i = 0; i < 10; ++i) {
    auto* button = new TToolButton(form);
    button->SetImageIndex(0);
    button->SetParent(Bar);
    button->SetDown(i % 2 == 1);
  }
  form->Show();
  return form;
}

// Handlers that draw nothing: what the bar's custom-draw events cost by themselves.
struct TEmptyHandlers {
  void Bar(TToolBar*, const TRect&, bool&) {}
  void Button(TToolBar*, TToolButton*, TCustomDrawState, bool&) {}
};

double TimePrint(const char* Name, TToolBar* Bar) {
  voded::bench::TPaintTarget target(Bar->ClientWidth(), Bar->ClientHeight());
  const HWND window = Bar->Handle();
  return voded::bench::Run(Name, 1000, [&] {
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target.Dc),
                 PRF_CLIENT | PRF_ERASEBKGND);
  });
}

}  // namespace

int main() {
  TSkinData data(nullptr);
  if (!voded::bench::LoadDefaultSkin(data)) return 1;
  data.SkinControls = TSkinControlTypes{xcToolbar};

  TImageList *plainImages = nullptr, *skinnedImages = nullptr;
  TToolBar *plainBar = nullptr, *skinnedBar = nullptr;
  std::unique_ptr<TForm> plain(NewForm(20, plainImages, plainBar));
  std::unique_ptr<TForm> skinned(NewForm(460, skinnedImages, skinnedBar));
  // Skinned the way the skin manager skins a form.
  auto* skin = new TVuvAdidForm(skinned.get());
  skin->FHandle = skinned->Handle();
  skin->FFormName = "TForm";
  skin->InitTform(&data, skinned.get());
  SendMessageA(skinned->Handle(), CN_SkinActive, 0, 1000);
  Application->ProcessMessages();
  if (!skinnedBar->OnCustomDrawButton) {
    std::printf("the tool bar was not skinned: nothing measured\n");
    return 1;
  }

  TImageList* emptyImages = nullptr;
  TToolBar* emptyBar = nullptr;
  std::unique_ptr<TForm> emptyForm(NewForm(20, emptyImages, emptyBar));
  emptyForm->SetTop(300);
  TEmptyHandlers empty;
  emptyBar->OnCustomDraw = MakeMethod<&TEmptyHandlers::Bar>(&empty);
  emptyBar->OnCustomDrawButton = MakeMethod<&TEmptyHandlers::Button>(&empty);

  // The cases take turns over three rounds, each keeping its best median: the machine's load
  // moves between one case and the next.
  double system = 1e30, own = 1e30, picture = 1e30, events = 1e30;
  for (int round = 0; round < 3; ++round) {
    system = std::min(system, TimePrint("tool bar, 10 buttons (baseline)", plainBar));
    data.Options.Include(xoToolbarBK);
    own = std::min(own, TimePrint("skinned tool bar, own background", skinnedBar));
    data.Options.Exclude(xoToolbarBK);
    picture = std::min(picture, TimePrint("skinned tool bar, [Toolbar] picture", skinnedBar));
    events = std::min(events, TimePrint("tool bar, empty custom-draw handlers", emptyBar));
  }
  std::printf("WM_PRINTCLIENT, best medians of 3 rounds:\n");
  std::printf("tool bar, empty handlers: %.1f us, ratio %.2f to the baseline\n", events,
              events / system);
  std::printf(
      "tool bar: skinned %.1f us, with the skin's background %.1f us, system %.1f us; "
      "ratios %.2f and %.2f\n",
      own, picture, system, own / system, picture / system);
  return 0;
}
