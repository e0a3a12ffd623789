// The project's LZH codec beside the plain baseline coder, in one run on the
// same inputs: the default skin's pictures ten times over, 3 MiB of machine
// code from a system library, and 3 MiB of seeded random bytes. Each pair
// is timed best of several repetitions and the ratio (baseline time over
// project time, above 1 when the project is faster) is printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Lzh.h"
#include "LzhBaseline.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kThreeMiB = 3u << 20;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes Pictures() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(VODED_SKIN_FOLDER))
    if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  Bytes once;
  for (const fs::path& f : files) {
    const Bytes b = ReadFile(f);
    once.insert(once.end(), b.begin(), b.end());
  }
  Bytes all;
  for (int i = 0; i < 10; ++i) all.insert(all.end(), once.begin(), once.end());
  return all;
}

// The bytes of an ELF file's .text section; empty when the file is not a
// little-endian 64-bit ELF file or has none.
Bytes TextSection(const Bytes& elf) {
  const auto u16 = [&](std::size_t at) { return std::uint32_t{elf[at]} | elf[at + 1] << 8; };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  const auto u64 = [&](std::size_t at) { return u32(at) | std::uint64_t{u32(at + 4)} << 32; };
  if (elf.size() < 64 || std::memcmp(elf.data(),
                                     "\x7F"
                                     "ELF\x02\x01",
                                     6) != 0)
    return {};
  const std::uint64_t shoff = u64(0x28);
  const std::uint32_t shentsize = u16(0x3A), shnum = u16(0x3C), shstrndx = u16(0x3E);
  if (shentsize < 64 || shstrndx >= shnum || shoff + std::uint64_t{shnum} * shentsize > elf.size())
    return {};
  const std::uint64_t names = u64(shoff + shstrndx * shentsize + 0x18);
  for (std::uint32_t i = 0; i < shnum; ++i) {
    const std::size_t h = shoff + i * shentsize;
    const std::uint64_t name = names + u32(h), offset = u64(h + 0x18), size = u64(h + 0x20);
    if (name + 6 <= elf.size() && std::memcmp(&elf[name], ".text", 6) == 0 &&
        offset + size <= elf.size())
      return Bytes(elf.begin() + static_cast<std::ptrdiff_t>(offset),
                   elf.begin() + static_cast<std::ptrdiff_t>(offset + size));
  }
  return {};
}

// Machine code read at run time: VODED_BENCH_CODE names a file to take it
// from, otherwise the first large enough library of a few usual ones.
Bytes MachineCode(std::string& source) {
  std::vector<std::string> candidates;
  if (const char* chosen = std::getenv("VODED_BENCH_CODE")) candidates.push_back(chosen);
  for (const char* lib : {"libLLVM-15.so.1", "libLLVM-14.so.1", "libclang-cpp.so.15",
                          "libclang-cpp.so.14", "libz3.so.4", "libstdc++.so.6"})
    candidates.push_back(std::string("/usr/lib/x86_64-linux-gnu/") + lib);
  for (const std::string& path : candidates) {
    if (!fs::exists(path)) continue;
    const Bytes file = ReadFile(path);
    Bytes text = TextSection(file);
    if (text.size() < kThreeMiB) text = file;  // not ELF, or a small .text
    if (text.size() < kThreeMiB) continue;
    text.resize(kThreeMiB);
    source = path;
    return text;
  }
  throw std::runtime_error("no file with 3 MiB of machine code: set VODED_BENCH_CODE");
}

Bytes RandomBytes() {
  std::mt19937 rng(20261212);
  Bytes b(kThreeMiB);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng() >> 24);
  return b;
}

struct Input {
  std::string name;
  Bytes plain;
  Bytes code;
};

std::vector<Input>& Inputs() {
  static std::vector<Input> inputs;
  return inputs;
}

void Pack(benchmark::State& state, const Input* in, bool baseline) {
  for (auto _ : state)
    benchmark::DoNotOptimize(baseline ? lzh_baseline::Pack(in->plain) : TLZH::PackBytes(in->plain));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(in->plain.size()));
}

void Unpack(benchmark::State& state, const Input* in, bool baseline) {
  const auto length = static_cast<std::uint32_t>(in->plain.size());
  for (auto _ : state)
    benchmark::DoNotOptimize(baseline ? lzh_baseline::Unpack(in->code, length)
                                      : TLZH::UnpackBytes(in->code, length));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(in->plain.size()));
}

// The console report, then the best time of every benchmark for the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Only the summaries are shown; the best of the repetitions is kept. CPU
  // time, not wall time: the machine may be shared.
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> summaries;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate) {
        summaries.push_back(run);
      } else if (!run.error_occurred) {
        const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        auto [it, added] = best_.emplace(run.run_name.function_name, seconds);
        if (!added) it->second = std::min(it->second, seconds);
      }
    }
    ConsoleReporter::ReportRuns(summaries);
  }

  void PrintRatios() const {
    std::printf("\nbest of the repetitions, CPU time; ratio = baseline time / project time\n");
    std::printf("%-8s %-10s %14s %14s %8s\n", "", "input", "baseline MB/s", "project MB/s",
                "ratio");
    for (const char* way : {"Pack", "Unpack"})
      for (const Input& in : Inputs()) {
        const auto b = best_.find(std::string(way) + "/" + in.name + "/baseline");
        const auto p = best_.find(std::string(way) + "/" + in.name + "/project");
        if (b == best_.end() || p == best_.end()) continue;
        const double mb = static_cast<double>(in.plain.size()) / 1e6;
        std::printf("%-8s %-10s %14.1f %14.1f %7.2fx\n", way, in.name.c_str(), mb / b->second,
                    mb / p->second, b->second / p->second);
      }
  }

 private:
  std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string codeSource;
  Inputs().push_back({"pictures", Pictures(), {}});
  Inputs().push_back({"code", MachineCode(codeSource), {}});
  Inputs().push_back({"random", RandomBytes(), {}});
  for (Input& in : Inputs()) {
    in.code = lzh_baseline::Pack(in.plain);
    // The comparison means nothing unless both give the same bits.
    const auto length = static_cast<std::uint32_t>(in.plain.size());
    if (TLZH::PackBytes(in.plain) != in.code || TLZH::UnpackBytes(in.code, length) != in.plain ||
        lzh_baseline::Unpack(in.code, length) != in.plain) {
      std::fprintf(stderr, "the codec and the baseline differ on %s\n", in.name.c_str());
      return 1;
    }
    std::printf("%-9s %8zu bytes, packed to %8zu\n", in.name.c_str(), in.plain.size(),
                in.code.size());
  }
  std::printf("machine code from %s\n", codeSource.c_str());
#ifdef NDEBUG
  std::printf("optimised build (NDEBUG)\n");
#else
  // Figures of a debug build say nothing about either coder.
  std::printf("WARNING: not a release build; build with scripts/bench\n");
#endif

  for (const Input& in : Inputs())
    for (const bool baseline : {true, false}) {
      const std::string tail = "/" + in.name + (baseline ? "/baseline" : "/project");
      for (auto* b :
           {benchmark::RegisterBenchmark(("Pack" + tail).c_str(), Pack, &in, baseline),
            benchmark::RegisterBenchmark(("Unpack" + tail).c_str(), Unpack, &in, baseline)})
        b->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5);
    }

  // Repetitions of all benchmarks interleaved, so that a busy moment of the
  // machine does not fall on one side only.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
