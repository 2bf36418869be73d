// The column tables of the LogLine, the RecentEntry and the date and time words, pinned entry by
// entry, and the operations that read and write a fixed-width text through them.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/log_columns.h"
#include "core/log_file.h"

namespace euhfc {
namespace {

// Pins the column tables to literal positions, then checks the functions that read and write text
// through them. ExpectTable compares a table entry by entry with its PinnedColumn list, so a
// moved, renamed, added or dropped column fails. Positions count from 0, unlike the columns in
// log_file_test, which count from 1. The later tests format one QSO and read its fields back, then
// try texts that end before or inside a column.
struct PinnedColumn {
  const char* name;
  size_t first, width;
};

void ExpectTable(std::span<const Column> table, const std::vector<PinnedColumn>& pinned) {
  // A wrong size leaves the function here, so the loop cannot index past the end of the table.
  ASSERT_EQ(table.size(), pinned.size());
  for (size_t i = 0; i < pinned.size(); ++i) {
    EXPECT_EQ(table[i].name, pinned[i].name) << "column " << i;
    EXPECT_EQ(table[i].first, pinned[i].first) << pinned[i].name;
    EXPECT_EQ(table[i].width, pinned[i].width) << pinned[i].name;
  }
}

TEST(LogColumns, TheLogLineTable) {
  // The last column starts at 69 and is 1 wide, which gives the line length of 70. The sent
  // exchange follows its report without a gap: 42 + 4 = 46.
  ExpectTable(log_line::kColumns, {{"date", 0, 11},
                                   {"band", 13, 3},
                                   {"mode", 18, 2},
                                   {"time", 22, 5},
                                   {"call", 29, 12},
                                   {"sent report", 42, 4},
                                   {"sent exchange", 46, 2},
                                   {"received report", 52, 4},
                                   {"received number", 56, 2},
                                   {"multiplier", 63, 2},
                                   {"point", 69, 1}});
  EXPECT_EQ(kLogLineLength, 70);
}

TEST(LogColumns, TheRecentEntryTable) {
  // The band begins right where the date ends, at 6, so an entry reads "AUG.087". The end of the
  // multiplier, 47 + 2, is the entry length 49.
  ExpectTable(recent_entry::kColumns, {{"date", 0, 6},
                                       {"band", 6, 3},
                                       {"mode", 10, 2},
                                       {"time", 13, 5},
                                       {"call", 19, 12},
                                       {"sent exchange", 32, 2},
                                       {"received number", 37, 2},
                                       {"point", 43, 1},
                                       {"multiplier", 47, 2}});
  EXPECT_EQ(kRecentEntryLength, 49);
}

TEST(LogColumns, TheDateAndTimeWords) {
  ExpectTable(date_word::kColumns, {{"month and day", 0, 6}, {"year", 7, 4}});
  ExpectTable(month_day::kColumns, {{"month", 0, 3}, {"day", 4, 2}});
  ExpectTable(time_word::kColumns, {{"hour", 0, 2}, {"minute", 3, 2}});
}

TEST(LogColumns, AWrittenLineReadsBackColumnByColumn) {
  // After the call come the sent exchange 27, the received number 05, the multiplier 05 and the
  // point. The 599 reports are not among the fields given; the formatter adds them.
  const QsoLine q{"AUG.08.2026", Band::B7, Mode::Cw, "13:47", "DL1ABC", "27", "05", "05", "1"};
  const std::string line = FormatLogLine(q);
  EXPECT_EQ(line, "AUG.08.2026  7    CW  13:47  DL1ABC       599 27    599 05     05    1");
  const std::vector<std::pair<Column, const char*>> fields = {
      {log_line::kDate, "AUG.08.2026"}, {log_line::kBand, "7  "},         {log_line::kMode, "CW"},
      {log_line::kTime, "13:47"},       {log_line::kCall, "DL1ABC      "}, {log_line::kSentReport, "599 "},
      {log_line::kSent, "27"},          {log_line::kReceivedReport, "599 "}, {log_line::kNumber, "05"},
      {log_line::kMultiplier, "05"},    {log_line::kPoint, "1"}};
  for (const auto& [column, text] : fields) EXPECT_EQ(FieldOf(line, column), text) << column.name;
  const std::string entry = FormatRecentEntry(q);
  EXPECT_EQ(entry, "AUG.087   CW 13:47 DL1ABC       27   05    1   05");
  EXPECT_EQ(FieldOf(entry, recent_entry::kCall), "DL1ABC      ");
  EXPECT_EQ(FieldOf(entry, recent_entry::kNumber), "05");
  EXPECT_EQ(FieldOf(entry, recent_entry::kMultiplier), "05");
}

TEST(LogColumns, ShortTextsReadAsBlanks) {
  // The column covers positions 3-6. "abcde" reaches only 3 and 4, so ColumnOf gives "de" while
  // FieldOf pads it to the full width. "abc" ends just where the column begins and gives nothing.
  constexpr Column kMiddle{"middle", 3, 4};
  EXPECT_EQ(ColumnOf("abcdefghij", kMiddle), "defg");
  EXPECT_EQ(ColumnOf("abcde", kMiddle), "de");
  EXPECT_EQ(ColumnOf("abc", kMiddle), "");
  EXPECT_EQ(ColumnOf("", kMiddle), "");
  EXPECT_EQ(FieldOf("abcde", kMiddle), "de  ");
  EXPECT_EQ(FieldOf("", kMiddle), "    ");
  // A span runs from the start of the first column to the end of the last, gaps included: 6 to 13
  // + 5 = 18, so 12 characters.
  EXPECT_EQ(SpanOf("AUG.087   CW 13:47 DL1ABC", recent_entry::kBand, recent_entry::kTime), "7   CW 13:47");
  EXPECT_EQ(SpanOf("AUG.087   CW", recent_entry::kBand, recent_entry::kTime), "7   CW      ");
  EXPECT_EQ(SpanOf("AUG.08", recent_entry::kCall, recent_entry::kMultiplier), std::string(30, ' '));
}

TEST(LogColumns, PutFieldCutsPadsAndGrowsTheText) {
  constexpr Column kMiddle{"middle", 3, 4};
  std::string text;
  // An empty text grows to 3 + 4 = 7 characters: three blanks in front, "DL", and two blanks of
  // padding.
  PutField(text, kMiddle, "DL");
  EXPECT_EQ(text, "   DL  ");
  PutField(text, kMiddle, "DL1ABC");
  EXPECT_EQ(text, "   DL1A");
  text = "0123456789";
  PutField(text, kMiddle, "x");
  EXPECT_EQ(text, "012x   789");  // the characters around the column stay
}

}  // namespace
}  // namespace euhfc
