// The voice keyer's sound on real ALSA without a sound card: each test writes an ALSA configuration
// whose devices are ALSA's file plugin over its null device (every sample played lands in a raw
// file; capture reads a raw file), and libsndfile, not the code under test, writes and reads the
// WAV files the tests compare with.
#include "platform/voice_audio.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include "platform/machine.h"
#include "temporaries.h"

namespace euhfc {
namespace {

// Sends known samples through loading, conversion, playback and capture, and compares what comes
// out with what went in. The helpers make tones and move them in and out of WAV and raw files; the
// fixture points ALSA at a fresh folder through ALSA_CONFIG_PATH, so the samples a player writes
// can be read back from there. Time is mostly a number of microseconds handed to PollPlayback and
// PollCapture, so a long message or a full-length capture runs without real waiting. The player is
// closed before its raw file is read.
std::vector<int16_t> Tone(int rate, int channels, int ms, double hz, int amplitude) {
  std::vector<int16_t> out;
  // The product comes before the division, so 500 ms at 8000 Hz is exactly 4000 frames; a fraction
  // of a frame is dropped.
  const int frames = rate * ms / 1000;
  // Each channel of a frame gets the same value, interleaved, so a stereo tone has twice as many
  // samples as frames.
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      out.push_back(static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * f / rate))));
  return out;
}

void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate, int channels,
              int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  // libsndfile counts frames here, not samples: 250 ms of stereo at 44.1 kHz is 22,050 samples but
  // 11,025 frames. Passing the sample count would make it read past the end of the vector.
  sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  sf_close(f);
}

std::vector<int16_t> ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Two bytes make one sample; an odd last byte is dropped by the division.
  std::vector<int16_t> out(bytes.size() / 2);
  // Low byte first. The casts to uint8_t keep a low byte of 0x80 or more from being sign-extended
  // over the high one: the bytes 0x18 0xFC give 0xFC18, which is -1000.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  return out;
}

// The inverse of ReadRaw, with the byte order written out rather than taken from the machine:
// -1000 goes out as 0x18, then 0xFC.
void WriteRaw(const std::string& path, const std::vector<int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  for (int16_t s : samples) {
    out.put(static_cast<char>(s & 0xFF));
    out.put(static_cast<char>((s >> 8) & 0xFF));
  }
}

double Rms(const std::vector<int16_t>& samples) {
  // Summed as double because one full-scale square is already about 1.07e9; two of them at -32768
  // would overflow a 32-bit int.
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  // No samples count as silence, which also avoids dividing zero by zero.
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// EXPECT and not ASSERT, since gtest's fatal assertions need a function that returns void. A
// failed load is therefore reported with its problem text, and the caller goes on with whatever
// recording came back.
Recording Loaded(const std::string& path) {
  LoadedRecording l = LoadRecording(path);
  EXPECT_EQ(l.status, RecordingStatus::Loaded) << l.problem;
  return l.recording;
}

// A folder with the test's ALSA configuration: "out" writes out.raw as played; "out48" converts to
// 48 kHz stereo before its file (a device of one fixed format); "in" captures from in.raw.
class VoiceAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/euhfc-voice-XXXXXX";
    // mkdtemp replaces the six X's in place, which is why the name is a writable array and not a
    // pointer to a literal.
    dir = ::mkdtemp(name);
    std::ofstream conf(dir + "/asound.conf");
    conf << "pcm.out { type file slave.pcm { type null } file \"" << dir << "/out.raw\" format \"raw\" }\n"
         << "pcm.fileout48 { type file slave.pcm { type null } file \"" << dir << "/out48.raw\" format \"raw\" }\n"
         << "pcm.out48 { type plug slave { pcm \"fileout48\" rate 48000 channels 2 format S16_LE } }\n"
         << "pcm.in { type file slave.pcm { type null } file \"/dev/null\" infile \"" << dir
         << "/in.raw\" format \"raw\" }\n";
    // Closed here so that the whole configuration is on disk, not in the stream's buffer, before a
    // test opens a device by it.
    conf.close();
    ::setenv("ALSA_CONFIG_PATH", (dir + "/asound.conf").c_str(), 1);
    InstallNoTerminal(platform);
  }
  // The devices are closed before the folder is removed, because their raw files lie in it. Both
  // calls run after every test of the fixture, including those that started neither a player nor a
  // recorder.
  void TearDown() override {
    ClosePlayer(player);
    StopCapture(recorder);
    ::unsetenv("ALSA_CONFIG_PATH");
    // With an error_code, remove_all reports a failure instead of throwing out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Polls on a virtual clock in steps of stepMs until the message is no longer playing; the time then.
  int64_t PlayOut(int64_t from, int stepMs = 10) {
    // The clock steps only after a poll that still says Playing, so the result is the first polled
    // time at which the message was over: 500,000 for half a second from 0 in 10 ms steps. A
    // failure ends the loop too, and the round limit stops a message that would never end.
    int64_t now = from;
    for (int i = 0; i < 100000 && PollPlayback(player, now).state == VoiceState::Playing; ++i) now += stepMs * 1000;
    return now;
  }

  std::string dir;
  Platform platform;
  VoicePlayer player;
  VoiceRecorder recorder;
};

