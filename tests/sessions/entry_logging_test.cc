// Logging QSOs from the entry line: the CQ run, WriteLog mode with typed times, the call test.
#include "entry_harness.h"

namespace euhfc::test {

TEST(EntryLoggingSession, SsbCqRunInDovaStyleLogsEachQsoWithEnter) {
  TempFolder folder;
  EntrySession s;
  s.mode = Mode::Ssb;
  s.band = Band::B14;
  s.cqSearch = CqSearch::Cq;
  s.headless.start = DateTime{2026, 8, 8, 13, 47, 10, 0};
  s.Run(R"("DL1ABC" TAB "27" ENTER "oe3xyz" TAB "5" ENTER "ha8qq" " " "31" ENTER)");

  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "AUG.08.2026  14   SB  13:47  DL1ABC       59  05    59  27     27    1");
  EXPECT_EQ(lines[1].substr(29, 12), "OE3XYZ      ");
  EXPECT_EQ(lines[1].substr(56, 2), "05");  // a single digit gets its leading zero
  EXPECT_EQ(lines[2].substr(29, 6), "HA8QQ ");

  // Recent list: four empty rows, the three QSOs on rows 18-20, the newest at the bottom.
  for (int row = 14; row <= 17; ++row) EXPECT_EQ(s.Text(4, row, 48), std::string(48, ' ')) << row;
  EXPECT_EQ(s.Text(4, 18, 46), "14  SB 13:47    DL1ABC       05   27    1   27");
  EXPECT_EQ(s.Text(4, 20, 46), "14  SB 13:47    HA8QQ        05   31    1   31");

  // Score table: the 14 MHz row (row 8) highlighted, three SSB QSOs, three points, three mults.
  EXPECT_EQ(s.Text(7, 8, 20), "    0   3    3   3  ");
  EXPECT_EQ(s.Fg(7, 8), 1);
  EXPECT_EQ(s.Bg(7, 8), 7);
  EXPECT_EQ(s.Bg(7, 7), 1);
  EXPECT_EQ(s.Text(7, 11, 20), "    0   3    3   3  ");
  EXPECT_EQ(s.Text(28, 11, 21), " Total score:       9");

  // The entry line is empty again, the clock runs on it.
  EXPECT_EQ(s.Text(3, 21, 41), " 14  SB 13:47:10              05         ");
  EXPECT_EQ(s.Text(20, 21, 13), std::string(13, ' '));
}

TEST(EntryLoggingSession, CallTestRefusesLettersOnlyAndDigitsOnlyButPlusLogsThem) {
  TempFolder folder;
  EntrySession s;
  s.Run(R"("DLABC" TAB "11" ENTER)");
  EXPECT_TRUE(s.QsoLines().empty());
  EXPECT_EQ(s.Text(48, 21, 6), " CALL?");
  EXPECT_EQ(s.Fg(48, 21), 14);
  EXPECT_EQ(s.Bg(48, 21), 6);
  EXPECT_EQ(s.Bg(54, 21), 6);
  EXPECT_EQ(s.Text(20, 21, 5), "DLABC");  // the QSO stays on the entry line

  for (const char* refusedBy : {"ENTER", "CTRL_ENTER", "F12"}) {
    TempFolder again;
    EntrySession d;
    d.Run(std::string(R"("12345" TAB "11" )") + refusedBy);
    EXPECT_TRUE(d.QsoLines().empty()) << refusedBy;
    EXPECT_EQ(d.Text(48, 21, 6), " CALL?") << refusedBy;
  }

  TempFolder plus;
  EntrySession p;
  p.Run(R"("DLABC" TAB "11" "+" "12345" TAB "12" "-")");
  const std::vector<std::string> lines = p.QsoLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(29, 12), "DLABC       ");
  EXPECT_EQ(lines[1].substr(29, 12), "12345       ");
}

TEST(EntryLoggingSession, ThirteenthCallCharacterAndThirdNumberDigitAreLost) {
  TempFolder folder;
  EntrySession s;
  s.Run(R"("DL1ABCDEFGHIJ" TAB "123")");
  EXPECT_EQ(s.logger->entry.callField, "DL1ABCDEFGHI");
  EXPECT_EQ(s.logger->entry.numberField, "12");
  EXPECT_EQ(s.Text(20, 21, 13), "DL1ABCDEFGHI ");
  EXPECT_EQ(s.Text(38, 21, 5), "12   ");

  TempFolder logged;
  EntrySession l;
  l.Run(R"("DL1ABCDEFGHIJ" TAB "123" ENTER)");
  ASSERT_EQ(l.QsoLines().size(), 1u);
  EXPECT_EQ(l.QsoLines()[0].substr(29, 13), "DL1ABCDEFGHI ");
  EXPECT_EQ(l.QsoLines()[0].substr(56, 2), "12");
}

