// Imgutil: colour arithmetic and the cached gradient fill.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Imgutil.h"

namespace {

COLORREF PlainRGB(TColor C) {
  if (C < 0) return GetSysColor(C & 0xFF);  // top bit set: a system colour
  return static_cast<COLORREF>(C);
}

int Red(std::uint32_t C) {
  return C & 0xFF;
}
int Green(std::uint32_t C) {
  return (C >> 8) & 0xFF;
}
int Blue(std::uint32_t C) {
  return (C >> 16) & 0xFF;
}

// One cached gradient, found again by what was asked for: a falling channel may end a step
// short of C2, so the last entry cannot serve as the key.
struct TGradient {
  int Steps = 0;
  COLORREF From = 0;
  COLORREF To = 0;
  std::vector<COLORREF> Colors;
};

struct TGradientCache {
  static constexpr int Slots = 16;
  std::array<TGradient, Slots> Slot;
  int Next = 0;
  int Builds = 0;

  const std::vector<COLORREF>& Get(int N, COLORREF C1, COLORREF C2) {
    for (int i = Slots - 1; i >= 0; --i) {
      const TGradient& g = Slot[i];
      if (g.Steps == N && g.From == C1 && g.To == C2) return g.Colors;
    }
    TGradient& g = Slot[Next];
    Next = (Next + 1) % Slots;
    ++Builds;
    g.Steps = N;
    g.From = C1;
    g.To = C2;
    Build(N, C1, C2, g.Colors);
    return g.Colors;
  }

  static void Build(int N, COLORREF C1, COLORREF C2, std::vector<COLORREF>& Out) {
    const int r1 = Red(C1), g1 = Green(C1), b1 = Blue(C1);
    const int dr = Red(C2) - r1, dg = Green(C2) - g1, db = Blue(C2) - b1;
    Out.resize(N);
    const int m = N - 1;
    if (m == 0) {
      Out[0] = RGB(r1 + dr / 2, g1 + dg / 2, b1 + db / 2);
      return;
    }
    const int h = m / 2;
    for (int i = 0; i <= m; ++i) {
      // Products stay far below 2^31: channel differences are bytes, i is a line count.
      const std::int64_t ii = i;
      Out[i] = RGB(r1 + (dr * ii + h) / m, g1 + (dg * ii + h) / m, b1 + (db * ii + h) / m);
    }
  }
};

TGradientCache& Cache() {
  static TGradientCache cache;
  return cache;
}

// A solid line without creating a brush: the opaque background of an empty text output.
void FillLine(HDC DC, const RECT& Line, COLORREF Color) {
  SetBkColor(DC, Color);
  ExtTextOutA(DC, 0, 0, ETO_OPAQUE, &Line, nullptr, 0, nullptr);
}

}  // namespace

TColor Blend(TColor A, TColor B, int W) {
  const std::int64_t a = PlainRGB(A), b = PlainRGB(B);
  const std::int64_t d = W < 100 ? 100 : 1000;
  auto mix = [&](std::int64_t ac, std::int64_t bc) {
    return static_cast<int>(((bc * (d - W) + ac * W + d / 2) / d) & 0xFF);
  };
  // Blue is everything from bit 16 up, as stored.
  const int r = mix(a & 0xFF, b & 0xFF);
  const int g = mix((a >> 8) & 0xFF, (b >> 8) & 0xFF);
  const int bl = mix(a >> 16, b >> 16);
  return r + g * 256 + bl * 65536;
}

int GetHSV(TColor C) {
  const int r = Red(C), g = Green(C), b = Blue(C);
  if (r < 160 && g < 160 && b < 160) return 200;
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const double s = hi == 0 ? 0.0 : static_cast<double>(hi - lo) / hi;
  // Round half to even, the default rounding mode.
  return static_cast<int>(std::nearbyint(s * 255));
}

void GradFill(HDC DC, const RECT& R, TColor C1, TColor C2, int Direction) {
  if (!RectVisible(DC, &R)) return;
  const COLORREF from = PlainRGB(C1), to = PlainRGB(C2);
  RECT clip{};
  GetClipBox(DC, &clip);

  const bool vertical = Direction == gdVertical;
  const int start = vertical ? R.top : R.left;
  const int n = vertical ? R.bottom - R.top : R.right - R.left;
  if (n <= 0) return;
  const int clipStart = vertical ? clip.top : clip.left;
  const int clipEnd = vertical ? clip.bottom : clip.right;
  const int first = std::max(0, clipStart - start);
  const int last = std::min(n - 1, clipEnd - 1 - start);

  const std::vector<COLORREF>& colors = Cache().Get(n, from, to);
  const COLORREF oldBk = GetBkColor(DC);
  for (int i = first; i <= last; ++i) {
    const RECT line = vertical ? RECT{R.left, start + i, R.right, start + i + 1}
                               : RECT{start + i, R.top, start + i + 1, R.bottom};
    FillLine(DC, line, colors[i]);
  }
  SetBkColor(DC, oldBk);
}

int GradientCacheBuilds() {
  return Cache().Builds;
}

void ResetGradientCache() {
  Cache() = TGradientCache{};
}
