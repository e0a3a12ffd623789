// Shared fixtures of the monitor's Wine tests: scratch folders, paths beside the test
// program and whole-file text.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "tick_count.h"

namespace voded::test {

// While it lives, TickCount2ms reads this clock (in its 2 ms units) instead of the system's.
// One at a time.
class FakeTickCount2ms {
 public:
  explicit FakeTickCount2ms(std::uint32_t units = 0) {
    Set(units);
    previous_ = SetTickCount2msSource(&Now);
  }
  ~FakeTickCount2ms() { SetTickCount2msSource(previous_); }
  FakeTickCount2ms(const FakeTickCount2ms&) = delete;
  FakeTickCount2ms& operator=(const FakeTickCount2ms&) = delete;

  static void Set(std::uint32_t units) { now_.store(units); }
  static void Advance(std::uint32_t units) { now_.fetch_add(units); }
  static std::uint32_t Now() { return now_.load(); }

 private:
  static inline std::atomic<std::uint32_t> now_{0};
  TickCount2msSource previous_;
};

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