TEST(EntryLoggingSession, WriteLogModeTypedTimesRollOverIntoTheNextHour) {
  TempFolder folder;
  EntrySession s;
  s.writeLog = true;
  // The first time entry offers hour 07: Backspace to the hour field, Esc, 12, then minute 58.
  s.Run(R"(BACKSPACE ESC "12" "58" "DL1ABC" TAB "11" ENTER)"
        R"( "03" "OK1XY" TAB "12" ENTER)"
        R"( BACKSPACE ESC "23" "58" "SP9AA" TAB "13" ENTER)"
        R"( "01" "YU1AB" TAB "14" ENTER)");
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(22, 5), "12:58");
  EXPECT_EQ(lines[1].substr(22, 5), "13:03");
  EXPECT_EQ(lines[2].substr(22, 5), "23:58");
  EXPECT_EQ(lines[3].substr(22, 5), "00:01");
  EXPECT_EQ(s.Text(33, 1, 15), "(WriteLog mode)");
  // No rate box, no seconds.
  EXPECT_EQ(s.Text(28, 2, 22), std::string(22, ' '));
  EXPECT_EQ(s.Text(17, 21, 2), "  ");
}

TEST(EntryLoggingSession, WriteLogModeTimeEntryIsReachedByBackspaceAndTab) {
  TempFolder folder;
  EntrySession s;
  s.writeLog = true;
  // Enter on an empty minute takes the last QSO's minute; Tab from the number field goes back to the
  // time entry (cursor after the minute), where 30 typed replaces it; Backspace on an empty call does
  // the same. Once a cursor key has been used, a digit typed after a full minute is lost.
  s.Run(R"(BACKSPACE ESC "10" "15" "DL1ABC" TAB "11" ENTER)"
        R"( ENTER "OK1XY" TAB "12" TAB RIGHT "9" BACKSPACE BACKSPACE "30" ENTER)"
        R"( "40" BACKSPACE BACKSPACE BACKSPACE "45" "SP9AA" TAB "13" ENTER)");
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(22, 5), "10:15");
  EXPECT_EQ(lines[1].substr(22, 5), "10:30");
  EXPECT_EQ(lines[2].substr(22, 5), "10:45");
}

}  // namespace euhfc::test

namespace euhfc::test {

TEST(EntryLoggingSession, QsosAcrossMidnightTakeTheNewDateAndCountChangesAfresh) {
  TempFolder folder;
  EntrySession s;
  s.headless.start = DateTime{2026, 5, 9, 23, 59, 50, 0};
  s.Run(R"("DL1ABC" TAB "11" ENTER ALT_B "OK1XY" TAB "22" ENTER)"
        R"( WAIT 15000 "SP9AA" TAB "33" ENTER ALT_B "YU1AB" TAB "44" ENTER ALT_B "S51A" TAB "55" ENTER)");
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].substr(0, 11) + " " + lines[0].substr(22, 5), "MAY.09.2026 23:59");
  EXPECT_EQ(lines[1].substr(0, 11) + " " + lines[1].substr(22, 5), "MAY.09.2026 23:59");
  EXPECT_EQ(lines[2].substr(0, 11) + " " + lines[2].substr(22, 5), "MAY.10.2026 00:00");
  EXPECT_EQ(s.Text(4, 18, 12), "3.5 CW 00:00");  // the recent list carries the QSO time
  // Hour 00 counts afresh: its first QSO on the band of the QSO before it is no change, the next
  // two (7, then 14 MHz) are two.
  EXPECT_EQ(s.logger->model.bandModeChanges.hour, 0);
  EXPECT_EQ(s.logger->model.bandModeChanges.bandOrModeChanges, 2);
  EXPECT_EQ(s.Text(28, 10, 22), "  2 Band/Mode changes ");
  EXPECT_EQ(s.Fg(28, 10), 7);
}

TEST(EntryLoggingSession, TheFirstQsoOfAFreshLogShowsNoChange) {
  TempFolder folder;
  EntrySession s;
  s.Run(R"("DL1ABC" TAB "11" ENTER)");
  ASSERT_EQ(s.QsoLines().size(), 1u);
  EXPECT_EQ(s.Text(28, 10, 22), std::string(22, ' '));
}

}  // namespace euhfc::test

