// The WinKeyer back end against a WinKeyer double on a pseudo-terminal: every command the logger
// sends and every reply it reads, without hardware.
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <cmath>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "operating/auto_cq.h"
#include "keyer/device_fixture.h"
#include "keyer/device_keying.h"
#include "operating/sending.h"
#include "keyer/winkeyer_double.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "platform/terminal_restore.h"
#include "platform/winkeyer.h"
#include "session.h"

namespace euhfc::test {
namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

TEST(WinKeyerText, PrintableAsItIsUnderstoodSignMerged) {
  EXPECT_EQ(WinKeyerText("CQ TEST DL1ABC"), "CQ TEST DL1ABC");
  EXPECT_EQ(WinKeyerText("R/P?"), "R/P?");
  EXPECT_EQ(WinKeyerText("\""), Bytes({0x1B, 'S', 'N'}));
  EXPECT_EQ(WinKeyerText("*=<(!&>+-cq.,"), "");  // the keyer's own prosign characters never go
}

// Every byte a message may hold, against the keyer's set read off its manual: A-Z, 0-9, "/", "?"
// and the word space are keyed as they are; the understood sign goes merged; nothing else goes.
TEST(WinKeyerText, EachByteKeyedAsItIsOrLeftOut) {
  constexpr std::string_view kKeyable = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/? ";
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const std::string expected = kKeyable.find(c) != std::string_view::npos ? std::string(1, c)
                                 : c == '"'                                  ? Bytes({0x1B, 'S', 'N'})
                                                                             : std::string();
    EXPECT_EQ(WinKeyerText(std::string(1, c)), expected) << "byte " << b;
  }
}

TEST(WinKeyerPtt, LeadInTensOfMsRoundedUpNoTail) {
  EXPECT_EQ(WinKeyerPttTiming(20), Bytes({0x04, 2, 0}));
  EXPECT_EQ(WinKeyerPttTiming(25), Bytes({0x04, 3, 0}));
  EXPECT_EQ(WinKeyerPttTiming(0), Bytes({0x04, 0, 0}));
  EXPECT_EQ(WinKeyerPttTiming(9999), Bytes({0x04, 250, 0}));
}

TEST(WinKeyerBytes, StatusPotAndEcho) {
  WinKeyer wk;
  wk.queued = 3;
  WinKeyerByte(wk, 0xC4);
  EXPECT_TRUE(wk.busy);
  WinKeyerByte(wk, 'C');
  EXPECT_EQ(wk.queued, 2);
  EXPECT_EQ(wk.echoed, "C");
  WinKeyerByte(wk, 0xC5);
  EXPECT_TRUE(wk.xoff);
  WinKeyerByte(wk, 0x8A);  // pot at 10 above the lowest
  EXPECT_EQ(wk.news.potWpm, 20);
  EXPECT_EQ(wk.queued, 2);  // a pot byte is no echo
  WinKeyerByte(wk, 0xC6);
  EXPECT_TRUE(wk.news.breakIn);
  EXPECT_EQ(wk.queued, 0);
  wk.queued = 4;
  WinKeyerByte(wk, 0xC0);
  EXPECT_FALSE(wk.busy);
  EXPECT_EQ(wk.queued, 0);  // idle: all keyed
}

// The pot was set at open to 10-41 WpM (pot values 0-31): a speed-pot byte above 31 is line noise
// and moves nothing (0xA6 would read 48 WpM).
TEST(WinKeyerBytes, PotBytesOnlyWithinTheRangeSetAtOpen) {
  struct Case {
    int byte;
    int wpm;  // 0: ignored
  };
  const Case cases[] = {{0x80, 10}, {0x81, 11}, {0x8A, 20}, {0x9F, 41}, {0xA0, 0}, {0xA6, 0}, {0xBF, 0}};
  for (const Case c : cases) {
    WinKeyer wk;
    wk.queued = 1;
    WinKeyerByte(wk, static_cast<uint8_t>(c.byte));
    EXPECT_EQ(wk.news.potWpm, c.wpm) << c.byte;
    EXPECT_EQ(wk.queued, 1) << c.byte << ": a pot byte is no echo";
    EXPECT_EQ(wk.echoed, "") << c.byte;
  }
}

