#include "editor/delete_last.h"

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
  TextBackground(lg.screen, color::kLightGrey);
  TextColor(lg.screen, color::kBlue);
}

}  // namespace euhfc
