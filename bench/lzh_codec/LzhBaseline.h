// A plain LZHUF coder written step by step from the algorithm: tree insert
// and delete for matching, one bit per read, one byte per write. Slow on
// purpose; it is the yardstick of the codec benchmark and the second
// implementation the codec is checked against.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lzh_baseline {

// Code bits only (no length word), as TLZH::PackBytes gives them.
std::vector<std::uint8_t> Pack(std::span<const std::uint8_t> input);
// Exactly `length` bytes; code that ends early reads as zero bits.
std::vector<std::uint8_t> Unpack(std::span<const std::uint8_t> code, std::uint32_t length);

}  // namespace lzh_baseline
