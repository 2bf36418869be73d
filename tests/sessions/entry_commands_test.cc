// The command keys of the entry line: Alt+I, Alt+Ins, F12, Ctrl+Enter, band and mode keys, the
// cursor keys, Esc and Ctrl+W.
#include "core/fixed_text.h"
#include "entry_harness.h"

namespace euhfc::test {

TEST(EntryCommandSession, AltIIncrementsAPlainNumber) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {{"09", "10"}, {"5", "6"}, {"99", "10"}, {"?", "?"}, {"", ""}, {"1?", "1?"}};
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.Run(std::string(R"("DL1ABC" TAB ")") + c.typed + R"(" ALT_I)");
    EXPECT_EQ(s.logger->entry.numberField, c.expected) << c.typed;
    EXPECT_EQ(s.Text(38, 21, 5), FitText(c.expected, 5)) << c.typed;
  }
}

TEST(EntryCommandSession, AltInsEditsTheSentExchange) {
  struct Case {
    const char* keys;
    const char* exchange;
  };
  const Case cases[] = {
      {"BACKSPACE BACKSPACE ESC", "05"},       // an emptied copy is given back the old exchange
      {"BACKSPACE BACKSPACE \"7\" ENTER", "07"},  // a single digit gets its leading zero
      {"BACKSPACE \"3\" ESC", "03"},            // Esc on a non-empty copy keeps it
      {"HOME \"1\" INS", "10"},                // inserted in front, the third digit falls off
      {"HOME DEL \"9\" ALT_INS", "95"},
      {"\"4\" ALT_X", "04"},  // a digit typed over the exchange shown replaces it
      {"END \"4\" ALT_X", "05"},  // after a cursor key nothing more fits behind the last character
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.Run(std::string("ALT_INS ") + c.keys + R"( "DL1ABC" TAB "11" ENTER)");
    EXPECT_EQ(s.logger->station.sentExchange, c.exchange) << c.keys;
    EXPECT_EQ(s.Text(33, 21, 5), FitText(c.exchange, 5)) << c.keys;
    EXPECT_EQ(s.Fg(33, 21), 1) << c.keys;  // shown in blue again
    ASSERT_EQ(s.QsoLines().size(), 1u) << c.keys;
    EXPECT_EQ(s.QsoLines()[0].substr(46, 2), c.exchange) << c.keys;
  }
  // While it is edited the copy is red.
  TempFolder folder;
  EntrySession s;
  s.Run("ALT_INS BACKSPACE");
  EXPECT_EQ(s.Text(33, 21, 5), "0    ");
  EXPECT_EQ(s.Fg(33, 21), 4);
}

TEST(EntryCommandSession, F12AndCtrlEnterLogWithoutTheThreeCharacterRule) {
  struct Case {
    const char* script;
    size_t logged;
    Field field;
  };
  const Case cases[] = {
      {R"("DL" F12)", 0, Field::Number},            // call only: to the number field, even short
      {R"(TAB "11" F12)", 0, Field::Call},           // number only: back to the call field
      {R"("DL1ABC" TAB "11" F12)", 1, Field::Call},  // complete: logged
      {R"("DL" CTRL_ENTER)", 0, Field::Number},
      {R"("DL1ABC" TAB "11" CTRL_ENTER)", 1, Field::Call},
      {R"("DL" ENTER)", 0, Field::Call},  // Enter needs 3 characters to move on
      {R"("DL1" ENTER)", 0, Field::Number},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.Run(c.script);
    EXPECT_EQ(s.QsoLines().size(), c.logged) << c.script;
    EXPECT_EQ(s.logger->entry.activeField, c.field) << c.script;
  }
}

