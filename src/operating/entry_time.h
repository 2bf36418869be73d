// The time entry of WriteLog mode and Ctrl+T: the hour and minute typed on the entry line.
#pragma once

namespace euhfc {

struct Logger;

// WriteLog mode (and Ctrl+T): the operator types the hour and minute. Returns when the time is
// complete or when a command key ended the QSO cycle.
void TimeEntry(Logger& lg);
// WriteLog mode: a QSO is logged only under a whole time. When a letter ended the time entry before
// the time was complete, the time entry comes back instead and false is returned (the QSO stays on
// the entry line); true when the QSO may be logged.
bool TimeReadyToLog(Logger& lg);
// WriteLog mode: beside the entry line, a hint while the time typed is earlier than the last QSO's
// (it may be right: the operator decides); otherwise that place is cleared.
void ShowTimeHint(Logger& lg);

}  // namespace euhfc
