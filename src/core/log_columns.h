// The fixed-width records of the log, each laid out once as a table of columns: the 70-character
// LogLine of the log file, the 49-character RecentEntry of the screen list and the editors, the
// 25-character CallRecord of the call table, and the date and time words inside them. Every writer and reader of these texts goes through the tables.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/fixed_text.h"

namespace euhfc {

// One field of a fixed-width text: first is 0-based, width in characters.
struct Column {
  std::string_view name;
  size_t first, width;
};

constexpr size_t EndOf(Column c) { return c.first + c.width; }

// The characters of text in the column: fewer, or none, where the text is shorter.
constexpr std::string_view ColumnOf(std::string_view text, Column c) {
  return c.first < text.size() ? text.substr(c.first, c.width) : std::string_view();
}
// The same padded with blanks to the column's width.
inline std::string FieldOf(std::string_view text, Column c) { return FitText(ColumnOf(text, c), c.width); }
// The text from the first column through the last, padded with blanks where the text is shorter.
inline std::string SpanOf(std::string_view text, Column first, Column last) {
  return FitText(ColumnOf(text, Column{"", first.first, EndOf(last) - first.first}), EndOf(last) - first.first);
}
// Writes value, cut or padded to the column's width, into the column; a shorter text grows with
// blanks up to it.
inline void PutField(std::string& text, Column c, std::string_view value) {
  if (text.size() < EndOf(c)) text.resize(EndOf(c), ' ');
  const std::string_view cut = value.substr(0, c.width);
  text.replace(c.first, cut.size(), cut);
  text.replace(c.first + cut.size(), c.width - cut.size(), c.width - cut.size(), ' ');
}

// A layout is in order: each column begins after the one before ends.
template <size_t N>
constexpr bool InOrder(const std::array<Column, N>& columns) {
  for (size_t i = 1; i < N; ++i)
    if (columns[i].first < EndOf(columns[i - 1])) return false;
  return true;
}

// The LogLine: "AUG.08.2026  7    CW  13:47  DL1ABC       599 27    599 05     05    1".
namespace log_line {
constexpr Column kDate{"date", 0, 11};  // blanks when the date is empty
constexpr Column kBand{"band", 13, 3};
constexpr Column kMode{"mode", 18, 2};  // "CW" or "SB"
constexpr Column kTime{"time", 22, 5};
constexpr Column kCall{"call", 29, 12};
constexpr Column kSentReport{"sent report", 42, 4};  // "599 " or "59  "
constexpr Column kSent{"sent exchange", 46, 2};
constexpr Column kReceivedReport{"received report", 52, 4};
constexpr Column kNumber{"received number", 56, 2};
constexpr Column kMultiplier{"multiplier", 63, 2};  // the number when new on its band, else blanks
constexpr Column kPoint{"point", 69, 1};            // "1" or "-"
constexpr std::array<Column, 11> kColumns{kDate, kBand, kMode, kTime, kCall, kSentReport,
                                          kSent, kReceivedReport, kNumber, kMultiplier, kPoint};
static_assert(InOrder(kColumns));
}  // namespace log_line
constexpr int kLogLineLength = static_cast<int>(EndOf(log_line::kPoint));

// The RecentEntry: "AUG.087   CW 13:47 DL1ABC       27   05    1   05".
namespace recent_entry {
constexpr Column kDate{"date", 0, 6};  // month and day
constexpr Column kBand{"band", 6, 3};  // the band label, or as typed in the log editor
constexpr Column kMode{"mode", 10, 2};
constexpr Column kTime{"time", 13, 5};
constexpr Column kCall{"call", 19, 12};
constexpr Column kSent{"sent exchange", 32, 2};
constexpr Column kNumber{"received number", 37, 2};
constexpr Column kPoint{"point", 43, 1};
constexpr Column kMultiplier{"multiplier", 47, 2};
constexpr std::array<Column, 9> kColumns{kDate, kBand, kMode, kTime, kCall, kSent, kNumber, kPoint, kMultiplier};
static_assert(InOrder(kColumns));
}  // namespace recent_entry
constexpr int kRecentEntryLength = static_cast<int>(EndOf(recent_entry::kMultiplier));

// The date word "AUG.08.2026" of a LogLine; the RecentEntry and the model keep its month and day.
namespace date_word {
constexpr Column kMonthDay{"month and day", 0, 6};
constexpr Column kYear{"year", 7, 4};
constexpr std::array<Column, 2> kColumns{kMonthDay, kYear};
static_assert(InOrder(kColumns) && EndOf(kYear) == log_line::kDate.width);
static_assert(kMonthDay.width == recent_entry::kDate.width);
}  // namespace date_word

// The month and day "AUG.08" at the head of the date word, so also columns of the date word.
namespace month_day {
constexpr Column kMonth{"month", 0, 3};  // the month's name
constexpr Column kDay{"day", 4, 2};
constexpr std::array<Column, 2> kColumns{kMonth, kDay};
static_assert(InOrder(kColumns) && EndOf(kDay) == date_word::kMonthDay.width && date_word::kMonthDay.first == 0);
}  // namespace month_day

// The CallRecord of the CallTable: "DL1ABC    27 1          *" (worked in the first band/mode column,
// known from Stns.lst). The worked flags are one column each, numbered from 13 as BandModeColumn does.
namespace call_record {
constexpr Column kCall{"call", 0, 10};
constexpr Column kNumber{"number", 10, 2};  // the number last received or known
constexpr Column kWorked{"worked flags", 12, 12};
constexpr Column kMarker{"known station", 24, 1};  // "*" for a record from Stns.lst
constexpr std::array<Column, 4> kColumns{kCall, kNumber, kWorked, kMarker};
static_assert(InOrder(kColumns));
}  // namespace call_record

// The time word "13:47".
namespace time_word {
constexpr Column kHour{"hour", 0, 2};
constexpr Column kMinute{"minute", 3, 2};
constexpr std::array<Column, 2> kColumns{kHour, kMinute};
static_assert(InOrder(kColumns) && EndOf(kMinute) == log_line::kTime.width);
static_assert(EndOf(kMinute) == recent_entry::kTime.width);
}  // namespace time_word

}  // namespace euhfc
