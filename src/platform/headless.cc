#include "platform/headless.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/machine.h"

#include "platform/station_link.h"

namespace euhfc {

namespace {

bool ReplyAwaited(const std::vector<StationLink*>& links) {
  for (const StationLink* l : links)
    if (l->state == LinkState::Waiting || l->state == LinkState::Connecting) return true;
  return false;
}

// A virtual wait of ms gives the links real time as the key wait's 40 ms steps would (linkWaitMs a
// step), ended once no reply is awaited. A quiet reply, which a real wait sleeps through until its
// owner's time, is woken for here: the virtual clock stands still meanwhile, and a real peer would
// otherwise look slow.
void ServeLinksInWait(const std::vector<StationLink*>& links, const Headless& h, int64_t now, int ms) {
  for (StationLink* l : links) WakeForReply(*l);
  const int64_t until = MonotonicMicros() + int64_t{std::min(ms, h.linkWaitMs * std::max(1, ms / 40))} * 1000;
  do {
    const int64_t leftMs = (until - MonotonicMicros()) / 1000;
    ServeLinks(links, now, static_cast<int>(std::clamp<int64_t>(leftMs, 0, h.linkWaitMs)));
  } while (ReplyAwaited(links) && MonotonicMicros() < until);
}

bool ScriptExhausted(const Headless& h) {
  return h.pending.empty() && h.next >= h.script.size() && h.decoder.pending.empty();
}

bool IsTerminalWrite(const ScriptKey& k) { return !k.bytes.empty(); }

// The next script key is a PC key whose time has come.
bool PcKeyDue(const Headless& h) {
  return h.next < h.script.size() && !IsTerminalWrite(h.script[h.next]) && h.nextDueMicros <= h.nowMicros;
}

[[noreturn]] void EndRun(const char* why) { throw HeadlessEnd{0, why, true}; }

int64_t IdleDeadline(const Headless& h) {
  return h.nextDueMicros + h.idleLimitMicros;  // nextDue is the time the last key was taken
}

// Never moves the clock back: a time already past leaves it alone, but the idle check still runs.
void AdvanceTo(Headless& h, int64_t micros) {
  if (micros > h.nowMicros) h.nowMicros = micros;
  if (ScriptExhausted(h) && h.nowMicros > IdleDeadline(h)) EndRun("virtual time ran out after the script");
}

void PushKeys(Headless& h, const std::vector<Key>& keys) {
  for (Key k : keys) {
    if (IsExtended(k)) {
      h.pending.push_back(0);
      h.pending.push_back(static_cast<uint8_t>(ScanCode(k)));
    } else {
      h.pending.push_back(static_cast<uint8_t>(k));
    }
  }
}

// Takes the next script key into the pending bytes (a terminal write through the decoder).
void TakeKey(Headless& h) {
  const ScriptKey& k = h.script[h.next++];
  std::vector<Key> keys;
  if (IsTerminalWrite(k)) {
    for (char b : k.bytes) FeedByte(h.decoder, static_cast<uint8_t>(b), h.nowMicros, keys);
  } else {
    keys.push_back(k.key);
  }
  PushKeys(h, keys);
  ++h.screenReads;
  h.nextDueMicros = h.nowMicros + (h.next < h.script.size() ? h.script[h.next].delayMicros : 0);
}

// The terminal writes that are due go through the decoder, and an Esc it holds is settled once its
// time is up, as the terminal's key wait does.
void FeedDueWrites(Headless& h) {
  for (;;) {
    std::vector<Key> keys;
    SettleDecoder(h.decoder, h.nowMicros, keys);
    PushKeys(h, keys);
    if (h.next >= h.script.size() || !IsTerminalWrite(h.script[h.next]) || h.nextDueMicros > h.nowMicros) return;
    TakeKey(h);
  }
}

bool KeyDue(Headless& h) {
  FeedDueWrites(h);
  return !h.pending.empty() || PcKeyDue(h);
}

// When something can next come: the next script key, or the decoder settling what it holds.
std::optional<int64_t> NextInputMicros(const Headless& h) {
  std::optional<int64_t> wake = SettleDeadline(h.decoder);
  if (h.next < h.script.size()) wake = wake ? std::min(*wake, h.nextDueMicros) : h.nextDueMicros;
  return wake;
}

}  // namespace

DateTime AddMicros(const DateTime& start, int64_t micros) {
  std::tm tm{};
  tm.tm_year = start.year - 1900;
  tm.tm_mon = start.month - 1;
  tm.tm_mday = start.day;
  tm.tm_hour = start.hour;
  tm.tm_min = start.minute;
  tm.tm_sec = start.second;
  // Whole hundredths are added before the split, so they carry into the seconds: 50 hundredths
  // plus 1234567 micros gives 173, which is one second and 73 hundredths.
  int64_t totalCentis = int64_t{start.hundredths} + micros / 10000;
  time_t t = timegm(&tm) + static_cast<time_t>(totalCentis / 100);
  std::tm out{};
  gmtime_r(&t, &out);
  return DateTime{out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour,
                  out.tm_min,         out.tm_sec,     static_cast<int>(totalCentis % 100)};
}

std::optional<std::vector<ScriptKey>> ParseKeyScript(std::string_view s, std::string* error) {
  std::vector<ScriptKey> keys;
  int64_t delay = 0;
  size_t i = 0;
  auto fail = [&](std::string msg) -> std::optional<std::vector<ScriptKey>> {
    if (error) *error = std::move(msg);
    return std::nullopt;
  };
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    if (s[i] == '"') {
      size_t end = s.find('"', i + 1);
      if (end == std::string_view::npos) return fail("unclosed quote");
      // Quoted text is typed as on a UTF-8 terminal: a letter beyond ASCII gives the keys the decoder
      // gives it (Š as S); any other byte is the key of that code.
      for (size_t j = i + 1; j < end;) {
        auto byte = static_cast<uint8_t>(s[j]);
        SequenceMatch m = byte >= 0x80 ? MatchSequence(s.substr(j, end - j)) : SequenceMatch{};
        std::vector<Key> typed;
        if (m.answer == DecodeAnswer::Found) AppendPcKeys(m.input, typed);
        else typed.push_back(byte);
        for (Key k : typed) {
          keys.push_back({k, delay, {}});
          delay = 0;
        }
        j += m.answer == DecodeAnswer::Found ? m.length : 1;
      }
      i = end + 1;
      continue;
    }
    size_t end = i;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    std::string_view word = s.substr(i, end - i);
    i = end;
    if (word == "BYTES") {
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      const size_t end = i < s.size() && s[i] == '"' ? s.find('"', i + 1) : std::string_view::npos;
      if (end == std::string_view::npos || end == i + 1) return fail("BYTES needs a quoted text");
      std::string bytes(s.substr(i + 1, end - i - 1));
      for (size_t at; (at = bytes.find("^[")) != std::string::npos;) bytes.replace(at, 2, "\x1b");
      keys.push_back({0, delay, bytes});
      delay = 0;
      i = end + 1;
      continue;
    }
    if (word == "WAIT") {
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      size_t numEnd = i;
      while (numEnd < s.size() && std::isdigit(static_cast<unsigned char>(s[numEnd]))) ++numEnd;
      if (numEnd == i) return fail("WAIT needs milliseconds");
      if (numEnd - i > 9) return fail("WAIT of more than 999999999 ms");
      delay += std::stoll(std::string(s.substr(i, numEnd - i))) * 1000;
      i = numEnd;
      continue;
    }
    auto k = KeyFromName(word);
    if (!k) return fail("unknown key name " + std::string(word));
    keys.push_back({*k, delay, {}});
    delay = 0;
  }
  return keys;
}

