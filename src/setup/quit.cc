#include "setup/quit.h"

#include "core/fixed_text.h"
#include "core/log_file.h"
#include "operating/logger.h"
#include "operating/sending.h"
#include "screen/dialog_map.h"
#include "screen/draw.h"
#include "screen/screen_map.h"
#include "setup/config.h"
#include "setup/summary.h"

namespace euhfc {
namespace {

// The bottom edge of the log box that the question covered.
void RedrawLogBoxEdge(Logger& lg) {
  const Area& edge = area::kQuitEdge;
  PutArea(lg.screen, edge, std::string(static_cast<size_t>(AreaWidth(edge) - 1), static_cast<char>(196)) + static_cast<char>(217));
}

// Anywhere on the screen so that both lines fit.
void ShowFarewell(Logger& lg) {
  Screen& s = lg.screen;
  ClearArea(s, area::kFarewell);
  int64_t seed = lg.platform.monotonicMicros() ^ (lg.platform.nowUtc().second * 7919LL);
  uint64_t r = static_cast<uint64_t>(seed) * 6364136223846793005ULL + 1442695040888963407ULL;
  int x = static_cast<int>((r >> 33) % 40) + 1;
  int y = static_cast<int>((r >> 17) % 20) + 1;
  const Colors c = area::kFarewell.colors;
  PutText(s, x, y, "GOOD LUCK IN THE CONTEST !", c.text, c.background);
  PutText(s, x + 19, y + 1, "73 de VARNEK", c.text, c.background);
}

}  // namespace

void QuitDialog(Logger& lg) {
  Screen& s = lg.screen;
  constexpr std::string_view kQuestion = "   Do you really want to quit?  (Y/N)";
  DrawArea(s, area::kQuitQuestion, kQuestion);
  PlaceCursorBehind(s, area::kQuitQuestion, kQuestion);
  const Key k = ReadPcKey(lg.platform);  // an extended key is used up whole
  if (k == 'Y' || k == 'y') EndLogger(lg);
  RedrawLogBoxEdge(lg);
}

void EndLogger(Logger& lg) {
  Screen& s = lg.screen;
  Platform& p = lg.platform;
  RestoreKeyingPort(lg);
  ShowFarewell(lg);
  ClearArea(s, area::kWritingSummaryLine);
  PutArea(s, area::kWritingSummary, "Writing Summary file...");
  // The contest's files first, the configuration last: one that cannot be written stops none of the
  // others, and each failure is named.
  const TotalScore& t = lg.model.score.total;
  std::vector<IoError> failures;
  if (auto e = TryAppendLinesDurable(p, LogFileName(lg.station), TrailerLines(t.points, t.multipliers)))
    failures.push_back(*e);
  if (auto e = WriteScoreBlock(p, lg.station, lg.model)) failures.push_back(*e);
  if (auto e = WriteConfiguration(lg)) failures.push_back(*e);
  std::string report;
  for (size_t i = 0; i < failures.size(); ++i) {
    const std::string line = IoReport(failures[i]);
    const Area& failures = area::kQuitFailures;
    PutArea(s, AreaRow(failures, 1 + static_cast<int>(i)), CutText(line, static_cast<size_t>(AreaWidth(failures))));
    report += (report.empty() ? "" : "\n") + line;
  }
  Delay(p, failures.empty() ? 1000 : 3000);
  ClearArea(s, area::kWholeScreen);
  EndProgram(p, failures.empty() ? 0 : 2, report);
}

}  // namespace euhfc
