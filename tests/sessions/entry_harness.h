// A whole logger from the operating screen on: a default station, an optional Stns.lst, then the
// QSO cycles on the headless platform until the key script ends. Stands in for the start-up and the
// set-up dialogs, which these sessions do not exercise.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "operating/clock.h"
#include "core/known_stations.h"
#include "core/log_file.h"
#include "operating/logger.h"
#include "operating/qso_cycle.h"
#include "operating/sending.h"
#include "platform/headless.h"
#include "operating/screen_draws.h"
#include "session.h"

namespace euhfc::test {

constexpr const char* kTestCall = "DL1TST";
constexpr const char* kTestLog = "DL1TST.log";

struct EntrySession {
  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;
  HeadlessEnd end{0, "", false};

  bool writeLog = false;
  Mode mode = Mode::Cw;
  Band band = Band::B1_8;
  CqSearch cqSearch = CqSearch::Search;
  bool enterStyle = false;
  std::string sentExchange = "05";
  std::vector<std::string> knownStations;  // lines of Stns.lst
  std::function<void(Logger&)> adjust;     // last changes before the screen is drawn

  HeadlessEnd Run(const std::string& script) {
    std::string error;
    auto keys = ParseKeyScript(script, &error);
    EXPECT_TRUE(keys.has_value()) << error;
    if (keys) headless.script = *keys;
    InstallHeadless(platform, headless);
    logger = std::make_unique<Logger>(platform);
    Logger& lg = *logger;
    lg.station.ownCall = kTestCall;
    lg.station.logBaseName = kTestCall;
    lg.station.sentExchange = sentExchange;
    lg.station.loggingStyle = writeLog ? LoggingStyle::WriteLog : LoggingStyle::Operating;
    lg.model.mode = mode;
    lg.model.band = band;
    lg.entry.cqSearch = cqSearch;
    lg.keyer.settings.enterStyle = enterStyle;
    for (const std::string& line : knownStations) AddKnownStation(lg.model.callTable, line);
    SortCallTable(lg.model.callTable);
    RemoveDuplicateStations(lg.model.callTable);
    ReplaceFile(platform, kTestLog, LogHeaderLines(kTestCall));
    if (adjust) adjust(lg);
    try {
      ApplyMode(lg, lg.model.mode);
      DrawOperatingScreen(lg);
      ReadDate(lg);
      RunQsoCycles(lg);
    } catch (const HeadlessEnd& e) {
      end = e;
    }
    return end;
  }

  const Screen& screen() const { return platform.screen; }
  std::string Row(int row) const { return RowText(platform.screen, row); }
  std::string Text(int col, int row, int len) const { return TextAt(platform.screen, col, row, len); }
  int Fg(int col, int row) const { return TextColorAt(platform.screen, col, row); }
  int Bg(int col, int row) const { return BackColorAt(platform.screen, col, row); }

  // The QSO lines of the log file, without line ends.
  std::vector<std::string> QsoLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(kTestLog));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (IsQsoLine(line)) lines.push_back(line);
    }
    return lines;
  }
};

}  // namespace euhfc::test
