// Alt+Y and the log rewrite on a full log: Alt+Y on 4000 QSOs, on 4500 with 500 beyond the list, and
// on 64,000 beside its floor measured in the same run (the log's bytes read and the same bytes less
// one line written durably under a temporary name and renamed in place); the rewrite the editor ends
// in. The files are on the disk the folder /tmp lies on; every replace is durable (fsync of the file
// and of the folder). Counter cpu_ms: the process's CPU time of one run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/accounting.h"
#include "core/log_file.h"
#include "operating/clock.h"
#include "operating/logger.h"
#include "editor/delete_last.h"
#include "editor/rewrite.h"
#include "platform/files.h"
#include "platform/headless.h"

namespace euhfc {
namespace {

constexpr const char* kCall = "OK1TST";

int64_t CpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1'000'000 + t.tv_nsec / 1000;
}

std::string SampleCall(int i) {
  static const char* kPrefixes[] = {"DL", "OK", "OM", "G", "F", "I", "EA", "SP", "HA", "YU", "UA", "OH", "SM", "9A"};
  char call[16];
  std::snprintf(call, sizeof call, "%s%d%c%c%c", kPrefixes[i % 14], i % 10, 'A' + (i / 10) % 26,
                'A' + (i / 260) % 26, 'A' + (i / 6760) % 26);
  return call;
}

// A logger in its own folder with a log of `qsos` QSOs over all bands and modes, some dupes.
struct BenchLog {
  explicit BenchLog(int qsos, int capacity) {
    char tmpl[] = "/tmp/euhfc-bench-editor-XXXXXX";
    folder = ::mkdtemp(tmpl);
    old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    InstallHeadless(platform, headless);
    logger = std::make_unique<Logger>(platform);
    logger->station.ownCall = kCall;
    logger->station.logBaseName = kCall;
    logger->station.sentExchange = "27";
    logger->model.recentCapacity = capacity;
    TextWriter w;
    WriteLogHeader(platform, w, LogFileName(logger->station), kCall);
    for (int i = 0; i < qsos; ++i) Account(i, LogTarget{"", &w});
    CommitReplace(platform, w);
  }
  ~BenchLog() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(folder);
  }
  void Account(int i, const LogTarget& target) {
    ContestModel& m = logger->model;
    m.band = static_cast<Band>(1 + i % 6);
    m.mode = i % 4 == 0 ? Mode::Ssb : Mode::Cw;
    // 2700 QSOs an hour (more than any station makes), so that 64,000 span the contest's 24 hours.
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", i / 2700 % 24, i / 45 % 60);
    QsoFields f{SampleCall(i % 3500), std::to_string(10 + i % 90), "AUG.08.2026", time, "27"};
    AccountQso(platform, m, f, AccountStyle::Operating, target);
  }
  // The QSO Alt+Y took back, logged again as the QSO cycle logs it (durable append).
  void LogAgain(int i) { Account(i, LogTarget{LogFileName(logger->station), nullptr}); }

  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;
  std::string folder;
  std::filesystem::path old;
};

// Alt+Y on 4000 QSOs, all in the RecentList; the QSO is logged again untimed.
void BM_AltYOn4000Qsos(benchmark::State& state) {
  const int qsos = static_cast<int>(state.range(0));
  BenchLog b(qsos, 4000);
  for (auto _ : state) {
    DeleteLastQso(*b.logger);
    state.PauseTiming();
    b.LogAgain(qsos - 1);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * qsos);
}
BENCHMARK(BM_AltYOn4000Qsos)->Arg(4000)->Unit(benchmark::kMillisecond);

// Alt+Y on a log of 4500 QSOs with a list of 4000: the 500 beyond it are read back and carried.
void BM_AltYWithQsosBeyondTheList(benchmark::State& state) {
  BenchLog b(4500, 4000);
  for (auto _ : state) {
    DeleteLastQso(*b.logger);
    state.PauseTiming();
    b.LogAgain(4499);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AltYWithQsosBeyondTheList)->Unit(benchmark::kMillisecond);

// Alt+Y on 64,000 QSOs, the list full at 4000: the newest QSO is in the log only.
void BM_AltYOn64000Qsos(benchmark::State& state) {
  BenchLog b(64000, 4000);
  int64_t cpu = 0;
  for (auto _ : state) {
    const int64_t before = CpuMicros();
    DeleteLastQso(*b.logger);
    cpu += CpuMicros() - before;
    state.PauseTiming();
    b.LogAgain(63999);
    state.ResumeTiming();
  }
  state.counters["cpu_ms"] = static_cast<double>(cpu) / 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AltYOn64000Qsos)->Unit(benchmark::kMillisecond);

// Its floor: the log read, the same bytes less the last line written durably under a second name and
// renamed in place (the line logged again untimed, as above).
void BM_AltYFloor64000(benchmark::State& state) {
  BenchLog b(64000, 4000);
  const std::string log = LogFileName(b.logger->station);
  int64_t cpu = 0;
  for (auto _ : state) {
    const int64_t before = CpuMicros();
    // One read of the whole file into a buffer of its size, as fast as the bytes can come.
    std::string bytes(std::filesystem::file_size(log), '\0');
    const int in = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::read(in, bytes.data(), bytes.size()));
    ::close(in);
    const size_t cut = bytes.rfind('\n', bytes.size() - 2);
    const int fd = ::open("floor.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), cut + 1));
    ::fsync(fd);
    ::close(fd);
    std::filesystem::rename("floor.tmp", log);
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(folder);
    ::close(folder);
    cpu += CpuMicros() - before;
    state.PauseTiming();
    b.LogAgain(63999);
    state.ResumeTiming();
  }
  state.counters["cpu_ms"] = static_cast<double>(cpu) / 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AltYFloor64000)->Unit(benchmark::kMillisecond);

// The rewrite alone, as the editor runs it after a saved line.
void BM_RewriteLog4000(benchmark::State& state) {
  BenchLog b(4000, 4000);
  for (auto _ : state) RewriteLog(*b.logger);
}
BENCHMARK(BM_RewriteLog4000)->Unit(benchmark::kMillisecond);

// The replay without the disk: 4000 QSOs through ReplayQso into /dev/null.
void BM_Replay4000QsosNoDisk(benchmark::State& state) {
  BenchLog b(4000, 4000);
  std::vector<QsoRecord> qsos;
  for (const RecentEntry& e : b.logger->model.recentList) qsos.push_back(QsoRecordFromEntry(e));
  for (auto _ : state) {
    TextWriter w;
    CreateForWriting(b.platform, w, "/dev/null");
    ResetAccounting(*b.logger);
    for (const QsoRecord& q : qsos) benchmark::DoNotOptimize(ReplayQso(b.platform, b.logger->model, q, w));
    Close(b.platform, w);
  }
}
BENCHMARK(BM_Replay4000QsosNoDisk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