TEST(EntryCommandSession, BandKeysWrapAndModeKeysSwitch) {
  struct Case {
    Band start;
    const char* keys;
    Band band;
    const char* label;
  };
  const Case cases[] = {
      {Band::B28, "ALT_B", Band::B1_8, "1.8"}, {Band::B1_8, "ALT_V", Band::B28, "28 "},
      {Band::B7, "ALT_F2", Band::B14, "14 "},  {Band::B7, "ALT_F1", Band::B3_5, "3.5"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.band = c.start;
    s.Run(c.keys);
    EXPECT_EQ(s.logger->model.band, c.band) << c.keys;
    EXPECT_EQ(s.Text(4, 21, 3), c.label) << c.keys;
    // The score table highlights the new band's row.
    EXPECT_EQ(s.Bg(7, 4 + BandNumber(c.band)), 7) << c.keys;
  }
  TempFolder folder;
  EntrySession s;
  s.cqSearch = CqSearch::Cq;
  s.Run(R"("DL1ABC" ALT_M)");
  EXPECT_EQ(s.logger->model.mode, Mode::Ssb);
  EXPECT_EQ(s.Text(8, 21, 2), "SB");
  EXPECT_EQ(s.Text(20, 21, 6), "DL1ABC");  // the typed call stays
  EXPECT_EQ(s.Bg(60, 22), 1);              // the CW status rows turn blue in SSB
  for (const char* modeKey : {"CTRL_F1", "CTRL_F2", "ALT_M"}) {
    SCOPED_TRACE(modeKey);
    TempFolder back;
    EntrySession b;
    b.mode = Mode::Ssb;
    b.cqSearch = CqSearch::Cq;
    b.Run(modeKey);
    EXPECT_EQ(b.logger->model.mode, Mode::Cw);
    EXPECT_EQ(b.logger->entry.cqSearch, CqSearch::Search);
    EXPECT_EQ(b.Text(8, 21, 2), "CW");
    EXPECT_EQ(b.Bg(60, 22), 0);
  }
}

TEST(EntryCommandSession, CursorKeysEditInsideTheCallField) {
  struct Case {
    const char* script;
    const char* call;
  };
  const Case cases[] = {
      {R"("DL1BC" LEFT LEFT "A")", "DL1ABC"},
      {R"("DL1ABC" HOME DEL)", "L1ABC"},
      {R"("DL1ABC" HOME RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT "X")", "DL1ABCX"},
      {R"("DL1ABC" HOME END BACKSPACE)", "DL1AB"},
      {R"("DL1ABC" LEFT LEFT LEFT LEFT LEFT LEFT LEFT LEFT "X")", "XDL1ABC"},
      {R"("DL1ABC" ESC "OK1")", "OK1"},
      {R"("DL1ABC" TAB "11" CTRL_W)", ""},
      {R"("DL1ABC" TAB "11" ALT_W)", ""},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.Run(c.script);
    EXPECT_EQ(s.logger->entry.callField, c.call) << c.script;
    EXPECT_EQ(s.Text(20, 21, 12), FitText(c.call, 12)) << c.script;
  }
}

TEST(EntryCommandSession, EscInTheNumberFieldEmptiesOnlyTheNumber) {
  TempFolder folder;
  EntrySession s;
  s.Run(R"("DL1ABC" TAB "11" ESC "22" ENTER)");
  ASSERT_EQ(s.QsoLines().size(), 1u);
  EXPECT_EQ(s.QsoLines()[0].substr(56, 2), "22");
}

TEST(EntryCommandSession, KeyerKeysInSsbDoNothing) {
  TempFolder folder;
  EntrySession s;
  s.mode = Mode::Ssb;
  s.Run(R"("DL1ABC" F1 F4 F10 ALT_A ALT_S ALT_K ALT_L ALT_T ALT_0 ALT_C F11 UP DOWN CTRL_INS "*")");
  EXPECT_EQ(s.logger->entry.cqSearch, CqSearch::Search);
  EXPECT_FALSE(s.logger->keyer.settings.enterStyle);
  EXPECT_FALSE(s.logger->keyer.settings.halfBaud);
  EXPECT_EQ(s.Text(20, 21, 6), "DL1ABC");
  EXPECT_TRUE(s.headless.portWrites.empty());
}

TEST(EntryCommandSession, HalfBaudStarTogglesTheStatusText) {
  TempFolder folder;
  EntrySession s;
  s.Run(R"("*")");
  EXPECT_TRUE(s.logger->keyer.settings.halfBaud);
  EXPECT_EQ(s.Text(54, 21, 17), "Half-baud sending");
  EXPECT_EQ(s.Fg(54, 21), 3);
  EXPECT_EQ(s.Bg(54, 21), 0);
  TempFolder again;
  EntrySession t;
  t.Run(R"("*" "*")");
  EXPECT_FALSE(t.logger->keyer.settings.halfBaud);
  EXPECT_EQ(t.Text(54, 21, 17), std::string(17, ' '));
}

}  // namespace euhfc::test

namespace euhfc::test {

TEST(EntryCommandSession, EnterStyleInCwNeedsExchangeThenConfirmation) {
  struct Case {
    const char* script;
    CqSearch cqSearch;
    size_t logged;
  };
  const Case cases[] = {
      {R"("DL1ABC" ENTER "11" ENTER)", CqSearch::Cq, 1},  // message 15, then 11 and logged
      {R"("DL1ABC" TAB "11" ENTER)", CqSearch::Cq, 0},    // exchange only sent
      {R"("DL1ABC" TAB "11" ENTER ENTER)", CqSearch::Cq, 1},
      {R"("DL1ABC" INS "11" ENTER)", CqSearch::Cq, 1},  // Ins counted the exchange
      {R"("DL1ABC" TAB "11" ENTER)", CqSearch::Search, 0},
      {R"("DL1ABC" TAB "11" ENTER ENTER)", CqSearch::Search, 1},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.enterStyle = true;
    s.cqSearch = c.cqSearch;
    s.Run(c.script);
    EXPECT_EQ(s.QsoLines().size(), c.logged) << c.script;
  }
  // In SSB one Enter logs a complete entry in either style.
  TempFolder folder;
  EntrySession s;
  s.enterStyle = true;
  s.mode = Mode::Ssb;
  s.Run(R"("DL1ABC" TAB "11" ENTER)");
  EXPECT_EQ(s.QsoLines().size(), 1u);
}

TEST(EntryCommandSession, EqualsSignLogsAsPendingCommandWithTheCallTest) {
  struct Case {
    const char* script;
    Mode mode;
    size_t logged;
    const char* indicator;
  };
  const Case cases[] = {
      {R"("DL1ABC" TAB "11" "=")", Mode::Cw, 1, "      "},
      {R"("DLABC" TAB "11" "=")", Mode::Cw, 0, " CALL?"},
      {R"("DL1ABC" TAB "11" "=")", Mode::Ssb, 0, "      "},  // no pending commands in SSB
      {R"("DL1ABC" TAB "11" "=" ALT_M)", Mode::Ssb, 0, "      "},  // nor left over for CW
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.mode = c.mode;
    s.Run(std::string(c.script) + " WAIT 100 HOME");
    EXPECT_EQ(s.QsoLines().size(), c.logged) << c.script;
    EXPECT_EQ(s.Text(48, 21, 6), c.indicator) << c.script;
  }
}

}  // namespace euhfc::test
