/*
 * Wraps the Win32 mailslot calls for the monitor's inbox and for sends to other computers. Count
 * and receive query GetMailslotInfo before reading. That lets them drain oversized messages
 * through DropMessage and cope with how Wine reports empty messages. Sends build a path (named
 * computer, broadcast, reply computer or this computer) and open, write and close it through
 * WriteToPath. The reply computer and this computer's names are function-local statics, created on
 * first use and shared by every caller.
 */
#include "mailslot.h"

#include <cstring>
#include <new>
#include <vector>

namespace voded {
namespace {

// Reads the next message whole and forgets it.
bool DropMessage(HANDLE mailslot, DWORD size) {
  try {
    // The buffer is exactly the message's size, so the read takes it whole; if the allocation
    // fails, the message stays queued and the caller reports kFailed.
    std::vector<char> sink(size);
    DWORD got = 0;
    return ReadFile(mailslot, sink.data(), size, &got, nullptr) != FALSE;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool WriteToPath(const char* path, const void* data, DWORD length) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // The write result is not checked: success here means only that the open worked.
  WriteFile(file, data, length, &written, nullptr);
  CloseHandle(file);
  return true;
}

}  // namespace

HANDLE MailslotCreate(const char* name) {
  char path[kMailslotPathSize];
  if (!OwnMailslotPath(path, name)) return INVALID_HANDLE_VALUE;
  return CreateMailslotA(path, 0, 0, nullptr);
}

DWORD MailslotCount(HANDLE mailslot) {
  if (mailslot == INVALID_HANDLE_VALUE || mailslot == nullptr) return 0;
  DWORD next = 0;
  DWORD count = 0;
  if (!GetMailslotInfo(mailslot, nullptr, &next, &count, nullptr)) return 0;
  // Wine reports an empty message as next size 0 with a count of 0; it still blocks the
  // queue until someone reads it.
  if (count == 0 && next != MAILSLOT_NO_MESSAGE) return 1;
  return count;
}

MailslotReceipt MailslotReceive(HANDLE mailslot, char* buffer, DWORD& received) {
  received = 0;
  if (mailslot == INVALID_HANDLE_VALUE || mailslot == nullptr || buffer == nullptr) {
    return MailslotReceipt::kFailed;
  }
  DWORD next = 0;
  if (!GetMailslotInfo(mailslot, nullptr, &next, nullptr, nullptr)) {
    return MailslotReceipt::kFailed;
  }
  if (next == MAILSLOT_NO_MESSAGE) return MailslotReceipt::kEmpty;
  // Windows refuses a short read and keeps the message at the head; Wine hands out its
  // first bytes as if they were the whole message. Either way it must go.
  if (next > kMaxMessageBytes) {
    // A message that cannot be drained reports kFailed and stays at the head of the queue.
    return DropMessage(mailslot, next) ? MailslotReceipt::kDropped : MailslotReceipt::kFailed;
  }
  DWORD got = 0;
  // Here next is at most kMaxMessageBytes, so a read of that many bytes takes the whole message.
  if (ReadFile(mailslot, buffer, kMaxMessageBytes, &got, nullptr)) {
    received = got;
    return MailslotReceipt::kMessage;
  }
  // Wine takes an empty message off the queue but fails the read.
  if (next == 0) return MailslotReceipt::kMessage;
  return MailslotReceipt::kFailed;
}

bool MailslotRead(HANDLE mailslot, char* buffer, DWORD& received) {
  return MailslotReceive(mailslot, buffer, received) == MailslotReceipt::kMessage;
}

bool MailslotClose(HANDLE mailslot) {
  if (mailslot != INVALID_HANDLE_VALUE && mailslot != nullptr) CloseHandle(mailslot);
  return true;
}

bool MailslotWrite(const char* computer, const char* mailslot, const void* data, DWORD length) {
  char path[kMailslotPathSize];
  if (!ComputerMailslotPath(path, computer, mailslot, OwnComputer())) return false;
  return WriteToPath(path, data, length);
}

bool MailslotSendText(const char* text, const char* computer, const char* mailslot,
                      bool broadcast) {
  if (text == nullptr) return false;
  const std::size_t length = std::strlen(text);
  // Length is counted in characters without the terminator: a 385-character text sends nothing.
  if (length > kMaxMessageBytes) return false;
  const DWORD bytes = static_cast<DWORD>(length);
  // An empty computer string is treated the same as no computer.
  if (computer != nullptr && computer[0] != '\0') {
    return MailslotWrite(computer, mailslot ? mailslot : kControllerMailslot, text, bytes);
  }
  char path[kMailslotPathSize];
  bool formed = false;
  if (broadcast) {
    formed = BroadcastMailslotPath(path, kControllerMailslot);
  } else if (const std::string reply = TheReplyComputer().Get(); !reply.empty()) {
    formed = ComputerMailslotPath(path, reply.c_str(), kControllerMailslot, OwnComputer());
  } else {
    formed = OwnMailslotPath(path, kControllerMailslot);
  }
  return formed && WriteToPath(path, text, bytes);
}

ReplyComputer& TheReplyComputer() {
  static ReplyComputer reply_computer;
  return reply_computer;
}

void SetReplyComputer(const char* name) {
  TheReplyComputer().Set(name);
}

const OwnComputerNames& OwnComputer() {
  struct Names {
    // If either name query fails, that name stays empty rather than holding partial text.
    char netbios[MAX_COMPUTERNAME_LENGTH + 1] = "";
    char dns_host[256] = "";
    OwnComputerNames view;
    Names() {
      DWORD size = sizeof netbios;
      if (!GetComputerNameA(netbios, &size)) netbios[0] = '\0';
      size = sizeof dns_host;
      if (!GetComputerNameExA(ComputerNameDnsHostname, dns_host, &size)) dns_host[0] = '\0';
      // The view points into this object's own arrays, which live as long as the static below.
      view = OwnComputerNames{netbios, dns_host};
    }
  };
  static const Names names;
  return names.view;
}

}  // namespace voded
