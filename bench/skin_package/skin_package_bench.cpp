// LZH pack and unpack of the unpacked default skin (about 313 KB), and the
// reader and INI loads that start-up does. Throughput is per unpacked byte.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "Lzh.h"
#include "Skinread.h"
#include "Vuvadidini.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the packaged skin file once, on the first call, and keeps it for every later benchmark; a
// missing file throws rather than timing an empty buffer.
const Bytes& PackedSkin() {
  static const Bytes bytes = [] {
    std::ifstream in(VODED_DEFAULT_SKIN, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " VODED_DEFAULT_SKIN);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

// Decompressed once and cached. Its size is the throughput unit of all three benchmarks, so their
// figures compare per unpacked byte.
const Bytes& UnpackedSkin() {
  static const Bytes bytes = LzhDecompress(PackedSkin());
  return bytes;
}

void BM_Unpack(benchmark::State& state) {
  const Bytes& packed = PackedSkin();
  for (auto _ : state) benchmark::DoNotOptimize(LzhDecompress(packed));
  // Counts unpacked bytes even though the input is the packed buffer, so the rate matches the one
  // BM_Pack reports.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(UnpackedSkin().size()));
}
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond);

void BM_Pack(benchmark::State& state) {
  const Bytes& unpacked = UnpackedSkin();
  for (auto _ : state) benchmark::DoNotOptimize(LzhCompress(unpacked));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(unpacked.size()));
}
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond);

// Start-up's path: the stored package into the reader, then the definition.
void BM_LoadSkin(benchmark::State& state) {
  const Bytes& packed = PackedSkin();
  TMemoryStream stream;
  // The packed bytes are copied into the stream once, outside the timed loop, so that copy is not
  // part of the time.
  stream.WriteBuffer(packed.data(), static_cast<std::int32_t>(packed.size()));
  for (auto _ : state) {
    // A fresh reader, definition stream and INI are made in each pass, so their construction is
    // timed with the load.
    TSkinReader reader;
    reader.Loadfromstream(&stream);
    TMemoryStream definition;
    String name;
    reader.readIni(".ini", &definition, name);
    TQuickIni ini;
    ini.LoadFromStream(&definition);
    // Reading one key and passing it to DoNotOptimize keeps the whole load from being optimised
    // away.
    benchmark::DoNotOptimize(ini.ReadInteger("Buttons", "TopHeight", 0));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(UnpackedSkin().size()));
}
BENCHMARK(BM_LoadSkin)->Unit(benchmark::kMillisecond);

}  // namespace
