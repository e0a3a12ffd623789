/*
 * Reads the FileVersion string from a file's version resource with the Windows version API and
 * cuts it down to its first plain line in a fixed-size buffer. The running program's own version
 * is read once, from its module path, into a function-local static. That text keeps its default
 * when the path cannot be read or the file has no version record.
 */
#include "version_text.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "file_access.h"
#include "text_convert.h"

namespace voded {
namespace {

struct VersionText {
  // The default stays in place whenever FileVersionText returns false or is never called.
  char text[kVersionTextBytes] = "1.0.0.0";
};

VersionText ReadProgramVersion() {
  VersionText version;
  char path[MAX_PATH + 1];
  // A return equal to the buffer size means the path was cut short, so the default is kept.
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  if (n > 0 && n < sizeof path) FileVersionText(path, version.text);
  return version;
}

}  // namespace

bool FileVersionText(const char* path, char* out) {
  if (path == nullptr || std::strlen(path) > kMaxPathChars) return false;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return false;
  std::unique_ptr<char[]> record(new (std::nothrow) char[size]);
  if (!record || !GetFileVersionInfoA(path, 0, size, record.get())) return false;

  char* value = nullptr;
  UINT length = 0;
  char error[32];
  const char* result = error;
  if (VerQueryValueA(record.get(), "\\StringFileInfo\\040904E4\\FileVersion",
                     reinterpret_cast<void**>(&value), &length) &&
      value != nullptr && length > 0 && value[0] != '\0') {
    result = value;
  } else {
    // When the value is missing or empty, the thread's last error code becomes the text, as "Error
    // n".
    std::snprintf(error, sizeof error, "Error %lu", GetLastError());
  }
  CopyFirstPlainLine(result, out, kVersionTextBytes);
  return true;
}

const char* ProgramVersionText() {
  // Built on the first call only; every later call returns the same buffer.
  static const VersionText version = ReadProgramVersion();
  return version.text;
}

}  // namespace voded
