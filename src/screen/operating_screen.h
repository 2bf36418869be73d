// The operating screen: title bar, score box and table, rate box and bars, band/mode change line,
// total score, log box with the recent QSOs. The entry line's contents are the QSO entry's
// (core/entry_line.h), the CW areas the keyer's.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/model.h"

namespace euhfc {

struct Logger;

constexpr int kRecentRows = 7;  // the recent list's rows, the newest QSO on its last

// The whole screen, then the entry line and the mode-dependent areas. It draws the model as it
// is: the mode's state for the QSO cycle is the caller's (ApplyMode). Called once at the end of
// start-up.
void DrawOperatingScreen(Logger& lg);

// The title bar of row 1, with the help key hint.
void DrawTitleBar(Logger& lg);
// Per-band counters in rows 5-10 (the current band highlighted), the totals in row 11 and the score.
void DrawScoreTable(Logger& lg);
// The last seven RecentEntries in rows 14-20.
void DrawRecentList(Logger& lg);
// Operating mode, at every new minute (the clock has set lg.clock.slot and lg.clock.block): the rate
// of the ten minutes before this one, the current bar, the finished bar, the axis and the figure.
void DrawRate(Logger& lg);
// The band/mode changes of the hour on the entry line as the class's rule counts them (none: a
// blank line): light grey on blue, from the tenth on white on red, the tenth as " Last change this
// hour "; in the classes free of the limit never red. ClearBandModeChanges blanks the line to blue.
void ShowBandModeChanges(Logger& lg);
void ClearBandModeChanges(Logger& lg);

// QSOs of the ten RateSlots scaled to an hour.
int RateFromSlots(const std::array<uint8_t, kRateSlots>& slots);
// The line of the recent list shown for one RecentEntry: its band, mode and time, four blanks, and
// its call, sent, received, point and multiplier.
std::string RecentListLine(std::string_view entry);

}  // namespace euhfc
