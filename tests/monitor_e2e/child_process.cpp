/*
 * Runs a program as a child process with its standard output and error joined in one pipe, and
 * collects that output on a background thread so tests can poll it. Start builds the quoted
 * command line, launches without a window and hands the pipe's read end to ReadOutput. Output and
 * WaitForOutput read the collected text under the mutex shared with that thread. Kill, which the
 * destructor also runs, ends a live child, joins the reader and then closes both handles.
 */
#include "child_process.h"

#include <algorithm>
#include <vector>

namespace voded::test {

std::string WindowsPath(const std::string& path) {
  // Only paths starting with '/' change, onto Wine's Z: drive: "/tmp/a" becomes "Z:\tmp\a".
  if (path.empty() || path[0] != '/') return path;
  std::string windows = "Z:" + path;
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

ChildProcess::~ChildProcess() {
  Kill();
}

bool ChildProcess::Start(const std::string& program, const std::string& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return false;
  // The read end is made not inheritable, so the child holds only the write end.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  std::string command = "\"";
  command += WindowsPath(program);
  command += "\" ";
  command += arguments;
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
  // The parent drops its write end, so only the child and whatever it starts keep the pipe open.
  CloseHandle(write_end);
  if (!started) {
    CloseHandle(read_end);
    return false;
  }
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  output_ = read_end;
  reader_ = std::thread([this] { ReadOutput(); });
  return true;
}

void ChildProcess::ReadOutput() {
  // Never a blocking read: a Wine helper started by the child (the desktop's explorer.exe)
  // may inherit the pipe and keep it open long after the child ended.
  char chunk[4096];
  bool last_pass = false;
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) return;  // broken
    if (available > 0) {
      DWORD got = 0;
      // Reading at most what the peek reported, capped at 4096 bytes, keeps ReadFile from
      // blocking.
      if (!ReadFile(output_, chunk, std::min<DWORD>(available, sizeof chunk), &got, nullptr)) {
        return;
      }
      std::lock_guard<std::mutex> hold(lock_);
      text_.append(chunk, got);
      continue;
    }
    if (last_pass) return;
    // Once the child is gone, one more look collects what it wrote last.
    if (WaitForSingleObject(process_, 10) == WAIT_OBJECT_0) last_pass = true;
  }
}

bool ChildProcess::WaitForExit(DWORD timeout_ms) {
  return process_ != nullptr && WaitForSingleObject(process_, timeout_ms) == WAIT_OBJECT_0;
}

bool ChildProcess::Running() const {
  return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

DWORD ChildProcess::ExitCode() const {
  // STILL_ACTIVE is also returned when no process was started.
  DWORD code = STILL_ACTIVE;
  if (process_ != nullptr) GetExitCodeProcess(process_, &code);
  return code;
}

void ChildProcess::Kill() {
  if (process_ == nullptr) return;
  if (Running()) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
  }
  // The reader ends once the child is gone.
  if (reader_.joinable()) reader_.join();
  CloseHandle(output_);
  CloseHandle(process_);
  output_ = nullptr;
  process_ = nullptr;
}

std::string ChildProcess::Output() const {
  std::lock_guard<std::mutex> hold(lock_);
  return text_;
}

bool ChildProcess::WaitForOutput(const std::string& text, DWORD timeout_ms,
                                 std::size_t from) const {
  // The unsigned subtraction stays correct when GetTickCount wraps. The from argument lets a
  // caller skip text it has already matched.
  const DWORD start = GetTickCount();
  while (Output().find(text, from) == std::string::npos) {
    if (GetTickCount() - start > timeout_ms) return false;
    Sleep(20);
  }
  return true;
}

}  // namespace voded::test
