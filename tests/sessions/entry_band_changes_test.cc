// The hour's band/mode changes while logging: the count the rules make (live, after a rewrite, after
// a restart), the warning at the tenth change and the question before the eleventh.
#include <random>

#include "core/band_changes.h"
#include "editor/rewrite.h"
#include "entry_harness.h"
#include "setup/restore.h"
#include "setup_fixture.h"

namespace euhfc::test {
namespace {

// A distinct plausible call for QSO i.
std::string CallOf(int i) {
  return "S5" + std::to_string(i % 9 + 1) + "A" + static_cast<char>('A' + i % 26) + static_cast<char>('A' + i / 26 % 26);
}
std::string Qso(int i) { return "\"" + CallOf(i) + "\" TAB \"22\" ENTER "; }

// QSOs 0..n-1 with a band change (Alt+B) before each but the first.
std::string BandRun(int n, int first = 0) {
  std::string script;
  for (int i = first; i < first + n; ++i) script += (i == first ? "" : "ALT_B ") + Qso(i);
  return script;
}

void SetClass(EntrySession& s, const char* className) {
  const int classIndex = ClassIndexOf(className);
  ASSERT_NE(classIndex, 0) << className;
  s.adjust = [classIndex](Logger& lg) { lg.station.classIndex = classIndex; };
}

// The changes of the newest QSO's hour read from the log lines alone, as a checker reads the log:
// walking back from the newest QSO through the QSOs of its hour, each QSO whose band (and, where
// modes count, mode) differs from the QSO before it is one change.
int CheckerCount(const std::vector<std::string>& lines, bool modesCount) {
  auto key = [modesCount](const std::string& line) {
    return line.substr(13, 3) + (modesCount ? line.substr(18, 2) : "");
  };
  if (lines.empty()) return 0;
  const std::string hour = lines.back().substr(22, 2);
  int changes = 0;
  for (size_t i = lines.size() - 1; i > 0 && lines[i].substr(22, 2) == hour; --i) {
    if (key(lines[i]) != key(lines[i - 1])) ++changes;
  }
  return changes;
}

// The model a restart builds from the log in the current folder.
HourChanges RestoredChanges() {
  Headless headless;
  Platform platform;
  InstallHeadless(platform, headless);
  Logger lg(platform);
  lg.station.ownCall = kTestCall;
  EXPECT_TRUE(LogRestore(lg));
  return lg.model.bandModeChanges;
}

constexpr const char* kQuestion11 = " Change 11 in hour 12: log it? (Y/N)";

}  // namespace

TEST(BandChangeSession, TheTenthChangeOfTheHourIsTheLastAndShowsRed) {
  TempFolder folder;
  EntrySession s;
  s.Run(BandRun(11));
  ASSERT_EQ(s.QsoLines().size(), 11u);
  EXPECT_EQ(s.Text(28, 10, 23), " Last change this hour ");
  EXPECT_EQ(s.Fg(28, 10), 15);
  EXPECT_EQ(s.Bg(28, 10), 4);
  EXPECT_EQ(s.Bg(50, 10), 4);

  TempFolder nine;
  EntrySession n;
  n.Run(BandRun(10));
  EXPECT_EQ(n.Text(28, 10, 23), "  9 Band/Mode changes  ");
  EXPECT_EQ(n.Bg(28, 10), 1);
}

TEST(BandChangeSession, TheEleventhChangeAsksAndNOrEscKeepsTheEntry) {
  for (const char* answer : {"\"N\"", "\"n\"", "ESC"}) {
    TempFolder folder;
    EntrySession s;
    // Keys that are no answer leave the question standing.
    s.Run(BandRun(12) + R"("G" "4" F1 ENTER )" + answer);
    EXPECT_EQ(s.QsoLines().size(), 11u) << answer;
    EXPECT_EQ(s.Text(20, 21, 13), CallOf(11) + std::string(13 - CallOf(11).size(), ' ')) << answer;
    EXPECT_EQ(s.Text(38, 21, 2), "22") << answer;
    EXPECT_EQ(s.Bg(20, 21), 7) << "the entry line is drawn back";
    EXPECT_EQ(s.Text(28, 10, 23), " Last change this hour ") << answer;
  }

  TempFolder asked;
  EntrySession q;
  q.Run(BandRun(12));
  EXPECT_EQ(q.QsoLines().size(), 11u);
  EXPECT_EQ(q.Text(3, 21, 36), kQuestion11);
  EXPECT_EQ(q.Fg(3, 21), 15);
  EXPECT_EQ(q.Bg(3, 21), 4);
  EXPECT_EQ(q.Bg(43, 21), 4);
}

TEST(BandChangeSession, YLogsTheEleventhAndTheTwelfthAsksAgain) {
  TempFolder folder;
  EntrySession s;
  s.Run(BandRun(12) + R"("Y" ALT_B )" + Qso(12));
  ASSERT_EQ(s.QsoLines().size(), 12u);
  EXPECT_EQ(s.QsoLines().back().substr(29, 12), CallOf(11) + std::string(12 - CallOf(11).size(), ' '));
  EXPECT_EQ(s.Text(3, 21, 36), " Change 12 in hour 12: log it? (Y/N)");

  TempFolder logged;
  EntrySession y;
  y.Run(BandRun(12) + R"("y" )");
  ASSERT_EQ(y.QsoLines().size(), 12u);
  EXPECT_EQ(y.Text(28, 10, 23), " 11 Band/Mode changes  ");
  EXPECT_EQ(y.Bg(28, 10), 4);
  EXPECT_EQ(y.Text(20, 21, 13), std::string(13, ' ')) << "the next QSO starts empty";
}

TEST(BandChangeSession, NoQuestionWhereTheClassHasNoLimitOrTheQsoNoChange) {
  struct Case {
    const char* className;
    std::string script;
    size_t logged;
    const char* line;  // row 10, columns 28-50
  };
  std::string modeRun;  // twelve QSOs, the mode switched before each but the first
  for (int i = 0; i < 12; ++i) modeRun += (i == 0 ? "" : "ALT_M ") + Qso(i);
  const Case cases[] = {
      {"SO-UNLIMITED", BandRun(13), 13, " 12 Band/Mode changes  "},
      {"CHECK-LOG", BandRun(13), 13, " 12 Band/Mode changes  "},
      {"SWL", BandRun(13), 13, " 12 Band/Mode changes  "},
      // A CW-only entry counts band changes: mode switches are none.
      {"SO-CW-HP", modeRun, 12, "                       "},
      {"SO-MIX-HP", modeRun, 11, " Last change this hour "},  // the twelfth asks
      // After ten changes a QSO on the same band makes none and is logged without a word.
      {"SO-MIX-HP", BandRun(11) + Qso(11) + Qso(12), 13, " Last change this hour "},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    SetClass(s, c.className);
    s.Run(c.script);
    EXPECT_EQ(s.QsoLines().size(), c.logged) << c.className;
    EXPECT_EQ(s.Text(28, 10, 23), c.line) << c.className;
    EXPECT_EQ(s.Bg(30, 10), c.line[1] == 'L' ? 4 : 1) << c.className;
  }
}

// At the turn of the hour the count starts again: the first QSO of hour 13 on another band is its
// first change, not an eleventh of hour 12.
TEST(BandChangeSession, TheNextHourStartsAgainWithoutAQuestion) {
  TempFolder folder;
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 1, 12, 50, 0, 0};
  s.Run(BandRun(11) + "WAIT 600000 ALT_B " + Qso(11) + "ALT_B " + Qso(12));
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[11].substr(22, 5), "13:00");
  EXPECT_EQ(s.Text(28, 10, 23), "  2 Band/Mode changes  ");
  EXPECT_TRUE((s.logger->model.bandModeChanges == HourChanges{13, 2, 2, Band::B1_8, Mode::Cw}));

  // The hour turning with no QSO clears the line.
  TempFolder idle;
  EntrySession i;
  i.headless.start = DateTime{2026, 8, 1, 12, 55, 0, 0};
  i.Run(BandRun(3) + "WAIT 400000 HOME");
  EXPECT_EQ(i.Text(11, 21, 2), "13");
  EXPECT_EQ(i.Text(28, 10, 23), std::string(23, ' '));
}

