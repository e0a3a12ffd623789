/*
 * Resolves a dotted IPv4 address to its host name through Windows Sockets. The first lookup loads
 * "ws2_32.dll" through TSystemLibrary and calls WSAStartup for version 2.2. Every Winsock function
 * is looked up by name from that library when it is used. The destructor calls WSACleanup only
 * when startup succeeded.
 */
#include "host_lookup.h"

#include <winsock2.h>

#include <cstring>

#include "SystemLibrary.h"

namespace voded {

namespace {
// The NetBIOS address family, which winsock2.h does not define.
constexpr short kAfNetbios = 17;
}  // namespace

WinsockSession::WinsockSession() = default;

WinsockSession::~WinsockSession() {
  if (!started_) return;
  if (const auto cleanup = library_->Find<decltype(WSACleanup)>("WSACleanup")) cleanup();
}

bool WinsockSession::Start() {
  if (started_) return true;
  if (!library_) library_ = std::make_unique<TSystemLibrary>("ws2_32.dll");
  const auto startup = library_->Find<decltype(WSAStartup)>("WSAStartup");
  WSADATA data;
  // A missing WSAStartup or a nonzero result leaves started_ false, so the next lookup tries again
  // with the library already loaded.
  started_ = startup && startup(MAKEWORD(2, 2), &data) == 0;
  return started_;
}

bool WinsockSession::HostNameOfAddress(const char* text, char* name, std::size_t size) {
  if (!text || !name || size == 0) return false;
  if (!Start()) return false;
  const auto toAddress = library_->Find<decltype(inet_addr)>("inet_addr");
  const auto byAddress = library_->Find<decltype(gethostbyaddr)>("gethostbyaddr");
  if (!toAddress || !byAddress) return false;
  const unsigned long address = toAddress(text);
  if (address == INADDR_NONE) return false;
  const hostent* host = byAddress(reinterpret_cast<const char*>(&address), sizeof address, AF_INET);
  if (!host || !host->h_name || (host->h_addrtype != AF_INET && host->h_addrtype != kAfNetbios))
    return false;
  // The copy is bounded at size - 1 characters: with size 8, "fileserver" becomes "fileser" plus
  // the terminator.
  const std::size_t n = strnlen(host->h_name, size - 1);
  std::memcpy(name, host->h_name, n);
  name[n] = '\0';
  return true;
}

}  // namespace voded
