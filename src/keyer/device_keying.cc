#include "keyer/device_keying.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "keyer/cw_screen.h"
#include "keyer/messages.h"
#include "keyer/morse.h"
#include "platform/cw_device.h"
#include "platform/platform.h"

namespace euhfc {

namespace {

constexpr int kLowestWpm = 4, kHighestWpm = 99;  // each device clamps to its own range
constexpr int kWaitStepMs = 5;
constexpr int64_t kSlackMicros = 2'000'000;
constexpr std::string_view kDeviceAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/?";

// The range from '/' to 'Z' also takes in signs such as ':' and '<'; DeviceCharacter gives 0 for
// those without a twin, and Put drops them.
bool IsKeyedCharacter(char c) { return c == '"' || (c >= '/' && c <= 'Z'); }

// The units a device keys a character in, its gap after it included: a word space adds 4 to the 3
// after the character before it.
int DeviceUnits(const MorseTable& morse, char c) {
  if (c == ' ') return 4;
  int units = 2;
  for (char element : MorseElements(morse, static_cast<uint8_t>(c))) units += element == '3' ? 4 : 2;
  return units;
}

// Text runs of one speed each, handed to the device as each run ends; beside them the sending
// line's text and when each of its characters will have gone out, from the PTT lead on.
struct RunQueue {
  CwDevice& device;
  const MorseTable& morse;
  std::string text;
  int unit = -1;
  int64_t longestMicros = 0;  // the time the runs could take at most (22 units a character: "0")
  std::string shown;
  std::vector<int64_t> shownEnds;
  int64_t atMicros = 0;
  void Put(char c, int atUnit) {
    if (c == 0) return;
    if (atUnit != unit) Flush();
    unit = atUnit;
    text += c;
    longestMicros += int64_t{22} * std::max(atUnit, 1) * 1000;
    atMicros += int64_t{DeviceUnits(morse, c)} * std::max(atUnit, 0) * 1000;
    if (c == ' ' && shown.empty()) return;  // a queued message's leading word space
    shown += c;
    shownEnds.push_back(atMicros);
  }
  // The characters gone out after elapsed microseconds of the message.
  size_t SentBy(int64_t elapsed) const {
    return static_cast<size_t>(std::upper_bound(shownEnds.begin(), shownEnds.end(), elapsed) - shownEnds.begin());
  }
  void Flush() {
    if (!text.empty()) device.send(text, UnitWpm(unit));
    text.clear();
  }
};

// What the device said while a message is keyed: a break-in stops it, the pot's speed is shown.
void ApplyNews(MessageSend& m, CwDevice& d);

}  // namespace

int UnitWpm(int unitMs) { return DeviceWpm(unitMs, kLowestWpm, kHighestWpm); }

int StepOfWpm(int wpm) {
  // Index 0 of the table is an empty entry, so the search begins at 1; on a tie the strict
  // comparison keeps the lower, faster step.
  int best = 1;
  for (int step = 1; step <= kSpeedSteps; ++step)
    if (std::abs(UnitWpm(kSpeedTable[step].unitMs) - wpm) < std::abs(UnitWpm(kSpeedTable[best].unitMs) - wpm))
      best = step;
  return best;
}

char DeviceCharacter(const MorseTable& morse, uint8_t ch) {
  if (ch == '"' || ch == '\'') return '"';
  if (kDeviceAlphabet.find(static_cast<char>(ch)) != std::string_view::npos) return static_cast<char>(ch);
  const std::string_view elements = MorseElements(morse, ch);
  if (elements.empty()) return 0;
  // The first character of the alphabet with equal elements wins.
  for (char c : kDeviceAlphabet)
    if (MorseElements(morse, static_cast<uint8_t>(c)) == elements) return c;
  return 0;
}

void DeviceSendMessage(MessageSend& m, std::string text) {
  Platform& p = m.platform;
  EntryState& e = m.entry;
  CwDevice& d = *p.keyerDevice;
  const KeyerSettings& s = m.keyer.settings;
  d.configure(s.pttDelayMs, s.sidetoneOn);
  SendTiming timing = StartTiming(s);
  RunQueue runs{d, m.keyer.morse, "", -1, 0, "", {}, int64_t{s.pttDelayMs} * 1000};
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      // The word space goes at the set speed; the text after it at the text unit.
      timing.baseUnit = timing.currentUnit = s.unit;
      runs.Put(' ', timing.currentUnit);
      timing.currentUnit = timing.textUnit;
    } else if (c == '@') {
      timing.currentUnit = timing.baseUnit;
      if (e.callField.empty() || e.thanking) {
        text.insert(i + 1, std::string_view(e.lastQso.call).substr(0, kSendTextLength - std::min(kSendTextLength, text.size())));
      } else {
        for (char k : e.callField)
          runs.Put(DeviceCharacter(m.keyer.morse, static_cast<uint8_t>(k)), timing.currentUnit);
      }
    } else if (c == '$' || c == '#') {
      timing.currentUnit = timing.baseUnit;
    } else if (c == '+') {
      PlusRule(timing);
    } else if (c == '-') {
      MinusRule(s, timing);
    } else if (IsKeyedCharacter(c)) {
      runs.Put(DeviceCharacter(m.keyer.morse, static_cast<uint8_t>(c)), timing.currentUnit);
    }
  }
  runs.Flush();
  e.stopFlag = false;
  const int64_t queued = p.monotonicMicros();
  size_t sent = 0;
  DrawSendingLine(p.screen, s, runs.shown, sent);
  // A device that stops answering (unplugged, a lost echo) ends the message when it would have ended
  // at the latest, so that the QSO cycle goes on.
  const int64_t giveUp = p.monotonicMicros() + runs.longestMicros + int64_t{s.pttDelayMs} * 1000 + kSlackMicros;
  while (!e.stopFlag && d.sending() && p.monotonicMicros() < giveUp) {
    const SendWatch& w = m.watch;
    if (w.on && w.keyWaiting && w.keyWaiting()) {
      e.callChanged = false;
      if (w.serveKey && w.serveKey() == WatchNews::NewSpeed) AdoptSpeedChange(s, timing);
      if (e.callChanged && w.showCall) w.showCall();
      e.callChanged = false;
    } else if (w.on && w.waitForKey) {
      (void)w.waitForKey(kWaitStepMs);
    } else {
      Delay(p, kWaitStepMs);
    }
    ApplyNews(m, d);
    if (const size_t now = runs.SentBy(p.monotonicMicros() - queued); now != sent) {
      sent = now;
      DrawSendingLine(p.screen, s, runs.shown, sent);
    }
    if (w.pollClock) w.pollClock();
  }
  if (e.stopFlag) d.stop();
  ClearSendingLine(p.screen, s);
}