void InstallHeadless(Platform& p, Headless& h) {
  h.nextDueMicros = h.script.empty() ? 0 : h.script[0].delayMicros;
  // The station connections are real sockets: each key check and wait gives them a few real
  // milliseconds, on the virtual clock's time, so that a real peer's reply arrives in a run.
  Platform* pp = &p;
  p.keyPressed = [&h, pp] {
    if (!pp->links.empty()) ServeLinks(pp->links, h.nowMicros, 0);
    if (ScriptExhausted(h)) AdvanceTo(h, h.nowMicros);
    return KeyDue(h);
  };
  p.readKey = [&h]() -> uint8_t {
    while (!KeyDue(h)) {
      const std::optional<int64_t> wake = NextInputMicros(h);
      if (!wake) EndRun("the script has no more keys");
      AdvanceTo(h, *wake);
    }
    if (h.pending.empty()) TakeKey(h);
    uint8_t b = h.pending.front();
    h.pending.erase(h.pending.begin());
    return b;
  };
  p.waitForKey = [&h, pp](int ms) {
    if (KeyDue(h)) return true;
    std::optional<int64_t> wake = NextInputMicros(h);
    if (!wake) EndRun("the script has no more keys");
    int64_t limit = h.nowMicros + int64_t{ms} * 1000;
    if (!pp->links.empty()) ServeLinksInWait(pp->links, h, std::min(limit, *wake), ms);
    for (; wake && *wake <= limit; wake = NextInputMicros(h)) {
      AdvanceTo(h, *wake);
      if (KeyDue(h)) {
        h.keyWaitEnds.push_back(h.nowMicros);
        return true;
      }
    }
    AdvanceTo(h, limit);
    h.keyWaitEnds.push_back(h.nowMicros);
    return false;
  };
  p.nowUtc = [&h] { return AddMicros(h.start, h.nowMicros); };
  p.monotonicMicros = [&h] { return h.nowMicros; };
  p.delayUntil = [&h](int64_t deadline) { AdvanceTo(h, deadline); };
  p.toneOn = [&h](int hz) {
    if (hz < 19 || hz == h.toneHz) return;
    h.toneHz = hz;
    h.tones.push_back({h.nowMicros, hz});
  };
  p.toneOff = [&h] {
    if (h.toneHz == 0) return;
    h.toneHz = 0;
    h.tones.push_back({h.nowMicros, 0});
  };
  p.portRead = [&h](uint16_t a) -> uint8_t { return a == 0 ? 0 : h.portRegisters[a]; };
  p.portWrite = [&h](uint16_t a, uint8_t v) {
    if (a == 0) return;
    h.portRegisters[a] = v;
    h.portWrites.push_back({h.nowMicros, a, v});
  };
  p.freeMemory = [&h] { return h.freeMemory; };
  p.endProgram = [](int code, const std::string& report) { throw HeadlessEnd{code, report, false}; };
  p.fileFaults = &h.faults;
}

}  // namespace euhfc
