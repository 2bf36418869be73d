// The CPU cost and the wake-ups of rig polling: the entry line's key wait as the QSO cycle runs it
// (FollowRig, then a wait of MsToRigWork up to the clock's next second) for ten seconds of real time
// with the dummy rigctld polled four times a second, the same wait without a radio, a peer that
// floods (dropped, tried again every 3 s), and the floor: a wait that only wakes for the four polls
// and the clock's second. Counters: CPU milliseconds per second, wake-ups (returns from the wait)
// and voluntary context switches per second, polls asked per second, connections lost.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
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

long VoluntarySwitches() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_nvcsw;
}

// The clock's next second on the monotonic clock, as MsToNextClockSecond counts it.
int MsToNextSecond() { return static_cast<int>(1000 - MonotonicMicros() / 1000 % 1000); }

void Report(benchmark::State& state, double seconds, int64_t cpu, long switches, long wakes) {
  state.counters["cpu_ms_per_s"] = static_cast<double>(cpu) / 1000.0 / seconds;
  state.counters["wakes_per_s"] = static_cast<double>(wakes) / seconds;
  state.counters["vcsw_per_s"] = static_cast<double>(switches) / seconds;
}

constexpr int64_t kSpan = 10'000'000;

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
  for (auto _ : state) {
    const uint64_t firstNumber = lg.rig.link.nextNumber;
    const int64_t cpu = CpuMicros(), start = MonotonicMicros();
    const long switches = VoluntarySwitches();
    long wakes = 0;
    while (MonotonicMicros() - start < kSpan) {
      FollowRig(lg);
      const int ms = MsToRigWork(lg, MsToNextSecond());
      if (polling) {
        ServeLinks(p.links, MonotonicMicros(), ms);
      } else {
        SleepUntil(MonotonicMicros() + int64_t{ms} * 1000);
      }
      ++wakes;
    }
    const double seconds = static_cast<double>(MonotonicMicros() - start) / 1e6;
    Report(state, seconds, CpuMicros() - cpu, VoluntarySwitches() - switches, wakes);
    state.counters["polls_per_s"] = static_cast<double>(lg.rig.link.nextNumber - firstNumber) / seconds;
  }
  state.counters["answering"] = lg.rig.link.answering ? 1 : 0;
  state.counters["losses"] = lg.rig.link.losses;
}

// The floor: a wait that wakes only at the four polls and the clock's second and does nothing.
void BM_EntryWaitFloor(benchmark::State& state) {
  for (auto _ : state) {
    const int64_t cpu = CpuMicros(), start = MonotonicMicros();
    const long switches = VoluntarySwitches();
    long wakes = 0;
    int64_t nextPoll = start;
    while (MonotonicMicros() - start < kSpan) {
      const int64_t now = MonotonicMicros();
      if (now >= nextPoll) nextPoll = now + kRigPollMicros;
      SleepUntil(std::min(nextPoll, now + int64_t{MsToNextSecond()} * 1000));
      ++wakes;
    }
    const double seconds = static_cast<double>(MonotonicMicros() - start) / 1e6;
    Report(state, seconds, CpuMicros() - cpu, VoluntarySwitches() - switches, wakes);
  }
}

// 0: no radio; 1: the dummy radio polled; 2: a peer that floods.
BENCHMARK(BM_EntryWait)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryWaitFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
