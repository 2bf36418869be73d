// A QSO line of the log taken apart once, for every reader (restore, rewrite, the converters): by its
// columns when it stands in the LogLine's (HoldsLogLineColumns), else by the word rule, words split at
// blanks in the logger's order (a line written with an empty date begins with its band). The fields
// are pieces of the line's text: no allocation per line.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/band.h"
#include "core/log_columns.h"
#include "core/log_file.h"

namespace euhfc {

// A log line longer than this is cut before it is converted.
constexpr size_t kExportLineLimit = 78;

// Removes the blanks at the front.
inline void TrimLeadingBlanks(std::string_view& line) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  line.remove_prefix(i);
}
// Removes the characters up to the first blank and the blanks after them; a line without a blank
// becomes empty. (Plain loops: words are a few characters, and this runs for every word of a log.)
inline void SkipWord(std::string_view& line) {
  size_t i = 0;
  while (i < line.size() && line[i] != ' ') ++i;
  line.remove_prefix(i);
  TrimLeadingBlanks(line);
}
// Text cut before its first blank.
inline std::string_view UpToBlank(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] != ' ') ++i;
  return text.substr(0, i);
}

// One QSO line: each field a piece of line, empty where the line has no such word.
struct LoggedQso {
  std::string_view line;  // the text the fields are pieces of
  std::string_view date, band, mode, time, call, sentReport, sentNumber, receivedReport, receivedNumber;
  std::string_view multiplier, point;  // the last columns; empty when blank
  bool byColumns = false;
};

// The line from the field's first character to its end; empty for a field the line has not.
inline std::string_view FromField(const LoggedQso& q, std::string_view field) {
  return field.empty() ? std::string_view() : q.line.substr(static_cast<size_t>(field.data() - q.line.data()));
}
// The first width characters from the field on (fewer at the line's end). A shifted word shorter
// than its column takes what follows it, as the log's fixed-width texts are read.
inline std::string_view FieldHead(const LoggedQso& q, std::string_view field, size_t width) {
  return FromField(q, field).substr(0, width);
}

// The date word begins with a month letter ("AUG.08.2026"); another first word is no date.
inline bool IsMonthLetter(char c) { return c >= 'A' && c <= 'S'; }
// SSB when the mode word begins with "S" or "P" (SB, SSB, PH), else CW.
inline Mode ModeOfWord(std::string_view word) {
  return !word.empty() && (word[0] == 'S' || word[0] == 'P') ? Mode::Ssb : Mode::Cw;
}

// The words in the logger's order; count says where the last went, so that ten words end in the
// point (a line without its multiplier column) and eleven in multiplier and point.
inline LoggedQso WordsInOrder(std::string_view line, const std::array<std::string_view, 11>& w, size_t count) {
  LoggedQso q{line, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], {}, {}, false};
  if (count == 11) {
    q.multiplier = w[9];
    q.point = w[10];
  } else if (count == 10) {
    q.point = w[9];
  }
  return q;
}

// The word rule on line, with scan telling where words and blanks are: scan.NextWord(i) and
// scan.NextBlank(i) give the first position from i on that begins a word or is a blank, the line's
// size when there is none. One rule for the plain scan below and the converters' scan by bit.
template <class Scan>
LoggedQso SplitWordsWith(std::string_view line, const Scan& scan) {
  std::array<std::string_view, 11> words{};
  size_t count = HasDateWord(line) ? 0 : 1;  // a blank date leaves the date word empty
  for (size_t at = scan.NextWord(0); at < line.size() && count < words.size();) {
    const size_t end = scan.NextBlank(at);
    words[count++] = line.substr(at, end - at);
    at = scan.NextWord(end);
  }
  return WordsInOrder(line, words, count);
}

// The first 128 characters of a line as bits, bit i for character i.
using LineMask = unsigned __int128;
constexpr LineMask kOneBit = 1;
// Bit i set where a word begins: no blank, at the start or after a blank.
constexpr LineMask WordStarts(LineMask blanks) { return ~blanks & ~(~blanks << 1); }

// Where the LogLine's words begin; the date and the multiplier may be blank.
constexpr LineMask ColumnStarts() {
  LineMask m = 0;
  for (const Column& c : log_line::kColumns) m |= kOneBit << c.first;
  return m;
}
constexpr LineMask kMayBeBlank = kOneBit << log_line::kDate.first | kOneBit << log_line::kMultiplier.first;

