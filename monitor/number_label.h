// A number in a right-aligned label that never loses its leading digits: a text wider than
// the label first drops decimals, then the label's font shrinks until it fits.
#pragma once

#include "StdCtrls.h"

namespace voded {

// Smallest character height, in pixels, that a number label shrinks its font to.
inline constexpr int kMinNumberFontPixels = 6;

// Width in pixels of `text` drawn on one line in `font`.
int NumberTextWidth(HFONT font, const String& text);

// Shows `value` in `label` with `decimals` decimals when it fits, else with fewer (down to
// none), else at a smaller font. `designed_height` is the label's font height as designed
// (TFont::Height), which the label goes back to as soon as the number fits in it again.
void ShowFittedNumber(TLabel* label, double value, int decimals, int designed_height);

}  // namespace voded
