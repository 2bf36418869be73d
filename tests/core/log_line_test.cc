// The one split of a QSO line: which rule reads it and where each field falls.
#include "core/log_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/log_file.h"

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

// Bits of a line's blanks by a plain loop: every bit from the line's end on set.
LineMask BlanksOf(std::string_view line) {
  LineMask m = ~LineMask{0};
  for (size_t i = 0; i < line.size() && i < 128; ++i)
    if (line[i] != ' ') m &= ~(LineMask{1} << i);
  return m;
}

// The same words by the scan of the word rule and by the columns: each field the same piece of the
// line (the writers read on from a field to the line's end).
void ExpectSameWords(std::string_view line) {
  const LoggedQso a = SplitLogWords(line), b = WordsAtColumns(line, BlanksOf(line));
  const std::string_view LoggedQso::*fields[] = {&LoggedQso::date,           &LoggedQso::band,       &LoggedQso::mode,
                                                 &LoggedQso::time,           &LoggedQso::call,       &LoggedQso::sentReport,
                                                 &LoggedQso::sentNumber,     &LoggedQso::receivedReport,
                                                 &LoggedQso::receivedNumber, &LoggedQso::multiplier, &LoggedQso::point};
  for (auto field : fields) {
    EXPECT_EQ(a.*field, b.*field) << line;
    EXPECT_EQ(FromField(a, a.*field).size(), FromField(b, b.*field).size()) << line;
  }
}

QsoLine LoggedQsoLine(int n) {
  static constexpr Band kBands[] = {Band::B1_8, Band::B3_5, Band::B7, Band::B14, Band::B21, Band::B28, Band::None};
  static const char* kCalls[] = {"DL1ABC", "UA9ABCDEFGHI", "OK1XYZ/P", "HA8?", "K1AR", "G4ABC", "EA8/DL1ABC", "W1AW"};
  QsoLine q;
  q.date = n % 9 == 0 ? "" : "AUG.08.2026";
  q.band = kBands[n % 7];
  q.mode = n % 2 == 0 ? Mode::Ssb : Mode::Cw;
  q.time = n % 2 == 0 ? "13:47" : "00:05";
  q.call = kCalls[n % 8];
  q.sentExchange = "85";
  q.number = n % 5 == 0 ? "?1" : "05";
  q.multiplier = n % 3 == 0 ? q.number : "";
  q.point = n % 4 == 0 ? "-" : "1";
  return q;
}

// Every line the logger writes stands in its columns: the converters read it without the scan.
TEST(WordsAtColumns, EveryLoggedLineByItsColumns) {
  for (int n = 0; n < 7 * 8 * 9; ++n) {
    const std::string line = FormatLogLine(LoggedQsoLine(n));
    ASSERT_TRUE(WordsStandInColumns(line, BlanksOf(line))) << line;
    ExpectSameWords(line);
  }
}

// Lines whose words do not begin at the columns, or that hold more words after them, go to the scan.
TEST(WordsAtColumns, OtherLinesGoToTheScan) {
  const std::string aligned = "AUG.08.2026  7    CW  13:47  DL1ABC       599 27    599 05     05    1";
  const std::string noMultiplier = "AUG.08.2026  7    CW  13:47  DL1ABC       599 27    599 05           1";
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"a blank inside the call", "AUG.08.2026  14   CW  13:47  DL1 ABC      599 27    599 05     05    1"},
      {"shifted one left", aligned.substr(1)},
      {"shifted one right", " " + aligned},
      {"short", aligned.substr(0, 60)},
      {"a note after the point", aligned + " note"},
      {"no multiplier, a word after the point", noMultiplier + " note"},
      {"a call over its column", "AUG.08.2026  7    CW  13:47  G4ABCDEFGHIJK599 27    599 05     05    1"},
      {"dateless, a band of letters", "             AB   CW  13:47  DL1ABC       599 27    599 05     05    1"},
      {"a date word that runs into the band", "AUG.08.2026XX7    CW  13:47  DL1ABC       599 27    599 05     05    1"},
      {"longer than the bits", aligned + std::string(60, ' ')},
  };
  for (const auto& c : cases) EXPECT_FALSE(WordsStandInColumns(c.line, BlanksOf(c.line))) << c.what;
  // Blanks after the point, a point or a date word that runs on up to the blank before the next
  // column: still in the columns.
  const std::string longDate = "AUG.08.2026X 7    CW  13:47  DL1ABC       599 27    599 05     05    1";
  for (const std::string& line : {aligned + "   ", aligned + "23", noMultiplier, longDate}) {
    EXPECT_TRUE(WordsStandInColumns(line, BlanksOf(line))) << line;
    ExpectSameWords(line);
  }
}

// Any change to a logged line: where the columns are taken, they give the scan's words.
TEST(WordsAtColumns, ChangedLinesNeverReadOtherwise) {
  std::mt19937 random(33);
  const char kCharacters[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:/?.-";
  int taken = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string line = FormatLogLine(LoggedQsoLine(n));
    for (int k = static_cast<int>(random() % 3); k >= 0; --k) {
      const size_t at = random() % (line.size() + 4);
      const char c = kCharacters[random() % (sizeof kCharacters - 1)];
      if (at < line.size()) line[at] = c;
      else line += c;
    }
    if (!WordsStandInColumns(line, BlanksOf(line))) continue;
    ++taken;
    ExpectSameWords(line);
  }
  EXPECT_GT(taken, 1000);  // the columns are taken for most changed lines: the comparison ran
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
