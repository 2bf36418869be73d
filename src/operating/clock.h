// The clock of operating mode (time on the entry line, the date at midnight, the rate each minute,
// the band/mode change line of each new hour) and the date texts.
#pragma once

#include <string>

#include "platform/platform.h"

namespace euhfc {

struct Logger;

// "AUG.08" and the four-digit year of a date; a year reported as 19xx is taken as 20xx.
std::string DateText(const DateTime& t);
std::string YearText(const DateTime& t);
// The date and year texts of the model from the system date.
void ReadDate(Logger& lg);

// Operating mode, at every second of the key wait and between sent characters: renews the hour,
// minute and seconds shown, and at a new minute the rate. Leaves the ActiveField selected.
void PollClock(Logger& lg);
// How long a key wait may sleep before the clock shows something new: to the next second of the
// system clock, reached within 10 ms after it and never before. The wait wakes once a second, not
// every few milliseconds, and the seconds on screen are never late by more than that.
int MsToNextClockSecond(const Logger& lg);
// The clock poll of the keyer, between characters and in its key waits: WriteLog mode shows no
// clock, so there it polls nothing.
void PollShownClock(Logger& lg);
// How long a keyer's wait for a typed key may sleep: to the clock's next second in operating mode;
// in WriteLog mode only a key ends the wait.
int ShownClockWaitMs(const Logger& lg);

// Operating mode: the clock's hour and minute become the QSO time again at once, in place of a time
// typed with Ctrl+T.
void TakeClockTime(Logger& lg);

// The hour, minute and (operating mode) seconds on the entry line.
void DrawClockTime(Logger& lg);
// The QSO time as the log carries it, "13:47".
std::string QsoTime(const Logger& lg);
// The QSO date as the log carries it, "AUG.08.2026": today's, or yesterday's for a time typed with
// Ctrl+T that lies more than 12 hours after the clock's (23:58 typed at 00:01).
std::string QsoDate(const Logger& lg);

// Before a replay (log restore, log rewrite): the model's accounting reset, and the clock's last
// shown hour set to kNotShown (no real hour), so that the next clock poll starts a new hour.
void ResetAccounting(Logger& lg);

}  // namespace euhfc
