#include "setup/restore.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "core/accounting.h"
#include "core/call_table.h"
#include "core/fixed_text.h"
#include "core/log_file.h"
#include "core/log_columns.h"
#include "core/log_line.h"
#include "operating/clock.h"
#include "operating/logger.h"
#include "core/qso_frequencies.h"
#include "screen/dialog_map.h"
#include "screen/draw.h"
#include "setup/field_editor.h"

namespace euhfc {
namespace {

constexpr size_t kMessageWidth = AreaWidth(area::kRestoreMessage);
// How often the replay looks for typed keys, which also shows the running count: a look at the
// terminal per line would cost many times the replay itself. The clock is read once a block of lines.
constexpr int64_t kReplayLookMicros = 30'000;
constexpr unsigned kReplayBlockLines = 64;

void ShowMessage(Screen& s, std::string_view text) { DrawArea(s, area::kRestoreMessage, text); }
void ShowMessage(Logger& lg, std::string_view text) { ShowMessage(lg.screen, text); }

// A question of the message rows, the cursor behind it for the answer.
void AskOnRow(Logger& lg, const Area& row, std::string_view text) {
  PutArea(lg.screen, row, text);
  PlaceCursor(lg.screen, std::min(row.left + static_cast<int>(text.size()), kScreenCols), row.top);
}

// Beside the own-call field, where the set-up's own hint stands.
constexpr std::string_view kTypeAgainHint = "Esc = type the call again";

constexpr std::string_view kReadingLog = kReadingLogNoCount;
constexpr int kCountWidth = 4;

void ShowCount(Screen& s, size_t count) {
  const Area& a = area::kReadingCount;
  ClearArea(s, a);
  PutNumber(s, a.left, a.top, static_cast<long>(count), kCountWidth, a.colors.text, a.colors.background);
}

[[noreturn]] void AccessDenied(Logger& lg) {
  ShowMessage(lg, " Old log file is access denied");
  Delay(lg.platform, 3000);
  ClearArea(lg.screen, area::kWholeScreen);
  EndProgram(lg.platform, 1, "Old log file is access denied");
}

// A folder, FIFO, device or dead link under the log's name: no log to restore, and nothing to write
// over either (it may stand for a log elsewhere, a stick not mounted).
[[noreturn]] void NotALogFile(Logger& lg, const std::string& log, const std::string& kind) {
  const std::string what = log + " is " + kind;
  ShowMessage(lg, " " + what);
  Delay(lg.platform, 3000);
  ClearArea(lg.screen, area::kWholeScreen);
  EndProgram(lg.platform, 1, what + ", not a log file: move it away and start again");
}

// The temporary files an interrupted start or rewrite may have left; the log itself is complete.
void RemoveLeftovers(Logger& lg, const std::string& log, const std::string& backup, const std::string& frq) {
  for (const std::string& name : {log, backup, frq}) RemoveTemporariesOf(lg.platform, name);
}

// What the rebuild of the side file has to say, for a moment on the message line.
void ShowFrequencyNote(Logger& lg, const FrequencyRebuild& rebuild, const std::string& frq) {
  const std::string note = FrequencyRebuildNote(rebuild, frq);
  if (note.empty()) return;
  ShowMessage(lg, CutText(note, kMessageWidth));
  Delay(lg.platform, 2000);
}

// A line of a log the logger wrote that is no QSO: a header line, a dash or empty line, the trailer.
bool IsLogFrameLine(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) return true;
  if (line.find_first_not_of('-') == std::string_view::npos) return true;
  if (line.starts_with("Station : ") || line.starts_with("TOTAL SCORE:")) return true;
  for (const std::string& header : LogHeaderLines(""))
    if (!header.empty() && line == header) return true;
  return false;
}

// Keys typed meanwhile are not meant for the first QSO: every waiting key is dropped, an extended key
// with its code. Looking also shows the screen, the running count with it.
void DropTypedKeys(Platform& p) {
  while (KeyPressed(p)) ReadKey(p);
}

// Behind the running count once a QSO is read, behind the words before.
void PlaceReadingCursor(Screen& s, bool counted) {
  const Area& message = area::kRestoreMessage;
  PlaceCursor(s, counted ? area::kReadingCount.right : message.left + static_cast<int>(kReadingLog.size()),
              message.top);
}

}  // namespace

