// The clock and the time entry against what the operator sees: the change counter of a fresh log
// behind the real start-up, the time line after Ctrl+T in operating mode.
#include "entry_harness.h"
#include "setup_fixture.h"

namespace euhfc::test {

TEST(EntryClockLine, FirstQsoOfAFreshLogBehindTheStartUpShowsNoChange) {
  // The restore of a log without QSOs leaves hour 07 as the last shown hour; the first clock poll
  // (hour 12) must not make the first QSO a change.
  TempFolder folder;
  PreviousSetup previous;
  previous.Write();
  Session s;
  s.Run(std::string(kToOperatingScreen) + R"("DL1ABC" TAB "11" ENTER ALT_B "OK1XY" TAB "22" ENTER)"
                                          R"( ALT_B "SP9AA" TAB "33" ENTER)");
  const std::string log = ReadFile("DL1TST.log");
  EXPECT_NE(log.find("SP9AA"), std::string::npos);
  // The first QSO is no change; the second on 3.5 MHz and the third on 7 MHz are two.
  EXPECT_EQ(s.logger->model.bandModeChanges.bandOrModeChanges, 2);
  EXPECT_EQ(s.Text(28, 10, 22), "  2 Band/Mode changes ");

  TempFolder once;
  previous.Write();
  Session f;
  f.Run(std::string(kToOperatingScreen) + R"("DL1ABC" TAB "11" ENTER)");
  EXPECT_EQ(f.Text(4, 20, 12), "1.8 CW 12:00");
  EXPECT_EQ(f.Text(28, 10, 22), std::string(22, ' '));
}

// Waiting for a key, on the operating screen and in the keyboard sender, the logger sleeps until the
// clock's next second and wakes then: ten idle seconds are ten wake-ups, each on a whole second of
// the clock, so the seconds shown are never late. WriteLog mode shows no clock: only the key wakes it.
TEST(EntryClockLine, KeyWaitsWakeOnTheClockSecondsOnly) {
  struct Case {
    bool writeLog;
    const char* opening;  // keys before the idle wait
    size_t wakes;         // timed waits that ended with no key, in the ten seconds
  };
  const Case cases[] = {{false, "", 10}, {false, "ALT_K ", 10}, {true, "ALT_K ", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opening);
    TempFolder folder;
    EntrySession s;
    s.writeLog = c.writeLog;
    s.headless.start = DateTime{2026, 5, 9, 12, 0, 5, 37};
    s.Run(std::string(c.opening) + "WAIT 10000 ESC");
    std::vector<int64_t> idle;
    for (int64_t at : s.headless.keyWaitEnds)
      if (at < 10'000'000) idle.push_back(at);
    EXPECT_EQ(idle.size(), c.wakes);
    for (int64_t at : idle) EXPECT_EQ((at + 370'000) % 1'000'000, 0) << at;
    if (!c.writeLog) {
      EXPECT_EQ(s.Text(11, 21, 8), "12:00:15");
    }
  }
}

TEST(EntryClockLine, CtrlTInOperatingModeKeepsBothColonsOfTheTime) {
  TempFolder folder;
  EntrySession s;
  s.headless.start = DateTime{2026, 5, 9, 12, 0, 5, 0};
  // Enter keeps the clock's hour; the minute typed replaces the clock's.
  s.Run(R"(CTRL_T ENTER "30" WAIT 3000 HOME)");
  EXPECT_EQ(s.Text(11, 21, 8), "12:30:08");
  // The hour typed as well: both separators stand again.
  TempFolder hour;
  EntrySession h;
  h.headless.start = DateTime{2026, 5, 9, 12, 0, 5, 0};
  h.Run(R"(CTRL_T "13" "45" WAIT 2000 HOME)");
  EXPECT_EQ(h.Text(11, 21, 8), "13:45:07");
}

}  // namespace euhfc::test

namespace euhfc::test {

TEST(EntryClockLine, CtrlTLeftIncompleteByABandKeyFallsBackToTheClock) {
  struct Case {
    const char* keys;  // Ctrl+T, then the time left incomplete by Alt+B
    const char* logged;
  };
  const Case cases[] = {
      {"CTRL_T ENTER BACKSPACE BACKSPACE ALT_B", "12:07"},  // minute emptied
      {"CTRL_T ENTER \"4\" ALT_B", "12:07"},              // one digit of the minute
      {"CTRL_T BACKSPACE BACKSPACE ALT_B", "12:07"},      // hour emptied
      {"CTRL_T \"1\" ALT_B", "12:07"},                    // one digit of the hour
      // A complete time stands.
      {"CTRL_T \"1\" \"3\" BACKSPACE BACKSPACE \"30\" ALT_B", "13:30"},
      {"CTRL_T \"1\" \"3\" \"30\" ALT_B", "13:30"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.headless.start = DateTime{2026, 5, 9, 12, 7, 5, 0};
    s.Run(std::string(c.keys) + R"( "DL1ABC" TAB "11" ENTER)");
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), 1u) << c.keys;
    EXPECT_EQ(lines[0].substr(22, 5), c.logged) << c.keys;
    EXPECT_EQ(s.Text(11, 21, 5), "12:07") << c.keys;  // the logged QSO took the typed time along
  }
}

}  // namespace euhfc::test
