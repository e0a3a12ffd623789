// Command lines that open a document with a program, built in fixed buffers.
#pragma once

#include <cstddef>

namespace voded {

// Size of the buffer a document's command line is built in.
inline constexpr std::size_t kCommandLineBytes = 520;
// Longest document name a command line is built for.
inline constexpr std::size_t kMaxDocumentNameChars = 259;

// True when ".exe" occurs anywhere in `name` (any case): such a name is started as it is.
bool NamesProgram(const char* name);

// "NOTEPAD.EXE "name"": opens a document without an extension. False when it does not fit.
bool FormatNotepadCommand(const char* name, char* out, std::size_t size);

// The registered open command with `name` put in: the first "%1" after the command's first
// character is replaced by the name; otherwise the name follows the command after one
// space. False when the result does not fit.
bool FormatAssociationCommand(const char* command, const char* name, char* out, std::size_t size);

}  // namespace voded