// An echo that comes after the idle status (the keyer's status and echo bytes crossing) counts for
// nothing: the next text's characters are still all awaited.
TEST(WinKeyerBytes, AnEchoAfterTheIdleStatusLeavesTheNextTextWhole) {
  WinKeyer wk;
  wk.queued = 2;  // "CQ" written
  wk.awaitingBusy = true;
  WinKeyerByte(wk, 0xC4);
  WinKeyerByte(wk, 'C');
  WinKeyerByte(wk, 0xC0);  // idle: all keyed
  WinKeyerByte(wk, 'Q');   // the echo of the last letter, late
  EXPECT_EQ(wk.queued, 0);
  EXPECT_EQ(wk.echoed, "CQ");
  wk.queued += 2;  // "TU" written
  wk.awaitingBusy = true;
  WinKeyerByte(wk, 0xC4);
  WinKeyerByte(wk, 'T');
  EXPECT_EQ(wk.queued, 1) << "the U is still to come";
  EXPECT_TRUE(wk.busy);
}

// An idle status byte already on its way when a text is written says nothing of that text: the
// message is still being sent until the keyer has been busy with it and its characters are echoed.
TEST(WinKeyerBytes, IdleStatusInFlightDoesNotEndANewText) {
  WinKeyer wk;
  wk.queued = 2;  // "CQ" written
  wk.awaitingBusy = true;
  WinKeyerByte(wk, 0xC0);  // idle, sent before the text arrived
  EXPECT_EQ(wk.queued, 2);
  WinKeyerByte(wk, 0xC4);  // busy with the text
  EXPECT_FALSE(wk.awaitingBusy);
  WinKeyerByte(wk, 'C');
  EXPECT_EQ(wk.queued, 1);
  WinKeyerByte(wk, 0xC0);  // idle after it: all keyed
  EXPECT_EQ(wk.queued, 0);
}

struct WinKeyerRig : DeviceRig {
  WinKeyerDouble keyer{lg().keyer.morse};
  WinKeyer wk;
  CwDevice device;
  bool ready = false;
  WinKeyerRig() {
    std::string why;
    ready = OpenWinKeyer(wk, keyer.Device(), &why);
    EXPECT_TRUE(ready) << why;
    InstallWinKeyer(device, wk);
    Use(device);
    device.configure(lg().keyer.settings.pttDelayMs, true);
    device.setSpeed(UnitWpm(lg().keyer.settings.unit));
  }
  ~WinKeyerRig() { CloseWinKeyer(wk); }
};

TEST(WinKeyerOpen, HostOpenVersionPinsPttAndSpeed) {
  WinKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  EXPECT_EQ(rig.wk.version, 23);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string sent = rig.keyer.Received();
  EXPECT_EQ(sent.substr(0, 2), Bytes({0x00, 0x02}));
  EXPECT_NE(sent.find(Bytes({0x05, 10, 31, 0})), std::string::npos);
  EXPECT_NE(sent.find(Bytes({0x09, 0x0F})), std::string::npos);  // PTT, sidetone, key outputs
  EXPECT_NE(sent.find(Bytes({0x04, 2, 0})), std::string::npos);   // 20 ms lead
  EXPECT_NE(sent.find(Bytes({0x02, 30})), std::string::npos);     // 40 ms unit
  CloseWinKeyer(rig.wk);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(rig.keyer.Received().find(Bytes({0x0A, 0x00, 0x03})), std::string::npos);
  EXPECT_FALSE(rig.keyer.HostOpen());
}

// The line as the keyer needs it, read back from the pseudo-terminal: 1200 baud, 8 data bits, no
// parity, 2 stop bits, the receiver on, the modem lines ignored, no flow control, raw bytes.
TEST(WinKeyerOpen, TheLineIs1200Baud8N2Raw) {
  WinKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  const int fd = ::open(rig.keyer.Device().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios tio{};
  ASSERT_EQ(::tcgetattr(fd, &tio), 0);
  ::close(fd);
  EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B1200));
  EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B1200));
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_NE(tio.c_cflag & CSTOPB, 0u) << "two stop bits";
  EXPECT_EQ(tio.c_cflag & PARENB, 0u) << "no parity";
  EXPECT_NE(tio.c_cflag & CREAD, 0u) << "receiver on";
  EXPECT_NE(tio.c_cflag & CLOCAL, 0u) << "modem lines ignored";
  EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u) << "no hardware flow control";
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u) << "no software flow control, bytes as sent";
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST(WinKeyerOpen, SilentLineSaysSo) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ::grantpt(master);
  ::unlockpt(master);
  WinKeyer wk;
  std::string why;
  EXPECT_FALSE(OpenWinKeyer(wk, ::ptsname(master), &why));
  EXPECT_NE(why.find("does not answer"), std::string::npos) << why;
  EXPECT_FALSE(OpenWinKeyer(wk, "/dev/euhfc-no-such-keyer", &why));
  EXPECT_NE(why.find("No such file"), std::string::npos) << why;
  ::close(master);
}

