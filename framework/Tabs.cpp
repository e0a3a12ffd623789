// TTabSet and its scroller.
#include "Tabs.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "ComCtrls.h"
#include "GdiHandles.h"
#include "Messages.h"

VODED_CLASS(TTabScroller)

VODED_BEGIN_CLASS(TTabSet)
    .Property("Tabs", &TTabSet::Tabs, &TTabSet::SetTabs)
    .Property("TabIndex", &TTabSet::TabIndex, &TTabSet::SetTabIndex)
    .Property("FirstIndex", &TTabSet::FirstIndex, &TTabSet::SetFirstIndex)
    .Property("StartMargin", &TTabSet::StartMargin, &TTabSet::SetStartMargin)
    .Property("EndMargin", &TTabSet::EndMargin, &TTabSet::SetEndMargin)
    .Property("SelectedColor", &TTabSet::SelectedColor, &TTabSet::SetSelectedColor)
    .Property("UnselectedColor", &TTabSet::UnselectedColor, &TTabSet::SetUnselectedColor)
    .Property("OnChange", &TTabSet::OnChange) VODED_END_CLASS

    TTabScroller::TTabScroller(TComponent* AOwner)
    : TWinControl(AOwner) {
  // The width is the set's ScrollerWidth, the same value Layout uses to place it.
  SetBounds(0, 0, TTabSet::ScrollerWidth, 15);
}

void TTabScroller::CreateParams(TCreateParams& Params) {
  // The up-down class is registered before the params name it.
  EnsureCommonControl(ICC_UPDOWN_CLASS);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = UPDOWN_CLASSA;
  Params.Style |= UDS_HORZ;
}

void TTabScroller::CreateWindowDone() {
  // The range is 0..FMax; SetRange calls this again to update a window that already exists.
  SendMessageA(FHandle, UDM_SETRANGE32, 0, FMax);
  SendMessageA(FHandle, UDM_SETPOS32, 0, FPosition);
}

void TTabScroller::SetRange(int Max, int Position) {
  FMax = std::max(Max, 0);
  // A negative Max becomes 0, and the position is kept within 0..Max.
  FPosition = std::clamp(Position, 0, FMax);
  if (HandleAllocated()) CreateWindowDone();
}

void TTabScroller::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_HSCROLL) {
    // The position is asked without an error flag: with no buddy Wine reports every read as
    // failed.
    if (LOWORD(Message.WParam) == SB_THUMBPOSITION && HandleAllocated()) {
      FPosition = static_cast<int>(SendMessageA(FHandle, UDM_GETPOS32, 0, 0));
      // The new position becomes the set's first shown tab, which lays the tabs out again.
      if (auto* set = dynamic_cast<TTabSet*>(Parent())) set->SetFirstIndex(FPosition);
    }
    Message.Result = 0;
    return;
  }
  TWinControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------

TTabSet::TTabSet(TComponent* AOwner)
    : TCustomControl(AOwner), FTabs(std::make_unique<TStringList>()) {
  FControlStyle = {csDoubleClicks, csOpaque};
  SetBounds(0, 0, 185, 21);
  SetColor(clBtnFace);
  SetParentColor(false);
  // Any change to the tab list re-checks the indices and lays the tabs out again.
  FTabs->OnChange = MakeMethod<&TTabSet::TabsChanged>(this);
  // The first component the set owns, so that whoever skins the set finds it.
  FScroller = new TTabScroller(this);
  // It stays hidden until Layout finds that the tabs do not fit.
  FScroller->SetVisible(false);
  FScroller->SetParent(this);
}

TTabSet::~TTabSet() {
  // The hook is removed here, before FTabs is destroyed after this body runs, so the list no
  // longer calls into this set.
  FTabs->OnChange = TNotifyEvent();
}

TStrings* TTabSet::Tabs() const {
  return FTabs.get();
}

void TTabSet::SetTabs(TStrings* Value) {
  if (Value) FTabs->Assign(Value);
}

void TTabSet::TabsChanged(TObject*) {
  // Indices past the end are pulled back: TabIndex to the last tab, or -1 when the list is empty,
  // and FirstIndex to the last tab or 0.
  if (FTabIndex >= FTabs->Count()) FTabIndex = FTabs->Count() - 1;
  if (FFirstIndex >= FTabs->Count()) FFirstIndex = std::max(FTabs->Count() - 1, 0);
  Layout();
  Invalidate();
}

void TTabSet::SetTabIndex(int Value) {
  // Any value out of range means no selection.
  if (Value < -1 || Value >= FTabs->Count()) Value = -1;
  if (FTabIndex == Value) return;
  FTabIndex = Value;
  Invalidate();
}

void TTabSet::SetFirstIndex(int Value) {
  Value = std::clamp(Value, 0, std::max(FTabs->Count() - 1, 0));
  if (FFirstIndex == Value) return;
  FFirstIndex = Value;
  Layout();
  Invalidate();
}

void TTabSet::SetStartMargin(int Value) {
  FStartMargin = std::max(Value, 0);
  Layout();
  Invalidate();
}

void TTabSet::SetEndMargin(int Value) {
  FEndMargin = std::max(Value, 0);
  Layout();
  Invalidate();
}

void TTabSet::SetSelectedColor(TColor Value) {
  FSelectedColor = Value;
  Invalidate();
}

