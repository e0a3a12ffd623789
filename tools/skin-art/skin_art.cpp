// skin-art OUTDIR            writes the default skin's pictures and definition
// skin-art --members         prints the member names in package order
// skin-art --sheet FILE.bmp  writes a contact sheet of all pictures, scaled up
// skin-art --preview FILE.bmp  writes an empty window made of the frame pieces
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Artwork.h"
#include "BmpCodec.h"
#include "ContactSheet.h"

namespace {

// Truncates any existing file. One stream check after the write catches both a failed open and a
// short write, and the exception reaches main, which exits with 1.
void WriteFile(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) throw std::runtime_error("cannot write " + path);
}

BmpCodec::Image Draw(const art::Member& m) {
  // The canvas starts magenta, so whatever the member's Draw leaves untouched stays magenta.
  art::Canvas canvas(m.Width, m.Height);
  m.Draw(canvas);
  return canvas.Image();
}

int Run(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--members") == 0) {
    for (const auto& m : art::Members()) std::printf("%s\n", m.Name);
    // The definition's name comes after all the picture names.
    std::printf("%s\n", art::DefinitionName());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--sheet") == 0) {
    std::vector<BmpCodec::Image> pictures;
    for (const auto& m : art::Members()) pictures.push_back(Draw(m));
    // The sheet is written at scale 4 and 24 bits whatever each member's own bit count.
    const auto bmp = BmpCodec::Encode(art::ContactSheet(pictures, 4), 24);
    WriteFile(argv[2], bmp.data(), bmp.size());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--preview") == 0) {
    std::map<std::string, BmpCodec::Image> p;
    // Pictures are keyed by name; a name no member has gets a default-constructed Image from
    // operator[].
    for (const auto& m : art::Members()) p[m.Name] = Draw(m);
    const auto bmp = BmpCodec::Encode(
        art::WindowPreview(p["frameleft.bmp"], p["frametop.bmp"], p["frameright.bmp"],
                           p["framebottom.bmp"],
                           {&p["closebutton.bmp"], &p["maxbutton.bmp"], &p["minbutton.bmp"]}, 2),
        24);
    WriteFile(argv[2], bmp.data(), bmp.size());
    return 0;
  }
  // Any other argument count, or an unknown option beginning with '-', is a usage error with exit
  // code 2 instead of being taken as a directory.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr,
                 "usage: skin-art OUTDIR | --members | --sheet FILE.bmp | --preview FILE.bmp\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (const auto& m : art::Members()) {
    // Each picture is encoded at its member's own bit count; the definition file is written only
    // after every picture.
    const auto bmp = BmpCodec::Encode(Draw(m), m.BitCount);
    WriteFile(dir + "/" + m.Name, bmp.data(), bmp.size());
  }
  const std::string ini = art::Definition();
  WriteFile(dir + "/" + art::DefinitionName(), ini.data(), ini.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skin-art: %s\n", e.what());
    return 1;
  }
}
