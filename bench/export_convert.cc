// The three converters on a log of 1,000,000 QSO lines, file to file, beside `cat` of the same file as the
// floor, on the headless platform in this process (export_process runs the programs themselves); and
// each writer alone on lines held in memory, appending to one reused output buffer as the converters do.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/log_file.h"
#include "export/adif_writer.h"
#include "export/cabrillo_writer.h"
#include "export/converters.h"
#include "export/dat_writer.h"
#include "platform/headless.h"

namespace euhfc {
namespace {

constexpr int kBenchQsos = 1'000'000;

std::string BenchQsoLine(int n) {
  static constexpr Band kBands[] = {Band::B1_8, Band::B3_5, Band::B7, Band::B14, Band::B21, Band::B28};
  QsoLine q;
  q.date = "AUG.08.2026";
  q.band = kBands[n % 6];
  q.mode = n % 3 == 0 ? Mode::Ssb : Mode::Cw;
  q.time = (n / 60 % 24 < 10 ? "0" : "") + std::to_string(n / 60 % 24) + ":" + (n % 60 < 10 ? "0" : "") +
           std::to_string(n % 60);
  q.call = "DL" + std::to_string(n % 9999) + "ABC";
  q.sentExchange = "85";
  q.number = std::to_string(10 + n % 90);
  q.multiplier = n % 7 == 0 ? q.number : "";
  q.point = n % 11 == 0 ? "-" : "1";
  return FormatLogLine(q);
}

// A folder with BIG.log: the header, 1,000,000 QSO lines and the trailer; made once per run and
// removed with everything in it when the run ends.
struct BenchFiles {
  std::string path;
  BenchFiles() {
    char tmpl[] = "/tmp/euhfc-bench-XXXXXX";
    path = ::mkdtemp(tmpl);
    std::ofstream out(path + "/BIG.log", std::ios::binary);
    for (const auto& line : LogHeaderLines("DL1ABC")) out << line << "\r\n";
    for (int n = 0; n < kBenchQsos; ++n) out << BenchQsoLine(n) << "\r\n";
    for (const auto& line : TrailerLines(1, 1)) out << line << "\r\n";
  }
  ~BenchFiles() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& BenchFolder() {
  static const BenchFiles files;
  return files.path;
}

void BM_Cat(benchmark::State& state) {
  std::string command = "cat " + BenchFolder() + "/BIG.log > " + BenchFolder() + "/cat.out";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(BenchFolder() + "/BIG.log"));
}

// The whole program on the headless platform: name typed, search, conversion, output committed.
void RunProgram(benchmark::State& state, void (*program)(Platform&)) {
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(BenchFolder());
  for (auto _ : state) {
    Headless h;
    h.script = *ParseKeyScript(R"("BIG" ENTER)");
    Platform p;
    InstallHeadless(p, h);
    try {
      program(p);
    } catch (const HeadlessEnd&) {
    }
  }
  std::filesystem::current_path(old);
  state.SetItemsProcessed(state.iterations() * kBenchQsos);
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(BenchFolder() + "/BIG.log"));
}
void BM_ExportDat(benchmark::State& state) { RunProgram(state, RunExportDat); }
void BM_ExportAdif(benchmark::State& state) { RunProgram(state, RunExportAdif); }
// One pass: the QSO lines converted while the header's survey (station, claimed score) adds up;
// the log check of its notes reads the log on its own.
void BM_ExportCabrillo(benchmark::State& state) { RunProgram(state, RunExportCabrillo); }

const std::vector<std::string>& MemoryLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> v;
    for (int n = 0; n < 1000; ++n) v.push_back(BenchQsoLine(n));
    return v;
  }();
  return lines;
}

void BM_ConvertDatLine(benchmark::State& state) {
  const auto& lines = MemoryLines();
  size_t i = 0;
  std::string out;
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(AppendDatLine(out, lines[i++ % lines.size()], 1));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ConvertAdifRecord(benchmark::State& state) {
  const auto& lines = MemoryLines();
  size_t i = 0;
  std::string out;
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(AppendAdifRecord(out, lines[i++ % lines.size()]));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Cat)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExportDat)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExportAdif)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
void BM_ConvertCabrilloQso(benchmark::State& state) {
  const auto& lines = MemoryLines();
  size_t i = 0;
  std::string out;
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(AppendCabrilloQso(out, lines[i++ % lines.size()], "DL1ABC"));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ExportCabrillo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ConvertDatLine);
BENCHMARK(BM_ConvertAdifRecord);
BENCHMARK(BM_ConvertCabrilloQso);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
