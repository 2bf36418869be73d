/*
 * Lays QSO values out in fixed columns, frames the lines with a header and a trailer, and
 * recognises them when read back. A new file begins with WriteLogHeader, which leaves its writer
 * open for further lines; AppendQsoLine and WriteTrailer add to an existing path instead. The
 * three tests at the end see nothing but the text, so a change to a column, a label or the
 * trailer's wording must suit them too.
 */
#include "core/log_file.h"

#include <iterator>
#include <string>

#include "core/fixed_text.h"

namespace euhfc {
namespace {

constexpr std::string_view kTitleLine =
    "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT";

// A number right-aligned in width; a wider one written in full.
std::string RightAligned(uint32_t value, size_t width) {
  std::string digits = std::to_string(value);
  // The size test comes first because the subtraction is unsigned and would wrap for a wider
  // number. 1234 in width 6 gets two blanks.
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

std::string_view ReportFor(Mode mode) { return mode == Mode::Ssb ? "59" : "599"; }

std::string FormatLogLine(const QsoLine& q) {
  namespace c = log_line;
  // One report serves both directions, since it depends on the mode alone.
  const std::string_view report = ReportFor(q.mode);
  std::string line;
  line.reserve(kLogLineLength);
  PutField(line, c::kDate, q.date);
  PutField(line, c::kBand, BandLabel(q.band));
  PutField(line, c::kMode, ModeLabel(q.mode));
  PutField(line, c::kTime, q.time);
  PutField(line, c::kCall, q.call);
  PutField(line, c::kSentReport, report);
  PutField(line, c::kSent, q.sentExchange);
  PutField(line, c::kReceivedReport, report);
  PutField(line, c::kNumber, q.number);
  PutField(line, c::kMultiplier, q.multiplier);
  PutField(line, c::kPoint, q.point);
  return line;
}

std::string FormatRecentEntry(const QsoLine& q) {
  namespace c = recent_entry;
  std::string e;
  e.reserve(kRecentEntryLength);
  // "AUG.08.2026" goes in as "AUG.08"; the year is dropped.
  PutField(e, c::kDate, ColumnOf(q.date, date_word::kMonthDay));
  PutField(e, c::kBand, BandLabel(q.band));
  PutField(e, c::kMode, ModeLabel(q.mode));
  PutField(e, c::kTime, q.time);
  PutField(e, c::kCall, q.call);
  PutField(e, c::kSent, q.sentExchange);
  PutField(e, c::kNumber, q.number);
  PutField(e, c::kPoint, q.point);
  PutField(e, c::kMultiplier, q.multiplier);
  return e;
}

std::vector<std::string> LogHeaderLines(std::string_view ownCall) {
  std::string dashes(72, '-');
  return {"Contest : EUROPEAN HF CHAMPIONSHIP",
          "Station : " + std::string(ownCall),
          "Log for all the bands",
          "",
          dashes,
          std::string(kTitleLine),
          dashes,
          ""};
}

void WriteLogHeader(Platform& p, TextWriter& w, const std::string& path, std::string_view ownCall) {
  BeginReplace(p, w, path);
  for (const std::string& line : LogHeaderLines(ownCall)) WriteLine(p, w, line);
}

void AppendQsoLine(Platform& p, const std::string& path, std::string_view line) {
  AppendLineDurable(p, path, line);
}

std::vector<std::string> TrailerLines(uint32_t points, uint32_t multipliers) {
  // 12 + 52 + 6 gives 70 characters; multipliers of more than six digits make the line longer.
  return {std::string(73, '-'), "", "TOTAL SCORE:" + RightAligned(points, 52) + RightAligned(multipliers, 6)};
}

void WriteTrailer(Platform& p, const std::string& path, uint32_t points, uint32_t multipliers) {
  AppendLinesDurable(p, path, TrailerLines(points, multipliers));
}

bool IsQsoLine(std::string_view line) {
  // The total line has a colon and is long enough to pass as a QSO, so the word SCORE has to rule
  // it out.
  return line.size() >= log_line::kNumber.first && line.find(':') != line.npos && line.find("SCORE") == line.npos;
}

bool HoldsLogLineColumns(std::string_view line) {
  namespace c = log_line;
  if (line.size() < static_cast<size_t>(kLogLineLength)) return false;
  constexpr Column kSpaced[] = {c::kDate, c::kBand, c::kMode, c::kTime, c::kCall, c::kSentReport};
  // Starts at 1 because each step checks the gap between a column and the one before it.
  for (size_t i = 1; i < std::size(kSpaced); ++i)
    for (size_t at = EndOf(kSpaced[i - 1]); at < kSpaced[i].first; ++at)
      if (line[at] != ' ') return false;
  const std::string_view band = ColumnOf(line, c::kBand), mode = ColumnOf(line, c::kMode);
  bool bandLabel = false;
  for (std::string_view label : kBandLabels) bandLabel = bandLabel || band == label;
  return bandLabel && (mode == "CW" || mode == "SB") && line[c::kCall.first] != ' ';
}

bool HasDateWord(std::string_view line) {
  size_t first = line.find_first_not_of(' ');
  if (first == line.npos || first < log_line::kDate.width) return true;
  // Every English month name begins with a letter from A (APR) to S (SEP), so a first character
  // outside that range cannot open a date.
  return line[first] >= 'A' && line[first] <= 'S';
}

}  // namespace euhfc
