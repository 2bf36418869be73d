// The Cabrillo converter on the headless platform: a log and summary written by the logger's own
// functions, converted and compared byte for byte, and read back by an independent Cabrillo reader;
// the notes on the screen; the protections of the frame.
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "cabrillo_reader.h"
#include "export_session.h"
#include "golden_log.h"
#include "setup/setup_session.h"
#include "setup/summary.h"

namespace euhfc::test {
namespace {

// The summary as the logger leaves it after an orderly quit: the dialogs' header and the ScoreBlock.
void WriteGoldenSummary(const std::string& path, std::string_view className, std::string_view email = "") {
  SetupSession session;
  session.country = "Germany";
  session.email = email;
  session.address = {"Hans Muster", "Hauptstrasse 1", "D-12345 Berlin"};
  std::string text;
  for (const auto& line : SummaryHeaderLines("OK1ABC/P", session, className)) text += line + "\r\n";
  for (const auto& line : ScoreBlockLines(ScoreTable{}, "AUG.08", "2026")) text += line + "\r\n";
  WriteFile(path, text);
}

struct CabrilloRun {
  TempFolder folder;
  ExportSession s;
  HeadlessEnd end{-1, "", false};
  explicit CabrilloRun(std::string_view className, bool summary = true, std::string_view email = "dl1abc@example.org") {
    InstallHeadless(s.platform, s.headless);
    WriteGoldenLog(s.platform, "OK1ABC-P.log", "OK1ABC/P");
    if (summary) WriteGoldenSummary("OK1ABC-P.sum", className, email);
  }
  void Run(const std::string& script = R"("ok1abc/p" ENTER)") { end = s.Run(RunExportCabrillo, script); }
  std::string Note(int row) const { return TextAt(s.screens.back(), 13, row, 60); }
};

// The converter's own notes in the report left on the terminal: the lines before the log check's,
// which follow them (tests/check pins those).
std::string OwnReport(const std::string& report) {
  const size_t check = report.starts_with("Check: ") ? 0 : report.find("\nCheck: ");
  return check == std::string::npos ? report : report.substr(0, check);
}

std::string WithVersion(std::string text) {
  const std::string marker = "@VERSION@";
  for (size_t at; (at = text.find(marker)) != std::string::npos;) text.replace(at, marker.size(), EUHFC_VERSION);
  return text;
}

TEST(CabrilloGolden, LogAndSummaryWrittenByTheLogger) {
  CabrilloRun run("SO-CW-LP");
  run.Run();
  std::string actual = ReadFile("OK1ABC-P.cbr");
  std::string expected = WithVersion(ReadFile(std::string(EUHFC_FIXTURES) + "/export_golden.cbr"));
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(actual, expected);
  if (actual != expected) std::ofstream("/tmp/export_golden.cbr.actual", std::ios::binary) << actual;
}

TEST(CabrilloGolden, AcceptedByAnIndependentReader) {
  CabrilloRun run("SO-CW-LP");
  run.Run();
  CabrilloLog log = ReadCabrillo(ReadFile("OK1ABC-P.cbr"));
  for (const auto& e : log.errors) ADD_FAILURE() << e;
  EXPECT_EQ(log.Tag("CONTEST"), "EUHFC");
  EXPECT_EQ(log.Tag("CALLSIGN"), "OK1ABC/P");
  EXPECT_EQ(log.Tag("CATEGORY-OPERATOR"), "SINGLE-OP");
  EXPECT_EQ(log.Tag("CATEGORY-BAND"), "ALL");
  EXPECT_EQ(log.Tag("CATEGORY-MODE"), "CW");
  EXPECT_EQ(log.Tag("CATEGORY-POWER"), "LOW");
  EXPECT_EQ(log.Tag("EMAIL"), "dl1abc@example.org");
  EXPECT_EQ(log.tags.count("ADDRESS"), 3u);
  EXPECT_EQ(log.Tag("CREATED-BY"), "euhfc-export-cabrillo " EUHFC_VERSION);
  EXPECT_EQ(log.Tag("OPERATORS"), "OK1ABC");  // the own call without /P
  // Every QSO of the log, in its order, with its band edge, mode and numbers.
  ASSERT_EQ(log.qsos.size(), std::size(kGoldenQsos));
  constexpr int kEdges[] = {1800, 3500, 7000, 14000, 21000, 28000};
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const GoldenQso& g = kGoldenQsos[i];
    const CabrilloQsoRecord& q = log.qsos[i];
    EXPECT_EQ(q.call, g.call) << i;
    EXPECT_EQ(q.freq, kEdges[BandIndex(g.band)]) << i;
    EXPECT_EQ(q.mode, g.mode == Mode::Cw ? "CW" : "PH") << i;
    EXPECT_EQ(q.date, "2026-08-08") << i;
    EXPECT_EQ(q.time, std::string(g.time).substr(0, 2) + std::string(g.time).substr(3)) << i;
    EXPECT_EQ(q.sentExch, "85") << i;
    EXPECT_EQ(q.exch, std::string(g.number).size() == 1 ? "0" + std::string(g.number) : g.number) << i;
  }
  // The claimed score is points times multipliers of the log's columns: the trailer says 9 and 5.
  EXPECT_EQ(log.Tag("CLAIMED-SCORE"), "45");
}

TEST(CabrilloSession, SwlIsSentAsACheckLogAndSaidOnTheScreen) {
  CabrilloRun run("SWL");
  run.Run(R"("OK1ABC/P" ENTER WAIT 1000 "X")");
  CabrilloLog log = ReadCabrillo(ReadFile("OK1ABC-P.cbr"));
  EXPECT_TRUE(log.Valid());
  EXPECT_EQ(log.Tag("CATEGORY-OPERATOR"), "CHECKLOG");
  EXPECT_EQ(run.Note(18).substr(0, 39), "SWL is no entry class: sent as CHECKLOG");
  EXPECT_EQ(run.end.exitCode, 0);
  EXPECT_EQ(OwnReport(run.end.report), "SWL is no entry class: sent as CHECKLOG");  // left on the terminal
}

// The golden log holds 8 CW and 4 SSB QSOs on all six bands.
TEST(CabrilloSession, SingleModeClassWithQsosOfTheOtherModeSaysSo) {
  CabrilloRun run("SO-CW-LP");
  run.Run(R"("OK1ABC/P" ENTER WAIT 1000 "X")");
  CabrilloLog log = ReadCabrillo(ReadFile("OK1ABC-P.cbr"));
  EXPECT_TRUE(log.Valid());
  EXPECT_EQ(log.Tag("CATEGORY-MODE"), "CW");
  EXPECT_EQ(log.qsos.size(), std::size(kGoldenQsos));  // the SSB QSOs stay in the file
  EXPECT_EQ(run.Note(18).substr(0, 42), "4 QSOs not in CW: sent as CATEGORY-MODE CW");
  EXPECT_EQ(OwnReport(run.end.report), "4 QSOs not in CW: sent as CATEGORY-MODE CW");
}

TEST(CabrilloSession, OneBandEntryTakesItsBandFromTheLog) {
  CabrilloRun run("SO-ONE-BAND");
  run.Run(R"("OK1ABC/P" ENTER WAIT 1000 "X")");
  CabrilloLog log = ReadCabrillo(ReadFile("OK1ABC-P.cbr"));
  for (const auto& e : log.errors) ADD_FAILURE() << e;
  EXPECT_EQ(log.Tag("CATEGORY-OPERATOR"), "SINGLE-OP");
  EXPECT_EQ(log.Tag("CATEGORY-BAND"), "20M");  // four QSOs on 14 MHz, three on 28, fewer elsewhere
  EXPECT_EQ(log.tags.count("CATEGORY-MODE"), 0u);
  EXPECT_EQ(log.tags.count("CATEGORY-POWER"), 0u);
  EXPECT_EQ(run.Note(18).substr(0, 55), "QSOs on 6 bands for a one-band entry: CATEGORY-BAND 20M");

  // A log of one band only: that band, and nothing to say.
  CabrilloRun single("SO-ONE-BAND");
  std::string text;
  for (const std::string& line : DosLines(ReadFile("OK1ABC-P.log")))
    if (!IsQsoLine(line) || line.substr(13, 3) == "7  ") text += line + "\r\n";
  WriteFile("OK1ABC-P.log", text);
  single.Run();
  CabrilloLog one = ReadCabrillo(ReadFile("OK1ABC-P.cbr"));
  EXPECT_TRUE(one.Valid());
  EXPECT_EQ(one.Tag("CATEGORY-BAND"), "40M");
  EXPECT_EQ(one.qsos.size(), 2u);
  EXPECT_EQ(single.Note(18).substr(0, 7), "Check: ");  // no note of the converter's
}

TEST(CabrilloSession, NewClassesByTheirDesignation) {
  struct Case {
    const char* className;
    std::vector<std::pair<std::string, std::string>> tags;  // every CATEGORY tag written, in order
  };
  const Case cases[] = {
      {"SO-UNLIMITED", {{"CATEGORY-OPERATOR", "SINGLE-OP-UNLIMITED"}}},
      {"SO-QRP", {{"CATEGORY-OPERATOR", "SINGLE-OP"}, {"CATEGORY-BAND", "ALL"}, {"CATEGORY-POWER", "QRP"}}},
      {"SO-MIX-LP",
       {{"CATEGORY-OPERATOR", "SINGLE-OP"}, {"CATEGORY-BAND", "ALL"}, {"CATEGORY-MODE", "MIXED"},
        {"CATEGORY-POWER", "LOW"}}},
  };
  for (const Case& c : cases) {
    CabrilloRun run(c.className);
    run.Run();
    const std::string text = ReadFile("OK1ABC-P.cbr");
    CabrilloLog log = ReadCabrillo(text);
    for (const auto& e : log.errors) ADD_FAILURE() << c.className << ": " << e;
    std::vector<std::pair<std::string, std::string>> written;
    for (const std::string& line : DosLines(text))
      if (line.starts_with("CATEGORY-")) written.emplace_back(line.substr(0, line.find(':')), line.substr(line.find(':') + 2));
    EXPECT_EQ(written, c.tags) << c.className;
    EXPECT_EQ(log.qsos.size(), std::size(kGoldenQsos)) << c.className;
    EXPECT_EQ(run.Note(18).substr(0, 7), "Check: ") << c.className;  // no note of the converter's
  }
}

TEST(CabrilloSession, CheckLogWithoutEmail) {
  CabrilloRun run("CHECK-LOG", true, "");
  run.Run();
  CabrilloLog log = ReadCabrillo(ReadFile("OK1ABC-P.cbr"));
  EXPECT_TRUE(log.Valid());
  EXPECT_EQ(log.Tag("CATEGORY-OPERATOR"), "CHECKLOG");
  EXPECT_EQ(log.tags.count("EMAIL"), 0u);
  EXPECT_EQ(run.Note(18).substr(0, 7), "Check: ");  // no note of the converter's
}

TEST(CabrilloSession, NoSummaryGivesSingleOpMixedHighWithANote) {
  CabrilloRun run("", false);
  run.Run();
  CabrilloLog log = ReadCabrillo(ReadFile("OK1ABC-P.cbr"));
  EXPECT_TRUE(log.Valid());
  EXPECT_EQ(log.Tag("CATEGORY-OPERATOR"), "SINGLE-OP");
  EXPECT_EQ(log.Tag("CATEGORY-MODE"), "MIXED");
  EXPECT_EQ(log.Tag("CATEGORY-POWER"), "HIGH");
  EXPECT_EQ(log.tags.count("ADDRESS"), 0u);
  EXPECT_EQ(run.Note(18).substr(0, 37), "No summary file: SINGLE-OP MIXED HIGH");
}

TEST(CabrilloSession, SkippedLinesAreCountedOnTheScreen) {
  CabrilloRun run("SO-MIX-HP");
  std::string log = ReadFile("OK1ABC-P.log");
  log += "XYZ.08.2026  14   CW  12:34  OK1XYZ       599 85    599 73           1\r\n";
  log += "AUG.08.2026  50   CW  12:34  OK1XYZ       599 85    599 73           1\r\n";
  log += "             14   CW  12:35  OK1XYZ       599 85    599 73           1\r\n";  // blank date
  WriteFile("OK1ABC-P.log", log);
  run.Run(R"("OK1ABC/P" ENTER WAIT 10000 "X")");
  CabrilloLog written = ReadCabrillo(ReadFile("OK1ABC-P.cbr"));
  EXPECT_EQ(written.qsos.size(), std::size(kGoldenQsos));
  EXPECT_EQ(written.Tag("CLAIMED-SCORE"), "45");  // the points of the lines left out do not count
  EXPECT_EQ(run.Note(18).substr(0, 52), "3 QSO lines not written: band, date or time unreadab");
  EXPECT_EQ(OwnReport(run.end.report), "3 QSO lines not written: band, date or time unreadable");
  EXPECT_EQ(run.s.headless.nowMicros, 5'000'000);  // the notes stay 5 seconds without a key
  EXPECT_FALSE(run.end.scriptExhausted);
}

TEST(CabrilloSession, ScreenTitleAndOutcome) {
  CabrilloRun run("SO-MIX-HP");
  run.Run();
  const Screen& shown = run.s.screens.back();
  EXPECT_EQ(TextAt(shown, 33, 10, 20), " VARNEK to CABRILLO ");
  std::string count = std::to_string(std::size(kGoldenQsos));
  count.insert(0, 4 - count.size(), ' ');
  EXPECT_EQ(TextAt(shown, 27, 14, 23), " Reading log: " + count + " QSOs");
  EXPECT_EQ(TextAt(shown, 28, 15, 27), "Output file: 'OK1ABC-P.cbr'");  // fills the panel's row
}

// A call with two strokes names an output too long for the line: it keeps to the panel.
TEST(CabrilloSession, LongOutputNameKeepsToThePanel) {
  TempFolder folder;
  ExportSession s;
  WriteGoldenLog(s.platform, "DL-OK1ABC-P.log", "DL/OK1ABC/P");
  s.Run(RunExportCabrillo, R"("dl/ok1abc/p" ENTER)");
  const Screen& shown = s.screens.back();
  EXPECT_EQ(TextAt(shown, 27, 15, 28), " Output: 'DL-OK1ABC-P.cbr'  ");
  EXPECT_EQ(TextAt(shown, 25, 15, 1), "\xBA");
  EXPECT_EQ(TextAt(shown, 56, 15, 1), "\xB3");
  EXPECT_EQ(TextAt(shown, 27, 11, 28), std::string(28, ' '));  // nothing scrolled
  EXPECT_EQ(TextAt(shown, 27, 12, 11), " FileName: ");
}

TEST(CabrilloSession, OwnOutputIsNeverOverwritten) {
  TempFolder folder;
  WriteFile("DL1ABC.cbr", "START-OF-LOG: 3.0\r\n");
  ExportSession s;
  s.Run(RunExportCabrillo, R"("DL1ABC" ENTER)");
  EXPECT_EQ(ReadFile("DL1ABC.cbr"), "START-OF-LOG: 3.0\r\n");
  EXPECT_EQ(TextAt(s.screens.back(), 28, 12, 15), "File DL1ABC.CBR");
}

TEST(CabrilloSession, FailedWriteLeavesNoOutput) {
  CabrilloRun run("SO-MIX-HP");
  run.s.headless.faults.before = [](FileOp op, const std::string& path) {
    return op == FileOp::Sync && IsTemporaryOf(path, "OK1ABC-P.cbr") ? EIO : 0;
  };
  run.Run();
  EXPECT_EQ(run.end.exitCode, 2);
  EXPECT_FALSE(FileExists("OK1ABC-P.cbr"));
  EXPECT_FALSE(TemporaryLeft("OK1ABC-P.cbr"));
}

// A letter that code page 437 lacks, typed into the address, is written as its base letter: on the
// screen while it is typed, in the summary and in the Cabrillo ADDRESS line.
TEST(CabrilloSession, AddressLetterOutsideTheCodePageArrivesAsItsBaseLetter) {
  TempFolder folder;
  const std::string toAddress =
      "ENTER ENTER \"dl1abc\" ENTER \"Y\" BACKSPACE BACKSPACE \"05\" ENTER \"germany\" ENTER ENTER ENTER "
      "\"Šmartinska cesta 5\" ";
  {
    TempFolder own;  // the run leaves a log behind, which changes the next start
    Session typing;
    typing.Run(toAddress);
    EXPECT_EQ(typing.Text(5, 13, 8), "Address:");
    EXPECT_NE(typing.Row(13).find("Smartinska cesta 5"), std::string::npos) << typing.Row(13);
  }
  {
    Session logger;
    logger.Run(toAddress + "ENTER ENTER ENTER END ENTER WAIT 1 \"oe3xyz\" TAB \"61\" ENTER");
  }
  EXPECT_NE(ReadFile("DL1ABC.sum").find("Address     : Smartinska cesta 5\r\n"), std::string::npos)
      << ReadFile("DL1ABC.sum");
  ExportSession s;
  s.Run(RunExportCabrillo, R"("dl1abc" ENTER)");
  CabrilloLog log = ReadCabrillo(ReadFile("DL1ABC.cbr"));
  EXPECT_EQ(log.Tag("ADDRESS"), "Smartinska cesta 5");
}

// The claimed score is the logger's rules by the country file of the log's folder, whatever the
// log's columns say (here every QSO claims a point and a multiplier).
TEST(CabrilloSession, ClaimedScoreByTheCountryFileOfTheLogsFolder) {
  struct Qso {
    const char* call;
    const char* number;
  };
  // Debian's file: E73A, R7AA, F/DL8LR, 1A0KM and DL1ABC European; CT9ABC, OX3XR, UA9ABC not.
  constexpr Qso kQsos[] = {{"E73A", "11"},  {"R7AA", "12"},   {"CT9ABC", "13"}, {"OX3XR", "14"},
                           {"F/DL8LR", "15"}, {"1A0KM", "16"}, {"UA9ABC", "17"}, {"DL1ABC", "11"},
                           {"E73A", "18"}};
  TempFolder folder;
  std::string log;
  for (const std::string& line : LogHeaderLines("DL1TST")) log += line + "\r\n";
  for (const Qso& q : kQsos)
    log += FormatLogLine(QsoLine{"AUG.08.2026", Band::B14, Mode::Cw, "12:00", q.call, "05", q.number, q.number, "1"}) +
           "\r\n";
  WriteFile("DL1TST.log", log);
  const auto claimed = [] {
    ExportSession s;
    InstallHeadless(s.platform, s.headless);
    s.Run(RunExportCabrillo, R"("DL1TST" ENTER WAIT 10000 "X")");
    return ReadCabrillo(ReadFile("DL1TST.cbr")).Tag("CLAIMED-SCORE");
  };
  std::filesystem::copy_file("/usr/share/hamradio-files/cty.dat", "cty.dat");
  EXPECT_EQ(claimed(), "20");  // 5 points, numbers 11, 12, 15, 16
  // A file of the folder that puts Bosnia-Herzegovina outside Europe takes its point away.
  std::string cty = ReadFile("cty.dat");
  const size_t bosnia = cty.find("Bosnia-Herzegovina:");
  ASSERT_NE(bosnia, std::string::npos);
  cty.replace(cty.find("EU", bosnia), 2, "AS");
  WriteFile("cty.dat", cty);
  EXPECT_EQ(claimed(), "16");  // 4 points, numbers 12, 15, 16 and DL1ABC's 11
}

}  // namespace
}  // namespace euhfc::test
