// The accounting of one QSO: counters, dupe test in the CallTable, the country decision, point and
// multiplier, RecentEntry and LogLine. Used when a QSO is logged and by every rebuild of the model
// (log restore, log rewrite), which start with ResetAccounting.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/log_file.h"
#include "core/model.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace euhfc {

// The QSO as the caller hands it over; AccountQso normalises call and number in place (the EntryLine
// fields: call padded or cut to 12, a one-character number given a leading "0").
struct QsoFields {
  std::string call;          // as typed, up to 12
  std::string number;        // received number as typed, 1-2 characters of "0"-"9" and "?"
  std::string date;          // 11 characters "AUG.08.2026"; LogDate(model) when logging live
  std::string time;          // "13:47": the clock's (or the typed) hour and minute
  std::string sentExchange;  // 2 characters, the station set-up's
  // Operating: the RateSlot (1-10) of the clock's current minute; 0 takes the minute of time.
  // A time typed with Ctrl+T still counts in the minute the QSO was made.
  int rateSlot = 0;
};

// How a QSO reaches the accounting.
//  Operating: logged in operating mode (its minute's RateSlot is counted).
//  WriteLog:  logged in WriteLog mode (no RateSlot).
//  Restore:   replayed from the old log: no RateSlot, the number is taken as it stands.
// Each counts the band/mode change in the clock hour of the QSO's time (CountBandModeChange).
enum class AccountStyle { Operating, WriteLog, Restore };

// Where the LogLine goes: into a log being written anew (writer, when set), else appended durably to
// the file appendPath (the log file name bound by the set-up).
struct LogTarget {
  std::string appendPath;
  TextWriter* writer = nullptr;
  // A replay's old line of the QSO: written as it stands when it is byte for byte the LogLine the
  // accounting gives the QSO now (a log this program wrote, unchanged), so that it is not formatted.
  std::string_view oldLine = {};
};
// Given the LogLine before it is appended: what goes into a side file with it is on disk first.
using BeforeAppend = std::function<void(std::string_view logLine)>;

// The point and multiplier fields of a LogLine.
struct ScoreFields {
  std::string point = "-";
  std::string multiplier = "  ";
};

struct AccountedQso {
  ScoreFields score;
  std::string logLine;  // empty when the target's old line was written as it stands
};

// The date of a live QSO: the clock's date text "." year text.
std::string LogDate(const ContestModel& model);

// Accounts the QSO on the current band and mode and writes its LogLine to target; adds a RecentEntry
// while the list is below its capacity. A QSO on Band::None is written with "?  " and a RecentEntry,
// but changes no counter, flag or CallRecord.
AccountedQso AccountQso(Platform& p, ContestModel& model, QsoFields& qso, AccountStyle style,
                        const LogTarget& target, const BeforeAppend& beforeAppend = {});

// The steps of AccountQso, for the replays that differ from it in detail.
// Adds the QSO to the counters of the current band and mode (nothing on Band::None).
void CountQso(ContestModel& model);
// Finds or inserts the call's record (key: first 10 characters) for the current band and mode, sets
// the DupeFlag when it was worked already, stores the number otherwise. Band::None: nothing.
void UpdateCallTable(ContestModel& model, std::string_view key, std::string_view number);
// Adds the point and, for a plain two-digit number new on the current band, the multiplier.
ScoreFields ScoreQso(ContestModel& model, std::string_view number);
// Clears the DupeFlag, updates the CallTable and scores the QSO when it is no dupe and the call is
// European by the model's country table (call padded to 12). The result is the LogLine's point and multiplier.
ScoreFields CheckAndScoreQso(ContestModel& model, std::string_view call, std::string_view number);

// Takes the newest QSO (on band and mode, with call) back out of the counters, the CallTable, the
// MultTable and the ScoreTable by its QsoTakeBack: the model is left as if it had never been
// accounted. Nothing to do on no contest band. False, with nothing changed, when the model's newest
// take-back does not fit the QSO (no record of the call worked on that band and mode): the caller
// rebuilds the model by a replay instead.
bool TakeBackQso(ContestModel& model, Band band, Mode mode, std::string_view call);

// Before every replay: ScoreTable and MultTable cleared, the CallTable reduced to its "*" records with
// blank worked flags, the take-backs emptied, the band/mode changes counted afresh from the first QSO
// replayed. The RecentList and RateSlots stay.
void ResetAccounting(ContestModel& model);

// Index of the newest RecentEntry with this call (columns 20-29), band label (7-9) and mode label
// (11-12), or -1: the line the dupe display shows.
int NewestRecentEntryFor(const ContestModel& model, std::string_view call, Band band, Mode mode);

}  // namespace euhfc
