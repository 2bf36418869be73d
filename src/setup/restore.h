// The log restore at start: the old log of the own call becomes the backup, a new log is written with
// its header and every old QSO line replayed through the accounting, so that dupes, multipliers,
// score, the recent list, band, mode and sent exchange go on where the last run stopped.
//
// At every instant a complete log with every QSO so far stands under the log's name: the new log is
// written under a temporary name and flushed, the backup is made by a hard link (or a copy) that
// never takes the log's name away, and the new log is put in place by an atomic rename.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/band.h"
#include "core/log_line.h"
#include "core/model.h"
#include "platform/platform.h"

namespace euhfc {

struct Logger;

constexpr size_t kRestoreLineLimit = 78;

// The line is read by ParseRestoreLine (core/log_line.h).
// Replays one QSO line into the model and writes its LogLine to the new log; false when the line is
// too short to hold the call and the exchange (nothing accounted, nothing written). rescored, when
// given, is set when the line's own point column says otherwise than the accounting now does (the
// country file in force, or an edit, changed the QSO's point).
// What the replay carries from one QSO to the next and leaves for the entry line and the station:
// the newest QSO's call, number, sent exchange and hour.
struct ReplayTrail {
  std::string call;
  std::string number;
  std::string sentExchange;
  std::string hour;
};
struct TextWriter;
bool RestoreQso(Platform& p, ContestModel& m, ReplayTrail& trail, std::string_view line, std::string& lastTime,
                TextWriter& newLog, bool* rescored = nullptr);

// The point an old QSO line gave itself: true "1", false "-", nothing when it has no point column.
std::optional<bool> OldLinePoint(std::string_view line);

// What a replay could not take whole: lines that are neither the header, a QSO nor the trailer,
// lines longer than the replay reads (what stood after character 78 is not in the new log), and a
// last QSO line that ends without its line end (cut short, its number perhaps too).
struct ReplayOutcome {
  int linesNotTaken = 0;
  int linesTooLong = 0;
  bool lastLineCut = false;
  int rescored = 0;  // QSOs whose point changed (RestoreQso); the old log is whole in the backup
  bool Clean() const { return linesNotTaken == 0 && linesTooLong == 0 && !lastLineCut; }
};
// Where the old log is kept whole when a replay was not clean: "CALL.log.1", "CALL.log.2", ...
inline std::string KeptLogName(const std::string& log, int n) { return log + "." + std::to_string(n); }

// The replay of the old log (backup) into the new one, the running count on the message line; keys
// typed meanwhile are dropped. The model's band is the last contest band a QSO was on; the trail's
// time is the newest QSO's.
ReplayOutcome ReplayOldLog(Platform& p, ContestModel& m, ReplayTrail& trail, std::string& lastTime,
                           const std::string& backup, TextWriter& newLog);

// The restore of the log of StationSetup::ownCall. May end the program (backup refused, Alt+X at
// the not-found question). When the replay was not clean the old log is kept whole under the first
// free KeptLogName, flushed to disk before the log is replaced, and the screen says so. When the
// points of QSOs changed, DisplayState::restoreNote says how many.
// False when there was no log of the call and the operator sent the call back (Esc or N at the
// not-found question, a mistyped call): nothing of that call is left in the folder.
bool LogRestore(Logger& lg);

// Makes backup a copy of log without taking the log's name away: a hard link (a byte copy where the
// file system has none, or the log is a link) under a fresh temporary name, renamed over the backup.
// When it cannot be made the start ends, the old log untouched: "Old log file is access denied" for
// a permission, the I/O report with its cause for any other failure.
void MakeBackup(Logger& lg, const std::string& log, const std::string& backup);

}  // namespace euhfc
