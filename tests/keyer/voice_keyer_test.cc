// The voice keyer on real ALSA without a sound card: the test's ALSA configuration makes "out" ALSA's
// file plugin over its null device (every sample played lands in out.raw) and "in" a capture from
// in.raw. The recordings are written with libsndfile, not the code under test. PTT is read back from
// the key line of the test platform, the real rigctld (dummy radio, "t"), the real cwdaemon and the
// WinKeyer double.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <thread>

#include "keyer/cwdaemon_process.h"
#include "keyer/device_fixture.h"
#include "keyer/voice_keyer.h"
#include "keyer/winkeyer_double.h"
#include "operating/rig_follow.h"
#include "operating/sending.h"
#include "platform/cwdaemon_link.h"
#include "platform/terminal_restore.h"
#include "platform/winkeyer.h"
#include "rig/rig_keyer.h"
#include "../rig/rig_peers.h"

namespace euhfc::test {
namespace {

std::vector<int16_t> Ramp(int frames) {
  std::vector<int16_t> out;
  for (int f = 0; f < frames; ++f) out.push_back(static_cast<int16_t>((f * 37) % 20000 - 10000));
  return out;
}

void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate = 8000) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
}

std::vector<int16_t> ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  return out;
}

// The test's folder as the working folder, with voice/ and the ALSA configuration; Voice.ini names
// "out" and "in" unless a test writes another.
struct VoiceFolder {
  std::string dir;
  std::filesystem::path old = std::filesystem::current_path();
  VoiceFolder() {
    char name[] = "/tmp/euhfc-voicekeyer-XXXXXX";
    dir = ::mkdtemp(name);
    std::filesystem::current_path(dir);
    std::filesystem::create_directory("voice");
    std::ofstream(dir + "/asound.conf")
        << "pcm.out { type file slave.pcm { type null } file \"" << dir << "/out.raw\" format \"raw\" }\n"
        << "pcm.in { type file slave.pcm { type null } file \"/dev/null\" infile \"" << dir
        << "/in.raw\" format \"raw\" }\n";
    ::setenv("ALSA_CONFIG_PATH", (dir + "/asound.conf").c_str(), 1);
    Ini("Output = out\nInput = in\n");
  }
  ~VoiceFolder() {
    ::unsetenv("ALSA_CONFIG_PATH");
    std::filesystem::current_path(old);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Ini(const std::string& text) const { std::ofstream("voice/Voice.ini") << text; }
  std::vector<int16_t> Played() const { return ReadRaw(dir + "/out.raw"); }
};

// The CW line in SSB: the message's progress where CW shows the text keyed, the notes under it.
constexpr int kProgressCol = 54, kProgressRow = 21, kProgressWidth = 25;
constexpr int kNoteCol = 54, kNoteRow = 22, kNoteWidth = 27;

std::string Progress(const Screen& s) { return TextAt(s, kProgressCol, kProgressRow, kProgressWidth); }
std::string Note(const Screen& s) { return TextAt(s, kNoteCol, kNoteRow, kNoteWidth); }

std::vector<std::string> Names(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& p : paths) names.push_back(RecordingName(p));
  return names;
}

// ---- The parts of a message ----

