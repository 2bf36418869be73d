#include "editor/delete_last.h"

#include "core/entry_line.h"
#include "core/logger.h"
#include "editor/rewrite.h"
#include "screen/draw.h"
#include "screen/operating_screen.h"

namespace euhfc {

void DeleteLastQso(Logger& lg) {
  ContestModel& m = lg.model;
  std::vector<QsoRecord> beyond = ReadQsosBeyondList(lg, m.recentList.size());
  if (!beyond.empty()) {
    beyond.pop_back();
  } else if (!m.recentList.empty()) {
    m.recentList.pop_back();
  } else {
    return;
  }
  TextBackground(lg.screen, color::kBlue);
  RewriteLog(lg, beyond);
  DrawScoreTable(lg);
  DrawRecentList(lg);
  // The replay leaves the DUPE flag of the last QSO it replayed; the call in entry is looked up
  // again in the rebuilt CallTable, so that its DUPE indicator, its partial matches and the message
  // Enter sends fit the log as it is now.
  m.dupeFlag = false;
  RefreshCallDisplay(lg);
  TextBackground(lg.screen, color::kLightGrey);
  TextColor(lg.screen, color::kBlue);
}

}  // namespace euhfc
