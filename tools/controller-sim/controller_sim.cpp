// controller-sim: owns the controller's mailslot, reads each status request and answers
// into the mailslot the request names, like the CNC controller program would.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "machine_model.h"
#include "mailslot.h"
#include "sim_options.h"
#include "status_request.h"

namespace voded::sim {
namespace {

// The bytes as a short printable line for the log.
std::string Printable(const char* bytes, std::size_t length) {
  // Printable ASCII is kept, except the backslash, so that every \x escape is unambiguous. Other
  // bytes become four-character \xNN, with the fifth char of hex holding the terminator. The
  // length is checked before each append, so the line can stop at up to 163 characters.
  std::string out;
  for (std::size_t i = 0; i < length && out.size() < 160; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

class Controller {
 public:
  // options_ is held by reference and must outlive the controller. Replies name options.computer,
  // or this machine's NetBIOS name when none is given. start_ is the base for real elapsed time.
  Controller(const SimOptions& options, HANDLE mailslot)
      : options_(options),
        mailslot_(mailslot),
        computer_(options.computer.empty() ? OwnComputer().netbios : options.computer),
        start_(GetTickCount64()) {}

  // Serves requests until the exit count is reached (or for ever).
  void Serve() {
    // A negative exit_after never stops. requests_ counts only requests that parse, so dropped and
    // unparsable messages do not bring the exit closer.
    while (options_.exit_after < 0 || requests_ < options_.exit_after) {
      // When nothing is waiting, the loop sleeps 2 ms before polling again instead of blocking in
      // a read.
      if (MailslotCount(mailslot_) == 0) {
        Sleep(2);
        continue;
      }
      char text[kMaxMessageBytes];
      DWORD length = 0;
      const MailslotReceipt receipt = MailslotReceive(mailslot_, text, length);
      if (receipt == MailslotReceipt::kDropped) {
        std::fprintf(stderr, "controller-sim: ignored a request over %lu bytes\n",
                     static_cast<unsigned long>(kMaxMessageBytes));
        continue;
      }
      // Any receipt other than a message or a dropped one is skipped silently.
      if (receipt != MailslotReceipt::kMessage) continue;
      StatusRequest request;
      if (!ParseStatusRequest(text, length, request)) {
        std::fprintf(stderr, "controller-sim: ignored request: %s\n",
                     Printable(text, length).c_str());
        continue;
      }
      ++requests_;
      Answer(request);
    }
  }

 private:
  void Answer(const StatusRequest& request) {
    // answered_ stops growing once silent_after is reached, so every later request also goes
    // unanswered.
    if (options_.silent_after >= 0 && answered_ >= options_.silent_after) {
      if (options_.verbose) std::printf("request from %s: silent\n", request.computer.c_str());
      return;
    }
    if (options_.delay_ms > 0) Sleep(options_.delay_ms);
    // With at_ms set, time is simulated as at_ms + step_ms times the number already answered. For
    // example, at_ms 1000 and step_ms 500 give 2000 ms for the third answer. Otherwise it is the
    // real time since start.
    const std::uint64_t elapsed = options_.at_ms >= 0
                                      ? static_cast<std::uint64_t>(options_.at_ms) +
                                            std::uint64_t{options_.step_ms} * answered_
                                      : GetTickCount64() - start_;
    MachineState state = MachineAt(elapsed);
    // The status points into the options' string, which stays alive as long as the options do.
    if (!options_.fixed_status.empty()) state.status = options_.fixed_status.c_str();
    std::string reply;
    for (std::uint32_t i = 0; i < options_.burst; ++i) {
      // With oversized set, an oversized message goes out ahead of each reply of the burst.
      if (options_.oversized) Send(request, OversizedMessage());
      if (options_.malformed) {
        reply = MalformedReply(static_cast<std::uint64_t>(answered_) + i);
      } else {
        MachineState step = state;
        step.x += i * 0.001;  // each reply of a burst differs
        reply = FormatReply(step, computer_);
      }
      // A failed send ends the burst, but the request still counts as answered.
      if (!Send(request, reply)) break;
    }
    ++answered_;
    // Only the last reply of a burst is logged.
    if (options_.verbose) {
      std::printf("request from %s: %s%s\n", request.computer.c_str(),
                  Printable(reply.data(), reply.size()).c_str(),
                  options_.burst > 1 ? " (burst)" : "");
      std::fflush(stdout);
    }
  }

  // The answer goes to the computer and mailslot named in the request. A failure is logged and
  // reported to the caller.
  bool Send(const StatusRequest& request, const std::string& message) {
    if (MailslotWrite(request.computer.c_str(), request.mailslot.c_str(), message.data(),
                      static_cast<DWORD>(message.size()))) {
      return true;
    }
    std::fprintf(stderr, "controller-sim: cannot reach mailslot %s on computer %s\n",
                 request.mailslot.c_str(), request.computer.c_str());
    return false;
  }

  const SimOptions& options_;
  HANDLE mailslot_;
  std::string computer_;
  std::uint64_t start_;
  std::int64_t requests_ = 0;
  std::int64_t answered_ = 0;
};

}  // namespace
}  // namespace voded::sim

int main(int argc, char** argv) {
  using namespace voded;
  using namespace voded::sim;
  SimOptions options;
  std::string error;
  // Bad options exit with 2, help exits with 0 and a mailslot that cannot be created exits with 1.
  if (!ParseSimOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "controller-sim: %s\n%s", error.c_str(), kSimUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kSimUsage, stdout);
    return 0;
  }
  HANDLE mailslot = MailslotCreate(options.mailslot.c_str());
  if (mailslot == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr,
                 "controller-sim: cannot create mailslot %s (error %lu); is another controller "
                 "running?\n",
                 options.mailslot.c_str(), GetLastError());
    return 1;
  }
  std::printf("controller-sim: answering on \\\\.\\mailslot\\%s\n", options.mailslot.c_str());
  std::fflush(stdout);
  // Serve returns only once exit_after requests have been served, and then the mailslot is closed.
  Controller(options, mailslot).Serve();
  MailslotClose(mailslot);
  return 0;
}