TEST(WinKeyerSend, MessageWithSpeedRunsEchoedToItsEnd) {
  WinKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  const int64_t start = MonotonicMicros();
  SendMessage(rig.lg(), "TU $ +TEST", true);
  const double ms = (MonotonicMicros() - start) / 1000.0;
  EXPECT_FALSE(rig.device.sending());
  EXPECT_EQ(rig.wk.echoed, "TU DL1ABC TEST");
  EXPECT_EQ(rig.keyer.Keyed(), "TU DL1ABC TEST");
  const std::string sent = rig.keyer.Received();
  EXPECT_NE(sent.find(Bytes({0x1C, 30}) + "TU DL1ABC " + Bytes({0x1C, 46}) + "TEST"), std::string::npos);
  const MorseTable& m = rig.lg().keyer.morse;
  const double nominal = (ParisUnits(m, "TU DL1ABC ") + 3) * 40.0 + ParisUnits(m, "TEST") * 1200.0 / 46;
  EXPECT_NEAR(ms, nominal, 0.08 * nominal);
}

TEST(WinKeyerSend, EscClearsTheBuffer) {
  WinKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  rig.TypeAt(300, {static_cast<uint8_t>(key::kEsc)});
  SendMessage(rig.lg(), "PARIS PARIS PARIS", true);
  EXPECT_LT(rig.ElapsedMs(), 500);
  EXPECT_TRUE(rig.lg().entry.stopFlag);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const std::string sent = rig.keyer.Received();
  EXPECT_EQ(sent.back(), 0x0A);
  EXPECT_LT(rig.keyer.Keyed().size(), 6u);
}

TEST(WinKeyerSend, PaddleBreakInStopsTheMessage) {
  WinKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  std::thread touch([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    rig.keyer.Paddle();
  });
  const int64_t start = MonotonicMicros();
  SendMessage(rig.lg(), "PARIS PARIS PARIS", true);
  touch.join();
  EXPECT_LT((MonotonicMicros() - start) / 1000.0, 500);
  EXPECT_TRUE(rig.lg().entry.stopFlag);
}

TEST(WinKeyerSend, SpeedPotChangesTheSpeedDisplay) {
  WinKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  rig.keyer.TurnPot(20);
  for (int i = 0; i < 100 && rig.lg().keyer.settings.speedStep == kDefaultSpeedStep; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    PollKeyerDevice(rig.lg());
  }
  EXPECT_EQ(rig.lg().keyer.settings.speedStep, 17);  // 59 ms, 20 WpM on the device
  EXPECT_EQ(RowText(rig.lg().screen, 22).substr(69, 9), " 20 WpM  ");  // the pot's figure
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_NE(rig.keyer.Received().find(Bytes({0x02, 20})), std::string::npos);
}

