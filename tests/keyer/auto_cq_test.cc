// Auto-CQ and the keyboard sender in virtual time.
#include <gtest/gtest.h>

#include "operating/auto_cq.h"
#include "keyer/keyer_fixture.h"
#include "session.h"

namespace euhfc::test {
namespace {

// CQ at 24 WpM: PTT delay 20, C 14 units, Q 16 units: 1220 ms; then the pause of 3 s.
struct CqRig : KeyerRig {
  // The rig sets only what AutoCq needs: an own call, the text CQ in message 10, which is the one
  // AutoCq keys, and a keying port. With 40 ms units, C takes 14 * 40 = 560 ms and Q 16 * 40 = 640
  // ms.
  explicit CqRig(const std::string& script) : KeyerRig(script) {
    lg().station.ownCall = "DL1ABC";
    lg().keyer.messages.text[10] = "CQ";
    SelectKeyingPort(lg(), 1);
    // Drops the writes that selecting the port may have made, so that the tests decode and count
    // only what the sender under test does.
    headless.portWrites.clear();
  }
};

// The key comes at 2000 ms, inside the pause that began at 1220 ms, so the CQ is complete. The
// letter both stops the run and lands in the call field as a capital, ready for the rest of the
// call.
TEST(AutoCq, LetterDuringThePauseStopsAndGoesIntoTheCall) {
  CqRig rig("WAIT 2000 \"b\"");
  AutoCq(rig.lg());
  EXPECT_EQ(DecodeLine(rig.headless, 40), "CQ");
  EXPECT_EQ(rig.lg().entry.callField, "B");
  EXPECT_TRUE(rig.lg().entry.stopFlag);
  EXPECT_FALSE(rig.lg().keyer.autoCqRunning);
  EXPECT_EQ(rig.lg().entry.cqSearch, CqSearch::Cq);
  EXPECT_EQ(TextAt(rig.lg().screen, 59, 24, 4), "AUTO");
  EXPECT_EQ(TextColorAt(rig.lg().screen, 59, 24), 3);
  // The pause step that saw the key ends the pause: 30 ms steps from 1220 ms.
  EXPECT_DOUBLE_EQ(rig.NowMs(), 2000);
}

// The key at 300 ms falls into the C, which lasts from 20 to 580 ms. The character is finished
// before the stop takes effect, so C decodes whole and the Q is never begun. The last port write
// must be 0, or the transmitter would stay keyed.
TEST(AutoCq, LetterDuringTheMessageStopsAfterTheCharacter) {
  CqRig rig("WAIT 300 \"A\"");
  AutoCq(rig.lg());
  EXPECT_EQ(DecodeLine(rig.headless, 40), "C");
  EXPECT_EQ(rig.lg().entry.callField, "A");
  EXPECT_EQ(rig.headless.portWrites.back().value, 0x00);
  // One pause step still runs after a stop that came during the message.
  EXPECT_DOUBLE_EQ(rig.NowMs(), 20 + 560 + 30);
}

TEST(AutoCq, RepeatsUntilAKeyAndAnEmptyMessageOnlyPauses) {
  CqRig rig("WAIT 9000 \"K\"");
  AutoCq(rig.lg());
  // CQ at 0, 4220 and 8440 ms; the key at 9000 ms comes during the third C.
  EXPECT_EQ(DecodeLine(rig.headless, 40), "CQ CQ C");
  // With message 10 empty no port write happens at all, not even for PTT, but the pauses go on
  // until the key at 7000 ms ends the loop.
  CqRig empty("WAIT 7000 \"K\"");
  empty.lg().keyer.messages.text[10].clear();
  AutoCq(empty.lg());
  EXPECT_TRUE(empty.headless.portWrites.empty());
  EXPECT_GE(empty.NowMs(), 7000);
  EXPECT_EQ(empty.lg().entry.callField, "K");
}

// Waits in the script add up. The first rig gets its letter at 300 + 2000 = 2300 ms, in the first
// pause, and F1 is still pending. The second gets it at 300 + 4200 = 4500 ms, after the next CQ
// began at 4220 ms, and by then the pending F1 is gone.
TEST(AutoCq, FunctionKeyDuringTheMessageStaysPendingOnlyUntilTheNextCq) {
  CqRig stoppedInPause("WAIT 300 F1 WAIT 2000 \"A\"");
  AutoCq(stoppedInPause.lg());
  EXPECT_EQ(stoppedInPause.lg().entry.pendingCommand, PendingCommand::F1);
  EXPECT_EQ(DecodeLine(stoppedInPause.headless, 40), "CQ");

  CqRig discarded("WAIT 300 F1 WAIT 4200 \"A\"");
  AutoCq(discarded.lg());
  EXPECT_EQ(discarded.lg().entry.pendingCommand, PendingCommand::None);
}

// Up lowers the step from 13 to 12, which shortens the unit from 40 to 37 ms, and does not end the
// pause. Esc at 5000 ms then stops the second CQ.
TEST(AutoCq, UpDuringThePauseMakesTheNextCqFaster) {
  CqRig rig("WAIT 2000 UP WAIT 3000 ESC");
  AutoCq(rig.lg());
  EXPECT_EQ(rig.lg().keyer.settings.speedStep, 12);
  std::vector<double> downs = KeyDowns(rig.headless);
  // C and Q have four elements each, so the first CQ fills downs[0] to downs[7] and downs[8] is
  // the first dash of the second.
  ASSERT_GE(downs.size(), 9u);
  EXPECT_DOUBLE_EQ(downs[0], 120);
  EXPECT_DOUBLE_EQ(downs[8], 3 * 37);  // the C of the second CQ
}

// F5 in the pause only stops the run: nothing is left pending, unlike F1 pressed during the
// message.
TEST(AutoCq, ExtendedKeysOtherThanSpeedStopThePause) {
  CqRig rig("WAIT 2000 F5");
  AutoCq(rig.lg());
  EXPECT_TRUE(rig.lg().entry.stopFlag);
  EXPECT_EQ(rig.lg().entry.pendingCommand, PendingCommand::None);
  EXPECT_DOUBLE_EQ(rig.NowMs(), 2000);
}

struct SenderRig : KeyerRig {
  explicit SenderRig(const std::string& script) : KeyerRig(script) {
    lg().station.ownCall = "DL1ABC";
    lg().station.sentExchange = "09";
    SelectKeyingPort(lg(), 1);
    headless.portWrites.clear();
  }
};

// At step 13 a typed dot holds the key for 35 ms, 5 less than the 40 ms unit. The space adds 120
// ms to the gap after the first E, and the second span list entry with 37 + 70 is the same gap
// without a space. The lower case e is keyed like the capital.
TEST(KeyboardSender, TypedCharacterTimingAtStep13) {
  SenderRig rig("\"E\" \" \" \"e\" ESC");
  KeyboardSender(rig.lg());
  EXPECT_EQ(LineSpans(rig.headless, rig.headless.nowMicros),
            (std::vector<Span>{{0x02, 0}, {0x03, 35}, {0x02, 37 + 70 + 120}, {0x03, 35}, {0x02, 37 + 70},
                               {0x00, 0}}));
  EXPECT_EQ(TextAt(rig.lg().screen, 54, 22, 16), "FuncKeys sender:");
}

// Three characters without a Morse code give three gaps of 70 ms with the line at 0x02; 0x03, the
// key down, never appears.
TEST(KeyboardSender, CharactersWithoutMorseCostOnlyTheGap) {
  SenderRig rig("\"@#*\" ESC");
  KeyboardSender(rig.lg());
  EXPECT_EQ(LineSpans(rig.headless, rig.headless.nowMicros),
            (std::vector<Span>{{0x02, 3 * 70}, {0x00, 0}}));
}

TEST(KeyboardSender, LabelWhileItRuns) {
  // The script holds no Esc, so the sender runs out of keys and HeadlessEnd leaves it in the
  // middle of its work. The screen then still shows the label of the running sender.
  SenderRig rig("\"E\"");
  try {
    KeyboardSender(rig.lg());
  } catch (const HeadlessEnd&) {
  }
  EXPECT_EQ(TextAt(rig.lg().screen, 54, 22, 16), "KeyBoard sender:");
  EXPECT_EQ(TextColorAt(rig.lg().screen, 54, 22), 15);
}

TEST(KeyboardSender, StoredMessagesSpeedAndEnter) {
  SenderRig rig("F1 UP \"E\" ENTER ALT_K");
  rig.lg().keyer.messages.text[1] = "TEST";
  KeyboardSender(rig.lg());
  EXPECT_EQ(rig.lg().keyer.settings.speedStep, 12);
  EXPECT_EQ(rig.lg().keyer.keyboardUnit, 37);
  EXPECT_EQ(rig.lg().entry.cqSearch, CqSearch::Search);
  EXPECT_EQ(rig.lg().entry.qsoSendCount, 1);
  std::vector<double> downs = KeyDowns(rig.headless);
  // TEST has 1 + 1 + 3 + 1 = 6 elements, DE 3 + 1 = 4, and DL1ABC 3 + 4 + 5 + 2 + 4 + 4 = 22.
  ASSERT_EQ(downs.size(), 6u + 1 + 4 + 22);  // TEST, E, DE and the own call
  EXPECT_DOUBLE_EQ(downs[0], 3 * 40);       // TEST before the speed change
  EXPECT_DOUBLE_EQ(downs[6], 37 - 5);       // the typed E
  EXPECT_DOUBLE_EQ(downs[7], 3 * 37);       // the D of DE
}

// The QSO goes into the log before its thanks is keyed; the entry line is then the next QSO's.
TEST(KeyboardSender, PlusLogsACompleteQsoAndLeaves) {
  TempFolder folder;
  SenderRig rig("\"+\"");
  rig.lg().station.logBaseName = "DL1ABC";
  rig.lg().keyer.messages.text[11] = "TU";
  rig.lg().entry.callField = "OK1XYZ";
  rig.lg().entry.numberField = "15";
  KeyboardSender(rig.lg());
  const std::string log = ReadFile("DL1ABC.log");
  EXPECT_NE(log.find("OK1XYZ"), std::string::npos) << log;
  EXPECT_NE(log.find(" 15 "), std::string::npos) << log;
  EXPECT_EQ(rig.lg().entry.callField, "");
  EXPECT_EQ(rig.lg().entry.numberField, "");
  EXPECT_EQ(rig.lg().entry.cycleResult, CycleResult::None);  // the cycle goes on as the next QSO's
  EXPECT_EQ(DecodeLine(rig.headless, 40), "TU");

  SenderRig incomplete("\"+\" ESC");
  incomplete.lg().entry.callField = "OK1XYZ";
  incomplete.lg().entry.cycleResult = CycleResult::None;
  KeyboardSender(incomplete.lg());
  EXPECT_NE(incomplete.lg().entry.cycleResult, CycleResult::Log);
}

TEST(KeyboardSender, CtrlSTogglesTheSidetone) {
  SenderRig rig("CTRL_S \"E\" ESC");
  KeyboardSender(rig.lg());
  EXPECT_FALSE(rig.lg().keyer.settings.sidetoneOn);
  EXPECT_TRUE(rig.headless.tones.empty());
  EXPECT_EQ(KeyDowns(rig.headless).size(), 1u);
}

}  // namespace
}  // namespace euhfc::test