TEST(VoicePlan, MessagesAreTheirRecordingsOrTheirPartsByVoiceIni) {
  VoiceFolder folder;
  for (const char* name : {"F1", "F2", "F5", "Plus", "D", "L", "1", "A", "B", "C", "P", "Slash", "0", "9"})
    std::ofstream(std::string("voice/") + name + ".wav") << "x";
  struct Case {
    const char* ini;
    int message;
    std::vector<std::string> files;
    std::string missing;
    std::vector<std::string> missingLetters;
  };
  const Case cases[] = {
      {"", 1, {"F1.wav"}, "", {}},
      {"", 3, {"F3.wav"}, "F3.wav", {}},  // nothing recorded: not sent
      {"F2 = F2 #", 2, {"F2.wav", "0.wav", "9.wav"}, "", {}},
      {"f5 = @", 5, {"D.wav", "L.wav", "1.wav", "A.wav", "B.wav", "C.wav", "Slash.wav", "P.wav"}, "", {}},
      {"Plus = Plus $", 11, {"Plus.wav", "D.wav", "L.wav", "1.wav", "A.wav", "B.wav", "C.wav"}, "", {}},
      {"", 15, {"F5.wav", "F2.wav"}, "", {}},  // Ins: F5 and F2, as in CW
      {"F5 = @\nF2 = F2 #", 15,
       {"D.wav", "L.wav", "1.wav", "A.wav", "B.wav", "C.wav", "Slash.wav", "P.wav", "F2.wav", "0.wav", "9.wav"}, "", {}},
      {"F3 = F1 TU", 3, {"F1.wav", "TU.wav"}, "TU.wav", {}},  // another message's parts, a recording by name
      {"F6 = @ #", 6, {"D.wav", "L.wav", "1.wav", "A.wav", "B.wav", "C.wav", "Slash.wav", "P.wav", "0.wav", "9.wav"}, "", {}},
  };
  for (const Case& c : cases) {
    folder.Ini(std::string("Output = out\n") + c.ini + "\n");
    VoiceKeyer v;
    Platform p;
    ReadVoiceSettings(p, v);
    const VoicePlan plan = PlanVoiceMessage(v, c.message, {"DL1ABC", "09", "DL1ABC/P"});
    EXPECT_EQ(Names(plan.files), c.files) << c.ini << " " << c.message;
    EXPECT_EQ(plan.missing, c.missing) << c.ini << " " << c.message;
    EXPECT_EQ(plan.missingLetters, c.missingLetters) << c.ini;
  }
  // Letters without recordings are left out and named once each.
  folder.Ini("F5 = @");
  VoiceKeyer v;
  Platform p;
  ReadVoiceSettings(p, v);
  const VoicePlan plan = PlanVoiceMessage(v, 5, {"", "", "OK1KKQ"});
  EXPECT_EQ(Names(plan.files), (std::vector<std::string>{"1.wav"}));
  EXPECT_EQ(plan.missingLetters, (std::vector<std::string>{"O.wav", "K.wav", "Q.wav"}));
  EXPECT_TRUE(plan.missing.empty());
}

// ---- Playing on the key line of the test platform (virtual clock) ----

// The headless key wait ends the run when no key is left: a late key stands for the operator who
// has not pressed one yet.
struct SsbRig : KeyerRig {
  VoiceFolder folder;
  explicit SsbRig(const std::string& script = "") : KeyerRig(script + " WAIT 60000 CTRL_S") {
    lg().model.mode = Mode::Ssb;
    lg().station.ownCall = "DL1ABC";
    lg().station.sentExchange = "09";
    SelectKeyingPort(lg(), 1);  // COM1: PTT is RTS (0x02)
    headless.portWrites.clear();
  }
  std::vector<uint8_t> Writes() const {
    std::vector<uint8_t> v;
    for (const PortWrite& w : headless.portWrites) v.push_back(w.value);
    return v;
  }
};

TEST(VoicePlay, TheRecordingGoesOutWholeWithPttAroundIt) {
  SsbRig rig;
  const std::vector<int16_t> samples = Ramp(3200);  // 400 ms at 8 kHz
  WriteWav("voice/F1.wav", samples);
  rig.lg().keyer.settings.pttDelayMs = 50;
  SendStoredMessage(rig.lg(), Message::Cq);
  ClosePlayer(rig.lg().voice.player);  // the file plugin writes the device's last period at the close
  const std::vector<int16_t> played = rig.folder.Played();
  ASSERT_GE(played.size(), samples.size());
  EXPECT_EQ(std::vector<int16_t>(played.begin(), played.begin() + static_cast<long>(samples.size())), samples)
      << played.size();
  EXPECT_EQ(std::count(played.begin() + static_cast<long>(samples.size()), played.end(), 0),
            static_cast<long>(played.size() - samples.size()));  // a device's period filled with silence
  ASSERT_EQ(rig.Writes(), (std::vector<uint8_t>{0x02, 0x00}));
  const double keyedMs = (rig.headless.portWrites[1].micros - rig.headless.portWrites[0].micros) / 1000.0;
  EXPECT_GE(keyedMs, 50 + 400);  // the PTT delay, then the whole recording by the clock
  EXPECT_LE(keyedMs, 50 + 400 + kVoicePollMs + 5);
  EXPECT_EQ(Progress(rig.platform.screen), std::string(kProgressWidth, ' '));  // the progress cleared
}

