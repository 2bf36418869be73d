#include "keyer/keying.h"

#include <algorithm>
#include <cctype>

#include "operating/clock.h"
#include "operating/entry_line.h"
#include "operating/command_table.h"
#include "operating/logger.h"
#include "keyer/cw_draw.h"
#include "keyer/device_keying.h"
#include "keyer/keyer_in_use.h"
#include "keyer/messages.h"
#include "keyer/morse.h"
#include "platform/keying_lines.h"
#include "platform/keys.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

constexpr uint8_t kLastMessageCode = 'Z';

// The key line's own thread, where the platform has one, has written every step handed to it before
// the line is read, written at once or changed for another.
void SettleLine(Logger& lg) {
  if (lg.platform.portDrain) lg.platform.portDrain();
}

void WriteRegister(Logger& lg, uint8_t value) {
  SettleLine(lg);
  if (lg.keyer.port.address != 0) lg.platform.portWrite(lg.keyer.port.address, value);
}

// A change of the line and the sidetone when the keying clock's unit ends: handed to the line's own
// thread, which writes it at that deadline, or written here, where the wait has ended already.
void LineStep(Logger& lg, uint8_t value, int tone) {
  const uint16_t address = lg.keyer.port.address;
  if (lg.keyer.plannedSteps) {
    lg.keyer.plannedSteps->push_back({lg.keyer.deadlineMicros, address, value, tone});
    return;
  }
  if (lg.platform.portWriteAt) {
    lg.platform.portWriteAt({lg.keyer.deadlineMicros, address, value, tone});
    return;
  }
  if (address != 0) lg.platform.portWrite(address, value);
  if (tone == kToneOff) lg.platform.toneOff();
  else if (tone != kToneKept) lg.platform.toneOn(tone);
}

uint16_t ResolvePort(Logger& lg, int choice) {
  KeyingPort& port = lg.keyer.port;
  port.reason.clear();
  if (choice < 1 || choice > kPortChoices) return 0;
  if (lg.platform.resolvePort) return lg.platform.resolvePort(choice, &port.reason);
  return kPortRegister[choice];
}

}  // namespace

void SelectKeyingPort(Logger& lg, int choice) {
  KeyingPort& port = lg.keyer.port;
  SettleLine(lg);
  RestoreKeyingPort(lg);  // a port left for another one gets its value back too
  port.choice = static_cast<uint8_t>(std::clamp(choice, 1, kPortChoices));
  port.address = ResolvePort(lg, port.choice);
  port.savedValue = port.address != 0 ? lg.platform.portRead(port.address) : 0;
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
  WriteRegister(lg, port.idlePattern);
  KeyerInUse(lg).configure(lg);
}

// A serial line never goes back keyed: Linux raises DTR and RTS when it opens the device, so the
// value read then says nothing about the operator's set-up, and writing it back would key the
// transmitter until the program has ended.
void RestoreKeyingPort(Logger& lg) {
  KeyerInUse(lg).close(lg);
  const KeyingPort& port = lg.keyer.port;
  const uint8_t keyAndPtt = IsParallelChoice(port.choice) ? 0x00 : 0x03;
  WriteRegister(lg, static_cast<uint8_t>(port.savedValue & ~keyAndPtt));
}

void WriteKeyingRegister(Logger& lg, uint8_t value) { LineStep(lg, value, kToneKept); }

// A step handed to the line's thread may still be ahead: the clock never starts before it.
void StartKeyingClock(Logger& lg) {
  lg.keyer.deadlineMicros = std::max(lg.keyer.deadlineMicros, lg.platform.monotonicMicros());
}

// With a line of its own thread the wait ends the platform's lead before the deadline, so that the
// step that follows is handed over in time whatever the screen costs meanwhile.
void KeyingWait(Logger& lg, int ms) {
  int64_t target = lg.keyer.deadlineMicros + int64_t{std::max(ms, 0)} * 1000;
  if (lg.keyer.plannedSteps) {  // planned ahead: the units follow each other, nothing waits
    lg.keyer.deadlineMicros = target;
    return;
  }
  int64_t now = lg.platform.monotonicMicros();
  if (target <= now) {
    lg.keyer.deadlineMicros = now;  // overran: this unit ends now, the next one is whole
    return;
  }
  const int64_t wake = target - lg.platform.keyLeadMicros;
  if (wake > now) lg.platform.delayUntil(wake);
  lg.keyer.deadlineMicros = target;
}

void StartTransmission(Logger& lg) {
  StartKeyingClock(lg);
  LineStep(lg, lg.keyer.port.pttPattern, kToneKept);
  KeyingWait(lg, lg.keyer.settings.pttDelayMs);
}

void EndTransmission(Logger& lg) { LineStep(lg, lg.keyer.port.idlePattern, kToneOff); }

void KeyDown(Logger& lg) {
  const KeyerSettings& s = lg.keyer.settings;
  LineStep(lg, lg.keyer.port.keyPattern, s.sidetoneOn ? s.sidetoneHz : kToneKept);
}

void KeyUp(Logger& lg) { LineStep(lg, lg.keyer.port.pttPattern, kToneOff); }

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

