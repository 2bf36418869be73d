// Real-time keying accuracy: a CQ message of more than 100 elements keyed at 48 and at 24 WpM into a
// recording port, with the keyboard watched, the screen changed after every key poll and redrawn by
// the terminal back end (on a pseudo-terminal of its own) at every wait. Every key-down and key-up span is compared
// with the same message keyed in virtual time on the headless platform; the counters are the error
// per span in microseconds. The line is timed as the logger times it, by the key line's own thread
// (EUHFC_BENCH_SYNC=1 keys it from the entry cycle with precise delays, as where no thread can be
// had). The second argument 1 makes the terminal a slow one (it takes 512 bytes every 20 ms, a slow
// remote link) while every key poll changes the whole screen: the terminal's writes then block. The
// third argument 1 keys with the radio polled from every key poll (the dummy rigctld on loopback),
// more often than the entry line's wait polls it: the worst case of polling on.
// The child asks for real-time scheduling as the logger does (EUHFC_BENCH_NO_REALTIME=1 measures
// without it); the counter "realtime" says whether it got it. EUHFC_BENCH_DUMP=1 lists the spans
// more than 200 microseconds off; EUHFC_BENCH_TRACE=FILE appends, for each step written more than
// 200 microseconds late, when the line's thread took it and when its wait ended (from the deadline);
// EUHFC_BENCH_SPIN=MICROS sets how long before a deadline the thread stops sleeping and spins.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "operating/logger.h"
#include "operating/sending.h"
#include "keyer/morse.h"
#include "platform/headless.h"
#include "platform/key_line_timer.h"
#include "platform/keying_lines.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "operating/rig_follow.h"
#include "rig/rig.h"
#include "rig_peer.h"