// 7, 14 and 21 MHz within hour 00 after a QSO in hour 23 are three changes of hour
// 00; a restart in that hour shows the same three.
TEST(BandChangeSession, ARestartShowsTheCountOfTheLiveRun) {
  TempFolder folder;
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 1, 23, 59, 30, 0};
  s.Run(Qso(0) + "WAIT 60000 ALT_B ALT_B " + Qso(1) + "ALT_B " + Qso(2) + "ALT_B " + Qso(3));
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(13, 3) + lines[1].substr(22, 5), "7  00:00");
  EXPECT_EQ(s.Text(28, 10, 22), "  3 Band/Mode changes ");

  PreviousSetup previous;
  previous.qsoLines = lines;
  TempFolder restart;
  previous.Write();
  Session r;
  r.headless.start = DateTime{2026, 8, 2, 0, 5, 0, 0};
  r.Run(kToOperatingScreen);
  EXPECT_EQ(r.Text(28, 10, 22), "  3 Band/Mode changes ");
  EXPECT_TRUE(r.logger->model.bandModeChanges == s.logger->model.bandModeChanges);

  // In the next hour the restart shows no change for it.
  TempFolder later;
  previous.Write();
  Session n;
  n.headless.start = DateTime{2026, 8, 2, 1, 0, 30, 0};
  n.Run(kToOperatingScreen);
  EXPECT_EQ(n.Text(28, 10, 22), std::string(22, ' '));
}

