#include "platform/station_link.h"

#include "platform/terminal_restore.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace euhfc {

namespace {

bool LineComplete(std::string_view, std::string_view received) { return received.find('\n') != std::string_view::npos; }

void Lose(StationLink& link, int64_t now, LinkLoss why = LinkLoss::NoAnswer) {
  CloseLink(link);
  link.answering = false;
  ++link.losses;
  link.lastLoss = why;
  link.queue.clear();
  link.deadline = now + link.retryMicros;
}

// A non-blocking connect to the numeric address; false when it failed at once.
bool StartConnect(StationLink& link, int64_t now) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  const std::string host = link.host == "localhost" ? "127.0.0.1" : link.host;
  const std::string port = std::to_string(link.port);
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) return false;
  int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  bool started = fd >= 0 && (::connect(fd, found->ai_addr, found->ai_addrlen) == 0 || errno == EINPROGRESS);
  freeaddrinfo(found);
  if (!started) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  link.fd = fd;
  link.state = LinkState::Connecting;
  link.deadline = now + link.replyTimeoutMicros;
  return true;
}

void Connect(StationLink& link, int64_t now) {
  if (!StartConnect(link, now)) Lose(link, now);
}

// Sends the oldest queued request when the peer has answered everything before it.
void SendNext(StationLink& link, int64_t now) {
  if (link.state != LinkState::Ready || link.queue.empty()) return;
  link.inFlight = std::move(link.queue.front());
  link.queue.pop_front();
  const std::string& text = link.inFlight.request;
  // A request is a few bytes: a socket that cannot take them at once is as good as lost.
  ssize_t n = ::send(link.fd, text.data(), text.size(), MSG_NOSIGNAL);
  if (n != static_cast<ssize_t>(text.size())) return Lose(link, now);
  link.inFlight.text.clear();
  link.receivedBytes = 0;
  link.receivedLines = 0;
  link.state = LinkState::Waiting;
  link.deadline = now + link.replyTimeoutMicros;
}

void FinishConnect(StationLink& link, int64_t now) {
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(link.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return Lose(link, now);
  link.state = LinkState::Ready;
  link.deadline = 0;
  if (link.connected) link.connected();
  SendNext(link, now);
}

// Counts what arrived since the last request; true when that is more than any reply.
bool Flooded(StationLink& link, std::string_view bytes) {
  link.receivedBytes += bytes.size();
  link.receivedLines += static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  return link.receivedBytes > link.floodBytes || link.receivedLines > link.floodLines;
}

// Reads what has arrived; a reply that is complete is handed over and the next request goes out.
void ReadReply(StationLink& link, int64_t now) {
  char buffer[1024];
  ssize_t n = ::recv(link.fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n <= 0) return Lose(link, now);
  const std::string_view bytes(buffer, static_cast<size_t>(n));
  if (Flooded(link, bytes)) return Lose(link, now, LinkLoss::Flood);
  if (link.state != LinkState::Waiting) return;  // bytes nobody asked for
  link.inFlight.text.append(bytes);
  auto complete = link.replyComplete ? link.replyComplete : LineComplete;
  if (!complete(link.inFlight.request, link.inFlight.text)) return;
  link.replies.push_back(std::move(link.inFlight));
  link.inFlight = LinkReply{};
  link.answering = true;
  link.state = LinkState::Ready;
  link.deadline = 0;
  SendNext(link, now);
}

uint64_t QueueRequest(StationLink& link, std::string text, bool quiet, int64_t now) {
  const uint64_t number = link.nextNumber++;
  link.queue.push_back(LinkReply{number, std::move(text), "", quiet});
  if (link.state == LinkState::Closed && link.deadline == 0) Connect(link, now);
  SendNext(link, now);
  return number;
}

}  // namespace

uint64_t LinkRequest(StationLink& link, std::string text, int64_t now) {
  return QueueRequest(link, std::move(text), false, now);
}

uint64_t LinkQuietRequest(StationLink& link, std::string text, int64_t now) {
  return QueueRequest(link, std::move(text), true, now);
}

void WakeForReply(StationLink& link) { link.inFlight.quiet = false; }

void TakeArrived(StationLink& link, int64_t now) {
  if (link.fd < 0) return;
  const bool reading = link.state == LinkState::Waiting || link.state == LinkState::Ready;
  ServeLink(link, reading ? POLLIN : 0, now);
}

void DropQueuedRequests(StationLink& link) { link.queue.clear(); }

void CloseLink(StationLink& link) {
  // A release armed on this connection must never write to whatever gets its number next.
  if (link.fd >= 0) DisarmDeviceReleaseOn(link.fd);
  if (link.fd >= 0) ::close(link.fd);
  link.fd = -1;
  link.state = LinkState::Closed;
  link.inFlight = LinkReply{};
  link.receivedBytes = 0;
  link.receivedLines = 0;
}

pollfd LinkPollEntry(const StationLink& link) {
  short events = 0;
  if (link.state == LinkState::Connecting) events = POLLOUT;
  if (link.state == LinkState::Ready || link.state == LinkState::Waiting) events = POLLIN;
  // A hang-up or error is still reported without events.
  const bool sleepThrough = link.state == LinkState::Waiting && link.inFlight.quiet && link.answering &&
                            link.queue.empty();
  return pollfd{link.fd, sleepThrough ? short{0} : events, 0};
}

int64_t LinkDeadline(const StationLink& link) { return link.deadline; }

void ServeLink(StationLink& link, short revents, int64_t now) {
  switch (link.state) {
    case LinkState::Closed:
      if (link.deadline != 0 && now >= link.deadline) Connect(link, now);
      return;
    case LinkState::Connecting:
      if (revents & (POLLOUT | POLLERR | POLLHUP)) FinishConnect(link, now);
      break;
    case LinkState::Ready:
    case LinkState::Waiting:
      if (revents & (POLLIN | POLLERR | POLLHUP)) ReadReply(link, now);
      break;
  }
  // What arrived is read before the clock is looked at: a reply that came while the logger was busy
  // keying is no time-out.
  if (link.state != LinkState::Closed && link.state != LinkState::Ready && now >= link.deadline) Lose(link, now);
}

void ServeLinks(const std::vector<StationLink*>& links, int64_t now, int timeoutMs) {
  std::vector<pollfd> fds;
  for (StationLink* l : links) fds.push_back(LinkPollEntry(*l));
  if (!fds.empty()) ::poll(fds.data(), fds.size(), std::max(timeoutMs, 0));
  for (size_t i = 0; i < links.size(); ++i) ServeLink(*links[i], fds[i].revents, now);
}

}  // namespace euhfc
