#include "core/band_changes.h"

#include <cstdio>
#include <string>

#include "core/clock.h"
#include "core/entry_line.h"
#include "core/fixed_text.h"
#include "core/logger.h"
#include "platform/keys.h"
#include "screen/draw.h"
#include "screen/screen_map.h"

namespace euhfc {
namespace {

// The question of the eleventh change, white on red over the entry line as the other questions
// asked there; at most 37 characters, so it fits columns 3-43.
std::string ChangeQuestion(int change, int hour) {
  char hourText[4];
  std::snprintf(hourText, sizeof hourText, "%02d", hour);
  return " Change " + std::to_string(change) + " in hour " + hourText + ": log it? (Y/N)";
}

// Only Y, N and Esc answer: a letter of the next call typed on must neither log the QSO nor drop
// the question unseen.
bool AskChange(Logger& lg, int change, int hour) {
  Screen& s = lg.screen;
  const std::string question = ChangeQuestion(change, hour);
  DrawArea(s, area::kEntryLine, question, kQuestionColors);
  PlaceCursorBehind(s, area::kEntryLine, question);
  Key k = 0;
  do {
    k = ReadPcKey(lg.platform);
  } while (k != 'Y' && k != 'y' && k != 'N' && k != 'n' && k != key::kEsc);
  DrawEntryLine(lg);
  return k == 'Y' || k == 'y';
}

}  // namespace

const ChangeRule& ChangeRuleOf(int classIndex) {
  return kChangeRules[classIndex >= 1 && classIndex <= kClassCount ? classIndex : 1];
}

int ClockHourOf(std::string_view time) {
  const int hour = TwoDigitValue(time);
  return hour >= 0 && hour <= 23 ? hour : kNoChangeHour;
}

void CountBandModeChange(HourChanges& changes, int hour, Band band, Mode mode) {
  if (!IsContestBand(band)) return;
  if (hour != kNoChangeHour && hour != changes.hour) {
    changes.hour = hour;
    changes.bandChanges = 0;
    changes.bandOrModeChanges = 0;
  }
  if (IsContestBand(changes.previousBand)) {
    const bool bandChanged = band != changes.previousBand;
    if (bandChanged) ++changes.bandChanges;
    if (bandChanged || mode != changes.previousMode) ++changes.bandOrModeChanges;
  }
  changes.previousBand = band;
  changes.previousMode = mode;
}

int ChangesInHour(const HourChanges& changes, int hour, const ChangeRule& rule) {
  if (hour != changes.hour) return 0;
  return rule.modeChangesCount ? changes.bandOrModeChanges : changes.bandChanges;
}

int ChangesAfterQso(HourChanges changes, int hour, Band band, Mode mode, const ChangeRule& rule) {
  CountBandModeChange(changes, hour, band, mode);
  return ChangesInHour(changes, hour == kNoChangeHour ? changes.hour : hour, rule);
}

bool ChangeAllowed(Logger& lg) {
  const ChangeRule& rule = ChangeRuleOf(lg.station.classIndex);
  if (!rule.limited) return true;
  if (!IsWriteLogMode(lg)) PollClock(lg);  // the hour the QSO is logged in
  const HourChanges& changes = lg.model.bandModeChanges;
  const int typed = ClockHourOf(lg.clock.hourText);
  const int hour = typed == kNoChangeHour ? changes.hour : typed;
  const int before = ChangesInHour(changes, hour, rule);
  const int after = ChangesAfterQso(changes, hour, lg.model.band, lg.model.mode, rule);
  if (after == before || after <= kChangesPerHour) return true;
  return AskChange(lg, after, hour);
}

}  // namespace euhfc
