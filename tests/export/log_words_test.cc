// The reading helpers both converters share, and every writer on lines of random text: bad input
// never crashes a converter and never gives a half record.
#include "export/log_words.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "export/adif_writer.h"
#include "export/cabrillo_writer.h"
#include "export/dat_writer.h"
#include "export/front_end.h"

namespace euhfc {
namespace {

TEST(MonthFromDate, PrefixesInOrder) {
  const std::pair<const char*, int> cases[] = {
      {"JAN.01.2026", 1}, {"FEB.01.2026", 2}, {"MAR.01.2026", 3}, {"APR.01.2026", 4},  {"MAY.01.2026", 5},
      {"JUN.01.2026", 6}, {"JUL.01.2026", 7}, {"AUG.01.2026", 8}, {"SEP.01.2026", 9},  {"OCT.01.2026", 10},
      {"NOV.01.2026", 11}, {"DEC.01.2026", 12}, {"JA", 1},        {"FX", 2},           {"MAX", 0},
      {"JUX", 0},          {"AX", 0},           {"S", 9},         {"jan.01.2026", 0},  {"", 0},
  };
  for (auto [word, month] : cases) EXPECT_EQ(MonthFromDate(word), month) << word;
}

// The time word of a line shifted to the left gets its lost zeros back; one without its colon where
// the hour ends stays as it stands, for the writer to judge.
TEST(TimeWordAt, ShiftedTimesGetTheirZerosBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"13:47  DL1ABC", "13:47"}, {"9:05  DL1ABC", "09:05"}, {":05   DL1ABC", "00:05"},
      {"13:4", "13:4 "},          {"1347  DL1ABC", "1347 "}, {"123:4 DL1ABC", "123:4"},
      {"13:47", "13:47"},         {"9:05", "09:05"},        {"", "     "},
  };
  for (auto [line, word] : cases) EXPECT_EQ(TimeWordAt(line).View(), word) << line;
}

TEST(SkipWord, ToTheNextWord) {
  const std::pair<const char*, const char*> cases[] = {
      {"AUG.08.2026  14   CW", "14   CW"}, {"14 CW", "CW"}, {"CW", ""}, {"CW   ", ""}, {"", ""}, {" X", "X"},
  };
  for (auto [line, rest] : cases) {
    std::string_view v = line;
    SkipWord(v);
    EXPECT_EQ(v, rest) << line;
  }
}

// The word helpers on a blanked line find by bit what the plain loops find by character: lines of
// every length up to the limit, blanks on both sides of the 16-byte and 64-bit steps.
TEST(BlankedLine, WordsFoundByBitAsByCharacter) {
  std::mt19937 rng(18);
  for (int n = 0; n < 4000; ++n) {
    std::string line;
    const size_t length = n % 80;  // up to and past the limit
    for (size_t i = 0; i < length; ++i) line += "AB \t*>:"[rng() % 7];
    BlankedLine b;
    std::string_view text = CopyBlanked(line, "\t*", b);
    std::string expected = line.substr(0, kExportLineLimit);
    BlankOut(expected, "\t*");
    ASSERT_EQ(text, expected) << line;
    for (size_t from = 0; from <= text.size(); ++from) {
      std::string_view byBit = text.substr(from), byChar = text.substr(from);
      EXPECT_EQ(UpToBlank(byBit, b), UpToBlank(byChar)) << line << " from " << from;
      SkipWord(byBit, b);
      SkipWord(byChar);
      EXPECT_EQ(byBit, byChar) << line << " from " << from;
      std::string_view trimmedByBit = text.substr(from), trimmedByChar = text.substr(from);
      TrimLeadingBlanks(trimmedByBit, b);
      TrimLeadingBlanks(trimmedByChar);
      EXPECT_EQ(trimmedByBit, trimmedByChar) << line << " from " << from;
    }
  }
}

// The bits of a line's blanks without a copy, as a plain loop over the characters finds them: every
// length up to and past the limit, each writer's blanks, with and without them in the line.
TEST(BitsOfLine, BlanksAsByCharacter) {
  std::mt19937 rng(30);
  for (std::string_view blanks : {"\t*>", "\t*", "\t", ""}) {
    for (int n = 0; n < 3000; ++n) {
      std::string line;
      const size_t length = n % 90;
      for (size_t i = 0; i < length; ++i) line += (n % 3 == 0 ? "AB :9" : "AB \t*>:")[rng() % (n % 3 == 0 ? 5 : 7)];
      const LineBits bits = BitsOfLine(line, blanks);
      bool others = false;
      for (size_t i = 0; i < 128; ++i) {
        const bool past = i >= std::min(line.size(), kExportLineLimit);
        const bool other = !past && blanks.find(line[i]) != std::string_view::npos;
        others = others || other;
        const bool blank = past || line[i] == ' ' || other;
        ASSERT_EQ(((bits.blanks >> i) & 1) != 0, blank) << line << " at " << i;
      }
      EXPECT_EQ(bits.others, others) << line;
    }
  }
}

// A writer's reading of a line by the columns or by the blanked copy: the same words either way, for
// the logger's lines and for lines with the writer's blanks in them.
TEST(ReadWriterLine, ColumnsOrCopyGiveTheSameWords) {
  const std::string aligned = "AUG.08.2026  7    CW  13:47  DL1ABC       599 27    599 05     05    1";
  const std::string lines[] = {aligned, aligned.substr(1), aligned + " note",
                               "AUG.08.2026  7    CW  13:47  DL1ABC*      599 27    599 05     05    1",
                               "AUG.08.2026  7    CW\t 13:47  DL1ABC       599 27    599 05     05    1",
                               "AUG.08.2026\t7 CW"};
  for (const std::string& line : lines) {
    BlankedLine copy, other;
    const LoggedQso read = ReadWriterLine(line, "\t*", copy);
    const LoggedQso scanned = SplitBlankedWords(CopyBlanked(line, "\t*", other), other);
    EXPECT_EQ(read.call, scanned.call) << line;
    EXPECT_EQ(read.receivedNumber, scanned.receivedNumber) << line;
    EXPECT_EQ(read.point, scanned.point) << line;
    EXPECT_EQ(FromField(read, read.time), FromField(scanned, scanned.time)) << line;
  }
}

