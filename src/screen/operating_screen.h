// The operating screen: title bar, score box and table, rate box and bars, band/mode change line,
// total score, log box with the recent QSOs. The entry line's contents are the QSO entry's
// (operating/entry_line.h), the CW areas the keyer's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/band_changes.h"
#include "core/model.h"
#include "platform/screen.h"
#include "screen/display.h"

namespace euhfc {

constexpr int kRecentRows = 7;  // the recent list's rows, the newest QSO on its last

// Each area drawn from the part of the model it shows; none changes the model. The whole screen
// from the Logger is operating/screen_draws.h's.

// The title bar of row 1, with the help key hint; writeLog adds "(WriteLog mode)".
void DrawTitleBar(Screen& s, bool writeLog);
// The radio's frequency in kHz to a tenth, right-aligned in the frequency area: " 14025.3 kHz";
// from 1 GHz in whole kHz. Empty for none (0) and for a figure too wide for the area.
std::string RigFrequencyText(long long hz);
// The frequency in its area on the title bar; none or too wide: the area blank.
void DrawRigFrequency(Screen& s, long long hz);
// The title bar and the boxes of the body with their fixed texts (the rate box not in WriteLog
// mode), the rest of the body and the bottom rows cleared.
void DrawScreenFrame(Screen& s, std::string_view ownCall, bool writeLog);
// Per-band counters in rows 5-10 (band highlighted), the totals in row 11 and the score.
void DrawScoreTable(Screen& s, const ScoreTable& score, Band band);
// The last seven RecentEntries in rows 14-20.
void DrawRecentList(Screen& s, const std::vector<RecentEntry>& list);
// The rate graph at a new minute: the current bar (block 1-6) at rate, the bar drawn last finished
// in grey when block moved on (display.lastRateBlock follows), the axis and the figure.
void DrawRate(Screen& s, DisplayState& display, int rate, int block);
// The band/mode changes of hour on the entry line as rule counts them (none: a blank line): light
// grey on blue, from the tenth on white on red, the tenth as " Last change this hour "; in the
// classes free of the limit never red. ClearBandModeChanges blanks the line to blue.
void ShowBandModeChanges(Screen& s, const HourChanges& changes, int hour, const ChangeRule& rule);
void ClearBandModeChanges(Screen& s);

// QSOs of the ten RateSlots scaled to an hour.
int RateFromSlots(const std::array<uint8_t, kRateSlots>& slots);
// The line of the recent list shown for one RecentEntry: its band, mode and time, four blanks, and
// its call, sent, received, point and multiplier.
std::string RecentListLine(std::string_view entry);

}  // namespace euhfc
