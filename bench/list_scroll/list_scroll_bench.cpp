// Time per page of a report-view list view of 100,000 owner-data rows scrolled one page down
// and repainted on screen (the list, its header and, when skinned, its scroll bar overlays),
// on a form skinned from the default skin against the same list on an unskinned form (the
// baseline), in the same run; prints the ratio.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "ComCtrls.h"
#include "Forms.h"
#include "SkinMessages.h"
#include "Vuvadidform.h"
#include "default_skin.h"
#include "wine_timing.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

namespace {

constexpr int Rows = 100000;

// Fills each row as the list draws it.
struct TRowSource {
  void Data(TObject*, TListItem* Item) {
    const int row = Item->Index();
    Item->SetCaption("Part " + IntToStr(row + 1));
    Item->SubItems()->Add(IntToStr((row * 37) % 1000) + " mm");
    Item->SubItems()->Add(row % 2 ? "Steel" : "Brass");
  }
};

// A shown form at Left with the list in report view.
TForm* NewForm(int Left, TRowSource* Source, TListView*& List) {
  auto* form = new TForm(nullptr);
  form->SetBounds(Left, 40, 420, 340);
  List = new TListView(form);
  List->SetParent(form);
  List->SetBounds(8, 8, 390, 280);
  List->SetViewStyle(vsReport);
  for (const char* caption : {"Part", "Length", "Material"}) {
    TListColumn* column = List->Columns()->Add();
    column->SetCaption(caption);
    column->SetWidth(110);
  }
  List->OnData = MakeMethod<&TRowSource::Data>(Source);
  List->SetOwnerData(true);
  List->Items()->SetCount(Rows);
  form->Show();
  return form;
}

double TimeScroll(const char* Name, TListView* List, TForm* Form) {
  const HWND list = List->Handle(), form = Form->Handle();
  SendMessageA(list, WM_VSCROLL, SB_TOP, 0);
  RedrawWindow(form, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return voded::bench::Run(Name, 200, [&] {
    const int page = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    if (static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)) + 2 * page >= Rows)
      SendMessageA(list, WM_VSCROLL, SB_TOP, 0);
    SendMessageA(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    RedrawWindow(form, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  });
}

}  // namespace

int main() {
  TSkinData data(nullptr);
  if (!voded::bench::LoadDefaultSkin(data)) return 1;
  data.SkinControls = TSkinControlTypes{xcScrollbar, xcPanel};

  TRowSource source;
  TListView *plainList = nullptr, *skinnedList = nullptr;
  std::unique_ptr<TForm> plain(NewForm(20, &source, plainList));
  std::unique_ptr<TForm> skinned(NewForm(460, &source, skinnedList));
  // Skinned the way the skin manager skins a form.
  auto* skin = new TVuvAdidForm(skinned.get());
  skin->FHandle = skinned->Handle();
  skin->FFormName = "TForm";
  skin->InitTform(&data, skinned.get());
  SendMessageA(skinned->Handle(), CN_SkinActive, 0, 1000);
  Application->ProcessMessages();
  if (SendMessageA(skinnedList->Handle(), CN_SkinQuery, 0, 0) != 1) {
    std::printf("the list view was not skinned: nothing measured\n");
    return 1;
  }

  // The cases take turns over three rounds, each keeping its best median: the machine's load
  // moves between one case and the next.
  double system = 1e30, own = 1e30;
  for (int round = 0; round < 3; ++round) {
    system =
        std::min(system, TimeScroll("list view, a page down (baseline)", plainList, plain.get()));
    own = std::min(own, TimeScroll("skinned list view, a page down", skinnedList, skinned.get()));
  }
  std::printf("page down and repaint, best medians of 3 rounds:\n");
  std::printf("list view of 100,000 owner-data rows: skinned %.1f us, system %.1f us; ratio %.2f\n",
              own, system, own / system);
  return 0;
}
