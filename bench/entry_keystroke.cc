// The cost of one typed call character on the operating screen: the entry handler, the partial-call
// and dupe display over a CallTable of 5000 records, and the redraw of the changed cells, with the
// terminal bytes that redraw sends (ncurses writing into memory as for an xterm).
#include <benchmark/benchmark.h>
#include <curses.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "core/call_table.h"
#include "operating/command_table.h"
#include "operating/entry_line.h"
#include "operating/logger.h"
#include "platform/headless.h"
#include "platform/renderer.h"
#include "operating/screen_draws.h"

namespace euhfc {
namespace {

constexpr int kTableSize = 5000;  // the records of a large contest log

// 5000 distinct calls over common European prefixes, every tenth worked on 1.8 MHz CW.
void FillCallTable(CallTable& table) {
  static const char* kPrefixes[] = {"DL", "OK", "OM", "G", "F", "I", "EA", "SP", "HA", "YU", "UA", "OH", "SM", "9A"};
  for (int i = 0; static_cast<int>(table.records.size()) < kTableSize; ++i) {
    char call[16];
    std::snprintf(call, sizeof call, "%s%d%c%c%c", kPrefixes[i % 14], i % 10, 'A' + (i / 10) % 26,
                  'A' + (i / 260) % 26, 'A' + (i / 6760) % 26);
    const int column = BandModeColumn(i % 10 == 0 ? Band::B1_8 : Band::B14, Mode::Cw);
    UpdateCallRecord(table, call, "27", column);
  }
}

struct Bench {
  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;

  // start: the call typed before the measured keystrokes; next: the character they add and remove.
  explicit Bench(const std::string& start = "DL1A", char next = 'B') : next(next) {
    InstallHeadless(platform, headless);
    logger = std::make_unique<Logger>(platform);
    logger->station.ownCall = "DL1TST";
    logger->station.sentExchange = "05";
    FillCallTable(logger->model.callTable);
    DrawOperatingScreen(*logger);
    for (char c : start) ApplyKeyHandler(*logger, static_cast<uint8_t>(c));
    RefreshCallDisplay(*logger);
  }

  char next;
  Bench(const Bench&) = delete;  // the platform's operations refer to this headless state

  // One keystroke: a call character, or (every other time) Backspace, then the call display.
  void Keystroke(bool insert) {
    ApplyKeyHandler(*logger, insert ? static_cast<uint8_t>(next) : 8);
    if (logger->entry.callChanged) RefreshCallDisplay(*logger);
    logger->entry.callChanged = false;
  }
};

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

long FileSize(FILE* f) {
  struct stat st {};
  return fstat(fileno(f), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

void BM_CallCharacterLogicOnly(benchmark::State& state) {
  Bench b;
  bool insert = true;
  for (auto _ : state) {
    b.Keystroke(insert);
    insert = !insert;
    benchmark::DoNotOptimize(b.platform.screen.cells.data());
  }
}
BENCHMARK(BM_CallCharacterLogicOnly);

// state.range(0): 0 types B after DL1A (the list stays much the same), 1 types L after D (the list of
// 38 calls appears and goes again: the most cells to redraw).
void BM_CallCharacterWithRedraw(benchmark::State& state) {
  std::setlocale(LC_ALL, "C.UTF-8");
  // ncurses writes to the descriptor of its output: a temporary file counts the bytes.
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
  const bool listChanges = state.range(0) == 1;
  Bench b(listChanges ? "D" : "DL1A", listChanges ? 'L' : 'B');
  Screen shown = b.platform.screen;
  for (const DrawCell& c : RenderFrame(nullptr, shown, caps).cells) PaintCell(c);
  refresh();
  std::fflush(out);
  const long start = FileSize(out);
  bool insert = true;
  for (auto _ : state) {
    b.Keystroke(insert);
    insert = !insert;
    const Frame frame = RenderFrame(&shown, b.platform.screen, caps);
    for (const DrawCell& c : frame.cells) PaintCell(c);
    move(frame.cursorRow - 1, frame.cursorCol - 1);
    refresh();
    shown = b.platform.screen;
  }
  std::fflush(out);
  state.counters["bytes/key"] =
      benchmark::Counter(static_cast<double>(FileSize(out) - start), benchmark::Counter::kAvgIterations);
  endwin();
  delscreen(curses);
  std::fclose(out);
  std::fclose(in);
}
BENCHMARK(BM_CallCharacterWithRedraw)->Arg(0)->Arg(1);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
