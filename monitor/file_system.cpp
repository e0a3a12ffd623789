/*
 * Answers questions about the file system through Win32 calls. Existence and listed size come from
 * a FindFirstFileA listing owned by FindHandle, folder tests from file attributes, and
 * special-folder paths from SHGetFolderPathA looked up in shell32. The file also creates folders
 * and removes files. Paths are checked against kMaxPathChars first, so empty or over-long paths
 * never reach the system.
 */
#include "file_system.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>

#include "file_access.h"
#include "SystemLibrary.h"

namespace voded {
namespace {

bool PathFits(const char* path) {
  return path != nullptr && path[0] != '\0' && std::strlen(path) <= kMaxPathChars;
}

// Owns a directory listing handle.
class FindHandle {
 public:
  FindHandle(const char* pattern, WIN32_FIND_DATAA& data)
      : handle_(FindFirstFileA(pattern, &data)) {}
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  ~FindHandle() {
    // Closed only when the listing found something, because a failed FindFirstFileA leaves no
    // handle to close.
    if (Found()) FindClose(handle_);
  }
  bool Found() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace

bool PathExists(const char* path) {
  if (!PathFits(path)) return false;
  WIN32_FIND_DATAA data;
  // The temporary closes the listing at the end of the statement, after Found has given the
  // answer.
  return FindHandle(path, data).Found();
}

std::int64_t ListedFileSize(const char* path) {
  if (!PathFits(path)) return -1;
  WIN32_FIND_DATAA data;
  if (!FindHandle(path, data).Found()) return -1;
  return data.nFileSizeLow;
}

bool IsFolder(const char* path) {
  if (!PathFits(path)) return false;
  char folder[kMaxPathChars + 1];
  // PathFits keeps the length at or below kMaxPathChars, so the copy fits with its terminator, and
  // n is at least 1.
  std::strcpy(folder, path);
  const std::size_t n = std::strlen(folder);
  if (folder[n - 1] == '\\') folder[n - 1] = '\0';
  const DWORD attributes = GetFileAttributesA(folder);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool EnsureFolder(const char* path) {
  if (IsFolder(path)) return true;
  if (!PathFits(path)) return false;
  // The result is not needed: the second IsFolder call also accepts a folder that already existed
  // or was made meanwhile.
  CreateDirectoryA(path, nullptr);
  return IsFolder(path);
}

bool RemoveFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  // A file that is not there counts as removed.
  if (!PathExists(path)) return true;
  if (DeleteFileA(path)) return true;
  const DWORD attributes = GetFileAttributesA(path);
  // Only a read-only file gets a second try; every other failure ends here.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    return false;
  }
  // Replaces all attributes with archive alone, which clears read-only before the retry.
  SetFileAttributesA(path, FILE_ATTRIBUTE_ARCHIVE);
  return DeleteFileA(path) != FALSE;
}

bool SpecialFolderPath(int csidl, char* out, std::size_t size, bool create) {
  if (size == 0) return false;
  out[0] = '\0';
  // MAX_PATH characters, the size of buffer that SHGetFolderPathA writes into.
  char folder[MAX_PATH] = {};
  const int flags = csidl | (create ? CSIDL_FLAG_CREATE : 0);
  const TSystemLibrary shell("shell32.dll");
  const auto getFolderPath = shell.Find<decltype(SHGetFolderPathA)>("SHGetFolderPathA");
  if (!getFolderPath || FAILED(getFolderPath(nullptr, flags, nullptr, SHGFP_TYPE_CURRENT, folder)))
    return false;
  const std::size_t n = std::strlen(folder);
  // An empty answer counts as unknown, and n >= size is refused so that the copy with its
  // terminator fits.
  if (n == 0 || n >= size) return false;
  std::memcpy(out, folder, n + 1);
  return true;
}

}  // namespace voded
