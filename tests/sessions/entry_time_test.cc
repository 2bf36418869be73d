// The time entry against what the operator types: Ctrl+T over the running clock, letters that start
// the call, the command keys from inside it, the paper log's roll-over and its earlier-time hint.
#include "entry_harness.h"
#include "keyer_session.h"

namespace euhfc::test {
namespace {

constexpr DateTime kAt0824{2026, 5, 9, 8, 24, 5, 0};

std::string TimeOf(const std::string& line) { return line.substr(22, 5); }
std::string CallOf(const std::string& line) { return line.substr(29, 12); }

}  // namespace

// Ctrl+T's time belongs to the QSO in hand: it stands for that QSO however long it takes, and the
// clock's time is back at once when the QSO is logged or the entry emptied.
TEST(EntryTime, CtrlTTimeIsTheTimeOfTheQsoInHandOnly) {
  struct Case {
    const char* keys;  // from 23:54:40
    std::vector<std::string> times;
    const char* shown;  // the time on the entry line at the end
  };
  const Case cases[] = {
      {R"(CTRL_T "2350" "S53XX" TAB "11" ENTER WAIT 11000 "S51ABC" TAB "22" ENTER)", {"23:50", "23:54"}, "23:54"},
      {R"(CTRL_T "2350" "S53XX" TAB "11" ENTER)", {"23:50"}, "23:54"},
      // The clock's minutes pass while the QSO is worked: its time stays the typed one.
      {R"(CTRL_T "2350" "S53XX" WAIT 90000 TAB "11" ENTER "S51ABC" TAB "22" ENTER)", {"23:50", "23:56"}, "23:56"},
      {R"(CTRL_T "2350" "S53XX" WAIT 90000)", {}, "23:50"},
      // Esc that empties the entry ends that QSO; Esc on the number alone does not.
      {R"(CTRL_T "2350" "S53XX" ESC)", {}, "23:54"},
      {R"(CTRL_T "2350" "S53XX" ESC "S51ABC" TAB "22" ENTER)", {"23:54"}, "23:54"},
      {R"(CTRL_T "2350" "S53XX" TAB "1" ESC "11" ENTER)", {"23:50"}, "23:54"},
      {R"("S53XX" TAB "1" CTRL_T "2350" ESC ESC)", {}, "23:50"},  // number emptied, the call stays
      {R"("S53XX" TAB "1" CTRL_T "2350" ESC ESC TAB ESC)", {}, "23:54"},
      {R"(CTRL_T "2350" "S53XX" ALT_W "S51ABC" TAB "22" ENTER)", {"23:54"}, "23:54"},
      {R"(CTRL_T "2350" "S53XX" CTRL_W)", {}, "23:54"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.headless.start = DateTime{2026, 5, 9, 23, 54, 40, 0};
    s.Run(c.keys);
    std::vector<std::string> times;
    for (const std::string& line : s.QsoLines()) times.push_back(TimeOf(line));
    EXPECT_EQ(times, c.times) << c.keys;
    EXPECT_EQ(s.Text(11, 21, 5), c.shown) << c.keys;
  }
}

// A QSO whose time was typed back over midnight was made the day before.
TEST(EntryTime, CtrlTTimeBeforeMidnightKeepsItsDay) {
  struct Case {
    DateTime start;
    const char* keys;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {{2026, 5, 10, 0, 1, 10, 0}, R"(CTRL_T "2358" "S53XX" TAB "11" ENTER)", "MAY.09.2026", "23:58"},
      {{2026, 5, 9, 23, 59, 30, 0}, R"(CTRL_T "2358" "S53XX" WAIT 40000 TAB "11" ENTER)", "MAY.09.2026", "23:58"},
      {{2026, 3, 1, 0, 2, 0, 0}, R"(CTRL_T "2359" "S53XX" TAB "11" ENTER)", "FEB.28.2026", "23:59"},
      {{2026, 5, 10, 0, 1, 10, 0}, R"(CTRL_T "0000" "S53XX" TAB "11" ENTER)", "MAY.10.2026", "00:00"},
      {{2026, 5, 10, 12, 0, 0, 0}, R"(CTRL_T "1230" "S53XX" TAB "11" ENTER)", "MAY.10.2026", "12:30"},
      {{2026, 5, 10, 0, 1, 10, 0}, R"("S53XX" TAB "11" ENTER)", "MAY.10.2026", "00:01"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.headless.start = c.start;
    s.Run(c.keys);
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), 1u) << c.keys;
    EXPECT_EQ(lines[0].substr(0, 11), c.date) << c.keys << "\n" << lines[0];
    EXPECT_EQ(TimeOf(lines[0]), c.time) << c.keys;
  }
}

// Esc leaves the time entry with the time it opened with; in a paper log's own time entry, where
// the time is still to be typed, it empties the field instead.
TEST(EntryTime, EscLeavesTheTimeEntryWithTheTimeUnchanged) {
  struct Case {
    bool writeLog;
    const char* keys;  // operating mode: at 08:24; WriteLog: after a QSO at 13:52
    const char* time;
  };
  const Case cases[] = {
      {false, R"(CTRL_T "07" ESC "DL1ABC" TAB "11" ENTER)", "08:24"},
      {false, R"(CTRL_T "0" ESC "DL1ABC" TAB "11" ENTER)", "08:24"},
      {false, R"(CTRL_T ESC "DL1ABC" TAB "11" ENTER)", "08:24"},
      {false, R"("DL1ABC" CTRL_T "07" ESC TAB "11" ENTER)", "08:24"},
      {false, R"(CTRL_T "0730" "DL1ABC" CTRL_T "06" ESC TAB "11" ENTER)", "07:30"},  // the typed time stays
      {true, R"("55" "OK1XY" SHIFT_TAB "4" ESC TAB "22" ENTER)", "13:55"},
      {true, R"("55" "OK1XY" TAB "22" TAB BACKSPACE BACKSPACE BACKSPACE "1" ESC ENTER)", "13:55"},
      {true, R"("5" ESC "7" "OK1XY" TAB "22" ENTER)", "14:07"},  // the minute still to type: emptied
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.writeLog = c.writeLog;
    s.headless.start = kAt0824;
    const std::string first = c.writeLog ? R"(BACKSPACE ESC "13" "52" "DL1ABC" TAB "11" ENTER )" : "";
    s.Run(first + c.keys);
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), c.writeLog ? 2u : 1u) << c.keys;
    EXPECT_EQ(TimeOf(lines.back()), c.time) << c.keys;
    if (!c.writeLog) {
      EXPECT_EQ(s.Text(11, 21, 5), "08:24") << c.keys;  // the clock's time, after the log
    }
  }
}