// ---- Voice.ini ----

TEST(VoiceIni, ReadsTheDevicesAndHandsTheOtherKeysOn) {
  struct Case {
    std::vector<std::string> lines;
    std::string output, input;
    int firstBadLine;
  };
  // The cases fix the reading rules: blanks around key and value go, keys match in either case,
  // the later of two equal keys wins, and only the first equals sign divides the line, so
  // "plughw:CARD=USB,DEV=0" stays whole.
  const Case cases[] = {
      {{}, "default", "default", 0},
      {{"Output = pulse", "Input = hw:1,0"}, "pulse", "hw:1,0", 0},
      {{"  output=plughw:CARD=USB,DEV=0  ", "INPUT\t=\tsysdefault"}, "plughw:CARD=USB,DEV=0", "sysdefault", 0},
      {{"; Output = pulse", "# Input = pulse", ""}, "default", "default", 0},
      {{"Output =", "Input = "}, "default", "default", 0},  // half filled in: the default stays
      {{"Output = a", "Output = b"}, "b", "default", 0},
      {{"Output = pulse", "just words", "= x", "Input = dsnoop"}, "pulse", "dsnoop", 2},
  };
  for (const Case& c : cases) {
    const VoiceSettings s = ReadVoiceIni(c.lines);
    EXPECT_EQ(s.output, c.output) << ::testing::PrintToString(c.lines);
    EXPECT_EQ(s.input, c.input) << ::testing::PrintToString(c.lines);
    EXPECT_EQ(s.firstBadLine, c.firstBadLine) << ::testing::PrintToString(c.lines);
  }
  // The remaining keys come back in the order of the file, with the key in capitals and the value
  // trimmed but its case kept. Output is left out wherever it stands.
  const VoiceSettings s = ReadVoiceIni({"Output = pulse", "Call = spell", "letters=A.wav ", "Output = x"});
  const std::vector<std::pair<std::string, std::string>> other{{"CALL", "spell"}, {"LETTERS", "A.wav"}};
  EXPECT_EQ(s.otherKeys, other);
}

// ---- Loading ----

TEST_F(VoiceAudio, LoadsPcmAndFloatFilesAsSixteenBitSamples) {
  const std::vector<int16_t> tone = Tone(8000, 1, 500, 440, 12000);
  WriteWav(dir + "/F1.wav", tone, 8000, 1);
  const Recording r = Loaded(dir + "/F1.wav");
  EXPECT_EQ(r.rate, 8000);
  EXPECT_EQ(r.channels, 1);
  EXPECT_EQ(r.frames, 4000);
  EXPECT_EQ(r.durationMs, 500);
  EXPECT_EQ(r.samples, tone);

  // A float stereo file: libsndfile scales it to 16 bits.
  const std::vector<int16_t> stereo = Tone(44100, 2, 250, 1000, 16384);
  WriteWav(dir + "/F2.wav", stereo, 44100, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  const Recording f = Loaded(dir + "/F2.wav");
  EXPECT_EQ(f.rate, 44100);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.durationMs, 250);
  // A fatal check, because the loop below indexes both vectors by the length of the first.
  ASSERT_EQ(f.samples.size(), stereo.size());
  // The step is odd, so the checked samples alternate between left and right. The tolerance of 2
  // allows for rounding on the way to float and back.
  for (size_t i = 0; i < stereo.size(); i += 97) EXPECT_NEAR(f.samples[i], stereo[i], 2) << i;
}

