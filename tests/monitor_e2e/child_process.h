// A program started by a test: its standard output collected, ended by the test.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>

namespace voded::test {

// "Z:\..." for a path of the Linux build tree, as Wine sees it; Windows paths pass as they
// are.
std::string WindowsPath(const std::string& path);

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `program` with `arguments`, its stdout and stderr read into Output().
  bool Start(const std::string& program, const std::string& arguments);
  // True when it ended within `timeout_ms`.
  bool WaitForExit(DWORD timeout_ms);
  bool Running() const;
  // STILL_ACTIVE while it runs.
  DWORD ExitCode() const;
  // Ends it (when still running) and collects the rest of its output.
  void Kill();
  std::string Output() const;
  // Waits up to `timeout_ms` for `text` to show in the output from offset `from` on.
  bool WaitForOutput(const std::string& text, DWORD timeout_ms, std::size_t from = 0) const;
  HANDLE Handle() const { return process_; }

 private:
  void ReadOutput();

  HANDLE process_ = nullptr;
  HANDLE output_ = nullptr;
  std::thread reader_;
  mutable std::mutex lock_;
  std::string text_;
};

}  // namespace voded::test
