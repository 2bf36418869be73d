// The voice keyer through the whole logger in SSB: the QSO cycle's logging keys with recordings, the
// F-key bar, and Alt+R recording a message from the test's ALSA capture file.
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "keyer_session.h"

namespace euhfc::test {
namespace {

void WriteTone(const std::string& path, int frames, int rate = 8000) {
  std::vector<int16_t> samples;
  for (int f = 0; f < frames; ++f) samples.push_back(static_cast<int16_t>((f % 40) * 500 - 10000));
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
}

// The session's folder with voice/, Voice.ini naming the test's "out" and "in" devices.
struct VoiceSession : KeyerSession {
  VoiceSession() {
    std::filesystem::create_directory("voice");
    const std::string dir = folder.path();
    std::ofstream(dir + "/asound.conf")
        << "pcm.out { type file slave.pcm { type null } file \"" << dir << "/out.raw\" format \"raw\" }\n"
        << "pcm.in { type file slave.pcm { type null } file \"/dev/null\" infile \"" << dir
        << "/in.raw\" format \"raw\" }\n";
    ::setenv("ALSA_CONFIG_PATH", (dir + "/asound.conf").c_str(), 1);
    std::ofstream("voice/Voice.ini") << "Output = out\nInput = in\n";
  }
  ~VoiceSession() { ::unsetenv("ALSA_CONFIG_PATH"); }
  size_t PttOns() const {
    size_t n = 0;
    for (const PortWrite& w : headless.portWrites) n += w.value == 0x02;
    return n;
  }
};

TEST(VoiceKeyerSession, PlusInSsbPlaysTheThanksAndLogs) {
  VoiceSession s;
  s.texts = kTexts;
  WriteTone("voice/Plus.wav", 4000);  // 0.5 s
  s.Start(std::string(kToOperatingScreen) + "ALT_M \"OK1XYZ\" TAB \"15\" \"+\" WAIT 2000 \"DL\"");
  ASSERT_EQ(s.Qsos().size(), 1u);
  EXPECT_NE(s.Qsos()[0].find("OK1XYZ"), std::string::npos);
  EXPECT_NE(s.Qsos()[0].find(" SB "), std::string::npos) << s.Qsos()[0];
  EXPECT_EQ(s.PttOns(), 1u);
  EXPECT_EQ(s.headless.portWrites.back().value, 0x00);
  EXPECT_EQ(s.logger->entry.callField, "DL");  // the next QSO's call typed after the thanks
}

std::vector<int16_t> ReadRaw(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  return out;
}

// How often the recording's samples stand whole, one after another, in what the device got.
size_t TimesPlayed(const std::vector<int16_t>& played, const std::vector<int16_t>& recording) {
  size_t n = 0;
  for (auto at = played.begin();
       (at = std::search(at, played.end(), recording.begin(), recording.end())) != played.end();
       at += static_cast<long>(recording.size()))
    ++n;
  return n;
}

// F10 in SSB: the CQ recording, the pause with PTT off (as CW's auto-CQ lets go between its calls),
// the recording again, until a key.
TEST(VoiceKeyerSession, AutoCqRepeatsTheRecordingWithItsPauseUntilAKey) {
  VoiceSession s;
  s.texts = kTexts;
  std::vector<int16_t> cq;
  for (int f = 0; f < 4000; ++f) cq.push_back(static_cast<int16_t>((f % 40) * 500 - 10000));  // 0.5 s
  WriteTone("voice/F10.wav", 4000);
  // Pause 3.0 s (30): calls start at about 0, 3.5 and 7.0 s; the key comes in the third call's pause.
  s.Start(std::string(kToOperatingScreen) + "ALT_M F10 WAIT 8000 \"D\" WAIT 6000 \"L\"");
  std::vector<int64_t> on, off;  // the port's set-up writes its idle value first
  for (const PortWrite& w : s.headless.portWrites)
    if (w.value == 0x02 || !on.empty()) (w.value == 0x02 ? on : off).push_back(w.micros);
  ASSERT_EQ(on.size(), 3u);
  ASSERT_EQ(off.size(), 3u);
  for (size_t i = 0; i < on.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(on[i], off[i]);
    EXPECT_GE(off[i] - on[i], 500'000);  // the whole recording with PTT on
    EXPECT_LE(off[i] - on[i], 500'000 + 100'000);
    if (i == 0) continue;
    EXPECT_GE(on[i] - off[i - 1], 3'000'000);  // the pause, PTT off
    EXPECT_LE(on[i] - off[i - 1], 3'000'000 + 200'000);
  }
  EXPECT_FALSE(s.logger->keyer.autoCqRunning);
  EXPECT_EQ(s.logger->entry.callField, "DL");  // the key that stopped it is typed, and the next one
  EXPECT_EQ(s.headless.portWrites.back().value, 0x00);
  s.logger.reset();  // the device's last period is written at its close
  EXPECT_EQ(TimesPlayed(ReadRaw("out.raw"), cq), 3u);
}

std::vector<int16_t> Tone(int frames, int step) {
  std::vector<int16_t> samples;
  for (int f = 0; f < frames; ++f) samples.push_back(static_cast<int16_t>((f % 40) * step - 10000));
  return samples;
}

void WriteSamples(const std::string& path, const std::vector<int16_t>& samples) {
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
}

// The BELM style in SSB, after a CQ: Enter on the call plays the call and the exchange (Ins's F5 and
// F2), Enter on the number logs the QSO with the thanks, as the same keys do in CW.
TEST(VoiceKeyerSession, BelmEnterPlaysTheExchangeThenLogsWithTheThanks) {
  VoiceSession s;
  s.texts = kTexts;
  const std::vector<int16_t> f5 = Tone(2400, 300), f2 = Tone(2400, 400), plus = Tone(4000, 500);
  WriteSamples("voice/F5.wav", f5);
  WriteSamples("voice/F2.wav", f2);
  WriteSamples("voice/Plus.wav", plus);
  WriteSamples("voice/F1.wav", Tone(800, 100));  // the CQ that puts the cycle in CQ
  s.Start(std::string(kToOperatingScreen) +
          "CTRL_INS ALT_M F1 WAIT 1000 \"OK1XYZ\" ENTER WAIT 1500 \"15\" ENTER WAIT 1500 \"DL\"");
  ASSERT_EQ(s.Qsos().size(), 1u);
  EXPECT_NE(s.Qsos()[0].find("OK1XYZ"), std::string::npos);
  EXPECT_NE(s.Qsos()[0].find(" SB "), std::string::npos) << s.Qsos()[0];
  EXPECT_EQ(s.PttOns(), 3u) << s.Text(54, 22, 27);  // the CQ, the exchange, then the thanks
  EXPECT_EQ(s.headless.portWrites.back().value, 0x00);
  EXPECT_EQ(s.Text(54, 22, 3), "   ");  // Enter sent: no NR?
  EXPECT_EQ(s.logger->entry.callField, "DL");
  s.logger.reset();
  const std::vector<int16_t> played = ReadRaw("out.raw");
  const auto at5 = std::search(played.begin(), played.end(), f5.begin(), f5.end());
  ASSERT_NE(at5, played.end());
  EXPECT_TRUE(std::equal(f2.begin(), f2.end(), at5 + static_cast<long>(f5.size())));  // one message
  EXPECT_NE(std::search(at5, played.end(), plus.begin(), plus.end()), played.end());
}

// In SSB the refusals stand under the CW line, clear of a message's progress; BELM's Enter in the
// empty number field sends its message instead, as in CW.
TEST(VoiceKeyerSession, NotesStandUnderTheCwLine) {
  struct Case {
    const char* keys;
    const char* note;
  };
  const Case cases[] = {
      {"ALT_M \"OK1XYZ\" TAB ENTER", "NR?"},
      {"ALT_M \"OK1XYZ\" TAB \"A\"", "digits only"},
      {"CTRL_INS ALT_M \"OK1XYZ\" TAB ENTER", "F4: no recording F4.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    VoiceSession s;
    s.texts = kTexts;
    s.Start(std::string(kToOperatingScreen) + c.keys + " WAIT 100");
    EXPECT_EQ(s.Text(54, 22, 27), FitText(c.note, 27));
    EXPECT_EQ(s.Text(54, 21, 25), std::string(25, ' '));
  }
}

TEST(VoiceKeyerSession, WithoutTheRecordingNothingGoesAndTheQsoStillLogs) {
  VoiceSession s;
  s.texts = kTexts;
  s.Start(std::string(kToOperatingScreen) + "ALT_M \"OK1XYZ\" TAB \"15\" \"+\" WAIT 500 \"DL\"");
  EXPECT_EQ(s.Qsos().size(), 1u);
  EXPECT_EQ(s.PttOns(), 0u);
  EXPECT_EQ(s.Text(54, 22, 24), "+: no recording Plus.wav");
}

TEST(VoiceKeyerSession, TheKeyBarShowsWhichMessagesHaveRecordings) {
  VoiceSession s;
  s.texts = kTexts;
  WriteTone("voice/F1.wav", 800);
  WriteTone("voice/F3.wav", 800);
  s.Start(std::string(kToOperatingScreen) + "ALT_M WAIT 10 \"D\"");
  EXPECT_EQ(s.Text(10, 24, 4), "TEST");  // F1
  EXPECT_EQ(s.Text(15, 24, 4), " -- ");  // F2: none
  EXPECT_EQ(s.Text(20, 24, 3), " TU");  // F3
  EXPECT_EQ(s.Text(59, 24, 4), " -- ");  // F10: none
}

TEST(VoiceKeyerSession, AltRRecordsFromTheInputAndEscKeepsTheOldRecording) {
  VoiceSession s;
  s.texts = kTexts;
  {
    std::ofstream raw("in.raw", std::ios::binary);
    for (int i = 0; i < 16000; ++i) raw.put(static_cast<char>(i % 2 ? 0x20 : 0x00));  // 0.5 s at 16 kHz
  }
  WriteTone("voice/F3.wav", 800);
  const std::string oldF3 = ReadFile("voice/F3.wav");
  s.Start(std::string(kToOperatingScreen) + "ALT_M ALT_R F2 WAIT 400 ENTER ALT_R F3 WAIT 200 ESC WAIT 10 \"D\"");
  SF_INFO info{};
  SNDFILE* f = sf_open("voice/F2.wav", SFM_READ, &info);
  ASSERT_NE(f, nullptr) << "F2.wav not written";
  EXPECT_EQ(info.channels, 1);
  EXPECT_GT(info.frames, 0);
  sf_close(f);
  EXPECT_EQ(ReadFile("voice/F3.wav"), oldF3);
  EXPECT_EQ(s.Text(54, 22, 27), "F3.wav: cancelled, kept as ");
  EXPECT_EQ(s.Text(15, 24, 3), " NR");  // the bar now shows F2 recorded
}

}  // namespace
}  // namespace euhfc::test
