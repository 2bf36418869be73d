// The frame all converters share: the one-screen dialog that asks for the log's name, the search for
// the file, the reading loop with its progress count, and the closing messages.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/converter_guards.h"
#include "core/qso_frequencies.h"
#include "platform/platform.h"

namespace euhfc {

// What one conversion knows while it runs; the format's functions read and fill it.
struct LineBlock;

struct ExportRun {
  std::string foundName;   // the input as the search found it
  std::string baseName;    // the input's name up to its first "."
  std::string outputName;  // baseName and the format's extension, or the file the command line names
  bool toStandardOutput = false;  // the command line's "-o -"
  bool outputNamed = false;       // the command line's -o names the output
  TargetKind targetKind = TargetKind::Replace;
  int streamFd = -1;               // a Stream target, open from the search on
  int qsoCount = 0;        // QSO lines handed to the writer
  int skipped = 0;         // QSO lines that gave no record (shown by formats that say so)
  std::string ownCall;     // formats that need the log's station fill these in their survey
  std::string header;
  std::vector<std::string> notes;  // lines the format wants on the screen at the end
  std::vector<std::string> checkNotes;  // the log check's lines, under the notes
  FrequencyTable frequencies;      // CALL.frq beside the log, for formats that carry frequencies
  std::shared_ptr<void> surveyed;  // what a format's survey adds up over the pass (its own record)
};

enum class ClosingStyle { WaitForKey, Farewell };

// Where a QSO line stands in the log: its number among the QSO lines (from 1) and its frequency
// from CALL.frq (0: none).
struct QsoPlace {
  int qsoCount = 0;
  long long hz = 0;
};

// One converter: its title, output, search rule and writers. Header and footer return their text;
// convert appends the text of one QSO line to the output (false: the line gave none). Convert runs
// on several threads at once: it reads the run and writes nothing else than out.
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
  bool (*convert)(std::string& out, std::string_view line, const QsoPlace& place, const ExportRun& run);
  std::string (*footer)(const ExportRun& run);
  // Optional, before the pass over the log and before the output is created.
  void (*survey)(Platform& p, const std::string& input, ExportRun& run);
  // Optional: what the header needs of the whole log, found in the same pass as the conversion, the
  // converted body held until the header is made. surveyBlock runs on a worker with every line of
  // the block, addUp in the log's order, afterSurvey once at the end; afterSurvey says whether the
  // held body stands (false: the conversion needed what only the whole log told, and runs again).
  void (*surveyBlock)(LineBlock& block, const ExportRun& run);
  void (*addUp)(LineBlock& block, ExportRun& run);
  bool (*afterSurvey)(Platform& p, ExportRun& run);
  // The most converted bytes held while the survey goes on: a body past it is let go and the log is
  // read a second time for it.
  size_t heldBytes;
};

// The Cabrillo converter's bound: some 3,000,000 QSO lines (the man page says so).
constexpr size_t kHeldBodyBytes = size_t{256} << 20;

// Runs the whole converter: dialog, search, conversion, end. Ends the program: 0 after a conversion
// or Alt+X, 1 when the name gave nothing to convert, 2 when the output is refused (a link, a folder,
// a file of the logger) or after an I/O failure (with the I/O report).
[[noreturn]] void RunExport(Platform& p, const ExportFormat& format);

// The command-line form: each name as the prompt takes it (the own call, "/" allowed, or a file name),
// or a path to a log in another folder (converted there). path: the output file for a single name
// ("-" standard output), empty for each log's own. Says one line per name through `say` (the name,
// then the QSO count and the output, or why nothing was converted) and returns the exit status:
// 0 every name converted, 1 some name gave nothing, 2 some output was refused, or two names would
// give one output (then nothing at all is converted). An I/O failure ends the program with its report.
struct BatchOutput {
  std::string path;
};
int ConvertNamedLogs(Platform& p, const ExportFormat& f, const std::vector<std::string>& names,
                     const BatchOutput& output, const std::function<void(const std::string&)>& say);

// The file-name rules, apart for the tests.
struct LogSearch {
  std::string baseName;               // what names the output
  std::vector<std::string> patterns;  // tried in order; none when the name cannot name a log
  std::string shownName = {};         // the not-found message's: the name as typed, without extension
};
// From the typed name: "/" becomes "-"; a name with "." is searched as it stands (cut to 11 when it
// has 12 characters) and, with fallback, as its base name with any extension; a name without "." as
// itself with any extension.
// The prompt's 12-character name is cut to 11 (fromPrompt); a name from the command line is a file
// name as it stands.
LogSearch PlanLogSearch(std::string_view typed, bool baseFallback, bool fromPrompt = true);
// The first pattern that finds a regular file (also through a link; no folder, FIFO or device) in
// folder; of several matches the ".log" one, else the first in name order. A wildcard never finds the
// summary (".sum"). With isLog, a search without a ".log" match takes the first match that is a log
// of the logger (the backup beside the earlier outputs), the first of all when none is.
std::optional<std::string> FindLogFile(const std::string& folder, const LogSearch& search,
                                       bool (*isLog)(const std::string& path) = nullptr);
// When the entry a search means (the typed name, or base.log for base.*) is there but is no file to
// read (a folder, FIFO, device, a link to nothing): its name as the folder spells it and what it is.
// The search must not go on to another file of that base name then.
std::optional<std::pair<std::string, std::string>> NotALogReason(const std::string& folder, const LogSearch& search);
// A file name up to its first ".".
std::string BaseNameOf(std::string_view name);

}  // namespace euhfc
