// Key to first sample of the voice keyer: StartPlayback, which hands the device its first samples
// before it returns, on ALSA's file plugin over its null device (no sound card needed), beside the
// floor: one snd_pcm_writei of a period on the same device, prepared. Also the load of a recording,
// which the logger may do at the key, and the first open of the device.
#include <alsa/asoundlib.h>
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/voice_audio.h"

namespace euhfc {
namespace {

// The ALSA configuration of the run: "bench" throws every sample into /dev/null.
struct BenchFolder {
  std::string dir;
  BenchFolder() {
    char name[] = "/tmp/euhfc-voice-bench-XXXXXX";
    dir = ::mkdtemp(name);
    std::ofstream(dir + "/asound.conf")
        << "pcm.bench { type file slave.pcm { type null } file \"/dev/null\" format \"raw\" }\n";
    ::setenv("ALSA_CONFIG_PATH", (dir + "/asound.conf").c_str(), 1);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// A CQ call of 2 s, as an operator records it: 48 kHz mono.
Recording Cq() {
  Recording r;
  r.rate = 48000;
  r.channels = 1;
  r.frames = 2 * r.rate;
  for (int64_t f = 0; f < r.frames; ++f) r.samples.push_back(static_cast<int16_t>(8000 * std::sin(f * 0.05)));
  r.durationMs = 2000;
  return r;
}

void BM_KeyToFirstSample(benchmark::State& state) {
  BenchFolder folder;
  const Recording cq = Cq();
  VoicePlayer player;
  player.device = "bench";
  if (!StartPlayback(player, {cq}, 0)) state.SkipWithError(player.problem.c_str());
  for (auto _ : state) {
    StartPlayback(player, {cq}, 0);  // the device is open from the message before
    benchmark::DoNotOptimize(player.framesWritten);
    state.PauseTiming();
    StopPlayback(player);
    state.ResumeTiming();
  }
  ClosePlayer(player);
}
BENCHMARK(BM_KeyToFirstSample)->Unit(benchmark::kMicrosecond);

void BM_KeyToFirstSampleOpening(benchmark::State& state) {
  BenchFolder folder;
  const Recording cq = Cq();
  VoicePlayer player;
  player.device = "bench";
  for (auto _ : state) {
    StartPlayback(player, {cq}, 0);  // opens and sets up the device first
    benchmark::DoNotOptimize(player.framesWritten);
    state.PauseTiming();
    ClosePlayer(player);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeyToFirstSampleOpening)->Unit(benchmark::kMicrosecond);

// The floor: the same device, prepared, taking one period.
void BM_WriteOnePeriodFloor(benchmark::State& state) {
  BenchFolder folder;
  const Recording cq = Cq();
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "bench", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0 ||
      snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, 48000, 1,
                         kVoiceBufferMs * 1000) < 0) {
    state.SkipWithError("the bench device does not open");
    return;
  }
  snd_pcm_uframes_t buffer = 0, period = 0;
  snd_pcm_get_params(pcm, &buffer, &period);
  for (auto _ : state) {
    benchmark::DoNotOptimize(snd_pcm_writei(pcm, cq.samples.data(), period));
    state.PauseTiming();
    snd_pcm_drop(pcm);
    snd_pcm_prepare(pcm);
    state.ResumeTiming();
  }
  state.counters["period_frames"] = static_cast<double>(period);
  snd_pcm_close(pcm);
}
BENCHMARK(BM_WriteOnePeriodFloor)->Unit(benchmark::kMicrosecond);

void BM_LoadRecording(benchmark::State& state) {
  BenchFolder folder;
  const Recording cq = Cq();
  const std::string path = folder.dir + "/F1.wav";
  SF_INFO info{};
  info.samplerate = cq.rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  sf_writef_short(f, cq.samples.data(), cq.frames);
  sf_close(f);
  for (auto _ : state) benchmark::DoNotOptimize(LoadRecording(path).recording.frames);
}
BENCHMARK(BM_LoadRecording)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
