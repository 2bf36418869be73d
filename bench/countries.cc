// The country file of Debian's hamradio-files (cty.dat, about 330 KB, 346 entities, 27,000 prefixes
// and exact calls): its load at start-up from the contest folder, its parse alone, and the decision
// for one call over a mix of the real calls of MASTER.SCP (plain, portable and call-area forms).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/countries.h"
#include "platform/headless.h"

namespace euhfc {
namespace {

constexpr const char* kDebianCty = "/usr/share/hamradio-files/cty.dat";
constexpr const char* kDebianScp = "/usr/share/hamradio-files/MASTER.SCP";

std::string FileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every 7th call of MASTER.SCP, blank-padded to the call field's 12 characters, and the portable
// forms the operator meets besides.
std::vector<std::string> CallMix() {
  std::vector<std::string> calls = {"F/DL8LR", "DL1ABC/EA8", "RM9M/6", "UA1ABC/9", "OK/DL1ABC/P", "DL1ABC/MM"};
  std::istringstream in(FileText(kDebianScp));
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || n++ % 7 != 0) continue;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    line.resize(12, ' ');
    calls.push_back(line);
  }
  return calls;
}

void BM_LoadCountryFile(benchmark::State& state) {
  Headless headless;
  Platform p;
  InstallHeadless(p, headless);
  for (auto _ : state) {
    CountryTable t;
    CountryFileReport r = LoadCountries(p, "/nonexistent-folder", t, kDebianCty);
    benchmark::DoNotOptimize(r.entities);
  }
}
BENCHMARK(BM_LoadCountryFile)->Unit(benchmark::kMillisecond);

void BM_ParseCountryFile(benchmark::State& state) {
  const std::string text = FileText(kDebianCty);
  for (auto _ : state) {
    CountryTable t;
    CountryFileReport r;
    benchmark::DoNotOptimize(ParseCountryFile(text, t, r));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseCountryFile)->Unit(benchmark::kMillisecond);

void BM_IsEuropeanCall(benchmark::State& state) {
  CountryTable t;
  CountryFileReport r;
  ParseCountryFile(FileText(kDebianCty), t, r);
  const std::vector<std::string> calls = CallMix();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsEuropeanCall(t, calls[i]));
    if (++i == calls.size()) i = 0;
  }
}
BENCHMARK(BM_IsEuropeanCall);

void BM_IsEuropeanCallBuiltIn(benchmark::State& state) {
  const CountryTable& t = BuiltInCountries();
  const std::vector<std::string> calls = CallMix();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsEuropeanCall(t, calls[i]));
    if (++i == calls.size()) i = 0;
  }
}
BENCHMARK(BM_IsEuropeanCallBuiltIn);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
