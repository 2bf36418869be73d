// Files from elsewhere and files that cannot be written, through the real start-up and quit: foreign
// line ends, an old log the restore cannot take whole, writes that fail, a KORLA.ini call no operator
// could have typed.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "setup_fixture.h"

namespace euhfc::test {
namespace {

std::string Qso(int n, const char* time = "13:40") {
  const std::string call = "OK" + std::to_string(1 + n % 9) + std::string(1, static_cast<char>('A' + n / 26 % 26)) +
                           std::string(1, static_cast<char>('A' + n % 26)) + "Z";
  return FormatLogLine(QsoLine{"AUG.08.2026", Band::B14, Mode::Cw, time, call, "05",
                               std::to_string(10 + n % 90), "  ", "-"});
}

std::vector<std::string> Qsos(int count) {
  std::vector<std::string> lines;
  for (int n = 0; n < count; ++n) lines.push_back(Qso(n));
  return lines;
}

std::string WithLineEnd(const std::string& crlfText, const std::string& end) {
  std::string out;
  for (size_t at = 0, next; at < crlfText.size(); at = next + 2) {
    next = crlfText.find("\r\n", at);
    if (next == std::string::npos) return out + crlfText.substr(at);
    out += crlfText.substr(at, next - at) + end;
  }
  return out;
}

int QsoLinesIn(const std::string& text) {
  int n = 0;
  for (size_t at = 0, next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2)
    n += IsQsoLine(std::string_view(text).substr(at, next - at));
  return n;
}

}  // namespace

// Every file the logger reads, written by an old Mac editor (CR), a Unix one (LF) or DOS (CR LF).
TEST(ForeignLineEnds, EveryFileIsReadWithCrLfLfOrCrAndWrittenBackWithCrLf) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    const std::string what = end[0] == '\n' ? "LF" : end[1] ? "CR LF" : "CR";
    TempFolder folder;
    PreviousSetup prev;
    prev.speedStep = 9;
    prev.qsoLines = Qsos(50);
    prev.Write();
    for (const char* name : {"KORLA.ini", "DL1TST.sum", "DL1TST.log", "Texts.lst"})
      WriteFile(name, WithLineEnd(ReadFile(name), end));
    const std::string oldLog = ReadFile("DL1TST.log");
    Session s;
    HeadlessEnd e = s.Run(std::string(kToOperatingScreen) + "ALT_Q \"y\"");
    EXPECT_EQ(e.exitCode, 0) << what << ": " << e.report;
    EXPECT_FALSE(e.scriptExhausted) << what << ": the previous set-up was not offered";
    const Logger& lg = *s.logger;
    EXPECT_EQ(lg.model.score.total.cwQsos, 50u) << what;
    EXPECT_EQ(lg.model.recentList.size(), 50u) << what;
    EXPECT_EQ(lg.keyer.settings.speedStep, 9) << what;
    EXPECT_EQ(lg.keyer.messages.text[1].substr(0, 7), "CQ TEST") << what;
    EXPECT_EQ(QsoLinesIn(ReadFile("DL1TST.log")), 50) << what;
    EXPECT_EQ(ReadFile("KORLA.ini"), "DL1TST\r\n4117\r\n05\r\n9\r\n") << what;
    EXPECT_EQ(ReadFile("DL1TST.bak"), oldLog) << what;
    EXPECT_FALSE(FileExists("DL1TST.log.1")) << what << ": a clean restore keeps no extra copy";
  }
}

// The old log's lines the replay cannot take whole, and what the screen says of them.
struct KeptCase {
  const char* what;
  std::string tail;  // after three QSO lines (each with CR LF)
  int qsos;          // QSOs restored
  const char* row9;
};

