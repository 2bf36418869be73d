// Alt+Y from the entry line, and the editor and Alt+Y on a log longer than the QSO capacity.
#include <string>
#include <vector>

#include "core/fixed_text.h"
#include "entry_harness.h"
#include "keyer_session.h"

namespace euhfc::test {
namespace {

constexpr const char* kThree = R"("DL1AAA" TAB "27" ENTER "OK1BBB" TAB "31" ENTER "SP1CCC" TAB "27" ENTER )";

TEST(DeleteLastSession, AltYTakesBackTheNewestQsoAndTheEntryLineStays) {
  TempFolder folder;
  EntrySession s;
  s.Run(std::string(kThree) + R"("HA8Q" ALT_Y "Y" "Q")");
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(29, 6), "OK1BBB");
  EXPECT_EQ(s.Text(4, 20, 46), "1.8 CW 12:00    OK1BBB       05   31    1   31");
  EXPECT_EQ(s.Text(4, 19, 46), "1.8 CW 12:00    DL1AAA       05   27    1   27");
  EXPECT_EQ(s.Text(4, 18, 46), std::string(46, ' '));
  EXPECT_EQ(s.Bg(4, 20), 1);
  EXPECT_EQ(s.Text(7, 5, 20), "    2   0    2   2  ") << "the 1.8 MHz row";
  EXPECT_EQ(s.Text(42, 11, 7), "      4");
  EXPECT_EQ(s.Text(20, 21, 6), "HA8QQ ") << "typing goes on where it was";
  EXPECT_EQ(s.logger->entry.lastQso.call, "OK1BBB ");
}

// Alt+Y asks first: the entry line names the QSO it would take back, white on red like the quit
// question, and the log stays as it is while the question stands.
TEST(DeleteLastSession, AltYNamesTheQsoOnTheEntryLineBeforeTakingItBack) {
  TempFolder folder;
  EntrySession s;
  s.Run(std::string(kThree) + R"("HA8Q" ALT_Y)");
  EXPECT_EQ(s.Text(3, 21, 41), " Delete SP1CCC 1.8 CW 12:00? (Y/N)" + std::string(7, ' '));
  EXPECT_EQ(s.Fg(4, 21), 15);
  EXPECT_EQ(s.Bg(4, 21), 4);
  EXPECT_EQ(s.Bg(43, 21), 4);
  EXPECT_EQ(s.platform.screen.cursorRow, 21);
  EXPECT_EQ(s.platform.screen.cursorCol, 37) << "behind the question";
  EXPECT_EQ(s.QsoLines().size(), 3u);
  EXPECT_EQ(s.logger->model.recentList.size(), 3u);
  EXPECT_EQ(s.Text(20, 20, 6), "SP1CCC");
}

// Y in either case takes the QSO back; any other key keeps it and is used up by the answer: it is
// neither typed into the call nor acted on (Enter does not log, Alt+W does not clear). A terminal that reads Esc and a call typed quickly after it as Alt+Y costs the call its
// second letter, never a QSO. Typing goes on afterwards where it was.
TEST(DeleteLastSession, OnlyYTakesTheQsoBackAndAnyOtherAnswerIsUsedUp) {
  struct Case {
    const char* answer;
    size_t qsos;        // in the log afterwards
    const char* call;   // the call field after the answer and a typed "Q"
  };
  const Case cases[] = {
      {R"("Y")", 2, "HA8QQ"},     {R"("y")", 2, "HA8QQ"},   {R"("N")", 3, "HA8QQ"},
      {R"("n")", 3, "HA8QQ"},     {"ESC", 3, "HA8QQ"},      {"ENTER", 3, "HA8QQ"},
      {"ALT_W", 3, "HA8QQ"},      {"F1", 3, "HA8QQ"},       {"ALT_Y", 3, "HA8QQ"},
      {"CTRL_ENTER", 3, "HA8QQ"}, {R"(" ")", 3, "HA8QQ"},   {R"("U" "1AA")", 3, "HA8Q1AAQ"},
      {R"(ALT_Y "Y")", 3, "HA8QYQ"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.Run(std::string(kThree) + R"("HA8Q" ALT_Y )" + c.answer + R"( "Q")");
    ASSERT_TRUE(s.end.scriptExhausted) << c.answer;
    EXPECT_EQ(s.QsoLines().size(), c.qsos) << c.answer;
    EXPECT_EQ(s.logger->model.recentList.size(), c.qsos) << c.answer;
    EXPECT_EQ(s.logger->entry.callField, c.call) << c.answer;
    EXPECT_EQ(s.Text(20, 21, 13), FitText(c.call, 13)) << c.answer;
    EXPECT_EQ(s.Text(20, 20, 6), c.qsos == 3 ? "SP1CCC" : "OK1BBB") << c.answer;
  }
}

// A function key as the answer keys nothing; after the answer it keys as ever.
TEST(DeleteLastSession, AFunctionKeyAnswerKeysNothing) {
  struct Case {
    const char* keys;
    const char* keyed;
  };
  for (const Case& c : {Case{R"(ALT_Y F1 WAIT 500)", ""}, Case{R"(ALT_Y "N" F1 WAIT 500)", "CQ TEST DL1TST"}}) {
    KeyerSession s;
    s.texts = kTexts;
    s.Start(std::string(kToOperatingScreen) + R"("OK1XYZ" TAB "15" CTRL_ENTER )" + c.keys);
    EXPECT_EQ(s.Qsos().size(), 1u) << c.keys;
    EXPECT_EQ(s.Keyed(), c.keyed) << c.keys;
  }
}

// After the answer the entry line is as it was before the question: band, mode, time, call, sent
// exchange and number, in their colours, and the cursor in the field it was in.
TEST(DeleteLastSession, TheEntryLineComesBackAfterTheAnswer) {
  for (const char* answer : {R"("N")", R"("Y")"}) {
    TempFolder folder;
    EntrySession before;
    before.Run(std::string(kThree) + R"("HA8Q" TAB "1")");
    TempFolder again;
    EntrySession after;
    after.Run(std::string(kThree) + R"("HA8Q" TAB "1" ALT_Y )" + answer);
    for (int col = 3; col <= 54; ++col) {
      EXPECT_EQ(after.Text(col, 21, 1), before.Text(col, 21, 1)) << answer << ", column " << col;
      EXPECT_EQ(after.Fg(col, 21), before.Fg(col, 21)) << answer << ", column " << col;
      EXPECT_EQ(after.Bg(col, 21), before.Bg(col, 21)) << answer << ", column " << col;
    }
    EXPECT_EQ(after.platform.screen.cursorCol, before.platform.screen.cursorCol) << answer;
    EXPECT_EQ(after.platform.screen.cursorRow, 21) << answer;
    EXPECT_EQ(after.logger->entry.numberField, "1") << answer;
  }
}

// With the RecentList full before the newest QSOs were logged, the QSO named and taken back is the
// newest of the log, which only the log file holds.
TEST(DeleteLastSession, TheQuestionNamesTheNewestQsoOfTheLogBeyondTheList) {
  std::string eight;
  for (int i = 1; i <= 8; ++i) eight += "\"OK1A" + std::string(1, static_cast<char>('A' + i)) + "\" TAB \"1" +
                                        std::to_string(i) + "\" ENTER ";
  TempFolder folder;
  EntrySession s;
  s.adjust = [](Logger& lg) { lg.model.recentCapacity = 5; };
  s.band = Band::B14;
  s.Run(eight + "ALT_Y");
  EXPECT_EQ(s.Text(3, 21, 32), " Delete OK1AI 14 CW 12:00? (Y/N)");
  EXPECT_EQ(s.QsoLines().size(), 8u);
}

TEST(DeleteLastSession, AltYTwiceAndOnAnEmptyList) {
  TempFolder folder;
  EntrySession s;
  s.Run(std::string(kThree) + R"(ALT_Y "Y" ALT_Y "Y" ALT_Y "Y" ALT_Y)");
  EXPECT_TRUE(s.QsoLines().empty());
  EXPECT_TRUE(s.logger->model.recentList.empty());
  for (int row = 14; row <= 20; ++row) EXPECT_EQ(s.Text(4, row, 47), std::string(47, ' ')) << row;
  EXPECT_EQ(s.Text(7, 11, 20), "    0   0    0   0  ");
}

TEST(DeleteLastSession, ProgressLineShowsWhileTheLogIsRewritten) {
  TempFolder folder;
  EntrySession s;
  // The progress line is replaced by the list at once; look at the screen from inside the rewrite,
  // at the moment the new log is renamed over the old one.
  std::string progress;
  s.headless.faults.before = [&](FileOp op, const std::string& path) {
    if (op == FileOp::Rename && IsTemporaryOf(path, kTestLog) && s.logger &&
        !s.logger->model.recentList.empty()) {
      progress = TextAt(s.platform.screen, 17, 16, 24);
    }
    return 0;
  };
  s.Run(std::string(kThree) + R"(ALT_Y "Y")");
  EXPECT_EQ(progress, "Rewriting Log:    2 QSOs");
}

// A capacity of five: QSOs 6-8 are in the log file only. Edits and Alt+Y keep every other QSO.
TEST(DeleteLastSession, LogLongerThanTheCapacityKeepsEveryOtherQso) {
  std::string eight;
  for (int i = 1; i <= 8; ++i) eight += "\"OK1A" + std::string(1, static_cast<char>('A' + i)) + "\" TAB \"1" +
                                        std::to_string(i) + "\" ENTER ";
  TempFolder folder;
  EntrySession s;
  s.adjust = [](Logger& lg) { lg.model.recentCapacity = 5; };
  // Remove QSO 4 in the editor, then Alt+Y twice.
  s.Run(eight + "ALT_E UP CTRL_Y ENTER ALT_Y \"Y\" ALT_Y \"Y\"");
  const std::vector<std::string> lines = s.QsoLines();
  std::vector<std::string> calls;
  for (const std::string& line : lines) calls.push_back(line.substr(29, 5));
  EXPECT_EQ(calls, (std::vector<std::string>{"OK1AB", "OK1AC", "OK1AD", "OK1AF", "OK1AG"}));
  EXPECT_EQ(s.logger->model.recentList.size(), 5u);
  EXPECT_EQ(s.logger->model.score.total.cwQsos, 5u);
  EXPECT_EQ(s.Text(20, 20, 5), "OK1AG") << "the list now reaches the newest QSO";
  EXPECT_EQ(s.logger->entry.lastQso.call, "OK1AG ");
}

// The rebuilt CallTable decides whether the call in entry is a dupe: after Alt+Y the DUPE flag and
// indicator are those of that call, not of the last QSO the rewrite replayed.
TEST(DeleteLastSession, CallInEntryIsCheckedAgainstTheRebuiltLog) {
  struct Case {
    const char* name;
    const char* keys;
    bool dupe;
  };
  const Case cases[] = {
      {"the new newest QSO was a dupe; the call in entry is new",
       R"("DL1AAA" TAB "27" ENTER "DL1AAA" TAB "27" ENTER "SP1CCC" TAB "27" ENTER "HA8QQ" ALT_Y "Y")", false},
      {"the removed QSO was the one that made the call in entry a dupe",
       R"("DL1AAA" TAB "27" ENTER "OK1BBB" TAB "31" ENTER "OK1BBB" ALT_Y "Y")", false},
      {"the call in entry is still a dupe of an older QSO",
       R"("OK1BBB" TAB "31" ENTER "DL1AAA" TAB "27" ENTER "OK1BBB" ALT_Y "Y")", true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.Run(c.keys);
    EXPECT_EQ(s.logger->model.dupeFlag, c.dupe) << c.name;
    EXPECT_EQ(s.Text(44, 21, 6), c.dupe ? " DUPE " : "      ") << c.name;
  }
}

// WriteLog mode: the next QSO's time starts from the last QSO of the log. After the newest QSO is
// taken back, that is the QSO now the newest: a typed minute rolls the hour over only when it lies
// before that QSO's minute, and an empty minute takes that QSO's minute.
TEST(DeleteLastSession, WriteLogTimeFollowsTheNewNewestQso) {
  struct Case {
    const char* name;
    const char* keys;  // after QSOs at 10:05 and 10:50
    const char* time;  // of the next QSO
  };
  const Case cases[] = {
      {"Alt+Y, then minute 20", R"("55" ALT_Y "Y" ALT_W "20")", "10:20"},
      {"the editor removes the newest, then an empty minute", "ALT_E CTRL_Y ENTER ENTER", "10:05"},
  };
  // Without any QSO left the hour the time entry offers is that of the removed QSO, not the mark the
  // rewrite uses for "no hour yet" (a QSO at 25:20 was logged), and no minute rolls it over.
  const Case emptied[] = {
      {"Alt+Y on the only QSO", R"("55" ALT_Y "Y" ALT_W "20")", "10:20"},
      {"the editor removes the only QSO", R"(ALT_E CTRL_Y ENTER "55" ALT_W "20")", "10:20"},
  };
  for (const Case& c : emptied) {
    TempFolder folder;
    EntrySession s;
    s.writeLog = true;
    s.Run(std::string(R"(BACKSPACE ESC "10" "50" "DL1ABC" TAB "11" ENTER )") + c.keys + R"( "SP9AA" TAB "13" ENTER)");
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].substr(22, 5), c.time) << c.name;
    EXPECT_EQ(s.logger->model.score.total.cwQsos, 1u) << c.name;
  }
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.writeLog = true;
    s.Run(std::string(R"(BACKSPACE ESC "10" "05" "DL1ABC" TAB "11" ENTER "50" "OK1XY" TAB "12" ENTER )") + c.keys +
          R"( "SP9AA" TAB "13" ENTER)");
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[0].substr(22, 5), "10:05") << c.name;
    EXPECT_EQ(lines[1].substr(22, 5), c.time) << c.name;
  }
}

}  // namespace
}  // namespace euhfc::test
