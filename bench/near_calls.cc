// The calls one edit away over Debian's MASTER.SCP (85,455 calls): the index's build, one typed
// character's lookup (the typed call of four or more characters), and beside it its floor, the
// partial-call walk of the same SCP that every typed character already costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/call_table.h"
#include "core/near_calls.h"
#include "core/scp.h"
#include "platform/headless.h"

namespace euhfc {
namespace {

const ScpList& DebianScp() {
  static const ScpList list = [] {
    Headless headless;
    Platform platform;
    InstallHeadless(platform, headless);
    ScpList l;
    LoadScp(platform, "/usr/share/hamradio-files", l);
    return l;
  }();
  return list;
}

// Calls as typed, each at four characters and more: real calls, busted ones and one nobody has.
const std::vector<std::string> kTyped = {"DL1A", "DL1AB", "DL1ABD", "S57A", "S57AW", "S57AWX", "OK1R", "OK1RR",
                                         "G4AA", "G4AAA", "9A1A", "9A1AA", "K1RR", "W1AW", "QQ9QQQ", "RZ3AA"};

void BM_BuildIndex(benchmark::State& state) {
  const ScpList& scp = DebianScp();
  for (auto _ : state) {
    NearCallIndex index = BuildNearCallIndex(scp.calls);
    benchmark::DoNotOptimize(index.keys.data());
  }
  state.counters["calls"] = static_cast<double>(scp.calls.size());
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// One typed character: the calls one edit away of the call typed so far, as many as the panel holds.
void BM_TypedCharacterNearCalls(benchmark::State& state) {
  const NearCallIndex index = BuildNearCallIndex(DebianScp().calls);
  size_t n = 0;
  for (auto _ : state) {
    auto near = FindNearCalls(index, kTyped[n++ % kTyped.size()], 38);
    benchmark::DoNotOptimize(near.data());
  }
  state.counters["keys"] = static_cast<double>(index.keys.size());
  state.counters["bytes"] = static_cast<double>(index.keys.capacity() * 8 + index.text.size() + index.start.size() * 4);
}
BENCHMARK(BM_TypedCharacterNearCalls)->Unit(benchmark::kMicrosecond);

// The floor: the same typed calls through the SCP's partial-call walk.
void BM_TypedCharacterPartialCalls(benchmark::State& state) {
  const ScpList& scp = DebianScp();
  const CallTable table;
  size_t n = 0;
  for (auto _ : state) {
    auto partial = FindScpCalls(scp, table, kTyped[n++ % kTyped.size()], 38);
    benchmark::DoNotOptimize(partial.data());
  }
}
BENCHMARK(BM_TypedCharacterPartialCalls)->Unit(benchmark::kMicrosecond);

// A call logged during the contest joining the index: 4,000 of them, a whole contest's log.
void BM_AddLoggedCall(benchmark::State& state) {
  NearCallIndex index = BuildNearCallIndex(DebianScp().calls);
  int n = 0;
  for (auto _ : state) AddNearCall(index, "ZZ" + std::to_string(n++) + "ZZ");
}
BENCHMARK(BM_AddLoggedCall)->Iterations(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
