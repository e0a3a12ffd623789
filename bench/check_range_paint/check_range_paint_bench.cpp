// Time per WM_PAINT (into a memory DC) of a check box, a radio button, a progress bar, a track
// bar and an up-down control skinned from the default skin, each beside a twin of the same
// size that keeps the system's look (the baseline), in the same run; prints the ratios.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "SkinChecks.h"
#include "SkinRanges.h"
#include "StdCtrls.h"
#include "wine_timing.h"
#include "default_skin.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

namespace {

// The form-skin stand-in: the control skins only ask it to list them.
class TBenchFormLink : public TSkinFormLink {
 public:
  bool AddControlList(TSkinControl*) override { return false; }
  void DeleteControl(TSkinControl*) override {}
  HWND FormHandle() const override { return nullptr; }
  int FormState() const override { return 1; }
  TCanvas* ControlCanvas() const override { return nullptr; }
  TComponent* FormComponent() override { return nullptr; }
};

// Median microseconds per WM_PAINT of Window into a memory DC of its size, over 5 rounds.
double TimePaint(const char* Name, HWND Window, int W, int H) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, W, H);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const int calls = 400;
  for (int i = 0; i < calls / 10; ++i)
    SendMessageA(Window, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);  // warm up
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) {
    const double t0 = voded::bench::Seconds();
    for (int i = 0; i < calls; ++i) SendMessageA(Window, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    GdiFlush();
    rounds.push_back((voded::bench::Seconds() - t0) / calls * 1e6);
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  std::sort(rounds.begin(), rounds.end());
  std::printf("%-52s %9.2f us/call  (min %.2f, max %.2f, %d calls x 5)\n", Name, rounds[2],
              rounds[0], rounds[4], calls);
  return rounds[2];
}

struct TKind {
  const char* Name;
  int W, H;
  std::function<TWinControl*(TComponent*)> Make;
  std::function<TSkinControl*(TControl*)> Skin;
};

template <class C>
std::function<TWinControl*(TComponent*)> Maker(const std::function<void(C*)>& Prepare = {}) {
  return [Prepare](TComponent* Owner) -> TWinControl* {
    auto* control = new C(Owner);
    if (Prepare) Prepare(control);
    return control;
  };
}

template <class S>
std::function<TSkinControl*(TControl*)> Skinner() {
  return [](TControl* Control) -> TSkinControl* { return new S(Control); };
}

}  // namespace

int main() {
  TSkinData data(nullptr);
  if (!voded::bench::LoadDefaultSkin(data)) return 1;

  TForm host(nullptr);
  host.SetBounds(0, 0, 400, 300);
  host.HandleNeeded();
  TBenchFormLink link;
  const std::vector<TKind> kinds = {
      {"check box (checked)", 120, 20, Maker<TCheckBox>([](TCheckBox* b) {
         b->SetCaption("Option");
         b->SetChecked(true);
       }),
       Skinner<TSkinCheckBox>()},
      {"radio button", 120, 20,
       Maker<TRadioButton>([](TRadioButton* r) { r->SetCaption("Option"); }),
       Skinner<TSkinRadioButton>()},
      {"progress bar (60%)", 200, 18,
       Maker<TProgressBar>([](TProgressBar* b) { b->SetPosition(60); }), Skinner<TSkinProgress>()},
      {"track bar", 200, 40, Maker<TTrackBar>([](TTrackBar* b) { b->SetPosition(4); }),
       Skinner<TSkinTrackBar>()},
      {"up-down", 17, 40, Maker<TUpDown>(), Skinner<TSkinUpDown>()},
  };
  for (const TKind& kind : kinds) {
    TWinControl* plain = kind.Make(&host);
    TWinControl* skinned = kind.Make(&host);
    for (TWinControl* c : {plain, skinned}) {
      c->SetParent(&host);
      c->SetBounds(10, 10, kind.W, kind.H);
      c->HandleNeeded();
    }
    kind.Skin(skinned)->Init(&link, &data, nullptr, false);
    char name[96];
    std::snprintf(name, sizeof name, "%s, system %dx%d", kind.Name, kind.W, kind.H);
    const double base = TimePaint(name, plain->Handle(), kind.W, kind.H);
    std::snprintf(name, sizeof name, "%s, skinned %dx%d", kind.Name, kind.W, kind.H);
    const double skin = TimePaint(name, skinned->Handle(), kind.W, kind.H);
    std::printf("%-52s %9.2fx\n", "  ratio skinned / system", skin / base);
    delete plain;
    delete skinned;
  }
  return 0;
}
