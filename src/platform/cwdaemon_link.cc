/*
 * Sends text to cwdaemon as UDP datagrams and keeps track of whether the last text has been keyed.
 * OpenCwDaemon connects and probes, and InstallCwDaemon fills a CwDevice with operations that all
 * work on the one CwDaemonLink. Answers come in through ServeCwDaemon, which hands each to
 * TakeAnswer to update waiting and the aborts owed. Only the probe at open waits for the daemon.
 * The operations hold the link by reference, so it must outlive them.
 */
#include "platform/cwdaemon_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>

#include "platform/machine.h"
#include "platform/terminal_restore.h"

namespace euhfc {

namespace {

using namespace cwdaemon;

// A failed send is dropped without a word, and a closed link sends nothing, so the operations can
// still be called after close.
void Datagram(CwDaemonLink& link, std::string_view bytes) {
  if (link.fd >= 0) (void)::send(link.fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

// The number follows as decimal digits: Request('2', 25) is ESC and then "225".
std::string Request(char what, int value) { return std::string{kEsc, what} + std::to_string(value); }

bool KeyedAsIs(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '?' || c == ' '; }

// One answer: a tag of ours ("h" and the number) or "break".
void TakeAnswer(CwDaemonLink& link, std::string_view answer) {
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.remove_suffix(1);
  // Bounds the record of answers: past 4096 bytes the oldest 2048 go.
  if (link.received.size() > 4096) link.received.erase(0, 2048);
  link.received += std::string(answer) + "\n";
  if (answer == "break") {
    if (link.abortsOwed > 0) --link.abortsOwed;  // our own abort, answered late
    else link.waiting = false;
    return;
  }
  int tag = 0;
  // A bare "h" or one without a number is no answer of ours and changes nothing.
  if (answer.size() < 2 || answer[0] != 'h' ||
      std::from_chars(answer.data() + 1, answer.data() + answer.size(), tag).ec != std::errc())
    return;
  // Say text 7 was aborted and text 8 sent: a late "h7" settles the abort while 8 is still
  // awaited. Left uncounted, it would make a later "break" that ends 8 pass for the old abort's
  // answer.
  if (tag == link.abortedTag && link.abortsOwed > 0) --link.abortsOwed;  // keyed before the abort came
  // Only the newest tag ends the wait; an older one tells that an earlier text is done while the
  // last is still queued.
  if (tag == link.lastTag) link.waiting = false;
}

}  // namespace

// Other characters are dropped, lower-case letters among them: 'TU, DL"' goes out as "TU DL!".
std::string CwDaemonText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (KeyedAsIs(c)) out += c;
    else if (c == '"') out += '!';  // SN, the understood sign
  }
  return out;
}

// No name is looked up: inet_pton takes numeric IPv4 addresses only, so "localhost" is translated
// by hand. A colon with no number after it is refused. host and port may have been written even
// when the result is false.
bool ParseCwDaemonAddress(std::string_view where, std::string* host, int* port) {
  *port = kDefaultPort;
  size_t colon = where.rfind(':');
  std::string_view h = where.substr(0, colon);
  if (colon != std::string_view::npos) {
    std::string_view p = where.substr(colon + 1);
    if (std::from_chars(p.data(), p.data() + p.size(), *port).ec != std::errc() || *port < 1 || *port > 65535)
      return false;
  }
  *host = h == "localhost" ? "127.0.0.1" : std::string(h);
  in_addr addr{};
  return ::inet_pton(AF_INET, host->c_str(), &addr) == 1;
}

bool OpenCwDaemon(CwDaemonLink& link, const std::string& where, std::string* why) {
  CloseCwDaemon(link);
  std::string host;
  int port = 0;
  if (!ParseCwDaemonAddress(where, &host, &port)) {
    *why = "cwdaemon " + where + ": not HOST:PORT";
    return false;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  (void)::inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // Connecting a UDP socket sends nothing and succeeds without a daemon; it fixes the peer and
  // lets a refusal show up as ECONNREFUSED on a later call. Hence the probe below.
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    *why = "cwdaemon " + where + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  // The fresh link has speed 0 and PTT delay -1, values the clamps never yield, so the first speed
  // and delay are sent.
  link = CwDaemonLink{};
  link.fd = fd;
  link.where = where;
  // An abort with an echo request answers "break" at once and keys nothing.
  Datagram(link, std::string{kEsc, 'h'} + "0");
  Datagram(link, std::string{kEsc, '4'});
  const int64_t deadline = MonotonicMicros() + int64_t{kAnswerMs} * 1000;
  bool answered = false, refused = false;
  while (!answered && !refused && MonotonicMicros() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // The 1 added rounds up: with 400 microseconds left the division gives 0, and poll would
    // return at once, again and again. A timeout or a signal goes back to the deadline test.
    if (::poll(&p, 1, static_cast<int>((deadline - MonotonicMicros()) / 1000) + 1) <= 0) continue;
    char buffer[64];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    refused = n < 0 && errno == ECONNREFUSED;
    // Any datagram with bytes in it counts as the answer; its text is not looked at.
    answered = n > 0;
  }
  if (!answered) {
    ::close(fd);
    link = CwDaemonLink{};
    *why = "cwdaemon " + where + " does not answer";
    return false;
  }
  // The abort, then the PTT a voice message may hold, each a datagram of its own.
  static const char kRelease[] = {kEsc, '4'};
  static const char kPttOff[] = {kEsc, 'a', '0'};
  ArmDeviceRelease(fd, kRelease, sizeof kRelease, kPttOff, sizeof kPttOff);
  why->clear();
  return true;
}

void CloseCwDaemon(CwDaemonLink& link) {
  if (link.fd < 0) return;
  Datagram(link, std::string{kEsc, '4'});
  // Disarmed before the close, so that the release is not left armed with a descriptor number the
  // system may give to another file.
  DisarmDeviceRelease();
  ::close(link.fd);
  link.fd = -1;
  link.waiting = false;
}

// Takes all datagrams that have arrived and returns when none is left, without waiting.
void ServeCwDaemon(CwDaemonLink& link) {
  char buffer[256];
  ssize_t n;
  while (link.fd >= 0 && (n = ::recv(link.fd, buffer, sizeof buffer, MSG_DONTWAIT)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      // The daemon went away (refused): what was queued will never be keyed.
      if (errno == ECONNREFUSED) link.waiting = false;
      return;
    }
    TakeAnswer(link, std::string_view(buffer, static_cast<size_t>(n)));
  }
}

void InstallCwDaemon(CwDevice& d, CwDaemonLink& link) {
  d.label = "cwdaemon " + link.where;
  d.fd = link.fd;
  d.send = [&link](std::string_view text, int wpm) {
    const std::string out = CwDaemonText(text);
    // Nothing left to key: without this return a tag would be requested and waiting set for a text
    // that is never sent.
    if (out.empty()) return;
    wpm = std::clamp(wpm, kLowestWpm, kHighestWpm);
    // cwdaemon takes the speed at the time a text is queued, so each run of one speed goes after its
    // own speed request and the queue keeps every run's speed.
    if (wpm != link.wpm) Datagram(link, Request('2', wpm));
    link.wpm = wpm;
    // Tags run from 1 to 9999 and then start again at 1; 0 is left to the probe.
    link.lastTag = link.lastTag % 9999 + 1;
    link.waiting = true;
    Datagram(link, Request('h', link.lastTag));
    Datagram(link, out);
  };
  d.stop = [&link] {
    Datagram(link, std::string{kEsc, '4'});
    // Only the abort of an awaited text is counted as owing an answer. A text sent right after the
    // stop then stays awaited when the old "break" comes in.
    if (link.waiting) {
      link.abortsOwed = std::min(link.abortsOwed + 1, 16);
      link.abortedTag = link.lastTag;
    }
    link.waiting = false;
  };
  d.setSpeed = [&link](int wpm) {
    wpm = std::clamp(wpm, kLowestWpm, kHighestWpm);
    if (wpm != link.wpm) Datagram(link, Request('2', wpm));
    link.wpm = wpm;
  };
  d.ptt = [&link](bool on) { Datagram(link, Request('a', on ? 1 : 0)); };
  // The lead is cut to the longest delay allowed, 80 ms to 50, and sent only when it differs from
  // the last. The sidetone is ignored.
  d.configure = [&link](int leadMs, bool) {
    const int delay = std::clamp(leadMs, 0, kLongestPttDelayMs);
    if (delay != link.pttDelayMs) Datagram(link, Request('d', delay));
    link.pttDelayMs = delay;
  };
  d.sending = [&link] {
    ServeCwDaemon(link);
    return link.fd >= 0 && link.waiting;
  };
  // There is never a pot or paddle to report; the call just takes in what has arrived.
  d.news = [&link] {
    ServeCwDaemon(link);
    return CwDeviceNews{};
  };
  d.serve = [&link] { ServeCwDaemon(link); };
  d.close = [&link] { CloseCwDaemon(link); };
}

bool OpenCwDaemonDevice(const KeyingLines&, const std::string& where, CwDevice& d, std::string* why) {
  auto link = std::make_shared<CwDaemonLink>();
  if (!OpenCwDaemon(*link, where, why)) return false;
  InstallCwDaemon(d, *link);
  // d.state keeps the link alive for the operations that refer to it. Moving the pointer leaves
  // the link itself where it is, so their references hold. When the open fails, d is untouched.
  d.state = std::move(link);
  return true;
}

}  // namespace euhfc
