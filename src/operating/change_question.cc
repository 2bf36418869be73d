#include "operating/change_question.h"

#include <cstdio>
#include <string>

#include "core/band_changes.h"
#include "operating/clock.h"
#include "operating/entry_line.h"
#include "operating/logger.h"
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