TEST_F(VoiceAudio, RefusesWhatIsNoSoundFileWithANoteAndNeverWaits) {
  std::ofstream(dir + "/empty.wav").close();
  std::ofstream(dir + "/damaged.wav") << "RIFF\x24\x00\x00\x00WAVEfmt garbage that is no format chunk";
  std::ofstream(dir + "/text.wav") << "CQ TEST DL1ABC\r\n";
  // One second over the length limit but only 122,000 bytes of samples, so the length and not the
  // size must be what refuses it.
  WriteWav(dir + "/long.wav", std::vector<int16_t>(61 * 1000, 100), 1000, 1);  // 61 s at 1 kHz
  // 12 s of 8 channels at 384 kHz: a small FLAC file that unpacks to over 64 MB.
  WriteWav(dir + "/packed.flac", std::vector<int16_t>(size_t{384000} * 8 * 12, 0), 384000, 8,
           SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  // Unpacked, the file is 384,000 * 8 * 12 samples of two bytes, 73,728,000 bytes against a limit
  // of 67,108,864. With the file on disk proved smaller than that and only 12 s long, its size
  // once decoded is the one ground left for refusing it.
  ASSERT_LT(std::filesystem::file_size(dir + "/packed.flac"), 64u << 20);
  {
    std::ofstream big(dir + "/big.wav");
  }
  // truncate extends the empty file to one byte over the limit without writing the data, so the
  // case is quick to set up.
  ASSERT_EQ(::truncate((dir + "/big.wav").c_str(), kRecordingByteLimit + 1), 0);
  // Opening a FIFO for reading blocks until a writer comes, and none ever does here.
  ASSERT_EQ(::mkfifo((dir + "/fifo.wav").c_str(), 0600), 0);
  std::filesystem::create_directory(dir + "/folder.wav");
  std::filesystem::create_symlink(dir + "/nothing", dir + "/dangling.wav");

  struct Case {
    const char* name;
    const char* note;
  };
  const Case cases[] = {
      {"empty.wav", "empty.wav: empty"},
      {"damaged.wav", "damaged.wav: damaged or no sound file"},
      {"text.wav", "text.wav: damaged or no sound file"},
      {"long.wav", "long.wav: over 60 s"},
      {"big.wav", "big.wav: over 64 MB"},
      {"packed.flac", "packed.flac: over 64 MB"},
      {"fifo.wav", "fifo.wav is a FIFO: not played"},
      {"folder.wav", "folder.wav is a folder: not played"},
      {"dangling.wav", "dangling.wav is a link to nothing: not played"},
  };
  for (const Case& c : cases) {
    // Run aside so that a load that waits (a FIFO opened for reading) fails the test instead of hanging it.
    auto load = std::async(std::launch::async, [&] { return LoadRecording(dir + "/" + c.name); });
    ASSERT_EQ(load.wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.name;
    const LoadedRecording l = load.get();
    EXPECT_EQ(l.status, RecordingStatus::Refused) << c.name;
    EXPECT_EQ(l.problem, c.note);
    EXPECT_TRUE(l.recording.samples.empty()) << c.name;
  }
  // A name that does not exist at all is Missing and carries no note. The dangling link above does
  // exist as a name, so it is Refused and explained.
  EXPECT_EQ(LoadRecording(dir + "/F9.wav").status, RecordingStatus::Missing);
  EXPECT_EQ(LoadRecording(dir + "/F9.wav").problem, "");
}

TEST(VoiceConvert, MixesChannelsAndChangesTheRateBetweenSamples) {
  Recording stereo;
  stereo.rate = 8000;
  stereo.channels = 2;
  stereo.samples = {100, 300, -200, -400, 32767, 32767};
  stereo.frames = 3;
  // Each pair becomes its mean: (100 + 300) / 2 is 200 and (-200 - 400) / 2 is -300. The
  // full-scale pair adds up to 65,534, which shows that the sum must be wider than 16 bits.
  const Recording mono = ConvertRecording(stereo, 8000, 1);
  EXPECT_EQ(mono.samples, (std::vector<int16_t>{200, -300, 32767}));

  Recording ramp;  // at 8 kHz: 0, 1000, 2000, 3000
  ramp.rate = 8000;
  ramp.channels = 1;
  ramp.samples = {0, 1000, 2000, 3000};
  ramp.frames = 4;
  // At twice the rate output frame f lies at f / 2 in the source: frame 1 falls between 0 and 1000
  // and gives 500. Frame 7 lies at 3.5, past the last sample, which is held at 3000.
  const Recording up = ConvertRecording(ramp, 16000, 2);
  EXPECT_EQ(up.frames, 8);
  EXPECT_EQ(up.durationMs, 0);  // half a millisecond
  EXPECT_EQ(up.samples, (std::vector<int16_t>{0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2500, 2500,
                                              3000, 3000, 3000, 3000}));
  // At half the rate frame f lies on source sample 2f, so 0 and 2000 are taken as they are and the
  // samples between them are skipped, not averaged in.
  const Recording down = ConvertRecording(ramp, 4000, 1);
  EXPECT_EQ(down.samples, (std::vector<int16_t>{0, 2000}));
  EXPECT_EQ(ConvertRecording(ramp, 8000, 1).samples, ramp.samples);
  // A record that holds fewer samples than it claims is no sound, not a read past its end.
  Recording shorter = ramp;
  shorter.frames = 40;
  EXPECT_EQ(ConvertRecording(shorter, 16000, 1).frames, 0);
  EXPECT_TRUE(ConvertRecording(Recording{}, 16000, 1).samples.empty());
}

TEST(VoiceLevel, GoesFromMinusSixtyDecibelsToFullScale) {
  struct Case {
    int peak, level;
  };
  // level = (20 log10(peak / 32767) + 60) * 100 / 60, worked out by hand.
  const Case cases[] = {{0, 0},      {10, 0},      {33, 0},       {328, 33}, {1036, 50},
                        {3277, 67},  {16384, 90},  {32767, 100},  {-5, 0}};
  // Results are rounded: 3277 is 20 dB down, so 40 * 100 / 60 gives 67. A peak of 10 is some 70 dB
  // down, below the scale, and stays at 0; 0 and -5 have no logarithm and must give 0 as well.
  for (const Case& c : cases) EXPECT_EQ(LevelOfPeak(c.peak), c.level) << c.peak;
}

// ---- Playback ----

TEST_F(VoiceAudio, PlaysTheRecordingSampleForSampleAtItsOwnRate) {
  WriteWav(dir + "/F1.wav", Tone(8000, 1, 500, 440, 12000), 8000, 1);
  const Recording r = Loaded(dir + "/F1.wav");
  player.device = "out";
  ASSERT_TRUE(StartPlayback(player, {r}, 0)) << player.problem;
  EXPECT_GT(player.framesWritten, 0);  // the first samples are out before the start returns
  EXPECT_GT(PlaybackWaitMs(player, 0), 0);
  EXPECT_LE(PlaybackWaitMs(player, 0), kVoicePollMs);
  // The null device takes every sample at once: the clock, not the device, ends the message.
  const VoiceProgress half = PollPlayback(player, 250'000);
  EXPECT_EQ(half.state, VoiceState::Playing);
  EXPECT_EQ(half.elapsedMs, 250);
  EXPECT_EQ(half.totalMs, 500);
  // All 4000 frames are already written at 250 ms while the state is still Playing, so handing
  // over the last sample must not count as the end.
  EXPECT_EQ(player.framesWritten, r.frames);
  EXPECT_EQ(PollPlayback(player, 499'000).state, VoiceState::Playing);
  EXPECT_EQ(PollPlayback(player, 500'000).state, VoiceState::Ended);
  // -1 says that playback needs no wakeup, unlike the positive waits while it runs.
  EXPECT_EQ(PlaybackWaitMs(player, 500'000), -1);
  ClosePlayer(player);
  EXPECT_EQ(ReadRaw(dir + "/out.raw"), r.samples);
}

TEST_F(VoiceAudio, LastsAsLongAsTheRecordingByTheRealClock) {
  WriteWav(dir + "/F1.wav", Tone(16000, 1, 400, 700, 8000), 16000, 1);
  player.device = "out";
  const int64_t start = MonotonicMicros();
  ASSERT_TRUE(StartPlayback(player, {Loaded(dir + "/F1.wav")}, start)) << player.problem;
  int64_t now = start;
  // The five-second bound keeps a playback that never ends from hanging the run; the state check
  // after the loop then fails.
  while (PollPlayback(player, now).state == VoiceState::Playing && now - start < 5'000'000) {
    SleepUntil(now + int64_t{PlaybackWaitMs(player, now)} * 1000);
    now = MonotonicMicros();
  }
  EXPECT_EQ(player.state, VoiceState::Ended);
  EXPECT_GE(now - start, 400'000);
  EXPECT_LT(now - start, 400'000 + 300'000);  // a loose bound: a wait of the key wait is at most 50 ms
}

TEST_F(VoiceAudio, ConvertsForADeviceOfAnotherRateAndChannels) {
  WriteWav(dir + "/F1.wav", Tone(8000, 1, 500, 440, 12000), 8000, 1);
  player.device = "out48";
  ASSERT_TRUE(StartPlayback(player, {Loaded(dir + "/F1.wav")}, 0)) << player.problem;
  // The end follows the length of the recording, not the number of frames written at the device's
  // 48 kHz.
  EXPECT_EQ(PlayOut(0), 500'000);
  ClosePlayer(player);
  const std::vector<int16_t> played = ReadRaw(dir + "/out48.raw");
  // 0.5 s at 48 kHz in two channels, give or take the resampler's last period.
  EXPECT_NEAR(static_cast<double>(played.size()), 48000.0, 2400.0);
  // A sine's RMS is its amplitude over the root of two, here about 8485, and 80% of that is about
  // 6788. The check tells the tone from silence of the right length.
  EXPECT_GT(Rms(played), 12000 / std::sqrt(2.0) * 0.8);
}

TEST_F(VoiceAudio, PlaysPartsBackToBackInTheFirstPartsFormat) {
  Recording call;  // "F2.wav" at 8 kHz, then a letter recorded at 16 kHz
  call.rate = 8000;
  call.channels = 1;
  call.samples = Tone(8000, 1, 300, 500, 10000);
  call.frames = static_cast<int64_t>(call.samples.size());
  Recording letter;
  letter.rate = 16000;
  letter.channels = 1;
  // A ramp shows which samples survive the change from 16 to 8 kHz: output frame f comes from
  // sample 2f, whose value is 4f.
  for (int i = 0; i < 3200; ++i) letter.samples.push_back(static_cast<int16_t>(2 * i));
  letter.frames = 3200;
  player.device = "out";
  Recording claimsMore = letter;  // a record short of the samples it claims is left out, not read past
  claimsMore.frames = 99999;
  ASSERT_TRUE(StartPlayback(player, {call, claimsMore, letter}, 0)) << player.problem;
  // 2400 frames at 8 kHz and 3200 at 16 kHz; the part with the false frame count adds nothing to
  // the total.
  EXPECT_EQ(PollPlayback(player, 0).totalMs, 300 + 200);
  EXPECT_EQ(PlayOut(0), 500'000);
  ClosePlayer(player);
  const std::vector<int16_t> played = ReadRaw(dir + "/out.raw");
  // Fatal, since the comparisons below read 2400 + 1600 samples without checking the length.
  ASSERT_EQ(played.size(), call.samples.size() + 1600);
  EXPECT_TRUE(std::equal(call.samples.begin(), call.samples.end(), played.begin()));
  for (int f = 0; f < 1600; ++f) ASSERT_EQ(played[call.samples.size() + f], 4 * f) << f;  // every other sample
}

TEST_F(VoiceAudio, StopsAtOnceAndPlaysTheNextMessageOnTheSameDevice) {
  WriteWav(dir + "/CQ.wav", Tone(8000, 1, 5000, 440, 12000), 8000, 1);
  WriteWav(dir + "/F3.wav", Tone(8000, 1, 200, 880, 6000), 8000, 1);
  player.device = "out";
  ASSERT_TRUE(StartPlayback(player, {Loaded(dir + "/CQ.wav")}, 0));
  EXPECT_EQ(PollPlayback(player, 100'000).state, VoiceState::Playing);
  StopPlayback(player);
  EXPECT_EQ(player.state, VoiceState::Idle);
  EXPECT_EQ(PlaybackWaitMs(player, 100'000), -1);
  EXPECT_EQ(PollPlayback(player, 200'000).state, VoiceState::Idle);
  // Kept to show that stopping leaves the device open and that the next start uses the same
  // handle.
  snd_pcm_t* const open = player.pcm;
  ASSERT_TRUE(StartPlayback(player, {Loaded(dir + "/F3.wav")}, 1'000'000));
  EXPECT_EQ(player.pcm, open);
  EXPECT_EQ(PlayOut(1'000'000), 1'200'000);
  // A message started while one plays drops the first.
  ASSERT_TRUE(StartPlayback(player, {Loaded(dir + "/CQ.wav")}, 2'000'000));
  ASSERT_TRUE(StartPlayback(player, {Loaded(dir + "/F3.wav")}, 2'100'000));
  // The end counts from the second start: 2.1 s plus 200 ms. Had the five-second call gone on, it
  // would have lasted until 7 s.
  EXPECT_EQ(PlayOut(2'100'000), 2'300'000);
}

TEST_F(VoiceAudio, ADeviceThatCannotBeOpenedIsNamedAndNothingPlays) {
  // The comma operator writes the file first and then yields its path, so the recording can be
  // const.
  const Recording r = Loaded((WriteWav(dir + "/F1.wav", Tone(8000, 1, 100, 440, 1000), 8000, 1), dir + "/F1.wav"));
  for (const char* name : {"nosuch", "hw:9,9", "bad\"name"}) {
    // A fresh player for each name, so that no state or problem text carries over from the one
    // before.
    VoicePlayer p;
    p.device = name;
    EXPECT_FALSE(StartPlayback(p, {r}, 0)) << name;
    EXPECT_EQ(p.state, VoiceState::Failed) << name;
    EXPECT_TRUE(p.problem.starts_with(std::string("sound output ") + name + ": ")) << p.problem;
    EXPECT_EQ(PollPlayback(p, 1'000'000).state, VoiceState::Failed);
    EXPECT_EQ(PlaybackWaitMs(p, 0), -1);
    ClosePlayer(p);
  }
  player.device = "out";
  // The device is a good one here, so the failure comes from the empty list, and below from a
  // recording without samples.
  EXPECT_FALSE(StartPlayback(player, {}, 0));
  EXPECT_EQ(player.problem, "nothing to play");
  EXPECT_FALSE(StartPlayback(player, {Recording{}}, 0));
}

// ---- Capture ----

TEST_F(VoiceAudio, CapturesByTheClockWithALevelAndSavesByTheSafeReplace) {
  const std::vector<int16_t> voice = Tone(kCaptureRate, 1, 500, 300, 16384);
  WriteRaw(dir + "/in.raw", voice);
  WriteWav(dir + "/F1.wav", Tone(8000, 1, 100, 440, 1000), 8000, 1);  // the old recording
  ASSERT_TRUE(StartCapture(recorder, "in", 0)) << recorder.problem;
  // The file device gives all it has at once: the clock decides how much is taken.
  CaptureProgress p = PollCapture(recorder, 100'000);
  EXPECT_EQ(p.state, VoiceState::Playing);
  // 100 ms at the capture rate of 16,000 a second, although the device had the whole half second
  // ready.
  EXPECT_EQ(recorder.samples.size(), 1600u);
  EXPECT_EQ(p.elapsedMs, 100);
  EXPECT_EQ(p.level, 90);  // a peak of half the full scale
  p = PollCapture(recorder, 500'000);
  EXPECT_EQ(recorder.samples, voice);
  StopCapture(recorder);
  EXPECT_EQ(recorder.state, VoiceState::Ended);
  ASSERT_EQ(SaveCapture(platform, recorder, dir + "/F1.wav"), std::nullopt);
  EXPECT_FALSE(test::TemporaryLeft(dir + "/F1.wav"));
  // The tone replaced at this path was at 8 kHz, so rate and samples together show that the new
  // capture was read.
  const Recording saved = Loaded(dir + "/F1.wav");
  EXPECT_EQ(saved.rate, kCaptureRate);
  EXPECT_EQ(saved.channels, 1);
  EXPECT_EQ(saved.samples, voice);
}

TEST_F(VoiceAudio, CaptureStopsItselfAtThirtySeconds) {
  WriteRaw(dir + "/in.raw", Tone(kCaptureRate, 1, 200, 300, 3277));
  ASSERT_TRUE(StartCapture(recorder, "in", 0)) << recorder.problem;
  int64_t now = 0;
  CaptureProgress p;
  // Polls on for ten seconds past the limit with no StopCapture, so the capture has to end by
  // itself; p keeps the last answer. The input holds only 200 ms, yet the full count of samples is
  // expected.
  for (; now <= 40'000'000; now += 200'000) p = PollCapture(recorder, now);
  EXPECT_EQ(p.state, VoiceState::Ended);
  EXPECT_EQ(p.elapsedMs, kCaptureSecondsLimit * 1000);
  EXPECT_EQ(recorder.samples.size(), static_cast<size_t>(kCaptureSecondsLimit * kCaptureRate));
  // The device is released at the limit, and later polls keep reporting the final length.
  EXPECT_EQ(recorder.pcm, nullptr);
  EXPECT_EQ(PollCapture(recorder, 50'000'000).elapsedMs, kCaptureSecondsLimit * 1000);
}

TEST_F(VoiceAudio, CaptureFailuresAreNotesNotEnds) {
  EXPECT_FALSE(StartCapture(recorder, "nosuch", 0));
  EXPECT_EQ(recorder.state, VoiceState::Failed);
  EXPECT_TRUE(recorder.problem.starts_with("sound input nosuch: ")) << recorder.problem;
  EXPECT_EQ(PollCapture(recorder, 1'000'000).state, VoiceState::Failed);
  // A folder that is not there: the failure comes back, the program goes on.
  recorder.samples = {1, 2, 3};
  const std::optional<IoError> e = SaveCapture(platform, recorder, dir + "/voice/F1.wav");
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->error, ENOENT);
}

TEST(VoiceWav, WritesAFileThatLibsndfileReadsBack) {
  const std::vector<int16_t> samples{0, 1, -1, 32767, -32768, 1234};
  const std::string bytes = WavFileBytes(samples, 16000, 2);
  // 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header make 44; six samples of
  // two bytes follow.
  ASSERT_EQ(bytes.size(), 44u + 12u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  char name[] = "/tmp/euhfc-wav-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  // libsndfile wants the format field zero when a file is opened for reading, hence the braces.
  SF_INFO info{};
  SNDFILE* f = sf_open(name, SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(info.samplerate, 16000);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::vector<int16_t> back(samples.size());
  // Counted in frames: three frames of two channels fill the six samples of the buffer.
  EXPECT_EQ(sf_readf_short(f, back.data(), 3), 3);
  EXPECT_EQ(back, samples);
  sf_close(f);
  ::unlink(name);
}

}  // namespace
}  // namespace euhfc
