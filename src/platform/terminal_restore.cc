#include "platform/terminal_restore.h"

#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <errno.h>  // program_invocation_short_name
#include <time.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace euhfc {

namespace {

// Every signal whose default action ends the process: the asked ends (TERM, HUP, INT, QUIT), those
// another program or a stray timer may send (PIPE, USR1, USR2, ALRM, VTALRM, PROF, XCPU, XFSZ) and
// the crashes.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
                               SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSEGV, SIGBUS,
                               SIGFPE,  SIGABRT, SIGILL,  SIGTRAP, SIGSYS};

// A signal handler is handed no record to work on, so this is the one piece of process-wide state:
// written before the handlers go in, read by them (and at exit), cleared by the normal end.
struct RestoreRecord {
  volatile sig_atomic_t armed = 0;
  bool atExitInstalled = false;
  termios original{};
  char reset[512]{};
  size_t resetLength = 0;
  int stderrFd = -1;
  int capturedFd = -1;
  volatile sig_atomic_t keyFd = -1;
  volatile sig_atomic_t keyParallel = 0;
  volatile sig_atomic_t keyIdle = 0;
  volatile sig_atomic_t deviceFd = -1;
  char deviceBytes[16]{};
  size_t deviceLength = 0;
  char deviceSecond[16]{};  // a second write: a datagram peer takes one request a datagram
  size_t deviceSecondLength = 0;
  char name[64] = "euhfc-logger";  // the program, for the signal's note
};
RestoreRecord gRestore;

// The key line between a writing thread and the handler: lock-free atomics, safe in a handler.
std::atomic<bool> gKeyReleased{false};
std::atomic<int> gKeyWriting{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

int64_t NowMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

void WriteQuietly(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Only async-signal-safe calls here and in the handler: write, read, lseek, tcsetattr, dup2.
bool RestoreNow() {
  if (!gRestore.armed) return false;
  gRestore.armed = 0;
  WriteQuietly(STDOUT_FILENO, gRestore.reset, gRestore.resetLength);
  tcsetattr(STDIN_FILENO, TCSANOW, &gRestore.original);
  if (gRestore.stderrFd >= 0) dup2(gRestore.stderrFd, STDERR_FILENO);
  return true;
}

// Diagnostics written while the screen was up, at most 64 KiB of them.
void ReplayCaptured() {
  if (gRestore.capturedFd < 0 || lseek(gRestore.capturedFd, 0, SEEK_SET) != 0) return;
  char buffer[1024];
  ssize_t n;
  size_t total = 0;
  while (total < (1 << 16) && (n = ::read(gRestore.capturedFd, buffer, sizeof buffer)) > 0) {
    WriteQuietly(STDERR_FILENO, buffer, static_cast<size_t>(n));
    total += static_cast<size_t>(n);
  }
}

// Unkeys the transmitter: one ioctl on the open key line, after a write under way in another
// thread (a few microseconds; at most 5 ms are waited, in case the signal came in that very write).
void ReleaseKeyLine() {
  gKeyReleased.store(true);
  for (const int64_t giveUp = NowMicros() + 5000; gKeyWriting.load() != 0 && NowMicros() < giveUp;) {
  }
  int fd = gRestore.keyFd;
  if (fd < 0) return;
  if (gRestore.keyParallel) {
    unsigned char ctrl = static_cast<unsigned char>(gRestore.keyIdle);
    (void)::ioctl(fd, PPWCONTROL, &ctrl);
  } else {
    int bits = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd, TIOCMBIC, &bits);
  }
}

// Stops the keyer device: one write of its release bytes, once.
void ReleaseDevice() {
  int fd = gRestore.deviceFd;
  gRestore.deviceFd = -1;
  if (fd < 0) return;
  WriteQuietly(fd, gRestore.deviceBytes, gRestore.deviceLength);
  if (gRestore.deviceSecondLength > 0) WriteQuietly(fd, gRestore.deviceSecond, gRestore.deviceSecondLength);
}

void OnEndSignal(int sig) {
  ReleaseKeyLine();
  ReleaseDevice();
  if (RestoreNow()) {
    ReplayCaptured();
    char note[96];
    size_t len = std::strlen(gRestore.name);
    std::memcpy(note, gRestore.name, len);
    constexpr char kEnded[] = ": ended by signal ";
    std::memcpy(note + len, kEnded, sizeof kEnded - 1);
    len += sizeof kEnded - 1;
    char digits[8];
    int n = 0;
    for (int v = sig; v > 0 && n < 8; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
    while (n > 0) note[len++] = digits[--n];
    note[len++] = '\n';
    WriteQuietly(STDERR_FILENO, note, len);
  }
  // SA_RESETHAND has put the default action back: the signal ends the process once the handler returns.
  raise(sig);
}

void OnExit() {
  ReleaseTransmitter();
  RestoreNow();
}

}  // namespace

void ArmTerminalRestore(const termios& original, std::string_view resetSequence, int stderrFd, int capturedFd) {
  gRestore.original = original;
  gRestore.resetLength = std::min(resetSequence.size(), sizeof gRestore.reset);
  std::memcpy(gRestore.reset, resetSequence.data(), gRestore.resetLength);
  gRestore.stderrFd = stderrFd;
  gRestore.capturedFd = capturedFd;
  // The note names the program that was ended, the logger or a converter.
  const std::string_view name = program_invocation_short_name != nullptr ? program_invocation_short_name : "";
  const size_t nameLength = std::min(name.size(), sizeof gRestore.name - 1);
  std::memcpy(gRestore.name, name.data(), nameLength);
  gRestore.name[nameLength] = '\0';
  gRestore.armed = 1;
  if (!gRestore.atExitInstalled) {
    std::atexit(OnExit);
    gRestore.atExitInstalled = true;
  }
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kEndSignals) sigaddset(&sa.sa_mask, sig);
  sa.sa_flags = SA_RESETHAND;
  for (int sig : kEndSignals) sigaction(sig, &sa, nullptr);
}