void TTabSet::SetUnselectedColor(TColor Value) {
  FUnselectedColor = Value;
  Invalidate();
}

int TTabSet::TabWidth(int Index) {
  const String text = FTabs->Get(Index);
  // The text is measured on a screen DC with the control's font selected, so it does not need the
  // control's own window.
  TWindowDC screen(nullptr);
  TSelectObject font(screen.Get(), Font()->Handle());
  SIZE size{};
  GetTextExtentPoint32A(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx + TabPadding;
}

void TTabSet::Layout() {
  if (!FScroller) return;  // sized while being made
  const int count = FTabs->Count();
  FRects.assign(static_cast<size_t>(count), RECT{});
  std::vector<int> widths(static_cast<size_t>(count));
  // Tabs before FirstIndex keep width 0 and an empty rectangle, so they are not shown.
  for (int i = FFirstIndex; i < count; ++i) widths[static_cast<size_t>(i)] = TabWidth(i);
  const int width = ClientWidth(), height = ClientHeight();
  // The scroller is needed when the tabs from the first one on do not all fit side by side.
  int x = FStartMargin;
  // Example: width 185, margins 5 and 16, three tabs of 60. x runs 65, 125, 185, and 185 > 169
  // means overflow.
  bool overflow = FFirstIndex > 0;
  for (int i = FFirstIndex; i < count && !overflow; ++i) {
    x += widths[static_cast<size_t>(i)];
    overflow = x > width - FEndMargin;
  }
  FScrollerShown = overflow;
  // With the scroller shown, the tabs in that example must fit within 185 - 16 - 12 = 157, so the
  // first two are placed and the third is left out.
  const int limit = width - FEndMargin - (FScrollerShown ? ScrollerRoom : 0);
  x = FStartMargin;
  for (int i = FFirstIndex; i < count; ++i) {
    const int w = widths[static_cast<size_t>(i)];
    if (x + w > limit) continue;  // a later, narrower tab may still fit
    FRects[static_cast<size_t>(i)] = RECT{x, 0, x + w, height};
    x += w;
  }
  // The scroller steps the first tab over 0..count-1; it sits near the right edge and is at most
  // 15 high.
  FScroller->SetRange(count - 1, FFirstIndex);
  FScroller->SetBounds(width - ScrollerWidth - 2, 1, ScrollerWidth, std::min(height - 2, 15));
  FScroller->SetVisible(FScrollerShown);
}

RECT TTabSet::ItemRect(int Index) {
  if (Index < 0 || Index >= static_cast<int>(FRects.size())) return RECT{};
  return FRects[static_cast<size_t>(Index)];
}

int TTabSet::ItemAtPos(POINT P) {
  for (size_t i = 0; i < FRects.size(); ++i)
    if (!IsRectEmpty(&FRects[i]) && PtInRect(&FRects[i], P)) return static_cast<int>(i);
  return -1;
}

void TTabSet::Resize() {
  Layout();
  TCustomControl::Resize();
}

void TTabSet::CreateWindowDone() {
  TCustomControl::CreateWindowDone();
  // The tabs are laid out again once the window exists.
  Layout();
}

void TTabSet::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  Layout();
  Invalidate();
}

void TTabSet::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const int index = ItemAtPos(POINT{X, Y});
  // A click on the selected tab or on empty space does nothing. OnChange may veto before the
  // selection moves and Click runs.
  if (index < 0 || index == FTabIndex) return;
  bool allow = true;
  if (OnChange) OnChange(this, index, allow);
  if (!allow) return;
  SetTabIndex(index);
  Click();
}

// The bar along the top, the tabs hanging from it: the selected one joined to the bar.
void TTabSet::Paint() {
  TCanvas* canvas = Canvas();
  const RECT client = ClientRect();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(client);
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->MoveTo(0, 0);
  canvas->LineTo(client.right, 0);
  canvas->Font()->Assign(Font());
  for (size_t i = 0; i < FRects.size(); ++i) {
    const RECT r = FRects[i];
    if (IsRectEmpty(&r)) continue;
    const bool selected = static_cast<int>(i) == FTabIndex;
    // The shape is a trapezoid, three pixels narrower on each side at the bottom.
    const POINT shape[] = {{r.left, r.top},
                           {r.right - 1, r.top},
                           {r.right - 4, r.bottom - 1},
                           {r.left + 3, r.bottom - 1}};
    canvas->Brush()->SetColor(selected ? FSelectedColor : FUnselectedColor);
    canvas->Pen()->SetColor(clBlack);
    canvas->Polygon(shape);
    // The top edge of the selected tab is redrawn in its fill colour, which removes the line
    // between it and the area above.
    if (selected) {
      canvas->Pen()->SetColor(FSelectedColor);
      canvas->MoveTo(r.left + 1, r.top);
      canvas->LineTo(r.right - 1, r.top);
    }
    // The text is drawn without a background box and centred in the tab; the brush is set solid
    // again for the next tab's fill.
    canvas->Brush()->SetStyle(bsClear);
    const String text = FTabs->Get(static_cast<int>(i));
    const SIZE size = canvas->TextExtent(text);
    canvas->TextOut(r.left + (r.right - r.left - size.cx) / 2,
                    r.top + (r.bottom - r.top - size.cy) / 2, text);
    canvas->Brush()->SetStyle(bsSolid);
  }
}
