// Loading Stns.lst: sorting, the duplicate rule, and bad input files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/known_stations.h"
#include "core/model.h"
#include "core_test_util.h"
#include "platform/screen.h"

namespace euhfc {
namespace {

// Writes small Stns.lst files into a CoreFolder, loads them with LoadKnownStations and compares
// the resulting records as text, in table order. The expected text comes from Known, which builds
// a whole record from a line's first twelve characters. Further tests search the loaded table or
// add to it, since lookups count on its sorting, and others compare the screen before and after.
// The folder and its file must stand before the load, because the path is fixed and relative.
std::vector<std::string> Texts(const CallTable& t) {
  std::vector<std::string> out;
  for (const CallRecord& r : t.records) out.emplace_back(RecordText(r));
  return out;
}

// Pads or cuts to twelve characters, then adds twelve blanks and a *, 25 in all. "G4ABC" gets
// seven blanks first; "DL1ABC    27" already fills its twelve.
std::string Known(const std::string& first12) { return (first12 + std::string(12, ' ')).substr(0, 12) + std::string(12, ' ') + "*"; }

struct LoadCase {
  const char* name;
  std::string file;
  std::vector<std::string> records;  // expected, in table order
};

// Empty on purpose: TEST_P needs a class that carries the parameter type.
class LoadKnownStationsTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadKnownStationsTest, Records) {
  const LoadCase& c = GetParam();
  test::CoreFolder dir;
  test::WriteBytes("Stns.lst", c.file);
  CallTable t;
  LoadKnownStations(dir.platform, t);
  EXPECT_EQ(Texts(t), c.records) << c.name;
}

// Sorting comes before the duplicate rule, so file order doesn't matter: 31 stands before 27 in
// the file, yet 31 stays as the later in sorted order. DL1ABCDE1 and DL1ABCDE2 share their first
// eight characters and become one record, while DL1ABCD has a blank in the eighth place and stays.
// The tests are named by index because test names can't hold the blanks and commas of the case
// names.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadKnownStationsTest,
    testing::Values(
        LoadCase{"sorted, rest of line ignored",
                 "OK1AB     05 Pavel\r\nDL1ABC    27\r\nG4ABC\r\n",
                 {Known("DL1ABC    27"), Known("G4ABC"), Known("OK1AB     05")}},
        LoadCase{"same call twice: the later in sorted order stays",
                 "DL1ABC    31\r\nDL1ABC    27\r\nOK1AB     05\r\n",
                 {Known("DL1ABC    31"), Known("OK1AB     05")}},
        LoadCase{"first eight characters decide a duplicate",
                 "DL1ABCDE1 11\r\nDL1ABCDE2 22\r\nDL1ABCD   33\r\n",
                 {Known("DL1ABCD   33"), Known("DL1ABCDE2 22")}},
        LoadCase{"LF-only line ends", "OK1AB     05\nDL1ABC    27\n", {Known("DL1ABC    27"), Known("OK1AB     05")}},
        LoadCase{"CR-only line ends", "OK1AB     05\rDL1ABC    27\r", {Known("DL1ABC    27"), Known("OK1AB     05")}},
        LoadCase{"no line end after the last line", "OK1AB     05\r\nDL1ABC    27",
                 {Known("DL1ABC    27"), Known("OK1AB     05")}},
        LoadCase{"a call in columns 11-12 becomes the number", "DL1ABC    DL1ABC\r\n", {Known("DL1ABC    DL")}},
        LoadCase{"lines over 255 characters", std::string("DL1ABC    27") + std::string(400, 'X') + "\r\nOK1AB     05\r\n",
                 {Known("DL1ABC    27"), Known("OK1AB     05")}},
        LoadCase{"lower case kept as it stands", "dl1abc    27\r\nDL1ABC    31\r\n",
                 {Known("DL1ABC    31"), Known("dl1abc    27")}},
        LoadCase{"empty file", "", {}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return "Case" + std::to_string(info.index); });

TEST(LoadKnownStations, BinaryBytesLoadByteForByte) {
  test::CoreFolder dir;
  std::string file;
  // NUL and 0x1A, the old DOS end-of-file mark, must not end the reading. The explicit length
  // keeps the NUL, and the split literal keeps ABC out of the hex escape.
  file += std::string("\x00\xff\x1a" "ABC\tD\x80\x01\x02", 11) + "\r\n";
  file += std::string("\xfe\xfe\xfe", 3) + "\r\n";
  file += "OK1AB     05\rG4ABC\r";  // a lone CR ends a line (an old Mac editor)
  test::WriteBytes("Stns.lst", file);
  CallTable t;
  LoadKnownStations(dir.platform, t);
  // Two binary lines and the two calls parted by a lone CR. An ASSERT, since the indexes below
  // need all four.
  ASSERT_EQ(t.records.size(), 4u);
  EXPECT_EQ(Texts(t)[0], Known(std::string("\x00\xff\x1a" "ABC\tD\x80\x01\x02", 11)));
  EXPECT_EQ(Texts(t)[1], Known("G4ABC"));
  EXPECT_EQ(Texts(t)[2], Known("OK1AB     05"));
  EXPECT_EQ(Texts(t)[3], Known("\xfe\xfe\xfe"));  // unsigned order: 0xFE after the letters
  // The table still works for logging afterwards.
  EXPECT_FALSE(UpdateCallRecord(t, "DL1ABC", "27", BandModeColumn(Band::B14, Mode::Cw)));
  EXPECT_EQ(FindCallRecord(t, "DL1ABC"), 1);  // between the NUL record and G4ABC
}

TEST(LoadKnownStations, LowerCaseEntriesNeverMatchTypedCalls) {
  test::CoreFolder dir;
  test::WriteBytes("Stns.lst", "dl1abc    27\r\n");
  CallTable t;
  LoadKnownStations(dir.platform, t);
  // The loader keeps the case and the search compares it, so an upper-case call finds neither the
  // full record nor a partial match.
  EXPECT_EQ(FindCallRecord(t, "DL1ABC"), -1);
  EXPECT_EQ(FindPartialCalls(t, "DL1").listedCount, 0);
}

TEST(LoadKnownStations, MoreThan5000LinesAreAllKept) {
  test::CoreFolder dir;
  std::string file;
  // Written in descending order, so the loader has to reverse the whole file. The number ends at
  // the first Z, which keeps the keys distinct: DL1ZZ fills its eight with two blanks and the 0 of
  // its 01.
  for (int i = 6000; i > 0; --i) file += "DL" + std::to_string(i) + "ZZ  01\r\n";  // distinct first 8
  test::WriteBytes("Stns.lst", file);
  CallTable t;
  LoadKnownStations(dir.platform, t);
  ASSERT_EQ(t.records.size(), 6000u);
  EXPECT_GE(FindCallRecord(t, "DL6000ZZ"), 0);  // first line of the file
  EXPECT_GE(FindCallRecord(t, "DL1001ZZ"), 0);  // line 5000
  EXPECT_GE(FindCallRecord(t, "DL1000ZZ"), 0);  // line 5001
  EXPECT_GE(FindCallRecord(t, "DL1ZZ  01"), 0);  // the last line: its number stands in 8-9
  for (size_t i = 1; i < t.records.size(); ++i) {
    // Strictly less over the whole record, in unsigned byte order: this proves the sorting and
    // rules out equal records.
    ASSERT_LT(std::memcmp(t.records[i - 1].text.data(), t.records[i].text.data(), kCallRecordLength), 0);
  }
}

TEST(LoadKnownStations, MissingFileLeavesTableAndScreenAlone) {
  test::CoreFolder dir;
  // A copy taken before the load, so that anything drawn for the missing file would show as a
  // difference in the cells.
  Screen before = dir.platform.screen;
  CallTable t;
  LoadKnownStations(dir.platform, t);
  EXPECT_TRUE(t.records.empty());
  EXPECT_EQ(dir.platform.screen.cells, before.cells);
}

TEST(LoadKnownStations, DrawsNothingWhileReading) {
  test::CoreFolder dir;
  test::WriteBytes("Stns.lst", "DL1ABC    27\r\n");
  test::WriteBytes("calls.txt", "!!Order!!,Call,Exch1\r\nOK1XYZ,05\r\n");
  Screen before = dir.platform.screen;
  // Proves that the hook really saw the read; otherwise the check inside it could be skipped and
  // the test would still pass.
  bool readStns = false;
  // Looks at the screen in the middle of the load, where something drawn and then wiped would
  // still show. It returns 0, so the read itself goes ahead.
  dir.headless.faults.before = [&](FileOp op, const std::string& path) {
    if (op == FileOp::Read && path == "Stns.lst") {
      readStns = true;
      EXPECT_EQ(dir.platform.screen.cells, before.cells);
    }
    return 0;
  };
  dir.platform.fileFaults = &dir.headless.faults;
  CallTable t;
  LoadKnownStations(dir.platform, t);
  EXPECT_TRUE(readStns);
  EXPECT_GE(FindCallRecord(t, "DL1ABC"), 0);
  EXPECT_EQ(dir.platform.screen.cells, before.cells);
}

}  // namespace
}  // namespace euhfc