void ReleaseTransmitter() {
  ReleaseKeyLine();
  ReleaseDevice();
}

void ArmKeyLineRelease(int fd, bool parallel, unsigned char idleControl) {
  gRestore.keyFd = -1;
  gRestore.keyParallel = parallel ? 1 : 0;
  gRestore.keyIdle = idleControl;
  gRestore.keyFd = fd;
}

void DisarmKeyLineRelease() { gRestore.keyFd = -1; }

bool BeginKeyLineWrite() {
  gKeyWriting.fetch_add(1);
  if (!gKeyReleased.load()) return true;
  gKeyWriting.fetch_sub(1);
  return false;
}

void EndKeyLineWrite() { gKeyWriting.fetch_sub(1); }

void ArmDeviceRelease(int fd, const char* bytes, size_t size, const char* second, size_t secondSize) {
  gRestore.deviceFd = -1;
  gRestore.deviceLength = std::min(size, sizeof gRestore.deviceBytes);
  std::memcpy(gRestore.deviceBytes, bytes, gRestore.deviceLength);
  gRestore.deviceSecondLength = second != nullptr ? std::min(secondSize, sizeof gRestore.deviceSecond) : 0;
  if (gRestore.deviceSecondLength > 0) std::memcpy(gRestore.deviceSecond, second, gRestore.deviceSecondLength);
  gRestore.deviceFd = fd;
  if (!gRestore.atExitInstalled) {
    std::atexit(OnExit);
    gRestore.atExitInstalled = true;
  }
}

void DisarmDeviceRelease() { gRestore.deviceFd = -1; }

void DisarmDeviceReleaseOn(int fd) {
  if (gRestore.deviceFd == fd) gRestore.deviceFd = -1;
}

int DeviceReleaseFd() { return gRestore.deviceFd; }

void DisarmTerminalRestore() {
  gRestore.armed = 0;
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int sig : kEndSignals) sigaction(sig, &sa, nullptr);
}

}  // namespace euhfc
