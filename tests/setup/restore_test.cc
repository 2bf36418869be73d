// The log restore at start: the new log from the old one's QSO lines, the backup, the model
// continuing where the last run stopped, and the files at every failure.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include <cerrno>

#include "core/log_file.h"
#include "operating/logger.h"
#include "platform/headless.h"
#include "session.h"
#include "setup/restore.h"

namespace euhfc::test {
namespace {

std::string Line(const char* date, Band band, Mode mode, const char* time, const char* call, const char* sent,
                 const char* number, const char* mult = "  ", const char* point = "-") {
  return FormatLogLine(QsoLine{date, band, mode, time, call, sent, number, mult, point});
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::string OldLog(const std::string& call, const std::vector<std::string>& qsos, bool trailer) {
  std::vector<std::string> lines = LogHeaderLines(call);
  lines.insert(lines.end(), qsos.begin(), qsos.end());
  if (trailer) {
    std::vector<std::string> t = TrailerLines(3, 2);
    lines.insert(lines.end(), t.begin(), t.end());
  }
  return Lines(lines);
}

// A logger on the headless platform with the own call set, ready for LogRestore.
struct Restore {
  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;
  HeadlessEnd end{0, "", false};
  bool ended = false;
  bool restored = false;  // what LogRestore gave back

  explicit Restore(const std::string& call, const std::string& script = "") {
    headless.script = *ParseKeyScript(script);
    InstallHeadless(platform, headless);
    logger = std::make_unique<Logger>(platform);
    logger->station.ownCall = call;
  }
  Logger& lg() { return *logger; }
  void Run() {
    try {
      restored = LogRestore(*logger);
    } catch (const HeadlessEnd& e) {
      end = e;
      ended = true;
    }
  }
};

const std::vector<std::string> kThree = {
    Line("AUG.08.2026", Band::B14, Mode::Cw, "13:40", "DL1ABC", "05", "27", "  ", "-"),
    Line("AUG.08.2026", Band::B14, Mode::Cw, "13:41", "OE3XYZ", "05", "31", "31", "1"),
    Line("AUG.08.2026", Band::B21, Mode::Ssb, "13:47", "HA8QQ", "85", "27", "  ", "-"),
};

}  // namespace

TEST(LogRestore, ThreeQsosAndATrailerGiveHeaderAndRecomputedLines) {
  TempFolder folder;
  const std::string old = OldLog("S57AW", kThree, true);
  WriteFile("S57AW.log", old);
  Restore r("S57AW");
  // The message line as the new log is flushed, right after the replay.
  std::string shown;
  r.headless.faults.before = [&](FileOp op, const std::string& path) {
    if (op == FileOp::Sync && IsTemporaryOf(path, "S57AW.log")) shown = TextAt(r.platform.screen, 16, 9, 23);
    return 0;
  };
  r.Run();
  ASSERT_FALSE(r.ended) << r.end.report;
  EXPECT_EQ(shown, " Reading log:    3 QSOs");
  EXPECT_EQ(TextAt(r.platform.screen, 16, 9, 45), std::string(45, ' '));  // cleared at the end
  std::vector<std::string> expected = LogHeaderLines("S57AW");
  expected.push_back(Line("AUG.08.2026", Band::B14, Mode::Cw, "13:40", "DL1ABC", "05", "27", "27", "1"));
  expected.push_back(Line("AUG.08.2026", Band::B14, Mode::Cw, "13:41", "OE3XYZ", "05", "31", "31", "1"));
  expected.push_back(Line("AUG.08.2026", Band::B21, Mode::Ssb, "13:47", "HA8QQ", "85", "27", "27", "1"));
  EXPECT_EQ(ReadFile("S57AW.log"), Lines(expected));
  EXPECT_EQ(ReadFile("S57AW.bak"), old);  // the old file, trailer included
  EXPECT_EQ(r.lg().model.recentList.size(), 3u);
  EXPECT_EQ(r.lg().model.score.total.points, 3u);
  EXPECT_EQ(r.lg().model.score.total.multipliers, 3u);
  EXPECT_FALSE(TemporaryLeft("S57AW.log"));
  EXPECT_FALSE(TemporaryLeft("S57AW.bak"));

  // The last line's band, mode, exchange and time are the current ones.
  Logger& lg = r.lg();
  EXPECT_EQ(lg.model.band, Band::B21);
  EXPECT_EQ(lg.model.mode, Mode::Ssb);
  EXPECT_EQ(lg.station.sentExchange, "85");
  EXPECT_EQ(lg.entry.lastQso.hour, "13");
  EXPECT_EQ(lg.entry.lastQso.minute, "47");
  EXPECT_EQ(lg.entry.lastQso.call, "HA8QQ");
  EXPECT_EQ(lg.clock.shownHour, 13);
  // 14 CW twice, then one change to 21 SSB (a band and mode change at once: one).
  EXPECT_TRUE((lg.model.bandModeChanges == HourChanges{13, 1, 1, Band::B21, Mode::Ssb}));
}

TEST(LogRestore, SecondStartWithNoQsoInBetweenGivesTheIdenticalLog) {
  TempFolder folder;
  WriteFile("S57AW.log", OldLog("S57AW", kThree, true));
  Restore first("S57AW");
  first.Run();
  const std::string once = ReadFile("S57AW.log");
  Restore second("S57AW");
  second.Run();
  EXPECT_EQ(ReadFile("S57AW.log"), once);
  EXPECT_EQ(ReadFile("S57AW.bak"), once);
  // Restoring twice in one run (back to the own-call dialog) gives the same model too.
  LogRestore(second.lg());
  EXPECT_EQ(ReadFile("S57AW.log"), once);
  EXPECT_EQ(second.lg().model.recentList.size(), 3u);
  EXPECT_EQ(second.lg().model.score.total.points, 3u);
}

TEST(LogRestore, OddLinesAreReadByTheirWords) {
  TempFolder folder;
  // Band in metres and a mode beginning with "P"; two equal QSOs; a line too short to account; a
  // line whose date begins with no month letter; a band nobody knows.
  std::string weird = "AUG.08.2026  160  PH  10:05  DL1ABC       59  11    59  22          1";
  std::string dupe = Line("AUG.08.2026", Band::B7, Mode::Cw, "10:06", "OE1AA", "11", "33");
  std::string shortLine = "AUG.08.2026  7    CW  10:07" + std::string(40, ' ') + "OE1AA";
  std::string noDate = "X" + Line("AUG.08.2026", Band::B7, Mode::Cw, "10:08", "OK1XY", "11", "44").substr(1);
  std::string noBand = Line("AUG.08.2026", Band::B7, Mode::Cw, "10:09", "SP1AB", "11", "55");
  noBand.replace(13, 3, "XYZ");
  WriteFile("DL1TST.log", OldLog("DL1TST", {weird, dupe, dupe, shortLine, noDate, noBand}, false));
  Restore r("DL1TST");
  r.Run();
  auto lines = *ReadAllLines(r.platform, "DL1TST.log");
  ASSERT_EQ(lines.size(), 8u + 5u);
  EXPECT_EQ(lines[8], Line("AUG.08.2026", Band::B1_8, Mode::Ssb, "10:05", "DL1ABC", "11", "22", "22", "1"));
  EXPECT_EQ(lines[9].substr(63), "33    1");
  EXPECT_EQ(lines[10].substr(63), "      -");  // the second in file order is the dupe
  EXPECT_EQ(lines[11].substr(0, 13), std::string(13, ' '));
  EXPECT_EQ(lines[11].substr(13), Line("", Band::B7, Mode::Cw, "10:08", "OK1XY", "11", "44", "44", "1").substr(13));
  EXPECT_EQ(lines[12].substr(13, 3), "?  ");
  const ScoreTable& s = r.lg().model.score;
  EXPECT_EQ(s.total.cwQsos + s.total.ssbQsos, 4u);  // the unknown band is counted nowhere
  EXPECT_EQ(s.bands[BandIndex(Band::B7)].cwQsos, 3u);
}

TEST(LogRestore, LastQsoOnAnUnknownBandLeavesTheOperatorOnARealBand) {
  // A band text the log editor let through ("?  ") on the newest QSO: the operating screen must not
  // come up on a band that does not exist, or every new QSO would be logged as "?" and count nowhere.
  std::string noBand = Line("AUG.08.2026", Band::B7, Mode::Ssb, "10:09", "SP1AB", "11", "55");
  noBand.replace(13, 3, "?  ");
  struct Case {
    std::vector<std::string> qsos;
    Band configured, expected;
  };
  const Case cases[] = {
      {{Line("AUG.08.2026", Band::B21, Mode::Cw, "10:05", "DL1ABC", "11", "22"), noBand}, Band::B3_5, Band::B21},
      {{noBand}, Band::B3_5, Band::B3_5},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteFile("DL1TST.log", OldLog("DL1TST", c.qsos, false));
    Restore r("DL1TST");
    r.lg().model.band = c.configured;
    r.Run();
    EXPECT_EQ(r.lg().model.band, c.expected) << c.qsos.size();
    EXPECT_EQ(r.lg().model.mode, Mode::Ssb);
    auto lines = *ReadAllLines(r.platform, "DL1TST.log");
    EXPECT_EQ(lines.back().substr(13, 3), "?  ");  // the QSO itself is kept as it was
  }
}

TEST(LogRestore, LineRewrittenWithAnEmptyDateReadsBackTheSameAtTheNextStart) {
  TempFolder folder;
  // A month the date prompt let through ("TUG") or a date with its month deleted: the first start
  // writes the line with a blank date, and every later start must read that line as it stands.
  std::string typo = Line("TUG.08.2026", Band::B14, Mode::Ssb, "13:40", "DL1ABC", "05", "27");
  std::string noMonth = Line(".08.20.26..", Band::B21, Mode::Cw, "13:41", "OE3XYZ", "05", "31");
  WriteFile("S57AW.log", OldLog("S57AW", {typo, noMonth}, false));
  Restore first("S57AW");
  first.Run();
  const std::string once = ReadFile("S57AW.log");
  auto lines = *ReadAllLines(first.platform, "S57AW.log");
  ASSERT_EQ(lines.size(), 8u + 2u);
  EXPECT_EQ(lines[8], Line("", Band::B14, Mode::Ssb, "13:40", "DL1ABC", "05", "27", "27", "1"));
  EXPECT_EQ(lines[9], Line("", Band::B21, Mode::Cw, "13:41", "OE3XYZ", "05", "31", "31", "1"));
  for (int start = 2; start <= 3; ++start) {
    Restore next("S57AW");
    next.Run();
    EXPECT_EQ(ReadFile("S57AW.log"), once) << "start " << start;
    EXPECT_EQ(next.lg().model.score.total.points, 2u) << "start " << start;
    EXPECT_EQ(next.lg().model.band, Band::B21);
    EXPECT_EQ(next.lg().entry.lastQso.call, "OE3XYZ");
  }
}

TEST(LogRestore, PortablesInSpainAndPortugalAreRescoredAtTheNextStart) {
  TempFolder folder;
  // Lines an earlier run logged with no point; the next start scores them, and keeps the Canaries.
  WriteFile("S57AW.log",
            OldLog("S57AW",
                   {Line("AUG.08.2026", Band::B14, Mode::Cw, "13:40", "DL1ABC/EA", "05", "27"),
                    Line("AUG.08.2026", Band::B14, Mode::Cw, "13:41", "OD6GCS/EA", "05", "31"),
                    Line("AUG.08.2026", Band::B14, Mode::Cw, "13:42", "DJ0Q/EA", "05", "33"),
                    Line("AUG.08.2026", Band::B7, Mode::Cw, "13:43", "DL1ABC/CT", "05", "27"),
                    Line("AUG.08.2026", Band::B7, Mode::Cw, "13:44", "DL2XY/EA8", "05", "44")},
                   false));
  Restore r("S57AW");
  r.Run();
  auto lines = *ReadAllLines(r.platform, "S57AW.log");
  ASSERT_EQ(lines.size(), 8u + 5u);
  EXPECT_EQ(lines[8].substr(63), "27    1");
  EXPECT_EQ(lines[9].substr(63), "31    1");
  EXPECT_EQ(lines[10].substr(63), "33    1");
  EXPECT_EQ(lines[11].substr(63), "27    1");
  EXPECT_EQ(lines[12].substr(63), "      -");
  EXPECT_EQ(r.lg().model.score.total.points, 4u);
  EXPECT_EQ(r.lg().model.score.total.multipliers, 4u);
}

// The clock's last shown hour after a restore comes from the last QSO's hour: every hour of the day
// is read, and an hour that is no number leaves no real hour shown.
TEST(LogRestore, ClockHourIsTheLastQsosHour) {
  struct Case {
    const char* time;
    int shownHour;
  };
  for (const Case c : {Case{"00:05", 0}, Case{"09:59", 9}, Case{"10:00", 10}, Case{"19:30", 19}, Case{"23:59", 23},
                       Case{"X9:30", kNotShown}, Case{"1X:30", kNotShown},
                       Case{" 9:30", kNotShown}}) {
    TempFolder folder;
    WriteFile("S57AW.log", OldLog("S57AW",
                                  {Line("AUG.08.2026", Band::B14, Mode::Cw, "12:00", "OE3XYZ", "05", "31"),
                                   Line("AUG.08.2026", Band::B14, Mode::Cw, c.time, "DL1ABC", "05", "27")},
                                  false));
    Restore r("S57AW");
    r.Run();
    ASSERT_FALSE(r.ended) << r.end.report;
    EXPECT_EQ(r.lg().clock.shownHour, c.shownHour) << c.time;
    EXPECT_EQ(r.lg().clock.hourText, std::string(c.time, 2)) << c.time;
  }
}

TEST(LogRestore, MoreQsosThanTheCapacityAreAllRewrittenAndCounted) {
  TempFolder folder;
  std::vector<std::string> qsos;
  for (int i = 0; i < 30; ++i) {
    std::string call = "DL" + std::to_string(i) + "AB";
    qsos.push_back(Line("AUG.08.2026", Band::B3_5, Mode::Cw, "11:00", call.c_str(), "05", "10"));
  }
  WriteFile("DL1TST.log", OldLog("DL1TST", qsos, false));
  Restore r("DL1TST");
  r.lg().model.recentCapacity = 12;
  r.Run();
  EXPECT_EQ(ReadAllLines(r.platform, "DL1TST.log")->size(), 8u + 30u);
  EXPECT_EQ(r.lg().model.score.total.cwQsos, 30u);
  EXPECT_EQ(r.lg().model.recentList.size(), 12u);
}

TEST(LogRestore, CallWithSlashNamesTheFilesWithDash) {
  TempFolder folder;
  Restore r("OE/DL1ABC/P", "ENTER");
  r.Run();
  EXPECT_FALSE(r.ended);
  EXPECT_TRUE(FileExists("OE-DL1ABC-P.log"));
  EXPECT_EQ(ReadFile("OE-DL1ABC-P.log"), Lines(LogHeaderLines("OE/DL1ABC/P")));
  EXPECT_FALSE(FileExists("OE-DL1ABC-P.bak"));
}

TEST(LogRestore, NotFoundQuestionGoesOnWithEnterOrYSendsTheCallBackWithEscOrNAndAltXEnds) {
  TempFolder folder;
  Restore r("S5/DL1ABC", "\"x\" F1 \"y\" \"Z\"");
  r.Run();
  EXPECT_FALSE(r.ended);
  EXPECT_TRUE(r.restored);
  EXPECT_EQ(r.headless.next, 3u);  // "Z" is left for the next reader
  EXPECT_EQ(ReadFile("S5-DL1ABC.log"), Lines(LogHeaderLines("S5/DL1ABC")));

  Restore q("DL2ZZZ", "\"x\"");
  q.Run();
  EXPECT_TRUE(q.end.scriptExhausted);  // still asking
  EXPECT_EQ(TextAt(q.platform.screen, 16, 9, 29), " DL2ZZZ log is not found. OK?");
  EXPECT_EQ(TextAt(q.platform.screen, 47, 8, 25), "Esc = type the call again");

  // A mistyped call is sent back: no file of it stays, the question and the hint are gone.
  for (const char* back : {"ESC", "\"n\"", "\"N\""}) {
    Restore b("DL4ZZZ", std::string("\"x\" ") + back + " \"Z\"");
    b.Run();
    EXPECT_FALSE(b.ended) << back;
    EXPECT_FALSE(b.restored) << back;
    EXPECT_EQ(b.headless.next, 2u) << back;
    EXPECT_FALSE(FileExists("DL4ZZZ.log")) << back;
    EXPECT_EQ(TextAt(b.platform.screen, 16, 9, 45), std::string(45, ' ')) << back;
    EXPECT_EQ(TextAt(b.platform.screen, 47, 8, 25), std::string(25, ' ')) << back;
  }

  Restore x("DL3ZZZ", "ALT_X");
  x.Run();
  EXPECT_TRUE(x.ended);
  EXPECT_FALSE(x.end.scriptExhausted);
  EXPECT_EQ(ReadFile("DL3ZZZ.log"), Lines(LogHeaderLines("DL3ZZZ")));  // the new log holds its header
}

TEST(LogRestore, LeftoversOfAnInterruptedStartAreRemovedAndChangeNothing) {
  TempFolder folder;
  const std::string old = OldLog("S57AW", kThree, false);
  WriteFile("S57AW.log", old);
  WriteFile("S57AW.log.tmp", OldLog("S57AW", {kThree[0]}, false).substr(0, 300));  // half a new log
  WriteFile("S57AW.bak.tmp", "junk");
  WriteFile("S57AW.bak", "an older backup\r\n");
  Restore r("S57AW");
  r.Run();
  EXPECT_FALSE(TemporaryLeft("S57AW.log"));
  EXPECT_FALSE(TemporaryLeft("S57AW.bak"));
  EXPECT_EQ(ReadFile("S57AW.bak"), old);
  EXPECT_EQ(ReadAllLines(r.platform, "S57AW.log")->size(), 8u + 3u);
}

TEST(LogRestore, BackupRefusedEndsWithTheOldLogUntouchedAndNoNewLog) {
  TempFolder folder;
  const std::string old = OldLog("S57AW", kThree, true);
  WriteFile("S57AW.log", old);
  ::mkdir("S57AW.bak", 0755);  // the backup name is taken by a folder: neither link nor copy can land
  Restore r("S57AW");
  r.Run();
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.end.exitCode, 2);
  // The real cause, not a permission the operator does not lack.
  EXPECT_NE(r.end.report.find(std::strerror(EISDIR)), std::string::npos) << r.end.report;
  EXPECT_NE(r.end.report.find("S57AW.bak"), std::string::npos) << r.end.report;
  EXPECT_EQ(ReadFile("S57AW.log"), old);
  EXPECT_FALSE(TemporaryLeft("S57AW.log"));
  EXPECT_FALSE(TemporaryLeft("S57AW.bak"));
}

// The backup's temporary renamed over the old backup fails: each cause named as it is, only a
// permission as the access denial.
TEST(LogRestore, AFailedBackupRenameIsNamedByItsCause) {
  struct Case {
    int error;
    int exitCode;
    const char* report;
  };
  const Case cases[] = {{EIO, 2, "Input/output error"}, {ENOSPC, 2, "No space left on device"},
                        {EACCES, 1, "Old log file is access denied"}, {EPERM, 1, "Old log file is access denied"}};
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string old = OldLog("S57AW", kThree, true);
    WriteFile("S57AW.log", old);
    WriteFile("S57AW.bak", "an older backup\r\n");
    Restore r("S57AW");
    r.headless.faults.before = [&c](FileOp op, const std::string& path) {
      return op == FileOp::Rename && IsTemporaryOf(path, "S57AW.bak") ? c.error : 0;
    };
    r.Run();
    ASSERT_TRUE(r.ended) << c.report;
    EXPECT_EQ(r.end.exitCode, c.exitCode) << c.report;
    EXPECT_NE(r.end.report.find(c.report), std::string::npos) << r.end.report;
    EXPECT_EQ(r.end.report.find("access denied") != std::string::npos, c.exitCode == 1) << r.end.report;
    EXPECT_EQ(ReadFile("S57AW.log"), old) << c.report;
    EXPECT_EQ(ReadFile("S57AW.bak"), "an older backup\r\n") << c.report;
    EXPECT_FALSE(TemporaryLeft("S57AW.bak")) << c.report;
  }
}

