// CW messages through the whole logger: the start-up with and without "Texts.lst", the sending keys,
// the macros, the pending commands and a QSO in the ENTER style. The key line is COM1 of the test
// platform (recorded, no device); the text keyed is read back from it.
#include "keyer_session.h"

namespace euhfc::test {
namespace {

TEST(KeyerMessagesSession, MissingTextsFileWindowThenAltXEnds) {
  KeyerSession s;
  HeadlessEnd end = s.Start("ENTER ALT_X");
  EXPECT_FALSE(end.scriptExhausted);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(s.Row(8), std::string(80, ' '));

  KeyerSession shown;
  shown.Start("ENTER");
  EXPECT_EQ(shown.Text(11, 8, 29), "File \"Texts.lst\" is not found");
  EXPECT_EQ(shown.Text(11, 11, 26), "        \"Alt+X\" to EXIT...");
}

TEST(KeyerMessagesSession, MissingTextsFileAnyKeyGoesOnAndNothingIsSentButPlusLogs) {
  KeyerSession s;
  s.Start(std::string("ENTER SPACE CTRL_ENTER WAIT 1 ") +
          "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 WAIT 500 \"DL1ABC\" INS \"-\" \"\\\" \"15\" \"+\"");
  EXPECT_EQ(s.logger->keyer.port.address, 0x3FC);
  // F10's auto-CQ has nothing to send; the "D" typed in its pause stops it and starts the call.
  EXPECT_EQ(s.KeyDownCount(), 0u);
  for (const PortWrite& w : s.headless.portWrites) EXPECT_EQ(w.value, 0x00);  // PTT never raised
  ASSERT_EQ(s.Qsos().size(), 1u);
  EXPECT_NE(s.Qsos()[0].find("DL1ABC"), std::string::npos);
}

TEST(KeyerMessagesSession, FileLinesMacrosAndTheZeroCharacter) {
  struct Case {
    const char* name;
    const char* keys;
    const char* keyed;
  };
  const Case cases[] = {
      {"F2:5NN # keys the exchange with T for 0", "F2", "5NN T9"},
      {"a line without a colon sends nothing", "F4", ""},
      {"Alt+0 to 0 keys 09", "ALT_0 \"0\" ENTER F2", "5NN 09"},
      {"own call", "F9", "TEST DL1TST"},
      {"@ keys the call field", "\"OK1XYZ\" F5", "OK1XYZ"},
      {"@ with an empty call keys the last QSO", "\"OK1XYZ\" TAB \"15\" ENTER F5", "OK1XYZ"},
      {"@ with no QSO yet keys nothing", "F5", ""},
      {"the understood sign", "\"'\"", "\""},
      {"minus sends message 12", "\"-\"", "TU 5NN T9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyerSession s;
    s.texts = kTexts;
    s.Start(std::string(kToOperatingScreen) + c.keys);
    EXPECT_EQ(s.Keyed(), c.keyed);
  }
}

TEST(KeyerMessagesSession, F2WhileF1IsKeyedFollowsWithAWordSpaceAndOnlyTheLastPendingIsSent) {
  KeyerSession s;
  s.texts = kTexts;
  s.Start(std::string(kToOperatingScreen) + "F1 WAIT 300 F2");
  EXPECT_EQ(s.Keyed(), "CQ TEST DL1TST 5NN T9");

  KeyerSession last;
  last.texts = kTexts;
  last.Start(std::string(kToOperatingScreen) + "F1 WAIT 300 F2 WAIT 300 F3");
  EXPECT_EQ(last.Keyed(), "CQ TEST DL1TST TU");
}

TEST(KeyerMessagesSession, AnEmptyMessageQueuedDuringAnotherRaisesNoPtt) {
  KeyerSession s;
  s.texts = kTexts;
  s.Start(std::string(kToOperatingScreen) + "F1 WAIT 300 F4");  // F4's line has no colon
  EXPECT_EQ(s.Keyed(), "CQ TEST DL1TST");
  size_t transmissions = 0;
  for (const PortWrite& w : s.headless.portWrites) transmissions += w.value == 0x00;
  EXPECT_EQ(transmissions, 2u);  // the idle of the port set-up and the end of F1's message
}

TEST(KeyerMessagesSession, EscStopsTheMessageAfterTheCharacterInHand) {
  KeyerSession s;
  s.texts = kTexts;
  s.Start(std::string(kToOperatingScreen) + "F1 WAIT 300 ESC");
  EXPECT_EQ(s.Keyed(), "C");
  EXPECT_EQ(s.headless.portWrites.back().value, 0x00);
}

TEST(KeyerMessagesSession, EnterStyleCqQsoKeysExchangeThenThanksAndLogs) {
  KeyerSession s;
  s.texts = kTexts;
  // Ctrl+Ins: the ENTER style; Alt+C: CQ. Enter on the call keys message 15 (message 5, a blank,
  // message 2) and moves to the number field; Enter on the number keys message 11 and logs.
  s.Start(std::string(kToOperatingScreen) + "CTRL_INS ALT_C \"OK1XYZ\" ENTER WAIT 8000 \"15\" ENTER");
  EXPECT_EQ(s.Keyed(), "OK1XYZ 5NN T9 TU DL1TST");
  ASSERT_EQ(s.Qsos().size(), 1u);
  EXPECT_NE(s.Qsos()[0].find("OK1XYZ"), std::string::npos);
  EXPECT_EQ(s.Text(66, 23, 5), "ENTER");
  EXPECT_EQ(s.Text(67, 24, 6), "  CQ  ");
}

TEST(KeyerMessagesSession, EnterOnTheCallAloneMovesToTheNumberOnlyFromThreeCharacters) {
  KeyerSession s;
  s.texts = kTexts;
  s.Start(std::string(kToOperatingScreen) + "CTRL_INS ALT_C \"OK\" ENTER");
  EXPECT_EQ(s.Keyed(), "OK 5NN T9");
  EXPECT_EQ(s.logger->entry.activeField, Field::Call);
}

TEST(KeyerMessagesSession, InsKeysTheExchangeOrWorkedBeforeForADupe) {
  struct Case {
    const char* name;
    const char* keys;
    const char* keyed;
    Field field;
  };
  const Case cases[] = {
      {"a new call", "\"OK1XYZ\" INS", "OK1XYZ 5NN T9", Field::Number},
      {"a short call stays in the call field", "\"OK\" INS", "OK 5NN T9", Field::Call},
      {"a dupe", "\"OK1XYZ\" TAB \"15\" ENTER \"OK1XYZ\" INS", "OK1XYZ QSO B4", Field::Number},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyerSession s;
    s.texts = kTexts;
    s.Start(std::string(kToOperatingScreen) + c.keys);
    EXPECT_EQ(s.Keyed(), c.keyed);
    EXPECT_EQ(s.logger->entry.activeField, c.field);
  }
}

TEST(KeyerMessagesSession, DovaStyleLogsAtOnceWithoutKeying) {
  KeyerSession s;
  s.texts = kTexts;
  s.Start(std::string(kToOperatingScreen) + "ALT_C \"OK1XYZ\" TAB \"15\" ENTER");
  EXPECT_EQ(s.KeyDownCount(), 0u);
  EXPECT_EQ(s.Qsos().size(), 1u);
}

// From step 13 (40 ms, 30 WpM PARIS) one step either way: 37 ms is 32 WpM, 45 ms 27 WpM.
TEST(KeyerMessagesSession, EachSpeedKeyStepsOneWayFrom30WpM) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {
      {"UP", " 32 WpM"}, {"ALT_F10", " 32 WpM"}, {"DOWN", " 27 WpM"}, {"ALT_F9", " 27 WpM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    KeyerSession s;
    s.texts = kTexts;
    s.Start(std::string(kToOperatingScreen) + c.keys);
    EXPECT_EQ(s.Text(70, 22, 7), c.shown);
  }
}

TEST(KeyerMessagesSession, SpeedKeysAndHalfBaudOnTheOperatingScreen) {
  KeyerSession s;
  s.texts = kTexts;
  s.Start(std::string(kToOperatingScreen) + "UP UP DOWN \"*\" F3");
  EXPECT_EQ(s.Text(70, 22, 7), " 32 WpM");
  EXPECT_EQ(s.Text(54, 21, 17), "Half-baud sending");
  // TU at the half-baud unit of 37 ms: 24 ms.
  std::vector<double> downs = KeyDowns(s.headless);
  ASSERT_EQ(downs.size(), 4u);
  EXPECT_DOUBLE_EQ(downs[0], 3 * 24);
}

}  // namespace
}  // namespace euhfc::test
