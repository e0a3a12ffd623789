/*
 * Holds an INI text as a vector of trimmed lines plus a table that records each section header's
 * text and line index. Loading parses raw text into both. Lookups find a section by its bracketed
 * name, bound it by the next header-looking line, and scan the lines in between. The change
 * methods edit the lines and shift the recorded indexes so that both stay in step. Packed files
 * pass through the LZH stream routines before and after the plain stream methods.
 */
#include "Vuvadidini.h"

#include <memory>

#include "Lzh.h"

VODED_CLASS(TQuickIni)

namespace {

bool IsSpace(char c) {
  // Any byte up to the space, control characters included, is blank; the unsigned cast keeps bytes
  // above 127 from counting as blank.
  return static_cast<unsigned char>(c) <= ' ';
}

bool IsHeader(const String& Line) {
  // Both ends are tested, so "[" alone is not a header while "[]" is one with an empty name.
  return !Line.empty() && Line.front() == '[' && Line.back() == ']';
}

// IsHeader of the trimmed line, without copying it.
bool IsTrimmedHeader(const String& Line) {
  std::size_t b = 0, e = Line.size();
  while (b < e && IsSpace(Line[b])) ++b;
  while (e > b && IsSpace(Line[e - 1])) --e;
  // The test e > b rules out blank lines; SectionBounds uses this on lines that may be stored
  // untrimmed.
  return e > b && Line[b] == '[' && Line[e - 1] == ']';
}

char Lower(char c) {
  // Only ASCII letters change; the other side of each comparison is expected to be lower-case
  // already.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// KeyName(Line) == Key, without copying: Key is compared as given.
bool NameIs(const String& Line, const String& Key) {
  const auto eq = Line.find('=');
  // A line without "=" has no name, so it matches only an empty key, as KeyName gives an empty
  // name for it.
  if (eq == String::npos) return Key.empty();
  std::size_t b = 0, e = eq;
  while (b < e && IsSpace(Line[b])) ++b;
  while (e > b && IsSpace(Line[e - 1])) --e;
  // The trimmed name must have Key's length before the characters are compared, e.g. " Color =
  // red" trims to "Color", length 5, and matches "color".
  if (e - b != Key.size()) return false;
  for (std::size_t i = 0; i < Key.size(); ++i)
    if (Lower(Line[b + i]) != Key[i]) return false;
  return true;
}

// The text before the first "=", trimmed and lower-cased; empty without "=".
String KeyName(const String& Line) {
  const auto eq = Line.find('=');
  return eq == String::npos ? String() : LowerCase(Trim(Line.substr(0, eq)));
}

String KeyValue(const String& Line) {
  const auto eq = Line.find('=');
  // Everything after the first "=" is the value, so "a=b=c" gives "b=c".
  return eq == String::npos ? String() : Trim(Line.substr(eq + 1));
}

}  // namespace

// ---- Loading and saving ----

void TQuickIni::Parse(const char* Text, std::size_t Size) {
  // Parsing replaces the whole contents; nothing is merged.
  FLines.clear();
  FSections.clear();
  std::size_t i = 0;
  // A NUL ends parsing as well as Size, so trailing zero padding is ignored.
  while (i < Size && Text[i] != '\0') {
    const std::size_t start = i;
    while (i < Size && Text[i] != '\r' && Text[i] != '\n' && Text[i] != '\0') ++i;
    const String line = Trim(String(Text + start, i - start));
    // Blank and ";" lines are dropped outright, so line indexes count only kept lines and saving
    // does not write the dropped lines back.
    if (!line.empty() && line.front() != ';') {
      // The index is taken before the push, so it is the index this line gets in FLines.
      if (IsHeader(line)) FSections.push_back({line, static_cast<int>(FLines.size())});
      FLines.push_back(line);
    }
    // CR LF, a lone CR and a lone LF each end one line; CR LF is consumed as a single break.
    if (i < Size && Text[i] == '\r') ++i;
    if (i < Size && Text[i] == '\n') ++i;
  }
}

void TQuickIni::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  // Only what lies after the current position is read; a position past the end gives an empty
  // text.
  const std::int64_t left = Stream->Size() - Stream->Position();
  String text(static_cast<std::size_t>(std::max<std::int64_t>(left, 0)), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    // Chunks of at most 2^30 bytes keep each count within Read's 32-bit argument.
    const auto chunk = static_cast<std::int32_t>(std::min<std::size_t>(text.size() - got, 1 << 30));
    const std::int32_t n = Stream->Read(text.data() + got, chunk);
    // A failed or empty read ends the loop; only the bytes actually read are parsed.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  Parse(text.data(), got);
}

void TQuickIni::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TQuickIni::LoadFromZip(const String& FileName) {
  TMemoryStream packed, text;
  packed.LoadFromFile(FileName);
  // Decompress leaves text positioned at its end; without rewinding, LoadFromStream would find
  // nothing left to read.
  Decompress(&packed, &text);
  text.SetPosition(0);
  LoadFromStream(&text);
}

void TQuickIni::SaveToStream(TStream* Stream) const {
  if (!Stream) return;
  String text;
  for (const String& line : FLines) {
    text += line;
    text += "\r\n";
  }
  // Each line ends with CR LF, the last one included; an empty ini writes no bytes.
  if (!text.empty()) Stream->WriteBuffer(text.data(), static_cast<std::int32_t>(text.size()));
}

void TQuickIni::SaveToFile(const String& FileName) const {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TQuickIni::SavetoZip(const String& FileName) const {
  TMemoryStream text, packed;
  SaveToStream(&text);
  Compress(&text, &packed);
  packed.SaveToFile(FileName);
}

void TQuickIni::Compress(TStream* Source, TStream* Dest) {
  LzhCompressStream(Source, Dest);
}

void TQuickIni::Decompress(TStream* Source, TStream* Dest) {
  LzhDecompressStream(Source, Dest);
}

void TQuickIni::SetIniFile(TStrings* List) {
  FLines.clear();
  // A null list only clears the lines; lines are stored as given, untrimmed, and blank or ";"
  // lines are kept, unlike Parse.
  for (int i = 0; List && i < List->Count(); ++i) FLines.push_back(List->Get(i));
  RebuildSections();
}

void TQuickIni::RebuildSections() {
  FSections.clear();
  for (std::size_t i = 0; i < FLines.size(); ++i)
    if (IsHeader(FLines[i])) FSections.push_back({Trim(FLines[i]), static_cast<int>(i)});
}

void TQuickIni::Clear() {
  FLines.clear();
  FSections.clear();
}

void TQuickIni::SetFileName(const String& Name) {
  if (Name != FFileName) FFileName = Name;
}

// ---- Lookup ----

int TQuickIni::FindSection(const String& Section) const {
  // SameText compares the bracketed forms, so section names match in any case; the first recorded
  // match wins when names repeat.
  const String header = "[" + Section + "]";
  for (std::size_t i = 0; i < FSections.size(); ++i)
    if (SameText(FSections[i].Text, header)) return static_cast<int>(i);
  return -1;
}

void TQuickIni::SectionBounds(int Header, int& First, int& End) const {
  // The body starts on the line after the header and runs up to the next header-looking line,
  // trimmed or not, or to the end of FLines.
  First = FSections[static_cast<std::size_t>(Header)].Line + 1;
  End = First;
  const int count = static_cast<int>(FLines.size());
  while (End < count && !IsTrimmedHeader(FLines[static_cast<std::size_t>(End)])) ++End;
}

String TQuickIni::ReadString(const String& Section, const String& Key,
                             const String& Default) const {
  const int s = FindSection(Section);
  if (s < 0) return Default;
  // Lower-cased once here because NameIs lower-cases only the line's side.
  const String key = LowerCase(Key);
  int first, end;
  SectionBounds(s, first, end);
  for (int i = first; i < end; ++i) {
    const String& line = FLines[static_cast<std::size_t>(i)];
    if (!NameIs(line, key)) continue;
    // The first line of the key decides, even with an empty value.
    const String value = KeyValue(line);
    return value.empty() ? Default : value;
  }
  return Default;
}

int TQuickIni::ReadInteger(const String& Section, const String& Key, int Default) const {
  // An empty default makes a missing value fail conversion, which then yields Default.
  String text = ReadString(Section, Key, String());
  // "0x1F" becomes "$1F", which TryStrToInt reads as 31; a bare "0x" is left unchanged.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.replace(0, 2, "$");
  int value;
  return TryStrToInt(text, value) ? value : Default;
}

bool TQuickIni::ReadBool(const String& Section, const String& Key, bool Default) const {
  // Any non-zero integer is true; a non-numeric value such as "yes" falls back to Default.
  return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TQuickIni::ReadSection(const String& Section, TStrings* Strings) const {
  if (!Strings) return;
  Strings->Clear();
  const int s = FindSection(Section);
  if (s < 0) return;
  int first, end;
  SectionBounds(s, first, end);
  for (int i = first; i < end; ++i) {
    const String name = KeyName(FLines[static_cast<std::size_t>(i)]);
    // Lines without "=" give an empty name and are skipped.
    if (!name.empty()) Strings->Add(name);
  }
}

void TQuickIni::ReadSections(TStrings* Strings) const {
  if (!Strings) return;
  Strings->Clear();
  for (const TSectionHeader& h : FSections) {
    const String text = Trim(h.Text);
    // The brackets are removed and the inside trimmed, so "[ Main ]" lists as "Main"; the size
    // test keeps substr in range.
    Strings->Add(text.size() >= 2 ? Trim(text.substr(1, text.size() - 2)) : String());
  }
}

void TQuickIni::ReadSectionValues(const String& Section, TStrings* Strings) const {
  if (!Strings) return;
  Strings->Clear();
  const int s = FindSection(Section);
  if (s < 0) return;
  int first, end;
  SectionBounds(s, first, end);
  // Lines are added whole, "key=value" as stored, lines without "=" included.
  for (int i = first; i < end; ++i) Strings->Add(FLines[static_cast<std::size_t>(i)]);
}

// ---- Changes ----

void TQuickIni::InsertLine(int Index, const String& Line) {
  // Headers at or after Index move down one, so each recorded index still points at its header
  // line.
  FLines.insert(FLines.begin() + Index, Line);
  for (TSectionHeader& h : FSections)
    if (h.Line >= Index) ++h.Line;
}

void TQuickIni::DeleteLines(int Index, int Count) {
  // Only headers after the deleted range shift; a header inside the range has to be dropped from
  // FSections beforehand, as EraseSection does.
  FLines.erase(FLines.begin() + Index, FLines.begin() + Index + Count);
  for (TSectionHeader& h : FSections)
    if (h.Line >= Index + Count) h.Line -= Count;
}

void TQuickIni::WriteString(const String& Section, const String& Key, const String& Value) {
  const String key = LowerCase(Key);
  // The key is stored lower-cased; the value keeps its case.
  const String line = key + "=" + Value;
  int s = FindSection(Section);
  if (s < 0) {
    // A missing section is appended at the end with its header, even when Key is empty.
    FSections.push_back({Trim("[" + Section + "]"), static_cast<int>(FLines.size())});
    FLines.push_back("[" + Section + "]");
    if (!key.empty()) FLines.push_back(line);
    return;
  }
  // An empty key on an existing section changes nothing.
  if (key.empty()) return;
  int first, end;
  SectionBounds(s, first, end);
  // The first matching line of the section is replaced; later duplicates stay.
  for (int i = first; i < end; ++i)
    if (NameIs(FLines[static_cast<std::size_t>(i)], key)) {
      FLines[static_cast<std::size_t>(i)] = line;
      return;
    }
  // After the section's last line: before the next header, or at the end.
  InsertLine(end, line);
}

void TQuickIni::WriteInteger(const String& Section, const String& Key, int Value) {
  WriteString(Section, Key, IntToStr(Value));
}

void TQuickIni::WriteBool(const String& Section, const String& Key, bool Value) {
  WriteString(Section, Key, Value ? "1" : "0");
}

void TQuickIni::DeleteKey(const String& Section, const String& Key) {
  const int s = FindSection(Section);
  if (s < 0) return;
  int first, end;
  SectionBounds(s, first, end);
  for (int i = first; i < end; ++i)
    if (NameIs(FLines[static_cast<std::size_t>(i)], Key)) {
      DeleteLines(i, 1);
      return;
    }
}

void TQuickIni::EraseSection(const String& Section) {
  const int s = FindSection(Section);
  if (s < 0) return;
  int first, end;
  SectionBounds(s, first, end);
  // The header is the line just before the body.
  const int header = first - 1;
  // The record goes first, so the shift in DeleteLines touches only later headers.
  FSections.erase(FSections.begin() + s);
  // Header and body together: a header at 4 with two body lines gives end 7, and 3 lines are
  // deleted.
  DeleteLines(header, end - header);
  // InsertLine moves the later headers down again by the one line it adds.
  if (header > 0) InsertLine(header, String());
}