ReplayOutcome ReplayOldLog(Platform& p, ContestModel& m, ReplayTrail& trail, std::string& lastTime,
                           const std::string& backup, TextWriter& newLog) {
  ShowMessage(p.screen, kReadingLog);
  bool counted = false;
  TextReader r;
  OpenForReading(p, r, backup);
  std::string line;
  ReplayOutcome outcome;
  // A QSO on a band text no band answers to ("?") is replayed as it stands, but the operator goes on
  // on the last real band: on "?" every new QSO would be logged on no band and count nowhere.
  Band operatingBand = m.band;
  int64_t nextLook = p.monotonicMicros();
  unsigned lineCount = 0;
  BeginBulkLoad(m.callTable);
  // One character more than the replay takes, to know a line it cuts.
  while (ReadLine(p, r, line, kRestoreLineLimit + 1)) {
    if (line.size() > kRestoreLineLimit) {
      line.resize(kRestoreLineLimit);
      ++outcome.linesTooLong;
    }
    bool rescored = false;
    if (IsQsoLine(line) && RestoreQso(p, m, trail, line, lastTime, newLog, &rescored)) {
      if (rescored) ++outcome.rescored;
      if (IsContestBand(m.band)) operatingBand = m.band;
      // A last line without its line end may have lost the rest of its number.
      if (!r.lineEnded) outcome.lastLineCut = true;
      counted = true;
    } else if (!IsLogFrameLine(line)) {
      ++outcome.linesNotTaken;
    }
    if (++lineCount % kReplayBlockLines != 0) continue;
    if (const int64_t now = p.monotonicMicros(); now >= nextLook) {
      if (counted) ShowCount(p.screen, m.recentList.size());
      PlaceReadingCursor(p.screen, counted);
      DropTypedKeys(p);
      nextLook = now + kReplayLookMicros;
    }
  }
  EndBulkLoad(m.callTable);
  if (counted) ShowCount(p.screen, m.recentList.size());
  PlaceReadingCursor(p.screen, counted);
  DropTypedKeys(p);  // the final count, and what was typed since the last look
  Close(p, r);
  m.band = operatingBand;
  return outcome;
}

namespace {

// The old log into the new one from the Logger's entry and station, and what the newest QSO leaves
// there: its call and minute for the time entry, its number, the sent exchange.
ReplayOutcome ReplayOldLogForEntry(Logger& lg, const std::string& backup, TextWriter& newLog) {
  const std::string savedExchange = lg.station.sentExchange;
  ReplayTrail trail{"", lg.entry.numberField, "", lg.entry.lastQso.hour};
  std::string lastTime;
  const ReplayOutcome outcome = ReplayOldLog(lg.platform, lg.model, trail, lastTime, backup, newLog);
  lg.entry.callField = trail.call;
  lg.entry.numberField = trail.number;
  lg.entry.lastQso.hour = trail.hour;
  if (!lg.entry.callField.empty()) {
    // A call that fills the whole field has no blank after it: it is taken whole.
    lg.entry.lastQso.call = CutBeforeBlank(lg.entry.callField);
    if (lastTime.size() >= EndOf(time_word::kMinute)) lg.entry.lastQso.minute = ColumnOf(lastTime, time_word::kMinute);
  } else {
    lg.entry.lastQso.call.clear();
  }
  lg.station.sentExchange = trail.sentExchange.empty() ? savedExchange : NormalisedExchange(trail.sentExchange);
  return outcome;
}

// The old log whole under the first free name log.1, log.2, ...: no start, rewrite or backup ever
// writes to such a name. It is on disk before the log is replaced; when it cannot be made the start
// ends with the old log untouched.
std::string KeepOldLog(Logger& lg, const std::string& log) {
  for (int n = 1;; ++n) {
    const std::string name = KeptLogName(log, n);
    const std::optional<IoError> failed = TrySecondNameDurable(lg.platform, log, name);
    if (!failed) return name;
    if (failed->error != EEXIST) IoFailure(lg.platform, *failed);
  }
}

// Two short lines on the restore's message line and the one below it.
std::string OldLogKeptWording(const ReplayOutcome& o) {
  std::string what;
  if (o.linesNotTaken > 0)
    what = std::to_string(o.linesNotTaken) + (o.linesNotTaken == 1 ? " line" : " lines") + " not taken";
  if (o.linesTooLong > 0)
    what += std::string(what.empty() ? "" : ", ") + std::to_string(o.linesTooLong) +
            (o.linesTooLong == 1 ? " line" : " lines") + " too long";
  if (o.lastLineCut) what += std::string(what.empty() ? "" : ", ") + "last line cut short";
  return " Old log: " + what;
}

void ShowOldLogKept(Logger& lg, const ReplayOutcome& o, const std::string& kept) {
  std::string first = OldLogKeptWording(o);
  if (first.size() > kMessageWidth) first.erase(1, 9);  // without "Old log: "
  ShowMessage(lg, std::string(CutText(first, kMessageWidth)));
  ClearArea(lg.screen, area::kRestoreQuestion);
  AskOnRow(lg, area::kRestoreQuestion, CutText(" Whole old log kept in " + kept + " OK?", kMessageWidth));
  for (;;) {
    Key k = ReadSetupKey(lg);
    if (k == key::kEnter || k == 'Y' || k == 'y') break;
  }
  ClearArea(lg.screen, area::kRestoreQuestion);
}

// True to go on with a new log; false when the call was mistyped (Esc or N): a restart with a typo
// would otherwise split the contest over two logs.
bool AskLogNotFound(Logger& lg) {
  Screen& s = lg.screen;
  ClearArea(s, area::kRestoreMessage);
  PutArea(s, area::kCallHint, kTypeAgainHint);
  AskOnRow(lg, area::kRestoreMessage, " " + lg.station.ownCall + " log is not found. OK?");
  for (;;) {
    Key k = ReadSetupKey(lg);
    const bool goOn = k == key::kEnter || k == 'Y' || k == 'y';
    if (!goOn && k != key::kEsc && k != 'N' && k != 'n') continue;
    ClearArea(s, area::kCallHint);
    return goOn;
  }
}

int HourValue(std::string_view hour) {
  const int value = hour.size() == 2 ? TwoDigitValue(hour) : -1;
  return value < 0 ? kNotShown : value;
}

}  // namespace

