#include "editor/delete_last.h"

#include <string>
#include <string_view>
#include <vector>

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

void TakeBackNewest(Logger& lg, std::vector<QsoRecord> beyond) {
  ContestModel& m = lg.model;
  if (!DropNewestQso(m.recentList, beyond)) return;
  RewriteLog(lg, beyond);
  DrawScoreTable(lg);
  DrawRecentList(lg);
  // The replay leaves the DUPE flag of the last QSO it replayed; the call in entry is looked up
  // again in the rebuilt CallTable, so that its DUPE indicator, its partial matches and the message
  // Enter sends fit the log as it is now.
  m.dupeFlag = false;
  RefreshCallDisplay(lg);
}

std::vector<QsoRecord> QsosBeyondList(Logger& lg) {
  return ReadQsosBeyondList(lg.platform, lg.station, lg.model.recentList.size());
}

}  // namespace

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
  const std::vector<RecentEntry>& list = lg.model.recentList;
  std::vector<QsoRecord> beyond = QsosBeyondList(lg);
  if (beyond.empty() && list.empty()) return;
  const QsoRecord newest = beyond.empty() ? QsoRecordFromEntry(list.back()) : beyond.back();
  Screen& s = lg.screen;
  const std::string question = Question(newest);
  DrawArea(s, area::kEntryLine, question, kQuestionColors);
  PlaceCursorBehind(s, area::kEntryLine, question);
  const bool yes = ReadYes(lg);
  DrawEntryLine(lg);
  if (yes) TakeBackNewest(lg, std::move(beyond));
}

void DeleteLastQso(Logger& lg) { TakeBackNewest(lg, QsosBeyondList(lg)); }

}  // namespace euhfc
