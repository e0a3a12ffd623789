// SkinDraw: the parent's picture under a control.
#include <exception>

#include "Controls.h"
#include "SkinDraw.h"

namespace {

void PaintParent(TWinControl* Parent, HDC DC) {
  Parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  Parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
}

}  // namespace

void DrawParentImage(TControl* Control, HDC DC) {
  if (!Control || !Control->Parent()) return;
  TSaveDC saved(DC);
  // Parent coordinates from here on, clipped to the control's area.
  POINT origin{};
  GetViewportOrgEx(DC, &origin);
  SetViewportOrgEx(DC, origin.x - Control->Left(), origin.y - Control->Top(), nullptr);
  const RECT client = Control->ClientRect();
  IntersectClipRect(DC, client.left + Control->Left(), client.top + Control->Top(),
                    client.right + Control->Left(), client.bottom + Control->Top());
  if (!Control->ComponentState().Contains(csDesigning)) {
    PaintParent(Control->Parent(), DC);
    return;
  }
  // A designer keeps running when a parent fails to paint.
  try {
    PaintParent(Control->Parent(), DC);
  } catch (const std::exception&) {
  }
}
