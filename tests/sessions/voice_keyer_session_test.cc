// The voice keyer through the whole logger in SSB: the QSO cycle's logging keys with recordings, the
// F-key bar, and Alt+R recording a message from the test's ALSA capture file.
#include <sndfile.h>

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

TEST(VoiceKeyerSession, WithoutTheRecordingNothingGoesAndTheQsoStillLogs) {
  VoiceSession s;
  s.texts = kTexts;
  s.Start(std::string(kToOperatingScreen) + "ALT_M \"OK1XYZ\" TAB \"15\" \"+\" WAIT 500 \"DL\"");
  EXPECT_EQ(s.Qsos().size(), 1u);
  EXPECT_EQ(s.PttOns(), 0u);
  EXPECT_EQ(s.Text(55, 21, 24), "+: no recording Plus.wav");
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
  EXPECT_EQ(s.Text(55, 21, 26), "F3.wav: cancelled, kept as");
  EXPECT_EQ(s.Text(15, 24, 3), " NR");  // the bar now shows F2 recorded
}

}  // namespace
}  // namespace euhfc::test
