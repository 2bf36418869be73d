/*
 * Draws the operating screen by handing each drawing call the parts of the Logger its area shows.
 * DrawOperatingScreen forgets what the rig area last showed, puts up the frame and then fills in
 * the tables, the entry line and the mode areas; the other functions redraw single parts.
 */
#include "operating/screen_draws.h"

#include "core/band_changes.h"
#include "operating/cw_mode.h"
#include "operating/entry_line.h"
#include "operating/logger.h"

namespace euhfc {

void DrawOperatingScreen(Logger& lg) {
  lg.display.helpShown = false;
  // A fresh title bar: the radio's status and frequency are said again at its next poll.
  lg.rig.statusShown.clear();
  lg.rig.frequencyShownHz = 0;
  lg.rig.noteShown = false;
  DrawScreenFrame(lg.screen, lg.station.ownCall, IsWriteLogMode(lg));
  DrawScoreTable(lg);
  DrawRecentList(lg);
  DrawEntryLine(lg);
  DrawModeAreas(lg);
}

void DrawTitleBar(Logger& lg) { DrawTitleBar(lg.screen, IsWriteLogMode(lg)); }

void DrawScoreTable(Logger& lg) { DrawScoreTable(lg.screen, lg.model.score, lg.model.band); }

void DrawRecentList(Logger& lg) { DrawRecentList(lg.screen, lg.model.recentList); }

void DrawRate(Logger& lg) {
  if (IsWriteLogMode(lg)) return;
  // The rate is taken before the slot is emptied, while that slot still counts the oldest minute.
  // Slots number from 1: slot 1 empties index 0.
  const int rate = RateFromSlots(lg.model.rateSlots);
  lg.model.rateSlots[static_cast<size_t>(lg.clock.slot - 1)] = 0;  // the minute that begins
  DrawRate(lg.screen, lg.display, rate, lg.clock.block);
}

void ShowBandModeChanges(Logger& lg) {
  const int typed = ClockHourOf(lg.clock.hourText);
  // kNoChangeHour means that the hour field yields no hour, so the hour kept with the changes is
  // shown.
  const int hour = typed == kNoChangeHour ? lg.model.bandModeChanges.hour : typed;
  ShowBandModeChanges(lg.screen, lg.model.bandModeChanges, hour, ChangeRuleOf(lg.station.classIndex));
}

void ClearBandModeChanges(Logger& lg) { ClearBandModeChanges(lg.screen); }

void CloseHelp(Logger& lg, bool refresh) {
  CloseHelp(lg.screen, lg.display);
  if (refresh) RefreshCallDisplay(lg);
}

void ToggleHelp(Logger& lg) {
  if (lg.display.helpShown)
    CloseHelp(lg, true);
  else
    OpenHelp(lg.screen, lg.display);
}

}  // namespace euhfc