namespace euhfc {
namespace {

constexpr const char* kMessage = "CQ CQ TEST DE DL1ABC DL1ABC DL1ABC TEST K";  // 107 elements

struct Edge {
  int64_t micros;
  uint8_t value;
};

void PrepareLogger(Logger& lg, int step) {
  BuildMorseTable(lg.keyer.morse);
  lg.keyer.settings.speedStep = static_cast<uint8_t>(step);
  lg.keyer.settings.unit = kSpeedTable[step].unitMs;
  lg.station.ownCall = "DL1ABC";
  SelectKeyingPort(lg, 1);
}

// The message through the sender, with the line recorded.
// The line recorded (from whichever thread writes it).
void RecordLine(Platform& p, std::vector<Edge>& edges) {
  p.portRead = [](uint16_t) -> uint8_t { return 0; };
  p.portWrite = [&p, &edges](uint16_t, uint8_t v) { edges.push_back({p.monotonicMicros(), v}); };
}

// After every key poll the screen changes, as a watched key's handler changes it (wholly: a help
// page, a partial-call list), and the terminal draws it at the next wait.
void ChangeScreenAtEveryPoll(Platform& p, bool wholly) {
  auto keyPressed = p.keyPressed;
  int counter = 0;
  p.keyPressed = [&p, keyPressed, counter, wholly]() mutable {
    const bool waiting = keyPressed();
    Window(p.screen, 1, 1, kScreenCols, kScreenRows);
    GotoXY(p.screen, 1 + counter % 70, 2 + counter % 20);
    WriteNumber(p.screen, counter++, 8);
    for (int row = 3; wholly && row <= 24; ++row) {
      GotoXY(p.screen, 1, row);
      for (int col = 0; col < 79; ++col) WriteNumber(p.screen, (counter + row + col) % 10, 1);
    }
    return waiting;
  };
}

std::vector<Edge> KeyMessage(Platform& p, int step, std::vector<Edge>& edges, const std::string& rig = "") {
  Logger lg(p);
  if (!rig.empty()) {
    SetRigAddress(lg, rig);
    StartRig(lg);
    auto keyPressed = p.keyPressed;
    p.keyPressed = [&lg, keyPressed] {
      FollowRig(lg);
      return keyPressed();
    };
  }
  PrepareLogger(lg, step);
  edges.clear();
  SendMessage(lg, kMessage, true);
  if (p.portDrain) p.portDrain();
  return edges;
}

std::vector<int64_t> Spans(const std::vector<Edge>& edges) {
  std::vector<int64_t> spans;
  for (size_t i = 1; i < edges.size(); ++i) spans.push_back(edges[i].micros - edges[i - 1].micros);
  return spans;
}

std::vector<int64_t> ExpectedSpans(int step) {
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  std::vector<Edge> edges;
  RecordLine(p, edges);
  return Spans(KeyMessage(p, step, edges));
}

// In the child: the terminal back end on the pseudo-terminal, the spans written to fd.
[[noreturn]] void KeyOnTerminal(int step, bool slowTerminal, int fd, const std::string& rig) {
  if (!std::getenv("TERM")) ::setenv("TERM", "xterm-256color", 1);
  auto p = std::make_unique<Platform>();
  std::string error;
  int64_t ok = InstallTerminal(*p, &error) ? 1 : 0;
  if (!ok) {
    p->monotonicMicros = [] { return MonotonicMicros(); };
    p->delayUntil = [](int64_t d) { SleepUntil(d); };
    p->keyPressed = [] { return false; };
    p->readKey = []() -> uint8_t { return 0; };
    p->toneOn = [](int) {};
    p->toneOff = [] {};
    p->nowUtc = [] { return SystemUtc(); };
  }
  std::vector<Edge> edges;
  RecordLine(*p, edges);
  ChangeScreenAtEveryPoll(*p, slowTerminal);
  // The real-time class as the logger has it: for the thread that writes the line, from its first
  // write (the PTT) on.
  const bool wanted = !std::getenv("EUHFC_BENCH_NO_REALTIME");
  int64_t realTime = 0;
  auto record = p->portWrite;
  p->portWrite = [record, wanted, &realTime](uint16_t a, uint8_t v) {
    if (wanted && !realTime) realTime = RequestRealTimeScheduling() ? 1 : -1;
    record(a, v);
  };
  static KeyLineTimer timer;
  static std::vector<KeyLineTimer::StepTrace> trace;
  if (std::getenv("EUHFC_BENCH_SPIN")) timer.spinMicros = std::atoll(std::getenv("EUHFC_BENCH_SPIN"));
  if (std::getenv("EUHFC_BENCH_TRACE")) {
    trace.reserve(4096);
    timer.trace = &trace;
  }
  if (std::getenv("EUHFC_BENCH_SYNC")) InstallPreciseDelay(*p);
  else InstallKeyLineTimer(*p, timer);  // as the logger does
  std::vector<int64_t> spans = Spans(KeyMessage(*p, step, edges, rig));
  realTime = std::max<int64_t>(realTime, 0);
  FILE* traceFile = std::getenv("EUHFC_BENCH_TRACE") ? std::fopen(std::getenv("EUHFC_BENCH_TRACE"), "a") : nullptr;
  for (const KeyLineTimer::StepTrace& t : trace)
    if (traceFile && t.written - t.deadline > 200)
      std::fprintf(traceFile, "late %lld: taken %lld woken %lld (from the deadline)\n",
                   (long long)(t.written - t.deadline), (long long)(t.taken - t.deadline),
                   (long long)(t.woken - t.deadline));
  if (traceFile) std::fclose(traceFile);
  spans.insert(spans.begin(), {ok, realTime});
  (void)!::write(fd, spans.data(), spans.size() * sizeof(int64_t));
  ::close(fd);
  if (ok) EndProgram(*p, 0);
  std::_Exit(0);
}

// Runs the child on a pseudo-terminal of 80 x 25 and reads back its spans (first values: whether the
// terminal back end ran, whether real-time scheduling was granted).
std::vector<int64_t> MeasuredSpans(int step, bool slowTerminal, const std::string& rig) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  winsize size{25, 80, 0, 0};
  int master = -1;
  pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    ::close(pipeFds[0]);
    KeyOnTerminal(step, slowTerminal, pipeFds[1], rig);
  }
  ::close(pipeFds[1]);
  if (child < 0) return {};
  std::thread drain([master, slowTerminal] {  // the terminal emulator's side: take whatever is drawn
    char buf[4096];
    while (::read(master, buf, slowTerminal ? 512 : sizeof buf) > 0) {
      if (slowTerminal) ::usleep(20'000);
    }
  });
  std::vector<int64_t> data;
  int64_t v = 0;
  while (::read(pipeFds[0], &v, sizeof v) == sizeof v) data.push_back(v);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(master);
  drain.join();
  return data;
}

int64_t Percentile(std::vector<int64_t> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

void BM_KeyMessage(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));
  const bool slowTerminal = state.range(1) != 0;
  std::unique_ptr<BenchRig> rig;
  if (state.range(2) != 0) {
    rig = std::make_unique<BenchRig>();
    if (!rig->up) {
      state.SkipWithError("rigctld did not start");
      return;
    }
  }
  const std::vector<int64_t> expected = ExpectedSpans(step);
  std::vector<int64_t> errors;
  int64_t terminal = 0, realTime = 0;
  for (auto _ : state) {
    int64_t start = MonotonicMicros();
    std::vector<int64_t> measured = MeasuredSpans(step, slowTerminal, rig ? rig->address() : "");
    state.SetIterationTime(static_cast<double>(MonotonicMicros() - start) / 1e6);
    if (measured.size() != expected.size() + 2) {
      state.SkipWithError("the keyed message differs from the virtual-time run");
      return;
    }
    terminal = measured[0];
    realTime = measured[1];
    for (size_t i = 0; i < expected.size(); ++i) {
      errors.push_back(std::llabs(measured[i + 2] - expected[i]));
      if (std::getenv("EUHFC_BENCH_DUMP") && errors.back() > 200)
        std::fprintf(stderr, "span %zu expected %lld measured %lld\n", i, (long long)expected[i], (long long)measured[i + 2]);
    }
  }
  state.counters["spans"] = static_cast<double>(expected.size());
  state.counters["terminal"] = static_cast<double>(terminal);
  state.counters["realtime"] = static_cast<double>(realTime);
  state.counters["median_us"] = static_cast<double>(Percentile(errors, 0.5));
  state.counters["p99_us"] = static_cast<double>(Percentile(errors, 0.99));
  state.counters["max_us"] = static_cast<double>(Percentile(errors, 1.0));
}

// Step 1 is 48 WpM, step 13 is 24 WpM; then 48 WpM on the slow terminal; then both with the radio
// polled.
BENCHMARK(BM_KeyMessage)
    ->Args({1, 0, 0})
    ->Args({13, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Args({13, 0, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
