/*
 * Keeps a running count of band and mode changes for one clock hour. CountBandModeChange is the
 * single step that advances HourChanges, and it needs the QSOs in log order; RecountNewestHour and
 * ChangesAfterQso go through it as well. Both counts are kept side by side, and ChangesInHour
 * picks one by the class's rule.
 */
#include "core/band_changes.h"

#include <string>
#include <vector>

#include "core/fixed_text.h"

namespace euhfc {

const ChangeRule& ChangeRuleOf(int classIndex) {
  return kChangeRules[classIndex >= 1 && classIndex <= kClassCount ? classIndex : 1];
}

int ClockHourOf(std::string_view time) {
  const int hour = TwoDigitValue(time);
  return hour >= 0 && hour <= 23 ? hour : kNoChangeHour;
}

void CountBandModeChange(HourChanges& changes, int hour, Band band, Mode mode) {
  if (!IsContestBand(band)) return;
  // The previous band and mode survive the reset: after 14 CW at 13:59, 21 CW at 14:01 starts hour
  // 14 with one change.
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

HourChanges RecountNewestHour(size_t count, const std::function<ChangeStep(size_t)>& qsoFromNewest) {
  std::vector<ChangeStep> run;  // newest first
  HourChanges changes;
  int newestHour = kNoChangeHour;
  for (size_t i = 0; i < count; ++i) {
    const ChangeStep q = qsoFromNewest(i);
    if (!IsContestBand(q.band)) continue;
    if (q.hour != kNoChangeHour && newestHour == kNoChangeHour) newestHour = q.hour;
    if (q.hour != kNoChangeHour && q.hour != newestHour) {
      // The newest hour's first QSO resets the counts; those without an hour before it count in
      // this QSO's hour and are reset with them.
      changes.hour = q.hour;
      changes.previousBand = q.band;
      changes.previousMode = q.mode;
      break;
    }
    run.push_back(q);
  }
  // Replayed oldest first, because each step measures against the QSO before it.
  for (auto q = run.rbegin(); q != run.rend(); ++q) CountBandModeChange(changes, q->hour, q->band, q->mode);
  return changes;
}

int ChangesInHour(const HourChanges& changes, int hour, const ChangeRule& rule) {
  if (hour != changes.hour) return 0;
  return rule.modeChangesCount ? changes.bandOrModeChanges : changes.bandChanges;
}

int ChangesAfterQso(HourChanges changes, int hour, Band band, Mode mode, const ChangeRule& rule) {
  // Works on a by-value copy, so the caller's counts stay as they were.
  CountBandModeChange(changes, hour, band, mode);
  return ChangesInHour(changes, hour == kNoChangeHour ? changes.hour : hour, rule);
}

}  // namespace euhfc
