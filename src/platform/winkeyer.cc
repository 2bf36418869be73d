/*
 * Turns text, speed and PTT requests into host-mode bytes on a non-blocking serial line, and keeps
 * a picture of the keyer from the bytes it sends back. OpenWinKeyerDevice does the handshake and
 * fills a CwDevice with lambdas that share one WinKeyer. Commands are written at once; answers are
 * read when the sending, news or serve operation runs. The fields queued, busy and awaitingBusy
 * decide together whether text is still being keyed, so sending, stopping and reading have to keep
 * them in step.
 */
#include "platform/winkeyer.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/machine.h"
#include "platform/terminal_restore.h"

namespace euhfc {

namespace {

using namespace winkeyer;

// Loops because a non-blocking write may take only some of the bytes. After 100 ms without room,
// or on another error, the rest is dropped and the caller is not told.
void WriteBytes(WinKeyer& wk, std::string_view bytes) {
  while (wk.fd >= 0 && !bytes.empty()) {
    ssize_t n = ::write(wk.fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{wk.fd, POLLOUT, 0};
      if (::poll(&p, 1, 100) <= 0) return;  // a keyer that takes nothing more keys nothing more
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string Command(std::initializer_list<uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Lower-case letters are not in the set, so text must come in upper case or WinKeyerText drops it.
bool KeyedAsIs(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '?' || c == ' '; }

bool SetLine(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  tio.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  tio.c_cflag &= ~(PARENB | CRTSCTS);
  ::cfsetispeed(&tio, B1200);
  ::cfsetospeed(&tio, B1200);
  // The flush that follows discards bytes already received, which OpenWinKeyer could otherwise
  // take for the version byte.
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) return false;
  (void)::tcflush(fd, TCIOFLUSH);
  return true;
}

std::string Shown(const std::string& device) { return device.size() <= 24 ? device : "..." + device.substr(device.size() - 21); }

}  // namespace

std::string WinKeyerText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (KeyedAsIs(c)) out += c;
    else if (c == '"') out += Command({kMerge, 'S', 'N'});
  }
  return out;
}

std::string WinKeyerPttTiming(int leadMs) {
  // 45 ms gives 54 / 10 = 5 units, so 50 ms; a negative lead ends as 0.
  const int lead = std::clamp((leadMs + 9) / 10, 0, 250);
  return Command({kPttTiming, static_cast<uint8_t>(lead), 0});
}

void WinKeyerByte(WinKeyer& wk, uint8_t b) {
  // The top bits sort the byte: 0xC4 is a status with busy set, 0x8F the pot at 15, so 25 WpM, and
  // 0x53 the echo of an S.
  if ((b & kStatusMask) == kStatus) {
    wk.busy = (b & kBusy) != 0;
    if (wk.busy) wk.awaitingBusy = false;
    wk.xoff = (b & kXoff) != 0;
    if (b & kBreakIn) {
      wk.news.breakIn = true;  // the keyer has dropped its buffer for the paddle
      wk.queued = 0;
    }
    // Idle: everything queued has been keyed, unless the text went out after this byte was sent.
    if (!wk.busy && !wk.awaitingBusy) wk.queued = 0;
  } else if ((b & kPotMask) == kPot) {
    // The pot reads 0 to the range set at open; a value above it is line noise, not a speed.
    const int value = b & 0x3F;
    if (value <= kPotRange) wk.news.potWpm = kPotLowest + value;
  } else {
    // Held at 0 because an echo may still arrive after a stop has zeroed the count.
    wk.queued = std::max(0, wk.queued - 1);
    if (wk.echoed.size() > 4096) wk.echoed.erase(0, 2048);
    wk.echoed += static_cast<char>(b);
  }
}

void ServeWinKeyer(WinKeyer& wk) {
  uint8_t buffer[64];
  ssize_t n;
  while (wk.fd >= 0 && (n = ::read(wk.fd, buffer, sizeof buffer)) > 0)
    for (ssize_t i = 0; i < n; ++i) WinKeyerByte(wk, buffer[i]);
}

bool OpenWinKeyer(WinKeyer& wk, const std::string& device, std::string* why) {
  CloseWinKeyer(wk);
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = "WinKeyer " + Shown(device) + ": " + std::strerror(errno);
    return false;
  }
  if (!::isatty(fd) || !SetLine(fd)) {
    ::close(fd);
    *why = "WinKeyer " + Shown(device) + ": not a serial line";
    return false;
  }
  // The fresh state makes the first setSpeed and configure go out, since its 0 and -1 match no
  // real setting.
  wk = WinKeyer{};
  wk.fd = fd;
  wk.device = device;
  WriteBytes(wk, Command({kAdmin, kHostOpen}));
  const int64_t deadline = MonotonicMicros() + int64_t{kAnswerMs} * 1000;
  uint8_t b = 0;
  // A zero byte does not end the wait, as version 0 stands for no answer yet.
  while (wk.version == 0 && MonotonicMicros() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>((deadline - MonotonicMicros()) / 1000) + 1) > 0 && ::read(fd, &b, 1) == 1)
      wk.version = b;
  }
  if (wk.version == 0) {
    ::close(fd);
    wk = WinKeyer{};
    *why = "WinKeyer " + Shown(device) + " does not answer";
    return false;
  }
  // An end by signal drops the PTT a voice message holds, clears the buffer and closes the host mode,
  // so the keyer never keys on alone.
  static const char kRelease[] = {static_cast<char>(kPtt), 0, static_cast<char>(kClear), static_cast<char>(kAdmin),
                                  static_cast<char>(kHostClose)};
  ArmDeviceRelease(fd, kRelease, sizeof kRelease);
  WriteBytes(wk, Command({kPotSetup, kPotLowest, kPotRange, 0}));
  why->clear();
  return true;
}

