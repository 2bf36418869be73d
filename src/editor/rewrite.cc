#include "editor/rewrite.h"

#include <algorithm>

#include "core/band_changes.h"
#include "core/call_table.h"
#include "operating/entry_line.h"
#include "core/fixed_text.h"
#include "core/log_file.h"
#include "core/log_line.h"
#include "operating/clock.h"
#include "operating/logger.h"
#include "core/qso_frequencies.h"
#include "screen/dialog_map.h"
#include "screen/draw.h"
#include "operating/screen_draws.h"

namespace euhfc {

namespace {

Mode ModeFromText(std::string_view text) { return !text.empty() && text[0] == 'C' ? Mode::Cw : Mode::Ssb; }

// The hour of a "13:47" time as a number, or -1.
int HourOf(std::string_view time) { return TwoDigitValue(time); }

// The LastQso call after a rewrite: the call field up to and including its first blank; empty when
// the call fills all 12 characters.
std::string LastCallOf(const std::string& call) {
  size_t blank = call.find(' ');
  return blank == call.npos ? std::string() : call.substr(0, blank + 1);
}

// The replayed QSO back into the list: a listed entry keeps its head, a carried QSO moves in while
// the list has room.
void StoreReplayed(ContestModel& m, size_t index, const QsoRecord& q, const ScoreFields& f) {
  namespace c = recent_entry;
  std::vector<RecentEntry>& list = m.recentList;
  if (index < list.size()) {
    list[index].resize(c::kNumber.first, ' ');  // before its number the entry stays as the operator left it
    PutField(list[index], c::kNumber, q.received);
  } else if (list.size() < ListCapacity(m)) {
    list.push_back(EntryHead(q));
    index = list.size() - 1;
  } else {
    return;
  }
  PutField(list[index], c::kPoint, f.point);
  PutField(list[index], c::kMultiplier, f.multiplier);
}

}  // namespace

size_t ListCapacity(const ContestModel& m) {
  return static_cast<size_t>(std::clamp(m.recentCapacity, 0, kMaxRecentEntries));
}

// On the log box's blue; the running count goes through a window of its own, whose scroll leaves
// the latest count in its first row.
void ShowRewriteProgress(Screen& s) {
  WindowOver(s, area::kRewriteBox);
  TextBackground(s, color::kBlue);
  ClrScr(s);
  Window(s, 1, 1, kScreenCols, kScreenRows);
  TextColor(s, color::kWhite);
  GotoXY(s, area::kRewriteLabel.left, area::kRewriteLabel.top);
  WriteText(s, "Rewriting Log:      QSOs");
  WindowOver(s, area::kRewriteCount);
}

void ShowRewriteCount(Screen& s, size_t count) {
  WriteNumber(s, static_cast<long>(count), 4);
  WriteLineEnd(s);
}

void FinishRewrite(Logger& lg, const QsoRecord* last, const std::string& hourBefore) {
  ClockState& c = lg.clock;
  // A log left without QSOs in WriteLog mode: the no-hour mark would be offered by the time entry
  // and logged with the next QSO. The time entry offers the hour it offered before, with no minute
  // of a removed QSO to roll it over.
  if (last == nullptr) lg.entry.lastQso.hour = IsWriteLogMode(lg) ? hourBefore : std::string(kNoHourText);
  if (last == nullptr && IsWriteLogMode(lg)) lg.entry.lastQso.minute = "00";
  if (last != nullptr) {
    lg.entry.lastQso.hour = FieldOf(last->time, time_word::kHour);
    lg.entry.lastQso.call = LastCallOf(FitText(last->call, kCallFieldLength));
    // The minute goes with the call and the hour: the time entry of WriteLog mode offers it and rolls
    // the hour over against it, and a removed QSO's minute would move the next QSO into another hour.
    lg.entry.lastQso.minute = FieldOf(last->time, time_word::kMinute);
    c.shownMinute = 60;
  }
  const int hour = last != nullptr ? HourOf(last->time) : -1;
  c.shownHour = hour < 0 ? kNotShown : hour;
  ShowBandModeChanges(lg);
}

QsoRecord QsoRecordFromEntry(std::string_view entry) {
  namespace c = recent_entry;
  QsoRecord q;
  q.date = FieldOf(entry, c::kDate);
  q.bandText = FieldOf(entry, c::kBand);
  q.band = BandFromText(q.bandText);
  q.modeText = FieldOf(entry, c::kMode);
  q.mode = ModeFromText(q.modeText);
  q.time = FieldOf(entry, c::kTime);
  q.call = FieldOf(entry, c::kCall);
  q.sent = FieldOf(entry, c::kSent);
  q.received = FieldOf(entry, c::kNumber);
  return q;
}

std::string EntryHead(const QsoRecord& q) {
  namespace c = recent_entry;
  std::string e;
  e.reserve(kRecentEntryLength);
  PutField(e, c::kDate, q.date);
  PutField(e, c::kBand, q.bandText);
  PutField(e, c::kMode, q.modeText);
  PutField(e, c::kTime, q.time);
  PutField(e, c::kCall, q.call);
  PutField(e, c::kSent, q.sent);
  PutField(e, c::kNumber, q.received);
  return e;
}

bool QsoRecordFromLogLine(std::string_view line, QsoRecord& q, std::string& lastTime) {
  const RestoredQso r = ParseRestoreLine(line, lastTime);
  lastTime = r.time;
  q.date = FitText(CutText(r.date, date_word::kMonthDay.width), date_word::kMonthDay.width);
  q.band = BandFromText(r.bandText);
  q.bandText = std::string(BandLabel(q.band));
  q.mode = r.mode;
  q.modeText = std::string(ModeLabel(q.mode));
  q.time = FitText(lastTime, log_line::kTime.width);
  q.call = r.call;
  q.sent = FitText(r.sentExchange, log_line::kSent.width);
  q.received = FitText(r.number, log_line::kNumber.width);
  return r.complete;
}

std::vector<QsoRecord> ReadQsosBeyondList(Platform& p, const StationSetup& st, size_t listed) {
  std::vector<QsoRecord> beyond;
  const std::string path = LogFileName(st);
  if (!FileExists(path)) return beyond;
  TextReader r;
  OpenForReading(p, r, path);
  std::string line, lastTime;
  size_t seen = 0;
  while (ReadLine(p, r, line)) {
    QsoRecord q;
    if (!IsQsoLine(line) || !QsoRecordFromLogLine(line, q, lastTime)) continue;
    if (seen++ >= listed) beyond.push_back(std::move(q));
  }
  Close(p, r);
  return beyond;
}

ScoreFields ReplayQso(Platform& p, ContestModel& m, const QsoRecord& q, TextWriter& w) {
  m.band = q.band;
  m.mode = q.mode;
  m.dupeFlag = false;
  CountQso(m);
  CountBandModeChange(m.bandModeChanges, ClockHourOf(q.time), q.band, q.mode);
  // The CallTable takes every call, as logging and the restore do, so that the rewritten log scores
  // its dupes as it will score at the next start.
  const ScoreFields f = CheckAndScoreQso(m, q.call, q.received);
  const std::string date =
      FitText(q.date, date_word::kMonthDay.width) + "." + FitText(m.yearText, date_word::kYear.width);
  const QsoLine line{date, q.band, q.mode, q.time, q.call,
                     q.sent, q.received, f.multiplier, f.point};
  WriteLine(p, w, FormatLogLine(line));
  return f;
}

std::optional<QsoRecord> ReplayIntoNewLog(Platform& p, ContestModel& m, const StationSetup& st,
                                          const std::vector<QsoRecord>& carried) {
  ShowRewriteProgress(p.screen);
  std::vector<QsoRecord> qsos;
  qsos.reserve(m.recentList.size() + carried.size());
  for (const RecentEntry& e : m.recentList) qsos.push_back(QsoRecordFromEntry(e));
  qsos.insert(qsos.end(), carried.begin(), carried.end());

  // The replay moves the accounting's band and mode; the operator's stay.
  const Band band = m.band;
  const Mode mode = m.mode;
  TextWriter w;
  WriteLogHeader(p, w, LogFileName(st), st.ownCall);
  ResetAccounting(m);
  BeginBulkLoad(m.callTable);
  for (size_t i = 0; i < qsos.size(); ++i) {
    StoreReplayed(m, i, qsos[i], ReplayQso(p, m, qsos[i], w));
    ShowRewriteCount(p.screen, i + 1);
  }
  EndBulkLoad(m.callTable);
  CommitReplace(p, w);
  Window(p.screen, 1, 1, kScreenCols, kScreenRows);
  // A side file that cannot be written keeps its old lines; the next start rebuilds it and names
  // what it misses.
  (void)RebuildFrequencyFile(p, LogFileName(st), FrequencyFileName(st));
  m.band = band;
  m.mode = mode;
  if (qsos.empty()) return std::nullopt;
  return qsos.back();
}

void RewriteLog(Logger& lg, const std::vector<QsoRecord>& carried) {
  // The hour of the QSO in entry (typed in WriteLog mode) stays.
  const std::string lastHour = lg.entry.lastQso.hour;
  const std::optional<QsoRecord> last = ReplayIntoNewLog(lg.platform, lg.model, lg.station, carried);
  FinishRewrite(lg, last ? &*last : nullptr, lastHour);
}

void RewriteLog(Logger& lg) {
  RewriteLog(lg, ReadQsosBeyondList(lg.platform, lg.station, lg.model.recentList.size()));
}

}  // namespace euhfc
