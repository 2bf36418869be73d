// The keyer room on its own: a message keyed from a KeyerState, the headless platform and an entry
// state, with no Logger; the top's watch is a plain record of hooks here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entry.h"
#include "keyer/keyer.h"
#include "keyer/keying.h"
#include "keyer/morse.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace euhfc::test {
namespace {

struct LineSpan {
  uint8_t value;
  double ms;
  bool operator==(const LineSpan&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LineSpan& s) {
  return os << "{0x" << std::hex << int(s.value) << std::dec << ", " << s.ms << "}";
}

// The COM1 line as the times each value stood, the last one until now.
std::vector<LineSpan> Spans(const Headless& h) {
  std::vector<LineSpan> spans;
  for (size_t i = 0; i < h.portWrites.size(); ++i) {
    const int64_t until = i + 1 < h.portWrites.size() ? h.portWrites[i + 1].micros : h.nowMicros;
    spans.push_back({h.portWrites[i].value, (until - h.portWrites[i].micros) / 1000.0});
  }
  return spans;
}

struct Room {
  Headless headless;
  Platform platform;
  KeyerState keyer;
  EntryState entry;
  Room() {
    InstallHeadless(platform, headless);
    BuildMorseTable(keyer.morse);
    SelectKeyingPort(keyer, platform, 1);  // COM1: idle 0x00, PTT 0x02, key 0x03
    keyer.settings.pttDelayMs = 20;
  }
};

// At 24 WpM a unit is 40 ms: a dash is 3 units, the gap inside a character 1, a character ends
// with 3 units up; "@" keys the call field as it stands.
TEST(KeyerRoom, KeysAMessageWithoutTheLogger) {
  Room r;
  r.entry.callField = "E";
  MessageSend s{r.keyer, r.platform, r.entry, {}};
  StartTransmission(r.keyer, r.platform);
  KeyMessageText(s, "T@");
  EXPECT_EQ(Spans(r.headless), (std::vector<LineSpan>{{0x00, 0},
                                                      {0x02, 20},
                                                      {0x03, 120},
                                                      {0x02, 120},
                                                      {0x03, 40},
                                                      {0x02, 160},  // the unit after the call field
                                                      {0x00, 0}}));
  EXPECT_EQ(r.headless.toneHz, 0);
}

// One key waiting after the first unit of "TT": the hook serves it and says what it did; the
// message goes on from there (at the new unit for a speed key) or ends after the character for a
// stop. The clock is polled between characters and the call display renewed after the character
// during which the served key changed the call field.
TEST(KeyerRoom, AWatchedKeyComesBackAsNewsAndTheMessageResumes) {
  struct Case {
    std::string name;
    WatchNews news;
    bool stops;
    std::vector<LineSpan> spans;
    int clockPolls;
  };
  const std::vector<Case> cases = {
      {"a key served", WatchNews::Served, false,
       {{0x00, 0}, {0x02, 20}, {0x03, 120}, {0x02, 120}, {0x03, 120}, {0x02, 120}, {0x00, 0}}, 2},
      // Step 12 is 37 ms: the dash's two units left, the gap and the second T go at it.
      {"a speed key", WatchNews::NewSpeed, false,
       {{0x00, 0}, {0x02, 20}, {0x03, 114}, {0x02, 111}, {0x03, 111}, {0x02, 111}, {0x00, 0}}, 2},
      {"Esc", WatchNews::Served, true, {{0x00, 0}, {0x02, 20}, {0x03, 120}, {0x02, 120}, {0x00, 0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room r;
    int served = 0, polls = 0, callShown = 0;
    MessageSend s{r.keyer, r.platform, r.entry, {}};
    s.watch.on = true;
    s.watch.keyWaiting = [&] { return served == 0; };
    s.watch.serveKey = [&] {
      ++served;
      r.entry.callChanged = true;  // as a typed call character does
      if (c.news == WatchNews::NewSpeed) {
        r.keyer.settings.speedStep = 12;
        r.keyer.settings.unit = kSpeedTable[12].unitMs;
      }
      if (c.stops) r.entry.stopFlag = true;
      return c.news;
    };
    s.watch.pollClock = [&] { ++polls; };
    s.watch.showCall = [&] { ++callShown; };
    StartTransmission(r.keyer, r.platform);
    KeyMessageText(s, "TT");
    EXPECT_EQ(Spans(r.headless), c.spans);
    EXPECT_EQ(served, 1);
    EXPECT_EQ(polls, c.clockPolls);
    EXPECT_EQ(callShown, 1);
    EXPECT_FALSE(r.entry.callChanged);
  }
}

// Without the watch the keys wait: the hooks are never asked.
TEST(KeyerRoom, WatchOffAsksNoKey) {
  Room r;
  bool asked = false;
  MessageSend s{r.keyer, r.platform, r.entry, {}};
  s.watch.keyWaiting = [&] { return asked = true; };
  StartTransmission(r.keyer, r.platform);
  KeyMessageText(s, "E");
  EXPECT_FALSE(asked);
  EXPECT_EQ(Spans(r.headless), (std::vector<LineSpan>{{0x00, 0}, {0x02, 20}, {0x03, 40}, {0x02, 120}, {0x00, 0}}));
}

}  // namespace
}  // namespace euhfc::test
