#include "rig/rig_keyer.h"

#include <algorithm>

#include "keyer/morse.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/terminal_restore.h"
#include "rig/rig.h"

namespace euhfc {

namespace {

using namespace rig_keyer;

constexpr size_t kRequestsKept = 256;
constexpr int kAnswerPollMs = 10;

RigKeyerRequest* RequestNumbered(RigKeyer& k, uint64_t number) {
  for (auto it = k.requests.rbegin(); it != k.requests.rend(); ++it)
    if (it->number == number) return &*it;
  return nullptr;
}

uint64_t Ask(RigKeyer& k, std::string request) {
  const int64_t now = k.now();
  const uint64_t number = LinkRequest(*k.link, request, now);
  if (k.requests.size() >= kRequestsKept) k.requests.erase(k.requests.begin(), k.requests.begin() + kRequestsKept / 2);
  k.requests.push_back({now, number, std::move(request), ""});
  return number;
}

void SetRadioSpeed(RigKeyer& k, int wpm) {
  if (wpm == k.wpm) return;
  k.wpm = wpm;
  Ask(k, "+L KEYSPD " + std::to_string(wpm) + "\n");
}

bool Keying(const RigKeyer& k) { return !k.held.empty() || k.now() < k.endMicros; }

// The text to the radio now, after what it was given before. A radio that does not answer gets
// nothing: the text would be keyed whenever the connection came back, long after the QSO.
void Key(RigKeyer& k, const std::string& text, int wpm) {
  if (!k.link->answering) return;
  SetRadioSpeed(k, wpm);
  // rigctld takes the whole rest of the line as the text, blanks included: no blank after "b".
  Ask(k, "+b" + text + "\n");
  k.endMicros = std::max(k.endMicros, k.now()) + ParisMicros(*k.morse, text, wpm);
}

// Held text goes once the radio has keyed, by the estimate, what it had, or at once when it is at
// the radio's speed.
void ReleaseHeld(RigKeyer& k) {
  while (!k.held.empty() && (k.held.front().wpm == k.wpm || k.now() >= k.endMicros)) {
    const RigKeyer::Run run = std::move(k.held.front());
    k.held.pop_front();
    Key(k, run.text, run.wpm);
  }
}

void Serve(RigKeyer& k) {
  if (k.link == nullptr) return;
  ServeLinks({k.link}, k.now(), 0);
  TakeRigKeyerReplies(k);
  if (k.open) ReleaseHeld(k);
}

void Send(RigKeyer& k, std::string_view text, int wpm) {
  const std::string out = RigMorseText(text);
  if (out.empty() || !k.open) return;
  wpm = std::clamp(wpm, kLowestWpm, kHighestWpm);
  if (!k.held.empty() && k.held.back().wpm == wpm) {
    k.held.back().text += out;
  } else if (k.held.empty() && (wpm == k.wpm || k.now() >= k.endMicros)) {
    Key(k, out, wpm);
  } else {
    k.held.push_back({out, wpm});
  }
}

void Stop(RigKeyer& k) {
  if (!k.open) return;
  const bool keying = Keying(k);
  k.held.clear();
  k.endMicros = k.now();
  // Text still waiting behind a poll never goes; the stop goes ahead of the polls.
  auto& queue = k.link->queue;
  std::erase_if(queue, [](const LinkReply& r) { return r.request.starts_with("+b"); });
  if (!keying) return;
  const uint64_t number = Ask(k, "+\\stop_morse\n");
  auto it = std::find_if(queue.begin(), queue.end(), [&](const LinkReply& r) { return r.number == number; });
  if (it != queue.end()) std::rotate(queue.begin(), it, it + 1);
}

static constexpr char kPttRelease[] = {'T', ' ', '0', '\n'};

// A connection made again while a recording plays: the new one gets "T 1" first (a restarted
// rigctld knows nothing of the old one's) and carries the release on a signal.
void PttOnReconnect(RigKeyer& k) {
  if (!k.pttHeld || k.link == nullptr || k.link->fd < 0) return;
  auto& queue = k.link->queue;
  std::erase_if(queue, [](const LinkReply& r) { return r.request.starts_with("T "); });
  const uint64_t number = Ask(k, "T 1\n");
  auto it = std::find_if(queue.begin(), queue.end(), [&](const LinkReply& r) { return r.number == number; });
  if (it != queue.end()) std::rotate(queue.begin(), it, it + 1);
  ArmDeviceRelease(k.link->fd, kPttRelease, sizeof kPttRelease);
}

// Speech needs the transmitter keyed by the logger: "T 1" / "T 0" ahead of the polls, so that the
// PTT delay and the end of the message hold. While it is keyed an end of the program by a signal
// sends "T 0" on the connection too.
void VoicePtt(RigKeyer& k, bool on) {
  if (!k.open || k.link == nullptr) return;
  k.pttHeld = on;
  k.link->connected = on ? std::function<void()>([&k] { PttOnReconnect(k); }) : nullptr;
  auto& queue = k.link->queue;
  std::erase_if(queue, [](const LinkReply& r) { return r.request.starts_with("T "); });
  const uint64_t number = Ask(k, on ? "T 1\n" : "T 0\n");
  auto it = std::find_if(queue.begin(), queue.end(), [&](const LinkReply& r) { return r.number == number; });
  if (it != queue.end()) std::rotate(queue.begin(), it, it + 1);
  ServeLinks({k.link}, k.now(), 0);
  if (on && k.link->fd >= 0)
    ArmDeviceRelease(k.link->fd, kPttRelease, sizeof kPttRelease);
  else
    DisarmDeviceRelease();
}

void SetSpeed(RigKeyer& k, int wpm) {
  if (!k.open) return;
  wpm = std::clamp(wpm, kLowestWpm, kHighestWpm);
  if (wpm == k.wpm || !k.link->answering) return;
  // The radio keys the rest of what it holds at the new speed at once.
  const int64_t now = k.now();
  if (k.wpm > 0 && now < k.endMicros) k.endMicros = now + (k.endMicros - now) * k.wpm / wpm;
  SetRadioSpeed(k, wpm);
}

std::string FirstLine(std::string_view text) {
  const size_t end = text.find('\n');
  return std::string(text.substr(0, end));
}

}  // namespace

int64_t ParisMicros(const MorseTable& morse, std::string_view text, int wpm) {
  int64_t units = 0;
  for (char c : text) {
    if (c == ' ') {
      units += 4;  // with the 3 after the character before, a word space of 7
      continue;
    }
    for (char e : MorseElements(morse, static_cast<uint8_t>(c))) units += (e == '3' ? 3 : 1) + 1;
    units += 2;
  }
  return units * 1'200'000 / std::max(wpm, 1);
}

std::string RigMorseText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '?' || c == ' ') out += c;
    else if (c == '"') out += "SN";
  }
  return out;
}