void UnitWait(Logger& lg, SendTiming& timing, bool watch) {
  KeyingWait(lg, timing.currentUnit);
  WatchKeyboard(lg, timing, watch);
}

void WatchKeyboard(Logger& lg, SendTiming& timing, bool watch) {
  if (watch && !lg.keyer.plannedSteps && EntryKeyPressed(lg)) WatchedKey(lg, timing);
}

// The line changes as soon as its unit ends and the keyboard is looked at after it, so that the
// poll and a watched key never move an edge. A character's first element starts from when the work
// between characters has ended: it lengthens the gap, never shortens the element.
void KeyCharacter(Logger& lg, uint8_t ch, SendTiming& timing, bool watch) {
  const bool planning = lg.keyer.plannedSteps != nullptr;
  if (!planning) lg.entry.callChanged = false;
  if (ch < kMorseFirstCode || ch > kLastMessageCode) return;
  const std::string_view elements = MorseElements(lg.keyer.morse, ch);
  if (!elements.empty()) {
    if (!planning) lg.keyer.deadlineMicros = std::max(lg.keyer.deadlineMicros, lg.platform.monotonicMicros());
    KeyDown(lg);
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    for (int u = elements[i] == '3' ? 3 : 1; u > 1; --u) UnitWait(lg, timing, watch);
    KeyingWait(lg, timing.currentUnit);
    KeyUp(lg);
    WatchKeyboard(lg, timing, watch);
    KeyingWait(lg, timing.currentUnit);
    if (i + 1 < elements.size()) KeyDown(lg);
    WatchKeyboard(lg, timing, watch);
  }
  if (!planning) PollShownClock(lg);
  UnitWait(lg, timing, watch);
  UnitWait(lg, timing, watch);
  if (!planning && lg.entry.callChanged) {
    RefreshCallDisplay(lg);
    lg.entry.callChanged = false;
  }
}

void KeyTypedCharacter(Logger& lg, uint8_t ch, int unit) {
  StartKeyingClock(lg);
  for (char element : MorseElements(lg.keyer.morse, ch)) {
    KeyDown(lg);
    KeyingWait(lg, (element == '3' ? 3 : 1) * unit - 5);
    KeyUp(lg);
    KeyingWait(lg, unit - 3);
  }
  KeyingWait(lg, 2 * unit - 10);
}

void DrawSpeed(Logger& lg) {
  const std::string label(kSpeedTable[lg.keyer.settings.speedStep].label);
  ClearArea(lg.screen, area::kSpeedLabel, kHintColors);
  PutArea(lg.screen, area::kSpeedLabel, " " + label + " WpM");
}

void StepSpeed(Logger& lg, SpeedChange direction) {
  KeyerSettings& s = lg.keyer.settings;
  s.speedStep = static_cast<uint8_t>(std::clamp<int>(s.speedStep, 1, kSpeedSteps));
  if (direction == SpeedChange::Faster && s.speedStep > 1) --s.speedStep;
  if (direction == SpeedChange::Slower && s.speedStep < kSpeedSteps) ++s.speedStep;
  s.unit = kSpeedTable[s.speedStep].unitMs;
  KeyerInUse(lg).setSpeed(lg);
  DrawSpeed(lg);
}

// The keys typed while a message is keyed with watch on, by the command table: Esc stops, Enter,
// the message keys and the function keys queue a command, call and number characters and the
// cursor keys edit the entry line, and the speed keys change the speed from the next unit wait.
// Any ordinary key stops the auto-CQ.
void WatchedKey(Logger& lg, SendTiming& timing) {
  Key k = ReadPcKey(lg.platform);
  if (!IsExtended(k)) k = std::toupper(k);
  NoteTypedKey(lg, k);
  if (RunWhileSending(lg, k) == WhileSending::AtOnceNewSpeed) AdoptSpeedChange(lg.keyer.settings, timing);
  if (!IsExtended(k) && lg.keyer.autoCqRunning) lg.entry.stopFlag = true;
}

void InsertAfter(std::string& text, size_t at, std::string_view what) {
  const size_t room = kSendTextLength > text.size() ? kSendTextLength - text.size() : 0;
  text.insert(at + 1, what.substr(0, room));
}