// The writers append to the output the converters reuse: after what it holds, the same text the
// line alone gives, and nothing (with false) for a line that gives no record.
TEST(AppendWriters, AfterWhatTheOutputHolds) {
  const std::string lines[] = {
      "AUG.08.2026  14   CW  12:34  DL1ABC       599 85    599 73     73    1",
      "AUG.08.2026  3.5  SB  21:17  UA9ABCDEFGHI 59  85    59  ?1           -",
      "AUG.08.2026  14   CW  12:34  DL1",  // too short for a call
      "AUG.08.2026  50   CW  12:34  DL1ABC       599 85    599 73     73    1",  // no contest band
  };
  const bool datWrites[] = {true, true, false, true};
  const bool cabrilloWrites[] = {true, true, false, false};
  for (size_t i = 0; i < std::size(lines); ++i) {
    std::string out = "before\r\n";
    EXPECT_EQ(AppendDatLine(out, lines[i], 7), datWrites[i]) << lines[i];
    EXPECT_EQ(out, "before\r\n" + ConvertDatLine(lines[i], 7)) << lines[i];
    out = "before\r\n";
    EXPECT_EQ(AppendAdifRecord(out, lines[i]), datWrites[i]) << lines[i];
    EXPECT_EQ(out, "before\r\n" + ConvertAdifRecord(lines[i])) << lines[i];
    out = "QSO: before \r\n";
    EXPECT_EQ(AppendCabrilloQso(out, lines[i], "S57AW"), cabrilloWrites[i]) << lines[i];
    EXPECT_EQ(out, "QSO: before \r\n" + ConvertCabrilloQso(lines[i], "S57AW")) << lines[i];
  }
  // A record longer than the room on the stack (an own call of a long file name) is whole.
  const std::string longCall(300, 'K');
  std::string out = "x";
  ASSERT_TRUE(AppendCabrilloQso(out, lines[0], longCall));
  EXPECT_EQ(out, "xQSO: 14000 CW 2026-08-08 1234 " + longCall + " 599 85     DL1ABC        599 73\r\n");
}

TEST(PlanLogSearch, NamesAndPatterns) {
  struct Case {
    const char* typed;
    bool fallback;
    const char* base;
    std::vector<std::string> patterns;
  };
  const Case cases[] = {
      {"DL1ABC", false, "DL1ABC", {"DL1ABC.*"}},
      {"OK1ABC/P", false, "OK1ABC-P", {"OK1ABC-P.*"}},
      {"DL/OK1ABC/PX", false, "DL-OK1ABC-PX", {"DL-OK1ABC-PX.*"}},
      {"DL1ABC.LOG", false, "DL1ABC", {"DL1ABC.LOG"}},
      {"DL1ABC.LOG", true, "DL1ABC", {"DL1ABC.LOG", "DL1ABC.*"}},
      {"DL1ABCDE.LOG", true, "DL1ABCDE", {"DL1ABCDE.LO", "DL1ABCDE.*"}},
      {"A.B.C", false, "A", {"A.B.C"}},
      {".LOG", true, "", {}},
      {"..", true, "", {}},
  };
  for (const auto& c : cases) {
    LogSearch s = PlanLogSearch(c.typed, c.fallback);
    EXPECT_EQ(s.baseName, c.base) << c.typed;
    EXPECT_EQ(s.patterns, c.patterns) << c.typed;
  }
}

size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Lines made of the characters a log holds and a few it should not, with words at random places.
TEST(Writers, RandomLinesGiveWholeRecordsOrNone) {
  std::mt19937 rng(20260808);
  const std::string alphabet = "AUGDECJ0123456789 .:?/*>\t-SCORE\x01\xff";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), length(0, 90);
  int datRecords = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    for (size_t n = length(rng); n > 0; --n) line += alphabet[pick(rng)];
    if (i % 3 == 0 && line.size() > 30) line.replace(0, 30, "AUG.08.2026  14   CW  12:34  ");
    std::string dat = ConvertDatLine(line, i);
    if (!dat.empty()) {
      ++datRecords;
      EXPECT_EQ(Count(dat, "\r\n"), 1u) << line;
      EXPECT_TRUE(dat.ends_with("\r\n")) << line;
    }
    std::string adif = ConvertAdifRecord(line);
    if (!adif.empty()) {
      EXPECT_EQ(Count(adif, "\r\n"), 5u) << line;
      EXPECT_TRUE(adif.ends_with("<EOR>\r\n")) << line;
    }
    std::string cbr = ConvertCabrilloQso(line, "DL1ABC");
    if (!cbr.empty()) {
      EXPECT_TRUE(cbr.starts_with("QSO: 14000 CW 2026-08-08 1234 DL1ABC")) << line;
      EXPECT_EQ(Count(cbr, "\r\n"), 1u) << line;
      for (char c : cbr.substr(0, cbr.size() - 2)) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << line;
    }
  }
  EXPECT_GT(datRecords, 1000);  // the lines did reach the writers' whole path
}

}  // namespace
}  // namespace euhfc
