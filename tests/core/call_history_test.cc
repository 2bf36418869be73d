// Call-history files: the header and its variants, comments, odd lines and line ends; the known
// stations they give beside Stns.lst.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/call_history.h"
#include "core/known_stations.h"
#include "core_test_util.h"
#include "platform/files.h"

namespace euhfc {
namespace {

// Gives the records in table order, so a comparison checks the sorting as well as the contents.
std::vector<std::string> Texts(const CallTable& t) {
  std::vector<std::string> out;
  for (const CallRecord& r : t.records) out.emplace_back(RecordText(r));
  return out;
}

// A known station's record as a Stns.lst line "CALL      YY" makes it.
std::string Known(const std::string& call, const std::string& year) {
  // The call is padded with blanks and cut to 10 columns, the year takes columns 11 and 12, twelve
  // blanks stand for the unused flags, and "*" in column 25 marks a known station. Known("S50A",
  // "99") is "S50A", six blanks, "99", twelve blanks and "*".
  return (call + std::string(10, ' ')).substr(0, 10) + year + std::string(12, ' ') + "*";
}

// The line end follows the last line too, so files built here end with a complete line.
std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string out;
  for (const std::string& l : lines) out += l + end;
  return out;
}

// Only the call and year are compared, in the order the reader delivered them and without any
// sorting.
std::vector<std::string> Stations(const std::vector<HistoryStation>& s) {
  std::vector<std::string> out;
  for (const HistoryStation& h : s) out.push_back(h.call + " " + h.year);
  return out;
}

// One input file as lines without their ends, with what the reader must make of it. The name is
// free text for failure messages only.
struct HistoryCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> stations;  // "CALL YY" in file order
  // Lines under a header that give no station. Comments, blank lines and headers do not count: the
  // case with comments expects 0.
  int skipped;
};

class HistoryFileTest : public testing::TestWithParam<HistoryCase> {};

// Every case is read with CR LF and with LF line ends; the result is the same.
TEST_P(HistoryFileTest, StationsAndSkippedLines) {
  const HistoryCase& c = GetParam();
  // Each pass gets its own folder and result vector, so the LF pass can't succeed on stations left
  // by the CR LF pass.
  for (const char* end : {"\r\n", "\n"}) {
    test::CoreFolder dir;
    test::WriteBytes("EUHFC.txt", Joined(c.lines, end));
    std::vector<HistoryStation> got;
    const std::vector<HistoryFileCount> counts = ReadCallHistories(dir.platform, ".", got);
    // This must be an ASSERT: the lines below index counts[0], which does not exist if the file
    // was not taken as a history.
    ASSERT_EQ(counts.size(), 1u) << c.name;
    EXPECT_EQ(counts[0].name, "EUHFC.txt");
    EXPECT_EQ(Stations(got), c.stations) << c.name;
    EXPECT_EQ(counts[0].calls, static_cast<int>(c.stations.size())) << c.name;
    EXPECT_EQ(counts[0].skipped, c.skipped) << c.name;
  }
}

