// The band and mode changes of the clock hour as the contest rules count them: at most ten an hour
// (band changes; in a class of both modes band or mode changes, a band and mode change at once
// counting one), SO-UNLIMITED and the check logs free of the limit. One counting step serves the
// logging and both replays (log restore, log rewrite), so a replay of a log counts what logging it
// counted.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "core/model.h"
#include "core/station.h"

namespace euhfc {

constexpr int kChangesPerHour = 10;

// What the rules count for an entry class.
struct ChangeRule {
  std::string_view className;
  bool modeChangesCount;  // the class works both modes: a mode change is a change too
  bool limited;           // ten changes an hour; the logger asks before the eleventh
};

// By classIndex, as kClassNames (index 0 unused). A listener's log goes in as a check log.
constexpr std::array<ChangeRule, kClassCount + 1> kChangeRules = {{
    {"", true, true},
    {"SO-MIX-HP", true, true},
    {"SO-MIX-LP", true, true},
    {"SO-CW-HP", false, true},
    {"SO-CW-LP", false, true},
    {"SO-SSB-HP", false, true},
    {"SO-SSB-LP", false, true},
    {"SWL", true, false},
    {"CHECK-LOG", true, false},
    {"SO-UNLIMITED", true, false},
    {"SO-QRP", true, true},
    {"SO-ONE-BAND", true, true},
}};

// The rule of a class; a classIndex out of range is read as class 1, as ClassName reads it.
const ChangeRule& ChangeRuleOf(int classIndex);

// The clock hour 0-23 of a "13:47" time (or of an hour text "13"), else kNoChangeHour.
int ClockHourOf(std::string_view time);

// Counts one QSO against the one before it. A QSO of another hour than the newest counted starts
// that hour's counts at 0 first; a time without an hour counts in the newest QSO's hour. A QSO on
// no contest band changes nothing.
void CountBandModeChange(HourChanges& changes, int hour, Band band, Mode mode);

// The counts after a log of count QSOs as counting them one by one from the first leaves them, read
// backwards: qsoFromNewest(0) is the newest QSO, qsoFromNewest(count - 1) the first. Only the QSOs of
// the newest hour and the one before them are read: that hour's first QSO started its counts, and
// the QSO before gave the band and mode it is measured against.
struct ChangeStep {
  int hour = kNoChangeHour;  // ClockHourOf its time
  Band band = Band::None;
  Mode mode = Mode::Cw;
};
HourChanges RecountNewestHour(size_t count, const std::function<ChangeStep(size_t)>& qsoFromNewest);

// The changes of hour as the rule counts them: 0 for an hour no QSO was counted in yet.
int ChangesInHour(const HourChanges& changes, int hour, const ChangeRule& rule);
// The changes of hour once a QSO on band and mode is logged in it.
int ChangesAfterQso(HourChanges changes, int hour, Band band, Mode mode, const ChangeRule& rule);

}  // namespace euhfc
