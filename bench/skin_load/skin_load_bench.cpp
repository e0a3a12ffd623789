// Loads the default skin from its stored blob, as reading the monitor's form does, and prints
// the time per load: unpacking, parsing the definition, every bitmap and the built images.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Vuvadiddata.h"

namespace {

std::string ReadFile(const char* Path) {
  std::string bytes;
  if (FILE* f = std::fopen(Path, "rb")) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main() {
  const std::string blob = ReadFile(VODED_DEFAULT_SKIN_BLOB);
  if (blob.size() <= 4) {
    std::fprintf(stderr, "skin_load_bench: no blob at %s\n", VODED_DEFAULT_SKIN_BLOB);
    return 1;
  }
  TMemoryStream stored;
  stored.WriteBuffer(blob.data(), static_cast<int32_t>(blob.size()));

  TSkinData data(nullptr);
  const int runs = 50;
  std::vector<double> times;
  for (int i = 0; i < runs + 3; ++i) {
    // The form reader hands "SkinStream" over as its raw bytes; LoadFromStream takes the
    // package behind the count.
    TMemoryStream package;
    package.WriteBuffer(blob.data() + 4, static_cast<int32_t>(blob.size() - 4));
    const double start = Now();
    data.LoadFromStream(&package);
    const double elapsed = Now() - start;
    if (data.Empty) {
      std::fprintf(stderr, "skin_load_bench: the skin did not load\n");
      return 1;
    }
    if (i >= 3) times.push_back(elapsed);  // the first loads warm caches up
  }
  std::sort(times.begin(), times.end());
  std::printf("skin load (%zu bytes stored): median %.2f ms, min %.2f ms, max %.2f ms, %d runs\n",
              blob.size(), times[times.size() / 2], times.front(), times.back(), runs);
  return 0;
}