static_assert(log_line::kCall.width == kCallFieldLength, "the log keeps the whole call field");

namespace {

std::optional<bool> PointOf(std::string_view point) {
  if (point == "1") return true;
  if (point == "-") return false;
  return std::nullopt;
}

}  // namespace

std::optional<bool> OldLinePoint(std::string_view line) { return PointOf(ReadLogLine(line).point); }

bool RestoreQso(Platform& p, ContestModel& m, ReplayTrail& trail, std::string_view line, std::string& lastTime,
                TextWriter& newLog, bool* rescored) {
  const LoggedQso old = ReadLogLine(line);
  RestoredQso q = ParseRestoreLine(old, lastTime);
  m.band = BandFromText(q.bandText);
  m.mode = q.mode;
  lastTime = q.time;
  if (!q.complete) return false;
  trail.hour.assign(q.time, 0, time_word::kHour.width);
  m.dateText.assign(q.date, 0, date_word::kMonthDay.width);
  // The fields go to the accounting and come back, as it normalised them (the restore keeps the
  // number as it stands), for the trail: no copies per line.
  QsoFields fields{std::move(q.call), std::move(q.number), std::move(q.date), std::move(q.time),
                   std::move(q.sentExchange)};
  // A line this program wrote, unchanged, goes into the new log as it stands.
  const AccountedQso done = AccountQso(p, m, fields, AccountStyle::Restore, LogTarget{"", &newLog, line});
  if (rescored) {
    const std::optional<bool> point = PointOf(old.point);
    *rescored = point && *point != (done.score.point == "1");
  }
  trail.call.swap(fields.call);
  trail.number.swap(fields.number);
  trail.sentExchange.swap(fields.sentExchange);
  return true;
}

// A backup that cannot be made ends the start with the old log untouched: a permission as the
// access denial it is, any other failure with its own cause.
void MakeBackup(Logger& lg, const std::string& log, const std::string& backup) {
  const std::optional<IoError> failed = TryReplaceWithSecondName(lg.platform, log, backup);
  if (!failed) return;
  if (failed->error == EACCES || failed->error == EPERM) AccessDenied(lg);
  IoFailure(lg.platform, *failed);
}

bool LogRestore(Logger& lg) {
  Platform& p = lg.platform;
  StationSetup& st = lg.station;
  st.logBaseName = LogBaseNameFor(st.ownCall);
  const std::string log = LogFileName(st), backup = BackupFileName(st);
  if (std::string kind = NotAFileKind(log); !kind.empty()) NotALogFile(lg, log, kind);
  RemoveLeftovers(lg, log, backup, FrequencyFileName(st));
  MakeWritable(p, backup, Check::Off);
  MakeWritable(p, log, Check::Off);
  const bool oldLog = FileExists(log);
  if (oldLog) {
    TextReader probe;
    // A log that is there but cannot be read is not a missing log: it must not be written over.
    if (!OpenForReading(p, probe, log, Check::Off)) AccessDenied(lg);
    Close(p, probe);
    MakeBackup(lg, log, backup);
  }
  lg.display.restoreNote.clear();
  TextWriter newLog;
  WriteLogHeader(p, newLog, log, st.ownCall);
  ResetAccounting(lg);
  lg.model.recentList.clear();
  if (oldLog) {
    const ReplayOutcome outcome = ReplayOldLogForEntry(lg, backup, newLog);
    // The backup alone would be replaced by the next start: what the replay could not take whole
    // must stay reachable.
    std::string kept;
    if (!outcome.Clean()) kept = KeepOldLog(lg, log);
    CommitReplace(p, newLog);
    if (!kept.empty()) ShowOldLogKept(lg, outcome, kept);
    // The score differs from the last run's: the operating screen says why until a call is typed.
    if (outcome.rescored > 0)
      lg.display.restoreNote = std::to_string(outcome.rescored) + (outcome.rescored == 1 ? " QSO" : " QSOs") + " rescored";
  } else {
    CommitReplace(p, newLog);
    // The file was made a moment ago and holds only the header: no QSO goes with it.
    if (!AskLogNotFound(lg)) {
      DeleteFile(p, log, Check::Off);
      ShowMessage(lg, "");
      return false;
    }
  }
  ShowFrequencyNote(lg, RebuildFrequencyFile(p, log, FrequencyFileName(st)), FrequencyFileName(st));
  ShowMessage(lg, "");
  lg.clock.shownHour = HourValue(lg.entry.lastQso.hour);
  lg.clock.hourText = lg.entry.lastQso.hour;
  return true;
}

}  // namespace euhfc
