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
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "keyer/device_fixture.h"
#include "keyer/device_keying.h"
#include "keyer/messages.h"
#include "platform/cwdaemon_link.h"

namespace euhfc::test {
namespace {

// Runs a cwdaemon process as the far end of the keyer and checks both sides: what the logger does
// while a message runs, and what the daemon wrote to its debug file. A rig starts the daemon on a
// port picked beforehand, opens the link with retries, and installs the link as the logger's keyer
// device; SendMessage then goes through it in real time. Tests that need the daemon skip when the
// rig is not ready, while those for text, address and a silent port run without it.
constexpr const char* kCwDaemon = "/usr/sbin/cwdaemon";

int FreeUdpPort() {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  // The zeroed address leaves the port at 0, which lets the kernel choose a free one; getsockname
  // then tells which. The socket is closed before the return, since the daemon has to bind that
  // number itself.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// One cwdaemon in the foreground, its debug output in a file; ended by its pid.
struct Daemon {
  pid_t pid = -1;
  int port = 0;
  std::string log;
  Daemon() {
    port = FreeUdpPort();
    log = ::testing::TempDir() + "cwdaemon_" + std::to_string(::getpid()) + "_" + std::to_string(port) + ".txt";
    // The child becomes the daemon through execl. The option -n keeps it from forking again, so
    // that this pid stays the one to signal and to wait for. If execl fails, _exit ends the child
    // without running the test program's exit handlers.
    pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      const std::string p = std::to_string(port);
      ::execl(kCwDaemon, kCwDaemon, "-n", "-d", "null", "-x", "n", "-p", p.c_str(), "-iiii", "-f", log.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Daemon() {
    // After a failed fork pid is -1, and kill with -1 would signal every process the user may
    // signal. The wait after SIGTERM reaps the child, and the debug file is removed only once its
    // writer has ended.
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    std::remove(log.c_str());
  }
  std::string Where() const { return "127.0.0.1:" + std::to_string(port); }
  // The file is read anew at each call, so a later call also sees what the daemon has added since.
  std::string Output() const {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Opens the link, giving the daemon the moment it needs to bind its port.
  bool Open(CwDaemonLink& link, std::string* why) {
    // Up to 40 tries with 50 ms between them give the daemon about 2 s to come up; why keeps the
    // reason from the last failed try.
    for (int i = 0; i < 40; ++i) {
      if (OpenCwDaemon(link, Where(), why)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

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

}  // namespace
}  // namespace euhfc::test
