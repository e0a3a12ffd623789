// The ranges section: progress bars empty, part-filled (a range not starting at 0) and full,
// one standing; track bars lying, standing and disabled; up-down controls beside an edit,
// lying and disabled.
#include "ComCtrls.h"
#include "StdCtrls.h"
#include "gallery_sections.h"

namespace {

// The range is always Min to Min + 100, so Position is read against 100 steps: Min 50 with
// Position 110 fills 60 of 100, a part-filled bar whose range does not start at 0.
TProgressBar* Progress(TWinControl* Parent, int Min, int Position, RECT Bounds) {
  auto* bar = new TProgressBar(Parent);
  bar->SetParent(Parent);
  bar->SetBoundsRect(Bounds);
  bar->SetMin(Min);
  bar->SetMax(Min + 100);
  bar->SetPosition(Position);
  return bar;
}

// The orientation is set before the bounds, so Bounds is the size the bar ends up with. Every
// track bar runs from 10 to 20 with its thumb at 14, so the thumb sits away from both ends.
TTrackBar* Track(TWinControl* Parent, TTrackBarOrientation Orientation, RECT Bounds) {
  auto* bar = new TTrackBar(Parent);
  bar->SetParent(Parent);
  bar->SetOrientation(Orientation);
  bar->SetBoundsRect(Bounds);
  bar->SetMin(10);
  bar->SetMax(20);
  bar->SetPosition(14);
  return bar;
}

TUpDown* Spin(TWinControl* Parent, RECT Bounds) {
  auto* updown = new TUpDown(Parent);
  updown->SetParent(Parent);
  updown->SetBoundsRect(Bounds);
  return updown;
}

}  // namespace

int AddRangeSection(TWinControl* Parent, int Left, int Top) {
  Progress(Parent, 0, 0, RECT{Left, Top, Left + 100, Top + 16});
  Progress(Parent, 50, 110, RECT{Left + 110, Top, Left + 210, Top + 16});
  Progress(Parent, 0, 100, RECT{Left + 220, Top, Left + 320, Top + 16});
  // A standing bar only 16 wide and 90 tall, at the far right of the row, filled to 70 of 100.
  Progress(Parent, 0, 70, RECT{Left + 324, Top, Left + 340, Top + 90})->SetOrientation(pbVertical);

  Track(Parent, trHorizontal, RECT{Left, Top + 24, Left + 150, Top + 56});
  Track(Parent, trHorizontal, RECT{Left, Top + 58, Left + 150, Top + 90})->SetEnabled(false);
  Track(Parent, trVertical, RECT{Left + 156, Top + 24, Left + 188, Top + 124});

  auto* edit = new TEdit(Parent);
  edit->SetParent(Parent);
  edit->SetBounds(Left + 196, Top + 26, 60, 22);
  // Associating the edit makes it show the up-down's position, 7, and change with it.
  TUpDown* buddy = Spin(Parent, RECT{Left + 256, Top + 26, Left + 273, Top + 48});
  buddy->SetPosition(7);
  buddy->SetAssociate(edit);
  TUpDown* lying = Spin(Parent, RECT{Left + 196, Top + 56, Left + 236, Top + 74});
  lying->SetOrientation(udHorizontal);
  Spin(Parent, RECT{Left + 244, Top + 56, Left + 261, Top + 90})->SetEnabled(false);
  // The standing track bar reaches lowest, to Top + 124, so the section uses 126.
  return 126;
}
