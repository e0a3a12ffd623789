// media-art OUTDIR   writes the media player's button glyphs and their resource script
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "MediaGlyphs.h"

// Writes every entry of MediaGlyphFiles into OUTDIR under its own name. Returns 2 for bad usage, 1
// when a write fails or anything throws, and 0 when all files are written.
int main(int argc, char** argv) {
  // An argument starting with '-' is treated as bad usage, so a directory whose name starts that
  // way cannot be given.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: media-art OUTDIR\n");
    return 2;
  }
  try {
    for (const auto& file : monitor_art::MediaGlyphFiles()) {
      const std::string path = std::string(argv[1]) + "/" + file.Name;
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(file.Bytes.data()),
                static_cast<std::streamsize>(file.Bytes.size()));
      // The stream is checked once, after the write, so a file that cannot be opened and a failed
      // write both stop the run here. Files already written stay on disk.
      if (!out) {
        std::fprintf(stderr, "media-art: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "media-art: %s\n", e.what());
    return 1;
  }
  return 0;
}
