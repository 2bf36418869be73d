// The log restore at start: a log of 4000 and of 64,000 QSOs replayed into a fresh model and written
// anew (backup link, new log flushed to disk and renamed in place), beside the floor of the large one
// (its bytes read and the same bytes written durably under a new name), and the parsing of one QSO
// line. Counter cpu_ms: the process's CPU time of one restore.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/log_file.h"
#include "operating/logger.h"
#include "platform/headless.h"
#include "setup/restore.h"

namespace euhfc {
namespace {

std::string QsoLineFor(int i) {
  static constexpr Band kBands[] = {Band::B1_8, Band::B3_5, Band::B7, Band::B14, Band::B21, Band::B28};
  char call[32], time[16], number[16];
  std::snprintf(call, sizeof call, "DL%dA%c%c", i % 10, 'A' + (i / 10) % 26, 'A' + (i / 260) % 26);
  std::snprintf(time, sizeof time, "%02d:%02d", 10 + i / 600, (i / 10) % 60);
  std::snprintf(number, sizeof number, "%02d", i % 100);
  return FormatLogLine(QsoLine{"AUG.08.2026", kBands[i % 6], Mode::Cw, time, call, "05", number, "  ", "-"});
}

int64_t CpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1'000'000 + t.tv_nsec / 1000;
}

// A contest folder under /tmp holding DL1TST.log of count QSOs, left when it ends.
struct BenchFolder {
  std::filesystem::path folder, old = std::filesystem::current_path();
  explicit BenchFolder(int count) {
    char tmpl[] = "/tmp/euhfc-bench-XXXXXX";
    folder = ::mkdtemp(tmpl);
    std::filesystem::current_path(folder);
    std::ofstream log("DL1TST.log", std::ios::binary);
    for (const std::string& line : LogHeaderLines("DL1TST")) log << line << "\r\n";
    for (int i = 0; i < count; ++i) log << QsoLineFor(i) << "\r\n";
  }
  ~BenchFolder() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(folder);
  }
};

void BM_RestoreLog(benchmark::State& state) {
  BenchFolder folder(static_cast<int>(state.range(0)));
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  int64_t cpu = 0;
  for (auto _ : state) {
    Logger lg(p);
    lg.station.ownCall = "DL1TST";
    const int64_t before = CpuMicros();
    LogRestore(lg);
    cpu += CpuMicros() - before;
    benchmark::DoNotOptimize(lg.model.score.total.points);
  }
  state.counters["cpu_ms"] = static_cast<double>(cpu) / 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RestoreLog)->Arg(4000)->Arg(64000)->Unit(benchmark::kMillisecond);

// The floor: the log's bytes read and written durably under a second name, renamed in place.
void BM_RestoreFloor(benchmark::State& state) {
  BenchFolder folder(static_cast<int>(state.range(0)));
  int64_t cpu = 0;
  for (auto _ : state) {
    const int64_t before = CpuMicros();
    std::string bytes;
    {
      std::ifstream in("DL1TST.log", std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const int fd = ::open("DL1TST.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fdatasync(fd);
    ::close(fd);
    std::filesystem::rename("DL1TST.tmp", "DL1TST.log");
    cpu += CpuMicros() - before;
  }
  state.counters["cpu_ms"] = static_cast<double>(cpu) / 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RestoreFloor)->Arg(64000)->Unit(benchmark::kMillisecond);

void BM_ParseRestoreLine(benchmark::State& state) {
  const std::string line = QsoLineFor(1234);
  for (auto _ : state) benchmark::DoNotOptimize(ParseRestoreLine(line, "10:00"));
}
BENCHMARK(BM_ParseRestoreLine);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
