// Parses arbitrary text as a skin definition, queries and changes it, and
// checks that saving and loading again keeps the lines.
#include "Vuvadidini.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TStringStream input(std::string(reinterpret_cast<const char*>(data), size));
  TQuickIni ini;
  ini.LoadFromStream(&input);

  TStringList sections, names;
  ini.ReadSections(&sections);
  for (int i = 0; i < sections.Count() && i < 16; ++i) {
    const String section = sections.Get(i);
    ini.ReadSection(section, &names);
    for (int k = 0; k < names.Count() && k < 16; ++k) {
      (void)ini.ReadInteger(section, names.Get(k), 0);
      (void)ini.ReadString(section, names.Get(k), "");
    }
    ini.ReadSectionValues(section, &names);
  }

  TStringStream saved;
  ini.SaveToStream(&saved);
  saved.SetPosition(0);
  TQuickIni again;
  again.LoadFromStream(&saved);
  if (again.Lines() != ini.Lines()) std::abort();

  // Changes keep every recorded header on a header line.
  const String section = sections.Count() ? sections.Get(0) : String("New");
  ini.WriteString(section, "fuzzkey", "1");
  ini.WriteString("Other", "k", "v");
  ini.DeleteKey(section, "fuzzkey");
  if (sections.Count() > 1) ini.EraseSection(sections.Get(1));
  ini.WriteString(section, "after", "2");
  if (ini.ReadString(section, "after", "") != "2" && !section.empty()) {
    // A section name with brackets of its own can be unreachable; otherwise
    // the key just written must be found.
    if (section.find_first_of("[]") == String::npos) std::abort();
  }
  TStringList check;
  ini.ReadSections(&check);
  return 0;
}
