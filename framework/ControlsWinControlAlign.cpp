// TWinControl: aligning the children, each to its side of the client area or over all of it.
#include <algorithm>
#include <vector>

#include "Controls.h"

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0 && --FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
  if (FAlignLevel > 0 || ComponentState().Contains(csLoading) ||
      ComponentState().Contains(csDestroying)) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  FControlState.Exclude(csAlignmentNeeded);
  RECT r = ClientRect();
  AdjustClientRect(r);
  DisableAlign();
  AlignControls(nullptr, r);
  --FAlignLevel;  // no second pass for the requests the moves made
  FControlState.Exclude(csAlignmentNeeded);
}

void TWinControl::AdjustClientRect(RECT&) {}

void TWinControl::AlignControls(TControl* AControl, RECT& Rect) {
  static const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign align : order) {
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->Align() == align && c->Visible()) list.push_back(c);
    // Nearest to the edge being filled goes first.
    auto key = [align](TControl* c) {
      switch (align) {
        case alTop:
          return c->Top();
        case alBottom:
          return -(c->Top() + c->Height());
        case alLeft:
          return c->Left();
        case alRight:
          return -(c->Left() + c->Width());
        default:
          return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
      int ka = key(a), kb = key(b);
      if (ka != kb) return ka < kb;
      return a == AControl && b != AControl;
    });
    for (TControl* c : list) AlignSibling(c, Rect);
  }
}

void TWinControl::AlignSibling(TControl* Control, RECT& Rect) {
  const TAlign align = Control->Align();
  if (align == alNone || align == alCustom) return;
  int ml = 0, mt = 0, mr = 0, mb = 0;
  if (Control->AlignWithMargins()) {
    ml = Control->Margins()->Left();
    mt = Control->Margins()->Top();
    mr = Control->Margins()->Right();
    mb = Control->Margins()->Bottom();
  }
  int w = Control->Width(), h = Control->Height();
  int x = Rect.left + ml, y = Rect.top + mt;
  // Top, bottom and client controls take the free width; left, right and client ones the free
  // height. Each but the client control then gives up its side of Rect.
  if (align != alLeft && align != alRight) w = Rect.right - Rect.left - ml - mr;
  if (align != alTop && align != alBottom) h = Rect.bottom - Rect.top - mt - mb;
  switch (align) {
    case alTop:
      Rect.top += h + mt + mb;
      break;
    case alBottom:
      y = Rect.bottom - h - mb;
      Rect.bottom -= h + mt + mb;
      break;
    case alLeft:
      Rect.left += w + ml + mr;
      break;
    case alRight:
      x = Rect.right - w - mr;
      Rect.right -= w + ml + mr;
      break;
    default:
      break;
  }
  Control->SetBounds(x, y, std::max(w, 0), std::max(h, 0));
}