void CloseWinKeyer(WinKeyer& wk) {
  if (wk.fd < 0) return;
  WriteBytes(wk, Command({kClear, kAdmin, kHostClose}));
  (void)::tcdrain(wk.fd);
  // Disarmed before the close, so a signal cannot send the release bytes to a closed or reused
  // descriptor.
  DisarmDeviceRelease();
  ::close(wk.fd);
  wk.fd = -1;
  wk.queued = 0;
  wk.busy = false;
}

void InstallWinKeyer(CwDevice& d, WinKeyer& wk) {
  d.label = "WinKeyer " + Shown(wk.device);
  d.fd = wk.fd;
  d.send = [&wk](std::string_view text, int wpm) {
    const std::string bytes = WinKeyerText(text);
    if (bytes.empty()) return;
    wpm = std::clamp(wpm, kLowestWpm, kHighestWpm);
    std::string out;
    // A second text at the same speed needs no command; 0 in bufferedWpm forces one, as wpm is at
    // least 5 here.
    if (wpm != wk.bufferedWpm) out += Command({kBufferedSpeed, static_cast<uint8_t>(wpm)});
    wk.bufferedWpm = wpm;
    out += bytes;
    // Counts the echoes to expect: the sign '"' adds 2, for S and N, and its merge byte none.
    for (char c : bytes) wk.queued += c != static_cast<char>(kMerge) ? 1 : 0;
    wk.awaitingBusy = true;
    WriteBytes(wk, out);
  };
  d.stop = [&wk] {
    WriteBytes(wk, Command({kClear}));
    wk.queued = 0;
    wk.busy = false;
    wk.awaitingBusy = false;
    wk.bufferedWpm = 0;  // the clear drops the buffered speed too
  };
  d.setSpeed = [&wk](int wpm) {
    wpm = std::clamp(wpm, kLowestWpm, kHighestWpm);
    if (wpm == wk.setWpm) return;
    wk.setWpm = wpm;
    WriteBytes(wk, Command({kSpeed, static_cast<uint8_t>(wpm)}));
  };
  d.ptt = [&wk](bool on) { WriteBytes(wk, Command({kPtt, static_cast<uint8_t>(on ? 1 : 0)})); };
  d.configure = [&wk](int leadMs, bool sidetone) {
    if (wk.sidetone != (sidetone ? 1 : 0)) {
      wk.sidetone = sidetone ? 1 : 0;
      WriteBytes(wk, Command({kPinConfig, static_cast<uint8_t>(kPinsPttKeys | (sidetone ? kPinsSidetone : 0))}));
    }
    if (leadMs != wk.leadMs) {
      wk.leadMs = leadMs;
      WriteBytes(wk, WinKeyerPttTiming(leadMs));
    }
  };
  d.sending = [&wk] {
    ServeWinKeyer(wk);
    return wk.fd >= 0 && (wk.queued > 0 || wk.busy);
  };
  d.news = [&wk] {
    ServeWinKeyer(wk);
    // Taken and then cleared, so a break-in is told once.
    CwDeviceNews n = wk.news;
    wk.news = {};
    return n;
  };
  d.serve = [&wk] { ServeWinKeyer(wk); };
  d.close = [&wk] { CloseWinKeyer(wk); };
}

bool OpenWinKeyerDevice(const KeyingLines&, const std::string& device, CwDevice& d, std::string* why) {
  auto wk = std::make_shared<WinKeyer>();
  if (!OpenWinKeyer(*wk, device, why)) return false;
  // The lambdas refer to the WinKeyer itself, so d.state must own it; moving the pointer there
  // does not move the object.
  InstallWinKeyer(d, *wk);
  d.state = std::move(wk);
  return true;
}

}  // namespace euhfc
