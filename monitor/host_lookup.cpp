#include "host_lookup.h"

#include <winsock2.h>

#include <cstring>

namespace voded {

namespace {
// The NetBIOS address family, which winsock2.h does not define.
constexpr short kAfNetbios = 17;
}  // namespace

WinsockSession::WinsockSession() {
  WSADATA data;
  started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

WinsockSession::~WinsockSession() {
  if (started_) WSACleanup();
}

bool HostNameOfAddress(const char* text, char* name, std::size_t size) {
  if (!text || !name || size == 0) return false;
  const unsigned long address = inet_addr(text);
  if (address == INADDR_NONE) return false;
  const hostent* host =
      gethostbyaddr(reinterpret_cast<const char*>(&address), sizeof address, AF_INET);
  if (!host || !host->h_name || (host->h_addrtype != AF_INET && host->h_addrtype != kAfNetbios))
    return false;
  const std::size_t n = strnlen(host->h_name, size - 1);
  std::memcpy(name, host->h_name, n);
  name[n] = '\0';
  return true;
}

}  // namespace voded
