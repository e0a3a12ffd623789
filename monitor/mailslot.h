// The mailslot transport: the monitor's own inbox (create, count, read, close) and
// open-write-close sends to another inbox. Knows nothing of what the messages say.
#pragma once

#include <windows.h>

#include <cstddef>

#include "mailslot_path.h"
#include "status_tracker.h"

namespace voded {

inline constexpr char kMonitorMailslot[] = "RaZEVUdurera";
inline constexpr char kControllerMailslot[] = "RaVazirAde";
// Longest message in either direction; every read asks for this many bytes.
inline constexpr DWORD kMaxMessageBytes = 384;

// Creates `name` on this computer (any message size, reads never wait); INVALID_HANDLE_VALUE
// when the name is absent, too long or already taken.
HANDLE MailslotCreate(const char* name);

// Messages waiting; 0 for an invalid handle or a failed query.
DWORD MailslotCount(HANDLE mailslot);

enum class MailslotReceipt {
  kMessage,  // one whole message is in the buffer
  kDropped,  // a message longer than kMaxMessageBytes was taken and thrown away
  kEmpty,    // nothing waiting
  kFailed,   // invalid handle or the read failed
};

// Takes the next message into `buffer` (at least kMaxMessageBytes bytes), unterminated,
// with its length in `received`. A longer message would block every later one: it is read
// whole with a buffer of its own size and dropped.
MailslotReceipt MailslotReceive(HANDLE mailslot, char* buffer, DWORD& received);

// True when a message was read into `buffer`; see MailslotReceive.
bool MailslotRead(HANDLE mailslot, char* buffer, DWORD& received);

// Closes a valid handle, ignores an invalid one; always true.
bool MailslotClose(HANDLE mailslot);

// Opens `mailslot` on `computer`, writes `length` bytes and closes it; true when the open
// succeeded (delivery is never confirmed). This computer, by any of its names, is reached
// through the own-computer path.
bool MailslotWrite(const char* computer, const char* mailslot, const void* data, DWORD length);

// Sends `text` (at most kMaxMessageBytes characters, else nothing is sent). With a computer:
// to `mailslot` there (kControllerMailslot when absent). Without one: to kControllerMailslot
// on every computer of the domain when `broadcast`, else on the reply computer, else here.
bool MailslotSendText(const char* text, const char* computer, const char* mailslot, bool broadcast);

// The computer named by the last status reply; the default destination above.
ReplyComputer& TheReplyComputer();
void SetReplyComputer(const char* name);

// This computer's NetBIOS and DNS host names, read once.
const OwnComputerNames& OwnComputer();

}  // namespace voded
