// Any bytes as a history file: reading never crashes, and every record it takes is written
// back as a line that reads again as the same line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "status_history.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace voded;
  // Exactly the input, so ASan sees any read past it.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto records = ParseHistory(std::string_view(bytes.data(), bytes.size()));
  std::size_t lines = 0;
  for (char c : bytes) lines += c == '\n';
  Check(records.size() <= lines);
  for (const HistoryRecord& record : records) {
    Check(HistoryStatusWord(record.snapshot.status) != nullptr);
    const std::string line = FormatHistoryLine(record);
    Check(!line.empty() && line.back() == '\n');
    const auto again = ParseHistory(line);
    Check(again.size() == 1);
    Check(FormatHistoryLine(again[0]) == line);
    Check(again[0].computer == record.computer);
  }
  return 0;
}
