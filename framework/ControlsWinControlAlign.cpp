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
  int ml = 0, mt = 0, mr = 0, mb = 0;
  if (Control->AlignWithMargins()) {
    ml = Control->Margins()->Left();
    mt = Control->Margins()->Top();
    mr = Control->Margins()->Right();
    mb = Control->Margins()->Bottom();
  }
  int w = Control->Width(), h = Control->Height();
  int rw = Rect.right - Rect.left, rh = Rect.bottom - Rect.top;
  int x = Control->Left(), y = Control->Top();
  switch (Control->Align()) {
    case alTop:
      x = Rect.left + ml;
      y = Rect.top + mt;
      w = rw - ml - mr;
      Rect.top += h + mt + mb;
      break;
    case alBottom:
      x = Rect.left + ml;
      y = Rect.bottom - h - mb;
      w = rw - ml - mr;
      Rect.bottom -= h + mt + mb;
      break;
    case alLeft:
      x = Rect.left + ml;
      y = Rect.top + mt;
      h = rh - mt - mb;
      Rect.left += w + ml + mr;
      break;
    case alRight:
      x = Rect.right - w - mr;
      y = Rect.top + mt;
      h = rh - mt - mb;
      Rect.right -= w + ml + mr;
      break;
    case alClient:
      x = Rect.left + ml;
      y = Rect.top + mt;
      w = rw - ml - mr;
      h = rh - mt - mb;
      break;
    default:
      return;
  }
  Control->SetBounds(x, y, std::max(w, 0), std::max(h, 0));
}
