// The editor and Alt+Y through the real start-up, on a log restored from an earlier run, and the
// next start on what they wrote: nothing lost, and the rewritten log scores as the restore scores it.
#include <sstream>
#include <string>
#include <vector>

#include "setup_fixture.h"

namespace euhfc::test {
namespace {

constexpr const char* kLog = "DL1TST.log";

std::string Qso(Band band, Mode mode, const char* time, const char* call, const char* rcvd) {
  return FormatLogLine(QsoLine{"AUG.08.2026", band, mode, time, call, "05", rcvd, "  ", "-"});
}

// Eight QSOs: QSO 5 is a dupe of QSO 2, QSO 8 one of QSO 7; 27 comes twice on 14 MHz.
std::vector<std::string> EightQsos() {
  return {Qso(Band::B14, Mode::Cw, "10:01", "DL1AAA", "27"), Qso(Band::B14, Mode::Cw, "10:02", "OK1BBB", "31"),
          Qso(Band::B14, Mode::Ssb, "10:03", "SP1CCC", "27"), Qso(Band::B21, Mode::Ssb, "10:04", "HA1DDD", "44"),
          Qso(Band::B14, Mode::Cw, "10:05", "OK1BBB", "32"), Qso(Band::B7, Mode::Cw, "11:06", "OE1EEE", "12"),
          Qso(Band::B28, Mode::Cw, "11:07", "YU1FFF", "13"), Qso(Band::B28, Mode::Cw, "11:08", "YU1FFF", "14")};
}

std::vector<std::string> QsoLinesOf(const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(name));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsQsoLine(line)) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Calls(const std::vector<std::string>& lines) {
  std::vector<std::string> calls;
  for (const std::string& line : lines) calls.push_back(line.substr(29, 6));
  return calls;
}

// Free memory for a QSO capacity of five: QSOs 6-8 of the restored log are in the file only.
constexpr long long kFiveQsos = 160000 + 5 * 56;

TEST(EditorRestartSession, EditsAndAltYOnARestoredLogLongerThanTheCapacityLoseNothing) {
  TempFolder folder;
  PreviousSetup prev;
  prev.qsoLines = EightQsos();
  prev.Write();

  Session first;
  first.headless.freeMemory = kFiveQsos;
  first.headless.start = DateTime{2026, 8, 8, 11, 30, 0, 0};
  // The list holds QSOs 1-5: the editor opens on QSO 5 (the dupe); its call becomes OK1BBX, then
  // QSO 1 is removed; Alt+Y takes back QSO 8, which is in the file only.
  first.Run(std::string(kToOperatingScreen) +
            R"(ALT_E LEFT LEFT LEFT LEFT LEFT LEFT LEFT LEFT LEFT LEFT LEFT LEFT LEFT LEFT BACKSPACE "X" )"
            R"(UP UP UP UP CTRL_Y ENTER ALT_Y "Y")");
  ASSERT_EQ(first.logger->model.recentCapacity, 5);
  const std::vector<std::string> written = QsoLinesOf(kLog);
  EXPECT_EQ(Calls(written), (std::vector<std::string>{"OK1BBB", "SP1CCC", "HA1DDD", "OK1BBX", "OE1EEE", "YU1FFF"}));
  EXPECT_EQ(written[3].substr(63, 7), "32    1") << "no longer a dupe";
  EXPECT_EQ(written[1].substr(63, 7), "27    1") << "27 on 14 MHz now first with SP1CCC";
  const ScoreTable score = first.logger->model.score;
  EXPECT_EQ(score.total.points, 6u);
  EXPECT_EQ(first.logger->model.recentList.size(), 5u);
  EXPECT_EQ(first.Text(20, 20, 6), "OE1EEE") << "the list's newest QSO on the bottom row";

  // The next start restores what the rewrite left and writes it again unchanged.
  Session second;
  second.headless.freeMemory = kFiveQsos;
  second.headless.start = DateTime{2026, 8, 8, 11, 40, 0, 0};
  second.Run(std::string(kToOperatingScreen) + "WAIT 1");
  EXPECT_EQ(QsoLinesOf(kLog), written);
  EXPECT_EQ(second.logger->model.score.total.points, score.total.points);
  EXPECT_EQ(second.logger->model.score.total.multipliers, score.total.multipliers);
  EXPECT_EQ(second.logger->model.score.total.cwQsos, score.total.cwQsos);
  EXPECT_EQ(second.logger->model.score.total.ssbQsos, score.total.ssbQsos);
}

TEST(EditorRestartSession, QuitAfterAltYWritesTheTrailerOfTheNewScore) {
  TempFolder folder;
  PreviousSetup prev;
  prev.qsoLines = EightQsos();
  prev.Write();
  Session s;
  s.headless.start = DateTime{2026, 8, 8, 11, 30, 0, 0};
  s.Run(std::string(kToOperatingScreen) + "ALT_Y \"Y\" ALT_Y \"Y\" ALT_Q \"y\"");
  const std::vector<std::string> lines = QsoLinesOf(kLog);
  EXPECT_EQ(lines.size(), 6u);
  const std::string log = ReadFile(kLog);
  // Points: QSOs 1-4 and 6 (QSO 5 is a dupe); multipliers 27 and 31 on 14, 44 on 21, 12 on 7 MHz.
  EXPECT_NE(log.find("TOTAL SCORE:" + std::string(51, ' ') + "5     4"), std::string::npos) << log;
}

}  // namespace
}  // namespace euhfc::test