TEST(LogRestore, LogThatCannotBeReadIsNeverWrittenOver) {
  TempFolder folder;
  const std::string old = OldLog("S57AW", kThree, true);
  WriteFile("S57AW.log", old);
  Restore r("S57AW");
  r.headless.faults.before = [](FileOp op, const std::string& path) {
    return (op == FileOp::Open && path == "S57AW.log") ? EACCES : 0;
  };
  r.platform.fileFaults = &r.headless.faults;
  r.Run();
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(ReadFile("S57AW.log"), old);
  EXPECT_FALSE(FileExists("S57AW.bak"));
}

TEST(LogRestore, NoHardLinkFallsBackToACopy) {
  TempFolder folder;
  const std::string old = OldLog("S57AW", kThree, true);
  WriteFile("S57AW.log", old);
  Restore r("S57AW");
  // The link is the only rename-class operation on the log itself.
  r.headless.faults.before = [](FileOp op, const std::string& path) {
    return (op == FileOp::Rename && path == "S57AW.log") ? EPERM : 0;
  };
  r.platform.fileFaults = &r.headless.faults;
  r.Run();
  ASSERT_FALSE(r.ended) << r.end.report;
  EXPECT_EQ(ReadFile("S57AW.bak"), old);
  EXPECT_EQ(ReadAllLines(r.platform, "S57AW.log")->size(), 8u + 3u);
}

TEST(LogRestore, FailureWhileWritingTheNewLogLeavesTheOldOne) {
  TempFolder folder;
  const std::string old = OldLog("S57AW", kThree, true);
  WriteFile("S57AW.log", old);
  Restore r("S57AW");
  r.headless.faults.before = [](FileOp op, const std::string& path) {
    return (op == FileOp::Sync && IsTemporaryOf(path, "S57AW.log")) ? EIO : 0;
  };
  r.platform.fileFaults = &r.headless.faults;
  r.Run();
  ASSERT_TRUE(r.ended);
  EXPECT_NE(r.end.report.find("S57AW.log.tmp"), std::string::npos);
  EXPECT_EQ(ReadFile("S57AW.log"), old);
  EXPECT_EQ(ReadFile("S57AW.bak"), old);
}

}  // namespace euhfc::test
