// Any bytes in the mailslot: the parse must neither crash nor read outside the message,
// and what it stores stays within its ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "reply_parser.h"
#include "status_request.h"
#include "status_tracker.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace voded;
  // The message exactly as received, with no room after it, so ASan sees any overread.
  std::vector<char> message(data, data + size);

  ReplyComputer computer;
  int notices = 0;
  StatusTracker tracker(computer, [&](int wparam) {
    Check(wparam == 0 || wparam == 1 || wparam == 2);
    ++notices;
  });
  tracker.ReplyReceived(message.data(), message.size());
  const StatusSnapshot s = tracker.WindowSnapshot();
  Check(s.status == -1 || s.status == 0 || s.status == 1 || s.status == 2 || s.status == 4);
  Check(s.mode == 0 || s.mode == 1);
  Check(computer.Get().size() <= ReplyComputer::kMaxChars);
  Check(notices <= 2);
  for (std::size_t i = 0; i < message.size(); ++i) Check(message[i] != '\'');

  // The same bytes as a key: lookups never write past max_chars + 1.
  if (size > 0) {
    const std::size_t key_length = data[0] % 16;
    if (key_length + 1 <= size) {
      std::vector<char> key(data + 1, data + 1 + key_length);
      key.push_back('\0');
      std::vector<char> dest(9);
      FindReplyValue(message.data(), message.size(), key.data(), dest.data(), 8);
    }
  }
  char number[kNumberValueChars + 1];
  const std::size_t n = size < kNumberValueChars ? size : kNumberValueChars;
  std::memcpy(number, data, n);
  number[n] = '\0';
  ParseReplyNumber(number);
  ParseReplyNonZeroInteger(number);

  StatusRequest request;
  ParseStatusRequest(reinterpret_cast<const char*>(data), size, request);
  return 0;
}
