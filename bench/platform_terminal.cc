// The terminal back end's pure halves: the renderer's diff of two screens (a full repaint, one changed
// row as when a QSO line is typed, no change as on most key waits) and the key decoder on a stream of
// typed text, cursor and function keys.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/renderer.h"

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

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