// True when the word rule finds its words at the LogLine's columns and none after them: the line
// the logger wrote (or one edited within its columns). blanks: bit i set when character i is a blank,
// every bit from the line's end on set; the line under 128 characters.
inline bool WordsStandInColumns(std::string_view line, LineMask blanks) {
  const LineMask starts = WordStarts(blanks);
  if ((starts & ~kMayBeBlank) != (ColumnStarts() & ~kMayBeBlank) || line.size() >= 128) return false;
  // A blank date makes the first word the band, unless the band begins with a month letter.
  return (starts & kOneBit << log_line::kDate.first) != 0 || !HasDateWord(line);
}
// The words of such a line, each from its column to the blank after it: what SplitLogWords gives.
inline LoggedQso WordsAtColumns(std::string_view line, LineMask blanks) {
  const LineMask starts = WordStarts(blanks);
  auto word = [&](const Column& c) {
    if ((starts & kOneBit << c.first) == 0) return std::string_view();
    const LineMask after = blanks >> c.first;
    const uint64_t low = static_cast<uint64_t>(after);
    const size_t n = low != 0 ? static_cast<size_t>(__builtin_ctzll(low))
                              : 64 + static_cast<size_t>(__builtin_ctzll(static_cast<uint64_t>(after >> 64)));
    return line.substr(c.first, std::min(n, line.size() - c.first));
  };
  namespace c = log_line;
  return LoggedQso{line,           word(c::kDate),   word(c::kBand), word(c::kMode),           word(c::kTime),
                   word(c::kCall), word(c::kSentReport), word(c::kSent), word(c::kReceivedReport),
                   word(c::kNumber), word(c::kMultiplier), word(c::kPoint), false};
}

// Blanks are the blank character only.
struct PlainScan {
  std::string_view line;
  size_t NextWord(size_t i) const { return std::min(line.find_first_not_of(' ', i), line.size()); }
  size_t NextBlank(size_t i) const { return std::min(line.find(' ', i), line.size()); }
};

// The words of a line in the logger's order, split at blanks, whatever columns it stands in.
inline LoggedQso SplitLogWords(std::string_view line) { return SplitWordsWith(line, PlainScan{line}); }
// The fields of a LogLine by its columns (the caller has seen HoldsLogLineColumns).
LoggedQso LogLineByColumns(std::string_view line);
// The columns when the line stands in them, else the words: so that the next start reads back
// exactly what this one wrote, also where a hand-edited call field holds a blank.
inline LoggedQso ReadLogLine(std::string_view line) {
  return HoldsLogLineColumns(line) ? LogLineByColumns(line) : SplitLogWords(line);
}

// What restore and rewrite replay of a line: the fixed-width heads of its fields.
// The date (11) when the line's first word begins with a month letter, else empty.
inline std::string_view DateOf(const LoggedQso& q) {
  return !q.date.empty() && IsMonthLetter(q.date[0]) ? FieldHead(q, q.date, log_line::kDate.width)
                                                     : std::string_view();
}
// The call (12) when the line still holds that many characters from it on: else the line is too
// short to be accounted.
inline bool HoldsCall(const LoggedQso& q) { return FromField(q, q.call).size() >= log_line::kCall.width; }
// The time (5) when the line holds that many from it on; else nothing (the line before's is taken).
inline bool HoldsTime(const LoggedQso& q) { return FromField(q, q.time).size() >= log_line::kTime.width; }

// A QSO line as a replay of the log (restore, rewrite) takes it: the heads of its fields, owned.
struct RestoredQso {
  std::string date;      // 11 characters when the first word begins with a month letter, else empty
  std::string bandText;  // 3 characters
  Mode mode = Mode::Cw;  // SSB when the mode word starts with "P" or "S"
  std::string time;      // 5 characters, or the previous line's when fewer are left
  std::string call;      // 12 characters
  std::string sentExchange;
  std::string number;
  bool complete = false;  // enough left for call and exchange: the QSO is accounted
};
// previousTime is the time of the line before (kept when this one is too short for its own).
RestoredQso ParseRestoreLine(std::string_view line, std::string_view previousTime);
// The same of a line read already.
RestoredQso ParseRestoreLine(const LoggedQso& l, std::string_view previousTime);

}  // namespace euhfc
