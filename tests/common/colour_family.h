// The colour family of a pixel by its hue, so a test can tell which status picture shows
// (IDLE green, ERROR red, BUSY orange, MESSAGE yellow) from the pixels alone, whatever the
// exact shades of the artwork.
#pragma once

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace voded::test {

enum class ColourFamily { kNone, kRed, kOrange, kYellow, kGreen, kOther };
inline constexpr std::size_t kColourFamilies = 6;

inline const char* FamilyName(ColourFamily family) {
  static const char* const names[] = {"none", "red", "orange", "yellow", "green", "other"};
  return names[static_cast<std::size_t>(family)];
}

// Greys, pale tints and dark shades belong to no family: only clear colours count.
inline ColourFamily FamilyOf(COLORREF colour) {
  const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi < 120 || (hi - lo) * 2 < hi) return ColourFamily::kNone;
  double hue;
  if (hi == r) {
    hue = 60.0 * (g - b) / (hi - lo);
  } else if (hi == g) {
    hue = 120.0 + 60.0 * (b - r) / (hi - lo);
  } else {
    hue = 240.0 + 60.0 * (r - g) / (hi - lo);
  }
  if (hue < 0) hue += 360;
  if (hue < 14 || hue >= 345) return ColourFamily::kRed;
  if (hue >= 18 && hue < 44) return ColourFamily::kOrange;
  if (hue >= 48 && hue < 68) return ColourFamily::kYellow;
  if (hue >= 90 && hue < 150) return ColourFamily::kGreen;
  return ColourFamily::kOther;
}

// Pixels of each family inside `r`; `pixel(x, y)` gives the COLORREF there.
template <typename Pixel>
std::array<int, kColourFamilies> CountFamilies(const RECT& r, Pixel pixel) {
  std::array<int, kColourFamilies> counts{};
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      ++counts[static_cast<std::size_t>(FamilyOf(pixel(x, y)))];
  return counts;
}

// The family with most pixels, ignoring pixels of no family; kNone when fewer than
// `at_least` pixels have the winning family.
inline ColourFamily MainFamily(const std::array<int, kColourFamilies>& counts, int at_least) {
  std::size_t best = 1;
  for (std::size_t i = 2; i < kColourFamilies; ++i)
    if (counts[i] > counts[best]) best = i;
  return counts[best] >= at_least ? static_cast<ColourFamily>(best) : ColourFamily::kNone;
}

inline std::string Describe(const std::array<int, kColourFamilies>& counts) {
  std::string text;
  for (std::size_t i = 0; i < kColourFamilies; ++i) {
    text += FamilyName(static_cast<ColourFamily>(i));
    text += "=" + std::to_string(counts[i]) + " ";
  }
  return text;
}

}  // namespace voded::test
