// The log file: LogLine columns, header and trailer texts, the QSO-line test, the durable append and
// a whole log written from an empty folder compared byte for byte with a fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/accounting.h"
#include "core/band.h"
#include "core/log_file.h"
#include "core_test_util.h"

namespace euhfc {
namespace {

// Checks the log file from single lines up to whole files. Columns cuts out columns counted from 1
// with both ends included, so 14 to 16 is substr(13, 3). The first tests cover the line formats
// and the functions that recognise a QSO line. The golden tests then send the same QSOs through
// AccountGoldenQsos, either appended to a named file or collected in a TextWriter until
// CommitReplace, and compare the result with a fixture. Fault hooks on the platform record file
// operations or make one fail.
std::string Columns(const std::string& line, int first, int last) { return line.substr(first - 1, last - first + 1); }

struct ColumnCase {
  QsoLine qso;
  std::vector<std::tuple<int, int, const char*>> columns;  // first, last, text
};

TEST(FormatLogLine, FieldsStandInTheirColumns) {
  // The mode decides the report: 599 for CW, 59 and two blanks for SSB. A call of 12 characters
  // fills columns 30-41, and column 42 must still be blank before the report. An empty date
  // becomes eleven blanks, so the fields behind it keep their places.
  const ColumnCase cases[] = {
      {{"AUG.08.2026", Band::B7, Mode::Cw, "13:47", "DL1AB", "27", "05", "05", "1"},
       {{1, 11, "AUG.08.2026"}, {12, 13, "  "}, {14, 16, "7  "}, {19, 20, "CW"}, {23, 27, "13:47"},
        {30, 41, "DL1AB       "}, {42, 42, " "}, {43, 46, "599 "}, {47, 48, "27"}, {49, 52, "    "},
        {53, 56, "599 "}, {57, 58, "05"}, {59, 63, "     "}, {64, 65, "05"}, {66, 69, "    "}, {70, 70, "1"}}},
      {{"DEC.31.2026", Band::B1_8, Mode::Ssb, "23:59", "G4ABC", "99", "?5", "  ", "1"},
       {{14, 16, "1.8"}, {19, 20, "SB"}, {43, 46, "59  "}, {53, 56, "59  "}, {57, 58, "?5"}, {64, 65, "  "},
        {70, 70, "1"}}},
      {{"JAN.01.2026", Band::B28, Mode::Cw, "00:00", "DL1ABCDEFGXY", "01", "27", "  ", "-"},
       {{14, 16, "28 "}, {30, 41, "DL1ABCDEFGXY"}, {42, 42, " "}, {64, 65, "  "}, {70, 70, "-"}}},
      {{"", Band::None, Mode::Cw, "10:00", "OK1AB", "01", "27", "", "-"},
       {{1, 11, "           "}, {14, 16, "?  "}, {64, 65, "  "}, {70, 70, "-"}}},
  };
  for (const ColumnCase& c : cases) {
    std::string line = FormatLogLine(c.qso);
    // Stop at a wrong length, since substr throws when a column starts past the end of the line.
    ASSERT_EQ(line.size(), 70u) << line;
    for (const auto& [first, last, text] : c.columns) {
      EXPECT_EQ(Columns(line, first, last), text) << "columns " << first << "-" << last << " of [" << line << "]";
    }
  }
}

TEST(LogHeaderLines, EightLinesWithTheOwnCallUnpadded) {
  std::vector<std::string> h = LogHeaderLines("OK1ZZZ/P");
  ASSERT_EQ(h.size(), 8u);
  EXPECT_EQ(h[0], "Contest : EUROPEAN HF CHAMPIONSHIP");
  EXPECT_EQ(h[1], "Station : OK1ZZZ/P");
  EXPECT_EQ(h[2], "Log for all the bands");
  EXPECT_EQ(h[3], "");
  EXPECT_EQ(h[4], std::string(72, '-'));
  EXPECT_EQ(h[6], h[4]);
  EXPECT_EQ(h[7], "");
  // The titles do not start exactly where the data does: BAND begins in column 13 but the band
  // text in 14, and MULT spans 63-66 around the multiplier in 64-65.
  const std::string& t = h[5];
  EXPECT_EQ(Columns(t, 1, 4), "DATE");
  EXPECT_EQ(Columns(t, 13, 16), "BAND");
  EXPECT_EQ(Columns(t, 18, 21), "MODE");
  EXPECT_EQ(Columns(t, 24, 25), "UT");
  EXPECT_EQ(Columns(t, 30, 36), "STATION");
  EXPECT_EQ(Columns(t, 43, 46), "SENT");
  EXPECT_EQ(Columns(t, 53, 56), "RCVD");
  EXPECT_EQ(Columns(t, 63, 66), "MULT");
  EXPECT_EQ(Columns(t, 68, 72), "POINT");
  EXPECT_EQ(t.size(), 72u);
}

TEST(TrailerLines, PointsEndInColumn64AndMultipliersIn70) {
  std::vector<std::string> t = TrailerLines(123, 45);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0], std::string(73, '-'));
  EXPECT_EQ(t[1], "");
  // The label takes 12 characters, the points are right-aligned in 52 and the multipliers in 6: 12
  // + 52 + 6 = 70.
  EXPECT_EQ(t[2].size(), 70u);
  EXPECT_EQ(Columns(t[2], 1, 12), "TOTAL SCORE:");
  EXPECT_EQ(Columns(t[2], 62, 64), "123");
  EXPECT_EQ(Columns(t[2], 69, 70), "45");
  // Wider values are written in full and shift what follows.
  std::string wide = TrailerLines(0, 1234567)[2];
  // 51 blanks and the 0 make up the 52 of the points. The seven digits overflow their width of 6,
  // so no blank separates them and the line grows to 71.
  EXPECT_EQ(wide, "TOTAL SCORE:" + std::string(51, ' ') + "0" + "1234567");
  // 4000000000 does not fit a signed 32-bit integer, so this fails if the points are ever printed
  // as one.
  std::string huge = TrailerLines(4000000000u, 0)[2];
  EXPECT_EQ(huge.size(), 12u + 52u + 6u);
  EXPECT_NE(huge.find("4000000000     0"), std::string::npos);
}

