// The restore through the real start-up: the model goes on where the last run stopped, and keys typed
// while the old log is replayed are lost.
#include <sys/stat.h>
#include <unistd.h>

#include "setup_fixture.h"

namespace euhfc::test {
namespace {

std::vector<std::string> FolderFiles() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ThreeQsos() {
  auto line = [](Band band, Mode mode, const char* time, const char* call, const char* sent, const char* rcvd) {
    return FormatLogLine(QsoLine{"AUG.08.2026", band, mode, time, call, sent, rcvd, "  ", "-"});
  };
  return {line(Band::B14, Mode::Cw, "13:40", "DL1ABC", "05", "27"), line(Band::B14, Mode::Cw, "13:41", "OE3XYZ", "05", "31"),
          line(Band::B21, Mode::Ssb, "13:47", "HA8QQ", "85", "27")};
}

}  // namespace

TEST(RestoreSession, ScoreBandModeAndExchangeGoOnAndTypeAheadIsLost) {
  TempFolder folder;
  PreviousSetup prev;
  prev.band = Band::B3_5;  // the log's last QSO overrides the configuration
  prev.qsoLines = ThreeQsos();
  prev.Write();
  Session s;
  s.headless.start = DateTime{2026, 8, 8, 13, 50, 0, 0};
  // No WAIT after CTRL_ENTER: "DL" is waiting while the log is replayed and is dropped.
  s.Run("ENTER CTRL_ENTER \"DL\" WAIT 1");
  EXPECT_EQ(s.Text(20, 21, 13), std::string(13, ' '));
  EXPECT_EQ(s.Text(28, 11, 21), " Total score:       9");  // 27 counts on 14 and on 21 MHz
  EXPECT_EQ(s.Text(3, 21, 7), " 21  SB");
  EXPECT_EQ(s.Text(33, 21, 2), "85");
  EXPECT_EQ(s.Text(20, 20, 5), "HA8QQ");
  Logger& lg = *s.logger;
  EXPECT_EQ(lg.entry.lastQso.call, "HA8QQ");
  EXPECT_EQ(lg.entry.lastQso.minute, "47");
  EXPECT_EQ(lg.model.dateText, "AUG.08");  // read again from the system date after the replay
  // The configuration is written at quit with the restored band and mode.
  Session q;
  q.headless.start = DateTime{2026, 8, 8, 13, 52, 0, 0};
  q.Run(std::string(kToOperatingScreen) + "ALT_Q \"y\"");
  EXPECT_EQ(ReadFile("KORLA.ini").substr(0, 12), "DL1TST\r\n5217");
}

// A fast typist types more keys during the replay than the log has lines: every one of them is lost,
// the extended keys with their codes, and the first QSO starts on an empty entry line.
TEST(RestoreSession, MoreTypeAheadThanLogLinesIsLostWhole) {
  TempFolder folder;
  PreviousSetup prev;
  prev.qsoLines = ThreeQsos();
  prev.Write();
  Session s;
  s.headless.start = DateTime{2026, 8, 8, 13, 50, 0, 0};
  s.Run("ENTER CTRL_ENTER \"OK1ABCDEFGHIJKLMNOPQ\" F1 ALT_X \"SP9XYZ\" WAIT 1");
  EXPECT_EQ(s.Text(20, 21, 13), std::string(13, ' '));
  EXPECT_EQ(s.logger->entry.callField, "");
  EXPECT_EQ(s.Text(20, 20, 5), "HA8QQ");
}

// A folder, a FIFO or a dead link under the log's name is no log: the start says so and ends without
// writing a file, so a log on a stick that is not mounted is never replaced by an empty one.
TEST(RestoreSession, ANameThatIsNoLogEndsTheStartTouchingNothing) {
  struct Case {
    const char* kind;
    void (*make)();
  };
  const Case cases[] = {
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("DL1TST.log", 0644), 0); }},
      {"a folder", [] { std::filesystem::create_directory("DL1TST.log"); }},
      {"a link to nothing", [] { ASSERT_EQ(::symlink("/media/stick/DL1TST.log", "DL1TST.log"), 0); }},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    PreviousSetup prev;
    prev.writeLog = false;
    prev.Write();
    c.make();
    const std::string sum = ReadFile("DL1TST.sum");
    Session s;
    HeadlessEnd end = s.Run("ENTER CTRL_ENTER WAIT 1");
    EXPECT_EQ(end.exitCode, 1) << c.kind;
    EXPECT_FALSE(end.scriptExhausted) << c.kind;
    EXPECT_EQ(end.report, std::string("DL1TST.log is ") + c.kind + ", not a log file: move it away and start again");
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"DL1TST.log", "DL1TST.sum", "KORLA.ini", "Texts.lst"}))
        << c.kind;
    EXPECT_EQ(ReadFile("DL1TST.sum"), sum) << c.kind;
    EXPECT_EQ(NotAFileKind("DL1TST.log"), c.kind) << "left as it was";
  }
}

}  // namespace euhfc::test
