/*
 * Keeps the logger's band and mode in step with a radio's, by requests and replies over a rigctld
 * link. StartRig sets up the link and sends the first poll; each PollRig takes the replies that
 * came in, settles which side leads, asks again when due and returns what changed as RigNews. The
 * agreed band and mode are the pivot: a logger that has left them sends its change to the radio,
 * otherwise a fresh reading is offered for the logger to follow. AgreeWithRadio moves that pivot
 * without sending anything.
 */
#include "rig/rig.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/platform.h"
#include "rig/rig_daemon.h"

namespace euhfc {

namespace {

// The whole text must be the number: an empty text, a trailing blank or a decimal point gives
// nullopt.
std::optional<long long> NumberOf(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int ModeIndex(Mode m) { return m == Mode::Ssb ? 1 : 0; }

// The band must be a contest band, as its index goes into the table unchecked; SendLoggerChange
// returns early for others.
long long StartFrequency(Band band, Mode mode) {
  const BandEdges& b = kContestBandEdges[static_cast<size_t>(BandIndex(band))];
  return mode == Mode::Ssb ? b.ssbStartHz : b.cwStartHz;
}

// The rig status on the title bar: a lost radio, a flooding peer or a radio that refuses to tell
// its frequency; empty while all is well.
std::string StatusText(const RigState& rig) {
  // Before the first loss is counted, a link that has not answered yet is still starting and shows
  // no text.
  if (!rig.link.answering && rig.link.losses > 0) {
    if (rig.link.lastLoss == LinkLoss::Flood) return "Rig: flood from " + rig.address;
    return "Rig: no answer from " + rig.address;
  }
  if (rig.pollErrors >= kRigErrorPolls)
    return "Rig: frequency unreadable (RPRT " + std::to_string(rig.pollErrorCode) + ")";
  return "";
}

// Both tests are needed: frequencyHz keeps its last value when the link drops.
bool RadioKnown(const RigState& rig) { return rig.link.answering && rig.frequencyHz > 0; }

// One reading of a poll: the frequency ("+f") or the mode ("+m"); other requests say nothing here.
void TakeReading(RigState& rig, std::string_view command, std::string_view text) {
  if (command == "+f") {
    RigReply reply = ParseRigReply(text, "Frequency");
    // Counts failures in a row; one good reply sets it back to 0.
    rig.pollErrors = reply.code != 0 ? rig.pollErrors + 1 : 0;
    rig.pollErrorCode = reply.code;
    if (reply.code != 0) return;
    if (auto hz = NumberOf(reply.value); hz && *hz > 0) rig.frequencyHz = *hz;
  } else if (command == "+m") {
    RigReply reply = ParseRigReply(text, "Mode");
    // A radio mode that is neither CW nor SSB leaves radioMode empty, so the logger is not moved
    // by it.
    if (reply.code == 0) rig.radioMode = ModeOfRigMode(reply.value);
  }
}

// rigctld answers the commands of one request in turn, each reply ending in its RPRT line.
void TakeReply(RigState& rig, const LinkReply& r) {
  if (r.number < rig.ignoreBefore) return;
  std::string_view request = r.request, text = r.text;
  // Commands and replies are walked in step: for "+f\n+m\n" the first pass cuts off the
  // frequency's reply and the second gets the mode's. A reply is cut off even for a command
  // TakeReading ignores, or the later ones would be paired wrongly.
  while (!request.empty()) {
    const size_t end = std::min(request.find('\n'), request.size());
    TakeReading(rig, request.substr(0, end), TakeRigReply(text));
    request.remove_prefix(std::min(end + 1, request.size()));
  }
}

// A band or mode key since the last agreement: the radio goes where the logger is.
void SendLoggerChange(RigState& rig, Band band, Mode mode, int64_t now) {
  // Set before the band check, so a band the radio is not sent to does not count as a change again
  // at the next poll.
  rig.agreedBand = band;
  rig.agreedMode = mode;
  if (!IsContestBand(band)) return;
  long long hz = rig.lastHz[static_cast<size_t>(BandIndex(band))][static_cast<size_t>(ModeIndex(mode))];
  // 0 means no frequency is remembered for this band and mode.
  if (hz == 0) hz = StartFrequency(band, mode);
  DropQueuedRequests(rig.link);
  LinkRequest(rig.link, "+F " + std::to_string(hz) + "\n", now);
  // If the mode request is number 42, replies up to 42 are skipped: a poll sent before the change
  // would report the old band and pull the logger back.
  rig.ignoreBefore = LinkRequest(rig.link, "+M " + std::string(RigModeFor(mode, hz)) + " 0\n", now) + 1;
  // Taken as done before the radio confirms; the next poll's reading replaces it.
  rig.frequencyHz = hz;
  rig.radioMode = mode;
}

// The radio's band and mode where they differ from the logger's.
void FollowNews(const RigState& rig, Band band, Mode mode, RigNews& news) {
  news.follow = true;
  const Band radioBand = BandOfFrequency(rig.frequencyHz);
  // Off the contest bands the logger keeps its band, but the mode may still follow.
  if (IsContestBand(radioBand) && radioBand != band) news.band = radioBand;
  if (rig.radioMode && *rig.radioMode != mode) news.mode = *rig.radioMode;
}

// The status line once it changed; empty: the title bar as it stands without one.
void StatusNews(RigState& rig, RigNews& news) {
  std::string text = StatusText(rig);
  // An empty text that differs from the shown one counts as news too, so a cured fault clears the
  // line.
  if (text == rig.statusShown) return;
  rig.statusShown = text;
  news.status = std::move(text);
}

// What the radio's keyer has to say (Esc that cannot stop it) takes the status line once.
void KeyerNoteNews(RigState& rig, RigNews& news) {
  news.keyerNote = std::move(rig.keyer.note);
  // A moved-from string has no guaranteed content, so it is cleared to keep the note from showing
  // twice.
  rig.keyer.note.clear();
}

void OffBandNews(RigState& rig, RigNews& news) {
  // A lost radio counts as not off band, which withdraws an earlier warning.
  const bool off = RadioKnown(rig) && !IsContestBand(BandOfFrequency(rig.frequencyHz));
  if (off == rig.offBandShown) return;
  rig.offBandShown = off;
  news.offBand = off;
}

// The frequency for the title bar once it moved by a shown step; none while the radio is lost or
// refuses to tell it.
void FrequencyNews(RigState& rig, RigNews& news) {
  const bool known = RadioKnown(rig) && rig.pollErrors < kRigErrorPolls;
  // Rounded down to the step: were it 100 Hz, 14025340 would show as 14025300, and tuning within
  // that step would be no news.
  const long long shown = known ? rig.frequencyHz - rig.frequencyHz % kRigShownStepHz : 0;
  if (shown == rig.frequencyShownHz) return;
  rig.frequencyShownHz = shown;
  news.frequencyHz = shown;
}

// Both readings in one request: its reply is read at the next poll, so an idle logger wakes once a
// poll. A reply not complete by then (a slow radio) is woken for.
void PollAgain(RigState& rig, int64_t now) {
  if (rig.link.state == LinkState::Waiting && now >= rig.nextPoll) WakeForReply(rig.link);
  if (now < rig.nextPoll || !rig.link.queue.empty() || rig.link.state == LinkState::Waiting) return;
  // Counted from now, not from the missed time, so a long pause is not followed by a burst of
  // polls.
  rig.nextPoll = now + kRigPollMicros;
  LinkQuietRequest(rig.link, std::string(kRigPollRequest), now);
}

}  // namespace

std::optional<Mode> ModeOfRigMode(std::string_view m) {
  if (m == "CW" || m == "CWR") return Mode::Cw;
  if (m == "USB" || m == "LSB") return Mode::Ssb;
  return std::nullopt;
}

std::string_view RigModeFor(Mode mode, long long hz) {
  if (mode == Mode::Cw) return "CW";
  // 7.1 MHz gives LSB, 14.2 MHz USB; exactly 10 MHz counts as USB.
  return hz < 10'000'000 ? "LSB" : "USB";
}

bool RigReplyComplete(std::string_view received) { return ParseRigReply(received, "").complete; }

// Needs one finished reply per newline in the request, so each command must end in one. The
// received view is a copy, and cutting replies off it leaves the caller's untouched.
bool RigRequestAnswered(std::string_view request, std::string_view received) {
  const auto commands = std::count(request.begin(), request.end(), '\n');
  for (auto i = commands; i > 0; --i)
    if (TakeRigReply(received).empty()) return false;
  return true;
}

// Cuts the first reply off text, up to and including its RPRT line. While that line is not ended
// it returns empty and leaves text as it was, so the rest can still arrive.
std::string_view TakeRigReply(std::string_view& text) {
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;
    if (text.substr(start).starts_with("RPRT ")) {
      const std::string_view reply = text.substr(0, end + 1);
      text.remove_prefix(end + 1);
      return reply;
    }
    start = end + 1;
  }
  return {};
}

RigReply ParseRigReply(std::string_view text, std::string_view key) {
  RigReply reply;
  bool valueFound = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // a line not yet ended
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("RPRT ")) {
      reply.complete = true;
      // A code that is no number becomes -1 and so counts as an error.
      reply.code = static_cast<int>(NumberOf(line.substr(5)).value_or(-1));
      return reply;
    }
    // The first matching line wins, and the ": " keeps a key from matching a longer name that
    // starts with it.
    if (!key.empty() && !valueFound && line.starts_with(key) && line.substr(key.size()).starts_with(": ")) {
      reply.value = std::string(line.substr(key.size() + 2));
      valueFound = true;
    }
  }
  return reply;
}

