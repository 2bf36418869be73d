// The call files of a big contest folder: an 8,000-call history file, a 50,000-call MASTER.SCP and a
// log of 4,000 QSOs. The start-up's load of Stns.lst, the history and the SCP; the restore of the log
// over the history's known stations; and one typed call character with the partial-call walk of the
// CallTable (12,000 records) and of the SCP, and the redraw through ncurses as for an xterm.
#include <benchmark/benchmark.h>
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "operating/command_table.h"
#include "operating/entry_line.h"
#include "core/log_file.h"
#include "operating/logger.h"
#include "platform/headless.h"
#include "platform/renderer.h"
#include "operating/screen_draws.h"
#include "setup/restore.h"
#include "setup/startup.h"

namespace euhfc {
namespace {

constexpr int kHistoryCalls = 8000, kScpCalls = 50000, kLogQsos = 4000;

// Distinct calls over European prefixes with one to three letters of suffix, from a fixed
// pseudo-random run.
std::vector<std::string> ContestCalls(int count, uint32_t seed) {
  static const char* kPrefixes[] = {"DL", "DK", "DJ", "OK", "OL", "OM", "S5", "9A", "G", "M", "F", "I", "IK", "EA",
                                    "SP", "SQ", "HA", "YU", "UA", "OH", "SM", "LZ", "YO", "ON", "PA", "OE", "HB9"};
  std::vector<std::string> calls;
  std::set<std::string> seen;
  uint32_t x = seed;
  const auto next = [&] { return x = x * 1664525u + 1013904223u, x >> 8; };
  while (static_cast<int>(calls.size()) < count) {
    std::string c = kPrefixes[next() % (sizeof kPrefixes / sizeof *kPrefixes)];
    c += static_cast<char>('0' + next() % 10);
    const int letters = 1 + static_cast<int>(next() % 3);
    for (int k = 0; k < letters; ++k) c += static_cast<char>('A' + next() % 26);
    if (seen.insert(c).second) calls.push_back(c);
  }
  return calls;
}

struct ContestFolder {
  std::filesystem::path folder, old;
  std::vector<std::string> history, scp, logged;

  ContestFolder() {
    char tmpl[] = "/tmp/euhfc-bench-XXXXXX";
    folder = ::mkdtemp(tmpl);
    old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // The SCP holds the history's calls; the log's new calls are in neither.
    const std::vector<std::string> all = ContestCalls(kScpCalls + kLogQsos / 2, 1);
    scp.assign(all.begin(), all.begin() + kScpCalls);
    history.assign(all.begin(), all.begin() + kHistoryCalls);
    const std::vector<std::string> fresh(all.begin() + kScpCalls, all.end());
    std::ofstream h("EUHFC.txt", std::ios::binary);
    h << "# call history\r\n!!Order!!,Call,Name,Exch1,\r\n";
    for (size_t i = 0; i < history.size(); ++i) h << history[i] << ",OP," << 10 + i % 90 << ",\r\n";
    std::ofstream s("MASTER.SCP", std::ios::binary);
    s << "# MASTER.SCP\r\n";
    for (const std::string& c : scp) s << c << "\r\n";
    std::ofstream st("Stns.lst", std::ios::binary);
    for (int i = 0; i < 100; ++i) st << (history[static_cast<size_t>(i) * 7] + "          ").substr(0, 10) << "27\r\n";
    // Half the log's calls are in the history, half are new.
    std::ofstream log("DL1TST.log", std::ios::binary);
    for (const std::string& line : LogHeaderLines("DL1TST")) log << line << "\r\n";
    static constexpr Band kBands[] = {Band::B1_8, Band::B3_5, Band::B7, Band::B14, Band::B21, Band::B28};
    for (int i = 0; i < kLogQsos; ++i) {
      const std::string& call = i % 2 ? history[static_cast<size_t>(i)] : fresh[static_cast<size_t>(i / 2)];
      char time[16], number[16];
      std::snprintf(time, sizeof time, "%02d:%02d", 10 + i / 600, (i / 10) % 60);
      std::snprintf(number, sizeof number, "%02d", i % 100);
      logged.push_back(call);
      log << FormatLogLine(QsoLine{"AUG.08.2026", kBands[i % 6], Mode::Cw, time, call, "05", number, "  ", "-"})
          << "\r\n";
    }
  }
  ~ContestFolder() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(folder);
  }
};

struct BenchPlatform {
  Headless headless;
  Platform platform;
  BenchPlatform() { InstallHeadless(platform, headless); }
};

// Stns.lst, the history and MASTER.SCP read, sorted, de-duplicated, indexed and reported.
void BM_LoadCallFiles(benchmark::State& state) {
  ContestFolder f;
  BenchPlatform b;
  for (auto _ : state) {
    Logger lg(b.platform);
    LoadCallFiles(lg);
    benchmark::DoNotOptimize(lg.model.scp.calls.data());
    state.counters["records"] = static_cast<double>(lg.model.callTable.records.size());
    state.counters["scp"] = static_cast<double>(lg.model.scp.calls.size());
  }
}
BENCHMARK(BM_LoadCallFiles)->Unit(benchmark::kMillisecond);

// The log restore of 4000 QSOs over the 8100 known stations: every new call is inserted in order.
// Each run restores the log the run before wrote, as every start does.
void BM_RestoreLogOverHistory(benchmark::State& state) {
  ContestFolder f;
  BenchPlatform b;
  Logger loaded(b.platform);
  LoadCallFiles(loaded);
  for (auto _ : state) {
    state.PauseTiming();
    auto lg = std::make_unique<Logger>(b.platform);
    lg->model.callTable = loaded.model.callTable;
    lg->station.ownCall = "DL1TST";
    state.ResumeTiming();
    LogRestore(*lg);
    state.counters["records"] = static_cast<double>(lg->model.callTable.records.size());
  }
}
BENCHMARK(BM_RestoreLogOverHistory)->Unit(benchmark::kMillisecond);

// The operating screen after the start with the whole folder: history, SCP and the restored log.
struct Keyboard {
  ContestFolder folder;
  BenchPlatform b;
  std::unique_ptr<Logger> logger;
  char next;

