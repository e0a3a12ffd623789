// monitor-art OUTDIR   writes the monitor window's pictures, icon and image-list data
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "Pictures.h"

// Writes every entry of Files into OUTDIR under its stored name. Exit codes are 2 for usage, 1 for
// the first failed file or any thrown exception, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: monitor-art OUTDIR\n");
    return 2;
  }
  try {
    for (const auto& file : monitor_art::Files()) {
      const std::string path = std::string(argv[1]) + "/" + file.Name;
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(file.Bytes.data()),
                static_cast<std::streamsize>(file.Bytes.size()));
      // A single check after write() covers both an open that failed and a short write. Earlier
      // files are kept and later ones are skipped.
      if (!out) {
        std::fprintf(stderr, "monitor-art: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "monitor-art: %s\n", e.what());
    return 1;
  }
  return 0;
}
