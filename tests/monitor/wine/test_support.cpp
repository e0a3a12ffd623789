/*
 * Implements the scratch-folder fixture and file helpers declared in test_support.h. Each
 * ScratchFolder names itself from the temporary path, the process id and a process-wide counter,
 * clears any tree left under that name, and creates the folder; its destructor removes the tree
 * through RemoveTree.
 */
#include "test_support.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace voded::test {

ScratchFolder::ScratchFolder() {
  static std::atomic<unsigned> serial{0};
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  char name[MAX_PATH + 64];
  // The counter keeps folders within one process apart: the first two get names ending "-<pid>-0"
  // and "-<pid>-1".
  std::snprintf(name, sizeof name, "%svoded-%lu-%u", temp, GetCurrentProcessId(), serial++);
  path_ = name;
  RemoveTree(path_);
  CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
  RemoveTree(path_);
}

void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      const std::string child = path + "\\" + name;
      // DeleteFileA fails on read-only files, so attributes are reset first; the settings tests
      // leave read-only files behind.
      SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryA(path.c_str());
}

std::string BesideTests(const std::string& name) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, n);
  // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so only `name` is
  // returned.
  return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace voded::test