TEST(IsQsoLine, LengthColonAndScore) {
  // The shortest QSO line has 56 characters, which is everything before the received number. The
  // trailer is long enough and has a colon, so only the word SCORE rules it out. The contest
  // header has a colon but is too short, and the title line is long enough but has no colon.
  std::string qso = FormatLogLine({"AUG.08.2026", Band::B14, Mode::Cw, "12:00", "DL1ABC", "27", "05", "05", "1"});
  struct Case {
    std::string line;
    bool isQso;
  } cases[] = {
      {qso, true},
      {qso.substr(0, 56), true},
      {qso.substr(0, 55), false},
      {std::string(60, 'X'), false},                              // no ":"
      {TrailerLines(10, 10)[2], false},                          // "SCORE"
      {std::string(73, '-'), false},
      {"DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT", false},
      {"Contest : EUROPEAN HF CHAMPIONSHIP", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsQsoLine(c.line), c.isQso) << c.line;
}

// Every condition of the LogLine's columns turned false by one character, and the lines that hold them.
TEST(HoldsLogLineColumns, EachConditionOnItsOwn) {
  const std::string qso = FormatLogLine({"AUG.08.2026", Band::B14, Mode::Cw, "12:00", "DL1ABC", "27", "05", "05", "1"});
  // Overwrites as many characters as the new text has, at a position counted from 0, in a copy of
  // the line. The length stays 70, so a case built this way can fail only on its content. For
  // example, 11 and 12 are the gap between the date, which ends at 10, and the band at 13. "10 "
  // is refused there although BandFromText reads it as a band, because it is not a label that
  // BandLabel writes.
  auto with = [&qso](size_t at, std::string_view text) { return std::string(qso).replace(at, text.size(), text); };
  struct Case {
    std::string line;
    bool holds;
    const char* what;
  } cases[] = {
      {qso, true, "as written"},
      {FormatLogLine({"", Band::B7, Mode::Ssb, "12:00", "DL1ABC", "27", "05", "", "-"}), true, "blank date, SSB"},
      {FormatLogLine({"AUG.08.2026", Band::None, Mode::Cw, "12:00", "DL1ABC", "27", "05", "", "1"}), true, "band ?"},
      {with(29, "DL1 ABC"), true, "a blank inside the call"},
      {qso + "  X", true, "longer"},
      {qso.substr(0, 69), false, "69 characters"},
      {qso.substr(1) + " ", false, "shifted one to the left"},
      {" " + qso.substr(0, 69), false, "shifted one to the right"},
      {with(11, "X"), false, "between date and band"},
      {with(12, "X"), false, "between date and band, second"},
      {with(16, "X"), false, "between band and mode"},
      {with(21, "X"), false, "between mode and time"},
      {with(27, "X"), false, "between time and call"},
      {with(28, "X"), false, "between time and call, second"},
      {with(41, "X"), false, "between call and sent report"},
      {with(13, "10 "), false, "no band label"},
      {with(13, " 14"), false, "band label out of place"},
      {with(18, "PH"), false, "mode PH"},
      {with(18, "cw"), false, "mode in small letters"},
      {with(29, " DL1ABC"), false, "call does not begin in its column"},
      {"", false, "empty"},
  };
  for (const Case& c : cases) EXPECT_EQ(HoldsLogLineColumns(c.line), c.holds) << c.what << ": " << c.line;
}

// The QSOs of the fixture log, in logging order.
struct GoldenQso {
  Band band;
  Mode mode;
  const char* time;
  const char* call;
  const char* number;
};
constexpr GoldenQso kGoldenQsos[] = {
    {Band::B14, Mode::Cw, "12:01", "DL1ABC", "5"},        // single digit: 05, new multiplier
    {Band::B14, Mode::Cw, "12:02", "DL1ABC", "05"},       // dupe
    {Band::B7, Mode::Ssb, "12:05", "K1AR", "33"},         // not European
    {Band::B21, Mode::Ssb, "12:10", "G4ABCDEFGHIJ", "?1"},  // 12 characters, "?" number
    {Band::B28, Mode::Cw, "12:15", "OK1AB", "27"},
};

// Band and mode travel in the model, not in QsoFields, so they must be set before each AccountQso
// call. The date texts come first because LogDate reads them from the model. The one model is kept
// through the loop, which is what makes the second DL1ABC on the same band and mode a dupe.
void AccountGoldenQsos(Platform& p, ContestModel& model, const LogTarget& target) {
  model.dateText = "AUG.08";
  model.yearText = "2026";
  for (const GoldenQso& g : kGoldenQsos) {
    model.band = g.band;
    model.mode = g.mode;
    QsoFields f{g.call, g.number, LogDate(model), g.time, "27"};
    AccountQso(p, model, f, AccountStyle::Operating, target);
  }
}

// Lists the current directory, so it belongs inside a CoreFolder. The order of a directory listing
// is unspecified; the comparisons here expect a single name, where order does not matter, and any
// leftover temporary file would make them fail.
std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  return names;
}

