// TQuickIni: a skin definition held in memory. A small line-based INI
// dialect: lines are trimmed, blank lines and ";" lines are dropped, section
// names match in any case, key names are lower-cased, the first of two equal
// sections or keys counts, and there are no inline comments.
#pragma once

#include <vector>

#include "Classes.h"
#include "SysUtils.h"

class TQuickIni : public TObject {
  VODED_DECLARE_CLASS(TQuickIni, TObject)

 public:
  // Reads from the stream's position to its end; nothing for a null stream.
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const String& FileName);
  // A packed INI file: a 4-byte length and the LZH code.
  void LoadFromZip(const String& FileName);
  void SaveToStream(TStream* Stream) const;
  void SaveToFile(const String& FileName) const;
  void SavetoZip(const String& FileName) const;
  static void Compress(TStream* Source, TStream* Dest);
  // Raises ElzhException for a stated length above TLZH::MaxUnpackedLength.
  static void Decompress(TStream* Source, TStream* Dest);

  void SetIniFile(TStrings* List);
  void RebuildSections();
  void Clear();
  void SetFileName(const String& Name);
  const String& FileName() const { return FFileName; }
  // The kept lines, trimmed, in file order.
  const std::vector<String>& Lines() const { return FLines; }

  String ReadString(const String& Section, const String& Key, const String& Default) const;
  // Decimal, "$" hexadecimal, or "0x" hexadecimal; the default when the value
  // is missing or does not convert.
  int ReadInteger(const String& Section, const String& Key, int Default) const;
  bool ReadBool(const String& Section, const String& Key, bool Default) const;
  // Key names (lower-cased) of the section, duplicates included.
  void ReadSection(const String& Section, TStrings* Strings) const;
  // Section names in file order, without brackets.
  void ReadSections(TStrings* Strings) const;
  // Whole lines of the section.
  void ReadSectionValues(const String& Section, TStrings* Strings) const;

  void WriteString(const String& Section, const String& Key, const String& Value);
  void WriteInteger(const String& Section, const String& Key, int Value);
  void WriteBool(const String& Section, const String& Key, bool Value);
  // Removes the first line whose name equals Key as given (not lower-cased).
  void DeleteKey(const String& Section, const String& Key);
  // Removes the header and lines of the section; an empty line stays in its
  // place unless the section began the file.
  void EraseSection(const String& Section);

 private:
  struct TSectionHeader {
    String Text;  // trimmed, with brackets
    int Line;     // index into FLines
  };

  void Parse(const char* Text, std::size_t Size);
  // Index of the section's record, -1 when absent.
  int FindSection(const String& Section) const;
  // The lines after the header up to the next header or the end.
  void SectionBounds(int Header, int& First, int& End) const;
  void InsertLine(int Index, const String& Line);
  void DeleteLines(int Index, int Count);

  std::vector<String> FLines;
  std::vector<TSectionHeader> FSections;
  String FFileName;
};
