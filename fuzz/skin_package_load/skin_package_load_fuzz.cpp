// Loads arbitrary skin packages and reads every member. The first byte picks
// the form: odd, the rest is an unpacked package (packed here, so that the
// fuzzer reaches the index checks directly); even, a package stream as is.
#include "Lzh.h"
#include "Skinread.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  std::vector<std::uint8_t> stream;
  if (data[0] & 1)
    stream = LzhCompress(rest);
  else
    stream.assign(rest.begin(), rest.end());
  if (stream.size() >= 4) {
    // Keep the stated length small: the fuzzer looks for faults, not for
    // 64 MiB of zero-bit output, and a longer output runs the same code.
    const std::uint32_t stated = stream[0] | (stream[1] << 8) | (stream[2] << 16) |
                                 (static_cast<std::uint32_t>(stream[3]) << 24);
    if (stated > (1u << 17)) return 0;
  }

  TMemoryStream input;
  if (!stream.empty()) input.WriteBuffer(stream.data(), static_cast<std::int32_t>(stream.size()));
  TSkinReader reader;
  if (!reader.Loadfromstream(&input)) {
    if (reader.Count() != 0) std::abort();
    return 0;
  }
  // Reading by name gives the first member of that name, so a repeated name
  // is read once: distinct members can never add up to more than the data.
  std::int64_t total = 0;
  TMemoryStream member;
  std::set<String> read;
  for (int i = 0; i < reader.Count(); ++i) {
    if (!read.insert(reader.Names()->Get(i)).second) continue;
    reader.readfile(reader.Names()->Get(i), &member);
    total += member.Size();
  }
  if (total > reader.Data()->Size()) std::abort();
  String name;
  reader.readIni(".ini", &member, name);
  return 0;
}