bool ParseRigAddress(std::string_view text, std::string& host, int& port) {
  // The last colon parts off the port, so a bracketed IPv6 host keeps its own colons.
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view h = text.substr(0, colon), p = text.substr(colon + 1);
  if (h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  auto number = NumberOf(p);
  if (h.empty() || !number || *number < 1 || *number > 65535) return false;
  for (char c : h)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != ':' && c != '-') return false;
  // Written only after every check, so a refused address leaves the link's host and port as they
  // were.
  host = std::string(h);
  port = static_cast<int>(*number);
  return true;
}

bool SetRigAddress(RigState& rig, std::string_view address) {
  if (!ParseRigAddress(address, rig.link.host, rig.link.port)) return false;
  rig.address = std::string(address);
  rig.configured = true;
  return true;
}

// The link is known by its address, so the RigState must stay in place while the platform lists
// it.
bool RigStarted(const RigState& rig, const Platform& platform) {
  return std::find(platform.links.begin(), platform.links.end(), &rig.link) != platform.links.end();
}

std::string StartRig(RigState& rig, Platform& platform, Band band, Mode mode) {
  std::string problem;
  if (!rig.configured) problem = StartRigFromFile(rig, platform);
  if (!rig.configured) return problem;
  rig.link.replyComplete = RigRequestAnswered;
  rig.link.replyTimeoutMicros = kRigReplyMicros;
  rig.link.retryMicros = kRigRetryMicros;
  rig.agreedBand = band;
  rig.agreedMode = mode;
  // A second start must not list the link twice.
  if (!RigStarted(rig, platform)) platform.links.push_back(&rig.link);
  rig.nextPoll = platform.monotonicMicros();
  PollAgain(rig, rig.nextPoll);
  return problem;
}