// Ins with "F5 = @" and "F2 = F2 #": the call spelt, F2's recording, the number spelt, as one
// message: the device gets each part's samples whole, in order, nothing between them.
TEST(VoicePlay, ASpokenCallAndNumberGoOutAsThePartsBackToBack) {
  SsbRig rig;
  rig.folder.Ini("Output = out\nF5 = @\nF2 = F2 #\n");
  std::map<std::string, std::vector<int16_t>> parts;
  int seed = 1;
  for (const char* name : {"O", "K", "1", "X", "Y", "Z", "F2", "0", "9"}) {
    std::vector<int16_t> samples;
    for (int f = 0; f < 400 + 40 * seed; ++f) samples.push_back(static_cast<int16_t>(seed * 1000 + f % 97));
    parts[name] = samples;
    WriteWav(std::string("voice/") + name + ".wav", samples);
    ++seed;
  }
  rig.lg().entry.callField = "OK1XYZ";
  SendStoredMessage(rig.lg(), Message::CallAndExchange);
  ClosePlayer(rig.lg().voice.player);
  std::vector<int16_t> expected;
  for (const char* name : {"O", "K", "1", "X", "Y", "Z", "F2", "0", "9"})
    expected.insert(expected.end(), parts[name].begin(), parts[name].end());
  const std::vector<int16_t> played = rig.folder.Played();
  ASSERT_GE(played.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()));
  EXPECT_EQ(std::count(played.begin() + static_cast<long>(expected.size()), played.end(), 0),
            static_cast<long>(played.size() - expected.size()));
  EXPECT_EQ(rig.Writes(), (std::vector<uint8_t>{0x02, 0x00}));  // one transmission for the whole
  const double keyedMs = (rig.headless.portWrites[1].micros - rig.headless.portWrites[0].micros) / 1000.0;
  EXPECT_GE(keyedMs, expected.size() / 8.0);  // 8 kHz: the parts' length together by the clock
}

TEST(VoicePlay, NothingIsTransmittedWithoutAPlayableRecording) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::string note;
  };
  const Case cases[] = {
      {"missing", [] {}, "F1: no recording F1.wav"},
      {"damaged", [] { std::ofstream("voice/F1.wav") << "RIFF....WAVEjunk"; }, "F1: F1.wav"},
      {"empty", [] { std::ofstream("voice/F1.wav"); }, "F1: F1.wav"},
      {"folder", [] { std::filesystem::create_directory("voice/F1.wav"); }, "F1: F1.wav"},
      {"fifo", [] { ::mkfifo("voice/F1.wav", 0600); }, "F1: F1.wav"},
  };
  for (const Case& c : cases) {
    SsbRig rig;
    c.plant();
    const auto done = std::async(std::launch::async, [&] { SendStoredMessage(rig.lg(), Message::Cq); });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.name << ": hangs";
    EXPECT_TRUE(rig.Writes().empty()) << c.name;
    EXPECT_EQ(Note(rig.platform.screen).substr(0, c.note.size()), c.note) << c.name;
    EXPECT_TRUE(rig.folder.Played().empty()) << c.name;
  }
}