TEST(KeptOldLog, ALogNotTakenWholeIsKeptUnderANameNoStartReplaces) {
  const std::string fourth = Qso(3, "13:44");
  const KeptCase cases[] = {
      {"a line that is no QSO", "notes: band was noisy\r\n" + fourth + "\r\n", 4, " Old log: 1 line not taken"},
      {"a line too short for the call", fourth.substr(0, 45) + "  :  \r\n" + fourth.substr(0, 60) + "\r\n", 4,
       " Old log: 1 line not taken"},
      {"the last line cut inside the number", fourth.substr(0, 57), 4, " Old log: last line cut short"},
      {"the last line cut inside the call", fourth.substr(0, 33), 3, " Old log: 1 line not taken"},
      {"both", "x\r\nyy\r\n" + fourth.substr(0, 57), 4, " 2 lines not taken, last line cut short"},
      // A note after a QSO (a hand edit): the QSO is taken, the note past character 78 only in the copy.
      {"a QSO line with a note after it", fourth + "   worked him on 20 too, QSL via bureau\r\n", 4,
       " Old log: 1 line too long"},
      {"a line of 79 characters", fourth + std::string(79 - fourth.size(), '-') + "\r\n", 4,
       " Old log: 1 line too long"},
      {"a line too long and one not taken", "notes\r\n" + fourth + std::string(30, '*') + "\r\n", 4,
       " Old log: 1 line not taken, 1 line too long"},
  };
  for (const KeptCase& c : cases) {
    TempFolder folder;
    PreviousSetup prev;
    prev.qsoLines = Qsos(3);
    prev.Write();
    WriteFile("DL1TST.log", ReadFile("DL1TST.log") + c.tail);
    const std::string original = ReadFile("DL1TST.log");
    WriteFile("DL1TST.log.1", "kept by an earlier start\r\n");
    {
      Session s;
      HeadlessEnd e = s.Run("ENTER CTRL_ENTER WAIT 1 \"05\"");
      EXPECT_TRUE(e.scriptExhausted) << c.what << ": the notice waits for Enter";
      EXPECT_EQ(s.Text(16, 9, 45), c.row9 + std::string(45 - std::string(c.row9).size(), ' ')) << c.what;
      EXPECT_EQ(s.Text(16, 10, 40), " Whole old log kept in DL1TST.log.2 OK? ") << c.what;
      EXPECT_EQ(s.logger->model.score.total.cwQsos, static_cast<uint32_t>(c.qsos)) << c.what;
    }
    EXPECT_EQ(ReadFile("DL1TST.log.2"), original) << c.what;
    EXPECT_EQ(ReadFile("DL1TST.log.1"), "kept by an earlier start\r\n") << c.what;
    EXPECT_EQ(QsoLinesIn(ReadFile("DL1TST.log")), c.qsos) << c.what;
    // Two more starts, each with a QSO: the kept copy stays as it was, no other is made.
    for (const char* call : {"DL1ABC", "G4XYZ"}) {
      Session s;
      HeadlessEnd e = s.Run(std::string(kToOperatingScreen) + "\"" + call + "\" TAB \"27\" ENTER ALT_Q \"y\"");
      EXPECT_EQ(e.exitCode, 0) << c.what << ": " << e.report;
      EXPECT_NE(s.Text(16, 10, 20), " Whole old log kept ") << c.what;
    }
    EXPECT_EQ(ReadFile("DL1TST.log.2"), original) << c.what;
    EXPECT_FALSE(FileExists("DL1TST.log.3")) << c.what;
    EXPECT_EQ(QsoLinesIn(ReadFile("DL1TST.log")), c.qsos + 2) << c.what;
  }
}

TEST(KeptOldLog, EnterGoesOnToTheNextDialogAndTheNoticeIsCleared) {
  TempFolder folder;
  PreviousSetup prev;
  prev.qsoLines = Qsos(3);
  prev.Write();
  WriteFile("DL1TST.log", ReadFile("DL1TST.log") + "junk\r\n");
  Session s;
  HeadlessEnd e = s.Run(std::string(kToOperatingScreen) + "ENTER WAIT 1 ALT_Q \"y\"");
  EXPECT_EQ(e.exitCode, 0) << e.report;
  EXPECT_FALSE(e.scriptExhausted);
  EXPECT_TRUE(FileExists("DL1TST.log.1"));
  EXPECT_EQ(QsoLinesIn(ReadFile("DL1TST.log")), 3);
}

// A clean old log with its trailer: the backup as always, nothing else.
TEST(KeptOldLog, ACleanRestoreWritesNoExtraFile) {
  TempFolder folder;
  PreviousSetup prev;
  prev.qsoLines = Qsos(3);
  prev.Write();
  std::string log = ReadFile("DL1TST.log");
  // A line of the longest the replay takes whole (78 characters) is no cut line.
  const std::string fourth = Qso(3, "13:44");
  log += fourth + std::string(78 - fourth.size(), ' ') + "\r\n";
  for (const std::string& line : TrailerLines(4, 4)) log += line + "\r\n";
  WriteFile("DL1TST.log", log);
  Session s;
  HeadlessEnd e = s.Run(std::string(kToOperatingScreen) + "ALT_Q \"y\"");
  EXPECT_EQ(e.exitCode, 0) << e.report;
  EXPECT_EQ(ReadFile("DL1TST.bak"), log);
  EXPECT_FALSE(FileExists("DL1TST.log.1"));
  EXPECT_EQ(QsoLinesIn(ReadFile("DL1TST.log")), 4);
}

