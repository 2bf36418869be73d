// The quit dialog through the real start-up: the answers that return, the orderly end and the files
// it leaves (configuration, log trailer, summary with its ScoreBlock).
#include <unistd.h>

#include "setup_fixture.h"

namespace euhfc::test {
namespace {

// Edge is 45 line cells and one corner, 46 in all, so it fills columns 7 to 52 of row 22, where
// the question is drawn over it.
std::string LogBoxEdge() { return std::string(45, '\xC4') + "\xD9"; }

// Gives an empty list when ReadAllLines has nothing to return, so the ASSERT on the size stops a
// test before it indexes a line.
std::vector<std::string> FileLines(Session& s, const std::string& name) {
  auto lines = ReadAllLines(s.platform, name);
  return lines ? *lines : std::vector<std::string>{};
}

}  // namespace

TEST(QuitDialog, AnythingButYReturnsWithTheLogBoxEdgeRedrawn) {
  for (const char* answer : {"\"n\"", "\"N\"", "ESC", "F1", "ENTER"}) {
    TempFolder folder;
    PreviousSetup prev;
    prev.Write();
    Session s;
    HeadlessEnd end = s.Run(std::string(kToOperatingScreen) + "ALT_Q " + answer);
    // The script running out means the logger was still waiting for keys; a quit would have ended
    // the run first.
    EXPECT_TRUE(end.scriptExhausted) << answer;
    EXPECT_EQ(s.Text(7, 22, 46), LogBoxEdge()) << answer;
    // Column 30 lies under the question's text (columns 7 to 43), so this catches its white on red
    // left behind after the answer.
    EXPECT_EQ(TextColorAt(s.screen(), 30, 22), 7) << answer;
    EXPECT_EQ(BackColorAt(s.screen(), 30, 22), 1) << answer;
    // The trailer belongs to the quit alone; a returned dialog must leave the log open for more
    // QSOs.
    EXPECT_FALSE(ReadFile("DL1TST.log").find("TOTAL SCORE") != std::string::npos) << answer;
  }
  // While it asks, the question stands over the edge in white on red.
  TempFolder folder;
  PreviousSetup prev;
  prev.Write();
  Session s;
  s.Run(std::string(kToOperatingScreen) + "ALT_X");
  EXPECT_EQ(s.Text(7, 22, 37), "   Do you really want to quit?  (Y/N)");
  EXPECT_EQ(TextColorAt(s.screen(), 10, 22), 15);
  EXPECT_EQ(BackColorAt(s.screen(), 10, 22), 4);
}

TEST(QuitDialog, YesWithNoQsoWritesConfigurationTrailerAndAZeroScoreBlock) {
  TempFolder folder;
  PreviousSetup prev;
  prev.band = Band::B14;
  prev.mode = Mode::Ssb;
  prev.classIndex = 3;
  prev.portChoice = 7;
  prev.exchange = "42";
  prev.speedStep = 9;
  prev.Write();
  Session s;
  HeadlessEnd end = s.Run(std::string(kToOperatingScreen) + "ALT_Q \"y\"");
  EXPECT_FALSE(end.scriptExhausted);
  EXPECT_EQ(end.exitCode, 0);
  // The digits of 4237 are band 14 MHz (4), mode SSB (2), class 3 and port 7; the speed step 9 is
  // written without a leading zero.
  EXPECT_EQ(ReadFile("KORLA.ini"), "DL1TST\r\n4237\r\n42\r\n9\r\n");
  auto log = FileLines(s, "DL1TST.log");
  ASSERT_EQ(log.size(), 8u + 3u);
  EXPECT_EQ(log[10], "TOTAL SCORE:" + std::string(51, ' ') + "0" + std::string(5, ' ') + "0");
  auto sum = FileLines(s, "DL1TST.sum");
  // Ten header lines come before the 31 of the ScoreBlock, so an index written 10 + n is line n of
  // the block, counted from 0.
  ASSERT_EQ(sum.size(), 10u + 31u);
  EXPECT_EQ(sum[0], "Contest     : EUROPEAN HF CHAMPIONSHIP");
  EXPECT_EQ(sum[10], std::string(33, '-'));
  EXPECT_EQ(sum[10 + 11], "TOTAL:      0     0     0      0");
  EXPECT_EQ(sum[10 + 18], "FINAL SCORE:     0 * 0 = 0");
  EXPECT_EQ(sum[10 + 29], "Date: MAY.09.2026");  // the headless clock's day
  EXPECT_EQ(s.headless.nowMicros >= 1'000'000, true);
  EXPECT_EQ(s.Row(12), std::string(80, ' '));  // the screen is cleared at the very end
  EXPECT_FALSE(TemporaryLeft("KORLA.ini"));
  EXPECT_FALSE(TemporaryLeft("DL1TST.sum"));
}

TEST(QuitDialog, TrailerAndScoreBlockAgreeAfterQsos) {
  TempFolder folder;
  PreviousSetup prev;
  prev.mode = Mode::Ssb;
  prev.band = Band::B14;
  prev.Write();
  Session s;
  // The third QSO repeats the first: it counts among the 3 SSB QSOs but adds no point and no
  // multiplier, which leaves 2 points times the 2 numbers 27 and 31, or 4.
  HeadlessEnd end = s.Run(std::string(kToOperatingScreen) +
                          R"("DL1ABC" TAB "27" ENTER "OE3XYZ" TAB "31" ENTER "DL1ABC" TAB "27" ENTER ALT_Q "Y")");
  EXPECT_FALSE(end.scriptExhausted);
  auto log = FileLines(s, "DL1TST.log");
  ASSERT_GE(log.size(), 8u + 3u + 3u);
  const std::string trailer = log.back();
  EXPECT_EQ(trailer, "TOTAL SCORE:" + std::string(51, ' ') + "2" + std::string(5, ' ') + "2");
  auto sum = FileLines(s, "DL1TST.sum");
  ASSERT_EQ(sum.size(), 41u);
  EXPECT_EQ(sum[10 + 7], "14          0     3     2      2");
  EXPECT_EQ(sum[10 + 18], "FINAL SCORE:     2 * 2 = 4");
}

TEST(QuitDialog, SummaryDeletedDuringTheRunComesBackWithTheFallbackHeader) {
  TempFolder folder;
  PreviousSetup prev;
  prev.classIndex = 4;
  prev.mode = Mode::Ssb;
  prev.Write();
  Session s;
  // The summary goes away when the first QSO is appended to the log.
  s.headless.faults.before = [](FileOp op, const std::string& path) {
    // An open of the log while the summary or the .bak is still absent deletes nothing. Once the
    // summary is gone the condition is false, so the hook does not fire again unless a new one is
    // written.
    if (op == FileOp::Open && path == "DL1TST.log" && FileExists("DL1TST.sum") && FileExists("DL1TST.bak")) {
      ::unlink("DL1TST.sum");
    }
    return 0;
  };
  HeadlessEnd end = s.Run(std::string(kToOperatingScreen) + R"("DL1ABC" TAB "27" ENTER ALT_Q "y")");
  EXPECT_FALSE(end.scriptExhausted) << end.report;
  auto sum = FileLines(s, "DL1TST.sum");
  ASSERT_EQ(sum.size(), 41u);
  // The wider label column tells the fallback header from the usual one, which reads "Contest
  // :".
  EXPECT_EQ(sum[0], "Contest       : EUROPEAN HF CHAMPIONSHIP");
  EXPECT_EQ(sum[2], "National entry: ");
  EXPECT_EQ(sum[3], "Category      : SO-CW-LP");
  EXPECT_EQ(sum[4], "E-mail        : ");
  EXPECT_EQ(sum[5], "Address       : ");
  // The score does not depend on the deleted file: the one QSO still gives 1 point and 1
  // multiplier.
  EXPECT_EQ(sum[10 + 18], "FINAL SCORE:     1 * 1 = 1");
}

}  // namespace euhfc::test
