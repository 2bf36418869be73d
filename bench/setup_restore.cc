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

#include "core/accounting.h"
#include "core/call_table.h"
#include "core/log_file.h"
#include "operating/logger.h"
#include "platform/headless.h"
#include "setup/restore.h"

namespace euhfc {
namespace {

// QSO i of count: 9000 calls of 15 prefixes (two of them outside Europe), each worked some times
// on the bands and modes, some dupes; the QSOs spread over the 24 hours.
QsoFields QsoFor(int i, int count) {
  static const char* kPrefixes[] = {"DL", "OK", "OM", "G",  "F",  "I", "EA", "SP",
                                    "HA", "YU", "UA", "OH", "SM", "W", "JA"};
  char call[32], time[16], number[16];
  const int j = i % 9000;
  std::snprintf(call, sizeof call, "%s%d%c%c%c", kPrefixes[j % 15], j % 10, 'A' + (j / 10) % 26, 'A' + (j / 260) % 26,
                'A' + (j / 6760) % 26);
  const int64_t minutes = int64_t{i} * 24 * 60 / count;
  std::snprintf(time, sizeof time, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  std::snprintf(number, sizeof number, "%02d", i % 100);
  return QsoFields{call, number, "AUG.08.2026", time, "05"};
}

std::string SampleLine() {
  return FormatLogLine(QsoLine{"AUG.08.2026", Band::B14, Mode::Cw, "12:34", "DL1ABC", "05", "27", "27", "1"});
}

int64_t CpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1'000'000 + t.tv_nsec / 1000;
}

// A contest folder under /tmp holding DL1TST.log of count QSOs as logging writes them (every fourth
// on SSB), left when it ends.
struct BenchFolder {
  std::filesystem::path folder, old = std::filesystem::current_path();
  explicit BenchFolder(int count) {
    char tmpl[] = "/tmp/euhfc-bench-XXXXXX";
    folder = ::mkdtemp(tmpl);
    std::filesystem::current_path(folder);
    static constexpr Band kBands[] = {Band::B1_8, Band::B3_5, Band::B7, Band::B14, Band::B21, Band::B28};
    Headless h;
    Platform p;
    InstallHeadless(p, h);
    ContestModel m;
    TextWriter w;
    WriteLogHeader(p, w, "DL1TST.log", "DL1TST");
    BeginBulkLoad(m.callTable);
    for (int i = 0; i < count; ++i) {
      m.band = kBands[i / 50 % 6];
      m.mode = i % 4 == 0 ? Mode::Ssb : Mode::Cw;
      QsoFields f = QsoFor(i, count);
      AccountQso(p, m, f, AccountStyle::WriteLog, LogTarget{"", &w});
    }
    EndBulkLoad(m.callTable);
    CommitReplace(p, w);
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
  const std::string line = SampleLine();
  for (auto _ : state) benchmark::DoNotOptimize(ParseRestoreLine(line, "10:00"));
}
BENCHMARK(BM_ParseRestoreLine);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