TEST(LogFile, GoldenLogFromAnEmptyFolder) {
  test::CoreFolder dir;
  Platform& p = dir.platform;
  ContestModel model;
  TextWriter w;
  WriteLogHeader(p, w, "OK1ZZZ.log", "OK1ZZZ");
  // The header must be in place before the first QSO is appended, and the trailer comes last
  // because it takes the totals that the accounting has built up in the model.
  CommitReplace(p, w);
  AccountGoldenQsos(p, model, LogTarget{"OK1ZZZ.log"});
  WriteTrailer(p, "OK1ZZZ.log", model.score.total.points, model.score.total.multipliers);
  EXPECT_EQ(test::ReadBytes("OK1ZZZ.log"), test::ReadBytes(EUHFC_FIXTURES "/core_golden.log"));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"OK1ZZZ.log"});
}

TEST(LogFile, GoldenLogWrittenAnewInOnePass) {
  test::CoreFolder dir;
  Platform& p = dir.platform;
  test::WriteBytes("OK1ZZZ.log", "old contents\r\n");
  ContestModel model;
  TextWriter w;
  WriteLogHeader(p, w, "OK1ZZZ.log", "OK1ZZZ");
  // With a writer as target the lines collect in memory behind the header, and the file on disk
  // stays as it was until the commit.
  AccountGoldenQsos(p, model, LogTarget{"", &w});
  EXPECT_EQ(test::ReadBytes("OK1ZZZ.log"), "old contents\r\n");  // replaced only at the commit
  CommitReplace(p, w);
  EXPECT_EQ(test::ReadBytes("OK1ZZZ.log"), test::ReadBytes(EUHFC_FIXTURES "/core_golden_rewritten.log"));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"OK1ZZZ.log"});
}

