/*
 * Works out how to open a document on this system. OpenDocument asks the shell first. When the
 * shell fails, RunWithAssociation takes a command line from DocumentCommandLine and starts it with
 * WinExec. DocumentCommandLine uses the name itself for a program, a Notepad command for a name
 * without an extension, or the open command that ReadAssociation reads from HKEY_CLASSES_ROOT in
 * two steps: extension to file class, then file class to its shell\open\command key.
 */
#include "document_launch.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "launch_command.h"
#include "SystemLibrary.h"
#include "text_search.h"

namespace voded {
namespace {

// Reads the default value of HKEY_CLASSES_ROOT\`key` as text; false when missing or empty.
bool ReadClassesDefault(const char* key, char* out, DWORD size) {
  out[0] = '\0';
  // In: the buffer size in bytes. RegGetValueA fails instead of truncating when the value does not
  // fit.
  DWORD bytes = size;
  // RRF_RT_REG_SZ also takes expandable strings and expands them.
  if (RegGetValueA(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, out, &bytes) !=
      ERROR_SUCCESS) {
    // Cleared again so that every failure leaves empty text behind.
    out[0] = '\0';
    return false;
  }
  return out[0] != '\0';
}

}  // namespace

bool ReadAssociation(const char* extension, char* command) {
  command[0] = '\0';
  // An extension as long as the buffer is refused before any registry read.
  if (extension == nullptr || extension[0] == '\0' || std::strlen(extension) >= kAssociationBytes) {
    return false;
  }
  char file_class[kAssociationBytes];
  if (!ReadClassesDefault(extension, file_class, sizeof file_class)) return false;
  // Leaves room for the file class plus the 19-character \shell\open\command suffix; for example,
  // class txtfile gives txtfile\shell\open\command.
  char key[kAssociationBytes + 32];
  std::snprintf(key, sizeof key, "%s\\shell\\open\\command", file_class);
  return ReadClassesDefault(key, command, kAssociationBytes);
}

bool DocumentCommandLine(const char* name, char* out, std::size_t size) {
  if (size > 0) out[0] = '\0';
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > kMaxDocumentNameChars) {
    return false;
  }
  if (NamesProgram(name)) {
    // Uses >= so that the terminator fits as well.
    if (std::strlen(name) >= size) return false;
    std::strcpy(out, name);
    return true;
  }
  char extension[kMaxExtensionChars + 1];
  FindExtension(name, extension);
  if (extension[0] == '\0') return FormatNotepadCommand(name, out, size);
  char command[kAssociationBytes];
  if (!ReadAssociation(extension, command)) return false;
  return FormatAssociationCommand(command, name, out, size);
}

bool RunWithAssociation(const char* name) {
  char line[kCommandLineBytes];
  if (!DocumentCommandLine(name, line, sizeof line)) return false;
  WinExec(line, SW_SHOWNORMAL);
  return true;
}

bool OpenDocument(HWND owner, const char* name, int show) {
  if (name == nullptr || name[0] == '\0') return false;
  // Kept loaded once used: the shell may leave work running in it after the call returns.
  static const TSystemLibrary shell("shell32.dll");
  // Looked up on each call; a missing export goes straight to the fallback.
  if (const auto shellExecute = shell.Find<decltype(ShellExecuteA)>("ShellExecuteA")) {
    const auto result =
        reinterpret_cast<INT_PTR>(shellExecute(owner, "open", name, nullptr, nullptr, show));
    // ShellExecuteA returns a value above 32 on success; 32 or below is an error, so the registry
    // route is tried.
    if (result > 32) return true;
  }
  return RunWithAssociation(name);
}

}  // namespace voded
