// Keying through the real cwdaemon (Debian's, with the device that does nothing and no sound) on a
// free loopback port: the texts it receives, the echo that ends a message, Esc, and a message's length
// against PARIS timing.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <cmath>
#include <utility>

#include "keyer/cwdaemon_process.h"
#include "keyer/device_fixture.h"
#include "keyer/device_keying.h"
#include "operating/sending.h"
#include "platform/cwdaemon_link.h"

namespace euhfc::test {
namespace {

struct CwDaemonRig : DeviceRig {
  // Members are destroyed in reverse order, so the daemon declared first outlives the link and the
  // device that talk to it.
  Daemon daemon;
  CwDaemonLink link;
  CwDevice device;
  bool ready = false;
  CwDaemonRig() {
    // Without the program the rig stays unready and the tests skip; an installed daemon that
    // cannot be reached is a failure instead.
    if (::access(kCwDaemon, X_OK) != 0) return;
    std::string why;
    ready = daemon.Open(link, &why);
    EXPECT_TRUE(ready) << why;
    // The device is installed before Use, because Use reads the descriptor once and adds it to the
    // watched ones only if it is not negative.
    InstallCwDaemon(device, link);
    SelectKeyingPort(lg(), kPortNone);
    Use(device);
    device.setSpeed(UnitWpm(lg().keyer.settings.unit));
  }
};

TEST(CwDaemonText, OnlyWhatItKeysAsItIsGoesOut) {
  struct Case {
    const char* text;
    const char* sent;
  };
  // What cwdaemon is not to get is dropped without a blank in its place, as A*B giving AB shows.
  // Lower case letters are dropped too, not raised to capitals.
  const Case cases[] = {
      {"CQ TEST DL1ABC", "CQ TEST DL1ABC"},
      {"5NN T9", "5NN T9"},
      {"R/P?", "R/P?"},
      {"\"", "!"},  // the understood sign as cwdaemon's SN
      {"*=<(!&>+-", ""},  // prosigns and speed changes of cwdaemon never go by accident
      {"cq.,:;%", ""},
      {"A*B", "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(CwDaemonText(c.text), c.sent) << c.text;
}

// Every byte a message may hold, against the set cwdaemon keys as it is (its manual: letters,
// digits, "/", "?", the word space); the understood sign goes as its prosign "!", nothing else goes.
TEST(CwDaemonText, EachByteSentAsItIsOrLeftOut) {
  constexpr std::string_view kAsItIs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/? ";
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const std::string expected = kAsItIs.find(c) != std::string_view::npos ? std::string(1, c)
                                 : c == '"'                                 ? "!"
                                                                            : "";
    EXPECT_EQ(CwDaemonText(std::string(1, c)), expected) << "byte " << b;
  }
}

// A missing port means 6789, and localhost is turned into its numeric address. A port above 65535
// and any other host name are refused.
TEST(CwDaemonAddress, HostAndPort) {
  std::string host;
  int port = 0;
  EXPECT_TRUE(ParseCwDaemonAddress("127.0.0.1:6790", &host, &port));
  EXPECT_EQ(host, "127.0.0.1");
  EXPECT_EQ(port, 6790);
  EXPECT_TRUE(ParseCwDaemonAddress("localhost", &host, &port));
  EXPECT_EQ(host, "127.0.0.1");
  EXPECT_EQ(port, 6789);
  EXPECT_FALSE(ParseCwDaemonAddress("127.0.0.1:99999", &host, &port));
  EXPECT_FALSE(ParseCwDaemonAddress("shack-pi:6789", &host, &port));  // no name look-up in the key wait
}

TEST(CwDaemonOpen, NoDaemonSaysSo) {
  CwDaemonLink link;
  std::string why;
  // UDP has no connection that could be refused at once, so the open has to notice that no reply
  // comes. The port was just released, and nothing is started on it here.
  EXPECT_FALSE(OpenCwDaemon(link, "127.0.0.1:" + std::to_string(FreeUdpPort()), &why));
  EXPECT_NE(why.find("does not answer"), std::string::npos) << why;
  EXPECT_EQ(link.fd, -1);
}

// A connect the system refuses (UDP to the broadcast address without leave) names the reason.
TEST(CwDaemonOpen, AFailedConnectSaysWhy) {
  CwDaemonLink link;
  std::string why;
  EXPECT_FALSE(OpenCwDaemon(link, "255.255.255.255:6789", &why));
  EXPECT_EQ(why, std::string("cwdaemon 255.255.255.255:6789: ") + std::strerror(EACCES));
  EXPECT_EQ(link.fd, -1);
  EXPECT_FALSE(OpenCwDaemon(link, "cwdaemon.local:6789", &why));
  EXPECT_EQ(why, "cwdaemon cwdaemon.local:6789: not HOST:PORT");
}

// A daemon played by the test on a loopback port: it answers what the test says, when it says.
struct DaemonDouble {
  int fd = -1;
  int port = 0;
  sockaddr_in host{};
  socklen_t hostSize = sizeof host;
  DaemonDouble() {
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    timeval tv{0, 200'000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~DaemonDouble() { ::close(fd); }
  // The datagrams the host has sent so far, each as text.
  std::vector<std::string> Take() {
    std::vector<std::string> got;
    char buffer[512];
    ssize_t n;
    while ((n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&host), &hostSize)) > 0) {
      got.emplace_back(buffer, static_cast<size_t>(n));
      timeval tv{0, 20'000};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    return got;
  }
  void Answer(const std::string& text) {
    (void)::sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&host), hostSize);
  }
};

// A host that has opened the double (the probe answered with "break", as cwdaemon does).
struct DoubleLink {
  DaemonDouble daemon;
  CwDaemonLink link;
  CwDevice device;
  bool open = false;
  DoubleLink() {
    std::thread answer([&] {
      daemon.Take();
      daemon.Answer("break\r\n");
    });
    std::string why;
    open = OpenCwDaemon(link, "127.0.0.1:" + std::to_string(daemon.port), &why);
    answer.join();
    InstallCwDaemon(device, link);
  }
  bool SendingAfterAnswer(const std::string& answer) {
    daemon.Take();
    daemon.Answer(answer);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return device.sending();
  }
};

// Esc, then the next message at once: the answer to the abort ("break", or the aborted text's tag
// when it was keyed just before) comes while the next message is awaited and must not end it.
TEST(CwDaemonSend, TheLateAnswerToAnAbortDoesNotEndTheNextMessage) {
  for (const char* late : {"break\r\n", "h1\r\n"}) {
    DoubleLink d;
    ASSERT_TRUE(d.open);
    d.device.send("CQ TEST", 30);  // tag 1
    d.device.stop();
    d.device.send("TEST", 30);  // tag 2
    EXPECT_TRUE(d.SendingAfterAnswer(late)) << late;
    EXPECT_TRUE(d.SendingAfterAnswer("h7\r\n")) << late << ": a tag of nobody's";
    EXPECT_FALSE(d.SendingAfterAnswer("h2\r\n")) << late << ": the message's own echo ends it";
  }
}

// Once the abort is answered, a "break" is an abort of the message in hand (another client's Esc):
// the message ends.
TEST(CwDaemonSend, ABreakNotOwedToAnAbortEndsTheMessage) {
  for (const char* answered : {"break\r\n", "h1\r\n"}) {
    DoubleLink d;
    ASSERT_TRUE(d.open);
    d.device.send("CQ TEST", 30);
    d.device.stop();
    d.device.send("TEST", 30);
    EXPECT_TRUE(d.SendingAfterAnswer(answered)) << answered;
    EXPECT_FALSE(d.SendingAfterAnswer("break\r\n")) << answered;
  }
  DoubleLink fresh;
  ASSERT_TRUE(fresh.open);
  fresh.device.send("TEST", 30);
  EXPECT_FALSE(fresh.SendingAfterAnswer("break\r\n")) << "no abort of ours before it";
}

TEST(CwDaemonSend, MessageWithMacrosAndSpeedRunsReachesTheDaemon) {
  CwDaemonRig rig;
  if (!rig.ready) GTEST_SKIP() << "cwdaemon is not installed";
  // The macro $ becomes the own call, and + cuts the message into two requests with a speed
  // command between them. That command is 2 followed by the speed: 1200 / 26 gives 46, hence 246.
  SendMessage(rig.lg(), "TU $ +TEST", true);
  EXPECT_FALSE(rig.device.sending());
  const std::string out = rig.daemon.Output();
  EXPECT_NE(out.find("request: \"TU DL1ABC \""), std::string::npos) << out;
  EXPECT_NE(out.find("escaped request: \"<ESC>246\""), std::string::npos) << out;  // "+": unit 26 ms
  EXPECT_NE(out.find("request: \"TEST\""), std::string::npos) << out;
  // The daemon sends back h and the tag when it has keyed the text, so the last tag among the
  // received bytes shows that the message really ended.
  EXPECT_NE(rig.link.received.find("h" + std::to_string(rig.link.lastTag)), std::string::npos) << rig.link.received;
}

TEST(CwDaemonSend, HalfBaudKeysCallAndExchangeAtTheSetSpeed) {
  CwDaemonRig rig;
  if (!rig.ready) GTEST_SKIP() << "cwdaemon is not installed";
  rig.lg().keyer.settings.halfBaud = true;
  SendMessage(rig.lg(), "NR#", true);
  const std::string out = rig.daemon.Output();
  // Text at 2/3 of the 40 ms unit (26 ms, 46 WpM), the exchange at 40 ms (30 WpM).
  const size_t fast = out.find("<ESC>246"), text = out.find("request: \"NR\""), set = out.find("<ESC>230\"", text);
  EXPECT_NE(fast, std::string::npos) << out;
  EXPECT_NE(text, std::string::npos) << out;
  EXPECT_NE(set, std::string::npos) << out;
  // The search starts at the return to 30 WpM, so the exchange must come after it. T9 is the sent
  // exchange 09 with its zero cut to T.
  EXPECT_NE(out.find("request: \"T9\"", set), std::string::npos) << out;
}

TEST(CwDaemonSend, MessageLastsItsParisTime) {
  CwDaemonRig rig;
  if (!rig.ready) GTEST_SKIP() << "cwdaemon is not installed";
  const int64_t start = MonotonicMicros();
  SendMessage(rig.lg(), "PARIS PARIS", true);
  const double ms = (MonotonicMicros() - start) / 1000.0;
  // PARIS with its word space is 50 units and the last one without it 43, so the nominal time is
  // 93 * 40 = 3720 ms and the tolerance about 223 ms either way.
  const double nominal = ParisUnits(rig.lg().keyer.morse, "PARIS PARIS") * 40.0;  // step 13: 30 WpM
  EXPECT_NEAR(ms, nominal, 0.06 * nominal) << "nominal " << nominal;
}

TEST(CwDaemonSend, EscAbortsAndTheMessageEnds) {
  CwDaemonRig rig;
  if (!rig.ready) GTEST_SKIP() << "cwdaemon is not installed";
  // TypeAt also restarts the clock that ElapsedMs reads. The whole text would take (50 + 50 + 43)
  // * 40 = 5720 ms, so a return before 600 ms proves the abort.
  rig.TypeAt(300, {static_cast<uint8_t>(key::kEsc)});
  SendMessage(rig.lg(), "PARIS PARIS PARIS", true);
  EXPECT_LT(rig.ElapsedMs(), 600);
  EXPECT_TRUE(rig.lg().entry.stopFlag);
  // SendMessage may return before the daemon has written its debug line; the sleep gives it time.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(rig.daemon.Output().find("escaped request: \"<ESC>4\""), std::string::npos);
}

// The same with the real daemon: Esc and the next message before its "break" has been read.
TEST(CwDaemonSend, EscAndTheNextMessageAtOnceKeysTheNextToItsEnd) {
  CwDaemonRig rig;
  if (!rig.ready) GTEST_SKIP() << "cwdaemon is not installed";
  rig.device.send("PARIS PARIS", 30);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  rig.device.stop();
  const int64_t start = MonotonicMicros();
  rig.device.send("PARIS", 30);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(rig.device.sending()) << rig.link.received;
  while (rig.device.sending() && MonotonicMicros() - start < 3'000'000)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const double ms = (MonotonicMicros() - start) / 1000.0;
  const double nominal = ParisUnits(rig.lg().keyer.morse, "PARIS") * 40.0;
  EXPECT_NEAR(ms, nominal, 0.1 * nominal) << rig.link.received;
}

TEST(CwDaemonSend, SpeedKeyDuringAMessageReachesTheDaemon) {
  CwDaemonRig rig;
  if (!rig.ready) GTEST_SKIP() << "cwdaemon is not installed";
  // An extended key arrives as two bytes, 0 and then the scan code, as from a PC keyboard.
  rig.TypeAt(100, {0, static_cast<uint8_t>(ScanCode(key::kUp))});
  SendMessage(rig.lg(), "TEST", true);
  EXPECT_EQ(rig.lg().keyer.settings.speedStep, kDefaultSpeedStep - 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(rig.daemon.Output().find("<ESC>232\""), std::string::npos);  // 37 ms: 32 WpM
}

// A screen text without its trailing blanks.
std::string Trimmed(std::string t) {
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The speed display's figure is the WpM cwdaemon is asked for, at both ends of the table and
// between: checked against the PARIS definition (a unit of u ms is 1200 / u WpM), not the code's.
TEST(CwDaemonSend, TheSpeedShownIsTheSpeedRequested) {
  for (int step : {1, 6, 9, 13, 17, 20, 22}) {
    SCOPED_TRACE(step);
    CwDaemonRig rig;
    if (!rig.ready) GTEST_SKIP() << "cwdaemon is not installed";
    rig.lg().keyer.settings.speedStep = static_cast<uint8_t>(step);
    StepSpeed(rig.lg(), SpeedChange::None);
    const int paris = static_cast<int>(std::lround(1200.0 / kSpeedTable[step].unitMs));
    const std::string shown = Trimmed(TextAt(rig.lg().screen, 71, 22, 8));
    EXPECT_EQ(shown, std::to_string(paris) + " WpM");
    SendMessage(rig.lg(), "E", true);
    const std::string out = rig.daemon.Output();
    EXPECT_NE(out.find("<ESC>2" + std::to_string(paris) + "\""), std::string::npos) << out;
  }
}

// Through a keyer that times the elements itself the line follows the message by its PARIS timing
// and is cleared when the device is done.
TEST(CwDaemonSend, TheSendingLineFollowsTheMessage) {
  CwDaemonRig rig;
  if (!rig.ready) GTEST_SKIP() << "cwdaemon is not installed";
  Logger& lg = rig.lg();
  std::vector<std::pair<std::string, int>> seen;  // the line and how many cells were in reverse
  SendWatch watch;
  watch.pollClock = [&] {
    int sent = 0;
    while (sent < 25 && BackColorAt(lg.screen, 54 + sent, 21) == 3) ++sent;
    const std::string line = Trimmed(TextAt(lg.screen, 54, 21, 25));
    if (seen.empty() || seen.back() != std::make_pair(line, sent)) seen.emplace_back(line, sent);
  };
  MessageSend m{lg.keyer, lg.platform, lg.entry, watch};
  DeviceSendMessage(m, " TEST DL1ABC");
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(seen.front(), std::make_pair(std::string("TEST DL1ABC"), 0));  // the leading word space not shown
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, "TEST DL1ABC");
    EXPECT_EQ(seen[i].second, seen[i - 1].second + 1);  // one character after the other
  }
  EXPECT_EQ(Trimmed(TextAt(lg.screen, 54, 21, 25)), "");
}

}  // namespace
}  // namespace euhfc::test
