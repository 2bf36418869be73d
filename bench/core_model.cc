// The contest model's hot paths: accounting one QSO against a full CallTable, and the partial-call walk
// the call display makes over the whole table after every typed character.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/accounting.h"
#include "core/known_stations.h"
#include "platform/files.h"
#include "platform/headless.h"

namespace euhfc {
namespace {

constexpr int kTableSize = 5000;  // the records of a large contest log

// 5000 distinct calls spread over common European prefixes.
std::vector<std::string> SampleCalls(int count) {
  static const char* kPrefixes[] = {"DL", "OK", "OM", "G", "F", "I", "EA", "SP", "HA", "YU", "UA", "OH", "SM", "9A"};
  std::vector<std::string> calls;
  for (int i = 0; static_cast<int>(calls.size()) < count; ++i) {
    char call[16];
    std::snprintf(call, sizeof call, "%s%d%c%c%c", kPrefixes[i % 14], i % 10, 'A' + (i / 10) % 26,
                  'A' + (i / 260) % 26, 'A' + (i / 6760) % 26);
    calls.push_back(call);
  }
  return calls;
}

CallTable TableOf(int count) {
  CallTable t;
  for (const std::string& c : SampleCalls(count)) {
    UpdateCallRecord(t, c, "27", BandModeColumn(Band::B14, Mode::Cw));
  }
  return t;
}

struct BenchPlatform {
  Headless headless;
  Platform platform;
  BenchPlatform() { InstallHeadless(platform, headless); }
};

// A QSO with a call already in the full table (binary search, flag test), LogLine to a writer.
void BM_AccountQsoKnownCall(benchmark::State& state) {
  BenchPlatform b;
  ContestModel model;
  model.callTable = TableOf(kTableSize);
  model.band = Band::B21;
  TextWriter w;
  CreateForWriting(b.platform, w, "/dev/null");
  std::vector<std::string> calls = SampleCalls(kTableSize);
  size_t i = 0;
  for (auto _ : state) {
    QsoFields f{calls[i++ % calls.size()], "27", "AUG.08.2026", "12:00", "27"};
    benchmark::DoNotOptimize(AccountQso(b.platform, model, f, AccountStyle::Operating, LogTarget{"", &w}));
    if (model.recentList.size() >= 4000) model.recentList.clear();
  }
  Close(b.platform, w);
}
BENCHMARK(BM_AccountQsoKnownCall);

// The worst insertion: a new call that sorts before all 4999 records, so the table grows to 5000 by
// moving every record. Only the AccountQso call is timed; the record is taken out again untimed.
void BM_AccountQsoNewCallAtFront(benchmark::State& state) {
  BenchPlatform b;
  ContestModel model;
  model.callTable = TableOf(kTableSize - 1);
  model.band = Band::B21;
  TextWriter w;
  CreateForWriting(b.platform, w, "/dev/null");
  for (auto _ : state) {
    QsoFields f{"0A0AA", "27", "AUG.08.2026", "12:00", "27"};
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(AccountQso(b.platform, model, f, AccountStyle::Operating, LogTarget{"", &w}));
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    model.callTable.records.erase(model.callTable.records.begin());
    if (model.recentList.size() >= 4000) model.recentList.clear();
  }
  Close(b.platform, w);
}
BENCHMARK(BM_AccountQsoNewCallAtFront)->UseManualTime();

// The real append of the QSO cycle: open, write, fdatasync, close on a file in /tmp.
void BM_AccountQsoDurableAppend(benchmark::State& state) {
  BenchPlatform b;
  ContestModel model;
  model.callTable = TableOf(kTableSize);
  char folder[] = "/tmp/euhfc-bench-XXXXXX";
  std::string path = std::string(::mkdtemp(folder)) + "/BENCH.log";
  std::vector<std::string> calls = SampleCalls(kTableSize);
  size_t i = 0;
  for (auto _ : state) {
    QsoFields f{calls[i++ % calls.size()], "27", "AUG.08.2026", "12:00", "27"};
    benchmark::DoNotOptimize(AccountQso(b.platform, model, f, AccountStyle::Operating, LogTarget{path}));
    if (model.recentList.size() >= 4000) model.recentList.clear();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AccountQsoDurableAppend)->Unit(benchmark::kMicrosecond);

// One whole-table walk: a typed call that matches no record visits all 5000.
void BM_PartialCallWalkNoMatch(benchmark::State& state) {
  CallTable t = TableOf(kTableSize);
  for (auto _ : state) benchmark::DoNotOptimize(FindPartialCalls(t, "QQ9"));
}
BENCHMARK(BM_PartialCallWalkNoMatch)->Unit(benchmark::kMicrosecond);

// A common two-character start: many matches, 38 listed, walk to the end.
void BM_PartialCallWalkManyMatches(benchmark::State& state) {
  CallTable t = TableOf(kTableSize);
  for (auto _ : state) benchmark::DoNotOptimize(FindPartialCalls(t, "1A"));
}
BENCHMARK(BM_PartialCallWalkManyMatches)->Unit(benchmark::kMicrosecond);

// The start-up sort and duplicate removal of 5000 known stations given in reverse order.
void BM_SortKnownStations(benchmark::State& state) {
  std::vector<std::string> calls = SampleCalls(kTableSize);
  CallTable unsorted;
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) AddKnownStation(unsorted, *it + "    27");
  for (auto _ : state) {
    CallTable t = unsorted;
    SortCallTable(t);
    RemoveDuplicateStations(t);
    benchmark::DoNotOptimize(t.records.data());
  }
}
BENCHMARK(BM_SortKnownStations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