// A log without a QSO has no hour to offer: the time entry asks the hour first. A minute that
// moves the hour on says so beside the entry line until the QSO is logged.
TEST(EntryTime, WriteLogFreshLogAsksTheHourAndNamesTheRollOver) {
  TempFolder folder;
  EntrySession s;
  s.writeLog = true;
  s.Run("");
  EXPECT_EQ(s.Text(11, 21, 2), "  ");
  EXPECT_EQ(s.Text(54, 21, 20), " Time entry: HOUR   ");
  EXPECT_EQ(s.screen().cursorCol, 11);

  struct Case {
    const char* keys;
    std::vector<std::string> times;
    const char* beside;  // row 21 from column 54 at the end
  };
  const Case cases[] = {
      {R"("1405" "DL1ABC" TAB "11" ENTER)", {"14:05"}, " Time entry: MINUTE "},
      {R"("2" ENTER "05" "DL1ABC" TAB "11" ENTER)", {"02:05"}, " Time entry: MINUTE "},
      // Minute 01 after 14:05: the roll-over to 15 is named while the QSO is in hand.
      {R"("1405" "DL1ABC" TAB "11" ENTER "01" "OK1XY" TAB "22")", {"14:05"}, " Hour now 15        "},
      {R"("1405" "DL1ABC" TAB "11" ENTER "01")", {"14:05"}, " Hour now 15        "},
      {R"("1405" "DL1ABC" TAB "11" ENTER "01" "OK1XY" TAB "22" ENTER)", {"14:05", "15:01"}, " Time entry: MINUTE "},
      // Seen and put right before it is logged: the hour typed, the earlier time named instead.
      {R"("1405" "DL1ABC" TAB "11" ENTER "01" "OK1XY" TAB "22" TAB BACKSPACE BACKSPACE BACKSPACE)"
       R"( BACKSPACE BACKSPACE "14" "01")",
       {"14:05"}, " Before last QSO 14:05 "},
      {R"("1405" "DL1ABC" TAB "11" ENTER "01" "OK1XY" TAB "22" TAB BACKSPACE BACKSPACE BACKSPACE)"
       R"( BACKSPACE BACKSPACE "14" "01" ENTER)",
       {"14:05", "14:01"}, " Time entry: MINUTE "},
      {R"("1405" "DL1ABC" TAB "11" ENTER "10" "OK1XY" TAB "22")", {"14:05"}, "                    "},
  };
  for (const Case& c : cases) {
    TempFolder f;
    EntrySession t;
    t.writeLog = true;
    t.Run(c.keys);
    std::vector<std::string> times;
    for (const std::string& line : t.QsoLines()) times.push_back(TimeOf(line));
    EXPECT_EQ(times, c.times) << c.keys;
    EXPECT_EQ(t.Text(54, 21, static_cast<int>(std::string(c.beside).size())), c.beside) << c.keys;
  }
}

