// The summary file, LogBaseName + ".sum": the SummaryHeader written when the set-up ends, read back
// at the next start to offer the previous set-up, and the ScoreBlock appended at quit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model.h"
#include "core/station.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "setup/setup_session.h"

namespace euhfc {

// The ten header lines of the dialogs' answers.
std::vector<std::string> SummaryHeaderLines(std::string_view ownCall, const SetupSession& session,
                                            std::string_view className);
// What the set-up writes: the saved lines of the previous file when they are taken over, else the
// dialogs' header.
std::vector<std::string> SummaryHeaderFor(const StationSetup& st, const SetupSession& session);

// Reading back one saved line: sets the found flags (and the country) it shows.
void ScanSummaryLine(SetupSession& session, std::string_view line);
// Clears the found flags, saves the header lines of the file (up to the dash line, at most ten),
// and sets previousComplete when class, country and address, or an e-mail, were found. A missing
// file saves nothing.
void ReadPreviousSummary(Platform& p, const StationSetup& st, SetupSession& session);
// The same on lines already read.
void ReadPreviousSummaryLines(SetupSession& session, const std::vector<std::string>& lines);

// Replaces the summary file atomically with the header.
void WriteSummaryHeader(Platform& p, const StationSetup& st, const SetupSession& session);

// "Class   : " and the class name, replacing the first saved line that holds "Class".
void ReplaceSavedClassLine(SetupSession& session, std::string_view className);

// The ScoreBlock of the ScoreTable and the log date; the fallback header when the file is gone.
std::vector<std::string> ScoreBlockLines(const ScoreTable& score, std::string_view dateText,
                                         std::string_view yearText);
std::vector<std::string> FallbackHeaderLines(std::string_view ownCall, std::string_view className);
// Appends the ScoreBlock durably; a summary file that has gone is made anew (atomically) with the
// fallback header in front. A failure is returned (its temporary file removed), not ended on.
std::optional<IoError> WriteScoreBlock(Platform& p, const StationSetup& st, const ContestModel& m);

}  // namespace euhfc