// Random band/mode sequences across hours: the count of the live run equals the count of a rewrite
// of the same log, of a restart and of a checker reading the log lines.
TEST(BandChangeSession, LiveCountEqualsRewriteRestoreAndTheLog) {
  const char* classes[] = {"SO-MIX-HP", "SO-SSB-LP", "SO-UNLIMITED"};
  for (unsigned seed = 1; seed <= 24; ++seed) {
    std::mt19937 random(seed);
    const char* className = classes[seed % 3];
    std::string script;
    const int qsos = 8 + static_cast<int>(random() % 30);
    for (int i = 0; i < qsos; ++i) {
      const char* moves[] = {"", "", "ALT_B ", "ALT_V ", "ALT_M ", "ALT_B ALT_M ", "ALT_B ALT_B "};
      script += moves[random() % 7];
      if (random() % 3 == 0) script += "WAIT " + std::to_string(random() % 1'500'000) + " ";
      // Y answers an eleventh change's question; without one it starts a call that Esc clears.
      script += Qso(i) + "\"Y\" ESC ";
    }
    TempFolder folder;
    EntrySession s;
    s.headless.start = DateTime{2026, 8, 1, 11, static_cast<int>(random() % 60), 0, 0};
    SetClass(s, className);
    s.Run(script);
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(qsos)) << "seed " << seed;
    const ChangeRule& rule = ChangeRuleOf(ClassIndexOf(className));
    const HourChanges live = s.logger->model.bandModeChanges;
    const int lastHour = ClockHourOf(lines.back().substr(22, 5));
    EXPECT_EQ(live.hour, lastHour) << "seed " << seed;
    EXPECT_EQ(ChangesInHour(live, lastHour, rule), CheckerCount(lines, rule.modeChangesCount))
        << "seed " << seed << " " << className;
    EXPECT_EQ(live.bandChanges, CheckerCount(lines, false)) << "seed " << seed;
    EXPECT_EQ(live.bandOrModeChanges, CheckerCount(lines, true)) << "seed " << seed;

    EXPECT_TRUE(RestoredChanges() == live) << "seed " << seed;
    RewriteLog(*s.logger);
    EXPECT_TRUE(s.logger->model.bandModeChanges == live) << "seed " << seed;
  }
}

}  // namespace euhfc::test
