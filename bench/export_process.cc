// The three converter programs, whole processes started as a script would start them
// (`euhfc-export-X -o FILE NAME`), on a log of 1,000,000 QSO lines, beside `cat` of the same file.
// Each runs once per repetition; the medians are the figures. `cpu_ms` is the child's user and system
// time. The "to_stdout" forms write through "-o -" into a file, as `cat` does (no flush to disk); the
// file forms commit their output as an operator's run does (written, flushed to disk, renamed).
// "cat_of_adif_size" is `cat` of a file as big as the ADIF output (3.7 times the log): writing
// that many bytes here, whatever makes them.
// The "with_frq" forms convert a log of 20,000 QSOs with CALL.frq beside it (a frequency for every
// QSO), where each QSO line looks its frequency up.
// The "beside" forms print each figure with its floor measured in the same iteration, one after the
// other (so that a machine busy with other work slows both alike): a file form beside reading the log
// and writing as many bytes as the output has durably (write, fdatasync), in this process; "-o -" to
// /dev/null beside `cat` of the log to /dev/null. `ratio` is the figure over its floor; the medians of
// the repetitions are the figures. For the two-CPU figure run the whole benchmark under
// `taskset -c 0,1` (the programs inherit the CPUs they may use).
// "check_alone" is `euhfc-check` on the same log: the log check the Cabrillo converter runs for its
// notes, a part of its figures.
// EUHFC_CONVERTERS=FOLDER runs the programs of another build instead.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/log_file.h"
#include "core/qso_frequencies.h"

extern char** environ;

