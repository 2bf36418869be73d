#include "editor/delete_last.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounting.h"
#include "core/band_changes.h"
#include "core/log_file.h"
#include "core/log_line.h"
#include "core/qso_frequencies.h"
#include "operating/entry_line.h"
#include "operating/logger.h"
#include "editor/rewrite.h"
#include "platform/keys.h"
#include "screen/draw.h"
#include "operating/screen_draws.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  if (last == text.npos) return {};
  const size_t first = text.find_first_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The question, white on red as the quit question: at most 40 characters, so it fits the entry line
// (columns 3-43) with a call of the full 12 characters.
std::string Question(const QsoRecord& q) {
  std::string text = " Delete ";
  for (std::string_view part : {Trimmed(q.call), Trimmed(q.bandText), Trimmed(q.modeText), Trimmed(q.time)}) {
    if (part.empty()) continue;
    text += part;
    text += ' ';
  }
  text.back() = '?';
  return text + " (Y/N)";
}

// Y takes the QSO back; any other key, an extended one with its code, is used up by the answer. A
// terminal that reads Esc and a quickly typed call as Alt and its first letter thus costs one letter
// of that call, never a QSO of the log.
bool ReadYes(Logger& lg) {
  const Key k = ReadPcKey(lg.platform);
  return k == 'Y' || k == 'y';
}

// What the replay's reading of the log takes of a line.
constexpr size_t kLineLimit = 255;

// The log file in memory and where its QSO lines stand.
struct LogBytes {
  struct Line {
    size_t start = 0, length = 0, withEnd = 0;  // the text, and the text with its line end
  };
  std::string bytes;
  std::vector<Line> qsoLines;
  bool usable = false;  // read and indexed
  // Cut as the replay's reading cuts it.
  std::string_view Text(size_t i) const {
    return std::string_view(bytes).substr(qsoLines[i].start, std::min(qsoLines[i].length, kLineLimit));
  }
};

constexpr size_t kReadChunk = size_t{1} << 20;

