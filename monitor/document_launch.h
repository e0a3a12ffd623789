// Opening a document with the program the system associates with it.
#pragma once

#include <windows.h>

#include <cstddef>

namespace voded {

// Longest file class and open command ReadAssociation reads (bytes, terminator included).
inline constexpr std::size_t kAssociationBytes = 260;

// Asks the shell to "open" `name` with `show`; when the shell cannot, falls back to
// RunWithAssociation. An absent or empty name gives false.
bool OpenDocument(HWND owner, const char* name, int show);

// Starts the program registered to open `name` (see DocumentCommandLine). False when no
// command line could be formed; whether the program started is not known.
bool RunWithAssociation(const char* name);

// The command line RunWithAssociation starts for `name`: the name itself when it contains
// ".exe", Notepad for a name without an extension, else the registered open command with
// the name put in. False for an over-long name or an extension without an open command.
bool DocumentCommandLine(const char* name, char* out, std::size_t size);

// The open command registered for `extension` (".txt") through its file class. `command`
// must hold kAssociationBytes bytes.
bool ReadAssociation(const char* extension, char* command);

}  // namespace voded