namespace euhfc {
namespace {

constexpr int kBenchQsos = 1'000'000;
constexpr int kSideFileQsos = 20'000;

// Realistic lines as the logger writes them: six bands, CW and SSB, a multiplier now and then, a dupe
// (no point) now and then, calls of several lengths.
std::string BenchQsoLine(int n) {
  static constexpr Band kBands[] = {Band::B1_8, Band::B3_5, Band::B7, Band::B14, Band::B21, Band::B28};
  QsoLine q;
  q.date = "AUG.08.2026";
  q.band = kBands[n % 6];
  q.mode = n % 3 == 0 ? Mode::Ssb : Mode::Cw;
  char time[8];
  std::snprintf(time, sizeof time, "%02d:%02d", n / 60 % 24, n % 60);
  q.time = time;
  q.call = (n % 5 == 0 ? "OK1" : n % 5 == 1 ? "UA9ABC" : "DL") + std::to_string(n % 9999) + (n % 4 == 0 ? "/P" : "ABC");
  q.sentExchange = "85";
  q.number = std::to_string(10 + n % 90);
  q.multiplier = n % 7 == 0 ? q.number : "";
  q.point = n % 11 == 0 ? "-" : "1";
  return FormatLogLine(q);
}

// A folder in /tmp with BIG.log (header, the QSO lines, trailer) and BIG.sum, made once per run and
// removed with everything in it at the end.
struct BenchFolder {
  std::string path;
  BenchFolder() {
    char tmpl[] = "/tmp/euhfc-bench-XXXXXX";
    path = ::mkdtemp(tmpl);
    std::ofstream out(path + "/BIG.log", std::ios::binary);
    for (const auto& line : LogHeaderLines("DL1ABC")) out << line << "\r\n";
    for (int n = 0; n < kBenchQsos; ++n) out << BenchQsoLine(n) << "\r\n";
    for (const auto& line : TrailerLines(1, 1)) out << line << "\r\n";
    std::ofstream sum(path + "/BIG.sum", std::ios::binary);
    sum << "Contest : EUROPEAN HF CHAMPIONSHIP\r\nCallsign: DL1ABC\r\nClass   : SO-MIX-HP\r\n---\r\n";
    out.close();
    // A file of the ADIF output's size (3.7 times the log's): what `cat` takes to write that much.
    {
      std::ifstream log(path + "/BIG.log", std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
      std::ofstream wide(path + "/ADIF-SIZE.txt", std::ios::binary);
      for (int i = 0; i < 3; ++i) wide << bytes;
      wide << bytes.substr(0, bytes.size() * 7 / 10);
    }
    std::ofstream side(path + "/SIDE.log", std::ios::binary);
    std::ofstream frq(path + "/SIDE.frq", std::ios::binary);
    for (const auto& line : LogHeaderLines("DL1ABC")) side << line << "\r\n";
    for (int n = 0; n < kSideFileQsos; ++n) {
      const std::string line = BenchQsoLine(n);
      side << line << "\r\n";
      const QsoKey key = QsoKeyOfLogLine(line);
      static constexpr long long kEdges[] = {1'800'000, 3'500'000, 7'000'000, 14'000'000, 21'000'000, 28'000'000};
      frq << FormatFrequencyLine(key, kEdges[n % 6] + 1000 * (n % 90)) << "\r\n";
    }
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const BenchFolder& Folder() {
  static const BenchFolder folder;
  return folder;
}

// Runs argv in the bench folder, standard output into outPath, standard error thrown away; false when
// it could not start or did not end with a status up to okStatus. cpuMs: the child's user and system
// time.
bool RunProcess(const std::vector<std::string>& args, const std::string& outPath, double& cpuMs, int okStatus = 0) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, Folder().path.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return false;
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) <= okStatus;
}

void RunWhole(benchmark::State& state, const std::vector<std::string>& args, const std::string& outPath,
              const char* input = "BIG.log") {
  double cpu = 0;
  for (auto _ : state) {
    if (!RunProcess(args, outPath, cpu)) state.SkipWithError("the program failed");
  }
  state.counters["cpu_ms"] = cpu;
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(Folder().path + "/" + input)));
}

// The build's programs, or those in the folder EUHFC_CONVERTERS names (two builds compared on one
// machine at one time).
std::string Program(const char* name) {
  const char* other = std::getenv("EUHFC_CONVERTERS");
  return std::string(other != nullptr ? other : EUHFC_BINARY_DIR) + "/" + name;
}

void BM_Cat(benchmark::State& state) {
  RunWhole(state, {"/bin/cat", "BIG.log"}, Folder().path + "/cat.out");
}

void BM_CatAdifSize(benchmark::State& state) {
  RunWhole(state, {"/bin/cat", "ADIF-SIZE.txt"}, Folder().path + "/cat-adif-size.out", "ADIF-SIZE.txt");
}

void BM_ConverterToStdout(benchmark::State& state, const char* program, const char* output) {
  RunWhole(state, {Program(program), "-o", "-", "BIG"}, Folder().path + "/" + output);
}

void BM_ConverterToFile(benchmark::State& state, const char* program, const char* output) {
  RunWhole(state, {Program(program), "-o", output, "BIG"}, "/dev/null");
}

void BM_ConverterWithFrequencies(benchmark::State& state, const char* program, const char* output) {
  RunWhole(state, {Program(program), "-o", output, "SIDE"}, "/dev/null", "SIDE.log");
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The floor of a file form: the log read through, then bytes bytes written to a new file and made
// durable (fdatasync), in this process. Its seconds, or a negative figure on an error.
double DurableFloor(const std::string& log, size_t bytes) {
  const auto start = std::chrono::steady_clock::now();
  constexpr size_t kChunk = 1 << 20;
  const auto buffer = std::make_unique<char[]>(kChunk);
  const int in = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  while (::read(in, buffer.get(), kChunk) > 0) {
  }
  ::close(in);
  const std::string path = Folder().path + "/floor.out";
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return -1;
  std::fill_n(buffer.get(), kChunk, 'x');
  for (size_t left = bytes; left > 0;) {
    const ssize_t n = ::write(out, buffer.get(), std::min(left, kChunk));
    if (n <= 0) return -1;
    left -= static_cast<size_t>(n);
  }
  const bool synced = ::fdatasync(out) == 0;
  ::close(out);
  return synced ? Seconds(start) : -1;
}

// The converter to a file beside the floor of its output's size (learnt from a first, untimed run).
void BM_FileBesideFloor(benchmark::State& state, const char* program, const char* output) {
  double cpu = 0;
  const std::vector<std::string> args{Program(program), "-o", output, "BIG"};
  if (!RunProcess(args, "/dev/null", cpu)) return state.SkipWithError("the program failed");
  const size_t bytes = std::filesystem::file_size(Folder().path + "/" + output);
  double floor = 0, took = 0;
  for (auto _ : state) {
    floor = DurableFloor(Folder().path + "/BIG.log", bytes);
    const auto start = std::chrono::steady_clock::now();
    if (!RunProcess(args, "/dev/null", cpu) || floor < 0) state.SkipWithError("the program failed");
    took = Seconds(start);
    state.SetIterationTime(took);
  }
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["ratio"] = took / floor;
  state.counters["cpu_ms"] = cpu;
}

// The converter's "-o -" to /dev/null beside `cat` of the log to /dev/null.
void BM_StdoutBesideCat(benchmark::State& state, const char* program) {
  double cpu = 0, catCpu = 0, cat = 0, took = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const bool catRan = RunProcess({"/bin/cat", "BIG.log"}, "/dev/null", catCpu);
    cat = Seconds(start);
    start = std::chrono::steady_clock::now();
    if (!RunProcess({Program(program), "-o", "-", "BIG"}, "/dev/null", cpu) || !catRan)
      state.SkipWithError("the program failed");
    took = Seconds(start);
    state.SetIterationTime(took);
  }
  state.counters["cat_ms"] = cat * 1e3;
  state.counters["ratio"] = took / cat;
  state.counters["cpu_ms"] = cpu;
}

// The log check alone, on the same log (it finds removals there: status 1 is its answer).
void BM_CheckAlone(benchmark::State& state) {
  double cpu = 0;
  for (auto _ : state) {
    if (!RunProcess({Program("euhfc-check"), "BIG"}, "/dev/null", cpu, 1)) state.SkipWithError("the check failed");
  }
  state.counters["cpu_ms"] = cpu;
}

// One run per repetition: a run is a whole process of some hundred milliseconds.
void Whole(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->UseRealTime()->ReportAggregatesOnly();
}

BENCHMARK(BM_Cat)->Name("cat")->Apply(Whole);
BENCHMARK(BM_CatAdifSize)->Name("cat_of_adif_size")->Apply(Whole);
BENCHMARK_CAPTURE(BM_ConverterToStdout, dat_to_stdout, "euhfc-export-dat", "stdout.dat")->Apply(Whole);
BENCHMARK_CAPTURE(BM_ConverterToStdout, adif_to_stdout, "euhfc-export-adif", "stdout.adi")->Apply(Whole);
BENCHMARK_CAPTURE(BM_ConverterToStdout, cabrillo_to_stdout, "euhfc-export-cabrillo", "stdout.cbr")->Apply(Whole);
BENCHMARK_CAPTURE(BM_ConverterToFile, dat_to_file, "euhfc-export-dat", "BIG.dat")->Apply(Whole);
BENCHMARK_CAPTURE(BM_ConverterToFile, adif_to_file, "euhfc-export-adif", "BIG.adi")->Apply(Whole);
BENCHMARK_CAPTURE(BM_ConverterToFile, cabrillo_to_file, "euhfc-export-cabrillo", "BIG.cbr")->Apply(Whole);
void Beside(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->UseManualTime()->ReportAggregatesOnly();
}
BENCHMARK_CAPTURE(BM_FileBesideFloor, dat_file_beside_floor, "euhfc-export-dat", "BIG.dat")->Apply(Beside);
BENCHMARK_CAPTURE(BM_FileBesideFloor, adif_file_beside_floor, "euhfc-export-adif", "BIG.adi")->Apply(Beside);
BENCHMARK_CAPTURE(BM_FileBesideFloor, cabrillo_file_beside_floor, "euhfc-export-cabrillo", "BIG.cbr")->Apply(Beside);
BENCHMARK_CAPTURE(BM_StdoutBesideCat, dat_stdout_beside_cat, "euhfc-export-dat")->Apply(Beside);
BENCHMARK_CAPTURE(BM_StdoutBesideCat, adif_stdout_beside_cat, "euhfc-export-adif")->Apply(Beside);
BENCHMARK_CAPTURE(BM_StdoutBesideCat, cabrillo_stdout_beside_cat, "euhfc-export-cabrillo")->Apply(Beside);
BENCHMARK(BM_CheckAlone)->Name("check_alone")->Apply(Whole);
BENCHMARK_CAPTURE(BM_ConverterWithFrequencies, adif_with_frq, "euhfc-export-adif", "SIDE.adi")->Apply(Whole);
BENCHMARK_CAPTURE(BM_ConverterWithFrequencies, cabrillo_with_frq, "euhfc-export-cabrillo", "SIDE.cbr")->Apply(Whole);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
