// Turning a typed IPv4 address into the name of its host, through Windows Sockets 2.2.
#pragma once

#include <cstddef>
#include <memory>

class TSystemLibrary;

namespace voded {

// Windows Sockets for the life of the object. The library is loaded and started
// (WSAStartup) at the first look-up, not before: most runs never look one up.
class WinsockSession {
 public:
  WinsockSession();
  ~WinsockSession();
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;

  // When `text` is a dotted IPv4 address (the all-ones address does not count) whose reverse
  // look-up names an IPv4 or NetBIOS host, writes that host's name (at most `size` - 1
  // characters) to `name` and returns true. Otherwise `name` is left alone.
  bool HostNameOfAddress(const char* text, char* name, std::size_t size);

 private:
  bool Start();

  std::unique_ptr<TSystemLibrary> library_;
  bool started_ = false;
};

}  // namespace voded