// Ctrl+S off and on: the pin configuration without and with the sidetone bit, PTT and both key
// outputs kept, each sent once.
TEST(WinKeyerSend, TheSidetoneSwitchedOffAndOn) {
  WinKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  const int lead = rig.lg().keyer.settings.pttDelayMs;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const size_t before = rig.keyer.Received().size();
  rig.device.configure(lead, false);
  rig.device.configure(lead, false);
  rig.device.configure(lead, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(rig.keyer.Received().substr(before), Bytes({0x09, 0x0D, 0x09, 0x0F}));
}

TEST(WinKeyerSend, KeyboardSenderQueuesTypedCharacters) {
  WinKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  DeviceKeyTyped(rig.lg().keyer, rig.lg().platform, 'D', 40);
  DeviceKeyTyped(rig.lg().keyer, rig.lg().platform, 0x8E, 40);  // Cyrillic O keys as O
  DeviceKeyTyped(rig.lg().keyer, rig.lg().platform, 0x97, 40);  // Ch has no Latin twin: refused
  DeviceKeyTyped(rig.lg().keyer, rig.lg().platform, ' ', 40);
  DeviceKeyTyped(rig.lg().keyer, rig.lg().platform, '*', 40);
  WaitForDevice(rig.lg().platform);
  EXPECT_EQ(rig.keyer.Keyed(), "DO ");
}

// "+" in the keyboard sender logs a complete QSO and keys its thanks, with a keyer that times the
// elements as with the key line: it is no character to key.
TEST(WinKeyerSend, KeyboardSenderPlusLogsTheQsoAndThanks) {
  TempFolder folder;
  WinKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  rig.lg().station.logBaseName = "DL1ABC";
  rig.lg().keyer.messages.text[11] = "TU";
  rig.lg().entry.callField = "OK1XYZ";
  rig.lg().entry.numberField = "15";
  rig.TypeAt(0, {'+'});
  rig.TypeAt(3000, {0x1B});  // ends the sender if "+" did not
  KeyboardSender(rig.lg());
  WaitForDevice(rig.lg().platform);
  const std::string log = ReadFile("DL1ABC.log");
  EXPECT_NE(log.find("OK1XYZ"), std::string::npos) << log;
  EXPECT_EQ(rig.lg().entry.callField, "");
  EXPECT_EQ(rig.keyer.Keyed(), "TU");
}

// An ending signal clears the keyer and closes the host mode, through the terminal-restore handler.
TEST(WinKeyerSignal, EndingSignalClosesTheHostMode) {
  MorseTable morse;
  BuildMorseTable(morse);
  WinKeyerDouble keyer(morse);
  pid_t pid = ::fork();
  if (pid == 0) {
    termios none{};
    ArmTerminalRestore(none, "", -1, -1);
    WinKeyer wk;
    std::string why;
    if (!OpenWinKeyer(wk, keyer.Device(), &why)) ::_exit(2);
    ::raise(SIGTERM);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string sent = keyer.Received();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent.substr(sent.size() - 3), Bytes({0x0A, 0x00, 0x03}));
  EXPECT_FALSE(keyer.HostOpen());
}

// The keyer's side of the test below, in a process of its own on a pseudo-terminal: a bare fork of
// the test process (whose keyer double runs a thread) may not set up a terminal, so the test runs
// this binary again for it.
TEST(WinKeyerSignal, DISABLED_EndOnTheTerminal) {
  const char* device = std::getenv("EUHFC_TEST_WINKEYER");
  if (device == nullptr) GTEST_SKIP() << "run by TheProgramsOwnEndClosesTheHostMode";
  Platform p;
  std::string why;
  if (!InstallTerminal(p, &why)) ::_exit(2);
  WinKeyer wk;
  if (!OpenWinKeyer(wk, device, &why)) ::_exit(3);
  p.endProgram(1, "");
  ::_exit(4);
}

// The program's own end (here the terminal back end's, as when the terminal is gone or an I/O check
// fails) in the middle of a message lets go of the keyer as an ending signal does.
TEST(WinKeyerSignal, TheProgramsOwnEndClosesTheHostMode) {
  MorseTable morse;
  BuildMorseTable(morse);
  WinKeyerDouble keyer(morse);
  // Everything the child needs is made before the fork: after it, only the exec.
  std::vector<std::string> env = {"TERM=xterm-256color", "EUHFC_TEST_WINKEYER=" + keyer.Device()};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view var(*e);
    if (!var.starts_with("TERM=") && !var.starts_with("EUHFC_TEST_WINKEYER=")) env.emplace_back(var);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=WinKeyerSignal.DISABLED_EndOnTheTerminal",
              disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  int master = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execve(self.c_str(), argv, envp.data());
    ::_exit(5);
  }
  // The child's screen is read away so that its writes never wait.
  std::thread drain([master] {
    char buffer[4096];
    while (::read(master, buffer, sizeof buffer) > 0) {
    }
  });
  int status = 0;
  ::waitpid(pid, &status, 0);
  drain.join();  // the read ends once the child's side of the pty is gone
  ::close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string sent = keyer.Received();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent.substr(sent.size() - 3), Bytes({0x0A, 0x00, 0x03}));
  EXPECT_FALSE(keyer.HostOpen());
}

// A screen text without its trailing blanks.
std::string Trimmed(std::string t) {
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The speed display's figure is the WpM the keyer is set to and the buffered speed a message goes
// at: checked against the PARIS definition (a unit of u ms is 1200 / u WpM), not the code's.
TEST(WinKeyerSend, TheSpeedShownIsTheSpeedSet) {
  for (int step : {1, 9, 13, 17, 22}) {
    SCOPED_TRACE(step);
    WinKeyerRig rig;
    ASSERT_TRUE(rig.ready);
    rig.lg().keyer.settings.speedStep = static_cast<uint8_t>(step);
    StepSpeed(rig.lg(), SpeedChange::None);
    const int paris = static_cast<int>(std::lround(1200.0 / kSpeedTable[step].unitMs));
    EXPECT_EQ(Trimmed(TextAt(rig.lg().screen, 71, 22, 8)), std::to_string(paris) + " WpM");
    SendMessage(rig.lg(), "E", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::string sent = rig.keyer.Received();
    EXPECT_NE(sent.find(Bytes({0x02, paris})), std::string::npos);
    EXPECT_NE(sent.find(Bytes({0x1C, paris})), std::string::npos);
  }
}

}  // namespace
}  // namespace euhfc::test
