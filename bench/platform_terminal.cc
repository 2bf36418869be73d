// The terminal back end: the renderer's diff of two screens (a full repaint, one changed row as when a
// QSO line is typed, no change as on most key waits), the encoder on the partial-call list filled, the
// key decoder on a stream of typed text, cursor and function keys, and how late the real delay wakes
// after its absolute deadline (CW timing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/machine.h"
#include "platform/renderer.h"
#include "platform/terminal_output.h"

namespace euhfc {
namespace {

Screen OperatingLikeScreen() {
  Screen s;
  TextBackground(s, 7);
  TextColor(s, 1);
  ClrScr(s);
  for (int row = 2; row <= 20; ++row) {
    GotoXY(s, 2, row);
    WriteText(s, "DL1ABC       05  14  CW  12:34  OK1XYZ       17  1.8 SB");
  }
  return s;
}

void BM_FullRepaint(benchmark::State& state) {
  Screen s = OperatingLikeScreen();
  TerminalCaps caps{true, ColorMode::Sixteen};
  for (auto _ : state) benchmark::DoNotOptimize(RenderFrame(nullptr, s, caps));
}
BENCHMARK(BM_FullRepaint);

void BM_OneRowChanged(benchmark::State& state) {
  Screen before = OperatingLikeScreen(), after = before;
  GotoXY(after, 2, 21);
  WriteText(after, "DL1ABC");
  TerminalCaps caps{true, ColorMode::Sixteen};
  for (auto _ : state) benchmark::DoNotOptimize(RenderFrame(&before, after, caps));
}
BENCHMARK(BM_OneRowChanged);

void BM_NothingChanged(benchmark::State& state) {
  Screen s = OperatingLikeScreen();
  TerminalCaps caps{true, ColorMode::Sixteen};
  for (auto _ : state) benchmark::DoNotOptimize(RenderFrame(&s, s, caps));
}
BENCHMARK(BM_NothingChanged);

// A key check after a show with nothing written since: the marks leave no row to compare.
void BM_NothingWrittenSinceShown(benchmark::State& state) {
  Screen s = OperatingLikeScreen();
  s.writtenRows = 0;
  TerminalCaps caps{true, ColorMode::Sixteen};
  for (auto _ : state) benchmark::DoNotOptimize(RenderFrame(&s, s, caps));
}
BENCHMARK(BM_NothingWrittenSinceShown);

// One typed letter after a show: one row marked and compared.
void BM_OneRowWrittenSinceShown(benchmark::State& state) {
  Screen before = OperatingLikeScreen();
  before.writtenRows = 0;
  Screen after = before;
  GotoXY(after, 20, 21);
  WriteText(after, "D");
  TerminalCaps caps{true, ColorMode::Sixteen};
  for (auto _ : state) benchmark::DoNotOptimize(RenderFrame(&before, after, caps));
}
BENCHMARK(BM_OneRowWrittenSinceShown);

// The partial-call list filled on its empty panel (the costliest typed key): the frame turned into
// bytes; the counter is the bytes sent.
void BM_EncodeListFill(benchmark::State& state) {
  const TerminalCaps caps{true, ColorMode::Sixteen};
  OutputCaps out = AnsiOutputCaps(ColorMode::Sixteen);
  out.ht = "\t";
  for (int col : {54, 64, 68, 78}) out.tabStop[static_cast<size_t>(col)] = true;
  Screen empty = OperatingLikeScreen();
  Window(empty, 54, 2, 80, 20);
  TextBackground(empty, 1);
  ClrScr(empty);
  Window(empty, 1, 1, 80, 25);
  Screen full = empty;
  for (int n = 0; n < 38; ++n) {
    GotoXY(full, 54 + 14 * (n / 19), 2 + n % 19);
    TextColor(full, n % 5 == 0 ? 12 : 7);
    WriteText(full, "EA1ABC    " + std::to_string(10 + n));
  }
  TerminalPicture shown = ClearedPicture(ColorMode::Sixteen);
  EncodeFrame(RenderFrame(nullptr, empty, caps), shown, out);
  const Frame frame = RenderFrame(&empty, full, caps);
  size_t bytes = 0;
  for (auto _ : state) {
    TerminalPicture p = shown;
    std::string s = EncodeFrame(frame, p, out);
    bytes = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeListFill);

void BM_DecodeKeys(benchmark::State& state) {
  std::string stream;
  for (int i = 0; i < 50; ++i) stream += "DL1ABC\t59\r\x1b[A\x1bOP\x1b[1;5P\x1b[2;5~\x1bx\x7f";
  std::vector<Key> keys;
  keys.reserve(stream.size());
  for (auto _ : state) {
    KeyDecoder d;
    keys.clear();
    for (char c : stream) FeedByte(d, static_cast<uint8_t>(c), 0, keys);
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_DecodeKeys);

// One element at 48 WpM is 25 ms; the counters are the wake-up lateness in microseconds.
void BM_DelayLateness(benchmark::State& state) {
  const int64_t step = state.range(0);
  int64_t worst = 0, total = 0, count = 0;
  int64_t deadline = MonotonicMicros();
  for (auto _ : state) {
    deadline += step;
    SleepUntil(deadline);
    int64_t late = MonotonicMicros() - deadline;
    worst = std::max(worst, late);
    total += late;
    ++count;
  }
  state.counters["late_mean_us"] = count ? static_cast<double>(total) / static_cast<double>(count) : 0;
  state.counters["late_max_us"] = static_cast<double>(worst);
}
BENCHMARK(BM_DelayLateness)->Arg(1000)->Arg(25000)->Iterations(200)->UseRealTime();

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