size_t Count(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// The device is found unusable before the transmitter is keyed: the key line never leaves idle, and
// the note names the device once.
TEST(VoicePlay, ADeviceThatCannotBeOpenedIsNamedAndNothingIsKeyed) {
  SsbRig rig("WAIT 10 F1");
  WriteWav("voice/F1.wav", Ramp(800));
  rig.folder.Ini("Output = nosuchdevice\n");
  rig.lg().keyer.settings.pttDelayMs = 50;
  SendStoredMessage(rig.lg(), Message::Cq);
  const std::string note = Note(rig.platform.screen);
  EXPECT_EQ(note.substr(0, 20), "sound nosuchdevice: ") << note;
  EXPECT_EQ(Count(note, "nosuchdevice"), 1u) << note;
  EXPECT_TRUE(rig.Writes().empty());
  EXPECT_FALSE(rig.lg().voice.pttOn);
  EXPECT_TRUE(rig.folder.Played().empty());
}

TEST(VoicePlay, EscStopsAtOnceAndReleasesPtt) {
  SsbRig rig("WAIT 200 ESC");
  WriteWav("voice/F1.wav", Ramp(16000));  // 2 s
  SendStoredMessage(rig.lg(), Message::Cq);
  EXPECT_TRUE(rig.lg().entry.stopFlag);
  ASSERT_EQ(rig.Writes(), (std::vector<uint8_t>{0x02, 0x00}));
  const double keyedMs = (rig.headless.portWrites[1].micros - rig.headless.portWrites[0].micros) / 1000.0;
  EXPECT_LT(keyedMs, 200 + kVoicePollMs + 5);
}

TEST(VoicePlay, ProgressShowsTheMessageWhileItPlays) {
  SsbRig rig("WAIT 500 \"K\"");
  WriteWav("voice/F2.wav", Ramp(8000));  // 1 s
  std::string seen;
  rig.lg().platform.keyPressed = [&, inner = rig.platform.keyPressed] {
    if (seen.empty() && rig.headless.nowMicros > 400'000) seen = Progress(rig.platform.screen);
    return inner();
  };
  SendStoredMessage(rig.lg(), Message::Exchange);
  EXPECT_EQ(seen.substr(0, 5), " F2  ");
  EXPECT_NE(seen.find("#"), std::string::npos) << seen;
  EXPECT_NE(seen.find("."), std::string::npos) << seen;
}

// ---- PTT through the devices (real clock) ----

struct SsbDeviceRig : DeviceRig {
  VoiceFolder folder;
  SsbDeviceRig() {
    lg().model.mode = Mode::Ssb;
    WriteWav("voice/F1.wav", Ramp(2400));  // 300 ms
  }
};

TEST(VoicePtt, TheRadioOverRigctldTransmitsWhileTheRecordingPlays) {
  SsbDeviceRig rig;
  DummyRig radio;
  ASSERT_GE(radio.control, 0) << "rigctld did not start";
  ASSERT_TRUE(SetRigAddress(rig.lg(), radio.address()));
  CwDevice device;
  std::string why;
  ASSERT_TRUE(OpenRigKeyer(rig.lg(), device, &why)) << why;
  SelectKeyingPort(rig.lg(), kPortNone);
  rig.Use(device);
  // The key wait serves the station links, as the terminal's does.
  rig.platform.waitForKey = [&rig](int ms) {
    ServeLinks(rig.platform.links, MonotonicMicros(), ms);
    return rig.Due();
  };
  auto during = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return Ask(radio.control, "t\n");
  });
  SendStoredMessage(rig.lg(), Message::Cq);
  for (int i = 0; i < 100 && !rig.lg().rig.link.queue.empty(); ++i) {
    ServeLinks({&rig.lg().rig.link}, MonotonicMicros(), 10);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(during.get(), "1\n");
  EXPECT_EQ(Ask(radio.control, "t\n"), "0\n");
}

// rigctld restarted while a recording plays: the release armed on the lost connection is dropped
// with it (its number may be another file's next), the new connection gets "T 1" and carries the
// release, and the end of the message gives "T 0" on it.
TEST(VoicePtt, ARadioReconnectedWhilePttIsHeldGetsItAgainWithTheReleaseOnTheNewConnection) {
  SsbDeviceRig rig;
  WriteWav("voice/F1.wav", Ramp(64000));  // 8 s
  auto radio = std::make_unique<DummyRig>();
  ASSERT_GE(radio->control, 0) << "rigctld did not start";
  const int port = radio->port;
  ASSERT_TRUE(SetRigAddress(rig.lg(), radio->address()));
  rig.lg().rig.link.retryMicros = 200'000;
  CwDevice device;
  std::string why;
  ASSERT_TRUE(OpenRigKeyer(rig.lg(), device, &why)) << why;
  SelectKeyingPort(rig.lg(), kPortNone);
  rig.Use(device);
  const StationLink& link = rig.lg().rig.link;
  const int firstFd = link.fd;
  bool sawGap = false, sawNew = false, staleArmed = false, newArmed = true;
  rig.platform.waitForKey = [&](int ms) {
    ServeLinks(rig.platform.links, MonotonicMicros(), ms);
    if (rig.lg().voice.pttOn && link.fd < 0) {
      sawGap = true;
      staleArmed = staleArmed || DeviceReleaseFd() >= 0;
    }
    if (rig.lg().voice.pttOn && sawGap && link.fd >= 0 && link.state != LinkState::Connecting) {
      sawNew = true;
      newArmed = newArmed && DeviceReleaseFd() == link.fd;
    }
    return rig.Due();
  };
  std::string during;
  std::unique_ptr<DummyRig> again;
  std::thread restart([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    radio.reset();  // rigctld ended by its id
    again = std::make_unique<DummyRig>(port);
    // rigctld may take a few seconds to listen again on the same port; then the link's next retry.
    for (int i = 0; i < 40 && again->control >= 0 && during != "1\n"; ++i) {
      during = Ask(again->control, "t\n");
      if (during != "1\n") std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  SendStoredMessage(rig.lg(), Message::Cq);
  restart.join();
  for (int i = 0; i < 100 && !rig.lg().rig.link.queue.empty(); ++i) ServeLinks({&rig.lg().rig.link}, MonotonicMicros(), 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GE(firstFd, 0);
  EXPECT_TRUE(sawGap) << "the connection was not lost";
  EXPECT_TRUE(sawNew) << "no new connection while the message played";
  EXPECT_FALSE(staleArmed) << "the release stayed armed on the closed connection";
  EXPECT_TRUE(newArmed) << "the release is not on the new connection";
  EXPECT_EQ(during, "1\n");  // the restarted rigctld was told
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Ask(again->control, "t\n"), "0\n");
  EXPECT_EQ(DeviceReleaseFd(), -1);
}

// The logger ended by SIGTERM in the middle of a recording: the release armed with "T 1" gives the
// radio "T 0" on the way out. The message plays in a child process, as the logger would.
TEST(VoicePtt, ASignalMidMessageLeavesTheRadioUnkeyed) {
  DummyRig radio;
  ASSERT_GE(radio.control, 0) << "rigctld did not start";
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);  // the restore's tcsetattr finds no terminal here
    SsbDeviceRig rig;
    WriteWav("voice/F1.wav", Ramp(80000));  // 10 s
    std::string why;
    CwDevice device;
    if (!SetRigAddress(rig.lg(), radio.address()) || !OpenRigKeyer(rig.lg(), device, &why)) ::_exit(3);
    SelectKeyingPort(rig.lg(), kPortNone);
    rig.Use(device);
    rig.platform.waitForKey = [&rig](int ms) {
      ServeLinks(rig.platform.links, MonotonicMicros(), ms);
      return rig.Due();
    };
    ArmTerminalRestore(termios{}, "", -1, -1);
    SendStoredMessage(rig.lg(), Message::Cq);
    ::_exit(4);  // the message ended before the signal came
  }
  ASSERT_GT(child, 0);
  std::string keyed;
  for (int i = 0; i < 80 && keyed != "1\n"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    keyed = Ask(radio.control, "t\n");
  }
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(keyed, "1\n") << "the radio was never keyed";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  std::string after;
  for (int i = 0; i < 20 && after != "0\n"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    after = Ask(radio.control, "t\n");
  }
  EXPECT_EQ(after, "0\n");
}


TEST(VoicePtt, CwdaemonGetsPttOnAndOff) {
  if (::access(kCwDaemon, X_OK) != 0) GTEST_SKIP() << "cwdaemon is not installed";
  SsbDeviceRig rig;
  Daemon daemon;
  CwDaemonLink link;
  std::string why;
  ASSERT_TRUE(daemon.Open(link, &why)) << why;
  CwDevice device;
  InstallCwDaemon(device, link);
  SelectKeyingPort(rig.lg(), kPortNone);
  rig.Use(device);
  SendStoredMessage(rig.lg(), Message::Cq);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const std::string out = daemon.Output();
  const size_t on = out.find("escaped request: \"<ESC>a1\"");
  EXPECT_NE(on, std::string::npos) << out;
  EXPECT_NE(out.find("escaped request: \"<ESC>a0\"", on == std::string::npos ? 0 : on), std::string::npos) << out;
  CloseCwDaemon(link);
}

// A sound device that cannot be opened keys nothing through the devices either: rigctld never gets
// "T 1" (and reads 0), cwdaemon never gets ESC a1.
TEST(VoicePtt, ADeviceThatCannotBeOpenedKeysNeitherRadioNorCwdaemon) {
  {
    SsbDeviceRig rig;
    rig.folder.Ini("Output = nosuchdevice\n");
    DummyRig radio;
    ASSERT_GE(radio.control, 0) << "rigctld did not start";
    ASSERT_TRUE(SetRigAddress(rig.lg(), radio.address()));
    CwDevice device;
    std::string why;
    ASSERT_TRUE(OpenRigKeyer(rig.lg(), device, &why)) << why;
    SelectKeyingPort(rig.lg(), kPortNone);
    rig.Use(device);
    SendStoredMessage(rig.lg(), Message::Cq);
    for (int i = 0; i < 100 && !rig.lg().rig.link.queue.empty(); ++i)
      ServeLinks({&rig.lg().rig.link}, MonotonicMicros(), 10);
    for (const RigKeyerRequest& r : rig.lg().rig.keyer.requests) EXPECT_FALSE(r.request.starts_with("T ")) << r.request;
    EXPECT_EQ(Ask(radio.control, "t\n"), "0\n");
    EXPECT_NE(Note(rig.platform.screen).find("nosuchdevice"), std::string::npos);
  }
  if (::access(kCwDaemon, X_OK) != 0) GTEST_SKIP() << "cwdaemon is not installed";
  SsbDeviceRig rig;
  rig.folder.Ini("Output = nosuchdevice\n");
  Daemon daemon;
  CwDaemonLink link;
  std::string why;
  ASSERT_TRUE(daemon.Open(link, &why)) << why;
  CwDevice device;
  InstallCwDaemon(device, link);
  SelectKeyingPort(rig.lg(), kPortNone);
  rig.Use(device);
  SendStoredMessage(rig.lg(), Message::Cq);
  SendStoredMessage(rig.lg(), Message::Cq);  // a second try is refused the same way
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(daemon.Output().find("<ESC>a1"), std::string::npos) << daemon.Output();
  CloseCwDaemon(link);
}

TEST(VoicePtt, AWinKeyerGetsItsPttCommandOnAndOff) {
  SsbDeviceRig rig;
  WinKeyerDouble keyer{rig.lg().keyer.morse};
  WinKeyer wk;
  std::string why;
  ASSERT_TRUE(OpenWinKeyer(wk, keyer.Device(), &why)) << why;
  CwDevice device;
  InstallWinKeyer(device, wk);
  SelectKeyingPort(rig.lg(), kPortNone);
  rig.Use(device);
  SendStoredMessage(rig.lg(), Message::Cq);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::string got = keyer.Received();
  const size_t on = got.find(std::string("\x18\x01", 2));
  ASSERT_NE(on, std::string::npos);
  EXPECT_NE(got.find(std::string("\x18\x00", 2), on), std::string::npos);
  CloseWinKeyer(wk);
}

}  // namespace
}  // namespace euhfc::test
