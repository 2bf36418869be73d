// Latency from a message key to the first byte at a keyer device that times the elements itself: F1
// handled (the message expanded into speed runs and queued) until its first byte can be read at the
// far end of a pseudo-terminal (a WinKeyer's serial line, without the 9 ms a byte takes at 1200
// baud) or the first datagram at a UDP socket on loopback (cwdaemon's port). The device is made to
// say at once that it has finished, so each iteration is one key press.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "operating/logger.h"
#include "operating/sending.h"
#include "keyer/morse.h"
#include "platform/cwdaemon_link.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/winkeyer.h"

namespace euhfc {
namespace {

struct Rig {
  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;
  Rig() {
    InstallHeadless(platform, headless);
    platform.monotonicMicros = [] { return MonotonicMicros(); };
    logger = std::make_unique<Logger>(platform);
    BuildMorseTable(logger->keyer.morse);
    logger->station.ownCall = "DL1ABC";
    logger->keyer.messages.text[1] = "CQ TEST $ $ TEST";
  }
};

void Drain(int fd) {
  char buffer[512];
  while (::read(fd, buffer, sizeof buffer) > 0) {
  }
}

void KeyToFirstByte(benchmark::State& state, Rig& rig, CwDevice& device, int farEnd) {
  device.sending = [] { return false; };
  rig.platform.keyerDevice = &device;
  for (auto _ : state) {
    const int64_t start = MonotonicMicros();
    FunctionKeyMessage(*rig.logger, 1);
    pollfd p{farEnd, POLLIN, 0};
    (void)::poll(&p, 1, 1000);
    state.SetIterationTime((MonotonicMicros() - start) / 1e6);
    Drain(farEnd);
  }
}

void BM_WinKeyerKeyToFirstByte(benchmark::State& state) {
  Rig rig;
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ::grantpt(master);
  ::unlockpt(master);
  WinKeyer wk;
  wk.fd = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
  wk.device = "pty";
  CwDevice device;
  InstallWinKeyer(device, wk);
  KeyToFirstByte(state, rig, device, master);
  ::close(wk.fd);
  ::close(master);
}
BENCHMARK(BM_WinKeyerKeyToFirstByte)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CwDaemonKeyToFirstDatagram(benchmark::State& state) {
  Rig rig;
  int receiver = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(receiver, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(receiver, reinterpret_cast<sockaddr*>(&a), &len);
  CwDaemonLink link;
  link.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  ::connect(link.fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  link.where = "loopback";
  CwDevice device;
  InstallCwDaemon(device, link);
  KeyToFirstByte(state, rig, device, receiver);
  ::close(link.fd);
  ::close(receiver);
}
BENCHMARK(BM_CwDaemonKeyToFirstDatagram)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace euhfc

BENCHMARK_MAIN();
