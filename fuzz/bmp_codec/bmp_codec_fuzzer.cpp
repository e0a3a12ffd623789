// Any byte string either decodes (as a BMP, a packed DIB or an icon) or raises EInvalidGraphic;
// a decoded bitmap re-encodes losslessly.
#include "BmpCodec.h"

#include <cstdint>
#include <cstdlib>
#include <span>

// Each input takes exactly one decode path, chosen by its leading bytes; a decode error ends the
// run quietly, and any broken invariant aborts so the fuzzer records a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const BmpCodec::Limits limits{.MaxDimension = 4096, .MaxPixels = 1 << 20};
  // These four leading bytes route the input to the icon decoder, which can yield several images.
  if (size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0) {
    try {
      for (const BmpCodec::Image& icon : BmpCodec::DecodeIcon(bytes, limits))
        if (icon.Pixels.size() != static_cast<std::size_t>(icon.Width) * icon.Height) std::abort();
    } catch (const EInvalidGraphic&) {
    }
    return 0;
  }
  BmpCodec::Image image;
  try {
    // A leading 'B' selects the full-file decoder; everything else, the empty input included, is
    // tried as a packed DIB.
    image = size > 0 && data[0] == 'B' ? BmpCodec::Decode(bytes, limits)
                                       : BmpCodec::DecodeDib(bytes, limits);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  // The product is formed in size_t so that dimensions up to the limits cannot overflow the
  // comparison.
  if (image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height) std::abort();

  // A 32-bit encoding keeps every channel, alpha included, so the whole pixel vector must match.
  const BmpCodec::Image again = BmpCodec::Decode(BmpCodec::Encode(image, 32), limits);
  if (again.Pixels != image.Pixels) std::abort();
  // A source of at most 8 bits per pixel has few enough colours for an 8-bit palette, so colour
  // must survive; alpha is not compared.
  if (image.BitCount <= 8) {
    const BmpCodec::Image indexed = BmpCodec::Decode(BmpCodec::Encode(image, 8), limits);
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
      const BmpCodec::Bgra a = image.Pixels[i], b = indexed.Pixels[i];
      if (a.R != b.R || a.G != b.G || a.B != b.B) std::abort();
    }
  }
  return 0;
}
