// skinpack: makes, opens and checks skin packages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "BmpCodec.h"
#include "Lzh.h"
#include "SkinVerify.h"
#include "Skinread.h"

namespace fs = std::filesystem;

namespace {

// Printed to stderr with exit code 2 when no command is given, and to stdout for help.
constexpr const char* kUsage =
    "usage: skinpack COMMAND ...\n"
    "  pack [--version N] FOLDER OUTPUT [MEMBER...]\n"
    "      pack the members of FOLDER (all files, the definition last, unless\n"
    "      MEMBER names give the order) into a package; version 70000 by default\n"
    "  unpack PACKAGE FOLDER        write every member into FOLDER\n"
    "  list PACKAGE                 members with sizes and picture dimensions\n"
    "  verify PACKAGE               check the definition and its pictures\n"
    "  blob PACKAGE OUTPUT          the stored form: a 4-byte count and the package\n"
    "  compress FILE OUTPUT         a 4-byte length and the LZH code of FILE\n"
    "  decompress FILE OUTPUT       the inverse of compress\n";

// A failure with a one-line message for the user.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file into memory; a file that cannot be opened and a stream error both raise a
// Failure naming the path.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot open " + path.string());
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Failure("cannot read " + path.string());
  return bytes;
}

// The stream is checked only after close, so an open failure, a short write and a flush failure
// all surface as the same Failure.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw Failure("cannot write " + path.string());
}

bool IsDefinition(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find(".ini") != std::string::npos;
}

// Loads a package file of any version (the reader's own file loading knows
// only four of the six).
void Open(TSkinReader& reader, const fs::path& path) {
  // An empty file still reaches Loadfromstream as an empty stream, so its rejection message comes
  // from the reader's LastError.
  const Bytes bytes = ReadFile(path);
  TMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  if (!reader.Loadfromstream(&stream))
    throw Failure(path.string() + " is not a skin package: " + reader.LastError());
}

// Extracts member index by its listed name into a memory stream and copies the bytes out.
Bytes Member(TSkinReader& reader, int index) {
  TMemoryStream out;
  reader.readfile(reader.Names()->Get(index), &out);
  const auto* p = static_cast<const std::uint8_t*>(out.Memory());
  return Bytes(p, p + out.Size());
}

int Pack(std::vector<std::string> args) {
  std::int32_t version = 70000;
  // --version is recognised only as the first two arguments; atoi turns a non-number into 0, which
  // passes only if NamesOffset accepts version 0.
  if (args.size() >= 2 && args[0] == "--version") {
    version = std::atoi(args[1].c_str());
    args.erase(args.begin(), args.begin() + 2);
  }
  // A negative names offset marks a version the reader cannot lay out.
  if (TSkinReader::NamesOffset(version) < 0)
    throw Failure("unknown package version " + std::to_string(version));
  if (args.size() < 2) throw Failure("pack needs a folder and an output file");
  const fs::path folder = args[0], output = args[1];
  std::vector<std::string> names(args.begin() + 2, args.end());
  // Without explicit names every regular file in the folder is packed; subfolders are ignored.
  if (names.empty()) {
    if (!fs::is_directory(folder)) throw Failure(folder.string() + " is not a folder");
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // Pictures by name, then the definition last.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      // Pairs sort false before true, so non-definition names come first in name order: b.bmp,
      // a.ini and c.bmp are packed as b.bmp, c.bmp, a.ini.
      return std::make_pair(IsDefinition(a), a) < std::make_pair(IsDefinition(b), b);
    });
  }
  if (names.empty()) throw Failure(folder.string() + " has no members to pack");
  std::vector<TSkinMember> members;
  for (const std::string& name : names) {
    // No output file is written when any name is refused or any member cannot be read, as
    // WriteFile runs only after the loop.
    if (name.find_first_of("\r\n") != std::string::npos)
      throw Failure("a member name cannot hold a line break");
    // Explicit names are paths relative to the folder and are packed in the order given.
    members.push_back({name, ReadFile(folder / name)});
  }
  WriteFile(output, PackSkinPackage(version, members));
  std::printf("%s: version %d, %zu members\n", output.string().c_str(), version, members.size());
  return 0;
}

int Unpack(const std::vector<std::string>& args) {
  if (args.size() != 2) throw Failure("unpack needs a package and a folder");
  TSkinReader reader;
  Open(reader, args[0]);
  const fs::path folder = args[1];
  fs::create_directories(folder);
  for (int i = 0; i < reader.Count(); ++i) {
    const String& name = reader.StoredName(i);
    // Member names come from the package: never let one leave the folder.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != String::npos)
      throw Failure("member " + std::to_string(i) + " has an unsafe name \"" + name + "\"");
    // Members before a rejected name are already written; the loop stops at the first unsafe one.
    WriteFile(folder / name, Member(reader, i));
  }
  std::printf("%d members\n", reader.Count());
  return 0;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) throw Failure("list needs a package");
  TSkinReader reader;
  Open(reader, args[0]);
  std::printf("version %d, %d members\n", reader.Version(), reader.Count());
  for (int i = 0; i < reader.Count(); ++i) {
    const Bytes data = Member(reader, i);
    std::string what;
    try {
      // Only members starting with the BM signature are decoded; a decode exception is shown on
      // that member's line instead of ending the listing.
      if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        const BmpCodec::Image image = BmpCodec::Decode(data);
        what = std::to_string(image.Width) + " x " + std::to_string(image.Height) + ", " +
               std::to_string(image.BitCount) + " bits per pixel";
      }
    } catch (const std::exception& e) {
      what = std::string("damaged picture: ") + e.what();
    }
    // A member is labelled as the definition only when it is not a picture.
    if (what.empty() && IsDefinition(reader.StoredName(i))) what = "definition";
    std::printf("%3d %8d  %-24s %s\n", i, reader.Sizes(i), reader.StoredName(i).c_str(),
                what.c_str());
  }
  return 0;
}

