// Skin packages: an LZH-packed archive of the skin definition and its
// bitmaps. TSkinReader unpacks one into memory and hands out members by
// name; BuildSkinPackage writes one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "Classes.h"
#include "SysUtils.h"

// Notices for the user ("invalid skin!"). The Windows side sets a hook that
// shows a modal message box; without a hook a notice is dropped.
using TSkinNoticeHook = std::function<void(const String& Text)>;
// Sets the hook and returns the previous one.
TSkinNoticeHook SetSkinNoticeHook(TSkinNoticeHook Hook);
void ShowSkinNotice(const String& Text);

class TSkinReader : public TObject {
  VODED_DECLARE_CLASS(TSkinReader, TObject)

 public:
  // Package versions and where their member names begin.
  static constexpr std::int32_t KnownVersions[] = {20000, 30000, 40000, 50000, 60000, 70000};
  static std::int32_t NamesOffset(std::int32_t Version);  // -1 for an unknown version
  static constexpr const char* InvalidSkinText = "invalid skin!";

  TSkinReader();
  ~TSkinReader() override;
  TSkinReader(const TSkinReader&) = delete;
  TSkinReader& operator=(const TSkinReader&) = delete;

  // Unpacks and indexes a package stream (length word and code). False for
  // an unknown version or a damaged package, after the "invalid skin!"
  // notice; the reader is then empty.
  bool Loadfromstream(TMemoryStream* Stream);
  // The same for a package file; false when the file does not exist. Files
  // of versions 50000 and 60000 are refused.
  bool loadfromfile(const String& FileName);
  // Unpacks Source (length word and code) into Dest, both from position 0.
  void Decompress(TStream* Source, TStream* Dest);
  // Dest receives the member named Name (in any case), at position 0; it
  // stays empty when there is none.
  void readfile(const String& Name, TMemoryStream* Dest);
  // Dest receives the first member whose lower-cased name contains Text;
  // Name receives its name. Nothing is set when none matches.
  void readIni(const String& Text, TMemoryStream* Dest, String& Name);

  int Count() const { return FCount; }
  std::int32_t Version() const { return FVersion; }
  // Member names lower-cased, in package order.
  TStringList* Names() const { return FNames.get(); }
  // A member name as the package stores it, for tools that unpack.
  const String& StoredName(int Index) const {
    return FStoredNames.at(static_cast<std::size_t>(Index));
  }
  std::int32_t Sizes(int Index) const { return FSizes.at(static_cast<std::size_t>(Index)); }
  TMemoryStream* Data() const { return FData.get(); }
  // Why the last load failed, for tools; empty after a success.
  const String& LastError() const { return FLastError; }

 private:
  bool Load(TMemoryStream* Stream, bool FileVersionsOnly);
  bool Index(const std::uint8_t* Package, std::size_t Size, bool FileVersionsOnly);
  bool Refuse(const String& Why);
  void Reset();
  void CopyMember(int Index, TMemoryStream* Dest) const;

  std::unique_ptr<TStringList> FNames;
  std::vector<String> FStoredNames;
  int FCount = 0;
  std::vector<std::int32_t> FSizes;
  std::vector<std::int64_t> FOffsets;
  std::unique_ptr<TMemoryStream> FData;
  std::uint8_t FHeader[16] = {};
  std::int32_t FVersion = 0;
  String FLastError;
};

struct TSkinMember {
  String Name;
  std::vector<std::uint8_t> Data;
};

// The unpacked package of the given version: header, names (CR LF lines),
// sizes and contents; the words the reader skips are zero.
std::vector<std::uint8_t> BuildSkinPackage(std::int32_t Version,
                                           const std::vector<TSkinMember>& Members);
// The package stream: the unpacked package behind a length word, LZH-packed.
std::vector<std::uint8_t> PackSkinPackage(std::int32_t Version,
                                          const std::vector<TSkinMember>& Members);