TEST(EntryTime, ALetterEndsTheTimeEntryAndStartsTheCall) {
  struct Case {
    bool writeLog;
    const char* keys;  // operating mode: at 08:24; WriteLog: after a QSO at 12:58
    const char* time;
    const char* call;
  };
  const Case cases[] = {
      {false, R"(CTRL_T "0730dk1abc" TAB "11" ENTER)", "07:30", "DK1ABC      "},
      {false, R"(CTRL_T "07" "3" "dk1abc" TAB "11" ENTER)", "07:03", "DK1ABC      "},  // minute 3 is 03
      {false, R"(CTRL_T "1" "DK1ABC" TAB "11" ENTER)", "01:24", "DK1ABC      "},     // hour 1 is 01
      {false, R"(CTRL_T "DK1ABC" TAB "11" ENTER)", "08:24", "DK1ABC      "},         // nothing typed
      // From the number field the letter goes on in the call where it stands.
      {false, R"("DL1" TAB "11" CTRL_T "07" "3" "ABC" ENTER)", "07:03", "DL1ABC      "},
      // A paper log: the minute typed, then the call at once; the roll-over still applies.
      {true, R"("5" "OK1XY" TAB "22" ENTER)", "13:05", "OK1XY       "},
      // Back in the hour field: the letter finishes the hour, then the minute.
      {true, R"(BACKSPACE "OK1XY" TAB "22" ENTER)", "12:58", "OK1XY       "},
      {true, R"(BACKSPACE BACKSPACE "3" "4" "OK1XY" TAB "22" ENTER)", "13:04", "OK1XY       "},
      {true, R"("4" BACKSPACE BACKSPACE BACKSPACE "OK1XY" TAB "22" ENTER)", "01:58", "OK1XY       "},
      // An empty minute takes the last QSO's, as Enter does.
      {true, R"("OK1XY" TAB "22" ENTER)", "12:58", "OK1XY       "},
      // At an empty field too: over the running clock the clock's hour or minute stands.
      {false, R"(CTRL_T BACKSPACE BACKSPACE "DK1ABC" TAB "11" ENTER)", "08:24", "DK1ABC      "},
      {false, R"(CTRL_T "07" BACKSPACE BACKSPACE "DK1ABC" TAB "11" ENTER)", "07:24", "DK1ABC      "},
      // In a paper log the time is still to be typed: logging asks it first.
      {true, R"(BACKSPACE BACKSPACE BACKSPACE "OK1XY" TAB "22" ENTER ENTER "13" "1" ENTER ENTER)", "13:01", "OK1XY       "},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.writeLog = c.writeLog;
    s.headless.start = kAt0824;
    const std::string first = c.writeLog ? R"(BACKSPACE ESC "12" "58" "DL1ABC" TAB "11" ENTER )" : "";
    s.Run(first + c.keys);
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), c.writeLog ? 2u : 1u) << c.keys;
    EXPECT_EQ(TimeOf(lines.back()), c.time) << c.keys;
    EXPECT_EQ(CallOf(lines.back()), c.call) << c.keys;
  }
}