// gtest allows only letters, digits and underscores in generated test names, so the lambda at the
// end uses the case's index instead of its text. In the case of odd lines two of the ten data
// lines are good, which leaves 8 skipped. Its last call has 13 characters, one more than the
// 12-character "S5/DL1ABCDEF" that the final case accepts.
INSTANTIATE_TEST_SUITE_P(
    Files, HistoryFileTest,
    testing::Values(
        HistoryCase{"the organiser's layout",
                    {"!!Order!!,Call,Exch1", "DL1ABC,87", "OK1AB,05", "S50A,99"},
                    {"DL1ABC 87", "OK1AB 05", "S50A 99"}, 0},
        HistoryCase{"more columns, Exch1 not second, a trailing comma",
                    {"!!Order!!,Call,Name,Loc1,Exch1,UserText,", "DL1ABC,HANS,DOK,87,SKCC,", "OK1AB,PAVEL,,05,,"},
                    {"DL1ABC 87", "OK1AB 05"}, 0},
        HistoryCase{"header in other case, blanks around the fields",
                    {"!!ORDER!!, call , exch1 ", "  dl1abc , 87 ", "OK1AB,05"}, {"DL1ABC 87", "OK1AB 05"}, 0},
        HistoryCase{"comments and blank lines before and between",
                    {"# EUHFC call history", "", "#   made from the logs", "!!Order!!,Call,Exch1", "# DL",
                     "DL1ABC,87", "", "   # indented comment", "OK1AB,05"},
                    {"DL1ABC 87", "OK1AB 05"}, 0},
        HistoryCase{"a byte-order mark before the header", {"\xEF\xBB\xBF!!Order!!,Call,Exch1", "DL1ABC,87"},
                    {"DL1ABC 87"}, 0},
        HistoryCase{"a later header names the columns anew",
                    {"!!Order!!,Call,Exch1", "DL1ABC,87", "!!Order!!,Exch1,Name,Call", "05,PAVEL,OK1AB",
                     "99,,S50A"},
                    {"DL1ABC 87", "OK1AB 05", "S50A 99"}, 0},
        HistoryCase{"odd lines: no year, a four-digit or lettered year, no call, a bad call, short line",
                    {"!!Order!!,Call,Name,Exch1", "DL1ABC,HANS,87", "DL2ABC,FRED,", "DL3ABC,OTTO,1987",
                     "DL4ABC,KARL,8A", ",NOCALL,27", "DL-5ABC,X,27", "DLABC,X,27", "DL6ABC", "OK1AB,P,05",
                     "DL1ABCDEFGHIJ,X,27"},
                    {"DL1ABC 87", "OK1AB 05"}, 8},
        HistoryCase{"a later header without Exch1: its lines are skipped",
                    {"!!Order!!,Call,Exch1", "DL1ABC,87", "!!Order!!,Call,Name", "OK1AB,PAVEL",
                     "!!Order!!,Call,Exch1", "S50A,99"},
                    {"DL1ABC 87", "S50A 99"}, 1},
        HistoryCase{"portable calls and a call of 12 characters",
                    {"!!Order!!,Call,Exch1", "OK1AB/P,05", "DL/OK1ABC/P,11", "S5/DL1ABCDEF,12"},
                    {"OK1AB/P 05", "DL/OK1ABC/P 11", "S5/DL1ABCDEF 12"}, 0}),
    [](const testing::TestParamInfo<HistoryCase>& i) { return "case" + std::to_string(i.index); });

// Without a lone CR as a line end the whole file would be one header line and give no station.
TEST(CallHistory, LoneCarriageReturnsEndLines) {
  test::CoreFolder dir;
  test::WriteBytes("EUHFC.txt", "!!Order!!,Call,Exch1\rDL1ABC,87\rOK1AB,05\r");
  std::vector<HistoryStation> got;
  const auto counts = ReadCallHistories(dir.platform, ".", got);
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(Stations(got), (std::vector<std::string>{"DL1ABC 87", "OK1AB 05"}));
}

// Each rejected file breaks one condition: a_notes has no header, b_names has a header without
// Exch1, c_late has a data line before its header, f_other has the wrong extension and g_empty has
// no lines. d_history shows that a comment may precede the header and that the extension's case
// does not matter.
TEST(CallHistory, OnlyTextFilesThatStartWithAHeaderNamingCallAndExch1) {
  test::CoreFolder dir;
  test::WriteBytes("a_notes.txt", "Contest notes\r\nDL1ABC,87\r\n");
  test::WriteBytes("b_names.TXT", "!!Order!!,Call,Name\r\nDL1ABC,HANS\r\n");
  test::WriteBytes("c_late.txt", "DL1ABC,87\r\n!!Order!!,Call,Exch1\r\nOK1AB,05\r\n");
  test::WriteBytes("d_history.TXT", "# comment first\r\n!!Order!!,Call,Exch1\r\nOK1AB,05\r\n");
  test::WriteBytes("e_history.txt", "!!Order!!,Call,Exch1\r\nS50A,99\r\n");
  test::WriteBytes("f_other.csv", "!!Order!!,Call,Exch1\r\nG4ABC,44\r\n");
  test::WriteBytes("g_empty.txt", "");
  std::vector<HistoryStation> got;
  const auto counts = ReadCallHistories(dir.platform, ".", got);
  // A file that does not qualify gets no entry at all, not an entry with 0 calls, so seven files
  // give two counts.
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0].name, "d_history.TXT");
  EXPECT_EQ(counts[1].name, "e_history.txt");
  EXPECT_EQ(Stations(got), (std::vector<std::string>{"OK1AB 05", "S50A 99"}));
}

