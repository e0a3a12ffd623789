// One controller reply of about 200 bytes through the parse, as the listener runs it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "reply_parser.h"
#include "status_tracker.h"

namespace {

// A full reply of exactly 200 bytes, every key present, padded where a controller might.
std::string Reply() {
  // The literal is about 147 bytes; resize pads it with spaces to 200, and would cut a longer one
  // down to 200.
  std::string reply =
      "STATUS='BUSY' X='123.45678' Y='-98.76543' Z='-4.50000' RPM='18000' "
      "COMPUTER='CNC-CONTROLLER-01' MODE='1' TOOL='T12' FEED='1500.000' PROGRAM='O1234'";
  reply.resize(200, ' ');
  return reply;
}

void BM_ParseStatusReply(benchmark::State& state) {
  const std::string reply = Reply();
  voded::ReplyComputer computer;
  int notices = 0;
  voded::StatusTracker tracker(computer, [&](int) { ++notices; });
  // Holds the 200 bytes plus a terminator; every pass copies the unchanged reply in again, so each
  // parse starts from the same text.
  char text[512];
  for (auto _ : state) {
    std::memcpy(text, reply.data(), reply.size());
    text[reply.size()] = '\0';
    tracker.ReplyReceived(text, reply.size());
    benchmark::DoNotOptimize(text);
  }
  // Counts 200 bytes per iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
  state.counters["bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_ParseStatusReply);

void BM_FindReplyValue_Last(benchmark::State& state) {
  std::string reply = Reply();
  // Done once, outside the timed loop, so only the key search is measured.
  voded::ReplaceApostrophes(reply.data(), reply.size());
  char value[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(voded::FindReplyValue(reply.data(), reply.size(), "MODE", value, 63));
  }
}
BENCHMARK(BM_FindReplyValue_Last);

void BM_ParseReplyNumber(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(voded::ParseReplyNumber("-98.76543"));
  }
}
BENCHMARK(BM_ParseReplyNumber);

}  // namespace
