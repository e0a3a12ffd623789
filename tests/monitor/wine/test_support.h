// Shared fixtures of the monitor's Wine tests: scratch folders, paths beside the test
// program and whole-file text.
#pragma once

#include <windows.h>

#include <string>

namespace voded::test {

// A fresh folder under the system's temporary folder, removed with all it holds.
class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::string& Path() const { return path_; }
  // Path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

// Deletes a folder tree, clearing read-only attributes on the way.
void RemoveTree(const std::string& path);

// Path of `name` in the folder of the running test program.
std::string BesideTests(const std::string& name);

// Writes `text` to `path` (created anew); false on failure.
bool WriteText(const std::string& path, const std::string& text);

// The file's whole content, or "" when it cannot be read.
std::string ReadText(const std::string& path);

}  // namespace voded::test
