/*
 * Builds the three mailslot path forms in 128-byte buffers through Format, so a name that does not
 * fit gives false and an empty path. IsOwnComputer decides whether ComputerMailslotPath writes the
 * local "\\.\" form. It matches "." or either of this computer's names, comparing with ASCII case
 * folding.
 */
#include "mailslot_path.h"

#include <cstdio>

namespace voded {
namespace {

bool EqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char p = static_cast<unsigned char>(*a);
    unsigned char q = static_cast<unsigned char>(*b);
    // Only ASCII A-Z is folded, so the result does not depend on the locale, and bytes above 127
    // must match exactly.
    if (p >= 'A' && p <= 'Z') p = static_cast<unsigned char>(p + 32);
    if (q >= 'A' && q <= 'Z') q = static_cast<unsigned char>(q + 32);
    if (p != q) return false;
    // Reached with p equal to q, so both strings ended together.
    if (p == '\0') return true;
  }
}

template <typename... Args>
bool Format(char (&path)[kMailslotPathSize], const char* format, Args... args) {
  const int n = std::snprintf(path, sizeof path, format, args...);
  // A 120-character mailslot name in the own form needs 13 + 120 = 133 characters, which is 128 or
  // more, so the buffer is cleared and false returned.
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) {
    path[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace

bool IsOwnComputer(const char* computer, const OwnComputerNames& own) {
  if (computer == nullptr || computer[0] == '\0') return false;
  if (computer[0] == '.' && computer[1] == '\0') return true;
  // Null or empty own names are skipped rather than compared.
  return (own.netbios && own.netbios[0] && EqualNoCase(computer, own.netbios)) ||
         (own.dns_host && own.dns_host[0] && EqualNoCase(computer, own.dns_host));
}

bool OwnMailslotPath(char (&path)[kMailslotPathSize], const char* mailslot) {
  // Cleared first so that a null mailslot also leaves an empty path.
  path[0] = '\0';
  return mailslot != nullptr && Format(path, "\\\\.\\mailslot\\%s", mailslot);
}

bool ComputerMailslotPath(char (&path)[kMailslotPathSize], const char* computer,
                          const char* mailslot, const OwnComputerNames& own) {
  path[0] = '\0';
  if (mailslot == nullptr || computer == nullptr) return false;
  if (IsOwnComputer(computer, own)) return OwnMailslotPath(path, mailslot);
  return Format(path, "\\\\%s\\mailslot\\%s", computer, mailslot);
}

bool BroadcastMailslotPath(char (&path)[kMailslotPathSize], const char* mailslot) {
  path[0] = '\0';
  return mailslot != nullptr && Format(path, "\\\\*\\mailslot\\%s", mailslot);
}

}  // namespace voded
