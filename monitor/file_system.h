// Folder and existence tests, file removal and the system's special folders.
#pragma once

#include <cstddef>
#include <cstdint>

namespace voded {

// True when a directory listing of `path` (wildcards allowed) finds an entry.
bool PathExists(const char* path);

// The size (low 32 bits) that the directory listing reports for `path`, or -1.
std::int64_t ListedFileSize(const char* path);

// True when `path`, less one trailing backslash, names a folder.
bool IsFolder(const char* path);

// True when `path` is a folder, creating it (one level) when missing.
bool EnsureFolder(const char* path);

// Deletes the file. An empty path gives false, a missing file true. A read-only file gets
// the archive attribute alone and one more try.
bool RemoveFile(const char* path);

// The system's special folder `csidl` (a CSIDL_ value), created when `create` is set.
// `out` receives at most `size` - 1 characters; false when the folder is unknown or too long.
bool SpecialFolderPath(int csidl, char* out, std::size_t size, bool create);

}  // namespace voded
