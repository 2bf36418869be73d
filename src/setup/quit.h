// The quit dialog of Alt+Q and Alt+X: the only orderly end of the logger. On Y it puts the keying
// port back, writes the configuration, closes the log with its trailer and completes the summary.
#pragma once

namespace euhfc {

struct Logger;

// Asks whether to end the logger; returns on any answer but Y (the log box edge redrawn), and on
// Y ends the program (never returns then).
void QuitDialog(Logger& lg);

// The end after Y: port, configuration, farewell, trailer, ScoreBlock, program end.
[[noreturn]] void EndLogger(Logger& lg);

}  // namespace euhfc