  Keyboard(const std::string& start, char next) : next(next) {
    logger = std::make_unique<Logger>(b.platform);
    Logger& lg = *logger;
    LoadCallFiles(lg);
    lg.station.ownCall = "DL1TST";
    lg.station.sentExchange = "05";
    LogRestore(lg);
    DrawOperatingScreen(lg);
    for (char c : start) ApplyKeyHandler(lg, static_cast<uint8_t>(c));
    RefreshCallDisplay(lg);
  }
  // One keystroke: the call character, or (every other time) Backspace, then the call display.
  void Keystroke(bool insert) {
    ApplyKeyHandler(*logger, insert ? static_cast<uint8_t>(next) : 8);
    if (logger->entry.callChanged) RefreshCallDisplay(*logger);
    logger->entry.callChanged = false;
  }
};

// The typed calls: 0 "DL1A" + "B" (a common start, the list full of the log's and the history's
// calls), 1 "D" + "L" (the list of 38 appears and goes again), 2 "OM7Q" + "X" (few matches anywhere:
// the whole CallTable walked and the SCP's rarest bigram searched), 3 "HB9" + "Z" (an SCP-heavy list).
struct Typed {
  const char* start;
  char next;
};
constexpr Typed kTyped[] = {{"DL1A", 'B'}, {"D", 'L'}, {"OM7Q", 'X'}, {"HB9", 'Z'}};

void BM_CallCharacterLogicOnly(benchmark::State& state) {
  const Typed& t = kTyped[state.range(0)];
  Keyboard k(t.start, t.next);
  bool insert = true;
  for (auto _ : state) {
    k.Keystroke(insert);
    insert = !insert;
    benchmark::DoNotOptimize(k.b.platform.screen.cells.data());
  }
  state.counters["records"] = static_cast<double>(k.logger->model.callTable.records.size());
}
BENCHMARK(BM_CallCharacterLogicOnly)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void PaintCell(const DrawCell& c) {
  const attr_t a = (c.look.bold ? A_BOLD : 0) | (c.look.reverse ? A_REVERSE : 0);
  if (c.glyph.kind == GlyphKind::Unicode) {
    wchar_t text[2] = {static_cast<wchar_t>(c.glyph.code), 0};
    cchar_t cc{};
    setcchar(&cc, text, a, c.look.pair, nullptr);
    mvadd_wch(c.row - 1, c.col - 1, &cc);
  } else {
    const chtype ch = c.glyph.kind == GlyphKind::Acs ? NCURSES_ACS(c.glyph.code) : c.glyph.code;
    mvaddch(c.row - 1, c.col - 1, ch | a | COLOR_PAIR(c.look.pair));
  }
}

// The keystroke and the redraw of the changed cells through ncurses into a temporary file.
void BM_CallCharacterWithRedraw(benchmark::State& state) {
  std::setlocale(LC_ALL, "C.UTF-8");
  FILE* out = std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  SCREEN* curses = newterm("xterm-256color", out, in);
  if (curses == nullptr) {
    state.SkipWithError("no xterm-256color terminal description");
    return;
  }
  resizeterm(kScreenRows, kScreenCols);
  TerminalCaps caps;
  caps.colors = ColorMode::Sixteen;
  if (has_colors() && start_color() == OK) {
    caps.colors = ColorModeFor(COLORS, COLOR_PAIRS);
    for (const ColorPair& c : ColorPairsFor(caps.colors)) init_pair(c.pair, c.fg, c.bg);
  }
  const Typed& t = kTyped[state.range(0)];
  Keyboard k(t.start, t.next);
  Screen shown = k.b.platform.screen;
  for (const DrawCell& c : RenderFrame(nullptr, shown, caps).cells) PaintCell(c);
  refresh();
  bool insert = true;
  for (auto _ : state) {
    k.Keystroke(insert);
    insert = !insert;
    const Frame frame = RenderFrame(&shown, k.b.platform.screen, caps);
    for (const DrawCell& c : frame.cells) PaintCell(c);
    move(frame.cursorRow - 1, frame.cursorCol - 1);
    refresh();
    shown = k.b.platform.screen;
  }
  endwin();
  delscreen(curses);
  std::fclose(out);
  std::fclose(in);
}
BENCHMARK(BM_CallCharacterWithRedraw)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