TEST(EntryTime, TheTimeEntryNamesTheFieldBeingTyped) {
  TempFolder folder;
  EntrySession s;
  s.headless.start = kAt0824;
  s.Run(R"(CTRL_T "0")");
  EXPECT_EQ(s.Text(54, 21, 20), " Time entry: HOUR   ");
  EXPECT_EQ(s.Fg(11, 21), 4);  // the hour in red, the minute in blue
  EXPECT_EQ(s.Fg(14, 21), 1);
  EXPECT_EQ(s.Text(11, 21, 5), "0  24");

  TempFolder minute;
  EntrySession m;
  m.headless.start = kAt0824;
  m.Run(R"(CTRL_T "07")");
  EXPECT_EQ(m.Text(54, 21, 20), " Time entry: MINUTE ");
  EXPECT_EQ(m.Fg(11, 21), 1);
  EXPECT_EQ(m.Fg(14, 21), 4);

  // Once the time is complete the name goes, and the half-baud text it covered comes back.
  TempFolder done;
  EntrySession d;
  d.headless.start = kAt0824;
  d.Run(R"("*" CTRL_T "0730" "D")");
  EXPECT_EQ(d.Text(55, 21, 19), "alf-baud sending   ");  // column 54 is the call display's too
  EXPECT_EQ(d.Text(11, 21, 5), "07:30");
  EXPECT_EQ(d.Fg(11, 21), 1);
  EXPECT_EQ(d.Text(20, 21, 2), "D ");
}

// Each command key from the time entry leaves the screen and the entry as it does from the call
// field (the time on row 21 aside).
TEST(EntryTime, CommandKeysActFromTheTimeEntryAsFromTheCallField) {
  const char* const keys[] = {"ALT_W", "ALT_Q",  "ALT_X", "ALT_D", "ALT_I",   "ALT_Y",   "ALT_B",
                              "ALT_V", "ALT_M",  "ALT_C", "F11",   "F1",      "F2",      "UP",
                              "DOWN",  "ALT_H",  "INS",   "F12",   "ALT_INS", "CTRL_F1", "ALT_S",
                              "ALT_E", "ALT_F9", "F10",     "ALT_L",   "ALT_A"};
  // A QSO logged, the same call worked again on the line (so that Alt+D has a line to show) with
  // half its number.
  constexpr const char* kBefore = R"("DL1ABC" TAB "11" ENTER "DL1ABC" TAB "2" )";
  for (const char* key : keys) {
    TempFolder folder;
    EntrySession direct;
    direct.headless.start = kAt0824;
    direct.Run(std::string(kBefore) + key);
    TempFolder again;
    EntrySession fromTime;
    fromTime.headless.start = kAt0824;
    fromTime.Run(std::string(kBefore) + "CTRL_T " + key);
    for (int row = 1; row <= 25; ++row) {
      if (row == 21) continue;
      EXPECT_EQ(fromTime.Row(row), direct.Row(row)) << key << " row " << row;
    }
    EXPECT_EQ(fromTime.Text(20, 21, 34), direct.Text(20, 21, 34)) << key;
    // Beside the entry line the time entry names its field, unless the key drew a prompt there.
    const std::string beside = direct.Text(54, 21, 27);
    if (beside != std::string(27, ' ')) {
      EXPECT_EQ(fromTime.Text(54, 21, 27), beside) << key;
    }
    EXPECT_EQ(fromTime.Fg(33, 21), direct.Fg(33, 21)) << key;  // the sent exchange while Alt+Ins edits it
    EXPECT_EQ(fromTime.Bg(71, 22), direct.Bg(71, 22)) << key;  // the speed while Alt+S edits it
    const EntryState& a = direct.logger->entry;
    const EntryState& b = fromTime.logger->entry;
    EXPECT_EQ(b.callField, a.callField) << key;
    EXPECT_EQ(b.numberField, a.numberField) << key;
    EXPECT_EQ(b.cycleResult, a.cycleResult) << key;
    EXPECT_EQ(b.activeField, a.activeField) << key;
    EXPECT_EQ(b.cqSearch, a.cqSearch) << key;
    EXPECT_EQ(b.editRequest, a.editRequest) << key;
    EXPECT_EQ(fromTime.logger->display.helpShown, direct.logger->display.helpShown) << key;
    EXPECT_EQ(fromTime.logger->model.band, direct.logger->model.band) << key;
    EXPECT_EQ(fromTime.logger->model.mode, direct.logger->model.mode) << key;
    EXPECT_EQ(fromTime.headless.nowMicros, direct.headless.nowMicros) << key;  // the time a message keyed
    EXPECT_EQ(fromTime.headless.tones.size(), direct.headless.tones.size()) << key;
    EXPECT_EQ(fromTime.logger->model.recentList.size(), direct.logger->model.recentList.size()) << key;
    EXPECT_EQ(fromTime.headless.portWrites.size(), direct.headless.portWrites.size()) << key;
  }
}

