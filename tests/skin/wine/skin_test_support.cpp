/*
 * Builds skin test data as bytes: solid-colour BMP strips saved through TBitmap, a definition text
 * loaded with its members straight through TSkinData::LoadFromIni, and the same content packed as
 * a skin package. Package lays out a header, member names, sizes and contents, compresses the
 * result with TLZH and prefixes the unpacked length. Blob wraps that package in one more length
 * prefix. PutU32 writes every integer as four little-endian bytes. During this file's static
 * initialisation a notice hook is installed that appends each notice to the shared Notices vector
 * instead of showing it.
 */
#include "skin_test_support.h"

#include <cstdint>
#include <cstring>

#include "Lzh.h"
#include "Skinread.h"
#include "Vuvadidini.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

namespace skintest {

namespace {

// Writes the least significant byte first: 0x12345678 becomes 78 56 34 12.
void PutU32(std::string& Out, uint32_t Value) {
  for (int i = 0; i < 4; ++i) Out.push_back(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

// Lowers ASCII letters only and leaves every other byte as it is, which is enough for member names
// to match in any case.
std::string Lower(std::string Text) {
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

// Extra header sizes by version: the reader skips them.
int ExtraHeader(int Version) {
  // Any version not listed, including Package's default of 20000, gets no extra header bytes.
  switch (Version) {
    case 30000:
      return 256;
    case 40000:
      return 80;
    case 50000:
      return 48;
    case 60000:
      return 117;
    case 70000:
      return 69;
    default:
      return 0;
  }
}

// Package notices ("invalid skin!") are recorded instead of shown in a modal box, from before
// any component exists.
const bool QuietNotices = [] {
  SetSkinNoticeHook([](const String& Text) { Notices().push_back(Text); });
  return true;
}();

}  // namespace

std::vector<std::string>& Notices() {
  static std::vector<std::string> notices;
  return notices;
}

TColor FrameColor(int Frame) {
  static const TColor colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00,
                                  0x800080, 0x008080, 0x808000, 0x000080, 0x008000,
                                  0x800000, 0x404040, 0xC0C0C0, 0x0080FF, 0xFF8000};
  // Frame 1 maps to index 0, and frame 16 wraps back to index 0, so the colours repeat every 15
  // frames.
  return colors[(Frame - 1) % 15];
}

std::string StripBmp(int Width, int Height, int Frames, int BitCount) {
  TBitmap bmp(Width, Height, BitCount == 32 ? pf32bit : pf24bit);
  // The last frame absorbs the remainder: for Width 10 and Frames 3, fw is 3 and the frames cover
  // 0-3, 3-6 and 6-10. With Frames 0 nothing is filled.
  const int fw = Frames > 0 ? Width / Frames : Width;
  for (int k = 1; k <= Frames; ++k) {
    bmp.Canvas()->Brush()->SetColor(FrameColor(k));
    RECT r{(k - 1) * fw, 0, k == Frames ? Width : k * fw, Height};
    bmp.Canvas()->FillRect(r);
  }
  TMemoryStream stream;
  bmp.SaveToStream(&stream);
  return StreamBytes(&stream);
}

std::string SolidBmp(int Width, int Height, TColor Color) {
  TBitmap bmp(Width, Height, pf24bit);
  bmp.Canvas()->Brush()->SetColor(Color);
  bmp.Canvas()->FillRect(RECT{0, 0, Width, Height});
  TMemoryStream stream;
  bmp.SaveToStream(&stream);
  return StreamBytes(&stream);
}

void TTestSkin::LoadInto(TSkinData& Data) const {
  TMemoryStream text;
  SetBytes(&text, Ini);
  TQuickIni ini;
  ini.LoadFromStream(&text);
  std::map<std::string, std::string> byLower;
  // If two names differ only in case, the one later in map order overwrites the earlier.
  for (const auto& [name, bytes] : Files) byLower[Lower(name)] = bytes;
  Data.LoadFromIni(ini, [&byLower](const String& Name, TMemoryStream* Dest) {
    // Clearing first makes a member that is not found arrive as an empty stream rather than as
    // whatever the stream held before.
    Dest->Clear();
    auto it = byLower.find(Lower(Name));
    if (it != byLower.end()) SetBytes(Dest, it->second);
  });
}

// The unpacked layout is: version, length of the names text, two zero words, the version's extra
// header, CRLF-terminated names, one 4-byte size per member, then the contents, all in the same
// order. skin.ini is always added last.
std::string TTestSkin::Package(int Version) const {
  std::string names, sizes, contents;
  auto add = [&](const std::string& Name, const std::string& Bytes) {
    names += Name + "\r\n";
    PutU32(sizes, static_cast<uint32_t>(Bytes.size()));
    contents += Bytes;
  };
  for (const auto& [name, bytes] : Files) add(name, bytes);
  add("skin.ini", Ini);
  std::string unpacked;
  PutU32(unpacked, static_cast<uint32_t>(Version));
  PutU32(unpacked, static_cast<uint32_t>(names.size()));
  PutU32(unpacked, 0);
  PutU32(unpacked, 0);
  unpacked += std::string(static_cast<size_t>(ExtraHeader(Version)), '\0');
  unpacked += names + sizes + contents;
  auto code = TLZH::PackBytes(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(unpacked.data()), unpacked.size()));
  std::string package;
  // The prefix is the uncompressed length, not the length of the compressed code that follows it.
  PutU32(package, static_cast<uint32_t>(unpacked.size()));
  package.append(reinterpret_cast<const char*>(code.data()), code.size());
  return package;
}

std::string TTestSkin::Blob() const {
  std::string package = Package();
  std::string blob;
  PutU32(blob, static_cast<uint32_t>(package.size()));
  return blob + package;
}

TColor PixelOf(TBitmap* Bitmap, int X, int Y) {
  return Bitmap->Canvas()->Pixels(X, Y);
}

std::string DefaultSkinBlob() {
  // An empty path, or a file that cannot be opened, both yield an empty string.
  if (!*VODED_DEFAULT_SKIN_BLOB) return std::string();
  FILE* f = std::fopen(VODED_DEFAULT_SKIN_BLOB, "rb");
  if (!f) return std::string();
  std::string bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

std::string StreamBytes(TMemoryStream* Stream) {
  // Copies the stream's entire contents from its start, whatever its current position.
  return std::string(static_cast<const char*>(Stream->Memory()),
                     static_cast<size_t>(Stream->Size()));
}

void SetBytes(TMemoryStream* Stream, const std::string& Bytes) {
  Stream->Clear();
  // The position is reset to 0 so that the next reader starts from the first byte.
  if (!Bytes.empty()) Stream->WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
  Stream->SetPosition(0);
}

}  // namespace skintest
