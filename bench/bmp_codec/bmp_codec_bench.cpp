// BMP decoding and encoding at the skin's largest picture size (632 x 56).
#include <benchmark/benchmark.h>

#include "BmpCodec.h"

namespace {

// Fills a 632 x 56 image with a gradient: red follows x, green follows y and blue is x XOR y, each
// cut to 8 bits, so x = 300 gives red 44.
BmpCodec::Image Picture() {
  BmpCodec::Image image(632, 56);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      image.At(x, y) = BmpCodec::Rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     static_cast<std::uint8_t>(x ^ y));
  return image;
}

void Decode(benchmark::State& state) {
  // The file is encoded once, outside the timed loop, at the bit depth the argument gives (24 or
  // 32), so only decoding is timed.
  const auto file = BmpCodec::Encode(Picture(), static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BmpCodec::Decode(file));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(Decode)->Arg(24)->Arg(32);

void Encode(benchmark::State& state) {
  const auto image = Picture();
  for (auto _ : state) benchmark::DoNotOptimize(BmpCodec::Encode(image, 24));
}
BENCHMARK(Encode);

void EncodeIndexed(benchmark::State& state) {
  // A yellow 64 x 24 field with black dots every third pixel on row 12, so the image has just two
  // colours for the 8-bit encode.
  BmpCodec::Image image(64, 24, BmpCodec::Rgb(250, 225, 40));
  for (int x = 0; x < 64; x += 3) image.At(x, 12) = BmpCodec::Rgb(0, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(BmpCodec::Encode(image, 8));
}
BENCHMARK(EncodeIndexed);

}  // namespace