TEST(EntryTime, MessageKeysFromTheTimeEntryKeyAsFromTheCallField) {
  for (const char* key : {"F1", "F2", "F9", "INS"}) {
    KeyerSession direct;
    direct.texts = kTexts;
    direct.Start(std::string(kToOperatingScreen) + "\"OK1XYZ\" " + key);
    KeyerSession fromTime;
    fromTime.texts = kTexts;
    fromTime.Start(std::string(kToOperatingScreen) + "\"OK1XYZ\" CTRL_T " + key);
    EXPECT_FALSE(direct.Keyed().empty()) << key;
    EXPECT_EQ(fromTime.Keyed(), direct.Keyed()) << key;
  }
}

// The paper log: a minute typed below the last QSO's continues into the next hour, whatever command
// keys came between.
TEST(EntryTime, WriteLogRollOverHoldsAcrossCommandKeys) {
  struct Case {
    const char* keys;  // after the QSO at 13:52 on 7 MHz
    const char* time;
  };
  const Case cases[] = {
      {R"("05")", "14:05"},
      {R"(ALT_B "05")", "14:05"},
      {R"(ALT_B ALT_M "05")", "14:05"},
      {R"(ALT_V ALT_F2 CTRL_F1 "05")", "14:05"},
      {R"("0" ALT_B "5")", "14:05"},  // one digit typed before the band change
      {R"(ALT_H ALT_B ALT_H "05")", "14:05"},
      // The hour visited and left as it was: the operator has confirmed it.
      {R"(BACKSPACE TAB "05")", "13:05"},
      {R"(BACKSPACE ALT_B "05")", "13:05"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.writeLog = true;
    s.band = Band::B7;
    s.Run(std::string(R"(BACKSPACE ESC "13" "52" "DL1ABC" TAB "11" ENTER )") + c.keys + R"( "OK1XY" TAB "22" ENTER)");
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), 2u) << c.keys;
    EXPECT_EQ(TimeOf(lines[0]), "13:52") << c.keys;
    EXPECT_EQ(TimeOf(lines[1]), c.time) << c.keys;
  }
}

