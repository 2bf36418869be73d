#include <gtest/gtest.h>

#include "operating/entry_line.h"
#include "keyer/keyer_fixture.h"
#include "operating/sending.h"
#include "platform/keying_lines.h"

namespace euhfc::test {
namespace {

void SetStep(Logger& lg, int step) {
  lg.keyer.settings.speedStep = static_cast<uint8_t>(step);
  lg.keyer.settings.unit = kSpeedTable[step].unitMs;
}

struct CharCase {
  const char* name;
  int step;
  uint8_t ch;
  std::vector<Span> spans;  // after the idle write of the port selection
  double totalMs;
};

TEST(KeyCharacter, ElementsGapsAndTrailingUnits) {
  const CharCase cases[] = {
      {"E at 24 WpM", 13, 'E', {{0x03, 40}, {0x02, 120}}, 160},
      {"0 at 48 WpM",
       1,
       '0',
       {{0x03, 60}, {0x02, 20}, {0x03, 60}, {0x02, 20}, {0x03, 60}, {0x02, 20}, {0x03, 60}, {0x02, 20},
        {0x03, 60}, {0x02, 60}},
       440},
      {"understood sign", 13, '"', {{3, 40}, {2, 40}, {3, 40}, {2, 40}, {3, 40}, {2, 40}, {3, 120}, {2, 40},
                                    {3, 40}, {2, 120}}, 560},
      {"colon has no Morse", 13, ':', {}, 80},
      {"lower case is not keyed", 13, 'a', {}, 0},
      {"exclamation mark is below the table", 13, '!', {}, 0},
      {"Cyrillic is beyond Z for messages", 13, 0x80, {}, 0},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyerRig rig;
    SetStep(rig.lg(), c.step);
    SelectKeyingPort(rig.lg(), 1);
    SendTiming t = StartTiming(rig.lg().keyer.settings);
    rig.headless.portWrites.erase(rig.headless.portWrites.begin());  // the idle pattern
    KeyCharacter(rig.lg(), c.ch, t, false);
    EXPECT_EQ(LineSpans(rig.headless, rig.headless.nowMicros), c.spans);
    EXPECT_DOUBLE_EQ(rig.NowMs(), c.totalMs);
  }
}

TEST(KeyCharacter, SidetoneFollowsTheKeyAndCanBeOff) {
  KeyerRig rig;
  SelectKeyingPort(rig.lg(), 1);
  SendTiming t = StartTiming(rig.lg().keyer.settings);
  KeyCharacter(rig.lg(), 'A', t, false);
  ASSERT_EQ(rig.headless.tones.size(), 4u);
  EXPECT_EQ(rig.headless.tones[0].hz, 544);
  EXPECT_EQ(ToneSpans(rig.headless, rig.headless.nowMicros), (std::vector<double>{40, 40, 120, 120}));

  KeyerRig quiet;
  quiet.lg().keyer.settings.sidetoneOn = false;
  SelectKeyingPort(quiet.lg(), 1);
  SendTiming q = StartTiming(quiet.lg().keyer.settings);
  KeyCharacter(quiet.lg(), 'A', q, false);
  EXPECT_TRUE(quiet.headless.tones.empty());
  EXPECT_EQ(quiet.headless.portWrites.size(), 5u);  // idle, then two elements
}

TEST(KeyCharacter, NoneKeysNothingButSoundsTheSidetone) {
  KeyerRig rig;
  SelectKeyingPort(rig.lg(), kPortNone);
  EXPECT_EQ(rig.lg().keyer.port.address, 0);
  SendTiming t = StartTiming(rig.lg().keyer.settings);
  StartTransmission(rig.lg());
  KeyCharacter(rig.lg(), 'N', t, false);
  EndTransmission(rig.lg());
  EXPECT_TRUE(rig.headless.portWrites.empty());
  EXPECT_EQ(ToneSpans(rig.headless, rig.headless.nowMicros), (std::vector<double>{120, 40, 40, 120}));
}

TEST(KeyCharacter, AbsentPortIsSkippedAndItsReasonKept) {
  KeyerRig rig;
  rig.platform.resolvePort = [](int choice, std::string* why) -> uint16_t {
    if (choice != 2) return kPortRegister[choice];
    *why = "No access to /dev/ttyS1: join group dialout";
    return 0;
  };
  SelectKeyingPort(rig.lg(), 2);
  EXPECT_EQ(rig.lg().keyer.port.address, 0);
  EXPECT_EQ(rig.lg().keyer.port.reason, "No access to /dev/ttyS1: join group dialout");
  SendTiming t = StartTiming(rig.lg().keyer.settings);
  KeyCharacter(rig.lg(), 'E', t, false);
  RestoreKeyingPort(rig.lg());
  EXPECT_TRUE(rig.headless.portWrites.empty());
  EXPECT_EQ(rig.headless.tones.size(), 2u);
  SelectKeyingPort(rig.lg(), 1);
  EXPECT_EQ(rig.lg().keyer.port.reason, "");
}

TEST(SelectKeyingPort, ParallelPatternsCarryTheUpperBitsOfTheRegister) {
  struct Case {
    int choice;
    uint16_t address;
    uint8_t read, idle, ptt, key;
  };
  const Case cases[] = {
      {5, 0x37A, 0xE4, 0xE8, 0xED, 0xE5},
      {6, 0x27A, 0xE4, 0xE8, 0xED, 0xE5},
      {5, 0x37A, 0x0F, 0x08, 0x0D, 0x05},
      {1, 0x3FC, 0xFF, 0x00, 0x02, 0x03},  // COM patterns never depend on the value read
      {2, 0x2FC, 0x0B, 0x00, 0x02, 0x03},
      {3, 0x3EC, 0x00, 0x00, 0x02, 0x03},
      {4, 0x2EC, 0x03, 0x00, 0x02, 0x03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    KeyerRig rig;
    rig.headless.portRegisters[c.address] = c.read;
    SelectKeyingPort(rig.lg(), c.choice);
    const KeyingPort& port = rig.lg().keyer.port;
    EXPECT_EQ(port.address, c.address);
    EXPECT_EQ(port.savedValue, c.read);
    EXPECT_EQ(port.idlePattern, c.idle);
    EXPECT_EQ(port.pttPattern, c.ptt);
    EXPECT_EQ(port.keyPattern, c.key);
    ASSERT_EQ(rig.headless.portWrites.size(), 1u);
    EXPECT_EQ(rig.headless.portWrites[0].value, c.idle);

    StartTransmission(rig.lg());
    KeyDown(rig.lg());
    KeyUp(rig.lg());
    EndTransmission(rig.lg());
    RestoreKeyingPort(rig.lg());
    std::vector<uint8_t> values;
    for (const PortWrite& w : rig.headless.portWrites) values.push_back(w.value);
    // A serial line goes back without key and PTT; a parallel port gets its register back.
    const uint8_t restored = c.choice <= 4 ? (c.read & ~0x03) : c.read;
    EXPECT_EQ(values, (std::vector<uint8_t>{c.idle, c.ptt, c.key, c.ptt, c.idle, restored}));
  }
}

TEST(SelectKeyingPort, LeavingAPortForAnotherPutsItsValueBack) {
  KeyerRig rig;
  rig.headless.portRegisters[0x37A] = 0xE4;
  rig.headless.portRegisters[0x3FC] = 0x0B;
  SelectKeyingPort(rig.lg(), 5);
  SelectKeyingPort(rig.lg(), 1);
  SelectKeyingPort(rig.lg(), 7);
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  for (const PortWrite& w : rig.headless.portWrites) writes.push_back({w.address, w.value});
  EXPECT_EQ(writes, (std::vector<std::pair<uint16_t, uint8_t>>{
                        {0x37A, 0xE8}, {0x37A, 0xE4}, {0x3FC, 0x00}, {0x3FC, 0x08}}));
  EXPECT_EQ(rig.lg().keyer.port.savedValue, 0);
}

TEST(Transmission, PttDelayBeforeTheFirstElementAndNoTail) {
  KeyerRig rig;
  SelectKeyingPort(rig.lg(), 1);
  rig.lg().keyer.settings.pttDelayMs = 20;
  SendTiming t = StartTiming(rig.lg().keyer.settings);
  StartTransmission(rig.lg());
  KeyCharacter(rig.lg(), 'T', t, false);
  EndTransmission(rig.lg());
  EXPECT_EQ(LineSpans(rig.headless, rig.headless.nowMicros + 1000),
            (std::vector<Span>{{0x00, 0}, {0x02, 20}, {0x03, 120}, {0x02, 120}, {0x00, 1}}));
  EXPECT_EQ(rig.headless.toneHz, 0);
}

TEST(KeyCharacter, EscDuringTheFirstDashOfQFinishesTheCharacter) {
  KeyerRig rig("WAIT 50 ESC");
  SelectKeyingPort(rig.lg(), 1);
  SendTiming t = StartTiming(rig.lg().keyer.settings);
  KeyCharacter(rig.lg(), 'Q', t, true);
  EXPECT_TRUE(rig.lg().entry.stopFlag);
  // Q = dash dash dot dash: 3+1+3+1+1+1+3+1 units, then 2 more.
  EXPECT_DOUBLE_EQ(rig.NowMs(), 16 * 40);
  EXPECT_EQ(rig.headless.portWrites.size(), 9u);
}

TEST(KeyCharacter, UpDuringADashShortensItsRemainingUnits) {
  KeyerRig rig("WAIT 10 UP");
  SelectKeyingPort(rig.lg(), 1);
  rig.headless.portWrites.clear();
  SendTiming t = StartTiming(rig.lg().keyer.settings);
  KeyCharacter(rig.lg(), 'T', t, true);
  EXPECT_EQ(rig.lg().keyer.settings.speedStep, 12);
  EXPECT_EQ(t.baseUnit, 37);
  EXPECT_EQ(LineSpans(rig.headless, rig.headless.nowMicros),
            (std::vector<Span>{{0x03, 40 + 37 + 37}, {0x02, 3 * 37}}));
  EXPECT_EQ(TextAt(rig.lg().screen, 70, 22, 9), " 32 WpM  ");  // 37 ms
}

TEST(KeyCharacter, WatchedFunctionKeysQueueTheLastOne) {
  KeyerRig rig("WAIT 10 F2 WAIT 10 F3 WAIT 10 INS");
  SelectKeyingPort(rig.lg(), 1);
  SendTiming t = StartTiming(rig.lg().keyer.settings);
  KeyCharacter(rig.lg(), 'O', t, true);
  EXPECT_EQ(rig.lg().entry.pendingCommand, PendingCommand::Ins);
  EXPECT_FALSE(rig.lg().entry.stopFlag);
}

TEST(SendTimingRules, HalfBaudPlusAndMinus) {
  KeyerSettings s;
  SendTiming t = StartTiming(s);
  EXPECT_EQ(t.textUnit, 40);
  EXPECT_EQ(t.currentUnit, 40);
  s.halfBaud = true;
  t = StartTiming(s);
  EXPECT_EQ(t.baseUnit, 40);
  EXPECT_EQ(t.textUnit, 26);
  EXPECT_EQ(t.currentUnit, 26);

  std::vector<int> units;
  for (int i = 0; i < 8; ++i) {
    units.push_back(t.baseUnit);
    PlusRule(t);
  }
  units.push_back(t.baseUnit);
  EXPECT_EQ(units, (std::vector<int>{40, 26, 16, 10, 6, 4, 2, 0, 0}));
  EXPECT_EQ(t.textUnit, 0);
  MinusRule(s, t);
  EXPECT_EQ(t.baseUnit, 40);
  EXPECT_EQ(t.textUnit, 40);
  EXPECT_EQ(t.currentUnit, 40);

  SendTiming fast{20, 20, 20};
  PlusRule(fast);
  EXPECT_EQ(fast.baseUnit, 12);  // half-baud of 20 would be 13
  EXPECT_EQ(HalfBaudUnit(20), 13);
}

TEST(KeyCharacter, ZeroUnitKeysWithoutTime) {
  KeyerRig rig;
  SelectKeyingPort(rig.lg(), 1);
  SendTiming t{0, 0, 0};
  KeyCharacter(rig.lg(), 'H', t, true);
  EXPECT_EQ(rig.headless.nowMicros, 0);
  EXPECT_EQ(rig.headless.portWrites.size(), 9u);
}

TEST(KeyTypedCharacter, FixedCorrections) {
  struct Case {
    int unit;
    uint8_t ch;
    std::vector<Span> spans;
    double totalMs;
  };
  const Case cases[] = {
      {40, 'E', {{0x03, 35}, {0x02, 37 + 70}}, 142},
      {20, 'T', {{0x03, 55}, {0x02, 17 + 30}}, 102},
      {20, 'E', {{0x03, 15}, {0x02, 17 + 30}}, 62},
      {40, '#', {}, 70},  // no Morse: only the character gap
      {40, 0x80, {{0x03, 35}, {0x02, 37}, {0x03, 115}, {0x02, 37 + 70}}, 294},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    KeyerRig rig;
    SelectKeyingPort(rig.lg(), 1);
    rig.headless.portWrites.clear();
    KeyTypedCharacter(rig.lg(), c.ch, c.unit);
    EXPECT_EQ(LineSpans(rig.headless, rig.headless.nowMicros), c.spans);
    EXPECT_DOUBLE_EQ(rig.NowMs(), c.totalMs);
  }
}

TEST(StepSpeed, StepsStopAtTheEndsAndTheDisplayFollows) {
  struct Case {
    int from;
    SpeedChange direction;
    int to, unit;
    const char* shown;
  };
  const Case cases[] = {
      // The PARIS WpM of the unit (1200 / unit, halves up), not the step's label.
      {13, SpeedChange::Faster, 12, 37, " 32 WpM  "}, {13, SpeedChange::Slower, 14, 45, " 27 WpM  "},
      {13, SpeedChange::None, 13, 40, " 30 WpM  "},   {1, SpeedChange::Faster, 1, 20, " 60 WpM  "},
      {22, SpeedChange::Slower, 22, 160, " 8 WpM   "}, {17, SpeedChange::None, 17, 59, " 20 WpM  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    KeyerRig rig;
    rig.lg().keyer.settings.speedStep = static_cast<uint8_t>(c.from);
    const Screen before = rig.lg().screen;
    StepSpeed(rig.lg(), c.direction);
    EXPECT_EQ(rig.lg().keyer.settings.speedStep, c.to);
    EXPECT_EQ(rig.lg().keyer.settings.unit, c.unit);
    const Screen& s = rig.lg().screen;
    EXPECT_EQ(TextAt(s, 70, 22, 9), c.shown);
    EXPECT_EQ(TextColorAt(s, 71, 22), 3);
    EXPECT_EQ(BackColorAt(s, 78, 22), 0);
    // The label is drawn beside the entry line: the operator's cursor and the colours stay.
    EXPECT_EQ(s.attr, before.attr);
    EXPECT_EQ(s.cursorCol, before.cursorCol);
    EXPECT_EQ(s.cursorRow, before.cursorRow);
  }
}

// The keying clock: work at a unit is absorbed; an overrun lengthens one unit only.
TEST(KeyingClock, WorkAtAUnitIsAbsorbedAndAnOverrunDoesNotCarry) {
  for (int64_t pollCost : {3000, 50000}) {
    SCOPED_TRACE(pollCost);
    KeyerRig rig;
    auto keyPressed = rig.platform.keyPressed;
    rig.platform.keyPressed = [&rig, keyPressed, pollCost] {
      rig.headless.nowMicros += pollCost;  // the poll itself takes time
      return keyPressed();
    };
    SelectKeyingPort(rig.lg(), 1);
    rig.headless.portWrites.clear();
    SendTiming t = StartTiming(rig.lg().keyer.settings);
    StartKeyingClock(rig.lg());
    KeyCharacter(rig.lg(), 'I', t, true);
    std::vector<Span> spans = LineSpans(rig.headless, rig.lg().keyer.deadlineMicros);
    ASSERT_EQ(spans.size(), 4u);
    if (pollCost < 40000) {
      EXPECT_EQ(spans, (std::vector<Span>{{3, 40}, {2, 40}, {3, 40}, {2, 120}}));
    } else {
      // A unit whose poll took 50 ms lasts 50 ms; none is shortened to catch up.
      EXPECT_EQ(spans, (std::vector<Span>{{3, 40}, {2, 50}, {3, 50}, {2, 150}}));
    }
  }
}

}  // namespace
}  // namespace euhfc::test

namespace euhfc::test {
namespace {

TEST(KeyingClock, WorkBetweenCharactersLengthensTheGapNotTheNextElement) {
  KeyerRig rig;
  SelectKeyingPort(rig.lg(), 1);
  rig.headless.portWrites.clear();
  SendTiming t = StartTiming(rig.lg().keyer.settings);
  StartKeyingClock(rig.lg());
  KeyCharacter(rig.lg(), 'E', t, false);
  rig.headless.nowMicros += 5000;  // the message loop and a redraw between the characters
  KeyCharacter(rig.lg(), 'E', t, false);
  EXPECT_EQ(LineSpans(rig.headless, rig.lg().keyer.deadlineMicros),
            (std::vector<Span>{{3, 40}, {2, 125}, {3, 40}, {2, 120}}));
}

}  // namespace
}  // namespace euhfc::test

namespace euhfc::test {
namespace {

// The key line handed to a thread of its own: the keyer gives every change as a step at the deadline
// its unit ends on. Here the steps are written into the headless record at their deadlines as soon as
// they are given (what the thread does in real time), so the line and the sidetone must come out
// exactly as when the keyer writes them itself after each wait, while the waits end the lead early.
constexpr int64_t kLeadMicros = 10000;

struct Handed {
  int64_t atMicros, deadlineMicros;
};

void TimeTheLineAhead(KeyerRig& rig, std::vector<Handed>& handed) {
  Headless& h = rig.headless;
  rig.platform.keyLeadMicros = kLeadMicros;
  rig.platform.portDrain = [] {};
  rig.platform.portWriteAt = [&h, &handed](const KeyLineStep& s) {
    handed.push_back({h.nowMicros, s.deadlineMicros});
    const int64_t at = std::max(s.deadlineMicros, h.nowMicros);  // one given late is written at once
    if (s.address != 0) {
      h.portRegisters[s.address] = s.value;
      h.portWrites.push_back({at, s.address, s.value});
    }
    const int hz = s.tone == kToneOff ? 0 : s.tone;
    if (s.tone != kToneKept && hz != h.toneHz && (hz == 0 || hz >= 19)) {
      h.toneHz = hz;
      h.tones.push_back({at, hz});
    }
  };
}

struct AheadCase {
  const char* name;
  const char* script;
  void (*key)(Logger&);
};

void SendQ5(Logger& lg) {
  StartTransmission(lg);
  SendTiming t = StartTiming(lg.keyer.settings);
  KeyCharacter(lg, 'Q', t, false);
  KeyCharacter(lg, '5', t, false);
  EndTransmission(lg);
}

void SendWatchedUntilStopped(Logger& lg) {
  StartTransmission(lg);
  SendTiming t = StartTiming(lg.keyer.settings);
  for (uint8_t c : std::string("QRT TEST")) {
    if (lg.entry.stopFlag) break;
    KeyCharacter(lg, c, t, true);
  }
  EndTransmission(lg);
}

// The keyboard sender with the text typed ahead: each character starts when the one before has ended.
void TypeAhead(Logger& lg) {
  WriteKeyingRegister(lg, lg.keyer.port.pttPattern);
  for (uint8_t c : std::string("TEST")) KeyTypedCharacter(lg, c, 40);
  WriteKeyingRegister(lg, lg.keyer.port.idlePattern);
}

TEST(KeyLineAhead, StepsComeOutAsTheKeyerWritesThemItself) {
  const AheadCase cases[] = {
      {"message", "", SendQ5},
      {"Esc in the first dash of Q", "WAIT 50 ESC", SendWatchedUntilStopped},
      {"Up during the first element", "WAIT 10 UP", SendWatchedUntilStopped},
      {"keyboard sender typed ahead", "", TypeAhead},
  };
  for (const AheadCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyerRig itself(c.script);
    SelectKeyingPort(itself.lg(), 1);
    c.key(itself.lg());

    KeyerRig ahead(c.script);
    std::vector<Handed> handed;
    SelectKeyingPort(ahead.lg(), 1);
    TimeTheLineAhead(ahead, handed);
    c.key(ahead.lg());

    ASSERT_GT(itself.headless.portWrites.size(), 3u);
    ASSERT_EQ(ahead.headless.portWrites.size(), itself.headless.portWrites.size());
    for (size_t i = 0; i < itself.headless.portWrites.size(); ++i) {
      EXPECT_EQ(ahead.headless.portWrites[i].micros, itself.headless.portWrites[i].micros) << i;
      EXPECT_EQ(ahead.headless.portWrites[i].value, itself.headless.portWrites[i].value) << i;
    }
    ASSERT_EQ(ahead.headless.tones.size(), itself.headless.tones.size());
    for (size_t i = 0; i < itself.headless.tones.size(); ++i) {
      EXPECT_EQ(ahead.headless.tones[i].micros, itself.headless.tones[i].micros) << i;
      EXPECT_EQ(ahead.headless.tones[i].hz, itself.headless.tones[i].hz) << i;
    }
    EXPECT_EQ(ahead.lg().keyer.settings.speedStep, itself.lg().keyer.settings.speedStep);
    // Every step after a wait is given the whole lead before it is due; the others (the PTT as the
    // clock starts) at their deadline.
    int early = 0;
    for (const Handed& s : handed) {
      EXPECT_TRUE(s.deadlineMicros - s.atMicros == kLeadMicros || s.deadlineMicros == s.atMicros)
          << s.deadlineMicros - s.atMicros;
      early += s.deadlineMicros - s.atMicros == kLeadMicros;
    }
    EXPECT_GT(early, 2);
  }
}


// The line's thread in virtual time, taking single steps and whole plans: the steps are written in
// the order queued, each at its deadline or when it was given, whichever is later; a plan drops
// every planned step from its start on (a single step stays). A step due before a plan's start is
// written whatever comes, so it is written at once; the rest when the message has been keyed.
struct PlannedLine {
  struct Queued {
    int64_t handed;
    KeyLineStep step;
    bool planned;
  };
  Headless& h;
  std::vector<Queued> queued;
  int64_t lastWrite = 0;
  int plans = 0;

