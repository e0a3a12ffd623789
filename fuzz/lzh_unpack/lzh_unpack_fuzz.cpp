// Unpacks arbitrary packed streams (a length word and code), then checks that
// packing the input itself round-trips.
#include "Lzh.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  constexpr std::uint32_t kLimit = 1u << 16;
  try {
    const auto out = LzhDecompress(input, kLimit);
    const std::uint32_t stated =
        data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
    if (out.size() != stated) std::abort();
  } catch (const ElzhException&) {
    // A short stream or an oversized length: refused.
  }
  if (size <= 16384 &&
      TLZH::UnpackBytes(TLZH::PackBytes(input), static_cast<std::uint32_t>(size)) !=
          std::vector<std::uint8_t>(data, data + size))
    std::abort();
  return 0;
}
