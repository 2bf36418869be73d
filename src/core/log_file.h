// The log file: the eight-line header, one 70-character LogLine per QSO, and the TOTAL SCORE trailer.
// Lines end in CR LF. The log is written anew (restore, rewrite) with the atomic replace, and each QSO
// is appended durably (written and flushed to disk before the file is closed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/band.h"
#include "core/log_columns.h"
#include "platform/files.h"

namespace euhfc {

// The values a LogLine (and a RecentEntry) is built from; texts are cut or padded to their columns
// (core/log_columns.h).
struct QsoLine {
  std::string date;  // 11 characters "AUG.08.2026" (month, day, year); the RecentEntry takes the first 6
  Band band = Band::B1_8;
  Mode mode = Mode::Cw;
  std::string time;          // "13:47"
  std::string call;          // up to 12
  std::string sentExchange;  // 2
  std::string number;        // received number, 2
  std::string multiplier;    // the number when new on its band, else blanks
  std::string point;         // "1" or "-"
};

// "599" in CW, "59" in SSB.
std::string_view ReportFor(Mode mode);

// The 70-character LogLine.
std::string FormatLogLine(const QsoLine& qso);
// The 49-character RecentEntry of the same QSO.
std::string FormatRecentEntry(const QsoLine& qso);

std::vector<std::string> LogHeaderLines(std::string_view ownCall);
// Begins the atomic replace of the log file path and writes the header into w. The caller writes the
// QSO lines into w (AccountQso with a writer target) and ends with CommitReplace(p, w).
void WriteLogHeader(Platform& p, TextWriter& w, const std::string& path, std::string_view ownCall);

// Appends one LogLine durably (open, write with CR LF, fdatasync, close).
void AppendQsoLine(Platform& p, const std::string& path, std::string_view line);

// The trailer: 73 dashes, an empty line, "TOTAL SCORE:" with the points right-aligned in 52 and the
// multipliers in 6 characters.
std::vector<std::string> TrailerLines(uint32_t points, uint32_t multipliers);
// Appends the trailer durably.
void WriteTrailer(Platform& p, const std::string& path, uint32_t points, uint32_t multipliers);

// A QSO line for the readers: long enough to reach the received number's column (56 characters),
// containing ":" and not "SCORE".
bool IsQsoLine(std::string_view line);

// Whether the line stands in the LogLine's columns, as this program writes it: 70 characters or more,
// blanks between the columns up to the sent report, a band label, CW or SB, and a call that begins
// in its column. Such a line is read by its columns; any other is read word by word.
bool HoldsLogLineColumns(std::string_view line);

// Whether the first word of a log line is its date. A line written with an empty date has blanks in
// columns 1-11 and begins with the band; a dated line moved right past those columns still begins
// with its month letter.
bool HasDateWord(std::string_view line);

}  // namespace euhfc