TEST(CallHistory, BinaryGarbageIsSkippedNeverFatal) {
  test::CoreFolder dir;
  std::string junk = "!!Order!!,Call,Exch1\r\n";
  // 37 and 256 have no common factor, so every 256 steps produce each byte value once. The 3000
  // bytes therefore contain NUL, CR, LF and commas many times over.
  for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 37) % 256);
  // The good line after the garbage shows that reading recovers at the next line end. A line of
  // 5000 empty fields follows, and the last station has no line end after it.
  junk += "\r\nDL1ABC,87\r\n" + std::string(5000, ',') + "\r\nOK1AB,05";
  test::WriteBytes("EUHFC.txt", junk);
  std::vector<HistoryStation> got;
  const auto counts = ReadCallHistories(dir.platform, ".", got);
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(Stations(got), (std::vector<std::string>{"DL1ABC 87", "OK1AB 05"}));
  // Only a lower bound, because the CR and LF bytes inside the garbage split it into several
  // lines. The garbage and the line of commas account for at least two.
  EXPECT_GE(counts[0].skipped, 2);
}

// History stations become "*" records as Stns.lst lines would; Stns.lst keeps its own number for a
// call in both, and the counts per file come back for the start-up's report.
TEST(LoadKnownStations, HistoryCallsBesideStnsLstWhichWins) {
  // Three calls occur twice. DL1ABC keeps 27 over 87 and G4ABC keeps 44 over 62, because Stns.lst
  // wins; OK1AB is only in the histories, where 06 from the later more.txt replaces 05.
  test::CoreFolder dir;
  test::WriteBytes("Stns.lst", "DL1ABC    27\r\nG4ABC     44\r\n");
  test::WriteBytes("EUHFC.txt", "!!Order!!,Call,Exch1\r\nDL1ABC,87\r\nOK1AB,05\r\nbad line\r\nS50A,99\r\n");
  test::WriteBytes("more.txt", "!!Order!!,Call,Exch1\r\nG4ABC,62\r\nOK1AB,06\r\n");
  CallTable t;
  const KnownStationsLoad load = LoadKnownStations(dir.platform, t);
  EXPECT_EQ(Texts(t), (std::vector<std::string>{Known("DL1ABC", "27"), Known("G4ABC", "44"), Known("OK1AB", "06"),
                                                 Known("S50A", "99")}));
  EXPECT_TRUE(load.stationsFile);
  EXPECT_EQ(load.stationsFileCalls, 2);
  ASSERT_EQ(load.histories.size(), 2u);
  EXPECT_EQ(load.histories[0].name, "EUHFC.txt");
  // The counts tell what each file contained, not what reached the table: DL1ABC is counted here
  // and G4ABC in more.txt, although Stns.lst overrules both.
  EXPECT_EQ(load.histories[0].calls, 3);
  EXPECT_EQ(load.histories[0].skipped, 1);
  EXPECT_EQ(load.histories[1].calls, 2);
}

// The file has OK1AB before DL1ABC and the table has them the other way round, so history stations
// are sorted even when there is no Stns.lst to merge with.
TEST(LoadKnownStations, HistoryAloneWithoutStnsLst) {
  test::CoreFolder dir;
  test::WriteBytes("EUHFC.txt", "!!Order!!,Call,Exch1\r\nOK1AB,05\r\nDL1ABC,87\r\n");
  CallTable t;
  const KnownStationsLoad load = LoadKnownStations(dir.platform, t);
  EXPECT_FALSE(load.stationsFile);
  EXPECT_EQ(Texts(t), (std::vector<std::string>{Known("DL1ABC", "87"), Known("OK1AB", "05")}));
  // A known station from the history is kept by the reset before every replay.
  EXPECT_TRUE(IsKnownStation(t.records[0]));
}

}  // namespace
}  // namespace euhfc
