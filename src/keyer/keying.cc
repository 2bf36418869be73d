#include "keyer/keying.h"

#include <algorithm>
#include <cctype>

#include "keyer/cw_screen.h"
#include "keyer/keyer_in_use.h"
#include "keyer/messages.h"
#include "keyer/morse.h"
#include "platform/keying_lines.h"
#include "platform/platform.h"

namespace euhfc {

namespace {

constexpr uint8_t kLastMessageCode = 'Z';

// The key line's own thread, where the platform has one, has written every step handed to it before
// the line is read, written at once or changed for another.
void SettleLine(Platform& p) {
  if (p.portDrain) p.portDrain();
}

void WriteRegister(KeyerState& k, Platform& p, uint8_t value) {
  SettleLine(p);
  if (k.port.address != 0) p.portWrite(k.port.address, value);
}

// A change of the line and the sidetone when the keying clock's unit ends: handed to the line's own
// thread, which writes it at that deadline, or written here, where the wait has ended already.
void LineStep(KeyerState& k, Platform& p, uint8_t value, int tone) {
  const uint16_t address = k.port.address;
  if (k.plannedSteps) {
    k.plannedSteps->push_back({k.deadlineMicros, address, value, tone});
    return;
  }
  if (p.portWriteAt) {
    p.portWriteAt({k.deadlineMicros, address, value, tone});
    return;
  }
  if (address != 0) p.portWrite(address, value);
  if (tone == kToneOff) p.toneOff();
  else if (tone != kToneKept) p.toneOn(tone);
}

uint16_t ResolvePort(KeyerState& k, Platform& p, int choice) {
  KeyingPort& port = k.port;
  port.reason.clear();
  if (choice < 1 || choice > kPortChoices) return 0;
  if (p.resolvePort) return p.resolvePort(choice, &port.reason);
  return kPortRegister[choice];
}

}  // namespace

void SelectKeyingPort(KeyerState& k, Platform& p, int choice) {
  KeyingPort& port = k.port;
  SettleLine(p);
  RestoreKeyingPort(k, p);  // a port left for another one gets its value back too
  port.choice = static_cast<uint8_t>(std::clamp(choice, 1, kPortChoices));
  port.address = ResolvePort(k, p, port.choice);
  port.savedValue = port.address != 0 ? p.portRead(port.address) : 0;
  if (IsParallelChoice(port.choice)) {
    const uint8_t kept = port.savedValue & 0xF0;
    port.idlePattern = kept | 0x08;
    port.pttPattern = kept | 0x0D;
    port.keyPattern = kept | 0x05;
  } else {
    port.idlePattern = 0x00;
    port.pttPattern = 0x02;  // RTS
    port.keyPattern = 0x03;  // RTS and DTR
  }
  WriteRegister(k, p, port.idlePattern);
  KeyerInUse(p).configure(k, p);
}

// A serial line never goes back keyed: Linux raises DTR and RTS when it opens the device, so the
// value read then says nothing about the operator's set-up, and writing it back would key the
// transmitter until the program has ended.
void RestoreKeyingPort(KeyerState& k, Platform& p) {
  KeyerInUse(p).close(k, p);
  const KeyingPort& port = k.port;
  const uint8_t keyAndPtt = IsParallelChoice(port.choice) ? 0x00 : 0x03;
  WriteRegister(k, p, static_cast<uint8_t>(port.savedValue & ~keyAndPtt));
}

void WriteKeyingRegister(KeyerState& k, Platform& p, uint8_t value) { LineStep(k, p, value, kToneKept); }

// A step handed to the line's thread may still be ahead: the clock never starts before it.
void StartKeyingClock(KeyerState& k, Platform& p) {
  k.deadlineMicros = std::max(k.deadlineMicros, p.monotonicMicros());
}

// With a line of its own thread the wait ends the platform's lead before the deadline, so that the
// step that follows is handed over in time whatever the screen costs meanwhile.
void KeyingWait(KeyerState& k, Platform& p, int ms) {
  int64_t target = k.deadlineMicros + int64_t{std::max(ms, 0)} * 1000;
  if (k.plannedSteps) {  // planned ahead: the units follow each other, nothing waits
    k.deadlineMicros = target;
    return;
  }
  int64_t now = p.monotonicMicros();
  if (target <= now) {
    k.deadlineMicros = now;  // overran: this unit ends now, the next one is whole
    return;
  }
  const int64_t wake = target - p.keyLeadMicros;
  if (wake > now) p.delayUntil(wake);
  k.deadlineMicros = target;
}

void StartTransmission(KeyerState& k, Platform& p) {
  StartKeyingClock(k, p);
  LineStep(k, p, k.port.pttPattern, kToneKept);
  KeyingWait(k, p, k.settings.pttDelayMs);
}

void EndTransmission(KeyerState& k, Platform& p) { LineStep(k, p, k.port.idlePattern, kToneOff); }

void KeyDown(KeyerState& k, Platform& p) {
  const KeyerSettings& s = k.settings;
  LineStep(k, p, k.port.keyPattern, s.sidetoneOn ? s.sidetoneHz : kToneKept);
}

void KeyUp(KeyerState& k, Platform& p) { LineStep(k, p, k.port.pttPattern, kToneOff); }

uint8_t HalfBaudUnit(uint8_t base) { return static_cast<uint8_t>((2 * base) / 3); }

SendTiming StartTiming(const KeyerSettings& settings) {
  SendTiming t;
  t.baseUnit = settings.unit;
  t.textUnit = settings.halfBaud ? HalfBaudUnit(t.baseUnit) : t.baseUnit;
  t.currentUnit = t.textUnit;
  return t;
}

void AdoptSpeedChange(const KeyerSettings& settings, SendTiming& timing) {
  timing.baseUnit = settings.unit;
  timing.currentUnit = settings.unit;
  timing.textUnit = settings.halfBaud ? HalfBaudUnit(settings.unit) : settings.unit;
}

void PlusRule(SendTiming& timing) {
  timing.baseUnit = static_cast<uint8_t>((timing.baseUnit / 3) * 2);
  timing.currentUnit = timing.baseUnit;
  timing.textUnit = timing.baseUnit;
}

void MinusRule(const KeyerSettings& settings, SendTiming& timing) {
  const uint8_t setUnit = kSpeedTable[settings.speedStep].unitMs;
  timing.baseUnit = timing.currentUnit = timing.textUnit = setUnit;
}

namespace {

bool KeyWaiting(const SendWatch& w) { return w.on && w.keyWaiting && w.keyWaiting(); }

// The waiting key handed to the top; a speed key's change applies from the next unit wait.
void ServeKey(MessageSend& s, SendTiming& timing) {
  if (s.watch.serveKey && s.watch.serveKey() == WatchNews::NewSpeed) AdoptSpeedChange(s.keyer.settings, timing);
}

void PollClock(const SendWatch& w) {
  if (w.pollClock) w.pollClock();
}

void ShowCall(const SendWatch& w) {
  if (w.showCall) w.showCall();
}

// With the watch on, serves one key when one is waiting.
void WatchKeyboard(MessageSend& s, SendTiming& timing) {
  if (!s.keyer.plannedSteps && KeyWaiting(s.watch)) ServeKey(s, timing);
}

// One unit wait of a message: the current unit, then one watched key if any is waiting.
void UnitWait(MessageSend& s, SendTiming& timing) {
  KeyingWait(s.keyer, s.platform, timing.currentUnit);
  WatchKeyboard(s, timing);
}

}  // namespace

// The line changes as soon as its unit ends and the keyboard is looked at after it, so that the
// poll and a watched key never move an edge. A character's first element starts from when the work
// between characters has ended: it lengthens the gap, never shortens the element.
void KeyCharacter(MessageSend& s, uint8_t ch, SendTiming& timing) {
  KeyerState& k = s.keyer;
  Platform& p = s.platform;
  const bool planning = k.plannedSteps != nullptr;
  if (!planning) s.entry.callChanged = false;
  if (ch < kMorseFirstCode || ch > kLastMessageCode) return;
  const std::string_view elements = MorseElements(k.morse, ch);
  if (!elements.empty()) {
    if (!planning) k.deadlineMicros = std::max(k.deadlineMicros, p.monotonicMicros());
    KeyDown(k, p);
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    for (int u = elements[i] == '3' ? 3 : 1; u > 1; --u) UnitWait(s, timing);
    KeyingWait(k, p, timing.currentUnit);
    KeyUp(k, p);
    WatchKeyboard(s, timing);
    KeyingWait(k, p, timing.currentUnit);
    if (i + 1 < elements.size()) KeyDown(k, p);
    WatchKeyboard(s, timing);
  }
  if (!planning) PollClock(s.watch);
  UnitWait(s, timing);
  UnitWait(s, timing);
  if (!planning && s.entry.callChanged) {
    ShowCall(s.watch);
    s.entry.callChanged = false;
  }
}

void KeyTypedCharacter(KeyerState& k, Platform& p, uint8_t ch, int unit) {
  StartKeyingClock(k, p);
  for (char element : MorseElements(k.morse, ch)) {
    KeyDown(k, p);
    KeyingWait(k, p, (element == '3' ? 3 : 1) * unit - 5);
    KeyUp(k, p);
    KeyingWait(k, p, unit - 3);
  }
  KeyingWait(k, p, 2 * unit - 10);
}

void StepSpeed(KeyerState& k, Platform& p, SpeedChange direction) {
  KeyerSettings& s = k.settings;
  s.speedStep = static_cast<uint8_t>(std::clamp<int>(s.speedStep, 1, kSpeedSteps));
  if (direction == SpeedChange::Faster && s.speedStep > 1) --s.speedStep;
  if (direction == SpeedChange::Slower && s.speedStep < kSpeedSteps) ++s.speedStep;
  s.unit = kSpeedTable[s.speedStep].unitMs;
  KeyerInUse(p).setSpeed(k, p);
}

void InsertAfter(std::string& text, size_t at, std::string_view what) {
  const size_t room = kSendTextLength > text.size() ? kSendTextLength - text.size() : 0;
  text.insert(at + 1, what.substr(0, room));
}

namespace {

bool IsKeyedCharacter(char c) { return c == '"' || (c >= '/' && c <= 'Z'); }

void SpaceRule(KeyerState& k, Platform& p, SendTiming& timing) {
  timing.baseUnit = timing.currentUnit = k.settings.unit;
  KeyingWait(k, p, 3 * timing.currentUnit);
  timing.currentUnit = timing.textUnit;
}

bool MessageEnded(const MessageSend& s, const MessageCursor& c) {
  return !c.inCall && (c.i >= c.text.size() || s.entry.stopFlag);
}

// One step of the message: a rule character, a keyed character, a character of the call field or
// the unit after the call field.
void KeyMessageStep(MessageSend& s, MessageCursor& c) {
  const EntryState& e = s.entry;
  if (c.inCall) {
    if (c.j < e.callField.size() && !e.stopFlag) {
      c.keyed += e.callField[c.j];
      KeyCharacter(s, static_cast<uint8_t>(e.callField[c.j++]), c.timing);
      return;
    }
    UnitWait(s, c.timing);
    c.inCall = false;
    ++c.i;
    return;
  }
  const char ch = c.text[c.i];
  if (ch == ' ') {
    c.keyed += ' ';
    SpaceRule(s.keyer, s.platform, c.timing);
  } else if (ch == '@') {
    c.timing.currentUnit = c.timing.baseUnit;
    if (!e.callField.empty() && !e.thanking) {
      c.inCall = true;
      c.j = 0;
      return;
    }
    InsertAfter(c.text, c.i, e.lastQso.call);
  } else if (ch == '$' || ch == '#') {
    c.timing.currentUnit = c.timing.baseUnit;
  } else if (ch == '+') {
    PlusRule(c.timing);
  } else if (ch == '-') {
    MinusRule(s.keyer.settings, c.timing);
  } else if (IsKeyedCharacter(ch)) {
    c.keyed += ch;
    KeyCharacter(s, static_cast<uint8_t>(ch), c.timing);
  }
  ++c.i;
}

void ShowSending(MessageSend& s, const MessageCursor& c) {
  const SendingText shown = SendingTextOf(c, s.entry);
  DrawSendingLine(s.platform.screen, s.keyer.settings, shown.text, shown.sent);
}

// Where the plan stands after each step, and the deadline that step ends on.
struct PlannedStep {
  MessageCursor cursor;
  int64_t deadlineMicros;
};

// The rest of the message from c keyed ahead in no time, as things are now (the call field, the
// stop flag): the steps of the line into steps, where it stands after each of its steps returned.
// The watch is off while planning: nothing waits, so nothing is watched.
std::vector<PlannedStep> PlanMessage(MessageSend& s, MessageCursor c, std::vector<KeyLineStep>& steps) {
  KeyerState& k = s.keyer;
  const int64_t start = k.deadlineMicros;
  const bool callChanged = s.entry.callChanged;
  std::vector<PlannedStep> plan;
  steps.clear();
  k.plannedSteps = &steps;
  MessageSend unwatched{k, s.platform, s.entry, {}};
  while (!MessageEnded(unwatched, c)) {
    KeyMessageStep(unwatched, c);
    plan.push_back({c, k.deadlineMicros});
  }
  EndTransmission(k, s.platform);
  k.plannedSteps = nullptr;
  k.deadlineMicros = start;
  s.entry.callChanged = callChanged;
  return plan;
}

// Waits until the monotonic deadline; with the watch on, the keyboard is looked at every unit, as
// while the entry cycle keys the line itself. True when a watched key was served.
bool WatchUntil(MessageSend& s, int64_t deadline, SendTiming& timing) {
  Platform& p = s.platform;
  bool served = false;
  for (;;) {
    if (KeyWaiting(s.watch)) {
      ServeKey(s, timing);
      served = true;
      continue;
    }
    const int64_t now = p.monotonicMicros();
    if (now >= deadline) return served;
    const int64_t unit = int64_t{std::max<int>(timing.currentUnit, 1)} * 1000;
    p.delayUntil(s.watch.on ? std::min(deadline, now + unit) : deadline);
  }
}

// The message handed to the line's thread as a plan and followed: the entry cycle waits for the end
// of each planned step (the platform's lead before it), serving the watched keys, the clock and the
// call display meanwhile. After a watched key the rest is planned again from the next step that is
// still the lead ahead (a speed change applies from there); a step already due stays as planned.
void FollowPlannedMessage(MessageSend& s, MessageCursor c) {
  KeyerState& k = s.keyer;
  Platform& p = s.platform;
  std::vector<KeyLineStep> steps;
  std::vector<PlannedStep> plan = PlanMessage(s, c, steps);
  p.portPlan(k.deadlineMicros, steps);
  bool replan = false, speedChanged = false;
  size_t n = 0;
  while (n < plan.size()) {
    const PlannedStep& next = plan[n++];
    SendTiming watched = c.timing;
    replan |= WatchUntil(s, next.deadlineMicros - p.keyLeadMicros, watched);
    speedChanged |= watched.baseUnit != c.timing.baseUnit || watched.currentUnit != c.timing.currentUnit ||
                    watched.textUnit != c.timing.textUnit;
    PollClock(s.watch);
    if (s.entry.callChanged) {
      ShowCall(s.watch);
      s.entry.callChanged = false;
    }
    c = next.cursor;
    k.deadlineMicros = next.deadlineMicros;
    ShowSending(s, c);
    if (!replan || n == plan.size()) continue;
    if (next.deadlineMicros - p.keyLeadMicros < p.monotonicMicros()) continue;  // behind: catch up first
    if (speedChanged) AdoptSpeedChange(k.settings, c.timing);
    plan = PlanMessage(s, c, steps);
    p.portPlan(k.deadlineMicros, steps);
    n = 0;
    replan = speedChanged = false;
  }
}

}  // namespace

SendingText SendingTextOf(const MessageCursor& c, const EntryState& e) {
  std::string line = c.keyed;
  const size_t sent = line.size();
  size_t i = c.i;
  if (c.inCall) {
    if (c.j < e.callField.size()) line += e.callField.substr(c.j);
    ++i;
  }
  for (; i < c.text.size(); ++i) {
    const char ch = c.text[i];
    if (ch == '@' && !e.callField.empty() && !e.thanking) line += e.callField;
    else if (ch == '@') line += e.lastQso.call;
    else if (ch == ' ' || IsKeyedCharacter(ch)) line += ch;
  }
  const size_t lead = std::min(line.find_first_not_of(' '), line.size());
  return {line.substr(lead), sent > lead ? sent - lead : 0};
}

// The sending line follows the message character by character and is cleared when it ends, however
// it ends (its end, Esc, the stop of the auto-CQ).
void KeyMessageText(MessageSend& s, std::string text) {
  MessageCursor c;
  c.text = std::move(text);
  c.timing = StartTiming(s.keyer.settings);
  s.entry.stopFlag = false;
  ShowSending(s, c);
  if (s.platform.portPlan) {
    FollowPlannedMessage(s, std::move(c));
  } else {
    while (!MessageEnded(s, c)) {
      KeyMessageStep(s, c);
      ShowSending(s, c);
    }
    EndTransmission(s.keyer, s.platform);
  }
  ClearSendingLine(s.platform.screen, s.keyer.settings);
}

}  // namespace euhfc