// A minute above 59 never reaches the log: its second digit is refused, as the hour field refuses
// hours above 23, so that "90" stays a "9" still to finish and a single digit still gets its "0".
TEST(EntryTime, MinutesAbove59CannotBeTyped) {
  struct Case {
    bool writeLog;
    const char* keys;  // operating mode: at 08:24; WriteLog: after a QSO at 13:52 on 7 MHz
    const char* time;
  };
  const Case cases[] = {
      {true, R"("59" "OK1XY")", "13:59"},
      {true, R"("60" "OK1XY")", "14:06"},  // 6, the 0 refused: 06, an hour on from 13:52
      {true, R"("90" "OK1XY")", "14:09"},
      {true, R"("6" ENTER "OK1XY")", "14:06"},
      {true, R"("5" LEFT "7" "OK1XY")", "14:05"},  // the 7 before the 5 would make 75
      {true, R"(BACKSPACE BACKSPACE "3" "99" "OK1XY")", "13:09"},
      {false, R"(CTRL_T "0760" "DL1ABC")", "07:06"},
      {false, R"(CTRL_T "0759" "DL1ABC")", "07:59"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.writeLog = c.writeLog;
    s.band = Band::B7;
    s.headless.start = kAt0824;
    const std::string first = c.writeLog ? R"(BACKSPACE ESC "13" "52" "DL1ABC" TAB "11" ENTER )" : "";
    s.Run(first + c.keys + R"( TAB "22" ENTER)");
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), c.writeLog ? 2u : 1u) << c.keys;
    EXPECT_EQ(TimeOf(lines.back()), c.time) << c.keys;
  }
}

TEST(EntryTime, WriteLogHintsAtATimeBeforeTheLastQso) {
  struct Case {
    const char* keys;  // the next QSO's time after the QSO at 13:52, then its call and number
    const char* shown;
  };
  const std::string none(23, ' ');
  const Case cases[] = {
      {R"(BACKSPACE BACKSPACE "3" "40" "OK1XY" TAB "22")", " Before last QSO 13:52 "},
      {R"(BACKSPACE BACKSPACE "3" "51" "OK1XY" TAB "22")", " Before last QSO 13:52 "},
      {R"(BACKSPACE ESC "09" "59" "OK1XY" TAB "22")", " Before last QSO 13:52 "},
      {R"(BACKSPACE BACKSPACE "3" "52" "OK1XY" TAB "22")", "                       "},  // the same minute
      {R"(BACKSPACE BACKSPACE "3" "53" "OK1XY" TAB "22")", "                       "},
      {R"("05" "OK1XY" TAB "22")", " Hour now 14           "},  // rolled over to 14:05
      // Corrected before logging: the hint goes.
      {R"(BACKSPACE BACKSPACE "3" "40" "OK1XY" TAB "22" TAB BACKSPACE BACKSPACE "55")", "                       "},
      // A mode change redraws that place; the hint comes back.
      {R"(BACKSPACE BACKSPACE "3" "40" "OK1XY" TAB "22" ALT_M)", " Before last QSO 13:52 "},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.writeLog = true;
    s.Run(std::string(R"(BACKSPACE ESC "13" "52" "DL1ABC" TAB "11" ENTER )") + c.keys);
    EXPECT_EQ(s.Text(54, 21, 23), c.shown) << c.keys;
    EXPECT_EQ(s.QsoLines().size(), 1u) << c.keys;  // the hint alone logs nothing
  }
  // The operator decides: Enter logs the earlier time as typed, and the next time entry clears the
  // hint.
  TempFolder folder;
  EntrySession s;
  s.writeLog = true;
  s.Run(R"(BACKSPACE ESC "13" "52" "DL1ABC" TAB "11" ENTER BACKSPACE BACKSPACE "3" "40" "OK1XY" TAB "22" ENTER "5")");
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(TimeOf(lines[1]), "13:40");
  EXPECT_EQ(s.Text(54, 21, 20), " Time entry: MINUTE ");

  // Past midnight the roll-over to 00 is no earlier time, and a fresh log has nothing to compare.
  TempFolder midnight;
  EntrySession m;
  m.writeLog = true;
  m.Run(R"(BACKSPACE ESC "23" "58" "DL1ABC" TAB "11" ENTER "01" "OK1XY")");
  EXPECT_EQ(m.Text(54, 21, 23), " Hour now 00           ");
  TempFolder fresh;
  EntrySession f;
  f.writeLog = true;
  f.Run(R"(BACKSPACE ESC "07" "10" "DL1ABC")");
  EXPECT_EQ(f.Text(54, 21, 23), none);
}

}  // namespace euhfc::test
