// Mailslot paths: "\\.\mailslot\NAME" on this computer, "\\COMPUTER\mailslot\NAME" on
// another one, "\\*\mailslot\NAME" on every computer of the domain.
#pragma once

#include <cstddef>

namespace voded {

// Paths hold at most 127 characters.
inline constexpr std::size_t kMailslotPathSize = 128;

// The names this computer answers to (NetBIOS and DNS host name; either may be empty).
struct OwnComputerNames {
  const char* netbios = "";
  const char* dns_host = "";
};

// True when `computer` names this computer, compared without regard to case (ASCII).
bool IsOwnComputer(const char* computer, const OwnComputerNames& own);

// Own-computer form. False (and an empty path) when the name is absent or does not fit.
bool OwnMailslotPath(char (&path)[kMailslotPathSize], const char* mailslot);

// Path for sending to `mailslot` on `computer`. A computer that names this computer gets
// the own-computer form: Wine cannot open the named form for its own computer, and Windows
// gains nothing from the round trip through the redirector.
bool ComputerMailslotPath(char (&path)[kMailslotPathSize], const char* computer,
                          const char* mailslot, const OwnComputerNames& own);

// Broadcast form.
bool BroadcastMailslotPath(char (&path)[kMailslotPathSize], const char* mailslot);

}  // namespace voded
