/*
 * Builds command lines for opening documents in caller buffers. Each builder goes through
 * FormatWhole, so a text that does not fit gives false and an empty buffer instead of a cut-off
 * command.
 */
#include "launch_command.h"

#include <cstdio>
#include <cstring>

#include "text_search.h"

namespace voded {
namespace {

// snprintf that reports whether the whole text fitted.
template <typename... Args>
bool FormatWhole(char* out, std::size_t size, const char* format, Args... args) {
  if (size == 0) return false;
  const int n = std::snprintf(out, size, format, args...);
  // snprintf returns the length it wanted; writing 10 characters into size 10 gives n = 10, which
  // counts as not fitting.
  if (n < 0 || static_cast<std::size_t>(n) >= size) {
    out[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace

bool NamesProgram(const char* name) {
  return FindTextNoCase(name, ".EXE", std::strlen(name)) >= 0;
}

bool FormatNotepadCommand(const char* name, char* out, std::size_t size) {
  return FormatWhole(out, size, "NOTEPAD.EXE %c%s%c", '"', name, '"');
}

bool FormatAssociationCommand(const char* command, const char* name, char* out, std::size_t size) {
  const char* slot = std::strstr(command, "%1");
  // A "%1" at the very first character is not taken as the slot, so the name follows after a
  // space.
  if (slot == nullptr || slot == command) return FormatWhole(out, size, "%s %s", command, name);
  const int head = static_cast<int>(slot - command);
  // Only the first "%1" is replaced: "edit %1 /r" with "a.txt" has head 5 and gives "edit a.txt
  // /r".
  return FormatWhole(out, size, "%.*s%s%s", head, command, name, slot + 2);
}

}  // namespace voded
