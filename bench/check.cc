// The log check of a big log: 4,000 QSOs of real calls of Debian's MASTER.SCP (85,000 calls) in the
// folder, a hundred of them busted (so the calls one edit away are looked up), on six bands in both
// modes, checked with the system's cty.dat. Beside the whole check its floor: reading the files alone
// (the log, the side files, the country file and MASTER.SCP through the logger's readers).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "check/check_files.h"
#include "check/log_check.h"
#include "core/log_file.h"
#include "platform/headless.h"

namespace euhfc {
namespace {

constexpr int kLogQsos = 4000;
constexpr int kBustedEvery = 40;
constexpr const char* kSystemScp = "/usr/share/hamradio-files/MASTER.SCP";

struct BigLogFolder {
  std::filesystem::path folder, old;
  Headless headless;
  Platform platform;

  BigLogFolder() {
    char tmpl[] = "/tmp/euhfc-bench-check-XXXXXX";
    folder = ::mkdtemp(tmpl);
    old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    InstallHeadless(platform, headless);
    std::filesystem::copy_file(kSystemScp, "MASTER.SCP");
    std::vector<std::string> calls;
    std::ifstream scp(kSystemScp);
    for (std::string line; std::getline(scp, line);)
      if (!line.empty() && line[0] != '#') calls.push_back(line.substr(0, line.find_first_of("\r ")));
    std::ofstream log("S57AW.log", std::ios::binary);
    for (const std::string& line : LogHeaderLines("S57AW")) log << line << "\r\n";
    for (int i = 0; i < kLogQsos; ++i) {
      std::string call = calls[static_cast<size_t>(i) * 19 % calls.size()];
      if (i % kBustedEvery == 0) call.back() = call.back() == 'Q' ? 'X' : 'Q';
      const int minute = i * 720 / kLogQsos;
      char time[8], number[4];
      std::snprintf(time, sizeof time, "%02d:%02d", 12 + minute / 60, minute % 60);
      std::snprintf(number, sizeof number, "%02d", static_cast<int>(call.size() * 7 + call[0]) % 100);
      const QsoLine q{"AUG.01.2026", static_cast<Band>(1 + (i / 50) % 6), i % 3 ? Mode::Cw : Mode::Ssb, time, call,
                      "85", number, "  ", "1"};
      log << FormatLogLine(q) << "\r\n";
    }
    std::ofstream("S57AW.sum", std::ios::binary) << "Contest     : EUROPEAN HF CHAMPIONSHIP\r\nClass       : SO-MIX-HP\r\n";
    std::ofstream("KORLA.ini", std::ios::binary) << "S57AW\r\n4111\r\n85\r\n13\r\n";
  }
  ~BigLogFolder() {
    std::filesystem::current_path(old);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void BM_CheckBigLog(benchmark::State& state) {
  BigLogFolder f;
  int findings = 0;
  for (auto _ : state) {
    const LogToCheck log = FindLogToCheck(f.platform, "S57AW");
    CheckSources s;
    std::string error;
    if (!LoadCheckSources(f.platform, log, s, error)) state.SkipWithError(error.c_str());
    const CheckReport r = CheckLog(s);
    findings = static_cast<int>(r.findings.size());
    benchmark::DoNotOptimize(r);
  }
  state.counters["findings"] = findings;
}
BENCHMARK(BM_CheckBigLog)->Unit(benchmark::kMillisecond);

// The floor: the same files read, nothing checked.
void BM_ReadFilesAlone(benchmark::State& state) {
  BigLogFolder f;
  for (auto _ : state) {
    const LogToCheck log = FindLogToCheck(f.platform, "S57AW");
    CheckSources s;
    std::string error;
    if (!LoadCheckSources(f.platform, log, s, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ReadFilesAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