void DeviceKeyTyped(KeyerState& k, Platform& p, uint8_t ch, int unit) {
  CwDevice& d = *p.keyerDevice;
  const char c = ch == ' ' ? ' ' : DeviceCharacter(k.morse, ch);
  if (c != 0) d.send(std::string(1, c), UnitWpm(unit));
}

void WaitForDevice(Platform& p) {
  CwDevice& d = *p.keyerDevice;
  const int64_t giveUp = p.monotonicMicros() + kSlackMicros;
  while (d.sending() && p.monotonicMicros() < giveUp) Delay(p, kWaitStepMs);
}

namespace {

void ApplyNews(MessageSend& m, CwDevice& d) {
  const KeyerNews news = ApplyDeviceNews(m.keyer, d);
  if (news.breakIn) m.entry.stopFlag = true;
  if (news.newSpeed) DrawSpeed(m.platform.screen, m.keyer.settings);
}

}  // namespace

KeyerNews ApplyDeviceNews(KeyerState& k, CwDevice& d) {
  const CwDeviceNews news = d.news();
  if (news.potWpm == 0) return {news.breakIn, false};
  KeyerSettings& s = k.settings;
  s.speedStep = static_cast<uint8_t>(StepOfWpm(news.potWpm));
  s.unit = kSpeedTable[s.speedStep].unitMs;
  d.setSpeed(UnitWpm(s.unit));
  return {news.breakIn, true};
}

}  // namespace euhfc