  void Write(const Queued& q) {
    const int64_t at = std::max({q.step.deadlineMicros, q.handed, lastWrite});
    lastWrite = at;
    if (q.step.address != 0) {
      h.portRegisters[q.step.address] = q.step.value;
      h.portWrites.push_back({at, q.step.address, q.step.value});
    }
    const int hz = q.step.tone == kToneOff ? 0 : q.step.tone;
    if (q.step.tone != kToneKept && hz != h.toneHz && (hz == 0 || hz >= 19)) {
      h.toneHz = hz;
      h.tones.push_back({at, hz});
    }
  }
  void WriteBefore(int64_t from) {
    size_t n = 0;
    while (n < queued.size() && queued[n].step.deadlineMicros < from) Write(queued[n++]);
    queued.erase(queued.begin(), queued.begin() + static_cast<ptrdiff_t>(n));
  }
  void WriteAll() { WriteBefore(INT64_MAX); }
};

void TimeTheLineByPlan(KeyerRig& rig, PlannedLine& line) {
  rig.platform.keyLeadMicros = kLeadMicros;
  rig.platform.portDrain = [&line] { line.WriteAll(); };
  rig.platform.portWriteAt = [&line](const KeyLineStep& s) { line.queued.push_back({line.h.nowMicros, s, false}); };
  rig.platform.portPlan = [&line](int64_t from, const std::vector<KeyLineStep>& plan) {
    line.WriteBefore(from);
    std::erase_if(line.queued, [](const PlannedLine::Queued& q) { return q.planned; });
    for (const KeyLineStep& s : plan)
      if (s.deadlineMicros >= from) line.queued.push_back({line.h.nowMicros, s, true});
    ++line.plans;
  };
}

// The entry cycle held up once, at the given key poll, for as long as a redraw to a slow terminal
// blocks in its write.
void HoldUpAtPoll(KeyerRig& rig, int poll, int64_t micros) {
  auto keyPressed = rig.platform.keyPressed;
  auto polls = std::make_shared<int>(0);
  rig.platform.keyPressed = [&rig, keyPressed, polls, poll, micros] {
    if (++*polls == poll) rig.headless.nowMicros += micros;
    return keyPressed();
  };
}

struct PlannedRig : KeyerRig {
  PlannedLine line{headless, {}, 0, 0};
  explicit PlannedRig(const std::string& script, bool planned) : KeyerRig(script) {
    lg().station.ownCall = "DL1ABC";
    lg().entry.callField = "OK1";
    lg().entry.cursor = 4;
    SelectKeyingPort(lg(), 1);
    headless.portWrites.clear();
    if (planned) TimeTheLineByPlan(*this, line);
  }
  void Send(const std::string& text) {
    SendMessage(lg(), text, true);
    if (platform.portDrain) platform.portDrain();
  }
};

void ExpectSameLine(const Headless& got, const Headless& want) {
  ASSERT_EQ(got.portWrites.size(), want.portWrites.size());
  for (size_t i = 0; i < want.portWrites.size(); ++i) {
    EXPECT_EQ(got.portWrites[i].micros, want.portWrites[i].micros) << i;
    EXPECT_EQ(got.portWrites[i].value, want.portWrites[i].value) << i;
  }
  ASSERT_EQ(got.tones.size(), want.tones.size());
  for (size_t i = 0; i < want.tones.size(); ++i) {
    EXPECT_EQ(got.tones[i].micros, want.tones[i].micros) << i;
    EXPECT_EQ(got.tones[i].hz, want.tones[i].hz) << i;
  }
}

TEST(PlannedMessage, ComesOutAsKeyedStepByStep) {
  struct Case {
    const char* name;
    const char* script;
    const char* text;
    int pttDelayMs = 20;
  };
  const Case cases[] = {
      {"CQ with the own call", "", "CQ TEST $ +TEST -K"},
      {"no PTT delay: the PTT and the first element at once", "", "TU", 0},
      {"Esc in the first dash of Q", "WAIT 50 ESC", "QQQ"},
      {"Esc while the call is keyed", "WAIT 700 ESC", "@ TU"},
      {"call corrected while it is keyed", "WAIT 100 \"Z\"", "@ TU"},
      {"call emptied before its turn: the last QSO's", "WAIT 100 ALT_W", "TU @"},
      {"function keys queue the last one", "WAIT 100 F2 WAIT 100 F3", "CQ TEST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlannedRig itself(c.script, false);
    itself.lg().entry.lastQso.call = "SP9XYZ";
    itself.lg().keyer.settings.pttDelayMs = static_cast<uint16_t>(c.pttDelayMs);
    itself.Send(c.text);
    PlannedRig planned(c.script, true);
    planned.lg().entry.lastQso.call = "SP9XYZ";
    planned.lg().keyer.settings.pttDelayMs = static_cast<uint16_t>(c.pttDelayMs);
    planned.Send(c.text);
    ASSERT_GT(itself.headless.portWrites.size(), 3u);
    EXPECT_GE(planned.line.plans, 1);
    ExpectSameLine(planned.headless, itself.headless);
    EXPECT_EQ(planned.lg().entry.callField, itself.lg().entry.callField);
    EXPECT_EQ(planned.lg().entry.stopFlag, itself.lg().entry.stopFlag);
    EXPECT_EQ(planned.lg().entry.pendingCommand, itself.lg().entry.pendingCommand);
    EXPECT_EQ(planned.headless.portWrites.back().value, 0x00);  // released
    EXPECT_EQ(planned.headless.toneHz, 0);
  }
}

// A redraw that blocks the entry cycle for 0.7 s in the middle of the message (a slow terminal):
// the line keeps the time of the message as planned.
TEST(PlannedMessage, KeepsTimeWhileTheEntryCycleIsHeldUp) {
  for (int poll : {1, 3, 20}) {
    SCOPED_TRACE(poll);
    PlannedRig free("", false);
    free.Send("CQ TEST DE $");
    PlannedRig held("", true);
    HoldUpAtPoll(held, poll, 700'000);
    held.Send("CQ TEST DE $");
    ExpectSameLine(held.headless, free.headless);
    EXPECT_EQ(DecodeLine(held.headless, 40), "CQ TEST DE DL1ABC");
  }
}

// A speed key applies from the next character the plan has not reached; the character in hand
// keeps its unit.
TEST(PlannedMessage, SpeedKeyAppliesFromTheNextCharacter) {
  PlannedRig rig("WAIT 10 UP", true);
  rig.Send("TT");
  EXPECT_EQ(rig.lg().keyer.settings.speedStep, 12);
  EXPECT_EQ(LineSpans(rig.headless, rig.headless.portWrites.back().micros + 1000),
            (std::vector<Span>{{0x02, 20}, {0x03, 120}, {0x02, 120}, {0x03, 3 * 37}, {0x02, 3 * 37}, {0x00, 1}}));
}

// Esc typed while the entry cycle is held up: the line goes on as planned until the entry cycle has
// caught up, then the rest is dropped at a character's end and the line released; no element is cut.
TEST(PlannedMessage, StopReadLateEndsAtACharacterEnd) {
  PlannedRig full("", true);
  full.Send("EEEEEEEEEE");
  PlannedRig rig("WAIT 100 ESC", true);
  HoldUpAtPoll(rig, 1, 500'000);
  rig.Send("EEEEEEEEEE");
  EXPECT_TRUE(rig.lg().entry.stopFlag);
  const std::vector<Span> keyed = LineSpans(rig.headless, rig.headless.portWrites.back().micros);
  const std::vector<Span> whole = LineSpans(full.headless, full.headless.portWrites.back().micros);
  ASSERT_LT(keyed.size(), whole.size());
  ASSERT_GT(keyed.size(), 3u);
  for (size_t i = 0; i + 1 < keyed.size(); ++i) EXPECT_EQ(keyed[i], whole[i]) << i;
  EXPECT_EQ(keyed.back().value, 0x00);
  EXPECT_EQ(keyed[keyed.size() - 2].value, 0x02);  // after a whole character's key-up
}
}  // namespace
}  // namespace euhfc::test