std::string RigKeyerWhere(const RigState& rig, Platform& platform) {
  if (rig.configured) return rig.address;
  if (!FileExists(std::string(kRigFileName))) return "";
  auto lines = ReadAllLines(platform, std::string(kRigFileName));
  if (!lines) return std::string(kRigFileName);
  const RigFile file = ParseRigFile(*lines);
  return file.problem.empty() && !file.address.empty() ? file.address : std::string(kRigFileName);
}

bool RigNamed(const RigState& rig, std::string* why) {
  if (rig.configured || FileExists(std::string(kRigFileName))) return true;
  *why = "rig: no radio (Rig.ini or --rig)";
  return false;
}

bool OpenRigKeyer(RigState& rig, Platform& platform, const MorseTable& morse, CwDevice& d, std::string* why) {
  if (!rig.configured) {
    *why = "rig: Rig.ini cannot be used";
    return false;
  }
  // A rigctld just started opens the radio first; then the radio has a moment to answer the polls. A
  // radio lost already is refused at once (the key waits connect again meanwhile).
  const int64_t now = platform.monotonicMicros();
  const int64_t until = MonotonicMicros() + std::max<int64_t>(rig.link.deadline - now, 0) + kAnswerMicros;
  while (!rig.link.answering && rig.link.losses == 0 && MonotonicMicros() < until)
    ServeLinks({&rig.link}, platform.monotonicMicros(), kAnswerPollMs);
  if (!rig.link.answering) {
    *why = "rig " + rig.address + " does not answer";
    return false;
  }
  RigKeyer& k = rig.keyer;
  k.link = &rig.link;
  k.morse = &morse;
  Platform* p = &platform;
  k.now = [p] { return p->monotonicMicros(); };
  k.address = rig.address;
  k.open = true;
  k.wpm = 0;
  k.endMicros = 0;
  k.held.clear();
  InstallRigKeyer(d, k);
  why->clear();
  return true;
}

void InstallRigKeyer(CwDevice& d, RigKeyer& k) {
  d.label = "rig " + k.address;
  d.fd = -1;  // the link is served by the key wait already, and by every operation here
  d.send = [&k](std::string_view text, int wpm) { Send(k, text, wpm); };
  d.stop = [&k] { Stop(k); };
  d.setSpeed = [&k](int wpm) { SetSpeed(k, wpm); };
  // The radio's own break-in keys the transmitter for its keyer, with its own delay: PTT by the
  // logger would hold the radio in transmit, and the lead has no rigctld request.
  d.ptt = [](bool) {};
  d.voicePtt = [&k](bool on) { VoicePtt(k, on); };
  d.configure = [](int, bool) {};
  d.sending = [&k] {
    Serve(k);
    return k.open && Keying(k);
  };
  d.news = [&k] {
    Serve(k);
    return CwDeviceNews{};
  };
  d.serve = [&k] { Serve(k); };
  d.close = [&k] {
    k.held.clear();
    k.open = false;
  };
}

void TakeRigKeyerReplies(RigKeyer& k) {
  if (k.link == nullptr) return;
  auto& replies = k.link->replies;
  for (auto it = replies.begin(); it != replies.end();) {
    RigKeyerRequest* r = RequestNumbered(k, it->number);
    if (r == nullptr) {
      ++it;
      continue;
    }
    const RigReply reply = ParseRigReply(it->text, "");
    r->reply = FirstLine(it->text) + " RPRT " + std::to_string(reply.code);
    if (reply.code != 0 && r->request.starts_with("+\\stop_morse")) {
      if (!k.stopRefusalSaid) k.note = kStopRefused;
      k.stopRefusalSaid = true;
    } else if (reply.code != 0 && r->request.starts_with("+b")) {
      // Nothing is keyed: the message ends now rather than after its time.
      if (!k.textRefusalSaid) k.note = kTextRefused;
      k.textRefusalSaid = true;
      k.held.clear();
      k.endMicros = 0;
    }
    it = replies.erase(it);
  }
}

}  // namespace euhfc
