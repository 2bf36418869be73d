// The steps the screen form (front_end.cc) and the command-line form (named_logs.cc) of a converter
// share: finding and opening the log a name means, the conversion, and the words for what went wrong.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/front_end.h"
#include "platform/files.h"

namespace euhfc {

// Why a name gave no conversion; each form says it in its own way.
enum class Refusal { None, NotALog, NotFound, NotOpened, OwnInput, NotLoggerLog, TargetRefused };

struct Refused {
  Refusal why = Refusal::None;
  std::string name;  // NotALog, NotLoggerLog: the file found; TargetRefused: the output; else the base name
  std::string kind;  // NotALog: what it is; TargetRefused: why
};

// A name that gave nothing to convert ends with 1; an output refused, with 2.
inline int StatusOf(Refusal why) { return why == Refusal::TargetRefused ? 2 : 1; }

// Finds and opens the log that a name means, as the prompt takes it, and looks at the output; on
// success the run knows its input and output and `in` is open (a Stream output too).
Refused OpenMeantLog(Platform& p, const ExportFormat& f, std::string_view typed, bool fromPrompt, ExportRun& run,
                     TextReader& in);
// The conversion of an opened log; false when it held no QSO line.
bool ConvertOpenedLog(Platform& p, const ExportFormat& f, TextReader& in, ExportRun& run);
// The closing notes: the format's, and the QSO lines that gave no record.
std::vector<std::string> OutcomeNotes(const ExportFormat& f, const ExportRun& run);

std::string NotLoggerLogLine(const std::string& name);
std::string RefusedTargetLine(const std::string& output, const std::string& reason);

}  // namespace euhfc
