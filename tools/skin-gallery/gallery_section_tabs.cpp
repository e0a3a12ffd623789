// The tabs, lists and media section: a page control in each tab position, button-style tabs,
// a page control whose tabs have close boxes, and a tab set wider than its control.
#include "ComCtrls.h"
#include "StdCtrls.h"
#include "Tabs.h"
#include "gallery_sections.h"

namespace {

constexpr int CloseBoxTag = 7777;  // a page control with this tag gets close boxes

TPageControl* Pages(TWinControl* Parent, int Left, int Top, int Width, int Height,
                    TTabPosition Position, const char* Name) {
  auto* pages = new TPageControl(Parent);
  pages->SetParent(Parent);
  pages->SetBounds(Left, Top, Width, Height);
  pages->SetTabPosition(Position);
  for (const char* caption : {"One", "Two", "Three"}) {
    auto* sheet = new TTabSheet(Parent);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
  }
  auto* label = new TLabel(Parent);
  label->SetParent(pages->Pages(0));
  label->SetBounds(8, 8, 100, 16);
  label->SetCaption(Name);
  return pages;
}

}  // namespace

int AddTabsSection(TWinControl* Parent, int Left, int Top) {
  Pages(Parent, Left, Top, 166, 96, tpTop, "Top");
  Pages(Parent, Left + 174, Top, 166, 96, tpBottom, "Bottom");
  Pages(Parent, Left, Top + 104, 166, 96, tpLeft, "Left");
  Pages(Parent, Left + 174, Top + 104, 166, 96, tpRight, "Right");
  TPageControl* buttons = Pages(Parent, Left, Top + 208, 166, 70, tpTop, "Buttons");
  buttons->SetStyle(tsButtons);
  buttons->SetActivePageIndex(1);
  TPageControl* closing = Pages(Parent, Left + 174, Top + 208, 166, 70, tpTop, "Close boxes");
  closing->SetTag(CloseBoxTag);

  auto* set = new TTabSet(Parent);
  set->SetParent(Parent);
  set->SetBounds(Left, Top + 286, 340, 21);
  for (const char* caption : {"Sheet 1", "Sheet 2", "Sheet 3", "Summary", "Notes", "Archive",
                              "Imports", "Exports", "Settings"})
    set->Tabs()->Add(caption);
  set->SetTabIndex(0);
  return 308;
}