namespace euhfc::test {

TEST(EntryLoggingSession, CtrlTTimeStandsInOperatingModeUntilTheClockMoves) {
  TempFolder folder;
  EntrySession s;
  s.headless.start = DateTime{2026, 5, 9, 12, 0, 5, 0};
  // The time entry starts in the hour field: Enter keeps the clock's 12, and 37 replaces its "00".
  s.Run(R"("DL1ABC" CTRL_T ENTER "37" TAB "11" ENTER)"
        R"( WAIT 60000 "OK1XY" TAB "22" ENTER)");
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(22, 5), "12:37");
  EXPECT_EQ(lines[1].substr(22, 5), "12:01");  // the next minute of the clock replaced it
  // The rate counts each QSO in the minute it was made, not in the typed one.
  EXPECT_EQ(s.logger->model.rateSlots[0], 1);
  EXPECT_EQ(s.logger->model.rateSlots[1], 1);
  EXPECT_EQ(s.logger->model.rateSlots[7], 0);
}

TEST(EntryLoggingSession, HelpFromTheTimeEntryClosesWithoutRedrawingThePanel) {
  TempFolder folder;
  EntrySession s;
  s.writeLog = true;
  s.Run("ALT_H");
  EXPECT_TRUE(s.logger->display.helpShown);
  EXPECT_EQ(s.Text(54, 2, 26), " Alt+A   Set AUTO-CQ delay");

  TempFolder again;
  EntrySession c;
  c.writeLog = true;
  c.Run("ALT_H PGDN ALT_H");
  EXPECT_FALSE(c.logger->display.helpShown);
  EXPECT_EQ(c.Text(68, 1, 12), "Alt+H = HELP");
  EXPECT_EQ(c.Text(54, 2, 20), " Alt+Y   Delete last");  // the page stays until the next refresh

  TempFolder refreshed;
  EntrySession r;
  r.writeLog = true;
  r.Run(R"(ALT_H ALT_H "15" "DL")");
  EXPECT_EQ(r.Text(54, 2, 27), std::string(27, ' '));
}

}  // namespace euhfc::test

namespace euhfc::test {

TEST(EntryLoggingSession, WriteLogTimeIsCompleteOnlyWithItsHour) {
  TempFolder folder;
  EntrySession s;
  s.writeLog = true;
  // The hour is emptied and the band changed: the time entry comes back in the hour field.
  s.Run(R"(BACKSPACE ESC ALT_B "14" "05" "DL1ABC" TAB "11" ENTER)"
        R"( "03" "OK1XY" TAB "22" ENTER)");
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(13, 3) + lines[0].substr(22, 5), "3.514:05");
  EXPECT_EQ(lines[1].substr(22, 5), "15:03");  // and the roll-over works from the typed hour

  // Hours 24-29 and a first digit above 2 cannot be typed.
  TempFolder hours;
  EntrySession h;
  h.writeLog = true;
  h.Run(R"(BACKSPACE ESC "3" "2" "4" "3" "10")");
  EXPECT_EQ(h.logger->clock.hourText, "23");
  EXPECT_EQ(h.logger->clock.minuteText, "10");
}

}  // namespace euhfc::test

namespace euhfc::test {

TEST(EntryLoggingSession, WriteLogPlusLogsWithoutSending) {
  TempFolder folder;
  EntrySession s;
  s.writeLog = true;
  s.Run(R"("0815" "DL1ABC" TAB "11" "+" "16" "OK1XY" TAB "22" "-")");
  ASSERT_EQ(s.QsoLines().size(), 2u);
  EXPECT_EQ(s.QsoLines()[0].substr(22, 5), "08:15");
  EXPECT_EQ(s.QsoLines()[1].substr(22, 5), "08:16");
  EXPECT_TRUE(s.headless.portWrites.empty());
}

}  // namespace euhfc::test

namespace euhfc::test {

// A log line holding "SCORE" is the trailer to every reader: such a call would be lost at the next
// start, so no key logs it.
TEST(EntryLoggingSession, CallHoldingScoreIsNeverLogged) {
  for (const char* script : {R"("SCORE27" TAB "11" ENTER)", R"("DL1SCORE" TAB "11" "+")",
                             R"("SCORE27" TAB "11" CTRL_ENTER)"}) {
    TempFolder folder;
    EntrySession s;
    s.Run(script);
    EXPECT_TRUE(s.QsoLines().empty()) << script;
    EXPECT_EQ(s.Text(48, 21, 6), " CALL?") << script;
    EXPECT_EQ(s.Text(20, 21, 4), std::string(script).substr(1, 4)) << script;  // still on the line
  }
  TempFolder folder;
  EntrySession s;
  s.Run(R"("SCORE27" LEFT LEFT BACKSPACE TAB "11" ENTER)");  // SCOR27 is an ordinary call
  ASSERT_EQ(s.QsoLines().size(), 1u);
}

}  // namespace euhfc::test
