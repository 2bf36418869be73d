// A station connection: one TCP peer on the network (rigctld today; a network keyer or a cluster
// later) that the logger polls from its key wait and never waits on. One request at a time: the next
// queued request goes out only after the reply to the one before is complete; every read has a
// time-out; a lost or silent peer is closed and tried again after a pause, and so is one that sends
// more than a reply's worth for one request (a flood would hold the key wait busy reading). A quiet
// request's reply is taken by its owner at its own time (TakeArrived): the wait does not wake for it.
#pragma once

#include <poll.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace euhfc {

enum class LinkState : uint8_t { Closed, Connecting, Ready, Waiting };
// Why the peer was last lost: refused, closed or silent past the time-out, or flooding.
enum class LinkLoss : uint8_t { None, NoAnswer, Flood };

// A reply the peer completed, with the request it answers and that request's number.
struct LinkReply {
  uint64_t number = 0;
  std::string request;
  std::string text;
  bool quiet = false;  // the wait does not wake for the reply while the peer is answering
};

struct StationLink;
void CloseLink(StationLink& link);

struct StationLink {
  StationLink() = default;
  StationLink(const StationLink&) = delete;
  StationLink& operator=(const StationLink&) = delete;
  ~StationLink() { CloseLink(*this); }

  std::string host;  // an address (127.0.0.1, ::1) or "localhost": nothing is looked up by name
  int port = 0;
  // Whether the bytes received so far hold the whole reply to the request; null: one line is a reply.
  bool (*replyComplete)(std::string_view request, std::string_view received) = nullptr;
  int64_t replyTimeoutMicros = 1'000'000;  // a read (and a connect) that takes longer loses the peer
  int64_t retryMicros = 3'000'000;         // the pause before the next connect
  // The most the peer may send after a request went out (its reply and anything unasked) before the
  // next one goes; more is a flood and loses the peer.
  size_t floodBytes = 4096;
  int floodLines = 50;

  // Called when a connection is made (after a loss too), before the next request goes: an owner
  // that holds state in the peer (the radio's PTT) gives it again. Empty: none.
  std::function<void()> connected;

  // Kept by the link.
  int fd = -1;
  LinkState state = LinkState::Closed;
  int64_t deadline = 0;  // of the connect or read in progress, or of the next connect
  std::deque<LinkReply> queue;  // requests not yet sent, oldest first (text and number only)
  LinkReply inFlight;           // the request sent and its reply so far
  std::deque<LinkReply> replies;  // complete replies not yet taken, oldest first
  uint64_t nextNumber = 1;
  bool answering = false;  // the peer answered the last request in time (false: say so on screen)
  int losses = 0;          // connections lost or refused so far
  LinkLoss lastLoss = LinkLoss::None;
  size_t receivedBytes = 0;  // since the last request went out (or the connect)
  int receivedLines = 0;
};

// Queues a request (its line end included) and returns its number; it goes out as soon as the peer
// is connected and has answered the requests before it. A closed link connects now.
uint64_t LinkRequest(StationLink& link, std::string text, int64_t now);
// The same for a request whose reply the owner takes with TakeArrived when its time comes (a poll
// read at the next poll): while the peer is answering and nothing is queued behind it, the wait
// sleeps through the reply's arrival. A first reply after a connect is woken for as any other.
uint64_t LinkQuietRequest(StationLink& link, std::string text, int64_t now);
// The owner's time came and the quiet reply is not complete: from now on the wait wakes for it.
void WakeForReply(StationLink& link);
// Reads what has arrived without waiting, as a wait woken by it would (time-outs included).
void TakeArrived(StationLink& link, int64_t now);
// Drops the requests not yet sent (a reply in progress is still awaited).
void DropQueuedRequests(StationLink& link);
// Closes the connection; the link stays closed until the next request or the retry time.
void CloseLink(StationLink& link);

// What the key wait watches for the link: the descriptor (fd -1: none) and events, and the time at
// which ServeLink must run even if nothing arrives (0: none).
pollfd LinkPollEntry(const StationLink& link);
int64_t LinkDeadline(const StationLink& link);
// Runs the link after a wait: reads what arrived, completes the connect, sends the next request,
// closes the link on a time-out or a loss and reconnects when the pause is over.
void ServeLink(StationLink& link, short revents, int64_t now);

// One wait over the links alone: polls their descriptors for at most timeoutMs of real time (or
// until the earliest deadline, if now is on the same clock) and serves each.
void ServeLinks(const std::vector<StationLink*>& links, int64_t now, int timeoutMs);

}  // namespace euhfc
