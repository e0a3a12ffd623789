// Time from the click on a menu bar entry to its drop-down of 20 items drawn: the menu loop
// sends its owner WM_ENTERIDLE once nothing is left to do (every item painted), which ends the
// measurement and the menu. A form skinned by the skin manager (skinned menu bar, popup frame
// and owner-drawn items from the default skin) and the same form with the system's menu bar
// (the baseline) are opened in turns; prints the medians and their ratio.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Forms.h"
#include "Menus.h"
#include "SkinManager.h"
#include "Vuvadidform.h"
#include "wine_timing.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

namespace {

// Stands in front of a form's WindowProc and ends the menu when the loop goes idle.
struct IdleWatch {
  TForm* Form = nullptr;
  TWndMethod Saved;
  double End = 0;
  void Proc(TMessage& Message) {
    if (Message.Msg == WM_ENTERIDLE && Message.WParam == MSGF_MENU && End == 0) {
      End = voded::bench::Seconds();
      EndMenu();
    }
    Saved(Message);
  }
};

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

TForm* NewForm(const char* Caption, int Tag) {
  auto* form = new TForm(nullptr);
  form->SetTag(Tag);
  form->SetCaption(Caption);
  form->SetBounds(100, 100, 640, 480);
  auto* menu = new TMainMenu(form);
  auto* file = new TMenuItem(form);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  for (int i = 1; i <= 20; ++i) {
    auto* item = new TMenuItem(form);
    item->SetCaption(i % 5 == 0 ? std::string("-") : "Item number " + std::to_string(i));
    file->Add(item);
  }
  form->SetMenu(menu);
  form->Show();
  SetForegroundWindow(form->Handle());
  Pump();
  return form;
}

// Where a click opens the first entry: the skinned bar's button, or the system bar's entry.
LPARAM FirstEntry(TForm* Form) {
  RECT r{};
  TVuvAdidForm* skin = SkinManager ? SkinManager->FindSkinForm(Form->Handle()) : nullptr;
  if (skin && skin->FMenuBar && skin->FMenuBar->Button(0)) {
    RECT wr{};
    GetWindowRect(Form->Handle(), &wr);
    r = skin->FMenuBar->Button(0)->FRect;
    OffsetRect(&r, wr.left, wr.top);
  } else {
    GetMenuItemRect(Form->Handle(), GetMenu(Form->Handle()), 0, &r);
  }
  return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Milliseconds from the click to the idle, drop-down drawn; -1 when it did not go idle.
double OpenOnce(TForm* Form, IdleWatch& Watch) {
  Watch.End = 0;
  const LPARAM at = FirstEntry(Form);
  const double start = voded::bench::Seconds();
  SendMessageA(Form->Handle(), WM_NCLBUTTONDOWN, HTMENU, at);
  Pump();
  return Watch.End > 0 ? (Watch.End - start) * 1e3 : -1;
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V[V.size() / 2];
}

}  // namespace

int main() {
  std::ifstream in(VODED_DEFAULT_SKIN_BLOB, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (stored.size() <= 4) {
    std::printf("no default skin blob: nothing measured\n");
    return 1;
  }
  // The skin data component started as reading a form starts it: it makes the skin manager.
  TComponent holder(nullptr);
  auto* data = new TSkinData(&holder);
  TComponentLoader::BeginLoading(data);
  data->SkinControls = TSkinControlTypes{xcMainMenu, xcMenuItem};
  data->SetActive(true);
  TMemoryStream package;  // the blob's count leads the package
  package.WriteBuffer(stored.data() + 4, static_cast<int32_t>(stored.size() - 4));
  package.SetPosition(0);
  data->LoadFromStream(&package);
  TComponentLoader::EndReading(data);
  TComponentLoader::Loaded(data);

  // Tag 99 (the component's DisableTag) keeps the baseline form unskinned.
  TForm* plain = NewForm("System menu bar", data->DisableTag);
  TForm* skinned = NewForm("Skinned menu bar", 0);
  for (int i = 0; i < 50 && !(SkinManager && SkinManager->FindSkinForm(skinned->Handle())); ++i) {
    Pump();
    Sleep(20);
  }
  if (!SkinManager || !SkinManager->FindSkinForm(skinned->Handle())) {
    std::printf("the form was not skinned: nothing measured\n");
    return 1;
  }
  Pump();
  IdleWatch watches[2];
  TForm* forms[2] = {plain, skinned};
  for (int i = 0; i < 2; ++i) {
    watches[i].Form = forms[i];
    watches[i].Saved = forms[i]->WindowProc;
    forms[i]->WindowProc = MakeMethod<&IdleWatch::Proc>(&watches[i]);
  }
  std::vector<double> times[2];
  for (int round = 0; round < 17; ++round)
    for (int i = 0; i < 2; ++i) {
      SetForegroundWindow(forms[i]->Handle());
      Pump();
      const double ms = OpenOnce(forms[i], watches[i]);
      if (round > 1 && ms >= 0) times[i].push_back(ms);  // two rounds of warm-up
    }
  const double system = Median(times[0]), own = Median(times[1]);
  std::printf("%-52s %9.2f ms  (%zu opens)\n", "drop-down of 20 items, system menu bar (baseline)",
              system, times[0].size());
  std::printf("%-52s %9.2f ms  (%zu opens)\n", "drop-down of 20 items, skinned", own,
              times[1].size());
  std::printf("median: skinned %.2f ms, system %.2f ms, ratio %.2f\n", own, system,
              system > 0 ? own / system : 0.0);
  for (int i = 0; i < 2; ++i) forms[i]->WindowProc = watches[i].Saved;
  delete skinned;
  delete plain;
  return 0;
}
