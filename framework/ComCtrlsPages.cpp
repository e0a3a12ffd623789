// TPageControl and TTabSheet: pages with tabs, only the chosen page shown.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "ComCtrls.h"
#include "Forms.h"
#include "Messages.h"

VODED_BEGIN_CLASS(TTabSheet)
    .Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex)
    .Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible)
    .Property("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex) VODED_END_CLASS

    VODED_BEGIN_CLASS(TPageControl)
    .Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage) VODED_END_CLASS

    TTabSheet::TTabSheet(TComponent* AOwner)
    : TWinControl(AOwner) {
  // A sheet takes child controls and paints in the button-face colour, not its parent's.
  FControlStyle = {csAcceptsControls};
  SetColor(clBtnFace);
  SetParentColor(false);
  // Shown when its page control makes it the active page.
  SetVisibleFlag(false);
}

TTabSheet::~TTabSheet() {
  Destroying();
  // Leaving the page control while it still has it lets the control pick another active page and
  // rebuild its tabs.
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) {
  // Only the parent changes here; the page control's Dispatch adds or drops the sheet from its
  // page list as children come and go.
  SetParent(Value);
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
  if (FPageControl) FPageControl->MovePage(this, Value);
}

int TTabSheet::TabIndex() const {
  // Counts only the pages before this one whose tabs show: with A shown, B hidden and C shown, C
  // gets tab 1 and B gets -1.
  if (!FPageControl || !FTabVisible) return -1;
  int index = 0;
  for (TTabSheet* page : FPageControl->FPages) {
    if (page == this) return index;
    if (page->FTabVisible) ++index;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool Value) {
  if (FTabVisible == Value) return;
  FTabVisible = Value;
  if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::CMTextChanged(TMessage& Message) {
  TWinControl::CMTextChanged(Message);
  if (FPageControl) FPageControl->UpdateTabs();
}

// ---------------------------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl() {
  Destroying();
  // The pages go with the other children; none of them reaches back here any more.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

void TPageControl::InsertPage(TTabSheet* Page) {
  // A page already in the list is not added twice.
  if (std::find(FPages.begin(), FPages.end(), Page) != FPages.end()) return;
  FPages.push_back(Page);
  Page->FPageControl = this;
  UpdateTabs();
  // While loading, no page is made active here; Loaded chooses one afterwards.
  if (!FActivePage && !ComponentState().Contains(csLoading) && Page->TabVisible())
    SetActivePage(Page);
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto it = std::find(FPages.begin(), FPages.end(), Page);
  if (it == FPages.end()) return;
  // The next page is found before the erase because FindNextPage locates Page in FPages to know
  // where to start.
  TTabSheet* next = Page == FActivePage ? FindNextPage(Page, true, true) : nullptr;
  FPages.erase(it);
  Page->FPageControl = nullptr;
  if (Page == FActivePage) {
    FActivePage = nullptr;
    // Page itself comes back when it holds the only visible tab, so nothing is activated then.
    if (next == Page) next = nullptr;
  }
  UpdateTabs();
  if (next) SetActivePage(next);
}

void TPageControl::MovePage(TTabSheet* Page, int Index) {
  auto it = std::find(FPages.begin(), FPages.end(), Page);
  if (it == FPages.end()) return;
  FPages.erase(it);
  // After the erase PageCount is one less, so any larger index appends: with 3 pages,
  // SetPageIndex(10) clamps to 2, the last place.
  Index = std::clamp(Index, 0, PageCount());
  FPages.insert(FPages.begin() + Index, Page);
  UpdateTabs();
}

void TPageControl::UpdateTabs() {
  // Skipped while the page control is being destroyed.
  if (ComponentState().Contains(csDestroying)) return;
  std::vector<TTabItem> items;
  for (TTabSheet* page : FPages)
    if (page->TabVisible()) items.push_back(TTabItem{page->Caption(), page->ImageIndex(), page});
  ReplaceTabs(items);
  // The tab positions may have shifted, so the selected tab is looked up again; a hidden-tab
  // active page selects none.
  SetTabIndex(FActivePage ? FActivePage->TabIndex() : -1);
}

TTabSheet* TPageControl::PageForTab(int TabIndex) const {
  if (TabIndex < 0 || TabIndex >= TabCount()) return nullptr;
  return static_cast<TTabSheet*>(TabItem(TabIndex).Data);
}

void TPageControl::SetActivePage(TTabSheet* Value) {
  // A page belonging to another page control is ignored.
  if (Value && Value->FPageControl != this) return;
  ShowActivePage(Value);
  SetTabIndex(Value ? Value->TabIndex() : -1);
}

void TPageControl::ShowActivePage(TTabSheet* Page) {
  if (Page == FActivePage) return;
  TTabSheet* old = FActivePage;
  FActivePage = Page;
  if (Page) {
    // The page is sized to the tab area before it is shown.
    Page->SetBoundsRect(DisplayRect());
    Page->BringToFront();
    Page->SetVisible(true);
  }
  if (old) {
    // The focus does not stay on a page that is going out of sight.
    const HWND focus = GetFocus();
    // The page control itself takes the focus only while it has a window and is visible.
    if (old->HandleAllocated() && focus &&
        (focus == old->Handle() || IsChild(old->Handle(), focus)) && HandleAllocated() &&
        IsWindowVisible(FHandle))
      SetFocus();
    old->SetVisible(false);
  }
}

int TPageControl::ActivePageIndex() const {
  return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int Value) {
  SetActivePage(Value >= 0 && Value < PageCount() ? Pages(Value) : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible) {
  const int count = PageCount();
  if (count == 0) return nullptr;
  auto it = std::find(FPages.begin(), FPages.end(), Current);
  // With Current not found, forward starts at the last page so the first step lands on page 0, and
  // backward starts at 0 so it lands on the last.
  int start =
      it == FPages.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(it - FPages.begin());
  int i = start;
  for (int step = 0; step < count; ++step) {
    // Adding count - 1 steps back one modulo count; the loop visits every page once, Current
    // itself last.
    i = (i + (GoForward ? 1 : count - 1)) % count;
    TTabSheet* page = FPages[static_cast<size_t>(i)];
    if (!CheckTabVisible || page->TabVisible()) return page;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* page = FindNextPage(FActivePage, GoForward, true);
  // CanChange lets the change be refused before anything moves.
  if (!page || page == FActivePage || !CanChange()) return;
  SetActivePage(page);
  // The base Change is called directly because the page is already shown.
  TCustomTabControl::Change();
}

void TPageControl::SelectNextTab(bool GoForward) {
  SelectNextPage(GoForward);
}

// The user chose a tab: its page comes up before OnChange.
void TPageControl::Change() {
  // No tab selected gives nullptr, which hides the active page.
  ShowActivePage(PageForTab(TabIndex()));
  TCustomTabControl::Change();
}

void TPageControl::AlignControls(TControl* AControl, RECT& Rect) {
  TCustomTabControl::AlignControls(AControl, Rect);
  // Every page, shown or not, takes the area the tab control leaves over.
  for (TTabSheet* page : FPages) page->SetBoundsRect(Rect);
}

void TPageControl::Loaded() {
  TCustomTabControl::Loaded();
  if (!FActivePage) {
    // A forward search from nullptr starts at page 0, so this is the first page whose tab shows.
    TTabSheet* first = FindNextPage(nullptr, true, true);
    if (first) SetActivePage(first);
  } else {
    // The tabs built while loading may not have selected the active page's tab.
    SetTabIndex(FActivePage->TabIndex());
  }
}

void TPageControl::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_CONTROLLISTCHANGE) {
    // WParam carries the control and a nonzero LParam means it was added.
    auto* control = reinterpret_cast<TControl*>(Message.WParam);
    if (Message.LParam) {
      if (auto* page = dynamic_cast<TTabSheet*>(control)) InsertPage(page);
    } else {
      // A page on its way out may be half destroyed: found by address alone.
      for (TTabSheet* page : FPages)
        if (static_cast<TControl*>(page) == control) {
          RemovePage(page);
          break;
        }
    }
  }
  // The base class still handles every message, this one included.
  TCustomTabControl::Dispatch(Message);
}
