// The voice keyer's key to PTT: from an F-key's message (the parts planned from Voice.ini, every
// recording loaded) to the transmitter keyed on the key line, beside its floor, the PTT write alone.
// On the test platform's key line, so the figure is the logger's own work, not a device's.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "keyer/keyer_in_use.h"
#include "keyer/voice_keyer.h"
#include "operating/logger.h"
#include "operating/sending.h"
#include "platform/headless.h"

namespace euhfc {
namespace {

struct Folder {
  std::string dir;
  std::filesystem::path old = std::filesystem::current_path();
  Folder() {
    char name[] = "/tmp/euhfc-bench-voice-XXXXXX";
    dir = ::mkdtemp(name);
    std::filesystem::current_path(dir);
    std::filesystem::create_directory("voice");
    std::vector<int16_t> samples(16000 * 3, 1000);  // a 3 s CQ at 16 kHz
    SF_INFO info{};
    info.samplerate = 16000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open("voice/F1.wav", SFM_WRITE, &info);
    sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
  }
  ~Folder() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
};

struct Station {
  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> lg;
  Station() {
    InstallHeadless(platform, headless);
    lg = std::make_unique<Logger>(platform);
    lg->model.mode = Mode::Ssb;
    SelectKeyingPort(*lg, 1);
  }
};

// What the voice keyer does between the key and PTT: Voice.ini read, the parts planned, the
// recordings loaded, PTT keyed.
void BM_KeyToPtt(benchmark::State& state) {
  Folder folder;
  Station s;
  for (auto _ : state) {
    ReadVoiceSettings(s.platform, s.lg->voice);
    const VoicePlan plan = PlanVoiceMessage(s.lg->voice, 1, {"DL1ABC", "09", ""});
    LoadedRecording loaded = LoadRecording(plan.files.front());
    benchmark::DoNotOptimize(loaded.recording.samples.data());
    VoicePtt(s.lg->keyer, s.platform, true);
    state.PauseTiming();
    VoicePtt(s.lg->keyer, s.platform, false);
    s.headless.portWrites.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeyToPtt)->Unit(benchmark::kMicrosecond);

// The floor: the PTT write alone.
void BM_PttWriteFloor(benchmark::State& state) {
  Station s;
  for (auto _ : state) {
    VoicePtt(s.lg->keyer, s.platform, true);
    state.PauseTiming();
    VoicePtt(s.lg->keyer, s.platform, false);
    s.headless.portWrites.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PttWriteFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