TEST(LogFile, QsoAppendIsSyncedBeforeItIsClosed) {
  test::CoreFolder dir;
  std::vector<FileOp> ops;
  // Only operations on X.log are recorded, and returning 0 lets each of them go ahead.
  dir.headless.faults.before = [&](FileOp op, const std::string& path) {
    if (path == "X.log") ops.push_back(op);
    return 0;
  };
  dir.platform.fileFaults = &dir.headless.faults;
  AppendQsoLine(dir.platform, "X.log", "LINE");
  // The sync has to come between write and close: closing a file does not by itself put its data
  // on the disk, and a logged QSO should survive a power failure.
  EXPECT_EQ(ops, (std::vector<FileOp>{FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Close}));
  EXPECT_EQ(test::ReadBytes("X.log"), "LINE\r\n");
}

TEST(LogFile, FailedSyncEndsTheProgramAndKeepsEarlierQsos) {
  test::CoreFolder dir;
  Platform& p = dir.platform;
  ContestModel model;
  model.band = Band::B14;
  QsoFields first{"DL1ABC", "27", LogDate(model), "12:00", "27"};
  AccountQso(p, model, first, AccountStyle::Operating, LogTarget{"X.log"});
  std::string before = test::ReadBytes("X.log");
  // Installed only after the first QSO, so that one is written normally. From here on each sync
  // reports EIO while open, write and close still work.
  dir.headless.faults.before = [](FileOp op, const std::string&) { return op == FileOp::Sync ? EIO : 0; };
  p.fileFaults = &dir.headless.faults;
  QsoFields second{"OK1AB", "05", LogDate(model), "12:01", "27"};
  try {
    AccountQso(p, model, second, AccountStyle::Operating, LogTarget{"X.log"});
    // Reached only if AccountQso returns. The headless platform ends the program by throwing
    // HeadlessEnd, which carries the exit code and the report.
    ADD_FAILURE() << "a failed sync was taken as success";
  } catch (const HeadlessEnd& end) {
    EXPECT_NE(end.exitCode, 0);
    EXPECT_NE(end.report.find("X.log"), std::string::npos) << end.report;
  }
  // Only the beginning is compared, because the second line was written before its sync failed and
  // may stand in the file.
  EXPECT_EQ(test::ReadBytes("X.log").substr(0, before.size()), before);
}

TEST(BandFromText, PrefixesInOrder) {
  // A text may give megahertz, with a point or a comma, or metres, and a matching start is enough:
  // "70" is read as 7, "100" as 10 metres and so 28 MHz, and "1." already means 1.8. "18" and a
  // lone "1" match nothing, and a leading blank is not skipped.
  struct Case {
    const char* text;
    Band band;
  } cases[] = {
      {"1.8", Band::B1_8},  {"1,8", Band::B1_8},  {"160", Band::B1_8}, {"3.5", Band::B3_5}, {"3,5", Band::B3_5},
      {"80", Band::B3_5},   {"7  ", Band::B7},    {"7", Band::B7},     {"70", Band::B7},    {"40", Band::B7},
      {"14 ", Band::B14},   {"20", Band::B14},    {"21 ", Band::B21},  {"15", Band::B21},   {"28 ", Band::B28},
      {"10", Band::B28},    {"100", Band::B28},   {"?  ", Band::None}, {"", Band::None},    {"1", Band::None},
      {"18", Band::None},   {" 14", Band::None},  {"5", Band::None},   {"1.", Band::B1_8},  {"3", Band::None},
  };
  for (const Case& c : cases) EXPECT_EQ(BandFromText(c.text), c.band) << "[" << c.text << "]";
  // Only the first three characters count.
  EXPECT_EQ(BandFromText("21 MHz"), Band::B21);
}

TEST(Band, LabelsAndWrap) {
  EXPECT_EQ(BandLabel(Band::B7), "7  ");
  EXPECT_EQ(BandLabel(Band::None), "?  ");
  EXPECT_EQ(ModeLabel(Mode::Ssb), "SB");
  EXPECT_EQ(NextBand(Band::B28), Band::B1_8);
  EXPECT_EQ(PreviousBand(Band::B1_8), Band::B28);
  EXPECT_EQ(NextBand(Band::B3_5), Band::B7);
  // Six bands in two modes take the twelve columns 13 to 24, right behind the 12 characters of
  // call and number in a call record.
  EXPECT_EQ(BandModeColumn(Band::B1_8, Mode::Cw), 13);
  EXPECT_EQ(BandModeColumn(Band::B28, Mode::Ssb), 24);
}

}  // namespace
}  // namespace euhfc