// False when there is no log to read. A log that cannot be read ends the program through the I/O
// check, as the replay's reading of it would.
bool ReadLogBytes(Platform& p, const std::string& path, std::string& bytes) {
  if (!FileExists(path)) return false;
  TextReader r;
  OpenForReading(p, r, path);
  // Room for the whole file and one byte more, where the end of the data shows: one read, no copy.
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  size_t got = 0;
  bytes.resize(ec ? kReadChunk : static_cast<size_t>(size) + 1);
  for (;;) {
    if (got == bytes.size()) bytes.resize(got + kReadChunk);
    const size_t n = ReadBytes(p, r, bytes.data() + got, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
  Close(p, r);
  return true;
}

// The QSO lines as the replay reads them (CR LF or LF ends; a lone CR, which the replay would read as
// a line end too, leaves the index empty, and the log is rewritten by the replay).
bool IndexQsoLines(LogBytes& log) {
  const std::string_view all = log.bytes;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find('\n', at);
    const size_t next = end == all.npos ? all.size() : end + 1;
    if (end == all.npos) end = all.size();
    if (end > at && all[end - 1] == '\r') --end;
    const std::string_view line = all.substr(at, end - at);
    if (line.find('\r') != line.npos) return false;
    if (IsQsoLine(line.substr(0, kLineLimit))) log.qsoLines.push_back({at, line.size(), next - at});
    at = next;
  }
  return true;
}

LogBytes LoadLog(Logger& lg) {
  LogBytes log;
  log.usable = ReadLogBytes(lg.platform, LogFileName(lg.station), log.bytes) && IndexQsoLines(log);
  return log;
}

bool SameQso(const QsoRecord& a, const QsoRecord& b) {
  return a.call == b.call && a.band == b.band && a.mode == b.mode && a.time == b.time;
}

// The band, mode and hour of a QSO line as ParseRestoreLine reads them, without copying its fields.
ChangeStep StepOf(std::string_view line) {
  namespace c = log_line;
  const LoggedQso l = ReadLogLine(line);
  if (!HoldsCall(l)) return {};
  const int hour = HoldsTime(l) ? ClockHourOf(FieldHead(l, l.time, c::kTime.width)) : kNoChangeHour;
  return {hour, BandFromText(FieldHead(l, l.band, c::kBand.width)), ModeOfWord(l.mode)};
}

// The newest QSO taken back without a replay: its line cut out of the log's bytes, which go through
// the same safe replace as a rewrite; its accounting undone by its take-back, the band/mode changes
// counted again over its hour. False, with nothing changed, when the log and the model do not fit
// each other as logging leaves them: the caller rewrites the log by the replay.
bool TakeBackInPlace(Logger& lg, LogBytes& log) {
  ContestModel& m = lg.model;
  const std::string path = LogFileName(lg.station);
  if (!log.usable) return false;
  const size_t count = log.qsoLines.size(), listed = m.recentList.size();
  if (count == 0 || count < listed || (count > listed && listed < ListCapacity(m))) return false;
  QsoRecord newest;
  std::string time;
  if (!QsoRecordFromLogLine(log.Text(count - 1), newest, time)) return false;
  const bool inList = count == listed;
  if (inList && !SameQso(QsoRecordFromEntry(m.recentList.back()), newest)) return false;
  if (!TakeBackQso(m, newest.band, newest.mode, newest.call)) return false;
  if (inList) m.recentList.pop_back();
  m.bandModeChanges = RecountNewestHour(count - 1, [&](size_t i) { return StepOf(log.Text(count - 2 - i)); });

  Platform& p = lg.platform;
  ShowRewriteProgress(p.screen);
  ShowRewriteCount(p.screen, count - 1);
  QsoRecord last;
  time.clear();
  const bool left = count > 1 && QsoRecordFromLogLine(log.Text(count - 2), last, time);
  const LogBytes::Line cut = log.qsoLines.back();
  TextWriter w;
  BeginReplace(p, w, path);
  // The kept bytes are the writer's buffer: written in one piece, without a copy.
  w.buffer = std::move(log.bytes.erase(cut.start, cut.withEnd));
  CommitReplace(p, w);
  Window(p.screen, 1, 1, kScreenCols, kScreenRows);
  // A side file that cannot be written keeps its old lines; the next start rebuilds it.
  (void)RebuildFrequencyFile(p, path, FrequencyFileName(lg.station));
  const std::string hourBefore = lg.entry.lastQso.hour;
  FinishRewrite(lg, left ? &last : nullptr, hourBefore);
  return true;
}

void RedrawAfterTakeBack(Logger& lg) {
  DrawScoreTable(lg);
  DrawRecentList(lg);
  // The call in entry is looked up again in the CallTable as it is now, so that its DUPE indicator,
  // its partial matches and the message Enter sends fit the log without the QSO.
  lg.model.dupeFlag = false;
  RefreshCallDisplay(lg);
}

void TakeBackNewest(Logger& lg, std::vector<QsoRecord> beyond) {
  ContestModel& m = lg.model;
  if (!DropNewestQso(m.recentList, beyond)) return;
  RewriteLog(lg, beyond);
  RedrawAfterTakeBack(lg);
}

std::vector<QsoRecord> QsosBeyondList(Logger& lg) {
  return ReadQsosBeyondList(lg.platform, lg.station, lg.model.recentList.size());
}

// The QSO the question names: the list's newest while the list holds every QSO, else the log's.
std::optional<QsoRecord> NewestQso(Logger& lg, const LogBytes& log) {
  const std::vector<RecentEntry>& list = lg.model.recentList;
  if (list.size() < ListCapacity(lg.model) || !log.usable) {
    const bool all = list.size() < ListCapacity(lg.model);
    std::vector<QsoRecord> beyond = all ? std::vector<QsoRecord>() : QsosBeyondList(lg);
    if (!beyond.empty()) return beyond.back();
    if (!list.empty()) return QsoRecordFromEntry(list.back());
    return std::nullopt;
  }
  QsoRecord q;
  std::string time;
  if (log.qsoLines.size() > list.size() && QsoRecordFromLogLine(log.Text(log.qsoLines.size() - 1), q, time)) return q;
  if (!list.empty()) return QsoRecordFromEntry(list.back());
  return std::nullopt;
}

void TakeBackNewest(Logger& lg, LogBytes& log) {
  if (TakeBackInPlace(lg, log)) {
    RedrawAfterTakeBack(lg);
  } else {
    TakeBackNewest(lg, QsosBeyondList(lg));
  }
}

}  // namespace

bool TakeBackNewestInPlace(Logger& lg) {
  LogBytes log = LoadLog(lg);
  return TakeBackInPlace(lg, log);
}

bool DropNewestQso(std::vector<RecentEntry>& list, std::vector<QsoRecord>& beyond) {
  if (!beyond.empty()) {
    beyond.pop_back();
  } else if (!list.empty()) {
    list.pop_back();
  } else {
    return false;
  }
  return true;
}

void AskToDeleteLastQso(Logger& lg) {
  LogBytes log = LoadLog(lg);
  const std::optional<QsoRecord> newest = NewestQso(lg, log);
  if (!newest) return;
  Screen& s = lg.screen;
  const std::string question = Question(*newest);
  DrawArea(s, area::kEntryLine, question, kQuestionColors);
  PlaceCursorBehind(s, area::kEntryLine, question);
  const bool yes = ReadYes(lg);
  DrawEntryLine(lg);
  if (yes) TakeBackNewest(lg, log);
}

void DeleteLastQso(Logger& lg) {
  LogBytes log = LoadLog(lg);
  TakeBackNewest(lg, log);
}

}  // namespace euhfc
