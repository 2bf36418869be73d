// The frame all converters share: the one-screen dialog that asks for the log's name, the search for
// the file, the reading loop with its progress count, and the closing messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/qso_frequencies.h"
#include "platform/platform.h"

namespace euhfc {

// What one conversion knows while it runs; the format's functions read and fill it.
struct ExportRun {
  std::string foundName;   // the input as the search found it
  std::string baseName;    // the input's name up to its first "."
  std::string outputName;  // baseName and the format's extension
  int qsoCount = 0;        // QSO lines handed to the writer
  int skipped = 0;         // QSO lines that gave no record (shown by formats that say so)
  std::string ownCall;     // formats that need the log's station fill these in their survey
  std::string header;
  std::vector<std::string> notes;  // lines the format wants on the screen at the end
  FrequencyTable frequencies;      // CALL.frq beside the log, for formats that carry frequencies
};

enum class ClosingStyle { WaitForKey, Farewell };

// One converter: its title, output, search rule and writers. The writers return the text to write.
struct ExportFormat {
  std::string_view title;      // written over the frame's top edge
  std::string_view extension;  // ".dat"
  bool baseFallback;           // a full name that finds nothing is tried again as base name.*
  int blankLineEvery;          // an empty output line after every n-th QSO line (0: none)
  ClosingStyle closing;
  int keyWaitMs;               // WaitForKey: the longest wait before the screen is cleared
  bool showSkipped;            // say how many QSO lines gave no record
  std::string_view ownInputLine;  // second line of the message shown when the output is the input
  std::string (*header)(const ExportRun& run);
  std::string (*convert)(std::string_view line, ExportRun& run);
  std::string (*footer)(const ExportRun& run);
  // Optional first pass over the opened input, before the output is created.
  void (*survey)(Platform& p, const std::string& input, ExportRun& run);
};

// Runs the whole converter: dialog, search, conversion, end. Ends the program (exit code 0 in every
// case it handles itself; an I/O failure ends it with the I/O report).
[[noreturn]] void RunExport(Platform& p, const ExportFormat& format);

// The file-name rules, apart for the tests.
struct LogSearch {
  std::string baseName;               // what names the output and the not-found message
  std::vector<std::string> patterns;  // tried in order; none when the name cannot name a log
};
// From the typed name: "/" becomes "-"; a name with "." is searched as it stands (cut to 11 when it
// has 12 characters) and, with fallback, as its base name with any extension; a name without "." as
// itself with any extension.
LogSearch PlanLogSearch(std::string_view typed, bool baseFallback);
// The first pattern that finds a regular file (no link, no folder) in folder; of several matches the
// ".log" one, else the first in name order.
std::optional<std::string> FindLogFile(const std::string& folder, const LogSearch& search);
// A file name up to its first ".".
std::string BaseNameOf(std::string_view name);

}  // namespace euhfc
