// CALL.frq, the side file beside the log that holds what the log's fixed layout has no column for:
// each QSO's frequency. One line per QSO: its date, time and call as the log line has them and the
// frequency in Hz ("AUG.08.2026 13:47 DL1ABC 14025000"). Appended durably with the QSO, rebuilt by
// every rewrite of the log; the converters take a QSO's frequency from it when it is there.
#pragma once

#include <optional>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "core/band.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace euhfc {

constexpr std::string_view kFrequencyExtension = ".frq";

// What ties a frequency to a QSO line of the log: the date word, the time and the call.
struct QsoKey {
  std::string date, time, call;
  Band band = Band::None;
};
// The key of a QSO line of the log (words split at blanks, as the converters read them).
QsoKey QsoKeyOfLogLine(std::string_view line);

struct QsoFrequency {
  QsoKey key;
  long long hz = 0;
};
// "AUG.08.2026 13:47 DL1ABC 14025000"; a missing date is written "-".
std::string FormatFrequencyLine(const QsoKey& key, long long hz);
// Nothing for a line that is not four words ending in a frequency of a contest band.
std::optional<QsoFrequency> ParseFrequencyLine(std::string_view line);

// The lines of a .frq file, each given to one QSO at most.
struct FrequencyTable {
  std::vector<QsoFrequency> entries;
  std::vector<bool> taken;
  // The entries of each minute (month, day and time), in the file's order: a QSO looks only at the
  // few of its own minute, so that a long log with its side file converts in one pass.
  std::unordered_map<std::string, std::vector<size_t>> byMinute;
};
FrequencyTable FrequencyTableOf(const std::vector<std::string>& lines);
// The frequency of a QSO, or 0: the first entry not yet taken with the QSO's date, time and call on
// its band; failing that, one with its date and time on its band (the call corrected since).
long long TakeFrequency(FrequencyTable& table, const QsoKey& qso);

// The durable append of the QSO logged in line, on hz; the failure is returned, the QSO goes on
// without its frequency. It runs before the QSO line's own append, so that a kill between the two
// leaves a frequency line without its QSO (dropped by the next rebuild), never the reverse.
std::optional<IoError> AppendQsoFrequency(Platform& p, const std::string& path, std::string_view logLine,
                                          long long hz);

// What a rebuild found. A QSO after the first one with a frequency that has none was logged while
// the radio gave none or its line was lost: the restore names the count.
struct FrequencyRebuild {
  std::string notAFile;           // the side file's name holds a folder, FIFO, ...: left as it is
  std::optional<IoError> failed;  // the new side file could not be written; the old one stands
  int withoutFrequency = 0;
};
// After a rewrite of the log at logPath: the .frq at frqPath (if there is one) written anew, one
// line per QSO of the new log that it knows the frequency of, in the log's order; a frequency line
// whose QSO is not in the log is dropped.
FrequencyRebuild RebuildFrequencyFile(Platform& p, const std::string& logPath, const std::string& frqPath);
// " 1 QSO without its frequency", " CALL.frq is a folder: not written"; empty when nothing is to say.
std::string FrequencyRebuildNote(const FrequencyRebuild& r, const std::string& frqPath);

}  // namespace euhfc
