// The log restore at start: a log of 4000 QSOs replayed into a fresh model and written anew (backup
// link, new log flushed to disk and renamed in place), and the parsing of one QSO line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

void BM_RestoreLogOf4000Qsos(benchmark::State& state) {
  char tmpl[] = "/tmp/euhfc-bench-XXXXXX";
  std::filesystem::path folder = ::mkdtemp(tmpl), old = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  {
    std::ofstream log("DL1TST.log", std::ios::binary);
    for (const std::string& line : LogHeaderLines("DL1TST")) log << line << "\r\n";
    for (int i = 0; i < 4000; ++i) log << QsoLineFor(i) << "\r\n";
  }
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  for (auto _ : state) {
    Logger lg(p);
    lg.station.ownCall = "DL1TST";
    LogRestore(lg);
    benchmark::DoNotOptimize(lg.model.score.total.points);
  }
  std::filesystem::current_path(old);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RestoreLogOf4000Qsos)->Unit(benchmark::kMillisecond);

void BM_ParseRestoreLine(benchmark::State& state) {
  const std::string line = QsoLineFor(1234);
  for (auto _ : state) benchmark::DoNotOptimize(ParseRestoreLine(line, "10:00"));
}
BENCHMARK(BM_ParseRestoreLine);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
