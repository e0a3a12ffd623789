#include "number_label.h"

#include <cstdlib>

#include "GdiHandles.h"
#include "monitor_view.h"

namespace voded {

int NumberTextWidth(HFONT font, const String& text) {
  TWindowDC screen(nullptr);
  if (!screen.Get()) return 0;
  TSelectObject select(screen.Get(), font);
  SIZE size{};
  GetTextExtentPoint32A(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void ShowFittedNumber(TLabel* label, double value, int decimals, int designed_height) {
  TFont* font = label->Font();
  if (font->Height() != designed_height) font->SetHeight(designed_height);
  // A greyed label draws a highlight copy one pixel to the right: that pixel must fit too.
  const int room = label->ClientWidth() - 1;
  const auto fits = [&](const String& text) {
    return NumberTextWidth(font->Handle(), text) <= room;
  };
  const String text = FittedNumberText(value, decimals, fits);
  // Heights count down towards 0 in either sign (character or cell height).
  const int step = designed_height < 0 ? 1 : -1;
  for (int height = designed_height; !fits(text) && std::abs(height) > kMinNumberFontPixels;) {
    height += step;
    font->SetHeight(height);
  }
  label->SetCaption(text);
}

}  // namespace voded
