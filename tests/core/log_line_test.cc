// The one split of a QSO line: which rule reads it and where each field falls.
#include "core/log_line.h"

#include <gtest/gtest.h>

#include <string>

namespace euhfc {
namespace {

struct SplitCase {
  const char* what;
  std::string line;
  bool byColumns;
  // The expected fields, read off the line by eye.
  const char *date, *band, *mode, *time, *call, *sentNumber, *receivedNumber, *multiplier, *point;
  bool holdsCall;
};

const std::string kAligned = "AUG.08.2026  7    CW  13:47  DL1ABC       599 27    599 05     05    1";

const SplitCase kCases[] = {
    {"aligned", kAligned, true, "AUG.08.2026", "7  ", "CW", "13:47", "DL1ABC      ", "27", "05", "05", "1", true},
    {"aligned, a blank inside the call", "AUG.08.2026  14   CW  13:47  DL1 ABC      599 27    599 05     05    1",
     true, "AUG.08.2026", "14 ", "CW", "13:47", "DL1 ABC     ", "27", "05", "05", "1", true},
    {"aligned, dateless", "             21   SB  13:49  OK1ABC       59  31    59  05     05    1", true,
     "           ", "21 ", "SB", "13:49", "OK1ABC      ", "31", "05", "05", "1", true},
    {"shifted one left", "AUG.08.2026 14 CW 9:05 DL1ABC 599 27 599 05 05 1", false, "AUG.08.2026", "14", "CW",
     "9:05", "DL1ABC", "27", "05", "05", "1", true},
    {"shifted, dateless", "            14 SSB 12:00 DL1ABC 59 27 59 05 -", false, "", "14", "SSB", "12:00",
     "DL1ABC", "27", "05", "", "-", true},
    {"moved right past the date's columns", "            AUG.08.2026  7    CW  13:50  DL1ABC       599 27    599 44",
     false, "AUG.08.2026", "7", "CW", "13:50", "DL1ABC", "27", "44", "", "", true},
    {"short: the call runs out", "AUG.08.2026  7    CW  13:48  DL1", false, "AUG.08.2026", "7", "CW", "13:48", "DL1",
     "", "", "", "", false},
    {"over-long: still in the columns", kAligned + " hand note", true, "AUG.08.2026", "7  ", "CW", "13:47",
     "DL1ABC      ", "27", "05", "05", "1", true},
    {"over-long and shifted: eleven words at most", "AUG.08.2026 7 CW 13:47 DL1ABC 599 27 599 05 05 1 hand note", false,
     "AUG.08.2026", "7", "CW", "13:47", "DL1ABC", "27", "05", "05", "1", true},
    {"no multiplier column", "AUG.08.2026  7    CW  13:47  DL1ABC       599 27    599 05           1", true,
     "AUG.08.2026", "7  ", "CW", "13:47", "DL1ABC      ", "27", "05", "  ", "1", true},
};

TEST(ReadLogLine, EachKindOfLineByItsRule) {
  for (const SplitCase& c : kCases) {
    const LoggedQso q = ReadLogLine(c.line);
    EXPECT_EQ(q.byColumns, c.byColumns) << c.what;
    EXPECT_EQ(q.date, c.date) << c.what;
    EXPECT_EQ(q.band, c.band) << c.what;
    EXPECT_EQ(q.mode, c.mode) << c.what;
    EXPECT_EQ(q.time, c.time) << c.what;
    EXPECT_EQ(q.call, c.call) << c.what;
    EXPECT_EQ(q.sentNumber, c.sentNumber) << c.what;
    EXPECT_EQ(q.receivedNumber, c.receivedNumber) << c.what;
    EXPECT_EQ(q.multiplier, c.multiplier) << c.what;
    EXPECT_EQ(q.point, c.point) << c.what;
    EXPECT_EQ(HoldsCall(q), c.holdsCall) << c.what;
  }
}

// The converters read every line by its words: an aligned line with a blank in its call gives the
// call's first word, and every field after it moves by one.
TEST(SplitLogWords, AnAlignedLineByItsWords) {
  const LoggedQso q = SplitLogWords("AUG.08.2026  14   CW  13:47  DL1 ABC      599 27    599 05     05    1");
  EXPECT_FALSE(q.byColumns);
  EXPECT_EQ(q.call, "DL1");
  EXPECT_EQ(q.sentReport, "ABC");
  EXPECT_EQ(q.receivedNumber, "599");
}

// The replay takes fixed-width heads from where a field begins: a shifted short call takes what
// follows it, a line too short for the time keeps the time before.
TEST(ParseRestoreLine, FixedWidthHeadsOfTheFields) {
  const RestoredQso shifted = ParseRestoreLine("AUG.08.2026 14 CW 12:01 DL1ABC 599 27 599 05 05 1", "11:11");
  EXPECT_TRUE(shifted.complete);
  EXPECT_EQ(shifted.call, "DL1ABC 599 2");
  EXPECT_EQ(shifted.bandText, "14 ");
  EXPECT_EQ(shifted.sentExchange, "27");
  EXPECT_EQ(shifted.number, "05");
  const RestoredQso dateless = ParseRestoreLine("             21   SB  13:49  OK1ABC       59  31    59  05     05    1", "");
  EXPECT_EQ(dateless.date, "");
  EXPECT_EQ(dateless.mode, Mode::Ssb);
  const RestoredQso noTime = ParseRestoreLine("AUG.08.2026 14 CW 1", "11:11");
  EXPECT_FALSE(noTime.complete);
  EXPECT_EQ(noTime.time, "11:11");
  EXPECT_EQ(noTime.mode, Mode::Cw);
}

TEST(ModeOfWord, SsbForSAndP) {
  const struct {
    const char* word;
    Mode mode;
  } cases[] = {{"CW", Mode::Cw}, {"SB", Mode::Ssb}, {"SSB", Mode::Ssb}, {"PH", Mode::Ssb}, {"RY", Mode::Cw}, {"", Mode::Cw}};
  for (const auto& c : cases) EXPECT_EQ(ModeOfWord(c.word), c.mode) << c.word;
}

}  // namespace
}  // namespace euhfc
