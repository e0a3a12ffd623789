// The scroll section: memos with a vertical bar, with both bars and disabled; a list box;
// scroll bar controls lying and standing, one disabled. Every bar is skinned by an overlay.
#include <string>

#include "StdCtrls.h"
#include "gallery_sections.h"

namespace {

// Builds Count lines "Word 1" to "Word Count", each ending in CR LF. For example, Count 10 gives
// ten lines, more than an 80-pixel memo shows, and Count 0 gives an empty string.
String Numbered(const char* Word, int Count) {
  String text;
  for (int i = 1; i <= Count; ++i) text += String(Word) + " " + std::to_string(i) + "\r\n";
  return text;
}

// Word wrap is off so that the long lines run past the 100-pixel width, which gives an ssBoth memo
// a horizontal bar with something to scroll.
TMemo* Memo(TWinControl* Parent, TScrollStyle Bars, RECT Bounds) {
  auto* memo = new TMemo(Parent);
  memo->SetParent(Parent);
  memo->SetBoundsRect(Bounds);
  memo->SetWordWrap(false);
  memo->SetScrollBars(Bars);
  memo->SetText(Numbered("A longer line, number", 10));
  return memo;
}

// Every bar has a page size of 20, so its thumb has a visible length; Position places the thumb
// along it.
TScrollBar* Bar(TWinControl* Parent, TScrollBarKind Kind, int Position, RECT Bounds) {
  auto* bar = new TScrollBar(Parent);
  bar->SetParent(Parent);
  bar->SetKind(Kind);
  bar->SetBoundsRect(Bounds);
  bar->SetPageSize(20);
  bar->SetPosition(Position);
  return bar;
}

}  // namespace

int AddScrollSection(TWinControl* Parent, int Left, int Top) {
  Memo(Parent, ssVertical, RECT{Left, Top, Left + 100, Top + 80});
  Memo(Parent, ssBoth, RECT{Left + 106, Top, Left + 206, Top + 80});
  Memo(Parent, ssBoth, RECT{Left + 212, Top, Left + 312, Top + 80})->SetEnabled(false);

  auto* list = new TListBox(Parent);
  list->SetParent(Parent);
  list->SetBounds(Left, Top + 86, 100, 70);
  // Twenty entries in a 70-pixel box are more than it shows, so the list box gets its own scroll
  // bar.
  for (int i = 1; i <= 20; ++i) list->Items()->Add("Entry " + std::to_string(i));
  list->SetItemIndex(2);

  Bar(Parent, sbHorizontal, 0, RECT{Left + 106, Top + 90, Left + 312, Top + 107});
  Bar(Parent, sbHorizontal, 60, RECT{Left + 106, Top + 112, Left + 312, Top + 129});
  Bar(Parent, sbHorizontal, 30, RECT{Left + 106, Top + 134, Left + 312, Top + 151})
      ->SetEnabled(false);
  Bar(Parent, sbVertical, 40, RECT{Left + 320, Top, Left + 337, Top + 156});
  // The standing bar and the list box both end at Top + 156, so the section uses 160.
  return 160;
}
