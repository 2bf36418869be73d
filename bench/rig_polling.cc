// The CPU cost of rig polling: the entry line's key wait (a 40 ms wait for the clock, as the QSO cycle
// waits) run for two seconds of real time with the radio polled four times a second from the dummy
// rigctld, the same wait without a radio, and with a peer that floods (dropped, tried again every
// 3 s; the span is then 10 s). Counters: the process's CPU milliseconds per second of waiting, the
// polls asked per second, and the connections lost.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>

#include "operating/logger.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "operating/rig_follow.h"
#include "rig/rig.h"
#include "rig_peer.h"

namespace euhfc {
namespace {

int64_t CpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1'000'000 + t.tv_nsec / 1000;
}

void BM_EntryWait(benchmark::State& state) {
  const bool polling = state.range(0) != 0, flooding = state.range(0) == 2;
  std::unique_ptr<BenchRig> rig;
  std::unique_ptr<BenchFloodPeer> flood;
  std::string address;
  if (flooding) {
    flood = std::make_unique<BenchFloodPeer>();
    address = flood->address();
  } else if (polling) {
    rig = std::make_unique<BenchRig>();
    if (!rig->up) {
      state.SkipWithError("rigctld did not start");
      return;
    }
    address = rig->address();
  }
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  p.monotonicMicros = [] { return MonotonicMicros(); };
  Logger lg(p);
  lg.model.band = Band::B14;
  if (polling) {
    SetRigAddress(lg, address);
    StartRig(lg);
  }
  const int64_t kSpan = flooding ? 10'000'000 : 2'000'000;
  double cpuPerSecond = 0, pollsPerSecond = 0;
  for (auto _ : state) {
    const uint64_t firstNumber = lg.rig.link.nextNumber;
    const int64_t cpu = CpuMicros(), start = MonotonicMicros();
    while (MonotonicMicros() - start < kSpan) {
      FollowRig(lg);
      if (polling) {
        ServeLinks(p.links, MonotonicMicros(), 40);
      } else {
        SleepUntil(MonotonicMicros() + 40'000);
      }
    }
    const double seconds = static_cast<double>(MonotonicMicros() - start) / 1e6;
    cpuPerSecond = static_cast<double>(CpuMicros() - cpu) / 1000.0 / seconds;
    pollsPerSecond = static_cast<double>(lg.rig.link.nextNumber - firstNumber) / 2.0 / seconds;
  }
  state.counters["cpu_ms_per_s"] = cpuPerSecond;
  state.counters["polls_per_s"] = pollsPerSecond;
  state.counters["answering"] = lg.rig.link.answering ? 1 : 0;
  state.counters["losses"] = lg.rig.link.losses;
}

// 0: no radio; 1: the dummy radio polled; 2: a peer that floods.
BENCHMARK(BM_EntryWait)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