// The kept copy must be on disk before the log is replaced: when it cannot be made the start ends
// with the old log as it was and no temporary file.
TEST(KeptOldLog, ACopyThatCannotBeFlushedEndsTheStartWithTheOldLogUntouched) {
  TempFolder folder;
  PreviousSetup prev;
  prev.qsoLines = Qsos(3);
  prev.Write();
  WriteFile("DL1TST.log", ReadFile("DL1TST.log") + "junk\r\n");
  const std::string original = ReadFile("DL1TST.log");
  Session s;
  s.headless.faults.before = [](FileOp op, const std::string& path) {
    return op == FileOp::Sync && path == "DL1TST.log.1" ? EIO : 0;
  };
  HeadlessEnd e = s.Run(kToOperatingScreen);
  EXPECT_EQ(e.exitCode, 2);
  EXPECT_NE(e.report.find("DL1TST.log.1"), std::string::npos) << e.report;
  EXPECT_EQ(ReadFile("DL1TST.log"), original);
  EXPECT_FALSE(TemporaryLeft("DL1TST.log"));
}

// A disk with room for the log but not for a second copy: the start names the error and leaves no
// partial copy to fill the disk for the next start.
TEST(FailedWrites, TheRestoreLeavesNoTemporaryLogOnAFullDisk) {
  TempFolder folder;
  PreviousSetup prev;
  prev.qsoLines = Qsos(1500);  // more than one write buffer
  prev.Write();
  const std::string original = ReadFile("DL1TST.log");
  Session s;
  int writes = 0;
  s.headless.faults.before = [&](FileOp op, const std::string& path) {
    return op == FileOp::Write && IsTemporaryOf(path, "DL1TST.log") && ++writes >= 2 ? ENOSPC : 0;
  };
  HeadlessEnd e = s.Run(kToOperatingScreen);
  EXPECT_EQ(e.exitCode, 2);
  EXPECT_NE(e.report.find(std::strerror(ENOSPC)), std::string::npos) << e.report;
  EXPECT_GE(writes, 2);
  EXPECT_FALSE(TemporaryLeft("DL1TST.log"));
  EXPECT_EQ(ReadFile("DL1TST.log"), original);
  // The next start, with room again, restores every QSO.
  Session next;
  EXPECT_EQ(next.Run(std::string(kToOperatingScreen) + "ALT_Q \"y\"").exitCode, 0);
  EXPECT_EQ(QsoLinesIn(ReadFile("DL1TST.log")), 1500);
}

TEST(FailedWrites, TheSummaryHeaderLeavesNoTemporaryFile) {
  TempFolder folder;
  PreviousSetup prev;
  prev.Write();
  Session s;
  s.headless.faults.before = [](FileOp op, const std::string& path) {
    return op == FileOp::Write && IsTemporaryOf(path, "DL1TST.sum") ? ENOSPC : 0;
  };
  HeadlessEnd e = s.Run(kToOperatingScreen);
  EXPECT_EQ(e.exitCode, 2);
  EXPECT_NE(e.report.find("DL1TST.sum.tmp"), std::string::npos) << e.report;
  EXPECT_FALSE(TemporaryLeft("DL1TST.sum"));
}