int MsToRigWork(const RigState& rig, const Platform& platform, int limitMs) {
  constexpr int kReplyPollMs = 40;
  if (!rig.configured) return limitMs;
  // A waiting link that asks for no events is a quiet poll: its reply is read at the next poll, so
  // the wait need not be cut to 40 ms.
  const bool sleepingThrough = rig.link.state == LinkState::Waiting && LinkPollEntry(rig.link).events == 0;
  const bool awaited = rig.link.state == LinkState::Waiting && !sleepingThrough;
  if (awaited || rig.link.state == LinkState::Connecting || !rig.link.queue.empty())
    return std::min(limitMs, kReplyPollMs);
  const int64_t toPoll = (rig.nextPoll - platform.monotonicMicros()) / 1000;
  // 1500 microseconds left gives 2 ms, and an overdue poll 1 ms rather than 0. limitMs must be at
  // least 1 for the clamp to be valid.
  return static_cast<int>(std::clamp<int64_t>(toPoll + 1, 1, limitMs));
}

RigNews PollRig(RigState& rig, Band band, Mode mode, int64_t now) {
  RigNews news;
  if (!rig.configured) return news;
  TakeArrived(rig.link, now);
  TakeRigKeyerReplies(rig.keyer);
  bool read = false;
  while (!rig.link.replies.empty()) {
    TakeReply(rig, rig.link.replies.front());
    rig.link.replies.pop_front();
    read = true;
  }
  // The operator's change goes before a reading that came in the same round. Without a new reading
  // nothing is followed, so an old one cannot pull the logger twice.
  if (band != rig.agreedBand || mode != rig.agreedMode) {
    SendLoggerChange(rig, band, mode, now);
  } else if (read && RadioKnown(rig)) {
    FollowNews(rig, band, mode, news);
  }
  PollAgain(rig, now);
  StatusNews(rig, news);
  KeyerNoteNews(rig, news);
  OffBandNews(rig, news);
  FrequencyNews(rig, news);
  return news;
}

// Answers from the last reading and changes nothing; follow is set only where band or mode
// differs.
RigNews RadioReading(const RigState& rig, Band band, Mode mode) {
  RigNews news;
  if (!rig.configured || !RadioKnown(rig)) return news;
  const Band radioBand = BandOfFrequency(rig.frequencyHz);
  if (!IsContestBand(radioBand)) {
    news.offBand = true;
    return news;
  }
  if (radioBand != band || (rig.radioMode && *rig.radioMode != mode)) FollowNews(rig, band, mode, news);
  return news;
}

void AgreeWithRadio(RigState& rig, Band band, Mode mode) {
  const Band radioBand = BandOfFrequency(rig.frequencyHz);
  // Remembers where the radio stands, so SendLoggerChange later returns to this frequency instead
  // of the band's start.
  if (IsContestBand(radioBand))
    rig.lastHz[static_cast<size_t>(BandIndex(radioBand))][static_cast<size_t>(ModeIndex(mode))] = rig.frequencyHz;
  rig.agreedBand = band;
  rig.agreedMode = mode;
}

// 0 stands for unknown: no rig, a lost radio, or one on another band than the QSO.
long long RigQsoFrequency(const RigState& rig, Band band) {
  if (!rig.configured || !RadioKnown(rig) || BandOfFrequency(rig.frequencyHz) != band) return 0;
  return rig.frequencyHz;
}

}  // namespace euhfc