namespace {

bool IsKeyedCharacter(char c) { return c == '"' || (c >= '/' && c <= 'Z'); }

void SpaceRule(Logger& lg, SendTiming& timing) {
  timing.baseUnit = timing.currentUnit = lg.keyer.settings.unit;
  KeyingWait(lg, 3 * timing.currentUnit);
  timing.currentUnit = timing.textUnit;
}

bool MessageEnded(const Logger& lg, const MessageCursor& c) {
  return !c.inCall && (c.i >= c.text.size() || lg.entry.stopFlag);
}

// One step of the message: a rule character, a keyed character, a character of the call field or
// the unit after the call field.
void KeyMessageStep(Logger& lg, MessageCursor& c, bool watch) {
  if (c.inCall) {
    if (c.j < lg.entry.callField.size() && !lg.entry.stopFlag) {
      KeyCharacter(lg, static_cast<uint8_t>(lg.entry.callField[c.j++]), c.timing, watch);
      return;
    }
    UnitWait(lg, c.timing, watch);
    c.inCall = false;
    ++c.i;
    return;
  }
  const char ch = c.text[c.i];
  if (ch == ' ') {
    SpaceRule(lg, c.timing);
  } else if (ch == '@') {
    c.timing.currentUnit = c.timing.baseUnit;
    if (!lg.entry.callField.empty() && !lg.entry.thanking) {
      c.inCall = true;
      c.j = 0;
      return;
    }
    InsertAfter(c.text, c.i, lg.entry.lastQso.call);
  } else if (ch == '$' || ch == '#') {
    c.timing.currentUnit = c.timing.baseUnit;
  } else if (ch == '+') {
    PlusRule(c.timing);
  } else if (ch == '-') {
    MinusRule(lg.keyer.settings, c.timing);
  } else if (IsKeyedCharacter(ch)) {
    KeyCharacter(lg, static_cast<uint8_t>(ch), c.timing, watch);
  }
  ++c.i;
}

// Where the plan stands after each step, and the deadline that step ends on.
struct PlannedStep {
  MessageCursor cursor;
  int64_t deadlineMicros;
};

// The rest of the message from c keyed ahead in no time, as things are now (the call field, the
// stop flag): the steps of the line into steps, where it stands after each of its steps returned.
std::vector<PlannedStep> PlanMessage(Logger& lg, MessageCursor c, std::vector<KeyLineStep>& steps) {
  const int64_t start = lg.keyer.deadlineMicros;
  const bool callChanged = lg.entry.callChanged;
  std::vector<PlannedStep> plan;
  steps.clear();
  lg.keyer.plannedSteps = &steps;
  while (!MessageEnded(lg, c)) {
    KeyMessageStep(lg, c, false);
    plan.push_back({c, lg.keyer.deadlineMicros});
  }
  EndTransmission(lg);
  lg.keyer.plannedSteps = nullptr;
  lg.keyer.deadlineMicros = start;
  lg.entry.callChanged = callChanged;
  return plan;
}

// Waits until the monotonic deadline; with watch, the keyboard is looked at every unit, as while the
// entry cycle keys the line itself. True when a watched key was served.
bool WatchUntil(Logger& lg, int64_t deadline, SendTiming& timing, bool watch) {
  bool served = false;
  for (;;) {
    if (watch && EntryKeyPressed(lg)) {
      WatchedKey(lg, timing);
      served = true;
      continue;
    }
    const int64_t now = lg.platform.monotonicMicros();
    if (now >= deadline) return served;
    const int64_t unit = int64_t{std::max<int>(timing.currentUnit, 1)} * 1000;
    lg.platform.delayUntil(watch ? std::min(deadline, now + unit) : deadline);
  }
}

// The message handed to the line's thread as a plan and followed: the entry cycle waits for the end
// of each planned step (the platform's lead before it), serving the watched keys, the clock and the
// call display meanwhile. After a watched key the rest is planned again from the next step that is
// still the lead ahead (a speed change applies from there); a step already due stays as planned.
void FollowPlannedMessage(Logger& lg, MessageCursor c, bool watch) {
  std::vector<KeyLineStep> steps;
  std::vector<PlannedStep> plan = PlanMessage(lg, c, steps);
  lg.platform.portPlan(lg.keyer.deadlineMicros, steps);
  bool replan = false, speedChanged = false;
  size_t k = 0;
  while (k < plan.size()) {
    const PlannedStep& next = plan[k++];
    SendTiming watched = c.timing;
    replan |= WatchUntil(lg, next.deadlineMicros - lg.platform.keyLeadMicros, watched, watch);
    speedChanged |= watched.baseUnit != c.timing.baseUnit || watched.currentUnit != c.timing.currentUnit ||
                    watched.textUnit != c.timing.textUnit;
    PollShownClock(lg);
    if (lg.entry.callChanged) {
      RefreshCallDisplay(lg);
      lg.entry.callChanged = false;
    }
    c = next.cursor;
    lg.keyer.deadlineMicros = next.deadlineMicros;
    if (!replan || k == plan.size()) continue;
    if (next.deadlineMicros - lg.platform.keyLeadMicros < lg.platform.monotonicMicros()) continue;  // behind: catch up first
    if (speedChanged) AdoptSpeedChange(lg.keyer.settings, c.timing);
    plan = PlanMessage(lg, c, steps);
    lg.platform.portPlan(lg.keyer.deadlineMicros, steps);
    k = 0;
    replan = speedChanged = false;
  }
}

}  // namespace

void KeyMessageText(Logger& lg, std::string text, bool watch) {
  MessageCursor c;
  c.text = std::move(text);
  c.timing = StartTiming(lg.keyer.settings);
  lg.entry.stopFlag = false;
  if (lg.platform.portPlan) {
    FollowPlannedMessage(lg, std::move(c), watch);
    return;
  }
  while (!MessageEnded(lg, c)) KeyMessageStep(lg, c, watch);
  EndTransmission(lg);
}

}  // namespace euhfc