// Each of the quit's three writes failed in turn: the others are still written, each failure named.
TEST(QuitWrites, EachFailureIsNamedAndStopsNoneOfTheOthers) {
  struct Case {
    const char* failing;  // the file whose write fails
    bool directory;       // KORLA.ini made a folder instead of a failed write
  };
  const Case cases[] = {{"DL1TST.log", false}, {"DL1TST.sum", false}, {"KORLA.ini.tmp", false},
                        {"KORLA.ini", true}};
  for (const Case& c : cases) {
    TempFolder folder;
    PreviousSetup prev;
    prev.Write();
    Session s;
    bool quitting = false;  // from the QSO's flush on, every write is the quit's
    s.headless.faults.before = [&](FileOp op, const std::string& path) {
      if (c.directory && op == FileOp::Open && IsTemporaryOf(path, "KORLA.ini")) {
        std::filesystem::remove("KORLA.ini");
        std::filesystem::create_directory("KORLA.ini");
      }
      // "NAME.tmp" stands for any temporary of NAME.
      const std::string failing = c.failing;
      const bool named = path == failing ||
                         (failing.ends_with(".tmp") && IsTemporaryOf(path, failing.substr(0, failing.size() - 4)));
      const bool fails = quitting && !c.directory && op == FileOp::Write && named;
      if (op == FileOp::Sync && path == "DL1TST.log") quitting = true;
      return fails ? ENOSPC : 0;
    };
    HeadlessEnd e = s.Run(std::string(kToOperatingScreen) + "\"DL1ABC\" TAB \"27\" ENTER WAIT 1 ALT_Q \"y\"");
    EXPECT_EQ(e.exitCode, 2) << c.failing << ": " << e.report;
    const std::string named = c.directory ? "KORLA.ini" : c.failing;
    EXPECT_NE(e.report.find(named), std::string::npos) << c.failing << ": " << e.report;
    EXPECT_EQ(e.report.find('\n'), std::string::npos) << c.failing << ": one failure, one line\n" << e.report;
    const std::string log = ReadFile("DL1TST.log"), sum = ReadFile("DL1TST.sum");
    EXPECT_EQ(log.find("TOTAL SCORE:") != std::string::npos, named != "DL1TST.log") << c.failing;
    EXPECT_EQ(sum.find("FINAL SCORE:") != std::string::npos, named != "DL1TST.sum") << c.failing;
    // A replace that fails leaves the old file; the configuration is the same as before here.
    if (named != "KORLA.ini") {
      EXPECT_EQ(ReadFile("KORLA.ini"), "DL1TST\r\n1117\r\n05\r\n13\r\n") << c.failing;
    }
    EXPECT_FALSE(TemporaryLeft("KORLA.ini")) << c.failing;
    EXPECT_FALSE(TemporaryLeft("DL1TST.sum")) << c.failing;
    EXPECT_EQ(QsoLinesIn(log), 1) << c.failing;
  }
}

// A call in KORLA.ini is taken only as the own-call field would have taken it typed.
TEST(ConfigurationCall, ACallNoOneCouldTypeStartsTheSetUpAsOnAFirstRun) {
  struct Case {
    std::string line;
    const char* taken;  // nullptr: refused
  };
  const Case cases[] = {
      {"A B C", nullptr},          {"DL1 TST", nullptr},       {std::string("DL1\x01TST"), nullptr},
      {"\x1b[2JDL1TST", nullptr},  {"DL1TST\t", nullptr},      {"DL1-TST", nullptr},
      {"dl1tst", "DL1TST"},        {"DL1TST  ", "DL1TST"},     {"DL1TST/P", "DL1TST/P"},
      {"DL1TST", "DL1TST"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    PreviousSetup prev;
    prev.Write();
    std::string ini = ReadFile("KORLA.ini");
    WriteFile("KORLA.ini", c.line + ini.substr(ini.find("\r\n")));
    Session s;
    s.Run("ENTER");
    const Logger& lg = *s.logger;
    const std::string shown = c.taken ? std::string(c.taken) : std::string();
    EXPECT_EQ(lg.station.ownCall, shown) << testing::PrintToString(c.line);
    EXPECT_EQ(s.Text(33, 8, 12), shown + std::string(12 - shown.size(), ' ')) << testing::PrintToString(c.line);
    const bool offered = s.Text(47, 8, 29) != std::string(29, ' ');
    EXPECT_EQ(offered, c.taken != nullptr) << testing::PrintToString(c.line);
    if (!c.taken) {
      EXPECT_EQ(lg.station.sentExchange, "") << "as on a first run";
      EXPECT_EQ(lg.keyer.settings.speedStep, 13) << "as on a first run";
    }
  }
  // Typed, the blanks are refused: no converter finds a log named with one.
  TempFolder folder;
  Session s;
  s.Run("ENTER ENTER \"A B C\"");
  EXPECT_EQ(s.logger->station.ownCall, "ABC");
  EXPECT_EQ(s.Text(33, 8, 4), "ABC ");
}

}  // namespace euhfc::test
