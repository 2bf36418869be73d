// The log rewrite: after the log editor (or a deletion of the last QSO that could not take it back
// in place, editor/delete_last.h) the RecentList is the authoritative copy, and the log file, the
// CallTable, MultTable and ScoreTable, the band/mode change count and the LastQso values are rebuilt
// from it in one pass.
//
// The RecentList holds the oldest QSOs up to its capacity; QSOs logged once it was full are in the
// log file only. A rewrite carries those over: it reads the QSO lines of the log beyond the list's,
// replays them after the list's QSOs, and moves them into the list while it has room, so that the
// list always holds the first QSOs of the log and no QSO is lost.
//
// The new log is written under a temporary name, flushed and renamed over the log: at every instant
// the log on disk is complete, the old one or the new one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounting.h"
#include "core/band.h"
#include "core/model.h"
#include "core/station.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace euhfc {

struct Logger;

// One QSO as the replay takes it: the texts of a RecentEntry (or of a carried log line).
struct QsoRecord {
  std::string date;      // 6, "AUG.08"
  std::string bandText;  // 3, as typed in the editor: "14 ", "160", "1,8"
  Band band = Band::B1_8;
  std::string modeText;  // 2, as typed
  Mode mode = Mode::Cw;  // CW when the mode text begins with "C"
  std::string time;      // 5, "13:47"
  std::string call;      // 12, blank-padded
  std::string sent;      // 2, the exchange sent in this QSO
  std::string received;  // 2
};

// The record of a RecentEntry, read by its fixed positions (a short entry is blank-padded).
QsoRecord QsoRecordFromEntry(std::string_view entry);
// Positions 1-37 of a RecentEntry and the received number (39 characters): the part the rewrite
// keeps. A saved editor line has this form.
std::string EntryHead(const QsoRecord& q);

// A QSO line of the log file read back as the log restore reads it: by its columns when it stands in
// the LogLine's, else word by word (words split at blanks; the mode is SSB when its word begins with
// "S" or "P"). False for a line too short to hold a QSO.
bool QsoRecordFromLogLine(std::string_view line, QsoRecord& q, std::string& lastTime);

// The QSOs of the log file after its first `listed` QSO lines, oldest first: those the RecentList
// had no room for. Empty when the log does not exist. A log that exists but cannot be read ends the
// program through the I/O check before anything is changed.
std::vector<QsoRecord> ReadQsosBeyondList(Platform& p, const StationSetup& st, size_t listed);

// One QSO of the rewrite: the accounting of a logged QSO on the record's own fields (hour check
// first, no RateSlot, no new RecentEntry) and its LogLine, with the clock's year, written to w.
// Returns the point and multiplier texts for the RecentEntry's tail.
ScoreFields ReplayQso(Platform& p, ContestModel& m, const QsoRecord& q, TextWriter& w);

// The pass itself: a new log of the RecentList and `carried`, the accounting rebuilt from them and
// the carried QSOs moved into the list while it has room, the running count shown in the log box.
// The model's band and mode stay as they were. Returns the newest QSO replayed, none for an empty
// log.
std::optional<QsoRecord> ReplayIntoNewLog(Platform& p, ContestModel& m, const StationSetup& st,
                                          const std::vector<QsoRecord>& carried);

// How many QSOs the RecentList holds at most.
size_t ListCapacity(const ContestModel& m);

// The progress line of a rewrite ("Rewriting Log:      QSOs") in the log box, and its running count;
// the count's window stays in force until the screen's whole window is set back.
void ShowRewriteProgress(Screen& s);
void ShowRewriteCount(Screen& s, size_t count);

// After the log changed: the LastQso call, hour and minute of last (the newest QSO left, none for a
// log left without QSOs; hourBefore is the hour the time entry offered), the clock's markers and the
// band/mode change line.
void FinishRewrite(Logger& lg, const QsoRecord* last, const std::string& hourBefore);

// Rewrites the log from the RecentList followed by `carried` (the QSOs beyond the list, oldest
// first, as ReadQsosBeyondList gave them before the list was changed). The caller has set the
// text background to blue and redraws the recent-QSO window and the score table afterwards.
void RewriteLog(Logger& lg, const std::vector<QsoRecord>& carried);
// The same, carrying over what the log holds beyond the unchanged list.
void RewriteLog(Logger& lg);

}  // namespace euhfc