int Verify(const std::vector<std::string>& args) {
  if (args.size() != 1) throw Failure("verify needs a package");
  TSkinReader reader;
  Open(reader, args[0]);
  const VerifyReport report = VerifySkin(reader);
  for (const std::string& w : report.Warnings)
    std::fprintf(stderr, "skinpack: warning: %s\n", w.c_str());
  for (const std::string& e : report.Errors) std::fprintf(stderr, "skinpack: %s\n", e.c_str());
  // Warnings alone do not fail; any error gives exit code 1 and no summary line.
  if (!report.Errors.empty()) return 1;
  std::printf("%s: version %d, %d members, %d pictures checked: ok\n", args[0].c_str(),
              reader.Version(), reader.Count(), report.PicturesChecked);
  return 0;
}

int Blob(const std::vector<std::string>& args) {
  if (args.size() != 2) throw Failure("blob needs a package and an output file");
  const Bytes package = ReadFile(args[0]);
  // The count must fit a signed 32-bit value.
  if (package.size() > 0x7FFFFFFF) throw Failure("the package is too large for a stored blob");
  const auto n = static_cast<std::uint32_t>(package.size());
  // Little-endian count: a 300-byte package is preceded by the bytes 2C 01 00 00.
  Bytes blob = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
  blob.insert(blob.end(), package.begin(), package.end());
  WriteFile(args[1], blob);
  return 0;
}

int Compress(const std::vector<std::string>& args) {
  if (args.size() != 2) throw Failure("compress needs a file and an output file");
  // Both the input and LzhCompress's result are held whole in memory.
  WriteFile(args[1], LzhCompress(ReadFile(args[0])));
  return 0;
}

// Streams: neither the code nor the unpacked bytes are held whole, so the
// output may be far larger than memory would like.
int Decompress(const std::vector<std::string>& args) {
  if (args.size() != 2) throw Failure("decompress needs a file and an output file");
  const fs::path source = args[0], target = args[1];
  std::ifstream in(source, std::ios::binary);
  if (!in) throw Failure("cannot open " + source.string());
  char word[4];
  if (!in.read(word, 4)) throw Failure(source.string() + ": LZH : packed data has no length");
  std::uint32_t length = 0;
  // Assembles the length little-endian: bytes 10 27 00 00 give 10000.
  for (int k = 3; k >= 0; --k) length = length << 8 | static_cast<std::uint8_t>(word[k]);
  // A damaged length word must not fill the disk.
  if (length > TLZH::MaxUnpackedLength)
    throw Failure(source.string() + ": LZH : unpacked length is too large");
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) throw Failure("cannot write " + target.string());
  // Reader callback for LZHUnpack: a short count at end of file is passed back through actual
  // rather than raised; only a hard stream error throws.
  const TLZH::TReadProc read = [&](std::uint8_t* buffer, std::uint16_t count,
                                   std::uint16_t& actual) {
    in.read(reinterpret_cast<char*>(buffer), count);
    if (in.bad()) throw Failure("cannot read " + source.string());
    actual = static_cast<std::uint16_t>(in.gcount());
  };
  const TLZH::TWriteProc write = [&](const std::uint8_t* buffer, std::uint16_t count,
                                     std::uint16_t& actual) {
    out.write(reinterpret_cast<const char*>(buffer), count);
    // Reports 0 bytes when the stream has failed, so the unpacker sees a short write.
    actual = out ? count : 0;
  };
  try {
    TLZH lzh;
    lzh.LZHUnpack(length, read, write);
    out.close();
    // Buffered bytes are only flushed by close, so the stream state is checked after it.
    if (!out) throw Failure("cannot write " + target.string());
  } catch (...) {
    // No half-written output left behind.
    out.close();
    std::error_code ignored;
    fs::remove(target, ignored);
    // Rethrows to sort the exception: an LZH error becomes a Failure naming the source, while any
    // other exception, including a Failure from the callbacks, leaves unchanged after the partial
    // output is removed.
    try {
      throw;
    } catch (const ElzhException& e) {
      throw Failure(source.string() + ": " + e.Message());
    }
  }
  return 0;
}

// Dispatches on argv[1]; a Failure or other std::exception from any command is printed by main
// with exit code 1.
int Run(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "pack") return Pack(args);
  if (command == "unpack") return Unpack(args);
  if (command == "list") return List(args);
  if (command == "verify") return Verify(args);
  if (command == "blob") return Blob(args);
  if (command == "compress") return Compress(args);
  if (command == "decompress") return Decompress(args);
  if (command == "--help" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // An unknown command exits 1 through main, unlike a missing one, which exits 2.
  throw Failure("unknown command \"" + command + "\" (skinpack --help lists them)");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skinpack: %s\n", e.what());
    return 1;
  }
}
